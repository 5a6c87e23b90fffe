// The port's line settings as the windows give them ("19200,N,8,1"), read the same for
// every serial backend.
#include <gtest/gtest.h>

#include "platform/serial_port.h"

namespace velqor {
namespace {

// The rows cover all five parity letters, data bits 5 to 8 and the three stop values; the second
// also shows blanks dropped and " e " read as 'E'.
TEST(LineSettings, WellFormedSettingsAreReadWhole) {
  struct Case { const char* text; int baud; char parity; int bits; LineSettings::StopBits stop; };
  const Case cases[] = {
      {"19200,N,8,1", 19200, 'N', 8, LineSettings::StopBits::One},
      {" 9600 , e , 7 , 2 ", 9600, 'E', 7, LineSettings::StopBits::Two},
      {"1200,o,5,1.5", 1200, 'O', 5, LineSettings::StopBits::OneAndHalf},
      {"300,M,6,1", 300, 'M', 6, LineSettings::StopBits::One},
      {"110,S,8,2", 110, 'S', 8, LineSettings::StopBits::Two},
  };
  for (const Case& c : cases) {
    LineSettings l;
    // ASSERT ends the test at a refused row, as its fields would mean nothing.
    ASSERT_TRUE(ParseLineSettings(c.text, l)) << c.text;
    EXPECT_EQ(l.baud, c.baud) << c.text;
    EXPECT_EQ(l.parity, c.parity) << c.text;
    EXPECT_EQ(l.dataBits, c.bits) << c.text;
    EXPECT_EQ(l.stopBits, c.stop) << c.text;
  }
}

TEST(LineSettings, MalformedSettingsAreRefusedAndChangeNothing) {
  // Data bits 4 and 9 lie just outside the accepted 5 to 8.
  for (const char* text : {"", "19200,N,8", "19200,N,8,1,0", "0,N,8,1", "-9600,N,8,1", "fast,N,8,1", "19200,X,8,1",
                           "19200,NE,8,1", "19200,,8,1", "19200,N,4,1", "19200,N,9,1", "19200,N,8,3", "19200,N,8,"}) {
    LineSettings l;
    // No text holds 42, so storing the baud before checking later fields shows: "19200,N,8,3"
    // would leave 19200.
    l.baud = 42;
    EXPECT_FALSE(ParseLineSettings(text, l)) << text;
    EXPECT_EQ(l.baud, 42) << text;
  }
}

}  // namespace
}  // namespace velqor
