// limbrig-render: the Create command and the Save command of the window, without the window.
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "base/message.h"
#include "base/path_text.h"
#include "base/sample_game_location.h"
#include "base/system_error.h"
#include "cli/batch.h"
#include "cli/check_command.h"
#include "cli/help_text.h"
#include "cli/list_command.h"
#include "cli/render.h"
#include "cli/render_options.h"
#include "cli/terminal_text.h"
#include "export/file_write.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace {

using limbrig::cli::Renderer;

// The program's arguments as UTF-8 text, the form every path and message of the renderer
// takes. Windows passes a narrow argv in the ANSI code page, which cannot hold every name, so
// there the arguments are read from the UTF-16 command line instead.
std::vector<std::string> ProgramArguments(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide != nullptr) {
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(limbrig::base::Utf8FromPath(wide[i]));
    LocalFree(wide);
    return args;
  }
#endif
  return {argv + 1, argv + argc};
}

#ifdef _WIN32
// While the renderer runs, the console shows what it prints as UTF-8; the console's own code
// page comes back when it ends, so the command prompt it ran in stays as it was.
class Utf8Console {
 public:
  Utf8Console() : m_old(GetConsoleOutputCP()) { SetConsoleOutputCP(CP_UTF8); }
  ~Utf8Console() {
    if (m_old != 0) SetConsoleOutputCP(m_old);
  }
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;

 private:
  UINT m_old;
};
#endif

// Prints the folder of the sample game that comes with the program.
int PrintSampleGame() {
  const std::optional<std::filesystem::path> game = limbrig::base::FindOwnSampleGame();
  if (!game) {
    std::cerr << "limbrig-render: the sample game is not installed beside this program\n";
    return 1;
  }
  std::cout << limbrig::base::Utf8FromPath(*game) << '\n';
  return 0;
}

int UsageError(const std::string& error) {
  std::cerr << "limbrig-render: " << error << '\n'
            << limbrig::cli::UsageText() << "Try 'limbrig-render --help' for more information.\n";
  return 2;
}

int Batch(const std::vector<std::string>& args) {
  if (args.size() != 2) {
    return UsageError(args.size() < 2 ? "option --batch needs a FILE"
                                      : "--batch takes one FILE and nothing else");
  }
  if (args[1].empty()) return UsageError("option --batch needs a FILE");
  Renderer renderer;
  if (args[1] == "-") return limbrig::cli::RunBatch(std::cin, renderer, std::cout, std::cerr);
  const auto cannotRead = [&](const std::string& reason) {
    std::cerr << "limbrig-render: cannot read "
              << limbrig::cli::TerminalText(limbrig::base::NameForMessage(args[1])) << ": "
              << reason << '\n';
    return 1;
  };
  const std::filesystem::path path = limbrig::base::PathFromUtf8(args[1]);
  std::error_code error;
  if (std::filesystem::is_directory(path, error))
    return cannotRead(limbrig::base::ErrnoText(EISDIR));
  std::ifstream file(path, std::ios::binary);
  if (!file) return cannotRead(limbrig::base::ErrnoText(errno));
  const int status = limbrig::cli::RunBatch(file, renderer, std::cout, std::cerr);
  if (file.bad()) return cannotRead("the file could not be read to its end");
  return status;
}

// The first of -h, --help and --version before any "--", wherever it stands on the line.
std::string InfoRequest(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") break;
    if (arg == "-h" || arg == "--help" || arg == "--version") return arg;
  }
  return {};
}

// The command the words ask for, run; returns its exit status.
int Run(const std::vector<std::string>& args) {
  const std::string info = InfoRequest(args);
  if (info == "--version") {
    std::cout << "limbrig-render " << LIMBRIG_VERSION << '\n';
    return 0;
  }
  if (!info.empty()) {
    std::cout << limbrig::cli::HelpText();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--sample-game") return PrintSampleGame();
  if (!args.empty() && (args[0] == "--batch" || args[0].starts_with("--batch="))) {
    std::vector<std::string> batchArgs = args;
    if (args[0].starts_with("--batch=")) {
      batchArgs[0] = "--batch";
      batchArgs.insert(batchArgs.begin() + 1, args[0].substr(8));
    }
    return Batch(batchArgs);
  }
  if (limbrig::cli::IsCheckCommand(args)) {
    const limbrig::cli::CheckCommand check = limbrig::cli::ParseCheckWords(args);
    if (!check.error.empty()) return UsageError(check.error);
    return limbrig::cli::RunCheck(check, std::cout, std::cerr);
  }
  if (limbrig::cli::IsListCommand(args)) {
    const limbrig::cli::ListCommand list = limbrig::cli::ParseListWords(args);
    if (!list.error.empty()) return UsageError(list.error);
    return limbrig::cli::RunList(list, std::cout, std::cerr);
  }
  if (args.empty())
    return UsageError("missing argument: GAME_FOLDER BREED_OR_MONIKER OUTPUT expected");

  const limbrig::cli::ParsedRender parsed =
      limbrig::cli::ParseRenderWords(args, limbrig::cli::WordSource::kCommandLine);
  if (!parsed.job) return UsageError(parsed.error);
  Renderer renderer;
  return limbrig::cli::ReportOutcome(renderer.Render(*parsed.job), "", std::cout, std::cerr);
}

// The size lines, the inventory, the explanation and the help are what was asked for: when
// standard output cannot take them (a full disk), the command has failed.
int WithStandardOutputChecked(int status) {
  errno = 0;
  const bool flushed = std::fflush(stdout) == 0;
  const bool written = flushed && std::cout.good() && std::ferror(stdout) == 0;
  if (written || (status != 0 && status != limbrig::cli::kNothingDrawnStatus &&
                  status != limbrig::cli::kProblemsFoundStatus)) {
    return status;
  }
  // The reason is known only when this last flush is the write that failed.
  std::cerr << "limbrig-render: cannot write standard output: "
            << (errno != 0 ? limbrig::base::ErrnoText(errno) : "the write failed") << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  limbrig::exporter::PrepareSignalsForSaving();
#ifdef _WIN32
  // Pictures written to standard output are bytes; no line ends may be changed.
  _setmode(_fileno(stdout), _O_BINARY);
  const Utf8Console console;
#endif
  return WithStandardOutputChecked(Run(ProgramArguments(argc, argv)));
}
