#include "proof/run_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "proof/run_idle.h"

namespace quorvex {
namespace {

TEST(RunProgress, FractionPercentAndText) {
  struct Case {
    ProgressInput in;
    float last;
    float fraction;
    int percent;
    const char* text;
  };
  const Case cases[] = {
      // Half of 10,000 characters after 1 s: 5 characters per ms, 1 s left.
      {{5100, 100, 10100, 0.01f, 10000, 1000}, 0, 0.5f, 50, "1800.00万字/小时,完成50%,剩余1秒"},
      // At or before the start: 0.01, shown as 0 per cent.
      {{100, 100, 10100, 0.01f, 10000, 1000}, 0, 0.01f, 0, nullptr},
      {{50, 100, 10100, 0.001f, 10000, 1000}, 0, 0.001f, 0, nullptr},
      // Position 0: the previous step's fraction.
      {{0, 100, 10100, 0.01f, 10000, 1000}, 0.25f, 0.25f, 25, nullptr},
      // Nothing after the start: no division by zero.
      {{100, 100, 100, 0.01f, 10000, 1000}, 0, 1.0f, 100, "3600.00万字/小时,完成100%,剩余0秒"},
      // Past the end: at most 1.
      {{20000, 0, 10000, 0.01f, 10, 1000}, 0, 1.0f, 100, nullptr},
      // Within the first millisecond, and a text of no characters.
      {{5000, 0, 10000, 0.01f, 10000, 0}, 0, 0.5f, 50, "1800000.00万字/小时,完成50%,剩余0秒"},
      {{5000, 0, 10000, 0.01f, 0, 1000}, 0, 0.5f, 50, "0.00万字/小时,完成50%,剩余0秒"},
      // A NaN carried over shows as 0.
      {{0, 0, 10000, 0.01f, 10000, 1000}, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in.position);
    const Progress p = PageProgress(c.in, c.last);
    EXPECT_FLOAT_EQ(p.fraction, c.fraction);
    EXPECT_EQ(p.percent, c.percent);
    EXPECT_TRUE(std::isfinite(p.speed));
    EXPECT_GE(p.remaining_s, 0);
    if (c.text) {
      EXPECT_EQ(p.Text(), c.text);
    }
  }
}

TEST(RunProgress, MinutesFromSixtySecondsOn) {
  // f = 0.5 after t ms: remaining = t / 1000 seconds.
  ProgressInput in{5000, 0, 10000, 0.01f, 10000, 59000};
  EXPECT_EQ(PageProgress(in, 0).Text(), "30.51万字/小时,完成50%,剩余59秒");
  in.elapsed_ms = 60000;
  EXPECT_EQ(PageProgress(in, 0).Text(), "30.00万字/小时,完成50%,剩余1分0秒");
  in.elapsed_ms = 0xFFFFFFFFu;  // bounded, whatever the clock says
  EXPECT_GE(PageProgress(in, 0).remaining_s, 0);
}

TEST(RunProgress, SourcePassByLines) {
  EXPECT_FLOAT_EQ(SourceProgress(50, 200, 1000, 100).fraction, 0.25f);
  EXPECT_FLOAT_EQ(SourceProgress(0, 200, 1000, 100).fraction, 0.01f);
  EXPECT_FLOAT_EQ(SourceProgress(3, 0, 1000, 100).fraction, 1.0f);  // no lines count as one
}

TEST(RunIdle, OneActionPerTurnInOrder) {
  struct Case {
    bool checking, batch, repaint;
    IdleAction action;
  };
  const Case cases[] = {
      {true, true, true, IdleAction::kCheckStep},  {false, true, true, IdleAction::kBatchStep},
      {false, false, true, IdleAction::kRepaint},  {false, false, false, IdleAction::kNothing},
      {true, false, false, IdleAction::kCheckStep},
  };
  for (const Case& c : cases) EXPECT_EQ(DecideIdle(c.checking, c.batch, c.repaint), c.action);
}

}  // namespace
}  // namespace quorvex
