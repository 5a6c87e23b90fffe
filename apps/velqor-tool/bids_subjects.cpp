#include "bids_subjects.h"

#include <algorithm>

#include "tool_files.h"

namespace velqor {
namespace {

// A Latin-1 character as a name compares it: the base letter in lower case, ' ' for a
// blank or '_', 0 for what no name holds.
char Folded(unsigned code) {
  // À..ÿ without accents; × and ÷ fold to nothing.
  static const char kLatin1[] =
      "aaaaaaaceeeeiiii"  // C0..CF
      "dnooooo\0ouuuuyts"  // D0..DF (ß as s)
      "aaaaaaaceeeeiiii"  // E0..EF
      "dnooooo\0ouuuuyty";  // F0..FF
  if (code == ' ' || code == '_' || code == '\t') return ' ';
  if (code < 0x80) return static_cast<char>(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  if (code >= 0xC0 && code <= 0xFF) return kLatin1[code - 0xC0];
  return 0;
}

// The code points of a UTF-8 text with the byte where each begins; a byte that is no
// part of a valid sequence stands for itself.
struct Decoded {
  std::vector<unsigned> codes;
  std::vector<size_t> starts;  // one more than codes: the end
};

Decoded Decode(const std::string& utf8) {
  Decoded d;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    unsigned code = length == 1 ? c : c & (0x7F >> length);
    bool valid = length == 1 || i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto n = static_cast<unsigned char>(utf8[i + k]);
      valid = (n & 0xC0) == 0x80;
      code = (code << 6) | (n & 0x3F);
    }
    d.codes.push_back(valid ? code : c);
    d.starts.push_back(i);
    i += valid ? length : 1;
  }
  d.starts.push_back(utf8.size());
  return d;
}

// The end (in code points) of the key matched at `from`, or 0 when it does not match.
size_t MatchEnd(const std::vector<unsigned>& codes, size_t from, const std::string& key) {
  size_t i = from;
  for (size_t k = 0; k < key.size(); ++k) {
    if (key[k] == ' ') {
      if (i >= codes.size() || Folded(codes[i]) != ' ') return 0;
      while (i < codes.size() && Folded(codes[i]) == ' ') ++i;
    } else {
      if (i >= codes.size() || Folded(codes[i]) != key[k]) return 0;
      ++i;
    }
  }
  return i;
}

}  // namespace

std::string SubjectKey(const std::string& latin1Name) {
  std::string key;
  for (unsigned char c : latin1Name) {
    const char f = Folded(c);
    if (f == 0) continue;
    if (f == ' ' && (key.empty() || key.back() == ' ')) continue;
    key += f;
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();
  return key;
}

SubjectLabels::SubjectLabels(const std::vector<std::string>& latin1Names) {
  std::map<std::string, std::string> firstName;
  for (const std::string& n : latin1Names) firstName.emplace(SubjectKey(n), n);
  const size_t digits = std::max<size_t>(2, std::to_string(firstName.size()).size());
  size_t number = 0;
  for (const auto& [key, name] : firstName) {
    std::string label = std::to_string(++number);
    label.insert(0, digits - label.size(), '0');
    labelOfKey_[key] = label;
    labelled_.emplace_back(label, name);
  }
}

std::string SubjectLabels::Label(const std::string& latin1Name) const {
  return labelOfKey_.at(SubjectKey(latin1Name));
}

std::string SubjectLabels::WithoutNames(const std::string& utf8) const {
  const Decoded d = Decode(utf8);
  std::string out;
  size_t i = 0;
  while (i < d.codes.size()) {
    size_t end = 0;
    std::string label;
    // Wherever it stands, even inside a word: a name left in is worse than a word cut.
    // The longest name wins where one name begins another.
    for (const auto& [key, l] : labelOfKey_) {
      if (key.empty()) continue;
      if (const size_t e = MatchEnd(d.codes, i, key); e > end) {
        end = e;
        label = l;
      }
    }
    if (end > i) {
      out += "sub-" + label;
      i = end;
    } else {
      out.append(utf8, d.starts[i], d.starts[i + 1] - d.starts[i]);
      ++i;
    }
  }
  return out;
}

}  // namespace velqor
