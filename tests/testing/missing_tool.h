// A test that needs a tool or a permission this machine lacks (a display, a network namespace):
// it skips on a developer's machine, but fails under CI=true, whose set-up installs every such
// tool, so that a missing one cannot pass unnoticed.
#pragma once
#include <cstdlib>
#include <string_view>

#include <gtest/gtest.h>

namespace tavrix::testing {

inline bool running_in_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::string_view(ci) == "true";
}

}  // namespace tavrix::testing

// Returns from the calling test (or SetUp), as GTEST_SKIP() and GTEST_FAIL() do.
#define TAVRIX_SKIP_FOR_MISSING_TOOL(why)            \
  do {                                               \
    if (::tavrix::testing::running_in_ci()) {        \
      GTEST_FAIL() << "needed under CI: " << (why);  \
    } else {                                         \
      GTEST_SKIP() << (why);                         \
    }                                                \
  } while (0)
