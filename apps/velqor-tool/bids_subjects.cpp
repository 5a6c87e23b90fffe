#include "bids_subjects.h"

#include <algorithm>

#include "common/subject_name.h"

namespace velqor {
namespace {

using namespace subject_text;


// A pattern is looked for when at least half of its letters are known: a name the code
// page lost whole ("????") would stand for every word of its length.
bool WorthLookingFor(const std::u32string& pattern, size_t fewestLetters) {
  size_t letters = 0, unknown = 0;
  for (const char32_t c : pattern) {
    letters += IsLetter(c);
    unknown += c == kUnknownLetter;
  }
  return letters >= fewestLetters && 2 * unknown <= letters;
}

// One character of a text as it is compared: folded, its accents (decomposed) with it.
struct TextLetter {
  char32_t folded;
  bool unknownMark;  // a '?' or '.' of the text, which an unknown letter of a pattern also matches
};

bool Matches(char32_t pattern, const TextLetter& t) {
  if (pattern == kUnknownLetter) return t.unknownMark || (t.folded != kUnknownLetter && IsLetter(t.folded));
  return t.folded == pattern;
}

// The end of the pattern matched at `from`, or 0 when it does not match.
size_t MatchEnd(const std::vector<TextLetter>& text, size_t from, const std::u32string& pattern) {
  size_t i = from;
  for (const char32_t p : pattern) {
    if (p == ' ') {
      if (i >= text.size() || text[i].folded != ' ') return 0;
      while (i < text.size() && text[i].folded == ' ') ++i;
    } else {
      if (i >= text.size() || !Matches(p, text[i])) return 0;
      ++i;
    }
  }
  return i;
}

}  // namespace

SubjectLabels::SubjectLabels(const std::vector<std::string>& names) {
  std::map<std::string, std::string> firstName;
  for (const std::string& n : names) firstName.emplace(SubjectKey(n), n);
  const size_t digits = std::max<size_t>(2, std::to_string(firstName.size()).size());
  size_t number = 0;
  for (const auto& [key, name] : firstName) {
    std::string label = std::to_string(++number);
    label.insert(0, digits - label.size(), '0');
    labelOfKey_[key] = label;
    labelled_.emplace_back(label, name);
    const std::u32string whole = NamePattern(name);
    if (!WorthLookingFor(whole, 1)) continue;
    patterns_.push_back({whole, label});
    // Each part alone: the runs of letters between blanks, hyphens, apostrophes.
    for (size_t i = 0; i < whole.size();) {
      size_t end = i;
      while (end < whole.size() && IsLetter(whole[end])) ++end;
      const std::u32string part = whole.substr(i, end - i);
      if (part.size() < whole.size() && WorthLookingFor(part, 3)) patterns_.push_back({part, label});
      i = end + 1;
    }
  }
}

std::string SubjectLabels::Label(const std::string& name) const { return labelOfKey_.at(SubjectKey(name)); }

std::string SubjectLabels::WithoutNames(const std::string& utf8) const {
  const Decoded d = Decode(utf8);
  // Each character with the accents written after it; starts[k] is the byte it begins at.
  std::vector<TextLetter> text;
  std::vector<size_t> starts;
  for (size_t k = 0; k < d.codes.size(); ++k) {
    const char32_t c = d.codes[k];
    if (IsCombiningMark(c) && !text.empty()) continue;
    text.push_back({Folded(c), c == '?' || c == '.'});
    starts.push_back(d.starts[k]);
  }
  starts.push_back(utf8.size());

  // The longest name or part of a name at `from` (of `label` only, when given).
  const auto longest = [&](size_t from, const std::string* label, std::string& found) {
    size_t end = 0;
    for (const Pattern& p : patterns_) {
      if (label && p.label != *label) continue;
      if (const size_t e = MatchEnd(text, from, p.codes); e > end) {
        end = e;
        found = p.label;
      }
    }
    return end;
  };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    std::string label;
    // Wherever it stands, even inside a word: a name left in is worse than a word cut.
    size_t end = longest(i, nullptr, label);
    if (end <= i) {
      out.append(utf8, starts[i], starts[i + 1] - starts[i]);
      ++i;
      continue;
    }
    // "Rossi Mario", "Rossi, Mario": the parts that follow one another are one name.
    for (;;) {
      size_t next = end;
      while (next < text.size() && (text[next].folded == ' ' || text[next].folded == ',')) ++next;
      std::string same;
      const size_t more = longest(next, &label, same);
      if (more <= next) break;
      end = more;
    }
    out += "sub-" + label;
    i = end;
  }
  return out;
}

}  // namespace velqor
