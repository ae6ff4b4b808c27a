#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "create/inventory.h"

namespace limbrig::cli {

// Reads the creature of one of an inventory's monikers, or nothing when it has no file any more.
using ReadCreature =
    std::function<std::optional<create::InventoryCreature>(const std::string& moniker)>;

// The inventory as text for a reader: the breeds with how complete each is and, for every part
// that lacks a file of its own or is not drawn, what the fallback search takes; then the
// creatures, each read by `read` and written before the next is read.
void WriteInventoryText(std::ostream& out, const create::Inventory& inventory,
                        std::string_view gamePath, const ReadCreature& read);

// The same as one JSON document, indented, for scripts, written as it is made. `warnings` is
// written last, once every creature has been read, so it may take warnings `read` adds.
void WriteInventoryJson(std::ostream& out, const create::Inventory& inventory,
                        std::string_view gamePath, const ReadCreature& read,
                        const std::vector<std::string>& warnings);

}  // namespace limbrig::cli
