#pragma once
// Notes of files written by earlier versions of the suite, which kept 40 bytes of an
// annotation and so wrote a longer note as pieces at one onset: a piece that goes on
// ends with "…" and the next begins with it. Read back, they are one note again.
#include <string>
#include <vector>

#include "edf/edf_file.h"

namespace velqor {

// True when `next`, read after `previous` at the same onset, goes on with its text; then
// JoinPieces gives the two as one.
bool ContinuesPiece(const std::string& previous, const std::string& next);
std::string JoinPieces(const std::string& previous, const std::string& next);

// The notes with every run of pieces joined.
std::vector<EdfNote> JoinedNotes(const std::vector<EdfNote>& notes);

}  // namespace velqor
