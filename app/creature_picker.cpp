/*
 * Turns an inventory into a two-column tree and hands the user's pick back as a CreatureChoice.
 * The constructor runs the three Add methods, which hang headings and rows on the tree; a row that
 * can be opened carries its packed choice in column 0 under kChoiceRole, while headings and greyed
 * rows carry nothing there. That data is the single test for everything else: which row starts
 * selected, whether Open is enabled, whether activating a row accepts the dialog, and what Chosen
 * returns.
 */
#include "app/creature_picker.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "app/host_path.h"
#include "figure/kinds.h"

namespace limbrig::app {

namespace {

// Where a row keeps what it stands for.
constexpr int kChoiceRole = Qt::UserRole;

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString FilesOf(const create::InventoryCreature& creature) {
  if (creature.sprites && creature.genome) return QObject::tr("sprite file and genome");
  if (creature.sprites) return QObject::tr("sprite file, no genome");
  return QObject::tr("genome, no sprite file");
}

// Each of the two partial states counts something different: an incomplete breed shows its drawn
// parts, one completed by fallback shows the parts that are its own. Any other state shows its
// name alone.
QString CompletenessOf(const create::InventoryBreed& breed) {
  QString text = Text(create::CompletenessName(breed.completeness()));
  if (breed.completeness() == create::Completeness::kIncomplete) {
    text += QObject::tr(": %1 of %2 parts drawn").arg(breed.DrawnParts()).arg(figure::kPartCount);
  } else if (breed.completeness() == create::Completeness::kCompleteWithFallback) {
    text += QObject::tr(": %1 of %2 parts its own").arg(breed.OwnParts()).arg(figure::kPartCount);
  }
  return text;
}

// Packs the choice into a plain list, so that a tree item can hold it without CreatureChoice being
// a registered metatype. Restore reads the values by position, so a field added or moved here must
// change there too, along with its size check. Female breed 2 of species 1 and age 3 becomes {"2",
// false, true, 1, 3}.
QVariant Store(const CreatureChoice& choice) {
  return QVariantList{choice.breedOrMoniker, choice.isMoniker, choice.female, choice.species,
                      choice.age};
}

// An item that was given no choice yields an invalid QVariant, whose toList() is empty; 0 is not
// 5, so headings and greyed rows come out as nothing.
std::optional<CreatureChoice> Restore(const QVariant& stored) {
  const QVariantList values = stored.toList();
  if (values.size() != 5) return std::nullopt;
  return CreatureChoice{values[0].toString(), values[1].toBool(), values[2].toBool(),
                        values[3].toInt(), values[4].toInt()};
}

}  // namespace

CreaturePicker::CreaturePicker(QWidget* parent, const create::Inventory& inventory)
    : QDialog(parent) {
  setObjectName(QStringLiteral("CreaturePicker"));
  setWindowTitle(tr("Open Creature"));
  m_tree = new QTreeWidget;
  m_tree->setObjectName(QStringLiteral("CreatureTree"));
  m_tree->setHeaderLabels({tr("Name"), tr("Files")});
  m_tree->setRootIsDecorated(true);
  // The order of these calls is the order of the sections in the tree, and so also decides which
  // row the loop below finds first.
  AddCreatures(inventory);
  AddExports(inventory);
  AddBreeds(inventory);
  m_tree->expandAll();
  // The first row that can be opened starts selected, so Return opens it.
  for (QTreeWidgetItemIterator row(m_tree); *row; ++row) {
    if ((*row)->data(0, kChoiceRole).isValid()) {
      m_tree->setCurrentItem(*row);
      break;
    }
  }
  m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);

  auto* hint = new QLabel(tr("Pick a creature or a breed; Open draws it."));
  hint->setObjectName(QStringLiteral("CreatureHint"));
  // In the dialog before Open is made its default button, so that Return opens.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  m_open = buttons->addButton(tr("&Open"), QDialogButtonBox::AcceptRole);
  m_open->setObjectName(QStringLiteral("CreatureOpen"));
  m_open->setDefault(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(hint);
  layout->addWidget(m_tree, 1);
  layout->addWidget(buttons);
  resize(520, 420);

  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Connected only after m_open exists: the setCurrentItem above changes the current item too, and
  // this lambda would then have used a null button.
  connect(m_tree, &QTreeWidget::currentItemChanged, this,
          [this] { m_open->setEnabled(Chosen().has_value()); });
  // Activating a heading leaves the dialog open, since a heading holds no choice.
  connect(m_tree, &QTreeWidget::itemActivated, this, [this] {
    if (Chosen()) accept();
  });
  // The first selection was made before the connection, so the button's starting state is set by
  // hand.
  m_open->setEnabled(Chosen().has_value());
  m_tree->setFocus();
}

void CreaturePicker::AddCreatures(const create::Inventory& inventory) {
  auto* heading = new QTreeWidgetItem(
      m_tree, {tr("Creatures (%1)").arg(inventory.creatures.size()), QString()});
  // Leaving out ItemIsSelectable keeps a heading from being selected. It must stay enabled,
  // because a disabled tree item disables its children as well.
  heading->setFlags(Qt::ItemIsEnabled);
  for (const create::InventoryCreature& creature : inventory.creatures) {
    auto* row = new QTreeWidgetItem(heading, {Text(creature.moniker), FilesOf(creature)});
    // Without a sprite file a Create of the moniker draws nothing, so it is not offered.
    if (!creature.sprites) {
      row->setFlags(Qt::NoItemFlags);
      continue;
    }
    // Only the moniker and the isMoniker flag count here; the other three repeat the defaults of
    // CreatureChoice.
    row->setData(0, kChoiceRole, Store({Text(creature.moniker), true, false, 0, 3}));
  }
}

void CreaturePicker::AddExports(const create::Inventory& inventory) {
  // Without exports the section is left out altogether, whereas the other two sections appear even
  // when empty, as in "Creatures (0)".
  if (inventory.exports.empty()) return;
  auto* heading = new QTreeWidgetItem(
      m_tree, {tr("Exported creatures (%1)").arg(inventory.exports.size()), QString()});
  heading->setFlags(Qt::ItemIsEnabled);
  for (const create::InventoryExport& entry : inventory.exports) {
    // An entry that could not be read is still listed, greyed and with the reason as a tooltip on
    // the Files column. It gets no choice, so it can't be opened.
    if (!entry.error.empty()) {
      auto* row = new QTreeWidgetItem(heading, {Text(entry.name), tr("not an exported creature")});
      row->setToolTip(1, Text(entry.error));
      row->setFlags(Qt::NoItemFlags);
      continue;
    }
    const QString about = tr("%1, %2 %3, %4")
                              .arg(Text(entry.moniker))
                              .arg(entry.female ? tr("female") : tr("male"))
                              .arg(Text(figure::SpeciesName(entry.species)))
                              .arg(Text(figure::AgeName(entry.age)).toLower());
    auto* row = new QTreeWidgetItem(heading, {Text(entry.name), about});
    // The file is opened as File > Open Exported Creature… opens it.
    row->setData(0, kChoiceRole, Store({ShownPath(entry.path), true, false, 0, 3}));
  }
}

// Groups in one pass by comparing each breed's group name with the one before. This needs the
// inventory to keep breeds of one sex and species next to each other: a group that came up again
// later would get a second heading of the same name.
void CreaturePicker::AddBreeds(const create::Inventory& inventory) {
  auto* heading =
      new QTreeWidgetItem(m_tree, {tr("Breeds (%1)").arg(inventory.breeds.size()), QString()});
  heading->setFlags(Qt::ItemIsEnabled);
  // One heading for each sex and species, the breeds by age and digit below it, in the order
  // of their codes.
  QTreeWidgetItem* group = nullptr;
  QString groupName;
  for (const create::InventoryBreed& breed : inventory.breeds) {
    const QString name = tr("%1 %2")
                             .arg(breed.female ? tr("Female") : tr("Male"))
                             .arg(Text(figure::SpeciesName(breed.species)));
    // The null test starts the first group; after that only a changed name does.
    if (group == nullptr || name != groupName) {
      group = new QTreeWidgetItem(heading, {name, QString()});
      group->setFlags(Qt::ItemIsEnabled);
      groupName = name;
    }
    const QString row = tr("%1, breed %2").arg(Text(figure::AgeName(breed.age))).arg(breed.breed);
    auto* item = new QTreeWidgetItem(group, {row, CompletenessOf(breed)});
    // Here the sex, species and age are real values, unlike in the other two sections, and the
    // breed number travels as text: 2 becomes "2".
    item->setData(
        0, kChoiceRole,
        Store({QString::number(breed.breed), false, breed.female, breed.species, breed.age}));
  }
}

// Reads the current item on every call and keeps no copy, so the answer follows the tree. It is
// empty when there is no current item.
std::optional<CreatureChoice> CreaturePicker::Chosen() const {
  const QTreeWidgetItem* item = m_tree->currentItem();
  if (item == nullptr) return std::nullopt;
  return Restore(item->data(0, kChoiceRole));
}

}  // namespace limbrig::app
