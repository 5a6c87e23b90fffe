#pragma once
// The four- and eight-lane forms of the analysis kernels: avx2:: in the *_avx2.cpp files,
// avx512:: in the *_avx512.cpp files, each beside the plain form it widens (lane_arrays.cpp,
// fixed_fft.cpp, ...), which is the reference. The plain form chooses the width once per
// call (LanesInUse) and goes on where the wide form stopped. Each lane does the plain
// form's operations in its order, so every width gives the same bits; at a value outside
// the range a wide form can take, it stops and the plain form takes over (and throws
// where it must).
#include <cstdint>

#include "analysis/lanes.h"
#include "common/fixed_decimal.h"

#if defined(VELQOR_WIDE_LANES)
namespace velqor {
namespace avx2 {
#include "analysis/lane_kernels.inc"
}  // namespace avx2
namespace avx512 {
#include "analysis/lane_kernels.inc"
}  // namespace avx512
}  // namespace velqor

// The answer of the widest form the processor has (how far it went), or none where the
// plain form does it all.
#define VELQOR_WIDEST(none, call)                                                   \
  [&] {                                                                             \
    const int inUse = LanesInUse();                                                 \
    return inUse == 8 ? avx512::call : inUse == 4 ? avx2::call : (none);            \
  }()
#else
#define VELQOR_WIDEST(none, call) (none)
#endif
