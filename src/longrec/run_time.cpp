#include "longrec/run_time.h"

namespace velqor {

RunTime ElapsedTime(int64_t ticks) {
  const int64_t totalSeconds = ticks * 2;
  return {totalSeconds / 60, static_cast<int>(totalSeconds % 60)};
}

}  // namespace velqor
