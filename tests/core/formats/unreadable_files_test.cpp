// Every reader of the game's files meets the same unreadable files the same way: it gives what
// it gives for nothing (an empty line, breed 0 for every region, no frame) and the reason, and
// a read that fails half-way gives nothing, not what was read before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <system_error>

#include "formats/attach.h"
#include "formats/genome.h"
#include "formats/sprite.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::formats {
namespace {

namespace fs = std::filesystem;

// What a reader gave for a file: whether it was its answer for nothing, and the reason.
struct Reading {
  bool nothing = false;
  std::error_code error;
};

struct FileReader {
  const char* what;
  std::function<Reading(const fs::path&)> read;
};

const FileReader kFileReaders[] = {
    {"attachment line",
     [](const fs::path& file) {
       Reading reading;
       reading.nothing = ReadAttachLine(file, 0, reading.error) == AttachLine{};
       return reading;
     }},
    {"genome",
     [](const fs::path& file) {
       Reading reading;
       const RegionCodes codes = ReadGenomeFile(file, "41", reading.error);
       reading.nothing = codes == RegionCodes{"", "410", "410", "410", "410"};
       return reading;
     }},
    {"sprite frame",
     [](const fs::path& file) {
       const SpriteFileFrame read = ReadSpriteFrameFile(file, 0, true, 1000);
       return Reading{!read.frame, read.error};
     }},
    {"hidden part's sprite frame",
     [](const fs::path& file) {
       const SpriteFileFrame read = ReadSpriteFrameFile(file, 0, false, 1000);
       return Reading{!read.frame, read.error};
     }},
};

TEST(GameFileReaders, FileThatCannotBeReadGivesNothingAndTheReason) {
  testsupport::TempFolder temp;
  // /proc/self/mem is an ordinary file whose first bytes fail to read, even for root.
  fs::create_symlink("/proc/self/mem", temp.path() / "io-error");
  struct Case {
    const char* what;
    fs::path file;
    std::errc error;
  };
  const Case cases[] = {
      {"missing", temp.path() / "missing", std::errc::no_such_file_or_directory},
      {"folder", temp.path(), std::errc::is_a_directory},
      {"I/O error", temp.path() / "io-error", std::errc::io_error},
  };
  for (const FileReader& reader : kFileReaders) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reader.what) + ", " + c.what);
      const Reading reading = reader.read(c.file);
      EXPECT_TRUE(reading.nothing);
      EXPECT_EQ(reading.error, c.error) << reading.error.message();
    }
  }
}

// Good bytes up to `failAt`, where every read fails.
class FailingSource final : public gamefolder::ByteSource {
 public:
  FailingSource(std::span<const std::uint8_t> bytes, std::uint64_t failAt)
      : m_inner(bytes), m_failAt(failAt) {}
  std::uint64_t Size() const override { return m_inner.Size(); }
  std::optional<std::size_t> ReadSome(std::uint64_t offset, std::span<std::uint8_t> out) override {
    if (offset + out.size() > m_failAt) return std::nullopt;
    return m_inner.ReadSome(offset, out);
  }

 private:
  gamefolder::MemorySource m_inner;
  std::uint64_t m_failAt;
};

TEST(GameFileReaders, ReadThatFailsGivesNothing) {
  // Each reader's first piece is good and holds what it looks for, a later one fails: a reader
  // that wants more than the first piece must not answer from it.
  const std::string lines = std::string(5000, ' ') + "1 2\r\n3 4\r\n";
  const testsupport::Bytes attach(lines.begin(), lines.end());
  FailingSource attachSource(attach, 4096);
  EXPECT_EQ(ReadAttachLine(attachSource, 1), std::nullopt);

  testsupport::Bytes genome = testsupport::GenomeBytes({{0, 4}});  // a head gene only
  genome.resize(70 * 1024, 0);
  FailingSource genomeSource(genome, 64 * 1024);
  EXPECT_EQ(ReadRegionBreeds(genomeSource, "03"), std::nullopt);

  const testsupport::Bytes sprite = testsupport::SpriteBytes({testsupport::SolidFrame(2, 2, 7)});
  FailingSource spriteSource(sprite, 10);
  EXPECT_EQ(ReadFrame(spriteSource, 0, true, 1000), std::nullopt);
}

TEST(GameFileReaders, SourceInPiecesGivesWhatTheWholeBytesGive) {
  const std::string lines = std::string(5000, ' ') + "1 2\r\n" + std::string(9000, '5') + "\n3 4";
  const testsupport::Bytes attach(lines.begin(), lines.end());
  for (int index = 0; index < 3; ++index) {
    gamefolder::MemorySource source(attach);
    EXPECT_EQ(ReadAttachLine(source, index)->text, AttachLineOf(lines, index)) << index;
  }

  testsupport::Bytes genome(100 * 1024, 0);
  const testsupport::Bytes gene = testsupport::AppearanceGeneBytes({1, 6});  // the body's
  std::copy(gene.begin(), gene.end(), genome.begin() + 64 * 1024 - 5);
  gamefolder::MemorySource source(genome);
  EXPECT_EQ(ReadRegionBreeds(source, "03"), ReadRegionBreeds(std::span(genome), "03"));
  EXPECT_EQ(ReadRegionBreeds(source, "03")->at(2), "036");
}

}  // namespace
}  // namespace limbrig::formats
