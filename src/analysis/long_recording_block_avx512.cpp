// The long recording's list of good samples sixteen floats at a time: the kept ones of each
// sixteen compressed to the front of the vector, stored at the list's end, which moves on by
// their number. (The compressing store to memory is far slower than the compress and a
// plain store on some processors.)
#include "analysis/lane_kernels.h"
#include "analysis/lanes_avx512.h"

#pragma GCC target("avx512f,avx512dq")

namespace velqor::avx512 {

int KeepSmallSamples(const float* x, int count, float keepBelow, float limit, float* kept, int& keptCount,
                     bool& beyond) {
  __mmask16 past = 0;
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m512 v = _mm512_loadu_ps(x + i);
    const __m512 a = _mm512_abs_ps(v);
    const __mmask16 keep = _mm512_cmp_ps_mask(a, _mm512_set1_ps(keepBelow), _CMP_LT_OQ);
    past |= _mm512_cmp_ps_mask(a, _mm512_set1_ps(limit), _CMP_GT_OQ);
    _mm512_storeu_ps(kept + keptCount, _mm512_maskz_compress_ps(keep, v));
    keptCount += __builtin_popcount(keep);
  }
  beyond |= past != 0;
  return i;
}

}  // namespace velqor::avx512
