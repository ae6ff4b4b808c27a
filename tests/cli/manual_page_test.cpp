// The manual page of limbrig-render keeps up with the program: every option its --help shows
// has an entry of its own.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/render_runner.h"

namespace limbrig::clitest {
namespace {

// The options a help text lists at the start of a line: "  --pose PART=N   the pose...".
std::set<std::string> OptionsOfHelp(const std::string& help) {
  std::set<std::string> options;
  const std::regex option(R"((^|\n) +(--[a-z][a-z-]*))");
  for (auto it = std::sregex_iterator(help.begin(), help.end(), option);
       it != std::sregex_iterator(); ++it) {
    options.insert((*it)[2]);
  }
  return options;
}

std::string ManualPage() {
  std::ifstream in(LIMBRIG_RENDER_MANUAL_PAGE);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An entry is a tagged paragraph whose tag starts with the option, its hyphens written "\-":
// ".TP" and then ".B \-\-female", ".BI \-\-age " A"" or ".BR \-h ", " \-\-help".
bool HasEntry(const std::string& page, const std::string& option) {
  const std::string roff = std::regex_replace(option, std::regex("-"), R"(\-)");
  for (const char* macro : {".B ", ".BI ", ".BR "}) {
    for (const char* after : {"\n", " "}) {
      if (page.find(".TP\n" + std::string(macro) + roff + after) != std::string::npos) return true;
    }
  }
  return false;
}

TEST(ManualPage, HasAnEntryForEveryOptionOfTheHelp) {
  const std::set<std::string> options = OptionsOfHelp(RunRender({"--help"}).out);
  ASSERT_GE(options.size(), 10u);  // the help was read
  const std::string page = ManualPage();
  ASSERT_FALSE(page.empty()) << LIMBRIG_RENDER_MANUAL_PAGE;
  for (const std::string& option : options) {
    EXPECT_TRUE(HasEntry(page, option)) << option << " has no entry in the manual page";
  }
}

}  // namespace
}  // namespace limbrig::clitest
