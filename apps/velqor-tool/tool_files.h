#pragma once
// What the file-writing commands share: names by extension, targets never overwritten
// and never left half written, option values, Latin-1 texts in UTF-8 files.
#include <functional>
#include <string>

namespace velqor {

// The name ends in the extension (".edf"), letter case ignored.
bool HasExtension(const std::string& path, const std::string& extension);
// False with a message when something already exists at the path.
bool RefuseExisting(const std::string& path, std::string& error);
// A finite number above 0, or false.
bool ParsePositive(const std::string& text, double& out);
std::string Latin1ToUtf8(const std::string& latin1);
// Characters beyond Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& utf8);

// Writes the file through write(temporaryPath) under a name beside it, then gives it
// its own name; false with a message when that fails, and nothing is left behind.
bool WriteBeside(const std::string& path, std::string& error, const std::function<bool(const std::string&)>& write);

}  // namespace velqor
