#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "create/breed_check.h"

namespace limbrig::cli {

// Exit status of a check that found problems.
inline constexpr int kProblemsFoundStatus = 4;

// `limbrig-render --check GAME_FOLDER [CODE...] [--json]`.
struct CheckCommand {
  std::string gamePath;
  std::vector<std::string> codes;  // empty: every breed code with files of its own
  bool json = false;
  std::string error;  // a usage error; nothing else is set then
};

// Whether the command line asks for the check: --check stands on it before any "--".
bool IsCheckCommand(const std::vector<std::string>& args);
CheckCommand ParseCheckWords(const std::vector<std::string>& args);

// Checks the breeds and writes one line per problem (or the JSON document) to `out`. Returns 0
// when nothing was found, 4 when anything was, 1 when the folder cannot be checked.
int RunCheck(const CheckCommand& command, std::ostream& out, std::ostream& err);

// The report as text: one line per problem, then a summary line.
std::string CheckText(const create::BreedCheckReport& report);
std::string CheckJson(const create::BreedCheckReport& report, std::string_view gamePath);

}  // namespace limbrig::cli
