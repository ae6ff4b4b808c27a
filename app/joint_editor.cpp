/*
 * Shows one part's sprite frame with its numbered attachment points and lets the user move them by
 * mouse or keys. JointFrameView only draws and emits signals; JointEditor turns these into calls
 * on the shared JointEdit, which holds the changes, the undo history and the saving. ShowPart
 * brings in the drawn figure's data, Refresh reads the current line from the edit, and ShowPoints
 * fills the list, the marks and the status line from it. After a change, Changed emits Edited and
 * then refreshes, so a method with its own status text must set it after that.
 */
#include "app/joint_editor.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/canvas_image.h"
#include "app/host_path.h"
#include "app/picture_box.h"
#include "create/file_names.h"
#include "create/joints.h"
#include "figure/compose.h"
#include "formats/sprite.h"

namespace limbrig::app {

namespace {

// The longest side, in logical pixels, that the view is drawn at: a larger frame is shown at a
// smaller zoom, so that no widget grows beyond what the window system takes.
constexpr int kLargestViewSide = 16000;

// Points outside their frame, and the words that say so.
const QColor kWarningColor(230, 110, 0);

QColor PaletteColor(const exporter::PaletteColorTable& colors, std::uint8_t index) {
  return QColor::fromRgb(0xFF000000u | colors[index]);
}

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString PointText(formats::Point point) {
  return QStringLiteral("(%1, %2)").arg(point.x).arg(point.y);
}

// "Pose 3", and for the head every pose the line serves: "Pose 3, 16".
QString PosesText(int part, int line) {
  QStringList poses;
  for (const int pose : create::PosesOfLine(part, line)) poses << QString::number(pose);
  return QObject::tr("Pose %1").arg(poses.join(QStringLiteral(", ")));
}

// The part's frame as the last Create read it. A hidden part keeps no pixels in the model, so
// its frame is read again from the sprite file the load took it from.
QImage FrameImage(const figure::FigureModel& model, const create::PartRecord& record, int part,
                  const exporter::PaletteColorTable& colors) {
  if (!record.imageRead) return {};
  if (model.PartVisible[part] != 0) {
    // The copy owns its pixels, so the view can keep the image whatever later happens to the
    // model's buffers or, in the branch below, to the local frame.
    return CanvasImage(model.PartWidth[part], model.PartHeight[part], model.PartPixels[part],
                       colors)
        .copy();
  }
  formats::SpriteFileFrame read = formats::ReadSpriteFrameFile(
      record.sprite.path, record.frame, true, static_cast<std::uint64_t>(figure::kMaxCanvasPixels));
  if (!read.frame) return {};
  return CanvasImage(read.frame->width, read.frame->height, read.frame->pixels, colors).copy();
}

}  // namespace

// ---- The frame view ----------------------------------------------------------------------------

JointFrameView::JointFrameView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("JointFrameView"));
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

// The size is given apart from the image because the two can differ: a frame that was read when
// the figure was made may fail to read again here, leaving a null image with a valid size. An
// invalid QSize is -1 by -1 and becomes 0 by 0.
void JointFrameView::SetFrame(QImage frame, QSize size) {
  m_frame = std::move(frame);
  m_size = size.expandedTo(QSize(0, 0));
  Measure();
}

void JointFrameView::SetMarks(std::vector<Mark> marks) {
  m_marks = std::move(marks);
  Measure();
}

// Works out m_shown, the rectangle in frame pixels that the view covers: the frame, stretched to
// take in its marks, plus a margin. A change of frame or marks must pass through here, since
// CentreOf, mousePressEvent and the painting all count from its top left corner.
void JointFrameView::Measure() {
  QRect shown(QPoint(0, 0), m_size);
  const QRect reach = shown.adjusted(-kReach, -kReach, kReach, kReach);
  for (const Mark& mark : m_marks) {
    // Without this limit a single far point, such as x = 30000, would stretch the view so much
    // that DrawnScale had to shrink the frame to almost nothing.
    const QPoint at(std::clamp(mark.at.x(), reach.left(), reach.right()),
                    std::clamp(mark.at.y(), reach.top(), reach.bottom()));
    // With no frame the rectangle is null, and uniting it with a mark gives the mark's pixel
    // alone.
    shown |= QRect(at, QSize(1, 1));
  }
  m_shown = shown.adjusted(-kMargin, -kMargin, kMargin, kMargin);
  // The scroll area does not size its widget, so the view must resize itself, and only once
  // m_shown is known.
  resize(sizeHint());
  update();
}

void JointFrameView::SetScale(int scale) {
  m_scale = scale;
  resize(sizeHint());
  update();
}

// The zoom in use, which may be less than the one asked for. With a zoom of 8, a longest side of
// 200 allows 80 and gets 8, while a side of 3200 allows 5 and gets 5. A side above 16000 divides
// to 0 and is raised to 1. The clamp needs m_scale to be at least 1.
int JointFrameView::DrawnScale() const {
  const int side = std::max(m_shown.width(), m_shown.height());
  return std::clamp(kLargestViewSide / std::max(side, 1), 1, m_scale);
}

// Gives the middle of a frame pixel in the widget's coordinates. With m_shown starting at -4 and a
// scale of 8, pixel 3 lies at (3 + 4 + 0.5) * 8 = 60; mousePressEvent goes the other way, from 60
// to 7 and back to 3.
QPointF JointFrameView::CentreOf(QPoint pixel) const {
  const int s = DrawnScale();
  return {(pixel.x() - m_shown.left() + 0.5) * s, (pixel.y() - m_shown.top() + 0.5) * s};
}

QSize JointFrameView::sizeHint() const { return m_shown.size() * DrawnScale(); }

bool JointFrameView::event(QEvent* event) {
  // Tab and Shift+Tab choose the point instead of moving the focus away.
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift+Tab can arrive as Key_Backtab or as Key_Tab with the Shift modifier, so both forms are
    // taken. This must happen in event(), because QWidget::event uses Tab for the focus before
    // keyPressEvent would see it.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
      emit ChooseNext(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier) ? -1
                                                                                              : 1);
      return true;
    }
  }
  return QWidget::event(event);
}

void JointFrameView::keyPressEvent(QKeyEvent* event) {
  const int step = event->modifiers() & Qt::ShiftModifier ? 5 : 1;
  switch (event->key()) {
    case Qt::Key_Left:
      emit Step(-step, 0);
      break;
    case Qt::Key_Right:
      emit Step(step, 0);
      break;
    case Qt::Key_Up:
      emit Step(0, -step);
      break;
    case Qt::Key_Down:
      emit Step(0, step);
      break;
    default:
      // Other keys go to the base class and return early, so that they are not accepted here and a
      // parent widget can still get them.
      QWidget::keyPressEvent(event);
      return;
  }
  event->accept();
}

void JointFrameView::mousePressEvent(QMouseEvent* event) {
  setFocus(Qt::MouseFocusReason);
  if (event->button() != Qt::LeftButton) return;
  const QPointF at = ExactPosition(*this, *event);
  const int s = DrawnScale();
  // Rounding down keeps the whole square of a pixel with that pixel: at scale 8, x = 63.9 gives 7,
  // not 8. A click in the margin gives a pixel outside the frame, negative to the left or above,
  // which is passed on as it is.
  emit Clicked(QPoint(static_cast<int>(std::floor(at.x() / s)) + m_shown.left(),
                      static_cast<int>(std::floor(at.y() / s)) + m_shown.top()));
}

void JointFrameView::wheelEvent(QWheelEvent* event) {
  if (const int steps = ZoomStepOf(*event)) emit ZoomStep(steps);
}

void JointFrameView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const int s = DrawnScale();
  // Frame pixel (0, 0) lies as far into the widget as m_shown reaches to the left of and above it.
  const QRect frame(-m_shown.left() * s, -m_shown.top() * s, m_size.width() * s,
                    m_size.height() * s);
  // A light check behind the frame shows which of its pixels are transparent. Only the squares
  // in the part of the view to paint are drawn, however large the frame.
  const QColor light(236, 236, 236);
  const QColor dark(206, 206, 206);
  // From scale 4 up each square covers one frame pixel; below that the squares stay 4 wide, as
  // smaller ones would blur into grey.
  const int check = std::max(s, 4);
  const QRect area = frame.intersected(event->rect());
  // Rows and columns are counted from the frame's corner, not from the area to paint, so the
  // pattern meets without a seam when only a strip is painted after scrolling.
  const int firstColumn = (area.left() - frame.left()) / check;
  const int firstRow = (area.top() - frame.top()) / check;
  for (int row = firstRow; frame.top() + row * check <= area.bottom(); ++row) {
    for (int column = firstColumn; frame.left() + column * check <= area.right(); ++column) {
      const QRect square(frame.left() + column * check, frame.top() + row * check, check, check);
      // Squares at the right and bottom may pass the frame's edge and are cut there: at scale 1, a
      // frame 10 wide has its third square from 8 to 11 trimmed to 8 and 9.
      painter.fillRect(square.intersected(frame), (row + column) % 2 != 0 ? dark : light);
    }
  }
  // Smoothing is off so that the enlarged pixels keep hard edges and can be told apart.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!m_frame.isNull()) painter.drawImage(frame, m_frame);
  painter.setPen(QPen(palette().color(QPalette::Mid), 0, Qt::DashLine));
  // With no brush, the chosen point's ring and the squares below leave the sprite visible inside
  // them.
  painter.setBrush(Qt::NoBrush);
  // Half a pixel outwards puts the dashes just outside the frame, where they cover none of its
  // pixels.
  painter.drawRect(QRectF(frame).adjusted(-0.5, -0.5, 0.5, 0.5));

  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  // At scale 8 an arm is 12 long; at scale 3 and below the minimum of 5 applies, so that a mark
  // can still be seen in a small view.
  const qreal arm = std::max<qreal>(1.5 * s, 5);
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  // The chosen point last, so that it lies over the others.
  std::vector<Mark> marks = m_marks;
  // Only the copy is reordered. Each mark carries its own number, so the labels still match the
  // list.
  std::stable_partition(marks.begin(), marks.end(), [](const Mark& mark) { return !mark.chosen; });
  for (const Mark& mark : marks) {
    // A point beyond the reach of the view is drawn at its edge.
    const QPointF centre =
        CentreOf(QPoint(std::clamp(mark.at.x(), m_shown.left(), m_shown.right()),
                        std::clamp(mark.at.y(), m_shown.top(), m_shown.bottom())));
    // The warning colour goes before the other two. The shape, a cross for the part's own joint
    // and a square for the rest, still tells them apart then.
    const QColor color = mark.outside    ? kWarningColor
                         : mark.ownJoint ? PaletteColor(colors, create::kOwnJointColor)
                                         : PaletteColor(colors, create::kJoinPointColor);
    if (mark.chosen) {
      painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
      painter.drawEllipse(centre, arm + 5, arm + 5);
    }
    // A dark outline under each mark keeps it in sight on light and dark fur alike.
    for (const auto& [pen, width] : {std::pair{QColor(0, 0, 0), 4.0}, std::pair{color, 2.0}}) {
      painter.setPen(QPen(pen, width));
      if (mark.ownJoint) {
        painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
        painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
      } else {
        painter.drawRect(QRectF(centre - QPointF(arm, arm), QSizeF(2 * arm, 2 * arm)));
      }
    }
    // As a path, the number can be stroked in black first and then filled, and the fill covers the
    // half of the stroke that falls inside the digits.
    QPainterPath number;
    number.addText(centre + QPointF(arm + 3, -arm - 2), font, QString::number(mark.number));
    painter.setPen(QPen(QColor(0, 0, 0), 3));
    painter.drawPath(number);
    painter.fillPath(number, color);
  }
}

// ---- The editor window
// ---------------------------------------------------------------------------

JointEditor::JointEditor(QWidget* parent, create::JointEdit& edit, UserDialogs& dialogs,
                         const exporter::PaletteColorTable& colors)
    : QWidget(parent, Qt::Window), m_edit(edit), m_dialogs(dialogs), m_colors(colors) {
  setObjectName(QStringLiteral("JointEditor"));
  // Qt shows its mark for unsaved changes in place of "[*]" while setWindowModified is on; a title
  // without it could not show that state.
  setWindowTitle(tr("Joint Editor[*]"));

  m_place = new QLabel;
  m_place->setObjectName(QStringLiteral("JointEditorPlace"));
  m_place->setTextFormat(Qt::PlainText);
  m_place->setWordWrap(true);
  m_place->setTextInteractionFlags(Qt::TextSelectableByMouse);
  m_zoom = new QSpinBox;
  m_zoom->setObjectName(QStringLiteral("JointEditorZoom"));
  m_zoom->setRange(kMinZoom, kMaxZoom);
  m_zoom->setSuffix(QStringLiteral("×"));
  m_zoom->setValue(8);
  // The keys belong to the frame: the zoom takes clicks and the wheel, and Ctrl with the wheel,
  // plus or minus over the frame.
  m_zoom->setFocusPolicy(Qt::NoFocus);

  m_view = new JointFrameView;
  // The zoom got its value before valueChanged is connected below, so the first scale must be
  // handed over here.
  m_view->SetScale(m_zoom->value());
  m_scroll = new QScrollArea;
  m_scroll->setObjectName(QStringLiteral("JointEditorScroll"));
  m_scroll->setWidget(m_view);
  // The view sets its own size from the frame and the zoom; a resizable widget would be fitted to
  // the scroll area instead.
  m_scroll->setWidgetResizable(false);
  m_scroll->setAlignment(Qt::AlignCenter);
  m_scroll->setFocusPolicy(Qt::NoFocus);

  m_points = new QListWidget;
  m_points->setObjectName(QStringLiteral("JointEditorPoints"));
  m_points->setFocusPolicy(Qt::NoFocus);
  m_points->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // As wide as a usual entry needs; the frame takes the rest of the window, and a longer entry
  // is cut short, its whole text in its tooltip.
  m_points->setFixedWidth(m_points->fontMetrics().horizontalAdvance(
                              QStringLiteral("6  Right shoulder  (-999, -999)  changed")) +
                          2 * m_points->frameWidth() + 8);
  m_status = new QLabel;
  m_status->setObjectName(QStringLiteral("JointEditorStatus"));
  m_status->setTextFormat(Qt::PlainText);
  m_status->setWordWrap(true);

  const auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    // The keys stay with the frame after a click on a button; Alt and its letter press it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
  };
  m_undo = button("JointEditorUndo", tr("&Undo"));
  m_redo = button("JointEditorRedo", tr("&Redo"));
  m_copy = button("JointEditorCopy", tr("&Copy to poses…"));
  m_revert = button("JointEditorRevert", tr("Re&vert"));
  m_save = button("JointEditorSave", tr("&Save"));
  m_undo->setToolTip(tr("Undo the last change (Ctrl+Z)"));
  m_redo->setToolTip(tr("Redo the change undone last (Ctrl+Shift+Z)"));
  m_copy->setToolTip(tr("Give the chosen point's numbers to other poses of this part"));
  m_revert->setToolTip(tr("Drop every change that is not saved"));
  m_save->setToolTip(tr("Write every changed attachment file (Ctrl+S)"));

  auto* zoomLabel = new QLabel(tr("Zoom"));
  auto* top = new QHBoxLayout;
  top->addWidget(zoomLabel);
  top->addWidget(m_zoom);
  top->addStretch();
  auto* side = new QVBoxLayout;
  side->addWidget(m_points, 1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(m_scroll, 1);
  middle->addLayout(side);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {m_undo, m_redo, m_copy, m_revert}) buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(m_save);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_place);
  layout->addLayout(top);
  layout->addLayout(middle, 1);
  layout->addWidget(m_status);
  layout->addLayout(buttons);
  resize(720, 520);
  // Focus given to the window goes on to the view, which is where the arrow keys and Tab are
  // handled.
  setFocusProxy(m_view);

  // The spin box alone holds the zoom. The wheel and the shortcuts change its value through
  // SetZoom, and this connection passes the result to the view.
  connect(m_zoom, &QSpinBox::valueChanged, m_view, &JointFrameView::SetScale);
  connect(m_view, &JointFrameView::ZoomStep, this, [this](int steps) { SetZoom(Zoom() + steps); });
  connect(m_view, &JointFrameView::Step, this, &JointEditor::Move);
  connect(m_view, &JointFrameView::Clicked, this, &JointEditor::MoveTo);
  connect(m_view, &JointFrameView::ChooseNext, this, &JointEditor::Choose);
  // Takes a click in the list as a choice of point. A row that cannot be edited leaves m_chosen as
  // it was, and so does -1, the row of an empty list.
  connect(m_points, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row != m_chosen && Editable(row)) {
      m_chosen = row;
      ShowPoints();
    }
  });
  connect(m_undo, &QPushButton::clicked, this, [this] { StepHistory(true); });
  connect(m_redo, &QPushButton::clicked, this, [this] { StepHistory(false); });
  connect(m_copy, &QPushButton::clicked, this, &JointEditor::CopyToPoses);
  connect(m_revert, &QPushButton::clicked, this, &JointEditor::Revert);
  connect(m_save, &QPushButton::clicked, this, &JointEditor::Save);

  const auto shortcut = [this](const QKeySequence& keys, auto slot) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, slot);
  };
  shortcut(QKeySequence::Undo, [this] { StepHistory(true); });
  shortcut(QKeySequence(QStringLiteral("Ctrl+Shift+Z")), [this] { StepHistory(false); });
  // Two shortcuts with the same keys in one window are ambiguous to Qt, and neither would emit
  // activated. The platform's own Redo is added only where it differs.
  if (QKeySequence(QKeySequence::Redo) != QKeySequence(QStringLiteral("Ctrl+Shift+Z"))) {
    shortcut(QKeySequence::Redo, [this] { StepHistory(false); });
  }
  shortcut(QKeySequence::Save, [this] { Save(); });
  shortcut(QKeySequence::ZoomIn, [this] { SetZoom(Zoom() + 1); });
  // On many keyboards plus is Shift with the equals key, so Ctrl and that key alone zooms in too.
  shortcut(QKeySequence(QStringLiteral("Ctrl+=")), [this] { SetZoom(Zoom() + 1); });
  shortcut(QKeySequence::ZoomOut, [this] { SetZoom(Zoom() - 1); });
  // Closing goes through closeEvent, so Escape also asks about unsaved changes.
  shortcut(QKeySequence(Qt::Key_Escape), [this] { close(); });
  UpdateButtons();
}

int JointEditor::Zoom() const { return m_zoom->value(); }

void JointEditor::SetZoom(int zoom) { m_zoom->setValue(std::clamp(zoom, kMinZoom, kMaxZoom)); }

// Takes in all that the editor shows of a part and then refreshes. The pose comes from the
// settings the figure was drawn with, and the one in the model is kept apart in m_typedPose, so
// that Refresh can tell the user when they differ.
void JointEditor::ShowPart(const figure::FigureModel& model, const create::LoadRecord& record,
                           const std::optional<figure::PartSettings>& drawn, int part) {
  // Compared before m_part is overwritten. For the same part, as after each redraw, the chosen
  // point is kept.
  const bool otherPart = part != m_part;
  m_part = part;
  m_drawn = drawn.has_value() && part >= 1 && part <= figure::kPartCount;
  m_partRecord = m_drawn ? record.parts[part] : create::PartRecord{};
  m_pose = m_drawn ? drawn->PartPose[part] : 0;
  m_typedPose = part >= 1 && part <= figure::kPartCount ? model.PartPose[part] : 0;
  // The files of all parts are kept, not just this one's, because StepHistory may undo a change in
  // a file that belongs to another part.
  for (int p = 1; p <= figure::kPartCount; ++p)
    m_partFiles[static_cast<std::size_t>(p)] = record.parts[p].attach.path;
  m_frameSize =
      m_partRecord.imageRead ? QSize(model.PartWidth[part], model.PartHeight[part]) : QSize();
  m_view->SetFrame(m_drawn ? FrameImage(model, m_partRecord, part, m_colors) : QImage(),
                   m_frameSize);
  // A new part starts at its first point: its own joint, or the body's head slot.
  if (otherPart) m_chosen = 0;
  Refresh();
}

// Finds the line to edit and reads it again from the edit. m_key stays empty when there is no line
// to edit: no figure drawn, numbers from an exported creature, or no attachment file found. The
// status text set here for these cases stays, since ShowPoints writes the status line only when
// there is a key.
void JointEditor::Refresh() {
  m_key.reset();
  m_line = {};
  m_status->setPalette(palette());  // the warning colour only while a warning shows
  const QString name = m_part >= 1 ? Text(figure::PartName(m_part)) : QString();
  if (!m_drawn) {
    m_place->setText(name);
    m_status->setText(tr("No figure is drawn yet: press Create."));
  } else if (m_partRecord.jointsFromExport) {
    // Those numbers live in the exported creature's file, not in an attachment file.
    m_place->setText(tr("%1, pose %2").arg(name).arg(m_pose));
    m_status->setText(tr("The %1 is placed by the exported creature's own numbers, which the "
                         "joint editor does not change.")
                          .arg(name));
  } else if (!m_partRecord.attach.Found()) {
    m_place->setText(tr("%1, pose %2").arg(name).arg(m_pose));
    m_status->setText(
        m_partRecord.reached
            ? tr("No attachment file of the %1 was found.").arg(name)
            : tr("The %1 was not loaded: the part it hangs on gives it no point.").arg(name));
  } else {
    m_key = create::AttachLineKey{m_partRecord.attach.path, m_partRecord.line};
    // PointAt and ShowPoints work from this member, not from the edit itself, so a change shows
    // only after another Refresh.
    m_line = m_edit.Line(*m_key);
    m_place->setText(tr("%1, pose %2: %3, line %4")
                         .arg(name)
                         .arg(m_pose)
                         .arg(ShownPath(m_partRecord.attach.path))
                         .arg(m_partRecord.line + 1));
  }
  if (m_drawn && m_typedPose != m_pose) {
    m_place->setText(
        m_place->text() + QStringLiteral("\n") +
        tr("Pose %1 is set in the main window: Create draws it here.").arg(m_typedPose));
  }
  setWindowTitle(m_part >= 1 ? tr("Joint Editor: %1[*]").arg(name) : tr("Joint Editor[*]"));
  const int count = static_cast<int>(create::EditablePointsOf(m_part).size());
  // Afterwards m_chosen is either a point that can be edited or -1. The old choice is kept if it
  // still fits, otherwise the first editable point is taken. With -1, choosing, moving and copying
  // do nothing.
  if (m_chosen < 0 || m_chosen >= count || !Editable(m_chosen)) {
    m_chosen = -1;
    for (int i = 0; i < count && m_chosen < 0; ++i) {
      if (Editable(i)) m_chosen = i;
    }
  }
  ShowPoints();
}

// Goes from a position in the list to a pair of numbers on the line, as the table of the part's
// points says which pair each one uses. Gives nothing for a line with a problem or an index out of
// range, -1 included.
std::optional<formats::Point> JointEditor::PointAt(int index) const {
  const std::span<const create::EditablePoint> points = create::EditablePointsOf(m_part);
  if (m_line.problem || index < 0 || index >= static_cast<int>(points.size())) return std::nullopt;
  const auto pair = static_cast<std::size_t>(points[static_cast<std::size_t>(index)].pair);
  // A line can be shorter than the part's points need: with 3 pairs on it, a point that uses pair
  // 3 is not there.
  if (pair >= m_line.pairs.size()) return std::nullopt;
  return m_line.pairs[pair].point;
}

bool JointEditor::Editable(int index) const {
  // PointAt must come first, since it checks the ranges that the two lookups below rely on.
  if (!PointAt(index)) return false;
  const auto pair = static_cast<std::size_t>(
      create::EditablePointsOf(m_part)[static_cast<std::size_t>(index)].pair);
  // A pair that is on the line but is not made of numbers is listed and drawn, yet cannot be
  // chosen or moved.
  return m_line.pairs[pair].numbers;
}

// The index is not checked here; callers pass one that is within the part's points.
QString JointEditor::PointName(int index) const {
  return Text(create::EditablePointsOf(m_part)[static_cast<std::size_t>(index)].name);
}

void JointEditor::ShowPoints() {
  const std::span<const create::EditablePoint> points = create::EditablePointsOf(m_part);
  std::vector<JointFrameView::Mark> marks;
  // Clearing and refilling the list changes its current row. With its signals blocked until the
  // end of this method, that is not taken for a choice by the user.
  const QSignalBlocker quiet(m_points);
  m_points->clear();
  QString warning;
  // A line that cannot be edited lists no points; the status line says why.
  const int listed = m_key && !m_line.problem ? static_cast<int>(points.size()) : 0;
  for (int i = 0; i < listed; ++i) {
    // This may lie past the end of the line. It is used as an index only in the branch where
    // PointAt has found a point, which proves that it is in range.
    const auto pair = static_cast<std::size_t>(points[static_cast<std::size_t>(i)].pair);
    QString text = QStringLiteral("%1  %2").arg(i + 1).arg(PointName(i));
    auto* item = new QListWidgetItem(m_points);
    const std::optional<formats::Point> at = PointAt(i);
    if (!at) {
      text += QStringLiteral("  ") + tr("(not on the line)");
      item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
    } else {
      text += QStringLiteral("  ") + PointText(*at);
      // The size is invalid when the frame was not read, and then no point is called outside.
      const bool outside =
          m_frameSize.isValid() &&
          create::PointOutsideFrame(*at, m_frameSize.width(), m_frameSize.height());
      if (!m_line.pairs[pair].numbers) text += QStringLiteral("  ") + tr("(not a number: kept)");
      if (m_line.changed[pair]) {
        text += QStringLiteral("  ") + tr("changed");
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
      }
      if (outside) {
        // Said in words as well as in the colour.
        text += QStringLiteral("  ") + tr("outside the frame");
        item->setForeground(kWarningColor);
        item->setToolTip(
            Text(create::OutsideFrameText(*at, m_frameSize.width(), m_frameSize.height())));
      }
      if (outside && i == m_chosen) {
        warning = PointName(i) + QStringLiteral(": ") +
                  Text(create::OutsideFrameText(*at, m_frameSize.width(), m_frameSize.height()));
      }
      // The number is the same as in the list. The first point is the part's own joint, except for
      // the body, which has none.
      marks.push_back(
          {QPoint(at->x, at->y), i + 1, i == 0 && m_part != figure::kBody, i == m_chosen, outside});
    }
    item->setText(text);
    // The tooltip carries the whole entry, which the list may cut short, unless the warning about
    // the frame has already taken its place.
    if (item->toolTip().isEmpty()) item->setToolTip(text);
  }
  m_points->setCurrentRow(m_chosen);
  m_view->SetMarks(std::move(marks));
  // The chosen point stays in sight as it moves, in the view as its marks have sized it.
  if (const std::optional<formats::Point> chosen = PointAt(m_chosen); chosen && listed > 0) {
    const QPointF centre = m_view->CentreOf(QPoint(chosen->x, chosen->y));
    m_scroll->ensureVisible(static_cast<int>(centre.x()), static_cast<int>(centre.y()), 60, 60);
  }

  // The status line: why the line cannot be edited, or a warning about the chosen point.
  if (m_key) {
    // Starting from the window's own palette drops the warning colour again once the chosen point
    // is back inside the frame.
    QPalette colors = palette();
    if (m_line.problem) {
      m_status->setText(Text(*m_line.problem));
    } else if (!warning.isEmpty()) {
      colors.setColor(QPalette::WindowText, kWarningColor);
      m_status->setText(warning);
    } else if (!m_partRecord.imageRead) {
      m_status->setText(
          tr("The sprite frame of this pose was not read; the arrow keys still "
             "move the points."));
    } else {
      m_status->setText(
          tr("Click to move the chosen point, arrows by 1 (Shift: 5), Tab to choose."));
    }
    m_status->setPalette(colors);
  }
  UpdateButtons();
}

void JointEditor::UpdateButtons() {
  m_undo->setEnabled(m_edit.CanUndo());
  m_redo->setEnabled(m_edit.CanRedo());
  m_copy->setEnabled(m_chosen >= 0);
  m_revert->setEnabled(m_edit.HasUnsavedChanges());
  m_save->setEnabled(m_edit.HasUnsavedChanges());
  setWindowModified(m_edit.HasUnsavedChanges());
}

// Steps to the next editable point, +1 forwards and -1 backwards, round the ends: with 6 points,
// one step back from 0 gives -1, and adding 6 before the second remainder makes it 5. The last
// step comes back to the start, so a lone editable point stays chosen.
void JointEditor::Choose(int direction) {
  const int count = static_cast<int>(create::EditablePointsOf(m_part).size());
  if (count == 0 || m_chosen < 0) return;
  for (int step = 1; step <= count; ++step) {
    const int next = ((m_chosen + direction * step) % count + count) % count;
    if (Editable(next)) {
      m_chosen = next;
      break;
    }
  }
  ShowPoints();
}

// Counts from the point as last refreshed, so held arrow keys add up only because each move ends
// in a Refresh.
void JointEditor::Move(int dx, int dy) {
  const std::optional<formats::Point> at = PointAt(m_chosen);
  if (!at || !Editable(m_chosen)) return;
  MoveTo(QPoint(at->x + dx, at->y + dy));
}

// Arrow keys and clicks both end here. The position is not held inside the frame by this method;
// ShowPoints warns about a point outside.
void JointEditor::MoveTo(QPoint pixel) {
  if (!m_key || !Editable(m_chosen)) return;
  const int pair = create::EditablePointsOf(m_part)[static_cast<std::size_t>(m_chosen)].pair;
  // When SetPoint returns false, nothing is redrawn.
  if (m_edit.SetPoint(*m_key, pair, {pixel.x(), pixel.y()})) Changed();
}

void JointEditor::Changed() {
  // The main window draws the figure again and shows this part once more through ShowPart.
  emit Edited();
  Refresh();
}

// Undoes or redoes one step, which can belong to another part or pose than the one shown. The key
// returned names the file and line it touched.
void JointEditor::StepHistory(bool undo) {
  const std::optional<create::AttachLineKey> key = undo ? m_edit.Undo() : m_edit.Redo();
  if (!key) return;
  // The main window goes to the part whose file changed, when it is not the one shown.
  if (!m_key || key->file != m_key->file) {
    for (int part = 1; part <= figure::kPartCount; ++part) {
      // The first part that uses the file is asked for; if none does, the shown part stays and
      // only the status text tells of the change.
      if (m_partFiles[static_cast<std::size_t>(part)] == key->file) {
        emit PartWanted(part);
        break;
      }
    }
  }
  Changed();
  // m_key is compared anew, as the signals above may have brought in another part through
  // ShowPart. If the changed line is now in view its points show the change; otherwise, as for
  // another pose of the same part, the text names the place.
  if (!m_key || *key != *m_key) {
    m_status->setText((undo ? tr("Undone in %1, line %2.") : tr("Redone in %1, line %2."))
                          .arg(ShownPath(key->file))
                          .arg(key->line + 1));
  }
}

void JointEditor::CopyToPoses() {
  if (!m_key || m_chosen < 0) return;
  std::vector<PoseLineChoice> choices;
  // The ten lines of poses are offered, apart from the one copied from.
  for (int line = 0; line <= 9; ++line) {
    if (line != m_key->line) choices.push_back({line, PosesText(m_part, line)});
  }
  const QString point =
      tr("the %1's %2").arg(Text(figure::PartName(m_part))).arg(PointName(m_chosen));
  const std::optional<std::vector<int>> lines = m_dialogs.AskCopyToPoses(this, point, choices);
  // A cancelled dialog and an empty choice both leave everything as it is.
  if (!lines || lines->empty()) return;
  const int pair = create::EditablePointsOf(m_part)[static_cast<std::size_t>(m_chosen)].pair;
  // The lines returned are the ones left unchanged. They are named after Changed, whose Refresh
  // would overwrite the status text.
  const std::vector<int> refused = m_edit.CopyPoint(*m_key, pair, *lines);
  Changed();
  if (!refused.empty()) {
    QStringList names;
    for (const int line : refused) names << PosesText(m_part, line);
    m_status->setText(tr("Left as they are, without %1 to change: %2.")
                          .arg(PointName(m_chosen))
                          .arg(names.join(QStringLiteral("; "))));
  } else {
    m_status->setText(tr("Copied to %n pose line(s).", nullptr, static_cast<int>(lines->size())));
  }
}

void JointEditor::Revert() {
  if (m_edit.Revert()) Changed();
}

// Saves in up to two passes. The first reports the files that changed on disk since they were
// read; if the user agrees, the second writes those too, and its results join the first report so
// that one failure message covers both. Returns whether no unsaved change is left, so a declined
// or failed file gives false.
bool JointEditor::Save() {
  if (!m_edit.HasUnsavedChanges()) return true;
  create::JointSaveReport report = m_edit.Save();
  bool written = false;
  if (!report.changedOnDisk.empty() &&
      m_dialogs.AskWriteChangedFiles(
          this, QString::fromStdString(create::ChangedOnDiskQuestion(report.changedOnDisk)))) {
    const create::JointSaveReport again = m_edit.Save(create::ChangedOnDisk::kWritten);
    report.saved.insert(report.saved.end(), again.saved.begin(), again.saved.end());
    report.failures.insert(report.failures.end(), again.failures.begin(), again.failures.end());
    report.warnings.insert(report.warnings.end(), again.warnings.begin(), again.warnings.end());
    written = !again.saved.empty();
  }
  if (const std::optional<base::Message> failed = report.FailureMessage()) {
    m_dialogs.ShowMessage(this, *failed);
  }
  for (const base::Message& warning : report.warnings) m_dialogs.ShowMessage(this, warning);
  // Another program's changes in a file written into may move other points.
  if (written) {
    Changed();
  } else {
    Refresh();
  }
  // Comes after the refresh above, which writes the status line itself.
  if (!report.saved.empty()) {
    QStringList names;
    for (const std::filesystem::path& file : report.saved) {
      names << ShownPath(file.filename());
    }
    m_status->setText(tr("Saved %1.").arg(names.join(QStringLiteral(", "))));
  }
  return !m_edit.HasUnsavedChanges();
}

// Returns true when the window may close. With nothing unsaved it does not ask.
bool JointEditor::ConfirmClose(Closing closing) {
  if (!m_edit.HasUnsavedChanges()) return true;
  const std::vector<std::filesystem::path> files = m_edit.ChangedFiles();
  const QString question = QString::fromStdString(create::UnsavedJointsQuestion(files));
  switch (m_dialogs.AskUnsavedJoints(this, question)) {
    case UnsavedAnswer::kSave:
      // If some file could not be saved this is false, so the window stays open with the changes
      // still in it.
      return Save();
    case UnsavedAnswer::kDiscard:
      // Dropping the changes even when the program is ending leaves nothing unsaved, so a later
      // call does not ask again.
      m_edit.Revert();
      // The figure goes back to what the files give, unless the program is ending.
      if (closing == Closing::kEditor) Changed();
      return true;
    case UnsavedAnswer::kCancel:
      break;
  }
  return false;
}

// Ignoring the event is what keeps the window open after Cancel or an incomplete save.
void JointEditor::closeEvent(QCloseEvent* event) {
  if (ConfirmClose(Closing::kEditor)) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace limbrig::app
