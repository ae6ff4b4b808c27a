/*
 * Covers the table of picture formats and what is driven by it: finding a format by extension,
 * wording lists of extensions, choosing the format from a title typed in the Save dialog, and
 * passing pixels to the right encoder. Looking up an extension takes in every format, while a
 * title is matched against the list handed in, so a known format can still be turned down there.
 * The encoder tests compare whole files with those of the direct calls.
 */
#include "export/picture_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <vector>

#include "export/gif_file.h"
#include "export/palette.h"

namespace limbrig::exporter {
namespace {

TEST(PictureFormats, EveryFormatIsFoundByItsExtensionInAnyLetterCase) {
  for (const PictureFormatInfo& info : kPictureFormats) {
    // Compares addresses, so FormatInfo has to return the table's own entry and not a copy.
    EXPECT_EQ(&FormatInfo(info.format), &info) << info.name;
    std::string upper;
    // This arithmetic suits lower-case ASCII letters alone; an extension with a digit would need
    // another way to make upper case.
    for (char c : info.extension) upper += static_cast<char>(c - 'a' + 'A');
    EXPECT_EQ(FormatOfExtension(info.extension), info.format) << info.name;
    EXPECT_EQ(FormatOfExtension(upper), info.format) << info.name;
  }
  // Near misses: too short, too long, with the dot, and one with a two-byte UTF-8 letter in the
  // middle. None may match.
  for (const char* word : {"", "jpg", "pn", "pngg", ".png", "p\xC3\xB1g"}) {
    EXPECT_EQ(FormatOfExtension(word), std::nullopt) << word;
  }
}

TEST(PictureFormats, ListsOfChoicesNameTheFormatsInTableOrderOrWithOneFirst) {
  EXPECT_EQ(ExtensionChoices(AllFormats(), "."), ".bmp, .spr, .png or .gif");
  // The format given moves to the front and the others keep their table order.
  EXPECT_EQ(ExtensionChoices(AllFormats(PictureFormat::kPng)), "png, bmp, spr or gif");
  // SaveFormats(false) holds the two classic formats and SaveFormats(true) adds PNG; GIF is in
  // neither.
  EXPECT_EQ(ExtensionChoices(SaveFormats(false), ".", true), ".BMP or .SPR");
  EXPECT_EQ(ExtensionChoices(SaveFormats(true)), "bmp, spr or png");
  const std::vector<PictureFormat> one{PictureFormat::kGif};
  EXPECT_EQ(ExtensionChoices(one), "gif");
}

struct TitleCase {
  const char* title;
  std::optional<PictureFormat> classic;  // the Save dialog of BMP and SPR alone
  std::optional<PictureFormat> offered;  // the Save dialog of every format it offers
};

TEST(SaveFormatOfTitle, TheExtensionAfterTheFirstDotDecides) {
  // Everything after the first dot must be the extension, so "norn.b.bmp" is looked up as "b.bmp"
  // and finds nothing.
  const TitleCase cases[] = {
      {"norn.bmp", PictureFormat::kBmp, PictureFormat::kBmp},
      {"norn.Bmp", PictureFormat::kBmp, PictureFormat::kBmp},
      {"norn.BMP", PictureFormat::kBmp, PictureFormat::kBmp},
      {"norn.spr", PictureFormat::kSpr, PictureFormat::kSpr},
      {"N.SpR", PictureFormat::kSpr, PictureFormat::kSpr},
      {".bmp", PictureFormat::kBmp, PictureFormat::kBmp},
      {"norn.png", std::nullopt, PictureFormat::kPng},
      {"norn.PNG", std::nullopt, PictureFormat::kPng},
      {"norn.gif", std::nullopt, std::nullopt},  // Save writes no GIF
      {"norn", std::nullopt, std::nullopt},
      {"norn.", std::nullopt, std::nullopt},
      {"norn.bmpx", std::nullopt, std::nullopt},
      {"norn.b.bmp", std::nullopt, std::nullopt},
      {"my.norn.png", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const TitleCase& c : cases) {
    EXPECT_EQ(SaveFormatOfTitle(c.title, SaveFormats(false)), c.classic) << c.title;
    EXPECT_EQ(SaveFormatOfTitle(c.title, SaveFormats(true)), c.offered) << c.title;
  }
}

TEST(ExtensionMessage, HasNoIconAndTheApplicationsTitle) {
  const base::Message message = ExtensionMessage();
  EXPECT_EQ(message.text, "You must choose .BMP or .SPR as an extension.");
  EXPECT_EQ(message.title, "Limbrig");
  EXPECT_EQ(message.kind, base::MessageKind::kPlain);
}

// Each format's one-picture file is its encoder's, a bitmap with the classic headers.
TEST(EncodePicture, WritesEachFormatWithItsOwnEncoder) {
  const Bytes pixels = {0, 1, 2, 3, 4, 5, 6, 7};
  // Has to be a variable, since EncodeBmp writes the sizes into it.
  BitmapHeaders headers = InitBitmapHeaders(BuildPalette());
  EXPECT_EQ(EncodePicture(PictureFormat::kBmp, 4, 2, pixels), EncodeBmp(headers, 4, 2, pixels));
  EXPECT_EQ(EncodePicture(PictureFormat::kSpr, 4, 2, pixels), EncodeSpr(4, 2, pixels));
  EXPECT_EQ(EncodePicture(PictureFormat::kPng, 4, 2, pixels),
            EncodePng(PaletteColors(), 4, 2, pixels));
  EXPECT_EQ(EncodePicture(PictureFormat::kGif, 4, 2, pixels),
            EncodeGif(PaletteColors(), 4, 2, pixels));
}

TEST(EncodeFrames, OnlyFormatsOfSeveralFramesHoldFrames) {
  const Bytes a = {1, 2, 3, 4};
  const Bytes b = {5, 6, 7, 8};
  const std::vector<std::span<const std::uint8_t>> frames{a, b};
  // Ties the table's severalFrames flag to what the encoder does: a format without it must return
  // no bytes for two frames.
  for (const PictureFormatInfo& info : kPictureFormats) {
    const Bytes bytes = EncodeFrames(info.format, 2, 2, frames, 200);
    EXPECT_EQ(bytes.empty(), !info.severalFrames) << info.name;
  }
  EXPECT_EQ(EncodeFrames(PictureFormat::kSpr, 2, 2, frames, 200), EncodeSprFrames(2, 2, frames));
  // The delay is given in milliseconds, and 120 of them reach the GIF encoder as 12 centiseconds.
  // SPR gives the same file as the call that takes no delay.
  EXPECT_EQ(EncodeFrames(PictureFormat::kGif, 2, 2, frames, 120),
            EncodeAnimatedGif(PaletteColors(), 2, 2, frames, 12));
}

}  // namespace
}  // namespace limbrig::exporter
