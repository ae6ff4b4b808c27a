/*
 * Carries out the `--check` command, from its words to its exit status. IsCheckCommand tells
 * whether the words ask for a check, ParseCheckWords turns them into a CheckCommand or an error,
 * and RunCheck has the breeds checked and prints the report through CheckText or CheckJson.
 * RunCheck does not look at the command's error, so a caller must deal with that first.
 */
#include "cli/check_command.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cli/terminal_text.h"
#include "figure/model.h"
#include "gamefolder/game_files.h"

namespace limbrig::cli {

namespace {

using create::BreedProblem;
using create::Severity;
using Json = nlohmann::ordered_json;

bool IsCheckWord(const std::string& word) {
  return word == "--check" || word.starts_with("--check=");
}

// "line 4, pose 3", "frame 20, pose 20": where in the file the problem lies.
std::string PlaceText(const BreedProblem& problem) {
  std::string text;
  // Leaves out a value that is not set and puts a comma only between values, so a problem with
  // just a pose reads "pose 3".
  const auto add = [&](std::string_view name, const std::optional<int>& value) {
    if (!value) return;
    text += (text.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(*value);
  };
  add("line", problem.line);
  add("pose", problem.pose);
  add("frame", problem.frame);
  return text;
}

// Builds one line from severity, check name and code, then part, file and place as far as they are
// known; part 0 stands for no part. The file name and message go through TerminalText here, while
// CheckJson hands them over unaltered.
std::string ProblemText(const BreedProblem& problem) {
  std::string text = std::string(create::SeverityName(problem.severity())) + " " +
                     std::string(problem.checkName()) + " " + problem.code;
  if (problem.part != 0) text += " " + std::string(figure::PartName(problem.part));
  if (!problem.file.empty()) text += " " + TerminalText(problem.file);
  const std::string place = PlaceText(problem);
  if (!place.empty()) text += " " + place;
  return text + ": " + TerminalText(problem.message) + '\n';
}

Json Optional(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

// Only a count of exactly 1 takes the singular: "1 error", but "0 errors".
std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace

// Looks through all the words, since `--check` need not come first, but stops at `--`: a `--check`
// after it does not count.
bool IsCheckCommand(const std::vector<std::string>& args) {
  for (const std::string& word : args) {
    if (word == "--") return false;
    if (IsCheckWord(word)) return true;
  }
  return false;
}

CheckCommand ParseCheckWords(const std::vector<std::string>& args) {
  CheckCommand command;
  bool haveGame = false;
  // Returns a new command holding only the error, so nothing parsed up to then reaches the caller.
  const auto fail = [](std::string error) {
    CheckCommand failed;
    failed.error = std::move(error);
    return failed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--json") {
      command.json = true;
    } else if (word.starts_with("--check=")) {
      if (haveGame) return fail("option --check is given twice");
      // The prefix "--check=" is 8 characters long. An empty path still sets `haveGame`, which is
      // why a flag, not the path, tells whether the option was given.
      command.gamePath = word.substr(8);
      haveGame = true;
    } else if (word == "--check") {
      if (haveGame) return fail("option --check is given twice");
      if (i + 1 == args.size()) return fail("option --check needs a GAME_FOLDER");
      // Takes the next word as the folder whatever it looks like and steps over it, so the loop
      // does not read it again as a code or option.
      command.gamePath = args[++i];
      haveGame = true;
    } else if (haveGame && create::IsBreedCodeText(word)) {
      // A repeated code is dropped and the order of first mention kept: 032 132 032 becomes 032
      // 132. Codes count only after the folder; an earlier one ends in the last error below.
      if (std::find(command.codes.begin(), command.codes.end(), word) == command.codes.end()) {
        command.codes.push_back(word);
      }
    } else if (haveGame && !word.starts_with("-")) {
      return fail("bad breed code '" + TerminalText(word) +
                  "': a code is three digits (sex and species, age, breed) such as 032");
    } else {
      return fail("--check takes a GAME_FOLDER, breed codes and --json only, not '" +
                  TerminalText(word) + "'");
    }
  }
  if (!haveGame) return fail("option --check needs a GAME_FOLDER");
  return command;
}

std::string CheckText(const create::BreedCheckReport& report) {
  std::string text;
  std::size_t errors = 0;
  for (const BreedProblem& problem : report.problems) {
    text += ProblemText(problem);
    if (problem.severity() == Severity::kError) ++errors;
  }
  // Everything that is not an error counts as a warning: 5 problems with 2 errors leave 3
  // warnings.
  const std::size_t warnings = report.problems.size() - errors;
  text += "Checked " + Count(report.codes.size(), "breed", "breeds") + ": ";
  text += report.problems.empty() ? "no problems found.\n"
                                  : Count(errors, "error", "errors") + ", " +
                                        Count(warnings, "warning", "warnings") + ".\n";
  return text;
}

std::string CheckJson(const create::BreedCheckReport& report, std::string_view gamePath) {
  // Made an array explicitly, so that a report without problems gives [] and not null.
  Json problems = Json::array();
  for (const BreedProblem& problem : report.problems) {
    // Each problem has the same keys in the same order; what is not known is null rather than left
    // out.
    problems.push_back({{"check", problem.checkName()},
                        {"severity", create::SeverityName(problem.severity())},
                        {"code", problem.code},
                        {"part", problem.part != 0 ? Json(problem.part) : Json(nullptr)},
                        {"file", problem.file.empty() ? Json(nullptr) : Json(problem.file)},
                        {"line", Optional(problem.line)},
                        {"pose", Optional(problem.pose)},
                        {"frame", Optional(problem.frame)},
                        {"message", problem.message}});
  }
  const Json document = {
      {"gameFolder", gamePath}, {"codes", report.codes}, {"problems", std::move(problems)}};
  // Names on disk need not be UTF-8: replace what is not rather than fail.
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
}

// Returns 1 when the check itself could not be done, kProblemsFoundStatus when it found any
// problem, even a mere warning, and 0 otherwise. The report's own warnings do not change the
// status.
int RunCheck(const CheckCommand& command, std::ostream& out, std::ostream& err) {
  gamefolder::GameFiles files;
  const create::BreedCheckReport report =
      create::CheckBreeds(files, command.gamePath, command.codes);
  if (report.message) {
    err << TerminalLines(report.message->title + ": " + report.message->text) << '\n';
    return 1;
  }
  // These go to `err` so that `out` holds nothing but the report, which under --json must remain
  // one parsable document.
  for (const std::string& warning : report.warnings) {
    err << "warning: " << TerminalText(warning) << '\n';
  }
  out << (command.json ? CheckJson(report, command.gamePath) : CheckText(report));
  return report.problems.empty() ? 0 : kProblemsFoundStatus;
}

}  // namespace limbrig::cli
