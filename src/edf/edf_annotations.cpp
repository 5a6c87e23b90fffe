#include "edf/edf_annotations.h"

#include <edflib.h>

#include <algorithm>

namespace velqor {
namespace {

const std::string kGoesOn = "\xe2\x80\xa6";  // "…"

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The longest start of text[from..] of at most `bytes` bytes that ends at a character's edge.
std::size_t PieceLength(const std::string& text, std::size_t from, std::size_t bytes) {
  std::size_t n = std::min(bytes, text.size() - from);
  if (from + n == text.size()) return n;
  // A continuation byte (10xxxxxx) starts no character: step back to one that does.
  while (n > 0 && (static_cast<unsigned char>(text[from + n]) & 0xC0) == 0x80) --n;
  return n;
}

}  // namespace

std::vector<std::string> AnnotationPieces(const std::string& utf8) {
  if (utf8.size() <= kEdfAnnotationBytes) return {utf8};
  std::vector<std::string> pieces;
  for (std::size_t from = 0; from < utf8.size();) {
    const std::string lead = pieces.empty() ? "" : kGoesOn;
    const std::size_t room = kEdfAnnotationBytes - lead.size();
    // The whole rest, or a piece with room for the mark that it goes on.
    std::size_t n = PieceLength(utf8, from, room);
    if (from + n < utf8.size()) n = PieceLength(utf8, from, room - kGoesOn.size());
    if (n == 0) n = 1;  // not UTF-8: a byte at a time rather than no progress
    pieces.push_back(lead + utf8.substr(from, n) + (from + n < utf8.size() ? kGoesOn : ""));
    from += n;
  }
  return pieces;
}

bool WriteAnnotation(int handle, long long onset, long long duration, const std::string& utf8) {
  for (const std::string& piece : AnnotationPieces(utf8))
    if (edfwrite_annotation_utf8(handle, onset, duration, piece.c_str()) != 0) return false;
  return true;
}

int AnnotationSignalsFor(const std::vector<std::string>& texts, long long records) {
  long long pieces = 0;
  for (const std::string& t : texts) pieces += static_cast<long long>(AnnotationPieces(t).size());
  // Each signal holds one annotation a record beside the record's time (tried: 3 records
  // keep 3 annotations with one signal, 6 with two, whatever their onsets).
  const long long perSignal = std::max<long long>(records, 1);
  return static_cast<int>(std::clamp<long long>((pieces + perSignal - 1) / perSignal, 1, 64));
}

bool ContinuesPiece(const std::string& previous, const std::string& next) {
  return previous.size() > kGoesOn.size() && EndsWith(previous, kGoesOn) && next.compare(0, kGoesOn.size(), kGoesOn) == 0;
}

std::string JoinPieces(const std::string& previous, const std::string& next) {
  return previous.substr(0, previous.size() - kGoesOn.size()) + next.substr(kGoesOn.size());
}

}  // namespace velqor
