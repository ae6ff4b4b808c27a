// limbrig-peak-memory OUT PROGRAM [ARGS...]: runs PROGRAM, writes the most memory it held at
// once (its peak resident set, in KiB) to the file OUT and exits as PROGRAM did.
//
// A test cannot measure a program it forks itself: Linux counts the pages a child shares with
// its parent before exec into the child's peak, so a large test process hides a small renderer.
// This helper is small and built without sanitizers, so what it reports is the program's own.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: limbrig-peak-memory OUT PROGRAM [ARGS...]\n", stderr);
    return 125;
  }
  const pid_t child = fork();
  if (child < 0) return 125;
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return 125;
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 125;
  std::fprintf(out, "%ld\n", usage.ru_maxrss);
  std::fclose(out);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
