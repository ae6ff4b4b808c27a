#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace limbrig::cli {

// Whether the command line asks for the inventory: --list stands on it before any "--". Any
// other word beside --list, GAME_FOLDER and --json is then a usage error of ParseListWords.
bool IsListCommand(const std::vector<std::string>& args);

// `limbrig-render --list GAME [--json]`: writes what the game folder holds to `out`. Returns the
// exit status: 0, 1 for a wrong game folder, 2 for a usage error (the message is the caller's).
struct ListCommand {
  std::string gamePath;
  bool json = false;
  std::string error;  // a usage error; nothing else is set then
};
ListCommand ParseListWords(const std::vector<std::string>& args);
int RunList(const ListCommand& command, std::ostream& out, std::ostream& err);

}  // namespace limbrig::cli
