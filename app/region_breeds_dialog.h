#pragma once

#include <QDialog>
#include <array>

#include "create/loader.h"

class QComboBox;

namespace limbrig::app {

// Breeds per Region: for each body region, the breed its parts are drawn from in place of the
// breed digit or the genome's, as a genome would give them, or the region's own.
class RegionBreedsDialog : public QDialog {
  Q_OBJECT

 public:
  RegionBreedsDialog(QWidget* parent, const create::RegionBreedChoice& start);

  create::RegionBreedChoice Chosen() const;

 private:
  std::array<QComboBox*, 5> m_regions{};  // by body region: 1 head, 2 body, 3 arms, 4 legs
};

// "head 1, arms 0": the regions that take another breed, as a menu item shows them; empty when
// none does.
QString RegionBreedsText(const create::RegionBreedChoice& choice);

}  // namespace limbrig::app
