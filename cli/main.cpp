// limbrig-render: the Create command and the Save command of the window, without the window.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/help_text.h"
#include "cli/list_command.h"
#include "cli/render.h"
#include "cli/render_options.h"

namespace {

using limbrig::cli::Renderer;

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
  const auto cannotRead = [&](const std::string& reason) {
    std::cerr << "limbrig-render: cannot read " << args[1] << ": " << reason << '\n';
    return 1;
  };
  std::error_code error;
  if (std::filesystem::is_directory(args[1], error)) return cannotRead(std::strerror(EISDIR));
  std::ifstream file(args[1], std::ios::binary);
  if (!file) return cannotRead(std::strerror(errno));
  Renderer renderer;
  const int status = limbrig::cli::RunBatch(file, renderer, std::cout, std::cerr);
  if (file.bad()) return cannotRead("the file could not be read to its end");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "--help") {
    std::cout << limbrig::cli::HelpText();
    return 0;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "limbrig-render " << LIMBRIG_VERSION << '\n';
    return 0;
  }
  if (!args.empty() && (args[0] == "--batch" || args[0].starts_with("--batch="))) {
    std::vector<std::string> batchArgs = args;
    if (args[0].starts_with("--batch=")) {
      batchArgs[0] = "--batch";
      batchArgs.insert(batchArgs.begin() + 1, args[0].substr(8));
    }
    return Batch(batchArgs);
  }
  if (limbrig::cli::IsListCommand(args)) {
    const limbrig::cli::ListCommand list = limbrig::cli::ParseListWords(args);
    if (!list.error.empty()) return UsageError(list.error);
    return limbrig::cli::RunList(list, std::cout, std::cerr);
  }
  if (args.empty())
    return UsageError("missing argument: GAME_FOLDER BREED_OR_MONIKER OUTPUT expected");

  const limbrig::cli::ParsedRender parsed = limbrig::cli::ParseRenderWords(args);
  if (!parsed.job) return UsageError(parsed.error);
  Renderer renderer;
  return limbrig::cli::ReportOutcome(renderer.Render(*parsed.job), "", std::cout, std::cerr);
}
