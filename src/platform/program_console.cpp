/*
 * Hands console programs their arguments in UTF-8; outside Windows they are copied as they come,
 * and the stream modes are left alone.
 */
#include "platform/program_console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// The wide command line split as the C runtime splits it.
#include <shellapi.h>

#include <cstdio>
#endif

namespace velqor {

#ifdef _WIN32
namespace {
std::string Utf8(const wchar_t* wide) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the closing NUL: an empty argument gives 1, a failed conversion 0, and both
  // end as an empty string.
  if (n <= 1) return {};
  std::string s(static_cast<size_t>(n - 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, s.data(), n, nullptr, nullptr);
  return s;
}
}  // namespace
#endif

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
#ifdef _WIN32
  (void)argc;
  (void)argv;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  std::vector<std::string> args;
  // Index 0 is the program's name; a failed split leaves `wide` null and the list empty.
  for (int i = 1; wide && i < count; ++i) args.push_back(Utf8(wide[i]));
  ::LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
#endif
}

void WriteStandardStreamsAsBytes() {
#ifdef _WIN32
  ::_setmode(::_fileno(stdout), _O_BINARY);
  ::_setmode(::_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace velqor
