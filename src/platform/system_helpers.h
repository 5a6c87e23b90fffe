#pragma once
// Small services of the system used by the working windows.

#include <string>

namespace velqor {

// Raises the process (and the calling thread) above normal priority, best effort:
// where the system refuses (no right to raise it) nothing changes. Never lowered again.
// Returns true when the process priority was raised.
bool RaiseProcessPriority();

// Empties the clipboard if it can be opened; does nothing otherwise.
void ClearClipboard();

// The decimal separator of the system's regional settings.
char SystemDecimalSeparator();

// The folder in which the system shows the tracks of an audio disc in the drive as wave
// files, or an empty text when there is none.
std::string FindAudioDiscFolder();

}  // namespace velqor
