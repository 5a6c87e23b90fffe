#pragma once
// The names of the sound files the suite plays, by their extension, letter case aside.
#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace velqor {

inline constexpr std::array<const char*, 6> kSoundExtensions{"wav", "flac", "ogg", "oga", "opus", "mp3"};

inline bool IsSoundFileName(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::any_of(kSoundExtensions.begin(), kSoundExtensions.end(), [&](const char* e) { return ext == e; });
}

}  // namespace velqor
