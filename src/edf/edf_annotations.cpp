/*
 * Rejoins notes that were stored in pieces, comparing the marks as UTF-8 bytes and keeping the
 * order of the notes.
 */
#include "edf/edf_annotations.h"

namespace velqor {
namespace {

const std::string kGoesOn = "\xe2\x80\xa6";  // "…"

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ContinuesPiece(const std::string& previous, const std::string& next) {
  return previous.size() > kGoesOn.size() && EndsWith(previous, kGoesOn) && next.compare(0, kGoesOn.size(), kGoesOn) == 0;
}

std::string JoinPieces(const std::string& previous, const std::string& next) {
  // Needs ContinuesPiece to hold, since both marks are cut unchecked: "ab…" and "…cd" give "abcd".
  return previous.substr(0, previous.size() - kGoesOn.size()) + next.substr(kGoesOn.size());
}

std::vector<EdfNote> JoinedNotes(const std::vector<EdfNote>& notes) {
  std::vector<EdfNote> joined;
  for (const EdfNote& n : notes) {
    // Compares with the text joined so far, so longer runs close up: "ab…", "…cd…", "…ef" become
    // "abcd…", then "abcdef".
    if (!joined.empty() && joined.back().onset == n.onset && ContinuesPiece(joined.back().text, n.text)) {
      joined.back().text = JoinPieces(joined.back().text, n.text);
      continue;
    }
    joined.push_back(n);
  }
  return joined;
}

}  // namespace velqor
