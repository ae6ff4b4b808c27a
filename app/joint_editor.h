#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <filesystem>
#include <optional>
#include <vector>

#include "app/user_dialogs.h"
#include "create/joint_edit.h"
#include "create/load_record.h"
#include "export/palette.h"
#include "figure/model.h"

class QLabel;
class QListWidget;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace limbrig::app {

// One part's sprite frame at a whole-number zoom, nearest neighbour, with a margin around it
// so that a point just outside the frame can be seen and clicked, and the part's points marked
// and numbered. The view grows to take in points outside the frame, up to kReach pixels from
// it. It takes the keys that move and choose points: the arrows and Tab.
class JointFrameView : public QWidget {
  Q_OBJECT

 public:
  // Frame pixels of margin around the frame and its points.
  static constexpr int kMargin = 6;
  // How far from the frame a point still widens the view; one further out lies at its edge.
  static constexpr int kReach = 256;

  struct Mark {
    QPoint at;  // in the frame's pixels
    int number = 1;
    bool ownJoint = false;  // the part's own joint; else where something joins or ends
    bool chosen = false;
    bool outside = false;  // outside the frame: drawn in the warning colour
  };

  explicit JointFrameView(QWidget* parent = nullptr);

  // `frame` may be null (no image was read) while `size` still tells the frame's size.
  void SetFrame(QImage frame, QSize size);
  void SetMarks(std::vector<Mark> marks);
  void SetScale(int scale);
  int Scale() const { return m_scale; }
  // The zoom the view draws at: the one asked for, less where a large frame would not fit.
  int DrawnScale() const;
  // Where a frame pixel's centre lies in the view.
  QPointF CentreOf(QPoint pixel) const;
  // The frame pixels the view shows: the frame and its points with the margin around them.
  QRect Shown() const { return m_shown; }

  QSize sizeHint() const override;

 signals:
  void Clicked(QPoint pixel);  // a frame pixel, which may lie in the margin
  void Step(int dx, int dy);
  void ChooseNext(int direction);  // +1 Tab, -1 Shift+Tab
  void ZoomStep(int steps);

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void Measure();

  QImage m_frame;
  QSize m_size;
  QRect m_shown;
  std::vector<Mark> m_marks;
  int m_scale = 8;
};

// View > Joint Editor: a window beside the main one that shows the part selected in the part
// list, in the pose the last Create drew, and moves its joint points. Every change goes into
// the JointEdit the main window owns and asks for the figure to be drawn again.
class JointEditor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinZoom = 2;
  static constexpr int kMaxZoom = 16;

  JointEditor(QWidget* parent, create::JointEdit& edit, UserDialogs& dialogs,
              const exporter::PaletteColorTable& colors);

  // Shows `part` as the last Create drew it: `drawn` are the settings it drew with, nothing
  // before the first Create.
  void ShowPart(const figure::FigureModel& model, const create::LoadRecord& record,
                const std::optional<figure::PartSettings>& drawn, int part);

  // Asks to save, discard or cancel when there are unsaved changes; true when the window may
  // close. Discarding before the editor alone closes draws the figure from the files again.
  enum class Closing { kEditor, kMainWindow };
  bool ConfirmClose(Closing closing);

  int Zoom() const;
  void SetZoom(int zoom);
  // The point chosen, counted from 0 in the part's list; -1 when the part has none to edit.
  int ChosenPoint() const { return m_chosen; }

 signals:
  // The edit changed: the figure is to be drawn again.
  void Edited();
  // An undo or redo changed a line of another part than the one shown.
  void PartWanted(int part);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The place of an editable point among the part's points, when the line holds it.
  std::optional<formats::Point> PointAt(int index) const;
  bool Editable(int index) const;
  void Refresh();
  void ShowPoints();
  void UpdateButtons();
  void Choose(int direction);
  void Move(int dx, int dy);
  void MoveTo(QPoint pixel);
  void Changed();
  void StepHistory(bool undo);
  void CopyToPoses();
  void Revert();
  bool Save();
  QString PointName(int index) const;

  create::JointEdit& m_edit;
  UserDialogs& m_dialogs;
  const exporter::PaletteColorTable& m_colors;

  // What is shown: the part, as the last Create drew it.
  int m_part = 0;
  int m_pose = 0;       // the pose drawn
  int m_typedPose = 0;  // the pose set in the main window, which the next Create draws
  bool m_drawn = false;
  create::PartRecord m_partRecord;
  QSize m_frameSize;
  std::array<std::filesystem::path, figure::kPartCount + 1> m_partFiles;  // each part's file
  std::optional<create::AttachLineKey> m_key;
  create::EditedLine m_line;
  int m_chosen = -1;

  JointFrameView* m_view = nullptr;
  QScrollArea* m_scroll = nullptr;
  QLabel* m_place = nullptr;
  QSpinBox* m_zoom = nullptr;
  QListWidget* m_points = nullptr;
  QLabel* m_status = nullptr;
  QPushButton* m_undo = nullptr;
  QPushButton* m_redo = nullptr;
  QPushButton* m_copy = nullptr;
  QPushButton* m_revert = nullptr;
  QPushButton* m_save = nullptr;
};

}  // namespace limbrig::app
