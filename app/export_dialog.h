#pragma once

#include <QDialog>

#include "app/export_options.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace limbrig::app {

// File > Export…: what to write (the picture, a pose or head sheet, an animation), at which
// scale, and where.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  ExportDialog(QWidget* parent, const ExportOptions& start);

  ExportOptions Options() const;

  // Stays open, saying why, when the name has another kind's extension; asks before an
  // existing file of the name is replaced.
  void accept() override;

 private:
  void UpdateEnabledStates();
  // A name that ends in the extension of the kind chosen before takes the new kind's, so that
  // the suggested name of a picture becomes the name of an animation.
  void NameForKind();
  void Browse();

  QComboBox* m_kind = nullptr;
  QSpinBox* m_scale = nullptr;
  QSpinBox* m_columns = nullptr;
  QSpinBox* m_frameTime = nullptr;
  QLineEdit* m_path = nullptr;
  QPushButton* m_export = nullptr;
  ExportKind m_namedKind = ExportKind::kPicture;  // the kind whose extension the name was given
};

}  // namespace limbrig::app
