#pragma once
// Tests of the lane forms, run once at each width the kernels have: 8, 4 and 2 lanes. A
// width wider than the processor's is skipped with the reason, instead of running the
// narrower form again under its name.
#include <string>

#include <gtest/gtest.h>

#include "analysis/lanes.h"

namespace velqor::testing {

class AtEachLaneWidth : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (GetParam() > LanesAvailable())
      GTEST_SKIP() << "this processor has no " << GetParam() << " lanes (its widest: " << LanesAvailable() << ")";
    LimitLanes(GetParam());
  }
  void TearDown() override { LimitLanes(before_); }

 private:
  const int before_ = LanesInUse();
};

inline std::string LanesName(const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Lanes"; }

}  // namespace velqor::testing

// The suite (a class derived from AtEachLaneWidth) at 8, 4 and 2 lanes.
#define VELQOR_AT_EACH_LANE_WIDTH(suite) \
  INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(8, 4, 2), ::velqor::testing::LanesName)
