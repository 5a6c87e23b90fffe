// Annotation texts longer than the 40 bytes EDFlib keeps: written as pieces at a
// character's edge, read back whole.
#include <edflib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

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

// A short run with many events: the file gets the annotation signals that keep every
// piece, whatever their onsets.
TEST(EdfAnnotationsTest, EveryPieceFitsInTheSignalsWorkedOut) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("velqor-annotations-" + std::to_string(::getpid()) + ".edf")).string();
  for (const int records : {1, 3, 10}) {
    std::vector<std::string> texts;
    for (int a = 0; a < 2 * records + 1; ++a) texts.push_back(a % 3 ? "Page " + std::to_string(a) : std::string(90, 'n'));
    const int handle = edfopen_file_writeonly(path.c_str(), EDFLIB_FILETYPE_EDFPLUS, 1);
    ASSERT_GE(handle, 0);
    ASSERT_EQ(edf_set_samplefrequency(handle, 0, 128), 0);
    ASSERT_EQ(edf_set_digital_minimum(handle, 0, -100), 0);
    ASSERT_EQ(edf_set_digital_maximum(handle, 0, 100), 0);
    ASSERT_EQ(edf_set_physical_minimum(handle, 0, -100), 0);
    ASSERT_EQ(edf_set_physical_maximum(handle, 0, 100), 0);
    ASSERT_EQ(edf_set_number_of_annotation_signals(handle, AnnotationSignalsFor(texts, records)), 0);
    std::vector<int> samples(128, 0);
    for (int r = 0; r < records; ++r) ASSERT_EQ(edfwrite_digital_samples(handle, samples.data()), 0);
    for (size_t a = 0; a < texts.size(); ++a)
      ASSERT_TRUE(WriteAnnotation(handle, (a % 2 ? 0 : records * 10000LL - 1), -1, texts[a]));
    ASSERT_EQ(edfclose_file(handle), 0);
    edf_hdr_struct hdr{};
    ASSERT_EQ(edfopen_file_readonly(path.c_str(), &hdr, EDFLIB_READ_ALL_ANNOTATIONS), 0);
    long long pieces = 0;
    for (const std::string& t : texts) pieces += static_cast<long long>(AnnotationPieces(t).size());
    EXPECT_EQ(hdr.annotations_in_file, pieces) << records << " records";
    edfclose_file(hdr.handle);
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace velqor
