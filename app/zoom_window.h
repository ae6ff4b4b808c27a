#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QWidget>
#include <optional>
#include <vector>

#include "create/joints.h"
#include "create/load_record.h"
#include "export/palette.h"
#include "figure/model.h"

class QCheckBox;
class QLabel;
class QScrollArea;
class QSpinBox;

namespace limbrig::app {

// The picture at a whole-number zoom, nearest neighbour, with the joint points and part boxes
// drawn over it on request. Reports the canvas pixel under the pointer.
class ZoomView : public QWidget {
  Q_OBJECT

 public:
  explicit ZoomView(QWidget* parent = nullptr);

  void SetFigure(QImage image, std::vector<create::JointPoint> joints,
                 std::vector<create::PartBox> boxes);
  void SetScale(int scale);
  int Scale() const { return m_scale; }
  void SetOverlay(bool on);
  // A frame drawn around the canvas rectangle `spot` until the next figure; none for no spot.
  void SetSpot(std::optional<QRect> spot);
  std::optional<QRect> Spot() const { return m_spot; }

  QSize sizeHint() const override;

 signals:
  // The canvas pixel under the pointer (which may lie outside the canvas); Left() when the
  // pointer left the view.
  void Hovered(QPoint pixel);
  void Left();
  // Ctrl and the wheel: +1 a step in, -1 a step out.
  void ZoomStep(int steps);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PaintOverlay(QPainter& painter) const;

  QImage m_image;
  std::vector<create::JointPoint> m_joints;
  std::vector<create::PartBox> m_boxes;
  int m_scale = 4;
  bool m_overlay = false;
  std::optional<QRect> m_spot;
};

// View > Zoom: a separate, resizable window that follows every Create of the main window.
class ZoomWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMinZoom = 1;
  static constexpr int kMaxZoom = 8;

  ZoomWindow(QWidget* parent, const exporter::PaletteColorTable& colors);

  // Shows the model's canvas; the readout names the pixels and parts of this figure.
  void ShowFigure(const figure::FigureModel& model, const create::LoadRecord& record);
  // Marks the canvas rectangle `spot` and scrolls it to the middle of the window, as the breed
  // check shows the point or frame of a problem.
  void ShowSpot(QRect spot);
  std::optional<QRect> Spot() const;

  // The status line: the damaged or unreadable files of the last Create.
  void ShowWarnings(const std::vector<std::string>& warnings);

  int Zoom() const;
  void SetZoom(int zoom);

  // The window's place and zoom, to be remembered between runs.
  QByteArray SavedGeometry() const { return saveGeometry(); }

 private:
  void Readout(QPoint pixel);

  const exporter::PaletteColorTable& m_colors;
  figure::FigureModel m_figure;  // a copy of the figure shown, for the readout
  ZoomView* m_view = nullptr;
  QScrollArea* m_scroll = nullptr;
  QSpinBox* m_zoom = nullptr;
  QCheckBox* m_overlay = nullptr;
  QLabel* m_readout = nullptr;
  QLabel* m_status = nullptr;
};

}  // namespace limbrig::app
