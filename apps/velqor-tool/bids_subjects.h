#pragma once
// The dataset's subjects without their names: one numbered label per distinct name, and
// every name met in a text replaced by its subject's identifier.
#include <map>
#include <string>
#include <vector>

#include "common/subject_name.h"

namespace velqor {

class SubjectLabels {
 public:
  // Every name of the dataset (as the files hold them), in any order and with repeats.
  explicit SubjectLabels(const std::vector<std::string>& names);
  // "01", "02"... in the order of the sorted keys; at least two digits.
  std::string Label(const std::string& name) const;
  // "sub-01".
  std::string Id(const std::string& name) const { return "sub-" + Label(name); }
  // Each label with the first form of its name met (as the file holds it), in label order.
  const std::vector<std::pair<std::string, std::string>>& Labelled() const { return labelled_; }
  // The UTF-8 text with every subject's name replaced by that subject's identifier: the
  // whole name, each of its parts of 3 letters or more alone, and parts one after the
  // other in any order (blanks or commas between) as one identifier; compared as
  // SubjectKey compares, composed or decomposed accents alike, wherever they stand.
  std::string WithoutNames(const std::string& utf8) const;

 private:
  struct Pattern {
    std::u32string codes;  // folded; ' ' for blanks, kUnknownLetter for a letter unknown
    std::string label;
  };
  std::map<std::string, std::string> labelOfKey_;
  std::vector<std::pair<std::string, std::string>> labelled_;
  std::vector<Pattern> patterns_;  // every subject's whole name and parts
};

}  // namespace velqor
