// The feedback smoothings at every lane width against the textbook chain: each value
// from the one before it, with Divided's double division and the FixedDecimal product.
#include "analysis/chain_smoothing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/fixed_math.h"
#include "analysis/lanes.h"
#include "lane_width.h"

namespace velqor {
namespace {

using Samples = std::vector<FixedDecimal>;  // 0..n + 1, the ends copied

void Reference(Samples& x, int n, FixedDecimal w, double d) {
  for (int i = 1; i <= n; ++i) x[i] = FixedDecimal::FromDouble((x[i] + w * x[i + 1] + w * x[i - 1]).ToDouble() / d);
}

Samples Block(std::vector<int64_t> counts) {
  Samples x;
  x.push_back(FixedDecimal::FromRaw(counts.front()));
  for (const int64_t c : counts) x.push_back(FixedDecimal::FromRaw(c));
  x.push_back(FixedDecimal::FromRaw(counts.back()));
  return x;
}

// Blocks of 128 samples: instrument bytes (whole units), the full 0..255 swing, counts
// whose sums fall on the exact halves where Divided's double decides (c ≡ 3 mod 6 for
// 1.2, c ≡ 4 mod 8 for 1.6), negative values, values past the lanes' exact range, where
// the scalar form does the block, and one such value in the middle of bytes.
std::vector<Samples> Fixtures() {
  std::mt19937_64 rng(31);
  std::vector<Samples> all;
  std::uniform_int_distribution<int64_t> byte(0, 255), wide(-3000000, 3000000), huge(-(int64_t{1} << 46), int64_t{1} << 46);
  std::vector<int64_t> bytes, swing, halves, negative, large, beyond;
  for (int i = 0; i < 128; ++i) {
    bytes.push_back(byte(rng) * 10000);
    swing.push_back(i % 2 ? 2550000 : 0);
    halves.push_back(1280000 + 24 * (i % 40) + (i % 3 ? 3 : 4));
    negative.push_back(wide(rng));
    large.push_back(huge(rng));
    beyond.push_back(i == 77 ? int64_t{1} << 52 : byte(rng) * 10000);
  }
  for (const auto& counts : {bytes, swing, halves, negative, large, beyond}) all.push_back(Block(counts));
  return all;
}

struct Filter {
  FixedDecimal w;
  double d;
  bool sixFifths;
};

void Smooth(const Filter& f, Samples& a, Samples& b) {
  if (f.sixFifths)
    SmoothChannels<6, 5>(a.data(), b.data(), 128, f.w, f.d);
  else
    SmoothChannels<8, 5>(a.data(), b.data(), 128, f.w, f.d);
}

class ChainSmoothingLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(ChainSmoothingLanes);

TEST_P(ChainSmoothingLanes, GiveTheTextbookChain) {
  const Filter filters[] = {{FixedDecimal::FromRaw(1000), 1.2, true}, {FixedDecimal::FromRaw(3000), 1.6, false}};
  const std::vector<Samples> blocks = Fixtures();
  for (const Filter& f : filters) {
    for (size_t i = 0; i < blocks.size(); ++i) {
      // Each block as channel one and the next as channel two: a block the lanes refuse
      // sends its partner to the scalar form too.
      Samples a = blocks[i], b = blocks[(i + 1) % blocks.size()], wantA = a, wantB = b;
      Reference(wantA, 128, f.w, f.d);
      Reference(wantB, 128, f.w, f.d);
      Smooth(f, a, b);
      for (int k = 1; k <= 128; ++k) {
        ASSERT_EQ(a[k].Raw(), wantA[k].Raw()) << "block " << i << " sample " << k << " w " << f.w.Raw();
        ASSERT_EQ(b[k].Raw(), wantB[k].Raw()) << "block " << i + 1 << " sample " << k << " w " << f.w.Raw();
      }
    }
  }
}

using Floats = std::vector<float>;  // 0..n + 1, the ends copied

void FloatReference(Floats& x, int n) {
  for (int i = 1; i <= n; ++i)
    x[i] = static_cast<float>((static_cast<double>(x[i]) + 0.3 * static_cast<double>(x[i - 1]) +
                               0.3 * static_cast<double>(x[i + 1])) / 1.6);
}

// Blocks of 256 samples as the analysis repair gets them: one-decimal values around the
// zero line, whole bytes, values that cross 128 and 64 (where the float step halves),
// small values crossing zero, a constant block, and blocks with an infinity or a NaN,
// which the lanes leave to the scalar form.
std::vector<Floats> FloatFixtures() {
  std::mt19937_64 rng(37);
  std::uniform_int_distribution<int> tenths(880, 1680), byte(0, 255);
  std::uniform_real_distribution<float> small(-1e-3f, 1e-3f);
  std::vector<Floats> all;
  for (int kind = 0; kind < 7; ++kind) {
    Floats x(258);
    for (int i = 1; i <= 256; ++i) {
      switch (kind) {
        case 0: x[i] = static_cast<float>(tenths(rng) / 10.0); break;
        case 1: x[i] = static_cast<float>(byte(rng)); break;
        case 2: x[i] = i % 2 ? 127.99f : (i % 3 ? 128.0f : 64.0f); break;
        case 3: x[i] = small(rng); break;
        case 4: x[i] = 128.0f; break;
        case 5: x[i] = i == 100 ? std::numeric_limits<float>::infinity() : static_cast<float>(byte(rng)); break;
        default: x[i] = i == 200 ? std::nanf("") : static_cast<float>(byte(rng)); break;
      }
    }
    x[0] = x[1];
    x[257] = x[256];
    all.push_back(x);
  }
  return all;
}

TEST_P(ChainSmoothingLanes, FloatChainsGiveTheTextbookChain) {
  const std::vector<Floats> blocks = FloatFixtures();
  for (size_t i = 0; i < blocks.size(); ++i) {
    Floats a = blocks[i], b = blocks[(i + 1) % blocks.size()], wantA = a, wantB = b;
    FloatReference(wantA, 256);
    FloatReference(wantB, 256);
    SmoothFloatChannels(a.data(), b.data(), 256);
    ASSERT_EQ(std::memcmp(a.data(), wantA.data(), a.size() * sizeof(float)), 0) << "block " << i;
    ASSERT_EQ(std::memcmp(b.data(), wantB.data(), b.size() * sizeof(float)), 0) << "block " << i + 1;
  }
}

}  // namespace
}  // namespace velqor
