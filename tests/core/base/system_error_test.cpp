/*
 * Checks the wording of system errors for messages: the system's own text is kept, trailing stop,
 * spaces and line end are cut, and an error without text is shown by its number.
 */
#include "base/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace limbrig::base {
namespace {

// A category whose texts end as Windows ends its messages, or say nothing.
class TestCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "test"; }
  std::string message(int value) const override {
    // Any value but 1 has no text, which is how 7 comes to be shown as "error 7".
    return value == 1 ? "The disk is full. \r\n" : "";
  }
};

TEST(SystemErrorText, IsTheSystemsReasonWithoutItsFullStopOrLineEnd) {
  // An error_code keeps only a pointer to its category, so the category must outlive the cases.
  static const TestCategory category;
  struct Case {
    std::error_code error;
    const char* text;
  };
  const Case cases[] = {
      {{EACCES, std::generic_category()}, "Permission denied"},
      {{EIO, std::system_category()}, "Input/output error"},
      {{1, category}, "The disk is full"},
      {{7, category}, "error 7"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemErrorText(c.error), c.text);
  EXPECT_EQ(ErrnoText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrnoText(EISDIR), "Is a directory");
}

}  // namespace
}  // namespace limbrig::base
