// velqor-tool bids OUTDIR FILE|FOLDER...: recordings and raw EEG files as an EEG-BIDS
// dataset without names, the names kept in a table beside it.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "bids_edf.h"
#include "bids_folder.h"
#include "bids_inputs.h"
#include "bids_interrupt.h"
#include "bids_sidecars.h"
#include "bids_subjects.h"
#include "commands.h"
#include "common/file_io.h"
#include "common/instrument.h"
#include "common/one_line_text.h"
#include "json_writer.h"
#include "recording_edf.h"
#include "tool_files.h"

namespace velqor {
namespace fs = std::filesystem;

namespace {

// One input with its place in the dataset. Plan fills folder and base in a second step, because a
// run number depends on all the other files.
struct PlannedFile {
  BidsInput in;
  std::string id;      // "sub-01"
  std::string folder;  // "sub-01/ses-20261216/eeg"
  std::string base;    // "sub-01_ses-20261216_task-feedback_run-1"
  // Relative path of the day's session, such as "sub-01/ses-20261216". It is also the key under
  // which WriteDataset gathers scans and Summary counts sessions.
  std::string Session() const { return id + "/ses-" + in.Date(); }
};

// Each file's place: sessions are days, and a task met more than once in a session
// numbers its runs in the order of their start (a raw file's "-2" after the run of the
// same second before it; the names' order when a recording's header gives no time).
std::vector<PlannedFile> Plan(const std::vector<BidsInput>& inputs, const SubjectLabels& labels) {
  std::vector<PlannedFile> files;
  for (const BidsInput& in : inputs) files.push_back({in, labels.Id(in.subject), "", ""});
  // The path comes last to settle ties, so files equal in all else still get the same run numbers
  // whatever order they were named in.
  const auto order = [](const PlannedFile& f) {
    return std::make_tuple(f.id, f.in.Date(), TaskName(f.in.task), f.in.hour, f.in.minute, f.in.second,
                           f.in.sequence, f.in.path);
  };
  std::sort(files.begin(), files.end(), [&](const PlannedFile& a, const PlannedFile& b) { return order(a) < order(b); });
  std::map<std::string, int> runs;
  const auto group = [](const PlannedFile& f) { return f.id + "_ses-" + f.in.Date() + "_task-" + TaskName(f.in.task); };
  // Counted in full before any name is made: the first file of a group must already know whether a
  // second one follows.
  for (const PlannedFile& f : files) ++runs[group(f)];
  std::map<std::string, int> run;
  for (PlannedFile& f : files) {
    f.folder = f.Session() + "/eeg";
    // Files are in start order here, so counting up numbers the runs by time. Two feedback files
    // of one day end in "_run-1" and "_run-2"; a task met once gets no run part, and its counter
    // is not touched.
    f.base = group(f) + (runs[group(f)] > 1 ? "_run-" + std::to_string(++run[group(f)]) : "");
  }
  return files;
}

// An analysis recording: its samples and notes as `export` writes them, the subject's
// identifier for the name, the notes without names.
FileResult WriteRecording(DatasetFolder& dataset, const PlannedFile& f, const SubjectLabels& labels,
                          BidsRecording& recording, std::string& warning) {
  RecordingForEdf r;
  std::string error;
  if (!ReadRecordingForEdf(f.in.path, 1.0, r, error)) return FailureWithCode(error, 0);
  // Damage is not a failure: the blocks before it are written, and the text joins earlier warnings
  // with "; ". RunBids hands it on beside a success status.
  if (!r.damage.empty())
    warning += (warning.empty() ? "" : "; ") + f.in.path + ": damaged after block " + std::to_string(r.blocks) + " (" + r.damage + "); its " +
              std::to_string(r.blocks) + " whole blocks are in the dataset";
  r.edf.subject = f.id;
  for (EdfAnnotation& a : r.edf.annotations) {
    // The annotation is changed in place, so the EDF file and the events table both get the text
    // without names. This must stay ahead of WriteEdfPlus below.
    a.text = labels.WithoutNames(a.text);
    // A note of nothing but spaces gets no row in the events table, though it stays among the EDF
    // annotations.
    if (a.text.find_first_not_of(' ') != std::string::npos)
      recording.events.push_back({a.onsetSeconds, 0, "note", a.text});
  }
  recording.seconds = r.blocks * instrument::kAnalysisFileSecondsPerBlock;
  for (const std::string& label : r.edf.labels) recording.channels.push_back({label, "EEG", "uV", 128});
  return dataset.WriteWith(f.folder + "/" + f.base + "_eeg.edf",
                           [&](const std::string& path) { return WriteEdfPlus(path, r.edf); });
}

// The EDF file is written first because that step fills `recording`, from which the three sidecars
// are made. Once a step fails the rest are skipped and its error is returned.
FileResult WriteSession(DatasetFolder& dataset, const PlannedFile& f, const SubjectLabels& labels,
                        std::string& warning) {
  BidsRecording recording;
  FileResult r = f.in.task == BidsTask::kAnalysis
                     ? WriteRecording(dataset, f, labels, recording, warning)
                     : dataset.WriteWith(f.folder + "/" + f.base + "_eeg.edf", [&](const std::string& path) {
                         return WriteRawEdfAnew(f.in.path, path, f.id, labels, recording);
                       });
  const std::string stem = f.folder + "/" + f.base;
  if (r) r = dataset.WriteText(stem + "_eeg.json", EegJson(f.in.task, recording));
  if (r) r = dataset.WriteText(stem + "_channels.tsv", ChannelsTsv(recording));
  if (r) r = dataset.WriteText(stem + "_events.tsv", EventsTsv(recording));
  return r;
}

// Builds everything in the dataset's temporary folder: the files about the whole dataset, then
// each session's files, then one scans table per session. `r` carries the first failure, and each
// later step and loop checks it before writing.
FileResult WriteDataset(DatasetFolder& dataset, const std::vector<PlannedFile>& files, const SubjectLabels& labels,
                        std::string& warning) {
  std::vector<std::string> ids;
  for (const auto& [label, name] : labels.Labelled()) ids.push_back("sub-" + label);
  FileResult r = dataset.Create();
  if (r) r = dataset.WriteText("dataset_description.json", DatasetDescriptionJson());
  if (r) r = dataset.WriteText("participants.tsv", ParticipantsTsv(ids));
  if (r) r = dataset.WriteText("participants.json", ParticipantsJson());
  if (r) r = dataset.WriteText("README", DatasetReadme());
  if (r) r = dataset.WriteText("events.json", EventsJson());
  std::map<std::string, std::vector<BidsScan>> scans;
  for (size_t i = 0; r && i < files.size(); ++i) {
    r = WriteSession(dataset, files[i], labels, warning);
    scans[files[i].Session()].push_back({"eeg/" + files[i].base + "_eeg.edf", AcquisitionTime(files[i].in)});
  }
  // Written only after all recordings, since one session's table lists every file of that day.
  for (auto it = scans.begin(); r && it != scans.end(); ++it) {
    const std::string session = it->first;
    // Turns the session's path into a file name prefix: "sub-01/ses-20261216" gives
    // "sub-01_ses-20261216", so the table becomes
    // "sub-01/ses-20261216/sub-01_ses-20261216_scans.tsv".
    const std::string prefix = session.substr(0, session.find('/')) + "_" + session.substr(session.find('/') + 1);
    r = dataset.WriteText(session + "/" + prefix + "_scans.tsv", ScansTsv(it->second));
  }
  return r;
}

// The names beside the dataset: who each label is and which files were theirs. A name or
// a path may hold any character: tabs, line ends and other controls are escaped, so that
// each row stays one row of four cells and nothing in it acts on a terminal.
std::string MappingTsv(const std::vector<PlannedFile>& files, const SubjectLabels& labels) {
  std::map<std::string, std::string> nameOf;
  for (const auto& [label, name] : labels.Labelled()) nameOf["sub-" + label] = OneLineText(SubjectNameUtf8(name));
  std::string tsv = "participant_id\tname\tsource\tdataset_file\n";
  for (const PlannedFile& f : files)
    tsv += f.id + "\t" + nameOf[f.id] + "\t" + OneLineText(f.in.path) + "\t" + f.folder + "/" + f.base + "_eeg.edf\n";
  return tsv;
}

// The names' table is for its owner alone, as the dataset's folder is: made 0600 before
// anything is written into it.
FileResult WriteOwnerOnly(const std::string& path, const std::string& text) {
#ifndef _WIN32
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return FailureWithCode("cannot create " + path, errno);
  ::close(fd);
#else
  // Files have no mode bits there: the new file is the user's own, as the folder it is in.
  std::FILE* f = nullptr;
  if (FileResult r = CreateNewFile(fs::u8path(path), f); !r) return FailureWithCode("cannot create " + path, r.code);
  std::fclose(f);
#endif
  return WriteWholeFile(fs::u8path(path), text);
}

std::string Summary(const std::string& outdir, const std::string& mapping, const std::vector<PlannedFile>& files,
                    const SubjectLabels& labels) {
  // A set, so several files of one subject and day count as one session.
  std::set<std::string> sessions;
  for (const PlannedFile& f : files) sessions.insert(f.Session());
  JsonWriter j;
  j.BeginObject().Key("dataset").NameText(outdir).Key("mapping").NameText(mapping);
  j.Key("subjects").Whole(static_cast<int64_t>(labels.Labelled().size()));
  j.Key("sessions").Whole(static_cast<int64_t>(sessions.size()));
  j.Key("files").Whole(static_cast<int64_t>(files.size()));
  return j.EndObject().TakeLine();
}

// The dataset and the names' table beside it, both or neither.
int MakeDataset(const std::string& outdir, const std::string& mapping, const std::vector<PlannedFile>& files,
                const SubjectLabels& labels, std::string& error) {
  DatasetFolder dataset(outdir);
  std::string warning;
  if (const FileResult r = WriteDataset(dataset, files, labels, warning); !r) {
    error = outdir + ": the dataset cannot be written: " + r.error;
    return kExitNotWritten;
  }
  if (const int status = WriteBeside(mapping, error,
                                     [&](const std::string& temp) { return WriteOwnerOnly(temp, MappingTsv(files, labels)); });
      status != kExitOk)
    return status;
  if (const FileResult r = dataset.PutInPlace(); !r) {
    std::error_code ec;
    if (!dataset.Placed()) fs::remove(PathFromUtf8(mapping), ec);
    error = r.error;
    return kExitNotWritten;
  }
  error = warning;
  return kExitOk;
}

}  // namespace

int RunBids(const std::vector<std::string>& args, std::string& out, std::string& error) {
  for (const std::string& a : args)
    if (a.size() > 1 && a[0] == '-') {
      error = "unknown option \"" + a + "\" for bids";
      return kExitError;
    }
  if (args.size() < 2) {
    error = "bids wants OUTDIR and at least one FILE or FOLDER";
    return kExitError;
  }
  std::string outdir = args[0];
  while (outdir.size() > 1 && outdir.back() == '/') outdir.pop_back();
  const std::string mapping = outdir + ".subjects.tsv";
  if (!DatasetPlaceIsFree(outdir, error) || !RefuseExisting(mapping, error)) return kExitError;

  std::vector<std::string> paths;
  if (!GatherBidsFiles({args.begin() + 1, args.end()}, paths, error)) return kExitError;
  std::vector<BidsInput> inputs;
  std::set<fs::path> seen;  // a file named and found in a folder counts once
  for (const std::string& p : paths) {
    std::error_code ec;
    if (!seen.insert(fs::weakly_canonical(PathFromUtf8(p), ec)).second) continue;
    BidsInput in;
    if (!ReadBidsInput(p, in, error)) return kExitError;
    inputs.push_back(in);
  }
  std::vector<std::string> names;
  for (const BidsInput& in : inputs) names.push_back(in.subject);
  const SubjectLabels labels(names);
  const std::vector<PlannedFile> files = Plan(inputs, labels);

  BidsInterrupt interrupt;
  if (const int status = MakeDataset(outdir, mapping, files, labels, error); status != kExitOk) {
    // Whatever was made is gone by now; the signal ends the tool as it would have.
    BidsInterrupt::EndIfNoted();
    return status;
  }
  out = Summary(outdir, mapping, files, labels);  // a signal after the dataset was in place came too late to stop it
  return kExitOk;
}

}  // namespace velqor
