#pragma once

// Writers of small game folders for tests: attachment (.att), sprite (.spr) and genome (.gen)
// files, and a builder that lays them out the way an installed game does, in a temporary
// folder that disappears with the test.
//
//   TempFolder temp;
//   GameFolderBuilder game(temp.path() / "Creatures");
//   game.WriteStandardBreed("032");
//   // game.GamePath() is the text a user would type as the game path.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace limbrig::testsupport {

using Bytes = std::vector<std::uint8_t>;

// A fresh, empty folder under the system's temporary folder, removed with everything in it
// when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// Writes `bytes` to `file`, creating its folders first. Throws std::runtime_error on failure.
void WriteBytes(const std::filesystem::path& file, const Bytes& bytes);
void WriteText(const std::filesystem::path& file, std::string_view text);

// The whole content of `file`; empty if it cannot be read.
Bytes ReadBytes(const std::filesystem::path& file);

// ---- Attachment files ------------------------------------------------------------------------

// One line of an attachment file: its numbers in order, read as (x, y) pairs.
using AttachLine = std::vector<int>;

enum class LineEnd {
  kCrLf,  // "\r\n", as the game writes them
  kLf,    // "\n"
  kCr,    // a lone "\r"
};

struct AttachFormat {
  LineEnd lineEnd = LineEnd::kCrLf;
  bool endLastLine = true;  // false leaves the last line without its line end
};

// The text of an attachment file: each line's numbers separated by one space.
std::string AttachText(const std::vector<AttachLine>& lines, AttachFormat format = {});

void WriteAttachFile(const std::filesystem::path& file, const std::vector<AttachLine>& lines,
                     AttachFormat format = {});

// ---- Sprite files ----------------------------------------------------------------------------

struct Frame {
  std::int16_t width = 0;
  std::int16_t height = 0;
  Bytes pixels;  // width x height palette indices, rows top-down
};

// A width x height frame of one colour.
Frame SolidFrame(std::int16_t width, std::int16_t height, std::uint8_t color);

// A frame from rows of equal length, written as they look: {{0, 5}, {5, 0}}.
Frame FrameOf(const std::vector<std::vector<std::uint8_t>>& rows);

// A sprite file: the frame count, the 8-byte entry of every frame (data offset, width, height),
// then the frames' pixels in frame order.
Bytes SpriteBytes(const std::vector<Frame>& frames);

enum class SpriteDamage {
  kEntryPastEnd,    // the file ends in the middle of the frame's 8-byte entry
  kPixelsPastEnd,   // the file ends one byte short of the frame's pixels (later frames go too)
  kNegativeWidth,   // the entry's width is -1
  kNegativeHeight,  // the entry's height is -1
  kNegativeOffset,  // the entry's data offset is -1
  kOffsetPastEnd,   // the entry's data offset points past the end of the file
  kHugeSize,        // the entry claims 32767 x 32767 pixels
};

// Damages frame `frame` of a file made by SpriteBytes in the way given.
void DamageFrame(Bytes& sprite, int frame, SpriteDamage damage);

void WriteSpriteFile(const std::filesystem::path& file, const std::vector<Frame>& frames);

// ---- Genome files ----------------------------------------------------------------------------

// An appearance gene: "gene", 2, 2, its sequence number, three filler bytes, the body part
// (0 head, 1 body, 2 legs, 3 arms, 4 tail) at offset 10 and the breed at offset 11. A sequence
// number below 0 means the stock numbering: body part + 1.
struct AppearanceGene {
  int bodyPart = 0;
  int breed = 0;
  int sequence = -1;
};

// The 12 bytes of one appearance gene.
Bytes AppearanceGeneBytes(const AppearanceGene& gene);

// A genome: some unrelated bytes, then each gene in order with a few filler bytes between them,
// then the end marker "gend".
Bytes GenomeBytes(const std::vector<AppearanceGene>& genes);

// ---- Game folders ----------------------------------------------------------------------------

enum class BodyDataFolder {
  kBodyData,  // "Body Data", as the game installs it (found through its short name Bodyda~1)
  kBodydata,  // "Bodydata"
};

// Everything one part needs in breed-number mode: the attachment lines (one per pose line) and
// the sprite frames (one per pose).
struct PartFiles {
  std::vector<AttachLine> lines;
  std::vector<Frame> frames;
};

// The parts of the standard breed, a small plausible figure: every part is a solid block of
// colour 100 + part number, the same for every pose, with these sizes (width x height) and
// lines (all poses alike):
//   Body      20x16  line 10 0  4 16  16 16  0 4  20 4  10 8  (head, hips, shoulders, a sixth)
//   Head      12x10  line 6 10  6 0
//   Hips       4x6   line 2 0  2 6       Legs   4x8  line 2 0  2 8     Feet 6x3  line 2 0  5 2
//   Shoulders  4x6   line 2 0  2 6       Arms   3x8  line 1 0  1 7
// Heads have 26 frames, other parts 10.
PartFiles StandardPart(int part);

// A game folder at `root` (created if missing) with its body-data, "Images" and "Genetics"
// folders.
class GameFolderBuilder {
 public:
  explicit GameFolderBuilder(std::filesystem::path root,
                             BodyDataFolder bodyData = BodyDataFolder::kBodyData);

  // The game path as a user types it: the root folder's host path.
  std::string GamePath() const { return m_root.string(); }
  const std::filesystem::path& Root() const { return m_root; }
  std::filesystem::path BodyDataPath() const;
  std::filesystem::path ImagesPath() const { return m_root / "Images"; }
  std::filesystem::path GeneticsPath() const { return m_root / "Genetics"; }

  // The files of one part and breed code ("032"): <letter><code>.att in the body-data folder and
  // <letter><code>.spr in Images.
  std::filesystem::path AttachPath(int part, std::string_view code) const;
  std::filesystem::path SpritePath(int part, std::string_view code) const;
  void WriteAttach(int part, std::string_view code, const std::vector<AttachLine>& lines,
                   AttachFormat format = {}) const;
  void WriteSprite(int part, std::string_view code, const std::vector<Frame>& frames) const;
  void WritePart(int part, std::string_view code, const PartFiles& files) const;

  // All twelve parts of the standard breed under `code`.
  void WriteStandardBreed(std::string_view code) const;

  // A creature's own files: Images/<moniker>.spr and Genetics/<moniker>.gen.
  std::filesystem::path CreatureSpritePath(std::string_view moniker) const;
  std::filesystem::path GenomePath(std::string_view moniker) const;
  void WriteCreatureSprite(std::string_view moniker, const std::vector<Frame>& frames) const;
  void WriteGenome(std::string_view moniker, const Bytes& genome) const;

  // A creature sprite file of 136 frames holding the standard parts, each at the frame numbers
  // its poses use (head 0 to 25, part p pose k at k + 6 + 10 p).
  void WriteStandardCreatureSprite(std::string_view moniker) const;

 private:
  std::filesystem::path m_root;
  BodyDataFolder m_bodyData;
};

}  // namespace limbrig::testsupport
