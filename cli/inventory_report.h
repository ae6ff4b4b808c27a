#pragma once

#include <string>
#include <string_view>

#include "create/inventory.h"

namespace limbrig::cli {

// The inventory as text for a reader: the breeds with how complete each is and, for every part
// that lacks a file of its own or is not drawn, what the fallback search takes; then the
// creatures.
std::string InventoryText(const create::Inventory& inventory, std::string_view gamePath);

// The same as one JSON document, indented, for scripts.
std::string InventoryJson(const create::Inventory& inventory, std::string_view gamePath);

}  // namespace limbrig::cli
