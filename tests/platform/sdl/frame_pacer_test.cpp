// The pacer trusts a present only once it has seen it wait, and keeps frames on a steady timeline.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_front_end.hpp"

namespace gelmo {
namespace {

constexpr double kPeriod = 1.0 / 60.0;

TEST(FramePacer, TrustsThePresentOnlyAfterSeeingItWaitAFewTimesInARow) {
  struct Case {
    const char* what;
    std::vector<double> presents;  // seconds each present took
    bool paces;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing seen yet", {}, false},
      {"presents that return at once (a vsync flag the driver ignores)", {0.0002, 0.0001, 0.0003, 0.0002}, false},
      {"presents that wait for the display", {0.014, 0.015, 0.013}, true},
      {"waits, but the last one did not", {0.014, 0.015, 0.013, 0.0002}, false},
      {"one long present among quick ones", {0.0002, 0.02, 0.0002, 0.0002}, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    FramePacer pacer;
    for (double p : c.presents) pacer.SawPresent(p, kPeriod);
    EXPECT_EQ(pacer.presentPaces(), c.paces) << c.what;
  }
}

TEST(FramePacer, FramesAreDueOnePeriodApartAndALongFrameRestartsTheTimeline) {
  FramePacer pacer;
  // On time, and a little late: the next frame is due a period after the last deadline, so a
  // late wake-up is made up rather than carried on.
  EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.0, 1.005, kPeriod), 1.0 + kPeriod);
  EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.0, 1.0 + kPeriod * 1.5, kPeriod), 1.0 + kPeriod);
  // A frame that took several periods: due now, not a burst of catch-up frames.
  EXPECT_DOUBLE_EQ(pacer.NextDeadline(1.0, 1.1, kPeriod), 1.1);
}

}  // namespace
}  // namespace gelmo
