/*
 * Picks how many lanes the kernels run with: the processor is probed once, the environment may
 * narrow that once, and the result sits in one atomic that LimitLanes can replace later.
 */
#include "analysis/lanes.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace velqor {
namespace {

int Detected() {
#if defined(VELQOR_WIDE_LANES)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq")) return 8;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return 4;
#endif
  return 2;
}

int Narrowed(int widest) { return widest < LanesAvailable() ? widest : LanesAvailable(); }

// VELQOR_LANES when it names a width; anything else leaves the processor's.
int FromEnvironment() {
  const char* asked = std::getenv("VELQOR_LANES");
  // Only the exact strings count, so "16" or "4 " is ignored.
  if (asked && (!std::strcmp(asked, "2") || !std::strcmp(asked, "4") || !std::strcmp(asked, "8")))
    return Narrowed(std::atoi(asked));
  return LanesAvailable();
}

std::atomic<int>& Width() {
  static std::atomic<int> width{FromEnvironment()};
  return width;
}

}  // namespace

int LanesAvailable() {
  static const int available = Detected();
  return available;
}

int LanesInUse() { return Width().load(std::memory_order_relaxed); }

// Bounded by the processor alone, so it can also widen what VELQOR_LANES narrowed; 0 becomes 2.
void LimitLanes(int widest) { Width().store(Narrowed(widest < 2 ? 2 : widest), std::memory_order_relaxed); }

}  // namespace velqor
