// The short soak: four simulated minutes as a string of whole runs (the bot gives up fifteen
// seconds into each), with the checks of tools/run_soak.hpp. scripts/bench plays two hours.
#include <gtest/gtest.h>

#include <cstdio>

#include "tools/run_soak.hpp"

namespace gelmo::testing {
namespace {

TEST(SoakTest, ManyShortRunsStayBoundedAndPayWhatTheirEndsScored) {
  SoakResult r = RunSoak(31, 240, 15);
  EXPECT_TRUE(r.problems.empty()) << Describe(r);
  EXPECT_GE(r.stats.finishedRuns, 4u) << Describe(r);
  std::printf("soak: %s\n", Describe(r).c_str());
}

}  // namespace
}  // namespace gelmo::testing
