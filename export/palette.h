#pragma once

#include <array>
#include <cstdint>

namespace limbrig::exporter {

// The game palette as 256 entries of 0x00RRGGBB.
using PaletteColorTable = std::array<std::uint32_t, 256>;

// The palette as a device-independent bitmap colour table: blue, green, red, 0 per entry.
using PaletteQuadTable = std::array<std::uint8_t, 1024>;

// The 256 constant colours of the game palette.
const PaletteColorTable& PaletteColors();

// Builds the palette's colour-table form from PaletteColors.
PaletteQuadTable BuildPalette();

// The palette index that every part image and the canvas treat as transparent.
inline constexpr std::uint8_t kTransparentIndex = 0;

}  // namespace limbrig::exporter
