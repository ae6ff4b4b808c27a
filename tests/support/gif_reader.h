#pragma once

// Decodes a GIF with giflib for assertions on what the writers produce.

#include <cstdint>
#include <string>
#include <vector>

namespace limbrig::testsupport {

struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool hasControl = false;  // a graphic control block precedes the image
  int disposal = -1;
  int delayCentiseconds = -1;
  int transparentIndex = -1;  // -1: none
  std::vector<std::uint8_t> pixels;
};

struct DecodedGif {
  bool ok = false;
  std::string version;  // "GIF87a" or "GIF89a"
  int width = 0;
  int height = 0;
  int backgroundIndex = -1;
  std::vector<std::uint32_t> palette;  // the global colour table, 0xRRGGBB
  bool loopsForever = false;           // a NETSCAPE2.0 block with loop count 0
  int loopBlocks = 0;                  // how many NETSCAPE2.0 blocks there are
  std::vector<GifFrame> frames;
};

DecodedGif DecodeGif(const std::vector<std::uint8_t>& file);

}  // namespace limbrig::testsupport
