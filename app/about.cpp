/*
 * Builds the About text as one string: a fixed introduction, the entries of kThirdPartyComponents
 * joined into a sentence, and a closing note picked at compile time for Windows or for other
 * platforms.
 */
#include "app/about.h"

#include "third_party_components.h"

namespace limbrig::app {

base::Message AboutMessage(const std::string& title) {
  std::string text = title +
                     "\n\nComposes a still picture of one creature of the game Creatures from the "
                     "game's own files, saves it as BMP, SPR or PNG, and exports it, its poses or "
                     "its head poses as PNG or animated GIF.\n\n"
                     "Copyright (c) the Limbrig authors.\nReleased under the MIT licence.\n\n"
                     "Built with ";
  // One paragraph, which the box wraps, so that the box fits a small screen.
  bool first = true;
  for (const ThirdPartyComponent& component : kThirdPartyComponents) {
    // The separator goes before each component but the first, so two of them read "A (X); B (Y)"
    // and the full stop added after the loop follows the last one directly.
    if (!first) text += "; ";
    first = false;
    text += std::string(component.name) + " (" + component.licence + ")";
  }
  text += ".";
#ifdef _WIN32
  text +=
      " Their licence texts, and where their source is, are in the licenses folder beside "
      "limbrig.exe.";
#else
  text +=
      " Their licences are in /usr/share/doc/limbrig/copyright and in the copyright files "
      "of their Debian packages under /usr/share/doc.";
#endif
  return {text, "About Limbrig", base::MessageKind::kPlain};
}

}  // namespace limbrig::app
