#include "app/about.h"

namespace limbrig::app {

base::Message AboutMessage(const std::string& title) {
  return {
      title +
          "\n\nComposes a still picture of one creature of the game Creatures from the "
          "game's own files, saves it as BMP, SPR or PNG, and exports it, its poses or its head "
          "poses as PNG or animated GIF.\n\n"
          "Copyright (c) the Limbrig authors.\nReleased under the MIT licence.",
      "About Limbrig", base::MessageKind::kPlain};
}

}  // namespace limbrig::app
