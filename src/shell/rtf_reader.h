#pragma once
// Reads the manuals' rich text documents: paragraphs of text runs with bold, italic,
// underline, size, colour and paragraph alignment. Everything else a word processor
// may write (fonts, styles, pictures, fields' instructions, document information) is
// passed over. No Qt, so it can be fuzzed on its own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velqor {

struct RtfColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool automatic = true;  // the table's "auto" entry: the text's default colour
};

struct RtfRun {
  std::string text;  // UTF-8; a line break inside the paragraph is '\n'
  bool bold = false, italic = false, underline = false;
  int halfPoints = 24;
  int colour = 0;  // index into the colour table, 0 = automatic
};

enum class RtfAlignment { Left, Centre, Right, Justified };

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlignment alignment = RtfAlignment::Left;
};

struct RtfDocument {
  bool isRtf = false;     // the text starts with "{\rtf"
  bool complete = false;  // the outer group was closed
  std::vector<RtfParagraph> paragraphs;
  std::vector<RtfColour> colours;
  std::string PlainText() const;  // paragraphs joined by '\n'
};

RtfDocument ReadRtf(std::string_view text);

}  // namespace velqor
