// A whole Create, by breed or by moniker, on a game folder cut out of the input, so that the
// loaders' chains meet damaged, missing and misnamed files at every step. The settings of the
// window come from the same bytes (see game_input.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "create/create.h"
#include "figure/compose.h"
#include "figure/model.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/game_input.h"
#include "fuzz/scratch_folder.h"
#include "gamefolder/game_files.h"

namespace {

using limbrig::figure::FigureModel;
using limbrig::figure::kPartCount;
using namespace limbrig::fuzz;

std::string TypedGamePath(const std::filesystem::path& game, PathStyle style) {
  std::string path = game.string();
  switch (style) {
    case PathStyle::kPlain:
      break;
    case PathStyle::kTrailingSeparator:
      path += '/';
      break;
    case PathStyle::kBackslashes:
      for (char& c : path) {
        if (c == '/') c = '\\';
      }
      break;
  }
  return path;
}

void ApplySettings(const GameInput& input, FigureModel& model) {
  for (int part = 1; part <= kPartCount; ++part) {
    const auto i = static_cast<std::size_t>(part);
    model.PartPose[part] = input.pose[i];
    model.PartVisible[part] = input.hidden[i] ? 0 : 1;
    model.PartTrimColor[part] = input.trimColor[i];
    model.PartXadj[part] = input.xadj[i];
    model.PartYadj[part] = input.yadj[i];
  }
}

limbrig::create::CreateRequest RequestOf(const GameInput& input, bool moniker,
                                         const std::string& gamePath) {
  limbrig::create::CreateRequest request;
  request.breedOrMoniker = moniker ? std::string(kMoniker) : std::string(1, input.breed);
  request.female = input.female;
  request.species = input.species;
  request.age = AgeOfEntry(input.ageEntry);
  request.gamePath = gamePath;
  return request;
}

// What every figure must satisfy after a Create, whatever the files held.
void CheckFigure(const FigureModel& model, const limbrig::create::CreateResult& result) {
  for (int part = 1; part <= kPartCount; ++part) {
    LIMBRIG_FUZZ_CHECK(model.PartWidth[part] >= 0 && model.PartHeight[part] >= 0);
    // A hidden part holds no pixels; every other part holds its whole image.
    const std::size_t pixels = model.PartPixels[part].size();
    LIMBRIG_FUZZ_CHECK(pixels == 0 ||
                       pixels == static_cast<std::size_t>(model.PartWidth[part]) *
                                     static_cast<std::size_t>(model.PartHeight[part]));
  }
  LIMBRIG_FUZZ_CHECK(model.PicWidth >= 0 && model.PicHeight >= 0);
  LIMBRIG_FUZZ_CHECK(model.PicWidth % 4 == 0);
  LIMBRIG_FUZZ_CHECK(std::int64_t{model.PicWidth} * model.PicHeight <=
                     limbrig::figure::kMaxCanvasPixels);
  LIMBRIG_FUZZ_CHECK(model.PicData.size() == static_cast<std::size_t>(model.PicWidth) *
                                                 static_cast<std::size_t>(model.PicHeight));
  LIMBRIG_FUZZ_CHECK(result.checksPassed);
  LIMBRIG_FUZZ_CHECK(!result.sizeLabel.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const GameInput input = ParseGameInput(std::span(data, size));

  ClearScratchFolder();
  const std::filesystem::path game = ScratchFolder() / "Creatures";
  std::filesystem::create_directories(game);
  for (const GameFile& file : input.files) {
    const std::filesystem::path path = game / RelativePathOf(input, file);
    if (file.unreadable) {
      WriteUnreadableScratchFile(path);
    } else {
      WriteScratchFile(path, file.bytes);
    }
  }
  BackdateScratchFolders();

  FigureModel model;
  ApplySettings(input, model);
  // A fresh index of the folders for every input: every input's folders carry the same
  // backdated time, so an index kept from the last input would look current.
  limbrig::gamefolder::GameFiles files;
  const std::string gamePath = TypedGamePath(game, input.pathStyle);
  auto result = RunCreate(model, files, RequestOf(input, input.moniker, gamePath));
  CheckFigure(model, result);
  if (input.createTwice) {
    // The window keeps its figure between Creates: parts a load does not reach keep what the
    // first one left, in canvas coordinates.
    result = RunCreate(model, files, RequestOf(input, !input.moniker, gamePath));
    CheckFigure(model, result);
  }
  return 0;
}
