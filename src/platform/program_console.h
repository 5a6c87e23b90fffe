#pragma once
// A console program's arguments and standard streams, the same on every system: the
// arguments as UTF-8 (Windows hands a narrow main() its ANSI code page, which loses
// every letter outside it), and standard output and error written byte for byte
// (Windows' text mode would turn each line end into CR LF). No Qt.
#include <string>
#include <vector>

namespace velqor {

// The program's arguments after its own name, in UTF-8.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Standard output and error in binary mode where there is a text mode.
void WriteStandardStreamsAsBytes();

}  // namespace velqor
