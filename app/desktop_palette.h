#pragma once

namespace limbrig::app {

// The window follows the desktop's palette. Where the desktop does not pass its light or dark
// choice on to Qt programs, LIMBRIG_PALETTE=dark (or light) in the environment chooses one:
// the Fusion style with a dark (or its standard light) palette.
void ApplyPaletteFromEnvironment();

}  // namespace limbrig::app
