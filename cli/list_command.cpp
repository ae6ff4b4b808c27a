/*
 * Recognises the inventory request on a command line, parses its words and writes the inventory as
 * text or JSON. Parsing stops at the first wrong word and hands back only an error, so the run is
 * meant for a result whose error is empty. The run takes the names first and leaves each creature
 * to a callback that the report calls while it writes, which is why the open files and the growing
 * list of warnings must outlive that call.
 */
#include "cli/list_command.h"

#include "cli/inventory_report.h"
#include "cli/terminal_text.h"
#include "create/inventory.h"
#include "gamefolder/game_files.h"

namespace limbrig::cli {

namespace {

bool IsListWord(const std::string& word) { return word == "--list" || word.starts_with("--list="); }

}  // namespace

bool IsListCommand(const std::vector<std::string>& args) {
  for (const std::string& word : args) {
    if (word == "--") return false;
    if (IsListWord(word)) return true;
  }
  return false;
}

ListCommand ParseListWords(const std::vector<std::string>& args) {
  ListCommand command;
  bool haveGame = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--json") {
      command.json = true;
    } else if (word.starts_with("--list=")) {
      // "--list=" is 7 characters long, so a word of just that size has no folder after the sign.
      if (word.size() == 7) return {{}, false, "option --list needs a GAME_FOLDER"};
      command.gamePath = word.substr(7);
      haveGame = true;
    } else if (word == "--list") {
      // "--list --json GAME" is read as "--list GAME --json"; "--list=--json" lists "--json".
      if (i + 1 < args.size() && args[i + 1] == "--json") {
        command.json = true;
        ++i;
      }
      // Also reached when --json was skipped above: for "--list --json" i is now 1 and the size 2,
      // so no word is left for the folder.
      if (i + 1 == args.size()) return {{}, false, "option --list needs a GAME_FOLDER"};
      command.gamePath = args[++i];
      haveGame = true;
    } else {
      return {{},
              false,
              "--list takes a GAME_FOLDER and --json only, not '" + TerminalText(word) + "'"};
    }
  }
  if (!haveGame) return {{}, false, "option --list needs a GAME_FOLDER"};
  return command;
}

int RunList(const ListCommand& command, std::ostream& out, std::ostream& err) {
  gamefolder::GameFiles files;
  // Declared after `files`, so it ends before them, and held to the return, so it spans the
  // creature reads as well.
  const gamefolder::GameFiles::Pass pass(files);
  create::Inventory inventory = create::TakeInventoryOfNames(files, command.gamePath);
  if (inventory.message) {
    err << TerminalLines(inventory.message->title + ": " + inventory.message->text) << '\n';
    return 1;
  }
  for (const std::string& warning : inventory.warnings) {
    err << "warning: " << TerminalText(warning) << '\n';
  }
  // The creatures are read one at a time as they are written, so the list never holds them all.
  std::vector<std::string> warnings = inventory.warnings;
  const ReadCreature read = [&](const std::string& moniker) {
    const std::size_t before = warnings.size();
    std::optional<create::InventoryCreature> creature =
        create::ReadInventoryCreature(files, command.gamePath, moniker, warnings);
    // Entries before `before` have been printed already; with two warnings from the inventory, the
    // first new one is at index 2.
    for (std::size_t i = before; i < warnings.size(); ++i) {
      err << "warning: " << TerminalText(warnings[i]) << '\n';
    }
    return creature;
  };
  if (command.json) {
    WriteInventoryJson(out, inventory, command.gamePath, read, warnings);
  } else {
    WriteInventoryText(out, inventory, command.gamePath, read);
  }
  return 0;
}

}  // namespace limbrig::cli
