#pragma once
// The dataset's subjects without their names: one numbered label per distinct name, and
// every name met in a text replaced by its subject's identifier.
#include <map>
#include <string>
#include <vector>

namespace velqor {

// The form in which two names are the same subject: letter case and accents ignored
// (an EDF header holds only plain ASCII, so "Niccolò" comes back as "Niccolo"), '_' as
// a blank (EDF writes blanks in names so), blanks trimmed and runs of them as one.
// name: Latin-1.
std::string SubjectKey(const std::string& latin1Name);

class SubjectLabels {
 public:
  // Every name of the dataset (Latin-1), in any order and with repeats.
  explicit SubjectLabels(const std::vector<std::string>& latin1Names);
  // "01", "02"... in the order of the sorted keys; at least two digits.
  std::string Label(const std::string& latin1Name) const;
  // "sub-01".
  std::string Id(const std::string& latin1Name) const { return "sub-" + Label(latin1Name); }
  // Each label with the first form of its name met (Latin-1), in label order.
  const std::vector<std::pair<std::string, std::string>>& Labelled() const { return labelled_; }
  // The UTF-8 text with every subject's name (as SubjectKey compares) replaced by that
  // subject's identifier.
  std::string WithoutNames(const std::string& utf8) const;

 private:
  std::map<std::string, std::string> labelOfKey_;
  std::vector<std::pair<std::string, std::string>> labelled_;
};

}  // namespace velqor
