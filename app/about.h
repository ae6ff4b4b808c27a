#pragma once

#include <string>

#include "base/message.h"

namespace limbrig::app {

// Help > About: the program's name and version (`title`), what it does and its licence.
base::Message AboutMessage(const std::string& title);

}  // namespace limbrig::app
