#pragma once
// A raw EEG file written anew for the dataset by the suite's writer: the same signals, samples
// and start, the subject's identifier in place of the name, the instrument in place of
// the session file's name, and every name in the annotations replaced.
#include <string>

#include "bids_session.h"
#include "bids_subjects.h"
#include "common/file_io.h"

namespace velqor {

// Writes `out` from `in` with `patient` as the patient's name, and describes what it
// holds: C1, C2... as EEG, the window's values as MISC, the annotations as events and
// each run of blocks with Reward 1 as one "reward" event lasting the run.
FileResult WriteRawEdfAnew(const std::string& in, const std::string& out, const std::string& patient,
                           const SubjectLabels& names, BidsRecording& recording);

}  // namespace velqor
