#include "create/file_names.h"

#include "base/message.h"
#include "base/path_text.h"

namespace limbrig::create {

namespace {

constexpr std::string_view kShortBodyData = "\\Bodyda~1";
constexpr std::string_view kLongBodyData = "\\Bodydata";

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string name;
  for (std::string_view piece : pieces) name += piece;
  return name;
}

// The candidate after `code` in the search down from `requested`: a younger age first, and once
// the age is "0" the next lower breed from the requested age again.
std::string NextCandidate(const std::string& code, std::string_view requested) {
  std::string next = code;
  if (code[1] != '0') {
    next[1] = static_cast<char>(code[1] - 1);
  } else {
    next = std::string(requested.substr(0, 2)) + static_cast<char>(code[2] - 1);
  }
  return next;
}

}  // namespace

std::string AttachFileName(std::string_view P, std::string_view bodyDataDir, int part,
                           std::string_view code) {
  const char letter[] = {figure::PartLetter(part), '\0'};
  return Join({P, bodyDataDir, "\\", letter, code, ".att"});
}

std::string PartSpriteFileName(std::string_view P, int part, std::string_view code) {
  const char letter[] = {figure::PartLetter(part), '\0'};
  return Join({P, "\\Images\\", letter, code, ".spr"});
}

std::string CreatureSpriteFileName(std::string_view P, std::string_view moniker) {
  return Join({P, "\\Images\\", moniker, ".spr"});
}

std::string GenomeFileName(std::string_view P, std::string_view moniker) {
  return Join({P, "\\Genetics\\", moniker, ".gen"});
}

std::optional<base::Message> CheckGamePath(figure::FigureModel& model, gamefolder::GameFiles& files,
                                           std::string_view gamePath) {
  if (!files.Exists(gamePath, gamefolder::Want::kAnything)) {
    // The classic message, then what was looked for: the path as typed and, for a drive
    // letter, where under the Wine prefix it led.
    std::string text = "The Creatures path you have entered is incorrect.\n";
    if (gamePath.empty())
      return base::Message{text + "The path is empty.", "Creatures not found.",
                           base::MessageKind::kStop};
    text += "Nothing was found at " + base::NameForMessage(gamePath);
    if (const auto wine = files.WineLocation(gamePath)) {
      text += " (looked for under the Wine prefix as " +
              base::NameForMessage(base::Utf8FromPath(*wine)) + ")";
    }
    return base::Message{text + ".", "Creatures not found.", base::MessageKind::kStop};
  }
  model.BodyDataDir = BodyDataDirOf(files, gamePath);
  return std::nullopt;
}

std::vector<std::string> GameFolderWarnings(gamefolder::GameFiles& files, std::string_view gamePath,
                                            std::string_view bodyDataDir) {
  const std::string folder = "the game folder " + base::NameForMessage(gamePath);
  if (!files.Exists(gamePath, gamefolder::Want::kFolder)) {
    return {folder + " is a file, not a folder, so no part can be found"};
  }
  const std::string game(gamePath);
  // A folder that is there but cannot be listed has a warning of its own.
  const bool bodyData = files.Exists(Join({game, bodyDataDir}), gamefolder::Want::kEntry);
  const bool images = files.Exists(game + "\\Images", gamefolder::Want::kEntry);
  if (!bodyData && !images) {
    return {folder +
            " holds neither a body-data folder (Body Data or Bodydata) nor an Images folder, so "
            "no part can be found"};
  }
  if (!bodyData) {
    return {folder +
            " holds no body-data folder (Body Data or Bodydata), so no attachment file can be "
            "found"};
  }
  if (!images) return {folder + " holds no Images folder, so no sprite file can be found"};
  return {};
}

std::string BodyDataDirOf(gamefolder::GameFiles& files, std::string_view gamePath) {
  // The short form wins when both folders exist.
  const bool shortExists =
      files.Exists(Join({gamePath, kShortBodyData}), gamefolder::Want::kAnything);
  return std::string(shortExists ? kShortBodyData : kLongBodyData);
}

std::optional<BreedFile> FindBreedFile(
    const std::function<std::string(std::string_view code)>& nameOf, std::string_view requested,
    gamefolder::GameFiles& files) {
  std::optional<std::filesystem::path> path;
  std::optional<std::string> code = FirstCandidate(requested, [&](const std::string& candidate) {
    path = files.Find(nameOf(candidate), gamefolder::Want::kRegularFile);
    return path.has_value();
  });
  if (!code) return std::nullopt;
  return BreedFile{std::move(*code), std::move(*path)};
}

std::optional<std::string> FirstCandidate(std::string_view requested,
                                          const std::function<bool(const std::string&)>& exists) {
  if (requested.size() != 3) return std::nullopt;
  std::string code(requested);
  while (true) {
    if (exists(code)) return code;
    // The lowest candidate is age "0" with breed "0", whatever the sex and species; a breed
    // character below "0" (a requested code that was not a digit) ends the search as well.
    if ((code[1] == '0' && code[2] <= '0') || code[1] < '0') return std::nullopt;
    code = NextCandidate(code, requested);
  }
}

int AttachLineIndex(int part, int pose) {
  if (part != figure::kHead) return pose;
  int line = pose >= 13 ? pose - 13 : pose;
  if (line >= 10) line = 8;
  return line;
}

int SpriteFrameOf(int part, int pose) {
  if (part == figure::kHead) return pose;
  return pose + 6 + 10 * part;
}

}  // namespace limbrig::create
