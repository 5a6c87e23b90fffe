#pragma once
// How many values the analysis kernels take at once. Each kernel has a plain form (two
// lanes, SSE2, which every x86-64 processor has; one value at a time elsewhere) and,
// on x86-64, a four-lane form (AVX2 with FMA) and an eight-lane form (AVX-512 F and DQ) in files
// of their own. Every width gives the same bits.
namespace velqor {

#if defined(__SSE2__) && defined(__GNUC__) && defined(__x86_64__)
#define VELQOR_WIDE_LANES 1  // the four- and eight-lane forms are built, and chosen at run time
#endif

// The widest lanes this processor has: 8, 4 or 2 (see above for the instructions each needs).
int LanesAvailable();

// The width the kernels use: LanesAvailable(), or narrower where the environment's
// VELQOR_LANES (2, 4 or 8, read once) asks for it, so that benchmarks and the suite can
// be run at each width on one machine.
int LanesInUse();

// Sets the width in use to widest, or to LanesAvailable() where that is narrower; for
// tests and benchmarks, between runs of the kernels.
void LimitLanes(int widest);

}  // namespace velqor
