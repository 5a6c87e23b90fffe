/*
 * Turns the command's arguments into a list of files and reads from each the subject, date and
 * time that decide its place in the dataset. The file name alone settles the task, and the task
 * settles which reader opens the file. GatherBidsFiles looks only at names and ReadBidsInput then
 * checks the contents, so a file with a fitting name can still be refused there.
 */
#include "bids_inputs.h"


#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <system_error>

#include "common/file_io.h"
#include "common/instrument.h"
#include "edf/edf_read.h"
#include "eeg_window/egs_file.h"
#include "tool_files.h"

namespace velqor {
namespace fs = std::filesystem;

const char* TaskName(BidsTask task) {
  switch (task) {
    case BidsTask::kAnalysis: return "analysis";
    case BidsTask::kFeedback: return "feedback";
    case BidsTask::kLongRecording: return "longrecording";
  }
  return "";
}

std::optional<BidsTask> TaskOfFileName(const std::string& fileName) {
  // The session file's name, the local time of the run's first block, "-2"... when a
  // run of the same second came before.
  static const std::regex kRaw(R"(.+\.(FED|CYB)\.\d{8}-\d{6}(-\d+)?\.edf)", std::regex::icase);
  std::smatch m;
  // The first group is the FED or CYB part of the name, in capitals or not, since the match
  // ignores case.
  if (std::regex_match(fileName, m, kRaw))
    return HasExtension(m[1].str(), "FED") ? BidsTask::kFeedback : BidsTask::kLongRecording;
  // More than four characters are needed, so a file called just ".EGS" is not taken for a
  // recording.
  if (HasExtension(fileName, ".EGS") && fileName.size() > 4) return BidsTask::kAnalysis;
  return std::nullopt;
}

bool GatherBidsFiles(const std::vector<std::string>& args, std::vector<std::string>& files, std::string& error) {
  const std::string kinds = "recording (.EGS) or raw EEG file (NAME.FED.YYYYMMDD-HHMMSS.edf, NAME.CYB.YYYYMMDD-HHMMSS.edf)";
  for (const std::string& a : args) {
    std::error_code ec;
    if (fs::is_directory(PathFromUtf8(a), ec)) {
      std::vector<std::string> found;
      // An error while listing ends the loop and is reported below, so a folder read in part fails
      // instead of giving some of its files. The check of a single entry has its own error code:
      // an entry whose kind cannot be told is passed over without ending the listing.
      for (fs::directory_iterator it(PathFromUtf8(a), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_regular_file(fileEc) && TaskOfFileName(it->path().filename().u8string()))
          found.push_back(it->path().u8string());
      }
      if (ec) {
        error = a + ": cannot be read (" + ec.message() + ")";
        return false;
      }
      if (found.empty()) {
        error = a + ": holds no " + kinds;
        return false;
      }
      // A folder is listed in no fixed order; sorting makes the result the same each time. Only
      // the files of this folder are sorted, and the arguments keep their own order.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (TaskOfFileName(PathFromUtf8(a).filename().u8string())) {
      files.push_back(a);
    } else {
      error = a + ": not a " + kinds + ", nor a folder";
      return false;
    }
  }
  return true;
}

// Zero padding makes 6 December 2026 "20261206", so that dates compared as text, as Plan does,
// fall in the order of the days.
std::string BidsInput::Date() const {
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", year, month, day);
  return text;
}

namespace {

// A year of four digits at most keeps Date() at eight characters.
bool ValidDate(const BidsInput& in) {
  return in.year >= 1900 && in.year <= 9999 && in.month >= 1 && in.month <= 12 && in.day >= 1 && in.day <= 31;
}

bool ReadRecordingInput(const std::string& path, BidsInput& out, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(path, items, error)) return false;
  RecordingReader reader(std::move(*items));
  RecordingHeader header;
  if (!reader.ReadRecordingHeader(header)) {
    error = path + ": the header cannot be read: " + reader.Error();
    return false;
  }
  out.subject = header.subject;
  // The header's date is day first: "16/12/2026" is 16 December. All three numbers must be read.
  // The hour is left at -1, which HasTime() reports as unknown.
  if (std::sscanf(header.Date().c_str(), "%d/%d/%d", &out.day, &out.month, &out.year) != 3 || !ValidDate(out)) {
    error = path + ": the date \"" + header.Date() + "\" is not a day";
    return false;
  }
  return true;
}

bool ReadRawInput(const std::string& path, BidsInput& out, std::string& error) {
  if (!CheckInputFile(path, error, file_bound::kRawEdf)) return false;
  EdfFile hdr;
  EdfRecordCount count;
  std::string why;
  if (!ReadEdf(path, hdr, count, why)) {
    error = path + ": not an EDF+ file that can be read (" + why + ")";
    return false;
  }
  // A file with gaps is refused: a sample's time must follow from its position alone.
  const bool plus = hdr.plus && !hdr.discontinuous;
  // The rate is compared by multiplying across, which needs no division: at 128 Hz a block of 1 s
  // must hold 128 samples of C1 and a block of 2 s 256.
  const bool eeg = hdr.dataSignals.size() >= 2 && hdr.dataSignals[0].label.rfind("C1", 0) == 0 &&
                   hdr.dataSignals[1].label.rfind("C2", 0) == 0 &&
                   hdr.dataSignals[0].samplesPerRecord * kEdfTicksPerSecond == instrument::kSampleRateHz * hdr.recordTicks;
  out.subject = hdr.patientName;
  out.year = hdr.year;
  out.month = hdr.month;
  out.day = hdr.day;
  out.hour = hdr.hour;
  out.minute = hdr.minute;
  out.second = hdr.second;
  if (!plus || !eeg) {
    error = path + ": not a raw EEG file (EDF+ with C1 and C2 at 128 Hz first)";
    return false;
  }
  return true;
}

}  // namespace

bool ReadBidsInput(const std::string& path, BidsInput& out, std::string& error) {
  const std::optional<BidsTask> task = TaskOfFileName(PathFromUtf8(path).filename().u8string());
  if (!task) {
    error = path + ": neither a recording nor a raw EEG file";
    return false;
  }
  out.path = path;
  out.task = *task;
  static const std::regex kSequence(R"(.*\.\d{8}-\d{6}-(\d+)\.edf)", std::regex::icase);
  std::smatch m;
  const std::string name = PathFromUtf8(path).filename().u8string();
  // "X.FED.20261216-023100-2.edf" gives 2, and a name without the last number keeps 1. At most
  // nine digits are converted, so the value fits an int and std::stoi cannot throw for its size.
  if (std::regex_match(name, m, kSequence)) out.sequence = std::stoi(m[1].str().substr(0, 9));
  return *task == BidsTask::kAnalysis ? ReadRecordingInput(path, out, error) : ReadRawInput(path, out, error);
}

}  // namespace velqor
