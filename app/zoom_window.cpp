/*
 * Shows a figure enlarged by a whole-number zoom and names the pixel and part under the pointer.
 * ZoomView paints and turns mouse events into signals in canvas pixels; ZoomWindow answers them
 * from its own copy of the model. The spin box holds the zoom: wheel, shortcuts and SetZoom change
 * its value, and its valueChanged signal passes the scale to the view. A new figure drops the
 * marked spot, so ShowSpot has to follow ShowFigure.
 */
#include "app/zoom_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

#include "app/canvas_image.h"
#include "app/picture_box.h"
#include "figure/compose.h"

namespace limbrig::app {

namespace {

QColor PaletteColor(std::uint8_t index) {
  const exporter::PaletteColorTable colors = exporter::PaletteColors();
  return QColor::fromRgb(0xFF000000u | colors[index]);
}

// The length is passed along because a string_view need not end in a null character.
QString PartText(int part) {
  const std::string_view name = figure::PartName(part);
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

ZoomView::ZoomView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ZoomView"));
  // Without tracking, move events arrive only while a button is held, and the readout would not
  // follow the pointer.
  setMouseTracking(true);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Base);
}

void ZoomView::SetFigure(QImage image, std::vector<create::JointPoint> joints,
                         std::vector<create::PartBox> boxes) {
  m_image = std::move(image);
  m_joints = std::move(joints);
  m_boxes = std::move(boxes);
  // The spot belongs to the figure being replaced.
  m_spot.reset();
  // The scroll area does not resize the view, so the view takes its new size itself; the scroll
  // bars follow from it.
  resize(sizeHint());
  update();
}

// The scale is not checked here. It must be at least 1, since mouseMoveEvent divides by it; the
// spin box's range of 1 to 8 ensures that.
void ZoomView::SetScale(int scale) {
  m_scale = scale;
  resize(sizeHint());
  update();
}

void ZoomView::SetOverlay(bool on) {
  m_overlay = on;
  update();
}

void ZoomView::SetSpot(std::optional<QRect> spot) {
  m_spot = spot;
  update();
}

QSize ZoomView::sizeHint() const { return m_image.size() * m_scale; }

void ZoomView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Nearest neighbour: every canvas pixel a square of m_scale logical pixels.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  if (!m_image.isNull()) painter.drawImage(QRect(QPoint(0, 0), sizeHint()), m_image);
  if (m_overlay) PaintOverlay(painter);
  if (m_spot) {
    // Two rings, dark inside light, show on every colour of fur and background.
    const qreal s = m_scale;
    // From canvas pixels to logical pixels: at scale 4 a one-pixel spot at (10, 20) becomes a 4 by
    // 4 square at (40, 80). Grown by 3 on each side it starts at (37, 77) and is 10 wide, so the
    // strokes stay clear of the marked pixel.
    const QRectF spot(m_spot->x() * s, m_spot->y() * s, m_spot->width() * s, m_spot->height() * s);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRect(spot.adjusted(-3, -3, 3, 3));
    painter.setPen(QPen(QColor(220, 0, 0), 1.5));
    painter.drawRect(spot.adjusted(-3, -3, 3, 3));
  }
}

// Adding 0.5 before scaling gives a pixel's centre: joint (3, 5) at scale 4 lies at (14, 22). The
// arm is then 10, making a mark five canvas pixels across; at scale 1 the lower limit of 4 applies
// instead of 2.5. Pens of width 0 draw lines one device pixel wide.
void ZoomView::PaintOverlay(QPainter& painter) const {
  const qreal s = m_scale;
  for (const create::PartBox& box : m_boxes) {
    QPen pen(QColor(255, 200, 0), 0, box.visible ? Qt::SolidLine : Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(box.x * s, box.y * s, box.width * s, box.height * s));
  }
  // Each mark sits on the centre of its pixel, and is never smaller than the 5-pixel mark the
  // renderer paints.
  const qreal arm = std::max<qreal>(2.5 * s, 4);
  for (const create::JointPoint& joint : m_joints) {
    const QPointF centre((joint.x + 0.5) * s, (joint.y + 0.5) * s);
    if (joint.kind == create::JointKind::kJoin) {
      painter.setPen(QPen(PaletteColor(create::kJoinPointColor), 0));
      painter.drawRect(QRectF(centre - QPointF(arm, arm), QSizeF(2 * arm, 2 * arm)));
    }
  }
  // A second pass, so that a plus lies on top of a square at the same pixel.
  for (const create::JointPoint& joint : m_joints) {
    const QPointF centre((joint.x + 0.5) * s, (joint.y + 0.5) * s);
    if (joint.kind == create::JointKind::kOwn) {
      painter.setPen(QPen(PaletteColor(create::kOwnJointColor), 0));
      painter.drawLine(centre - QPointF(arm, 0), centre + QPointF(arm, 0));
      painter.drawLine(centre - QPointF(0, arm), centre + QPointF(0, arm));
    }
  }
}

void ZoomView::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = ExactPosition(*this, *event);
  // Rounds down instead of cutting off the fraction: at scale 4 a position of -2 gives pixel -1,
  // where a plain cast would report pixel 0, which is on the canvas.
  emit Hovered(QPoint(static_cast<int>(std::floor(at.x() / m_scale)),
                      static_cast<int>(std::floor(at.y() / m_scale))));
}

void ZoomView::leaveEvent(QEvent* /*event*/) { emit Left(); }

void ZoomView::wheelEvent(QWheelEvent* event) {
  if (const int steps = ZoomStepOf(*event)) emit ZoomStep(steps);
}

// The colour table is kept by reference, so it must outlive the window.
ZoomWindow::ZoomWindow(QWidget* parent, const exporter::PaletteColorTable& colors)
    : QWidget(parent, Qt::Window), m_colors(colors) {
  setObjectName(QStringLiteral("ZoomWindow"));
  setWindowTitle(tr("Zoom"));
  m_view = new ZoomView;
  m_scroll = new QScrollArea;
  m_scroll->setObjectName(QStringLiteral("ZoomScroll"));
  m_scroll->setWidget(m_view);
  m_scroll->setWidgetResizable(false);
  m_scroll->setAlignment(Qt::AlignCenter);

  m_zoom = new QSpinBox;
  m_zoom->setObjectName(QStringLiteral("ZoomScale"));
  m_zoom->setRange(kMinZoom, kMaxZoom);
  m_zoom->setSuffix(QStringLiteral("×"));
  // Starts from the view's own scale, so the two agree before the signals are connected below.
  m_zoom->setValue(m_view->Scale());
  m_overlay = new QCheckBox(tr("&Joints and part boxes"));
  m_overlay->setObjectName(QStringLiteral("ZoomOverlay"));
  m_overlay->setToolTip(
      tr("A green plus marks the pixel each part lays onto its parent's point, a pink square "
         "each point where a part's children join it; a yellow frame is a part's box, dotted "
         "for a hidden part."));
  m_readout = new QLabel;
  m_readout->setObjectName(QStringLiteral("ZoomReadout"));
  // Room for a long readout, so the label cannot be squeezed below that width.
  m_readout->setMinimumWidth(m_readout->fontMetrics().horizontalAdvance(
      QStringLiteral("(32767,32767)  Color 255  Right shoulder")));
  m_status = new QLabel;
  m_status->setObjectName(QStringLiteral("ZoomStatus"));
  m_status->setWordWrap(true);
  // The warnings name game files, whose names may hold what a label would take for markup.
  m_status->setTextFormat(Qt::PlainText);

  auto* zoomLabel = new QLabel(tr("&Zoom"));
  zoomLabel->setBuddy(m_zoom);
  auto* controls = new QHBoxLayout;
  controls->addWidget(zoomLabel);
  controls->addWidget(m_zoom);
  controls->addWidget(m_overlay);
  controls->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(controls);
  layout->addWidget(m_scroll, 1);
  layout->addWidget(m_readout);
  layout->addWidget(m_status);
  resize(480, 480);

  connect(m_zoom, &QSpinBox::valueChanged, m_view, &ZoomView::SetScale);
  connect(m_overlay, &QCheckBox::toggled, m_view, &ZoomView::SetOverlay);
  connect(m_view, &ZoomView::Hovered, this, &ZoomWindow::Readout);
  connect(m_view, &ZoomView::Left, m_readout, &QLabel::clear);
  // Goes through SetZoom rather than straight to the view, so the spin box shows the new zoom and
  // its limits hold.
  connect(m_view, &ZoomView::ZoomStep, this, [this](int steps) { SetZoom(Zoom() + steps); });
  for (const QKeySequence& in :
       {QKeySequence(QKeySequence::ZoomIn), QKeySequence(QStringLiteral("Ctrl+="))}) {
    connect(new QShortcut(in, this), &QShortcut::activated, this, [this] { SetZoom(Zoom() + 1); });
  }
  connect(new QShortcut(QKeySequence::ZoomOut, this), &QShortcut::activated, this,
          [this] { SetZoom(Zoom() - 1); });
}

void ZoomWindow::ShowFigure(const figure::FigureModel& model, const create::LoadRecord& record) {
  m_figure = model;
  // copy() gives the view pixels of its own, so the picture does not depend on the caller's model
  // after this call.
  m_view->SetFigure(CanvasImage(model.PicWidth, model.PicHeight, model.PicData, m_colors).copy(),
                    create::FigureJoints(model, record), create::PartBoxes(model, record));
  // The old text described a pixel of the previous figure.
  m_readout->clear();
}

void ZoomWindow::ShowSpot(QRect spot) {
  m_view->SetSpot(spot);
  const int scale = m_view->Scale();
  // At scale 4 a 5 by 5 spot at (10, 20) has its centre at (12, 22), which is (48, 88) in the
  // view. Margins of half the viewport bring that point to the middle, except near an edge, where
  // the scroll bars stop earlier.
  const QPoint centre = (spot.topLeft() + QPoint(spot.width() / 2, spot.height() / 2)) * scale;
  m_scroll->ensureVisible(centre.x(), centre.y(), m_scroll->viewport()->width() / 2,
                          m_scroll->viewport()->height() / 2);
}

std::optional<QRect> ZoomWindow::Spot() const { return m_view->Spot(); }

void ZoomWindow::ShowWarnings(const std::vector<std::string>& warnings) {
  if (warnings.empty()) {
    m_status->clear();
  } else if (warnings.size() == 1) {
    m_status->setText(QString::fromStdString(warnings.front()));
  } else {
    m_status->setText(
        tr("%1 damaged or unreadable files; View > Warnings lists them.").arg(warnings.size()));
  }
}

int ZoomWindow::Zoom() const { return m_zoom->value(); }

// A step out at zoom 1 asks for 0 and is held at 1; the value is then unchanged, so no signal
// reaches the view.
void ZoomWindow::SetZoom(int zoom) { m_zoom->setValue(std::clamp(zoom, kMinZoom, kMaxZoom)); }

// A part number of 0 adds no name, and an empty caption leaves the label empty even if a part was
// found.
void ZoomWindow::Readout(QPoint pixel) {
  const QString caption = PixelCaption(m_figure, pixel.x(), pixel.y());
  const int part = figure::PartAt(m_figure, pixel.x(), pixel.y());
  m_readout->setText(
      part == 0 || caption.isEmpty() ? caption : caption + QStringLiteral("  ") + PartText(part));
}

}  // namespace limbrig::app
