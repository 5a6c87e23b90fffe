// The long recording's list of good samples eight floats at a time: the kept ones of each
// eight moved to the front of the vector (a permutation looked up by the mask of kept
// lanes), stored at the list's end, which moves on by their number.
#include <array>
#include <cstdint>

#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx2.h"

#pragma GCC target("avx2,fma")

namespace velqor::avx2 {
namespace {

// For each mask of eight lanes: the kept lanes' numbers in order, three bits each from bit 0,
// and how many they are in bits 24 to 27.
struct Compaction {
  std::array<uint32_t, 256> packed{};
  Compaction() {
    for (uint32_t mask = 0; mask < 256; ++mask) {
      uint32_t p = 0, kept = 0;
      for (uint32_t lane = 0; lane < 8; ++lane)
        if (mask & (1u << lane)) p |= lane << (3 * kept++);
      packed[mask] = p | kept << 24;
    }
  }
};

}  // namespace

int KeepSmallSamples(const float* x, int count, float keepBelow, float limit, float* kept, int& keptCount,
                     bool& beyond) {
  static const Compaction table;
  const __m256 magnitude = _mm256_castsi256_ps(_mm256_set1_epi32(0x7FFFFFFF));
  const __m256i shifts = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
  __m256 past = _mm256_setzero_ps();
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256 v = _mm256_loadu_ps(x + i);
    const __m256 a = _mm256_and_ps(v, magnitude);
    const int keep = _mm256_movemask_ps(_mm256_cmp_ps(a, _mm256_set1_ps(keepBelow), _CMP_LT_OQ));
    const uint32_t p = table.packed[static_cast<size_t>(keep)];
    past = _mm256_or_ps(past, _mm256_cmp_ps(a, _mm256_set1_ps(limit), _CMP_GT_OQ));
    const __m256i lanes = _mm256_srlv_epi32(_mm256_set1_epi32(static_cast<int>(p)), shifts);
    _mm256_storeu_ps(kept + keptCount, _mm256_permutevar8x32_ps(v, lanes));
    keptCount += static_cast<int>(p >> 24);
  }
  beyond |= _mm256_movemask_ps(past) != 0;
  return i;
}

}  // namespace velqor::avx2
