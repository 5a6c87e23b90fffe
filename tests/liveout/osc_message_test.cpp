/*
 * Compares the encoder with byte sequences put together by hand, and gives the same bytes to the
 * decoder. Because the decoder reads the expected bytes and not the encoder's output, a mistake
 * shared by both cannot cancel out.
 */
#include "liveout/osc_message.h"

#include <gtest/gtest.h>

namespace velqor {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(OscMessage, EncodesAddressTagsAndBigEndianFloatsWithPadding) {
  struct Case {
    std::string address;
    std::vector<float> arguments;
    Bytes expected;
  };
  // The lengths cover the padding: "/a" needs two zeros to reach four bytes, while "/abc" already
  // fills four and still gets four more. Floats are big-endian, so 1.0 is 3f 80 00 00.
  const Case cases[] = {
      // Strings always end in at least one zero, then pad to four.
      {"/a", {}, Join({Text("/a"), {0, 0}, Text(","), {0, 0, 0}})},
      {"/abc", {1.0f}, Join({Text("/abc"), {0, 0, 0, 0}, Text(",f"), {0, 0}, {0x3f, 0x80, 0, 0}})},
      {"/velquor/feedback",
       {2.5f, -1.0f, 0.0f, 600.0f},
       Join({Text("/velquor/feedback"), {0, 0, 0}, Text(",ffff"), {0, 0, 0}, {0x40, 0x20, 0, 0},
             {0xbf, 0x80, 0, 0}, {0, 0, 0, 0}, {0x44, 0x16, 0, 0}})},
      {"/velquor/eeg/synchrony",
       {-0.25f},
       Join({Text("/velquor/eeg/synchrony"), {0, 0}, Text(",f"), {0, 0}, {0xbe, 0x80, 0, 0}})},
  };
  for (const Case& c : cases) {
    const Bytes bytes = EncodeOscMessage(c.address, c.arguments);
    EXPECT_EQ(bytes, c.expected) << c.address;
    std::string address;
    std::vector<float> arguments;
    ASSERT_TRUE(DecodeOscMessage(c.expected, address, arguments)) << c.address;
    EXPECT_EQ(address, c.address);
    EXPECT_EQ(arguments, c.arguments);
  }
}

// Each refused message breaks one rule. The good one has 16 bytes: 4 for the address, 4 for the
// tags and 8 for two floats; 12 bytes are too few for its tags and 20 too many.
TEST(OscMessage, DecodingRefusesWhatIsNotAFloatMessage) {
  const Bytes good = EncodeOscMessage("/x", {1.0f, 2.0f});
  const Bytes cases[] = {
      {},
      Bytes(good.begin(), good.end() - 4),                            // an argument missing
      Join({good, {0, 0, 0, 0}}),                                     // one too many
      Join({Text("/x"), {0, 0}, Text(",i"), {0, 0}, {0, 0, 0, 1}}),   // an integer argument
      Join({Text("x"), {0, 0, 0}, Text(","), {0, 0, 0}}),             // no leading slash
      Join({Text("/abc")}),                                           // no terminator
  };
  for (const Bytes& bytes : cases) {
    std::string address;
    std::vector<float> arguments;
    EXPECT_FALSE(DecodeOscMessage(bytes, address, arguments)) << bytes.size();
  }
}

}  // namespace
}  // namespace velqor
