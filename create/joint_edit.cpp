/*
 * Holds changes to the points of attachment files in memory, with undo and redo, until they are
 * saved. m_edits maps a file and line to its changed pairs, and m_bases keeps, for each file with
 * changes, the text they are laid over. FileLine gives a line as that text has it, and Line adds
 * the changes on top. SetPoint, CopyPoint, Undo and Redo all change points through Put, then
 * publish a fresh snapshot; the first two also record an undo step. Save puts the changes into
 * text newly read from disk, not into the kept base.
 */
#include "create/joint_edit.h"

#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "base/path_text.h"
#include "base/system_error.h"
#include "create/create.h"
#include "create/file_names.h"
#include "export/file_write.h"
#include "figure/model.h"
#include "gamefolder/read_only_file.h"

namespace limbrig::create {

namespace fs = std::filesystem;
using formats::Point;

namespace {

constexpr std::array<EditablePoint, 6> kBodyPoints = {{
    {0, "Head"},
    {1, "Left hip"},
    {2, "Right hip"},
    {3, "Left shoulder"},
    {4, "Right shoulder"},
    {5, "Tail"},
}};

// A part's own joint and its end point: where the next part of its chain joins, or for the last
// part of a chain the place it ends in. By part number; the body has its slots instead.
constexpr std::array<std::array<EditablePoint, 2>, figure::kPartCount + 1> kPartPoints = {{
    {},
    {{{0, "Joint"}, {1, "Mouth"}}},  // head
    {},                              // body
    {{{0, "Joint"}, {1, "Knee"}}},   // left hip
    {{{0, "Joint"}, {1, "Ankle"}}},  // left leg
    {{{0, "Joint"}, {1, "Sole"}}},   // left foot
    {{{0, "Joint"}, {1, "Knee"}}},   // right hip
    {{{0, "Joint"}, {1, "Ankle"}}},  // right leg
    {{{0, "Joint"}, {1, "Sole"}}},   // right foot
    {{{0, "Joint"}, {1, "Elbow"}}},  // left shoulder
    {{{0, "Joint"}, {1, "Hand"}}},   // left arm
    {{{0, "Joint"}, {1, "Elbow"}}},  // right shoulder
    {{{0, "Joint"}, {1, "Hand"}}},   // right arm
}};

// So many steps are kept to undo; the oldest go first.
constexpr std::size_t kMaxUndoSteps = 10000;

// Keeps a coordinate within a signed 16-bit number: 40000 becomes 32767 and -40000 becomes -32768.
std::int32_t HeldToAValue(std::int32_t value) {
  return std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                  std::numeric_limits<std::int16_t>::max());
}

std::string NameOf(const fs::path& file) {
  return base::NameForMessage(base::Utf8FromPath(file.filename()));
}

std::string FullNameOf(const fs::path& file) {
  return base::NameForMessage(base::Utf8FromPath(file));
}

// "A032.att", "A032.att and B032.att", "A032.att, B032.att and 3 other files".
std::string FileList(std::span<const fs::path> files) {
  constexpr std::size_t kNamed = 3;
  std::string text;
  // Four files are all named, because cutting at three would leave "1 other files". Five give
  // three names "and 2 other files".
  const std::size_t named = files.size() > kNamed + 1 ? kNamed : files.size();
  for (std::size_t i = 0; i < named; ++i) {
    // The test is against the full count, so "and" comes before the last name only when every file
    // is named; a shortened list has commas here and gets its "and" below.
    if (i > 0) text += i + 1 == files.size() ? " and " : ", ";
    text += NameOf(files[i]);
  }
  if (named < files.size()) text += " and " + std::to_string(files.size() - named) + " other files";
  return text;
}

// The file's whole text, up to the largest the editor takes.
bool ReadWhole(const fs::path& file, std::string& bytes, std::string& problem) {
  gamefolder::ReadOnlyFile in(file);
  if (!in.IsOpen()) {
    problem = "cannot read " + FullNameOf(file) + " (" + base::SystemErrorText(in.Error()) + ")";
    return false;
  }
  bytes.clear();
  std::vector<std::uint8_t> piece(64 * 1024);
  for (;;) {
    // Each read starts where the text so far ends, so a short read is simply carried on from
    // there. Only a read of zero bytes means the end.
    const std::optional<std::size_t> got = in.ReadAt(bytes.size(), piece);
    if (!got) {
      problem = "cannot read " + FullNameOf(file) + " (" + base::SystemErrorText(in.Error()) + ")";
      return false;
    }
    if (*got == 0) return true;
    bytes.append(reinterpret_cast<const char*>(piece.data()), *got);
    // Tested after each piece, so an oversized file is given up at most one piece past the limit.
    // A file of exactly the limit is accepted.
    if (bytes.size() > kMaxEditedAttachFileBytes) {
      problem = NameOf(file) + " is larger than " +
                std::to_string(kMaxEditedAttachFileBytes / (1024 * 1024)) +
                " MiB, too large to edit";
      return false;
    }
  }
}

}  // namespace

std::span<const EditablePoint> EditablePointsOf(int part) {
  // The body must be handled before the table lookup, since its row there is an empty placeholder.
  // A part number out of range gives an empty span; the others view constants and stay valid.
  if (part == figure::kBody) return kBodyPoints;
  if (part < 1 || part > figure::kPartCount) return {};
  return kPartPoints[static_cast<std::size_t>(part)];
}

// Finds the poses by trying each one, since AttachLineIndex only leads from pose to line. The head
// is tried with poses 0 to 25, other parts with 0 to 9; a line that no pose uses gives an empty
// list.
std::vector<int> PosesOfLine(int part, int line) {
  std::vector<int> poses;
  const int last = part == figure::kHead ? 25 : 9;
  for (int pose = 0; pose <= last; ++pose) {
    if (AttachLineIndex(part, pose) == line) poses.push_back(pose);
  }
  return poses;
}

// Width and height are themselves outside: in a frame 32 wide, x = 31 is inside and x = 32 is not.
bool PointOutsideFrame(Point point, std::int32_t width, std::int32_t height) {
  return point.x < 0 || point.y < 0 || point.x >= width || point.y >= height;
}

std::string OutsideFrameText(Point point, std::int32_t width, std::int32_t height) {
  // In the words of the breed check's point-outside-frame warning.
  return "the point " + std::to_string(point.x) + ", " + std::to_string(point.y) +
         " lies outside the frame (" + SizeText(width, height) +
         "): move it into the frame, or draw the frame larger";
}

std::optional<base::Message> JointSaveReport::FailureMessage() const {
  if (failures.empty()) return std::nullopt;
  std::string text;
  for (const std::string& failure : failures) text += (text.empty() ? "" : "\n") + failure;
  return base::Message{text, "Save failed", base::MessageKind::kStop};
}

// Starts with an empty set of edits, so the snapshot is never null, even before the first change.
JointEdit::JointEdit() : m_snapshot(std::make_shared<const AttachEdits>()) {}

JointEdit::FileText JointEdit::TextOf(const fs::path& file) const {
  // Once a file has changes its kept text wins over the disk, so pair numbers go on meaning the
  // same pairs even if another program rewrites the file. A file without changes is read anew on
  // each call.
  if (const auto base = m_bases.find(file); base != m_bases.end()) return {base->second, {}};
  FileText text;
  std::string problem;
  // A failed read may leave part of the file in `bytes`, so callers must look at `problem` first.
  if (!ReadWhole(file, text.bytes, problem)) text.problem = "Cannot edit: " + problem + ".";
  return text;
}

EditedLine JointEdit::FileLine(const AttachLineKey& key) const {
  EditedLine line;
  const FileText text = TextOf(key.file);
  if (text.problem) {
    line.problem = text.problem;
    return line;
  }
  // Lines are counted from 0 in the keys and from 1 in messages.
  const std::string number = std::to_string(key.line + 1);
  const std::optional<formats::LineSpan> span = formats::FindAttachLine(text.bytes, key.line);
  if (!span) {
    line.problem = "Cannot edit: " + NameOf(key.file) + " has no line " + number + ".";
  } else if (span->Size() > formats::kMaxAttachLineBytes) {
    line.problem = "Cannot edit: line " + number + " of " + NameOf(key.file) +
                   " is longer than the loader reads.";
  } else {
    line.pairs =
        formats::WrittenPairs(std::string_view(text.bytes).substr(span->begin, span->Size()));
    if (line.pairs.empty()) {
      line.problem =
          "Cannot edit: line " + number + " of " + NameOf(key.file) + " holds no pair of numbers.";
    }
  }
  // Keeps `changed` as long as `pairs`, so that one index serves both.
  line.changed.assign(line.pairs.size(), false);
  return line;
}

EditedLine JointEdit::Line(const AttachLineKey& key) {
  EditedLine line = FileLine(key);
  if (line.problem) return line;
  if (const auto edited = m_edits.find(key); edited != m_edits.end()) {
    for (const auto& [pair, to] : edited->second) {
      const auto at = static_cast<std::size_t>(pair);
      if (at >= line.pairs.size()) continue;
      line.pairs[at].point = to;
      line.changed[at] = true;
    }
  }
  return line;
}

bool JointEdit::SetPoint(const AttachLineKey& key, int pair, Point to) {
  // Held to the range before the comparison below, so dragging a point that is already at 32767 on
  // to 40000 counts as no change and leaves no undo step.
  to = {HeldToAValue(to.x), HeldToAValue(to.y)};
  const EditedLine line = Line(key);
  if (line.problem || pair < 0 || static_cast<std::size_t>(pair) >= line.pairs.size()) {
    return false;
  }
  // Refers into the local copy of the line, so it still holds the old point after Put, as the undo
  // step needs.
  const formats::WrittenPair& now = line.pairs[static_cast<std::size_t>(pair)];
  if (!now.numbers || now.point == to) return false;
  // Put must come before Record, because Record publishes the edits as they stand.
  Put(key, pair, to);
  Record({{key, pair, now.point, to}});
  return true;
}

// Copies one pair to the same pair of other lines in the same file, as a single undo step. Lines
// that cannot take it are returned; if the source itself is unusable, that is all of them. A line
// that already has the point is neither refused nor recorded.
std::vector<int> JointEdit::CopyPoint(const AttachLineKey& from, int pair,
                                      std::span<const int> lines) {
  std::vector<int> refused;
  const EditedLine source = Line(from);
  if (source.problem || pair < 0 || static_cast<std::size_t>(pair) >= source.pairs.size()) {
    return {lines.begin(), lines.end()};
  }
  const Point to = source.pairs[static_cast<std::size_t>(pair)].point;
  Step step;
  for (const int index : lines) {
    const AttachLineKey key{from.file, index};
    const EditedLine line = Line(key);
    if (line.problem || static_cast<std::size_t>(pair) >= line.pairs.size() ||
        !line.pairs[static_cast<std::size_t>(pair)].numbers) {
      refused.push_back(index);
      continue;
    }
    const Point now = line.pairs[static_cast<std::size_t>(pair)].point;
    if (now == to) continue;
    Put(key, pair, to);
    step.push_back({key, pair, now, to});
  }
  // An empty step must not be recorded: it would clear the redo list for nothing, and Undo and
  // Redo take the first move of a step without checking.
  if (!step.empty()) Record(std::move(step));
  return refused;
}

void JointEdit::Put(const AttachLineKey& key, int pair, Point to) {
  if (!m_bases.contains(key.file)) {
    // The first change of a file: its text now is what the edit is laid over.
    FileText text = TextOf(key.file);
    if (text.problem) return;
    m_bases[key.file] = std::move(text.bytes);
  }
  const EditedLine file = FileLine(key);
  const auto at = static_cast<std::size_t>(pair);
  // A point equal to the file's own is no change, so its entry is removed. If the file has 10, 12
  // and the point goes to 11, 12, an edit is stored; undoing it puts 10, 12 and the edit
  // disappears.
  const bool asInFile = !file.problem && at < file.pairs.size() && file.pairs[at].point == to;
  if (!asInFile) {
    m_edits[key][pair] = to;
  } else if (const auto line = m_edits.find(key); line != m_edits.end()) {
    line->second.erase(pair);
    // No line is kept without points, so an empty m_edits means that nothing is changed, as Revert
    // and ChangedFiles assume.
    if (line->second.empty()) m_edits.erase(line);
  }
  const bool fileChanged = std::any_of(m_edits.begin(), m_edits.end(), [&](const auto& edit) {
    return edit.first.file == key.file;
  });
  // With its last change gone the file's text is let go, and the next change starts from what the
  // disk holds then.
  if (!fileChanged) m_bases.erase(key.file);
}

void JointEdit::Record(Step step) {
  m_undo.push_back(std::move(step));
  // One step is added at a time, so dropping one is enough to stay within the limit.
  if (m_undo.size() > kMaxUndoSteps) m_undo.erase(m_undo.begin());
  // The undone steps started from a state that this new change has replaced.
  m_redo.clear();
  Publish();
}

void JointEdit::Publish() { m_snapshot = std::make_shared<const AttachEdits>(m_edits); }

std::optional<AttachLineKey> JointEdit::Undo() {
  if (m_undo.empty()) return std::nullopt;
  Step step = std::move(m_undo.back());
  m_undo.pop_back();
  // Backwards, so that the points return through the same states they came by.
  for (auto move = step.rbegin(); move != step.rend(); ++move)
    Put(move->key, move->pair, move->from);
  const AttachLineKey first = step.front().key;
  m_redo.push_back(std::move(step));
  Publish();
  return first;
}

std::optional<AttachLineKey> JointEdit::Redo() {
  if (m_redo.empty()) return std::nullopt;
  Step step = std::move(m_redo.back());
  m_redo.pop_back();
  for (const Move& move : step) Put(move.key, move.pair, move.to);
  const AttachLineKey first = step.front().key;
  m_undo.push_back(std::move(step));
  Publish();
  return first;
}

bool JointEdit::Revert() {
  if (m_edits.empty()) return false;
  Step step;
  for (const auto& [key, points] : m_edits) {
    // The file's own points must be read before m_bases is cleared below, because the changes
    // belong to that text. The moves run from edited to original, so Undo brings the edits back.
    const EditedLine file = FileLine(key);
    for (const auto& [pair, to] : points) {
      const auto at = static_cast<std::size_t>(pair);
      if (file.problem || at >= file.pairs.size()) continue;
      step.push_back({key, pair, to, file.pairs[at].point});
    }
  }
  m_edits.clear();
  m_bases.clear();
  if (step.empty()) {
    Publish();
    return true;
  }
  Record(std::move(step));
  return true;
}

std::vector<fs::path> JointEdit::ChangedFiles() const {
  std::vector<fs::path> files;
  for (const auto& [key, points] : m_edits) {
    // Comparing with the last file is enough because m_edits is ordered by file first, which keeps
    // the lines of one file together.
    if (files.empty() || files.back() != key.file) files.push_back(key.file);
  }
  return files;
}

JointSaveReport JointEdit::Save(ChangedOnDisk onDisk) {
  JointSaveReport report;
  // ChangedFiles returns a list of its own, so entries can be erased from m_edits inside the loop.
  // Each file succeeds or fails alone, and a failed one keeps its changes for another try.
  for (const fs::path& file : ChangedFiles()) {
    std::string text;
    std::string problem;
    if (!ReadWhole(file, text, problem)) {
      report.failures.push_back("Cannot save " + FullNameOf(file) + ": " + problem + ".");
      continue;
    }
    // The disk no longer matches the text the edits were made on. The file is only reported here,
    // so the caller can ask and call again with the other choice.
    if (text != m_bases[file] && onDisk == ChangedOnDisk::kLeftAlone) {
      report.changedOnDisk.push_back(file);
      continue;
    }
    bool rewritten = true;
    // No line number is below the smallest int, so this finds the file's first edited line.
    for (auto line = m_edits.lower_bound({file, std::numeric_limits<int>::min()});
         line != m_edits.end() && line->first.file == file; ++line) {
      std::vector<formats::PairChange> changes;
      for (const auto& [pair, to] : line->second) changes.push_back({pair, to});
      std::optional<std::string> next = formats::RewriteAttachLine(text, line->first.line, changes);
      if (!next) {
        report.failures.push_back("Cannot save " + FullNameOf(file) + ": its line " +
                                  std::to_string(line->first.line + 1) +
                                  " no longer holds the edited points.");
        // Nothing has reached the disk yet: the lines are rewritten in memory and the file is
        // written only when all of them fit.
        rewritten = false;
        break;
      }
      text = std::move(*next);
    }
    if (!rewritten) continue;
    const exporter::WriteResult written = exporter::WriteFileReplacing(
        file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    if (!written.ok) {
      report.failures.push_back(written.error);
      continue;
    }
    if (written.warning) report.warnings.push_back(*written.warning);
    // The file now holds the points: they are no longer changes.
    std::erase_if(m_edits, [&](const auto& edit) { return edit.first.file == file; });
    // The undo steps stay, so an Undo after saving makes the point a change again, laid over the
    // text now on disk.
    m_bases.erase(file);
    report.saved.push_back(file);
  }
  Publish();
  return report;
}

std::string ChangedOnDiskQuestion(std::span<const fs::path> files) {
  const bool one = files.size() == 1;
  // The promise about other changes holds because Save rewrites the text it has just read from
  // disk.
  return FileList(files) + (one ? " has" : " have") +
         " been changed by another program since Limbrig read " + (one ? "it" : "them") +
         ". Save the edited points into " + (one ? "it" : "them") +
         " anyway? Only the edited numbers are replaced; the other changes stay.";
}

std::string UnsavedJointsQuestion(std::span<const fs::path> files) {
  return "The joint editor has changed points in " + FileList(files) +
         " that are not saved. Save them?";
}

}  // namespace limbrig::create
