#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/message.h"
#include "create/attach_edits.h"
#include "formats/attach_edit.h"

namespace limbrig::create {

// A point of a part's attachment line that the joint editor offers: which pair of the line
// (from 0) and what it is. A part offers its own joint and its end point, the body the six
// places where the other parts (and the tail) join it; Tab goes through them in this order.
struct EditablePoint {
  int pair = 0;
  std::string_view name;
};
std::span<const EditablePoint> EditablePointsOf(int part);

// The poses whose frames line `line` of the part's attachment file serves, in order: one for
// every part but the head, whose closed-eye and head-only poses share the lines of others.
std::vector<int> PosesOfLine(int part, int line);

// The largest attachment file the editor reads whole to edit; the game's own hold a few hundred
// bytes.
inline constexpr std::size_t kMaxEditedAttachFileBytes = 1024 * 1024;

// One line of an attachment file as the editor shows it.
struct EditedLine {
  // Why the line cannot be edited (the file cannot be read, the line is missing or holds no
  // pair); nothing when it can.
  std::optional<std::string> problem;
  std::vector<formats::WrittenPair> pairs;  // with the edit's points laid over the file's
  std::vector<bool> changed;                // per pair: the edit holds a point of its own
};

// Whether a point lies outside the frame it belongs to (the rule of the breed check's
// point-outside-frame warning and of the joint editor's), and the words that say so.
bool PointOutsideFrame(formats::Point point, std::int32_t width, std::int32_t height);
std::string OutsideFrameText(formats::Point point, std::int32_t width, std::int32_t height);

// What a file changed on disk since the edit read it gets when the edit is saved.
enum class ChangedOnDisk {
  kLeftAlone,  // nothing is written to it; it is reported back
  kWritten,    // the edited numbers go into the file as it is now
};

struct JointSaveReport {
  std::vector<std::filesystem::path> saved;
  // Changed on disk since the edit read them, and left as they are with their edits kept.
  std::vector<std::filesystem::path> changedOnDisk;
  std::vector<std::string> failures;  // one sentence per file that could not be written
  // Files written with something the user should know, such as permission bits the new file
  // could not keep.
  std::vector<base::Message> warnings;

  // "Save failed" naming every failure; nothing when there was none.
  std::optional<base::Message> FailureMessage() const;
};

// The joint editor's changes to attachment files: a point per changed pair of a line, laid over
// what the files hold (as the loader takes them, through Edits()), with undo and redo of every
// step across files, lines and parts, and saving that rewrites only the edited numbers.
//
// A file is read whole when its first point changes, and that text is its base: a point set
// back to the base's value is no change, and saving compares the file on disk with the base to
// find one that another program changed meanwhile.
class JointEdit {
 public:
  JointEdit();

  // The line with the edit laid over it. A file without changes is read anew each time.
  EditedLine Line(const AttachLineKey& key);

  // Moves pair `pair` of the line to `to`, each value held to -32768 to 32767: one step to
  // undo. False, with nothing changed, when the line or that pair cannot be edited or the
  // point is there already.
  bool SetPoint(const AttachLineKey& key, int pair, formats::Point to);

  // Gives pair `pair` of the other lines `lines` of the same file the point it has on `from`'s
  // line, all in one step. Returns the lines that could not take it (no such line or pair).
  std::vector<int> CopyPoint(const AttachLineKey& from, int pair, std::span<const int> lines);

  bool CanUndo() const { return !m_undo.empty(); }
  bool CanRedo() const { return !m_redo.empty(); }
  // Undoes or redoes the last step; returns the first line it changed, nothing when there was
  // no step.
  std::optional<AttachLineKey> Undo();
  std::optional<AttachLineKey> Redo();

  // Sets every changed point back to its file's value, as one step that can be undone; false
  // when nothing was changed.
  bool Revert();

  bool HasUnsavedChanges() const { return !m_edits.empty(); }
  std::vector<std::filesystem::path> ChangedFiles() const;

  // Writes every changed file through the careful writer, each with only the numbers of its
  // edited pairs rewritten in its text as it is on disk now. A saved file's points stop being
  // changes; undo still steps back through them.
  JointSaveReport Save(ChangedOnDisk onDisk = ChangedOnDisk::kLeftAlone);

  // The changed points for a Create, as they are now.
  std::shared_ptr<const AttachEdits> Edits() const { return m_snapshot; }

 private:
  struct Move {
    AttachLineKey key;
    int pair = 0;
    formats::Point from;
    formats::Point to;
  };
  using Step = std::vector<Move>;

  // The file's text as the edit sees it: its base while it has changes, else as it is now.
  struct FileText {
    std::string bytes;
    std::optional<std::string> problem;  // why it cannot be read
  };
  FileText TextOf(const std::filesystem::path& file) const;
  // The line's pairs as the file (its base) writes them, or why there are none to edit.
  EditedLine FileLine(const AttachLineKey& key) const;
  // Puts `to` into the edit for the pair, or takes the pair out where `to` is the file's value.
  void Put(const AttachLineKey& key, int pair, formats::Point to);
  void Record(Step step);
  void Publish();

  std::map<std::filesystem::path, std::string> m_bases;  // the files with changes
  AttachEdits m_edits;
  std::shared_ptr<const AttachEdits> m_snapshot;
  std::vector<Step> m_undo;
  std::vector<Step> m_redo;
};

// The question before a file that another program changed is written into.
std::string ChangedOnDiskQuestion(std::span<const std::filesystem::path> files);

// The question before the editor or the window closes with changes that are not saved.
std::string UnsavedJointsQuestion(std::span<const std::filesystem::path> files);

}  // namespace limbrig::create
