#pragma once

#include <string>

#include "base/message.h"

namespace limbrig::app {

// Help > About: the program's name and version (`title`), what it does, its licence and the
// components of others it is built with, with theirs.
base::Message AboutMessage(const std::string& title);

}  // namespace limbrig::app
