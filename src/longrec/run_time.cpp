/*
 * Splits a tick count into minutes and seconds; at two seconds a tick, 45 ticks give 1:30.
 */
#include "longrec/run_time.h"

#include "common/instrument.h"

namespace velqor {

RunTime ElapsedTime(int64_t ticks) {
  const int64_t totalSeconds = ticks * instrument::kLongRecordingSecondsPerTick;
  return {totalSeconds / 60, static_cast<int>(totalSeconds % 60)};
}

}  // namespace velqor
