#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/sample_game/raster.h"

namespace limbrig::samplegame {

// One attachment line: the values separated by single blanks, then a blank and CR LF, as the
// game's own files have them.
std::string AttachLine(const std::vector<JointPixel>& points);

// The bytes of a sprite file: frame count, one 8-byte entry per frame (data offset, width,
// height), then every frame's pixels in order.
std::vector<std::uint8_t> SpriteFileBytes(const std::vector<Frame>& frames);

// An appearance gene: which body part (0 head, 1 body, 2 legs, 3 arms, 4 tail) looks like which
// breed.
struct AppearanceGene {
  std::uint8_t bodyPart = 0;
  std::uint8_t breed = 0;
};

// The bytes of a genome file: a short header, a handful of other genes around the appearance
// genes, numbered in file order from 1, and the end marker.
std::vector<std::uint8_t> GenomeFileBytes(const std::string& moniker,
                                          const std::vector<AppearanceGene>& appearance);

// Writes a file whole, creating its folder; throws std::runtime_error naming the file on failure.
void WriteWholeFile(const std::filesystem::path& path, const std::string& text);
void WriteWholeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace limbrig::samplegame
