// The table of limbrig-render's options against what reads it: the words of a render and the
// option lines of --help.

#include "cli/render_options.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "cli/help_text.h"
#include "figure/kinds.h"

namespace limbrig::cli {
namespace {

std::string Words(const RenderOption& option) {
  std::string words(option.name);
  if (!option.value.empty()) words += " " + std::string(option.value);
  return words;
}

TEST(RenderOptionTable, NamesAreUniqueAndEveryRenderOptionSetsSomething) {
  std::set<std::string_view> names;
  for (const RenderOption& option : RenderOptions()) {
    SCOPED_TRACE(option.name);
    EXPECT_TRUE(option.name.starts_with("--"));
    EXPECT_TRUE(names.insert(option.name).second);
    if (!option.alias.empty()) {
      EXPECT_TRUE(names.insert(option.alias).second);
    }
    // A command of its own runs beside the render words; every other option sets something.
    EXPECT_EQ(option.set == nullptr, option.group == OptionGroup::kOwnCommand);
    EXPECT_EQ(FindRenderOption(option.name), &option);
    EXPECT_FALSE(option.help.empty());
  }
  EXPECT_EQ(FindRenderOption("--nothing"), nullptr);
  EXPECT_EQ(FindRenderOption("-h"), FindRenderOption("--help"));
}

// Every row is read the way its kind of option is: a flag takes no value, a valued option
// needs one, a command of its own is refused among a render's words.
TEST(RenderOptionTable, EveryRowIsReadAsItsKindOfOption) {
  for (const RenderOption& option : RenderOptions()) {
    const std::string name(option.name);
    SCOPED_TRACE(name);
    if (option.group == OptionGroup::kOwnCommand) {
      const ParsedRender parsed = ParseRenderWords({name, "GAME", "2", "out.png"});
      EXPECT_EQ(parsed.error, "option " + name + " is not for batch lines: run 'limbrig-render " +
                                  Words(option) + "' on its own");
    } else if (option.value.empty()) {
      EXPECT_EQ(ParseRenderWords({name + "=1", "GAME", "2", "out.png"}).error,
                "option " + name + " takes no value");
    } else {
      EXPECT_EQ(ParseRenderWords({name}).error, "option " + name + " needs a value");
    }
  }
}

// What a handful of rows set, each through its own handler.
TEST(RenderOptionTable, EachOptionSetsItsOwnPartOfTheJob) {
  const ParsedRender parsed = ParseRenderWords(
      {"--female",      "--species", "grendel",  "--age=baby", "--pose",  "head=15", "--adjust",
       "left-arm=3,-2", "--hide",    "body",     "--trim",     "head=12", "--scale", "4",
       "--format",      "BMP",       "--strict", "--joints",   "GAME",    "ABCD",    "out.png"});
  ASSERT_TRUE(parsed.job) << parsed.error;
  const RenderJob& job = *parsed.job;
  EXPECT_TRUE(job.request.female);
  EXPECT_EQ(job.request.species, 1);
  EXPECT_EQ(job.request.age, 0);
  EXPECT_EQ(job.parts.PartPose[1], 15);
  EXPECT_EQ(job.parts.PartXadj[10], 3);
  EXPECT_EQ(job.parts.PartYadj[10], -2);
  EXPECT_EQ(job.parts.PartVisible[2], 0);
  EXPECT_EQ(job.parts.PartTrimColor[1], 12);
  EXPECT_EQ(job.scale, 4);
  EXPECT_EQ(job.format, exporter::PictureFormat::kBmp);  // --format wins over the extension
  EXPECT_TRUE(job.strict);
  EXPECT_TRUE(job.joints);
  EXPECT_FALSE(job.explain);

  const ParsedRender sheet =
      ParseRenderWords({"--sheet", "heads", "--columns", "13", "GAME", "2", "out.png"});
  ASSERT_TRUE(sheet.job) << sheet.error;
  EXPECT_EQ(sheet.job->cells->kind, pictures::SheetKind::kHeads);
  EXPECT_FALSE(sheet.job->cells->animate);
  EXPECT_EQ(sheet.job->columns, 13);
  const ParsedRender animation =
      ParseRenderWords({"--animate", "poses", "--frame-ms", "120", "GAME", "2", "out.gif"});
  ASSERT_TRUE(animation.job) << animation.error;
  EXPECT_TRUE(animation.job->cells->animate);
  EXPECT_EQ(animation.job->frameMs, 120);
  const ParsedRender explained = ParseRenderWords({"--explain", "--json", "GAME", "2", "o.png"});
  ASSERT_TRUE(explained.job) << explained.error;
  EXPECT_TRUE(explained.job->explain && explained.job->json);
}

// The option lines of --help: each row's name, alias and value at the start of a line, its
// text from column 22, and its further lines in that column.
TEST(RenderOptionTable, HelpShowsEveryRowInTableOrderFromItsText) {
  const std::string help(HelpText());
  std::size_t previous = 0;
  for (const RenderOption& option : RenderOptions()) {
    SCOPED_TRACE(option.name);
    std::string label = "\n  " + std::string(option.name);
    if (!option.alias.empty()) label += ", " + std::string(option.alias);
    if (!option.value.empty()) label += " " + std::string(option.value);
    label.resize(23, ' ');
    const std::size_t at = help.find(label);
    ASSERT_NE(at, std::string::npos);
    EXPECT_GT(at, previous);
    previous = at;
    const std::string_view text(option.help);
    const std::string firstLine(text.substr(0, text.find('\n')));
    if (firstLine.find('{') == std::string::npos) {
      EXPECT_EQ(help.substr(at + label.size(), firstLine.size()), firstLine);
    }
    if (const std::size_t newline = text.find('\n'); newline != std::string_view::npos) {
      const std::string second(
          text.substr(newline + 1, text.find('\n', newline + 1) - newline - 1));
      EXPECT_NE(help.find("\n" + std::string(22, ' ') + second + "\n", at), std::string::npos);
    }
  }
  EXPECT_NE(help.find("  --format F          png, bmp, spr or gif: the file type"),
            std::string::npos);
  EXPECT_EQ(help.find('{'), std::string::npos);
}

// The help writes the ages and species in words; they follow the one table of each.
TEST(RenderOptionHelp, NamesEveryAgeAndSpeciesTheOptionsTake) {
  std::string words;
  std::string numbers;
  std::string sheetWords;
  for (std::size_t i = 0; i < figure::kAges.size(); ++i) {
    const bool last = i + 1 == figure::kAges.size();
    const std::string comma = i == 0 ? "" : ", ";
    words += (last ? " or " : comma) + figure::AgeWord(figure::kAges[i]);
    numbers += (last ? " or " : comma) + std::to_string(figure::kAges[i].number);
    sheetWords += (last ? " and " : comma) + figure::AgeWord(figure::kAges[i]);
  }
  const std::string help(HelpText());
  EXPECT_NE(help.find(words + ", or the age number"), std::string::npos) << words;
  EXPECT_NE(help.find(numbers + " (default: adult)"), std::string::npos) << numbers;
  EXPECT_NE(help.find("ages    " + sheetWords + "\n"), std::string::npos) << sheetWords;
  std::string named;
  for (int species : {0, 1}) {
    std::string name(figure::SpeciesName(species));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    named += (species == 0 ? "" : " or ") + name;
  }
  EXPECT_NE(help.find("0 to " + std::to_string(figure::kSpeciesCount - 1) + ", or " + named),
            std::string::npos)
      << named;
}

}  // namespace
}  // namespace limbrig::cli
