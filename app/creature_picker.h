#pragma once

#include <QDialog>
#include <optional>

#include "app/export_options.h"
#include "create/inventory.h"

class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace limbrig::app {

// File > Open Creature…: what the game folder holds, the creatures by moniker with their
// sprite file and genome, the exported creatures in it and its folders, and the breeds by
// species, sex and age with how complete each is.
class CreaturePicker : public QDialog {
  Q_OBJECT

 public:
  CreaturePicker(QWidget* parent, const create::Inventory& inventory);

  // The selected creature or breed; nothing while a heading is selected.
  std::optional<CreatureChoice> Chosen() const;

 private:
  void AddCreatures(const create::Inventory& inventory);
  void AddExports(const create::Inventory& inventory);
  void AddBreeds(const create::Inventory& inventory);

  QTreeWidget* m_tree = nullptr;
  QPushButton* m_open = nullptr;
};

}  // namespace limbrig::app
