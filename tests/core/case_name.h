#pragma once

#include <gtest/gtest.h>

#include <string>

namespace limbrig::testsupport {

// Names each case of a parameterised test after its `what` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const testing::TestParamInfo<Case>& param) const {
    return param.param.what;
  }
};

}  // namespace limbrig::testsupport
