#pragma once
// People's names as the files hold them: in Unicode, and in the form in which two
// spellings are the same person. No Qt.
#include <string>
#include <vector>

namespace velqor {

// A subject's name as its file holds it, in Unicode (UTF-8): the bytes read as UTF-8 when
// they are that (an EDF header written elsewhere), otherwise as Windows-1252 (the
// session files, the suite's EDF headers).
std::string SubjectNameUtf8(const std::string& name);

// The form in which two names are the same subject: letter case and accents ignored in
// any script (an EDF header holds only plain ASCII, so "Niccolò" comes back as "Niccolo"),
// '_' as a blank (EDF writes blanks in names so), blanks trimmed and runs of them as one,
// and '?' (a letter the session file's code page lacks: "Łukasz" is kept as "?ukasz") or
// '.' (such a letter in an EDF header) as an unknown letter. name: as the file holds it.
std::string SubjectKey(const std::string& name);

// The pieces the name matching of datasets is built from.
namespace subject_text {

// A letter a name's file could not hold: in a pattern it stands for any one letter.
constexpr char32_t kUnknownLetter = 0xFFFF;

// The code points of a UTF-8 text with the byte where each begins; a byte that is no
// part of a valid sequence stands for itself (and makes the text not valid).
struct Decoded {
  std::u32string codes;
  std::vector<size_t> starts;  // one more than codes: the end
  bool valid = true;
};
Decoded Decode(const std::string& utf8);
// An accent written as a character of its own after its letter (a decomposed text).
bool IsCombiningMark(char32_t c);
// A code point as names compare it: the base letter in lower case, ' ' for a blank or
// '_', 0 for what no name holds.
char32_t Folded(char32_t c);
bool IsLetter(char32_t folded);
// A name's folded code points: accents dropped, blanks as one and trimmed, '?' and '.'
// as an unknown letter.
std::u32string NamePattern(const std::string& name);

}  // namespace subject_text
}  // namespace velqor
