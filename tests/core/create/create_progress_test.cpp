/*
 * Runs RunCreate on a small game folder built in a temporary directory and checks what it reports
 * while it works. A callback records each reported step and can cancel the run from inside a step;
 * the tests then compare the recorded steps, the final state of the progress object and the
 * result. They pin down the order and number of the steps, a stop at each possible step, silence
 * when the input checks fail, and the steps left out when parts are not reached.
 */
#include "create/create_progress.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "create/create.h"
#include "tests/support/game_folder_writer.h"

namespace limbrig::create {
namespace {

using figure::FigureModel;
using ::testing::ElementsAre;

// A Create that records every step it reports and is told to stop at step `cancelAt` (-1:
// never).
struct ObservedCreate {
  CreateResult result;
  FigureModel model;
  std::vector<CreateStep> steps;
  CreateStep last;
};

class CreateProgressTest : public testing::Test {
 protected:
  CreateProgressTest() : m_game(m_temp.path() / "Creatures") {
    m_game.WriteStandardBreed("032");
    m_request.gamePath = m_game.GamePath();
  }

  ObservedCreate Create(int cancelAt = -1) const {
    ObservedCreate observed;
    CreateProgress progress;
    // The lambda holds references to the two locals, so it is usable only while this call runs. It
    // records the step before it cancels, so the step that triggers the stop is still counted.
    progress.onStep = [&](const CreateStep& step) {
      observed.steps.push_back(step);
      if (step.number == cancelAt) progress.Cancel();
    };
    gamefolder::GameFiles files;
    observed.result = RunCreate(observed.model, files, m_request, &progress);
    observed.last = progress.Now();
    return observed;
  }

  // Must stay declared before m_game: members are built in declaration order, and m_game's folder
  // is derived from m_temp.path().
  testsupport::TempFolder m_temp;
  testsupport::GameFolderBuilder m_game;
  CreateRequest m_request;
};

// Joins only neighbouring steps of one stage, so a stage that was left and entered again would
// appear twice and fail the comparison.
std::vector<CreateStage> StagesOf(const std::vector<CreateStep>& steps) {
  std::vector<CreateStage> stages;
  for (const CreateStep& step : steps) {
    if (stages.empty() || stages.back() != step.stage) stages.push_back(step.stage);
  }
  return stages;
}

TEST_F(CreateProgressTest, AWholeCreateGoesThroughEveryStepOnceAndInOrder) {
  for (const char* breedOrMoniker : {"2", "ABCD"}) {
    SCOPED_TRACE(breedOrMoniker);
    m_request.breedOrMoniker = breedOrMoniker;
    m_game.WriteStandardCreatureSprite("ABCD");
    // Breed 2 for all four regions leads the moniker round to the same 032 body data that the
    // fixture wrote for the breed round.
    m_game.WriteGenome("ABCD", testsupport::GenomeBytes({{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
    const ObservedCreate observed = Create();
    EXPECT_FALSE(observed.result.cancelled);
    EXPECT_FALSE(observed.result.message);
    ASSERT_EQ(observed.steps.size(), std::size_t{CreateProgress::kSteps});
    std::set<int> placed;
    std::set<int> read;
    for (std::size_t i = 0; i < observed.steps.size(); ++i) {
      const CreateStep& step = observed.steps[i];
      EXPECT_EQ(step.number, static_cast<int>(i));
      if (step.stage == CreateStage::kPlacing) placed.insert(step.part);
      if (step.stage == CreateStage::kReading) read.insert(step.part);
    }
    EXPECT_THAT(StagesOf(observed.steps),
                ElementsAre(CreateStage::kStarting, CreateStage::kPlacing, CreateStage::kReading,
                            CreateStage::kComposing));
    EXPECT_EQ(placed.size(), std::size_t{figure::kPartCount});
    EXPECT_EQ(read.size(), std::size_t{figure::kPartCount});
    EXPECT_EQ(observed.last.number, CreateProgress::kSteps - 1);

    // Watching changes nothing of what is drawn.
    FigureModel unwatched;
    gamefolder::GameFiles files;
    const CreateResult plain = RunCreate(unwatched, files, m_request);
    EXPECT_EQ(observed.model.PicData, unwatched.PicData);
    EXPECT_EQ(observed.result.sizeLabel, plain.sizeLabel);
  }
}

TEST_F(CreateProgressTest, ACreateToldToStopTakesNoFurtherStepAndSaysItWasCancelled) {
  for (int cancelAt = 0; cancelAt < CreateProgress::kSteps; ++cancelAt) {
    SCOPED_TRACE(cancelAt);
    const ObservedCreate observed = Create(cancelAt);
    EXPECT_TRUE(observed.result.cancelled);
    EXPECT_TRUE(observed.result.checksPassed);
    // Numbers start at 0, so a stop at step 0 still leaves one recorded step and a stop at step 3
    // leaves four.
    EXPECT_EQ(observed.steps.size(), std::size_t(cancelAt + 1));
    EXPECT_EQ(observed.last.number, cancelAt);
    // Nothing is composed: the caller drops the half-loaded model.
    EXPECT_TRUE(observed.model.PicData.empty());
  }
}

TEST_F(CreateProgressTest, ChecksThatFailReportNoStep) {
  // Two characters are neither a breed digit nor a four-character moniker, so the run ends at the
  // text check, before its first step.
  m_request.breedOrMoniker = "22";
  const ObservedCreate observed = Create();
  EXPECT_FALSE(observed.result.checksPassed);
  EXPECT_FALSE(observed.result.cancelled);
  EXPECT_TRUE(observed.steps.empty());
}

TEST_F(CreateProgressTest, PartsTheLoadDoesNotReachTakeNoStep) {
  // Without the body's attachment file nothing hangs on the body: the load starts and ends.
  std::filesystem::remove(m_game.AttachPath(figure::kBody, "032"));
  const ObservedCreate observed = Create();
  EXPECT_FALSE(observed.result.cancelled);
  EXPECT_THAT(StagesOf(observed.steps),
              ElementsAre(CreateStage::kStarting, CreateStage::kPlacing, CreateStage::kComposing));
  EXPECT_EQ(observed.last.stage, CreateStage::kComposing);
}

}  // namespace
}  // namespace limbrig::create
