/*
 * Turns a breed choice per body region into four combo boxes and back into the same kind of
 * choice. The choice is indexed by region number and holds a breed's digit character, or '\0' for
 * the region's own; each box item carries that value as its data. The one table of regions drives
 * the rows, the result and the text summary, so they agree on order and indices. Slot 0 belongs to
 * no region and stays null among the boxes.
 */
#include "app/region_breeds_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace limbrig::app {

namespace {

// The regions in the order a genome's appearance genes name them, with their index.
struct Region {
  int index;
  const char* objectName;
  const char* label;
  const char* word;
};
// Legs (4) stand before arms (3), so a position in this table is not a region number; arrays are
// reached through `index`. The labels are only marked for translation here and go through tr()
// when the rows are built.
constexpr std::array<Region, 4> kRegions = {{
    {1, "CboHeadBreed", QT_TRANSLATE_NOOP("RegionBreedsDialog", "&Head:"), "head"},
    {2, "CboBodyBreed", QT_TRANSLATE_NOOP("RegionBreedsDialog", "&Body:"), "body"},
    {4, "CboLegsBreed", QT_TRANSLATE_NOOP("RegionBreedsDialog", "&Legs:"), "legs"},
    {3, "CboArmsBreed", QT_TRANSLATE_NOOP("RegionBreedsDialog", "&Arms:"), "arms"},
}};

}  // namespace

RegionBreedsDialog::RegionBreedsDialog(QWidget* parent, const create::RegionBreedChoice& start)
    : QDialog(parent) {
  setWindowTitle(tr("Breeds per Region"));
  auto* layout = new QVBoxLayout(this);
  auto* about = new QLabel(tr("Draw body regions from other breeds, as a genome would: a new "
                              "head on the body of the breed or creature in Breed/Moniker."),
                           this);
  about->setWordWrap(true);
  layout->addWidget(about);
  auto* form = new QFormLayout;
  for (const Region& region : kRegions) {
    auto* box = new QComboBox(this);
    box->setObjectName(QString::fromLatin1(region.objectName));
    box->addItem(tr("Its own"), 0);
    for (char breed = '0'; breed <= '9'; ++breed) {
      // The data is the character's code, so "Breed 3" carries 51 and even "Breed 0" carries 48,
      // distinct from the 0 of "Its own".
      box->addItem(tr("Breed %1").arg(QChar::fromLatin1(breed)), static_cast<int>(breed));
    }
    const char chosen = start[static_cast<std::size_t>(region.index)];
    // findData gives -1 for a value no item carries; the max turns that into row 0, "Its own".
    box->setCurrentIndex(std::max(0, box->findData(static_cast<int>(chosen))));
    form->addRow(tr(region.label), box);
    m_regions[static_cast<std::size_t>(region.index)] = box;
  }
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(
      QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Reset only moves the boxes back to "Its own"; the dialog stays open and OK is still needed.
  connect(buttons->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, [this] {
    for (QComboBox* box : m_regions) {
      if (box != nullptr) box->setCurrentIndex(0);
    }
  });
  layout->addWidget(buttons);
}

create::RegionBreedChoice RegionBreedsDialog::Chosen() const {
  create::RegionBreedChoice choice{};
  for (const Region& region : kRegions) {
    const auto index = static_cast<std::size_t>(region.index);
    choice[index] = static_cast<char>(m_regions[index]->currentData().toInt());
  }
  return choice;
}

QString RegionBreedsText(const create::RegionBreedChoice& choice) {
  QStringList parts;
  for (const Region& region : kRegions) {
    const char breed = choice[static_cast<std::size_t>(region.index)];
    // The test is against '\0', not '0', because breed 0 is a real choice: legs '2' and arms '0'
    // give "legs 2, arms 0".
    if (breed != '\0') parts << QString::fromLatin1(region.word) + u' ' + QChar::fromLatin1(breed);
  }
  return parts.join(QStringLiteral(", "));
}

}  // namespace limbrig::app
