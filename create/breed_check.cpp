/*
 * Checks the sprite and attachment files of a breed for mistakes and turns each finding into a
 * BreedProblem with a place and a sentence for the user. CheckBreeds tests the game folder,
 * settles which codes to check and hands them one by one to CheckCode, which looks up the two
 * files of every part and runs a PartCheck over them. Within a part the sprite goes first, because
 * it leaves behind the frame sizes that the attachment points are measured against.
 * CheckDrawnBreeds takes the codes from a load record instead and keeps just the problems of files
 * the figure used. Problems are appended to one vector shared by reference, so their order follows
 * the order of the calls.
 */
#include "create/breed_check.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <system_error>

#include "base/path_text.h"
#include "base/system_error.h"
#include "create/create.h"
#include "create/file_names.h"
#include "create/joint_edit.h"
#include "create/part_files.h"
#include "figure/compose.h"
#include "figure/model.h"
#include "formats/sprite.h"
#include "gamefolder/byte_source.h"
#include "gamefolder/read_only_file.h"

namespace limbrig::create {

namespace fs = std::filesystem;
using figure::kBody;
using figure::kHead;

namespace {

// InfoOf uses the enum value as an index into this table, so the rows must stand in the order of
// BreedCheckKind. A kind added in the middle of the enum needs its row at the same place here, and
// the array size raised with it; otherwise problems get the name and severity of another check.
constexpr std::array<BreedCheckInfo, 12> kChecks{{
    {BreedCheckKind::kAttLines, "att-lines", Severity::kError,
     "an attachment file with fewer than 10 pose lines"},
    {BreedCheckKind::kAttValues, "att-values", Severity::kError,
     "a line without exactly 4 numbers (12 for the body), or a word that is not a number"},
    {BreedCheckKind::kPointOutsideFrame, "point-outside-frame", Severity::kWarning,
     "a joint or end point outside the frame of a pose its line serves"},
    {BreedCheckKind::kFrameCount, "frame-count", Severity::kError,
     "a head sprite file without 26 frames, another part's without 10"},
    {BreedCheckKind::kFrameDamaged, "frame-damaged", Severity::kError,
     "a frame the loader treats as damaged (entry or pixels past the end, negative size or "
     "offset)"},
    {BreedCheckKind::kFrameLayout, "frame-layout", Severity::kWarning,
     "frames not packed in order (the first right after the frame table, each next one right "
     "after the last one's pixels)"},
    {BreedCheckKind::kFrameWidth, "frame-width", Severity::kWarning,
     "a frame width that is not a multiple of 4"},
    {BreedCheckKind::kEyesClosedSize, "eyes-closed-size", Severity::kWarning,
     "a closed-eye head frame (13 to 25) of another size than its open-eye frame"},
    {BreedCheckKind::kReservedColour, "reserved-colour", Severity::kWarning,
     "pixels in palette indices 1 to 9 or 246 to 255, which Windows reserves"},
    {BreedCheckKind::kMissingFile, "missing-file", Severity::kWarning,
     "a part with an attachment file but no sprite file of the code, or the reverse"},
    {BreedCheckKind::kFileUnreadable, "file-unreadable", Severity::kError,
     "a file of the breed that is there but cannot be read"},
    {BreedCheckKind::kNoFiles, "no-files", Severity::kWarning,
     "a breed code asked for that has no files of its own"},
}};

// Every pose has a line of its own: ten lines, the head's other poses sharing them.
constexpr int kPoseLines = 10;
// The largest file read into memory whole; a larger one is read a frame at a time.
constexpr std::uint64_t kWholeFileLimit = 64 * 1024 * 1024;

// The parts whose points a body line gives, in the order of its pairs.
constexpr std::array<int, 5> kBodyChildren = {figure::kHead, figure::kLeftHip, figure::kRightHip,
                                              figure::kLeftShoulder, figure::kRightShoulder};

// The head's 26 are 13 frames with open eyes followed by 13 with closed eyes, the pairing
// EyesClosed relies on. The result also serves as the number of poses, since frame n is the image
// of pose n.
int FramesNeeded(int part) { return part == kHead ? 26 : 10; }

// Index 0 is not counted as reserved. The upper range needs no end test, as a std::uint8_t stops
// at 255.
bool IsReservedColour(std::uint8_t index) { return (index >= 1 && index <= 9) || index >= 246; }

std::string Name(int part) { return std::string(figure::PartName(part)); }

// The caller passes both forms, so a phrase may carry its verb along: Reserved gives "pixel uses"
// and "pixels use". A count of 0 takes the plural.
std::string Plural(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// "3", "3 and 5", "0 to 4, 8 and 10 to 12": sorted numbers with their runs joined.
std::string RunsText(const std::vector<int>& numbers) {
  // The numbers must come in ascending order without repeats: a run grows only while the next
  // number is exactly one higher, so a repeated number would start a new run. An empty list gives
  // an empty text.
  std::vector<std::string> runs;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    // A run of one stands alone, a run of two reads "4 and 5", and a longer one is shortened to
    // its ends, as in "4 to 7".
    runs.push_back(j == i ? std::to_string(numbers[i])
                          : std::to_string(numbers[i]) + (j == i + 1 ? " and " : " to ") +
                                std::to_string(numbers[j]));
    // Continues after the last number of the run. For 0, 1, 2, 5 the first run ends at j = 2, so
    // the next one starts at index 3 and the runs are "0 to 2" and "5".
    i = j + 1;
  }
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    text += i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ";
    text += runs[i];
  }
  return text;
}

// "the Head", "the Left shoulder and Right shoulder", "the Head, Left hip and Right hip".
std::string PartsText(const std::vector<int>& parts) {
  std::string text = "the ";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text += i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ";
    text += Name(parts[i]);
  }
  return text;
}

// What the pairs of a part's line are for.
std::string PointRole(int part, std::size_t pair) {
  // Pairs are counted from 0 here but shown from 1. The Body's first five pairs belong to
  // kBodyChildren; the sixth joins no part, so it is named by its number, "pair 6".
  if (part == kBody) {
    if (pair < kBodyChildren.size()) return "where the " + Name(kBodyChildren[pair]) + " joins";
    return "pair " + std::to_string(pair + 1);
  }
  if (pair == 0) return "the " + Name(part) + "'s own joint";
  // A result of 0 from NextPartOf marks the last part of a limb, whose second point is an end
  // point instead of a joint.
  const int next = figure::NextPartOf(part);
  return next != 0 ? "where the " + Name(next) + " joins" : "the " + Name(part) + "'s end point";
}

std::string LineNeedsText(int part) {
  if (part == kBody) {
    return "a Body line holds six points (x y), the first five where the Head, Left hip, Right "
           "hip, Left shoulder and Right shoulder join";
  }
  const int next = figure::NextPartOf(part);
  return "a " + Name(part) + " line holds two points (x y): its own joint, then " +
         (next != 0 ? "where the " + Name(next) + " joins" : "its end point");
}

// The bytes of one file, read once: whole when it is not huge, else through positioned reads.
class FileBytes {
 public:
  // m_ok stays false when the file does not open or when reading it whole fails. A file above
  // kWholeFileLimit counts as ok with nothing read yet, so callers must still check the result of
  // every later read.
  explicit FileBytes(const fs::path& path) : m_file(path) {
    if (!m_file.IsOpen()) return;
    if (m_file.Size() <= kWholeFileLimit) {
      m_bytes.resize(static_cast<std::size_t>(m_file.Size()));
      if (!m_file.Read(0, m_bytes)) return;
      m_memory.emplace(m_bytes);
    }
    m_ok = true;
  }

  bool ok() const { return m_ok; }
  // A failure can leave no error in m_file, for instance when a table cannot be read from bytes
  // already in memory. The general I/O error then stands in, so that the message has a reason to
  // show.
  std::error_code error() const {
    return m_file.Error() ? m_file.Error() : std::make_error_code(std::errc::io_error);
  }
  // The reference points to a member, so it must not be used after this FileBytes is gone.
  gamefolder::ByteSource& source() {
    if (m_memory) return *m_memory;
    return m_file;
  }

 private:
  gamefolder::FileSource m_file;
  std::vector<std::uint8_t> m_bytes;
  std::optional<gamefolder::MemorySource> m_memory;
  bool m_ok = false;
};

// The size of each frame of a sprite file that can be read; none for a damaged one.
struct FrameSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  bool operator==(const FrameSize&) const = default;
};

std::string SizeOf(const FrameSize& size) { return SizeText(size.width, size.height); }

// Checks the files of one part of one breed code.
class PartCheck {
 public:
  // The problem vector is held by reference and must outlive the check; the paths are copied. An
  // empty attachPath or spritePath means that the part has no such file, and Sprite or Attach must
  // then not be called for it.
  PartCheck(std::string_view code, int part, std::vector<BreedProblem>& problems,
            const fs::path& root, const fs::path& attachPath, const fs::path& spritePath)
      : m_code(code),
        m_part(part),
        m_problems(problems),
        m_root(root),
        m_attachPath(attachPath),
        m_spritePath(spritePath) {}

  // Goes through the frame table once, reporting frame by frame and gathering what needs the whole
  // file: the sizes for EyesClosed and Attach, and the reserved pixels for a single report at the
  // end. A failed pixel read ends the method, so the checks after the loop are then left out.
  void Sprite() {
    const fs::path& path = m_spritePath;
    FileBytes file(path);
    if (!file.ok()) {
      Unreadable(path, file.error());
      return;
    }
    gamefolder::ByteSource& source = file.source();
    formats::SpriteTable table;
    if (!formats::ReadSpriteTable(source, table)) {
      Unreadable(path, file.error());
      return;
    }
    // Set as soon as the table is read, before any pixels are. If a later pixel read fails, Attach
    // still checks its points against the sizes recorded up to there.
    m_spriteRead = true;
    FrameCount(table, source.Size());
    // Each frame starts without a size and gets one only after its entry passes the damage test,
    // so an empty slot means that nothing can be measured against that frame.
    m_frames.assign(table.entries.size(), std::nullopt);
    std::vector<int> reservedFrames;
    std::uint64_t reservedPixels = 0;
    std::optional<FramePoint> firstReserved;
    // Where the next frame's pixels should start. The first value follows from the count the file
    // declares, not from how many entries could be read, because the table's full length decides
    // where pixels may begin.
    std::uint64_t packedAt = formats::FirstPixelOffset(table.count.value_or(0));
    bool previousIntact = true;
    std::vector<std::uint8_t> pixels;
    for (std::size_t i = 0; i < table.entries.size(); ++i) {
      const int frame = static_cast<int>(i);
      const formats::FrameEntry& entry = table.entries[i];
      // This test has to come before the size and offset are used: the casts to unsigned types and
      // the resize of the pixel buffer below rely on entries with negative values or huge sizes
      // having been turned away.
      const formats::FrameDamage damage = formats::DamageOf(
          entry, source.Size(), static_cast<std::uint64_t>(figure::kMaxCanvasPixels));
      if (damage != formats::FrameDamage::kNone) {
        Damaged(frame, entry, damage, source.Size());
        // A damaged frame gives no end to measure from, so the next intact frame is not tested for
        // its place. It sets packedAt anew, and testing resumes with the frame after it.
        previousIntact = false;
        continue;
      }
      const FrameSize size{entry.width, entry.height};
      m_frames[i] = size;
      const auto offset = static_cast<std::uint64_t>(entry.dataOffset);
      if (previousIntact && offset != packedAt) Layout(frame, offset, packedAt);
      const std::uint64_t count =
          static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
      // Counts on from where the frame really is, one byte per pixel, so a single gap is reported
      // once. If an 8×5 frame is expected at byte 100 but starts at 110, it is reported, and the
      // next is expected at 150, not 140.
      packedAt = offset + count;
      previousIntact = true;
      if (size.width % 4 != 0) Width(frame, size);
      pixels.resize(static_cast<std::size_t>(count));
      if (!source.Read(offset, pixels)) {
        Unreadable(path, file.error());
        return;
      }
      const auto reserved =
          static_cast<std::uint64_t>(std::count_if(pixels.begin(), pixels.end(), IsReservedColour));
      // Also keeps a frame of width 0 away from the divisions below, since a frame without pixels
      // has no reserved ones.
      if (reserved == 0) continue;
      if (!firstReserved) {
        // The position in the row-by-row pixel data becomes a column and a row: in a frame 8 wide,
        // position 21 is x = 21 % 8 = 5 and y = 21 / 8 = 2. Only the first such pixel of the file
        // is kept.
        const auto at = static_cast<std::size_t>(
            std::find_if(pixels.begin(), pixels.end(), IsReservedColour) - pixels.begin());
        firstReserved =
            FramePoint{static_cast<std::int32_t>(at % static_cast<std::size_t>(size.width)),
                       static_cast<std::int32_t>(at / static_cast<std::size_t>(size.width))};
      }
      reservedPixels += reserved;
      reservedFrames.push_back(frame);
    }
    // Fewer entries than the declared count means that the file ends inside its own table. The
    // loop above saw only the entries that were read, so the rest are reported here together.
    if (table.count && table.entries.size() < *table.count) {
      EntriesPastEnd(static_cast<int>(table.entries.size()), *table.count, source.Size());
    }
    if (m_part == kHead) EyesClosed();
    if (!reservedFrames.empty()) Reserved(reservedPixels, reservedFrames, *firstReserved);
  }

  // Sprite must have run before this if the part has a sprite file; without its sizes the lines
  // are still checked for their numbers, but no point is tested against a frame.
  void Attach() {
    const fs::path& path = m_attachPath;
    FileBytes file(path);
    std::vector<formats::AttachLine> lines;
    if (!file.ok() || !formats::ReadAttachLines(file.source(), kPoseLines, lines)) {
      Unreadable(path, file.error());
      return;
    }
    const auto present = static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const auto& l) { return l.found; }));
    if (present < kPoseLines) TooFewLines(path, present);
    for (int line = 0; line < present; ++line) {
      const std::string& text = lines[static_cast<std::size_t>(line)].text;
      if (const std::optional<std::string> fault = AttachLineFault(m_part, text)) {
        BreedProblem& problem = Add(BreedCheckKind::kAttValues, path);
        problem.line = line + 1;
        problem.pose = line;
        problem.message = TheLine(line) + " " + *fault + "; " + LineNeedsText(m_part) + ".";
      }
      // Runs even for a line just reported as faulty, so the points that can still be read from it
      // are checked too.
      if (m_spriteRead) Points(line, text);
    }
  }

  // For a part with exactly one of its two files. The problem is filed under the file that exists,
  // since the other has no path to show.
  void Missing() {
    const bool spriteMissing = m_spritePath.empty();
    BreedProblem& problem =
        Add(BreedCheckKind::kMissingFile, spriteMissing ? m_attachPath : m_spritePath);
    const std::string stem = figure::PartLetter(m_part) + m_code;
    problem.message =
        spriteMissing
            ? "the " + Name(m_part) + " has an attachment file but no sprite file " + stem +
                  ".spr in Images: a Create takes its image from another breed, or draws none."
            : "the " + Name(m_part) + " has a sprite file but no attachment file " + stem +
                  ".att in the body-data folder: a Create places it with another breed's points, "
                  "or not at all.";
  }

 private:
  // The reference points into the vector and is valid only until the next problem is added, so a
  // caller must finish filling it in before calling Add again. The file kind comes from comparing
  // the path with the sprite's, so pass one of the two member paths, not an empty one.
  BreedProblem& Add(BreedCheckKind check, const fs::path& path) {
    BreedProblem problem;
    problem.check = check;
    problem.code = m_code;
    problem.part = m_part;
    problem.path = path;
    problem.file = NameInGame(path);
    problem.fileKind = path == m_spritePath ? BreedFileKind::kSprite : BreedFileKind::kAttach;
    m_problems.push_back(std::move(problem));
    return m_problems.back();
  }

  // A frame of the part's own file is the image of the pose of its number.
  void AtFrame(BreedProblem& problem, int frame) const {
    // A frame beyond the needed ones has no pose: frame 12 of a Body file gets its frame number
    // only, while frame 12 of a head file also gets pose 12.
    problem.frame = frame;
    if (frame < FramesNeeded(m_part)) problem.pose = frame;
  }

  // Works on the path text alone, without touching the disk. When the file does not lie below the
  // game folder, or no relative path can be formed, the full path is shown.
  std::string NameInGame(const fs::path& path) const {
    const fs::path relative = path.lexically_relative(m_root);
    if (relative.empty() || *relative.begin() == "..") return base::Utf8FromPath(path);
    return base::Utf8FromPath(relative);
  }

  // "the line", or for a head line that several poses share "the line of poses 8, 10 to 12…".
  std::string TheLine(int line) const {
    const std::vector<int> poses = PosesOfLine(m_part, line);
    return poses.size() == 1 ? "the line" : "the line of poses " + RunsText(poses);
  }

  void Unreadable(const fs::path& path, const std::error_code& error) {
    BreedProblem& problem = Add(BreedCheckKind::kFileUnreadable, path);
    problem.message = "the file cannot be read (" + base::SystemErrorText(error) +
                      "): a Create treats the " + Name(m_part) + " as missing.";
  }

  void TooFewLines(const fs::path& path, int present) {
    BreedProblem& problem = Add(BreedCheckKind::kAttLines, path);
    problem.line = present + 1;
    problem.pose = PosesOfLine(m_part, present).front();
    std::vector<int> poses;
    // Goes by pose instead of by line, because a head line serves several poses: one missing line
    // can leave more than one pose unjoined.
    for (int pose = 0; pose < FramesNeeded(m_part); ++pose) {
      if (AttachLineIndex(m_part, pose) >= present) poses.push_back(pose);
    }
    std::vector<int> missing;
    for (int l = present; l < kPoseLines; ++l) missing.push_back(l + 1);
    const std::string has =
        present == 0
            ? "the file has no lines"
            : "the file has " + Plural(static_cast<std::uint64_t>(present), "line", "lines");
    problem.message = has + " and needs 10, one for each pose: line" +
                      (missing.size() == 1 ? " " : "s ") + RunsText(missing) +
                      (missing.size() == 1 ? " is" : " are") + " missing, so in pose" +
                      (poses.size() == 1 ? " " : "s ") + RunsText(poses) + " " +
                      NotJoinedText(m_part) + ". Add the missing lines.";
  }

  // Tests every readable point of the line against the frames of all poses the line serves, and
  // adds one problem per point, however many frames it misses. Line and pose of the problem are
  // those of the first frame missed.
  void Points(int line, std::string_view text) {
    const fs::path& path = m_attachPath;
    const std::size_t pairs = m_part == kBody ? 6 : 2;
    std::string_view rest = text;
    for (std::size_t pair = 0; pair < pairs && !rest.empty(); ++pair) {
      const std::optional<formats::Point> point = formats::NextPair(rest);
      // The pairs are read from left to right, so whatever follows an unreadable one has no
      // certain place in the line and is left unchecked.
      if (!point) break;
      std::vector<int> outside;
      for (const int pose : PosesOfLine(m_part, line)) {
        const auto frame = static_cast<std::size_t>(pose);
        // Poses whose frame is absent or damaged have no size to compare with and are passed over.
        if (frame >= m_frames.size() || !m_frames[frame]) continue;
        const FrameSize& size = *m_frames[frame];
        if (PointOutsideFrame(*point, size.width, size.height)) outside.push_back(pose);
      }
      if (outside.empty()) continue;
      BreedProblem& problem = Add(BreedCheckKind::kPointOutsideFrame, path);
      problem.line = line + 1;
      problem.pose = outside.front();
      problem.frame = outside.front();
      problem.point = *point;
      // The slot is sure to hold a size, because only frames with one were put into `outside`.
      const FrameSize& size = *m_frames[static_cast<std::size_t>(outside.front())];
      problem.message = "the point " + std::to_string(point->x) + ", " + std::to_string(point->y) +
                        " " + PointRole(m_part, pair) + " lies outside " +
                        (outside.size() == 1 ? "frame " : "frames ") + RunsText(outside) + " of " +
                        NameInGame(m_spritePath) + " (frame " + std::to_string(outside.front()) +
                        " is " + SizeOf(size) +
                        "): move the point into the frame, or draw the frame larger.";
    }
  }

  // Too many frames are reported as well as too few, with the same kind but another ending to the
  // sentence.
  void FrameCount(const formats::SpriteTable& table, std::uint64_t fileSize) {
    const int needed = FramesNeeded(m_part);
    if (table.count && *table.count == needed) return;
    BreedProblem& problem = Add(BreedCheckKind::kFrameCount, m_spritePath);
    const std::string needs = "the " + Name(m_part) + " needs " + std::to_string(needed) +
                              ", one for each pose 0 to " + std::to_string(needed - 1);
    if (!table.count) {
      problem.message = "the file is too short to hold its frame count (" +
                        Plural(fileSize, "byte", "bytes") + "); " + needs + ".";
      return;
    }
    problem.message = "the file holds " + Plural(*table.count, "frame", "frames") + "; " + needs +
                      (*table.count < needed ? ", and a Create reads the missing ones from bytes "
                                               "that are no frame."
                                             : ", and the game reads no others.");
    // Frames count from 0, so the count is also the number of the first missing frame: a file with
    // 7 frames lacks frame 7. Surplus frames spoil no pose, so none is named for them.
    if (*table.count < needed) {
      AtFrame(problem, *table.count);
    }
  }

  void Damaged(int frame, const formats::FrameEntry& entry, formats::FrameDamage damage,
               std::uint64_t fileSize) {
    using formats::FrameDamage;
    BreedProblem& problem = Add(BreedCheckKind::kFrameDamaged, m_spritePath);
    AtFrame(problem, frame);
    std::string what;
    switch (damage) {
      case FrameDamage::kNegativeOffset:
        what = "the frame's data offset is " + std::to_string(entry.dataOffset);
        break;
      case FrameDamage::kNegativeSize:
        what = "the frame's size is " + std::to_string(entry.width) + "×" +
               std::to_string(entry.height);
        break;
      case FrameDamage::kTooLarge:
        what = "the frame claims " + SizeOf({entry.width, entry.height}) +
               " pixels, more than any picture holds";
        break;
      // Takes the remaining kind of damage, pixels that reach past the end of the file. A new
      // FrameDamage value would also land here and be described in these words until it gets a
      // case of its own.
      default:
        what = "the frame's pixels (" + SizeOf({entry.width, entry.height}) + " from byte " +
               std::to_string(entry.dataOffset) + ") run past the end of the file (" +
               Plural(fileSize, "byte", "bytes") + "), which is cut short";
        break;
    }
    problem.message = what + "; a Create treats the " + Name(m_part) + " as missing in pose " +
                      std::to_string(frame) + ".";
  }

  // `first` is the number of entries that could be read, hence the first frame without one. With 6
  // entries read of a declared 10, the message names frames 6 to 9.
  void EntriesPastEnd(int first, int count, std::uint64_t fileSize) {
    BreedProblem& problem = Add(BreedCheckKind::kFrameDamaged, m_spritePath);
    AtFrame(problem, first);
    problem.message = "the entries of frames " + std::to_string(first) + " to " +
                      std::to_string(count - 1) + " lie past the end of the file (" +
                      Plural(fileSize, "byte", "bytes") + "), which is cut short; a Create " +
                      "treats the " + Name(m_part) + " as missing in those poses.";
  }

  // Naming the frame before as the measure is right only because Sprite calls this when that frame
  // was intact; for frame 0 the measure is the end of the table.
  void Layout(int frame, std::uint64_t offset, std::uint64_t packedAt) {
    BreedProblem& problem = Add(BreedCheckKind::kFrameLayout, m_spritePath);
    AtFrame(problem, frame);
    problem.message = "the frame's pixels start at byte " + std::to_string(offset) +
                      ", not at byte " + std::to_string(packedAt) +
                      (frame == 0 ? ", right after the frame table"
                                  : ", right after frame " + std::to_string(frame - 1) + "'s") +
                      ": the game expects the frames packed in order. Write the file again "
                      "with its frames in order.";
  }

  void Width(int frame, const FrameSize& size) {
    BreedProblem& problem = Add(BreedCheckKind::kFrameWidth, m_spritePath);
    AtFrame(problem, frame);
    problem.message = "the frame is " +
                      Plural(static_cast<std::uint64_t>(size.width), "pixel", "pixels") +
                      " wide, not a multiple of 4: the game expects rows of whole 4-byte "
                      "words. Make it " +
                      std::to_string((size.width + 3) / 4 * 4) + " pixels wide.";
  }

  // Compares frame 13 with 0, 14 with 1 and so on to 25 with 12. A pair is passed over when either
  // frame has no known size, since its damage or absence is reported elsewhere.
  void EyesClosed() {
    for (int closed = 13; closed < 26; ++closed) {
      const auto c = static_cast<std::size_t>(closed);
      const auto o = c - 13;
      if (c >= m_frames.size() || !m_frames[c] || !m_frames[o]) continue;
      if (*m_frames[c] == *m_frames[o]) continue;
      BreedProblem& problem = Add(BreedCheckKind::kEyesClosedSize, m_spritePath);
      AtFrame(problem, closed);
      problem.message = "the frame (eyes closed) is " + SizeOf(*m_frames[c]) + ", but frame " +
                        std::to_string(closed - 13) + " (eyes open) is " + SizeOf(*m_frames[o]) +
                        ": both hang on one attachment line, so the head shifts when the "
                        "creature blinks. Draw both at one size.";
    }
  }

  // `frames` must not be empty. `first` lies in the frame at its front, as Sprite records both on
  // meeting the first frame with reserved pixels, so frame and point of the problem belong
  // together.
  void Reserved(std::uint64_t pixels, const std::vector<int>& frames, FramePoint first) {
    BreedProblem& problem = Add(BreedCheckKind::kReservedColour, m_spritePath);
    AtFrame(problem, frames.front());
    problem.point = first;
    problem.message = Plural(pixels, "pixel uses", "pixels use") +
                      " palette indices that Windows reserves (1 to 9 and 246 to 255), in " +
                      (frames.size() == 1 ? "frame " : "frames ") + RunsText(frames) +
                      ": the game shows them in other colours. Draw them in other indices.";
  }

  std::string m_code;
  int m_part;
  std::vector<BreedProblem>& m_problems;
  fs::path m_root;
  fs::path m_attachPath;  // empty when the part has none of its own
  fs::path m_spritePath;
  // False also when the part has no sprite file or its table could not be read; Attach then skips
  // the point test.
  bool m_spriteRead = false;
  std::vector<std::optional<FrameSize>> m_frames;  // by frame number, as far as the table goes
};

}  // namespace

std::span<const BreedCheckInfo> BreedChecks() { return kChecks; }

// The reference is to the constant table and stays valid for the whole run. BreedProblem takes its
// severity and name from here, so neither is stored with the problem.
const BreedCheckInfo& InfoOf(BreedCheckKind kind) {
  return kChecks[static_cast<std::size_t>(kind)];
}

std::string_view SeverityName(Severity severity) {
  return severity == Severity::kError ? "error" : "warning";
}

bool BreedCheckReport::HasErrors() const {
  return std::any_of(problems.begin(), problems.end(),
                     [](const BreedProblem& p) { return p.severity() == Severity::kError; });
}

// Comparing with '0' and '9' directly accepts ASCII digits alone, whatever the locale, and holds
// for negative char values too.
bool IsBreedCodeText(std::string_view text) {
  return text.size() == 3 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Two numbers for each point. The number of pairs that Points reads, 6 or 2, must stay in step
// with this.
int AttachNumbersNeeded(int part) { return part == kBody ? 12 : 4; }

std::string NotJoinedText(int part) {
  if (part == kBody) return "nothing is joined to the Body";
  return "the " + Name(part) + " is not joined";
}

// The count is judged first, so a word that is not a number is reported only when the line has the
// right number of words. Surplus numbers are a fault too, but cost no part its joint.
std::optional<std::string> AttachLineFault(int part, std::string_view line) {
  const formats::AttachWords words = formats::WordsOf(line);
  const int needed = AttachNumbersNeeded(part);
  if (words.count != needed) {
    std::string fault = "holds " +
                        Plural(static_cast<std::uint64_t>(words.count), "number", "numbers") +
                        ", not " + std::to_string(needed);
    // A value without a partner is no point.
    const auto pairs = static_cast<std::size_t>(words.count / 2);
    // The parts whose point is missing. A Body line of 7 numbers has 3 whole pairs, so the Head
    // and both hips keep their points while the Left shoulder and Right shoulder are lost. With 11
    // numbers only the sixth pair is incomplete, which joins nothing, so the list stays empty.
    std::vector<int> lost;
    if (part == kBody && pairs == 0) return fault + ": " + NotJoinedText(part);
    if (part == kBody) {
      for (std::size_t i = pairs; i < kBodyChildren.size(); ++i) lost.push_back(kBodyChildren[i]);
    } else if (pairs == 0) {
      lost.push_back(part);
    } else if (pairs == 1 && figure::NextPartOf(part) != 0) {
      // With one whole pair the part still has its own joint; what is lost is the place where the
      // next part hangs on. At the end of a limb nothing hangs there, so nothing is named.
      lost.push_back(figure::NextPartOf(part));
    }
    if (!lost.empty()) {
      fault += ": " + PartsText(lost) + (lost.size() == 1 ? " is" : " are") + " not joined";
    }
    return fault;
  }
  if (words.notANumber) {
    return "holds '" + base::NameForMessage(*words.notANumber) +
           "', which is not a whole number from -32768 to 32767";
  }
  return std::nullopt;
}

namespace {

// Adds the problems of one code's files; false when the code has no file of its own.
bool CheckCode(gamefolder::GameFiles& files, std::string_view gamePath,
               std::string_view bodyDataDir, std::string_view code,
               std::vector<BreedProblem>& problems) {
  // Turns true as soon as one file is found, even if that file then proves unreadable, so such a
  // breed is not reported as having no files.
  bool any = false;
  const fs::path root = files.Find(gamePath, gamefolder::Want::kAnything).value_or(fs::path());
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const std::optional<fs::path> attach = files.Find(
        AttachFileName(gamePath, bodyDataDir, part, code), gamefolder::Want::kRegularFile);
    const std::optional<fs::path> sprite =
        files.Find(PartSpriteFileName(gamePath, part, code), gamefolder::Want::kRegularFile);
    if (!attach && !sprite) continue;
    any = true;
    PartCheck check(code, part, problems, root, attach.value_or(fs::path()),
                    sprite.value_or(fs::path()));
    // At most one of the two can be absent here, because a part with neither was passed over
    // above.
    if (!attach || !sprite) check.Missing();
    // The sprite file first: the attachment lines' points are checked against its frames.
    if (sprite) check.Sprite();
    if (attach) check.Attach();
  }
  return any;
}

}  // namespace

std::vector<BreedProblem> CheckBreedFiles(gamefolder::GameFiles& files, std::string_view gamePath,
                                          std::string_view bodyDataDir, std::string_view code) {
  // Lasts until the function returns. CheckDrawnBreeds holds a pass of its own while it calls this
  // function, so passes have to be able to nest.
  const gamefolder::GameFiles::Pass pass(files);
  std::vector<BreedProblem> problems;
  // The result is dropped: a code without files gives an empty list, just as one without problems
  // does. CheckBreeds is the function that tells the two apart.
  CheckCode(files, gamePath, bodyDataDir, code, problems);
  return problems;
}

DrawnBreedCheck CheckDrawnBreeds(gamefolder::GameFiles& files, std::string_view gamePath,
                                 const LoadRecord& record) {
  DrawnBreedCheck check;
  if (record.bodyDataDir.empty()) return check;
  // The set keeps a code that several parts share from being checked more than once, and puts the
  // codes in order.
  std::set<std::string> codes;
  for (int part = 1; part <= figure::kPartCount; ++part) {
    const PartRecord& entry = record.parts[part];
    if (entry.attach.Found() && !entry.attach.code.empty()) codes.insert(entry.attach.code);
    if (entry.sprite.Found() && !entry.sprite.code.empty()) codes.insert(entry.sprite.code);
  }
  check.codes.assign(codes.begin(), codes.end());
  const gamefolder::GameFiles::Pass pass(files);
  for (const std::string& code : check.codes) {
    for (BreedProblem& problem : CheckBreedFiles(files, gamePath, record.bodyDataDir, code)) {
      if (problem.part == 0) continue;
      // Only the files the part was drawn from count for it.
      const PartRecord& entry = record.parts[problem.part];
      const FileUse& used =
          problem.fileKind == BreedFileKind::kSprite ? entry.sprite : entry.attach;
      // A breed can lend a part just one of its files. If the Head's sprite came from 032 and its
      // attachment file from 041, both codes are checked, but of 032's Head problems only those
      // filed under the sprite remain.
      if (used.Found() && used.code == code) check.problems.push_back(std::move(problem));
    }
  }
  return check;
}

BreedCheckReport CheckBreeds(gamefolder::GameFiles& files, std::string_view gamePath,
                             const std::vector<std::string>& codes) {
  const gamefolder::GameFiles::Pass pass(files);
  BreedCheckReport report;
  // Needed only for the call to CheckGamePath; the body-data folder piece is read back from it
  // once the path has passed.
  figure::FigureModel scratch;
  report.message = CheckGamePath(scratch, files, gamePath);
  if (report.message) return report;
  const std::string game(gamePath);
  const std::string bodyDataDir = scratch.BodyDataDir;
  // The strings are joined without a separator, so any backslash between them must come from the
  // strings themselves, as it does in "\\Images" below.
  if (!files.Exists(game + bodyDataDir, gamefolder::Want::kAnything)) {
    report.message = base::Message{
        "The game folder has no body-data folder (Body Data, Bodyda~1 or Bodydata), so it holds "
        "no attachment files to check.",
        "No body data.", base::MessageKind::kStop};
    return report;
  }
  if (!files.Exists(game + "\\Images", gamefolder::Want::kAnything)) {
    report.message =
        base::Message{"The game folder has no Images folder, so it holds no sprite files to check.",
                      "No images.", base::MessageKind::kStop};
    return report;
  }
  // Without a request, the codes are those found among attachment files or sprite files, sorted
  // and without repeats. Requested codes keep the caller's order, and one given twice is checked
  // twice.
  if (codes.empty()) {
    const PartFiles found = ListPartFiles(files, gamePath, bodyDataDir, report.warnings);
    std::set<std::string> all = found.attach.Codes();
    all.merge(found.sprites.Codes());
    report.codes.assign(all.begin(), all.end());
  } else {
    report.codes = codes;
  }
  for (const std::string& code : report.codes) {
    if (!CheckCode(files, gamePath, bodyDataDir, code, report.problems)) {
      // `part` and `path` stay at their defaults, which marks the problem as one of the whole
      // breed.
      BreedProblem problem;
      problem.check = BreedCheckKind::kNoFiles;
      problem.code = code;
      problem.message = "the game folder has no files of breed " + code +
                        " of its own: a Create of it takes every part from other breeds.";
      report.problems.push_back(std::move(problem));
    }
  }
  // Collected after the checks, so that warnings raised by their file lookups are included. Those
  // already in the report from ListPartFiles are not added a second time.
  for (std::string& warning : files.TakeWarnings()) {
    if (std::find(report.warnings.begin(), report.warnings.end(), warning) ==
        report.warnings.end()) {
      report.warnings.push_back(std::move(warning));
    }
  }
  return report;
}

}  // namespace limbrig::create
