#pragma once
// The elapsed time the long recording window shows: its ticks are a long recording block apart and
// counted in 64 bits, so no run wraps (72 hours are 129,600 ticks).
#include <cstdint>

namespace velqor {

struct RunTime {
  int64_t minutes = 0;
  int seconds = 0;
};

RunTime ElapsedTime(int64_t ticks);

}  // namespace velqor
