/*
 * Turns the bytes of a rich text file into an RtfDocument in one forward pass. Step takes one
 * brace, control or character at a time; a control word changes the formatting or yields a
 * character, and characters join the open paragraph until a paragraph mark moves it into the
 * document. An opening brace saves the formatting state on a stack and the closing brace restores
 * it, so formatting, hidden content and the colour table end with their group. Alignment and the
 * count of fallback characters still to drop are kept outside that stack and outlast a group.
 */
#include "shell/rtf_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "common/text_encoding.h"

namespace velqor {
namespace {

// A manual's character in the Western Windows code page; its five undefined bytes show
// as the replacement character.
char32_t FromWindows1252(unsigned char c) {
  // A result still between 0x80 and 0x9F is a control code, not a printable character: the code
  // page's real characters there lie elsewhere, as byte 0x80 is the euro sign, U+20AC.
  const char32_t cp = CodePointFromCp1252(c);
  return cp >= 0x80 && cp < 0xA0 ? 0xFFFD : cp;
}

// Groups whose content is not text of the document.
bool IsHiddenDestination(const std::string& word) {
  static const char* const kHidden[] = {
      "fonttbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer",
      "footerl", "footerr", "footerf", "footnote", "object", "fldinst", "listtable", "listoverridetable",
      "rsidtbl", "generator", "themedata", "colorschememapping", "latentstyles", "datastore",
      "xmlnstbl", "filetbl", "revtbl", "pgdsctbl", "bkmkstart", "bkmkend", "nonshppict", "shppict"};
  return std::find_if(std::begin(kHidden), std::end(kHidden), [&](const char* w) { return word == w; }) !=
         std::end(kHidden);
}

// Words that stand for one character.
char32_t SpecialCharacter(const std::string& word) {
  static const std::pair<const char*, char32_t> kWords[] = {
      {"line", '\n'},      {"tab", '\t'},         {"emdash", 0x2014}, {"endash", 0x2013},   {"bullet", 0x2022},
      {"lquote", 0x2018}, {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}};
  for (const auto& [w, c] : kWords)
    if (word == w) return c;
  // Zero means no such word, so Word can test the result directly and pass over words it does not
  // know.
  return 0;
}

struct GroupState {
  bool bold = false, italic = false, underline = false;
  int halfPoints = 24;
  int colour = 0;
  int unicodeSkip = 1;  // characters that stand for each \u character in older readers
  bool hidden = false;
  bool colourTable = false;
};

class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  RtfDocument Read() {
    // The test is on the very first bytes: with a blank before the brace the document comes back
    // empty, isRtf false.
    doc_.isRtf = s_.substr(0, 5) == "{\\rtf";
    if (!doc_.isRtf) return doc_;
    while (i_ < s_.size() && !doc_.complete) Step();
    // Text after the last \par has no mark of its own and would be lost without this.
    EndParagraph(false);
    return doc_;
  }

 private:
  void Step() {
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      // Saved before any word of the group is read, so the closing brace brings back the state
      // outside it.
      stack_.push_back(state_);
      if (s_.substr(i_, 2) == "\\*") {  // an optional destination: unknown ones are passed over
        i_ += 2;
        state_.hidden = true;
      }
    } else if (c == '}') {
      ++i_;
      if (stack_.empty()) {
        doc_.complete = true;
        return;
      }
      state_ = stack_.back();
      stack_.pop_back();
      if (stack_.empty()) doc_.complete = true;
    } else if (c == '\\') {
      ++i_;
      ControlSymbolOrWord();
    } else if (c == '\r' || c == '\n') {
      // Raw line ends only lay out the source; breaks in the text come from \par and \line.
      ++i_;
    } else {
      ++i_;
      Character(FromWindows1252(static_cast<unsigned char>(c)), true);
    }
  }

  void ControlSymbolOrWord() {
    if (i_ >= s_.size()) return;
    const char c = s_[i_];
    if (!std::isalpha(static_cast<unsigned char>(c))) {
      ++i_;
      switch (c) {
        case '\'': {
          const std::string hex(s_.substr(i_, 2));
          char* end = nullptr;
          const long value = std::strtol(hex.c_str(), &end, 16);
          // strtol must use up both characters: \'e9 gives 233, an e with an acute accent.
          // Otherwise only the apostrophe is consumed and what follows is read as ordinary text.
          if (hex.size() == 2 && end == hex.c_str() + 2) {
            i_ += 2;
            Character(FromWindows1252(static_cast<unsigned char>(value)), true);
          }
          return;
        }
        case '{': case '}': case '\\': Character(static_cast<unsigned char>(c), true); return;
        case '~': Character(0xA0, true); return;
        case '_': Character(0x2011, true); return;
        // With a CR LF pair the CR ends the paragraph here and Step then skips the LF, so only one
        // paragraph ends.
        case '\r': case '\n': EndParagraph(true); return;
        default: return;  // optional hyphen and other symbols: nothing to show
      }
    }
    const size_t start = i_;
    while (i_ < s_.size() && std::isalpha(static_cast<unsigned char>(s_[i_])) && i_ - start < 32) ++i_;
    const std::string word(s_.substr(start, i_ - start));
    bool hasParameter = false;
    long parameter = 0;
    const size_t digitsAt = i_;
    if (i_ < s_.size() && (s_[i_] == '-' || std::isdigit(static_cast<unsigned char>(s_[i_])))) {
      ++i_;
      while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
      // Nine digits at most are taken: a longer number is out of every range anyway.
      parameter = std::strtol(std::string(s_.substr(digitsAt, std::min<size_t>(i_ - digitsAt, 10))).c_str(),
                              nullptr, 10);
      // A lone minus sign is consumed but is no parameter, while the single digit of \b0 is one.
      hasParameter = i_ - digitsAt > 1 || s_[digitsAt] != '-';
    }
    if (i_ < s_.size() && s_[i_] == ' ') ++i_;  // the delimiter belongs to the word
    Word(word, hasParameter, parameter);
  }

  void Word(const std::string& w, bool hasParameter, long p) {
    // A switch without a number turns on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParameter || p != 0;
    if (skipFallback_ > 0 && w != "u") {  // a word may stand in for the \u character before it
      --skipFallback_;
      return;
    }
    if (w == "colortbl") {
      state_.colourTable = true;
      colour_ = RtfColour{};
    } else if (IsHiddenDestination(w)) {
      state_.hidden = true;
    } else if (w == "bin") {
      // The bytes after \bin are raw data that may contain braces or backslashes, so they are
      // jumped over unread. A negative count moves nothing and a large one stops at the end of the
      // text.
      i_ = std::min(s_.size(), i_ + static_cast<size_t>(std::max(0L, p)));
    } else if (state_.colourTable) {
      const uint8_t v = static_cast<uint8_t>(std::clamp(p, 0L, 255L));
      if (w == "red") colour_.red = v;
      if (w == "green") colour_.green = v;
      if (w == "blue") colour_.blue = v;
      if (w == "red" || w == "green" || w == "blue") colour_.automatic = false;
    } else if (w == "par") {
      EndParagraph(true);
    } else if (w == "pard") {
      alignment_ = RtfAlignment::Left;
    } else if (w == "ql" || w == "qc" || w == "qr" || w == "qj") {
      alignment_ = w == "qc" ? RtfAlignment::Centre : w == "qr" ? RtfAlignment::Right
                 : w == "qj" ? RtfAlignment::Justified : RtfAlignment::Left;
    } else if (w == "plain") {
      // \plain resets the character formatting only. If hidden were reset too, the rest of a
      // skipped group would appear as text. The colour table flag needs no keeping, as this branch
      // is not reached while it is set.
      const GroupState kept = state_;
      state_ = GroupState{};
      state_.hidden = kept.hidden;
      state_.unicodeSkip = kept.unicodeSkip;
    } else if (w == "b") {
      state_.bold = on;
    } else if (w == "i") {
      state_.italic = on;
    } else if (w == "ul") {
      state_.underline = on;
    } else if (w == "ulnone") {
      state_.underline = false;
    } else if (w == "fs" && hasParameter && p > 0) {
      state_.halfPoints = static_cast<int>(std::min(p, 3276L));
    } else if (w == "cf" && hasParameter && p >= 0) {
      state_.colour = static_cast<int>(std::min(p, 65535L));
    } else if (w == "uc" && hasParameter && p >= 0) {
      state_.unicodeSkip = static_cast<int>(std::min(p, 16L));
    } else if (w == "u" && hasParameter) {
      Character(static_cast<char32_t>(p < 0 ? p + 65536 : p), false);
      skipFallback_ = state_.unicodeSkip;
    } else if (const char32_t c = SpecialCharacter(w)) {
      Character(c, false);
    }
  }

  // fallback: the character may be one that stands in for a preceding \u character.
  void Character(char32_t c, bool fallback) {
    if (fallback && skipFallback_ > 0) {
      --skipFallback_;
      return;
    }
    if (state_.colourTable) {
      if (c == ';') {
        // The semicolon files an entry, and its place is the index \cf uses. In
        // ;\red255\green0\blue0; the first semicolon files an automatic colour as 0, the second
        // files red as 1.
        doc_.colours.push_back(colour_);
        colour_ = RtfColour{};
      }
      return;
    }
    if (state_.hidden) return;
    if (c > 0x10FFFF) c = 0xFFFD;
    // A run starts only when a character arrives in a different format, so \b\b0 with nothing
    // between leaves no empty run.
    RtfRun* run = paragraph_.runs.empty() ? nullptr : &paragraph_.runs.back();
    if (!run || run->bold != state_.bold || run->italic != state_.italic || run->underline != state_.underline ||
        run->halfPoints != state_.halfPoints || run->colour != state_.colour) {
      RtfRun fresh;
      fresh.bold = state_.bold;
      fresh.italic = state_.italic;
      fresh.underline = state_.underline;
      fresh.halfPoints = state_.halfPoints;
      fresh.colour = state_.colour;
      paragraph_.runs.push_back(fresh);
      run = &paragraph_.runs.back();
    }
    AppendUtf8(run->text, c);
  }

  // always: a paragraph mark ends even an empty paragraph; the end of the text does not.
  void EndParagraph(bool always) {
    if (state_.hidden || state_.colourTable) return;
    if (!always && paragraph_.runs.empty()) return;
    paragraph_.alignment = alignment_;
    doc_.paragraphs.push_back(std::move(paragraph_));
    // Only the runs start afresh: alignment_ stays, so the next paragraph is aligned alike until a
    // word changes it.
    paragraph_ = RtfParagraph{};
  }

  // A view, not a copy: the text must outlive the Reader.
  std::string_view s_;
  size_t i_ = 0;
  RtfDocument doc_;
  GroupState state_;
  std::vector<GroupState> stack_;
  RtfParagraph paragraph_;
  RtfAlignment alignment_ = RtfAlignment::Left;
  RtfColour colour_;
  int skipFallback_ = 0;
};

}  // namespace

// An empty paragraph still gives its line: "a", an empty one and "b" become "a\n\nb", with no line
// break at the end.
std::string RtfDocument::PlainText() const {
  std::string out;
  for (size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) out += '\n';
    for (const RtfRun& r : paragraphs[p].runs) out += r.text;
  }
  return out;
}

RtfDocument ReadRtf(std::string_view text) { return Reader(text).Read(); }

}  // namespace velqor
