// Annotation texts longer than the 40 bytes EDFlib keeps: written as pieces at a
// character's edge, read back whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edf/edf_annotations.h"

namespace velqor {
namespace {

std::string Joined(const std::vector<std::string>& pieces) {
  std::string text = pieces.front();
  for (size_t i = 1; i < pieces.size(); ++i) {
    EXPECT_TRUE(ContinuesPiece(text, pieces[i])) << i;
    text = JoinPieces(text, pieces[i]);
  }
  return text;
}

TEST(EdfAnnotationsTest, LongTextsGoInPiecesAtCharacterEdgesAndComeBackWhole) {
  const std::string accented = "\xC3\xA0\xC3\xA8\xC3\xAC";  // three two-byte letters
  const struct {
    std::string text;
    size_t pieces;
  } cases[] = {
      {"", 1},
      {"Note: occhi chiusi", 1},
      {std::string(40, 'x'), 1},
      {std::string(41, 'x'), 2},
      {std::string(36, 'x') + accented + std::string(40, 'y'), 3},  // a letter on the first cut
      {std::string(200, 'z'), 6},
      {"Note: " + accented + accented + accented + accented + accented + accented + accented, 2},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> pieces = AnnotationPieces(c.text);
    EXPECT_EQ(pieces.size(), c.pieces) << c.text;
    for (const std::string& p : pieces) {
      EXPECT_LE(p.size(), kEdfAnnotationBytes) << p;
      // No piece starts inside a letter.
      if (!p.empty()) {
        EXPECT_NE(static_cast<unsigned char>(p.front()) & 0xC0, 0x80) << p;
      }
    }
    EXPECT_EQ(Joined(pieces), c.text);
  }
  // A text that merely ends with the mark is not joined with an unrelated next one.
  EXPECT_FALSE(ContinuesPiece("fine\xE2\x80\xA6", "Page 2"));
}

}  // namespace
}  // namespace velqor
