#pragma once
// The dataset's texts: the description, the participants, the README, and each EEG
// file's sidecars. Every text here is built from labels, tasks and numbers, never from a
// name or a path.
#include <string>
#include <utility>
#include <vector>

#include "bids_inputs.h"
#include "bids_session.h"

namespace velqor {

std::string DatasetDescriptionJson();
// participant_id only: nothing else the suite knows of a subject is not identifying.
std::string ParticipantsTsv(const std::vector<std::string>& ids);
std::string ParticipantsJson();
std::string DatasetReadme();
// The events' columns and kinds, for every events table of the dataset.
std::string EventsJson();

std::string EegJson(BidsTask task, const BidsRecording& r);
std::string ChannelsTsv(const BidsRecording& r);
std::string EventsTsv(const BidsRecording& r);

struct BidsScan {
  std::string file;     // "eeg/sub-01_ses-20261216_task-feedback_eeg.edf"
  std::string acqTime;  // "2026-12-16T02:31:00", or "n/a"
};
std::string ScansTsv(const std::vector<BidsScan>& scans);
// The acquisition time as the scans table wants it.
std::string AcquisitionTime(const BidsInput& in);

}  // namespace velqor
