/*
 * Pins the request, link-test and stop frames to literal bytes, then checks the checksum rule that
 * a request's validity rests on.
 */
#include "device/frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace velqor {
namespace {

// Widened to int so that frames compare with plain number lists and failures print numbers, not
// characters.
template <std::size_t N>
std::vector<int> V(const std::array<uint8_t, N>& a) {
  return std::vector<int>(a.begin(), a.end());
}

TEST(Frames, RequestFramesOfTheThreeWindowsByteForByte) {
  struct Case { uint8_t rate, code; std::vector<int> bytes; };
  const Case cases[] = {
      {128, 65, {0x53, 0x01, 0x02, 0x80, 0x41, 0x08, 0x42, 0x9F}},
      {128, 32, {0x53, 0x01, 0x02, 0x80, 0x20, 0x08, 0x42, 0xC0}},
      {120, 150, {0x53, 0x01, 0x02, 0x78, 0x96, 0x08, 0x42, 0x52}},
  };
  for (const Case& c : cases) {
    const auto f = DeviceRequest(c.rate, c.code);
    EXPECT_EQ(V(f), c.bytes) << int(c.code);
    // The last byte brings the sum to a multiple of 256: in the first case the other seven add up
    // to 353, and 353 + 0x9F (159) = 512.
    int sum = 0;
    for (uint8_t b : f) sum += b;
    EXPECT_EQ(sum % 256, 0);
    EXPECT_TRUE(IsValidDeviceRequest(f.data()));
  }
}

TEST(Frames, LinkTestAndStopCommand) {
  EXPECT_EQ(V(LinkTestFrame()), (std::vector<int>{0x54, 0x45, 0x53, 0x54, 0xC0}));
  EXPECT_EQ(V(StopCommand()), (std::vector<int>{0xFF, 0x01}));
}

TEST(Frames, ChecksumWrapsAndAnyChangedByteInvalidatesARequest) {
  const uint8_t zeros[3] = {0, 0, 0};
  EXPECT_EQ(FrameChecksum(zeros, 3), 0);
  const uint8_t big[7] = {255, 255, 255, 255, 255, 255, 255};  // 1785 -> -1785 & 0xFF = 7
  EXPECT_EQ(FrameChecksum(big, 7), 7);
  const auto good = DeviceRequest(128, 65);
  for (std::size_t i = 0; i < good.size(); ++i) {
    auto bad = good;
    // Flipping one bit shifts the sum by 16 either way, so it can't stay a multiple of 256.
    bad[i] ^= 0x10;
    EXPECT_FALSE(IsValidDeviceRequest(bad.data())) << i;
  }
  // Four pairs per unit of length code: 65 * 4 = 260.
  EXPECT_EQ(PairsForLengthCode(65), 260);
  EXPECT_EQ(PairsForLengthCode(150), 600);
}

}  // namespace
}  // namespace velqor
