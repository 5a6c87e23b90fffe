#include "common/subject_name.h"

#include <algorithm>

#include "common/text_encoding.h"

namespace velqor {
namespace subject_text {

Decoded Decode(const std::string& utf8) {
  Decoded d;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t code = length <= 1 ? c : c & (0x7F >> length);
    bool valid = length >= 1 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto n = static_cast<unsigned char>(utf8[i + k]);
      valid = (n & 0xC0) == 0x80;
      code = (code << 6) | (n & 0x3F);
    }
    d.valid = d.valid && valid;
    d.codes.push_back(valid ? code : c);
    d.starts.push_back(i);
    i += valid ? length : 1;
  }
  d.starts.push_back(utf8.size());
  return d;
}

namespace {

std::string Encode(const std::u32string& codes) {
  std::string out;
  for (const char32_t c : codes) AppendUtf8(out, c);
  return out;
}

}  // namespace

// An accent written as a character of its own after its letter (a decomposed text).
bool IsCombiningMark(char32_t c) {
  return (c >= 0x300 && c <= 0x36F) || (c >= 0x483 && c <= 0x489) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE20 && c <= 0xFE2F);
}

namespace {

char32_t FoldedGreek(char32_t c) {
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 0x20;
  switch (c) {
    case 0x386: case 0x3AC: return 0x3B1;
    case 0x388: case 0x3AD: return 0x3B5;
    case 0x389: case 0x3AE: return 0x3B7;
    case 0x38A: case 0x3AA: case 0x3AF: case 0x3CA: case 0x390: return 0x3B9;
    case 0x38C: case 0x3CC: return 0x3BF;
    case 0x38E: case 0x3AB: case 0x3CD: case 0x3CB: case 0x3B0: return 0x3C5;
    case 0x38F: case 0x3CE: return 0x3C9;
    case 0x3C2: return 0x3C3;  // final sigma
    default: return c;
  }
}

char32_t FoldedCyrillic(char32_t c) {
  if (c >= 0x400 && c <= 0x40F) c += 0x50;
  else if (c >= 0x410 && c <= 0x42F) c += 0x20;
  switch (c) {  // the letters that decompose into a base letter and an accent
    case 0x450: case 0x451: return 0x435;
    case 0x453: return 0x433;
    case 0x457: return 0x456;
    case 0x45C: return 0x43A;
    case 0x439: case 0x45D: return 0x438;
    case 0x45E: return 0x443;
    default: return c;
  }
}

}  // namespace

// A code point as names compare it: the base letter in lower case, ' ' for a blank or
// '_', 0 for what no name holds.
char32_t Folded(char32_t c) {
  // À..ÿ and Ā..ſ without accents; × and ÷ fold to nothing.
  static const char kLatin1[] =
      "aaaaaaaceeeeiiii"  // C0..CF
      "dnooooo\0ouuuuyts"  // D0..DF (ß as s)
      "aaaaaaaceeeeiiii"  // E0..EF
      "dnooooo\0ouuuuyty";  // F0..FF
  static const char kLatinExtendedA[] =
      "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiiiiijjkkkllllllllllnnnnnnnnnoooooooorrrrrrssssssss"
      "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
  static_assert(sizeof kLatinExtendedA == 0x80 + 1, "one letter for each of U+0100..U+017F");
  if (c == ' ' || c == '_' || c == '\t' || c == 0xA0) return ' ';
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  if (c < 0xC0) return 0;
  if (c <= 0xFF) return static_cast<unsigned char>(kLatin1[c - 0xC0]);
  if (c <= 0x17F) return static_cast<unsigned char>(kLatinExtendedA[c - 0x100]);
  if (c >= 0x218 && c <= 0x21B) return c < 0x21A ? 's' : 't';  // Romanian comma below
  if (c >= 0x370 && c <= 0x3FF) return FoldedGreek(c);
  if (c >= 0x400 && c <= 0x4FF) return FoldedCyrillic(c);
  return c;
}

bool IsLetter(char32_t folded) {
  return folded == kUnknownLetter || (folded >= 'a' && folded <= 'z') || (folded >= 0x80 && folded != ' ');
}

// A name's folded code points: accents dropped, blanks as one and trimmed, '?' and '.'
// as an unknown letter.
std::u32string NamePattern(const std::string& name) {
  std::u32string out;
  for (const char32_t c : Decode(SubjectNameUtf8(name)).codes) {
    if (IsCombiningMark(c)) continue;
    const char32_t f = c == '?' || c == '.' ? kUnknownLetter : Folded(c);
    if (f == 0) continue;
    if (f == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += f;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace subject_text

using namespace subject_text;

std::string SubjectNameUtf8(const std::string& name) {
  const Decoded d = Decode(name);
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return d.valid && !plain ? name : Utf8FromCp1252(name);
}

std::string SubjectKey(const std::string& name) {
  std::u32string pattern = NamePattern(name);
  std::replace(pattern.begin(), pattern.end(), kUnknownLetter, static_cast<char32_t>('?'));
  return Encode(pattern);
}

}  // namespace velqor
