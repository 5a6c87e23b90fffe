#pragma once
// The suite's files hold texts (subjects, notes) one byte per character in Windows-1252,
// as the instrument's recordings always have; the windows and the tool's JSON use
// Unicode. These turn one into the other.
#include <string>
#include <string_view>

namespace velqor {

// Unicode (UTF-8) to Windows-1252; a character the code page lacks becomes "?".
std::string Cp1252FromUtf8(std::string_view utf8);
// Windows-1252 to UTF-8; the five bytes the code page leaves undefined keep their C1 code point.
std::string Utf8FromCp1252(std::string_view cp1252);
// The code point of one Windows-1252 byte (an undefined byte keeps its C1 code point).
char32_t CodePointFromCp1252(unsigned char byte);
// One code point appended to a UTF-8 text; a lone surrogate half becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace velqor
