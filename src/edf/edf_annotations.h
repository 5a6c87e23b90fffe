#pragma once
// Annotations through EDFlib. EDFlib keeps at most 40 bytes of a written annotation's
// text and about one annotation per data record in each annotation signal, dropping
// what does not fit. So a longer text goes as pieces at the same onset, cut at a
// character's edge: a piece that goes on ends with "…" and the next begins with it, and
// the readers join them back; and a file gets the annotation signals its pieces need.
#include <cstddef>
#include <string>
#include <vector>

namespace velqor {

constexpr std::size_t kEdfAnnotationBytes = 40;

// The pieces of a UTF-8 text, each at most kEdfAnnotationBytes long.
std::vector<std::string> AnnotationPieces(const std::string& utf8);
// Writes the text's pieces (onset and duration in EDFlib's write units); false when
// EDFlib refuses one.
bool WriteAnnotation(int handle, long long onset, long long duration, const std::string& utf8);
// The annotation signals that hold every piece of these texts in this many data records.
// Past 64 signals' room (64 pieces a record) EDFlib drops the rest.
int AnnotationSignalsFor(const std::vector<std::string>& texts, long long records);

// True when `next`, read after `previous` at the same onset, goes on with its text; then
// JoinPieces gives the two as one.
bool ContinuesPiece(const std::string& previous, const std::string& next);
std::string JoinPieces(const std::string& previous, const std::string& next);

}  // namespace velqor
