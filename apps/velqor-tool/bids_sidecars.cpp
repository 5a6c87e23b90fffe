/*
 * Makes the text of the files that go beside the EEG data: JSON descriptions and tab-separated
 * tables. The functions touch no disk and keep no state between calls; each returns a whole file's
 * text, or one value for it, and the caller writes it. Annotations become typed events through
 * EventOfAnnotation, and EventsTsv later prints those events in order of time. Times and rates
 * share one number format, and text that comes from a recording passes through Cell so that it
 * cannot break a row.
 */
#include "bids_sidecars.h"

#include <algorithm>
#include <cstdio>

#include "json_writer.h"

namespace velqor {
namespace {

// Seconds to a tenth of a millisecond, EDF+'s own resolution, without trailing zeros.
std::string SecondsText(double seconds) {
  // 12.5 is printed as "12.5000" and cut to "12.5". 100 is printed as "100.0000"; the zeros go
  // only as far as the point, then the point goes too, which leaves "100".
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", seconds);
  std::string s = text;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // A tiny negative value such as -0.00001 rounds to "-0.0000" and would be left as "-0".
  return s == "-0" ? "0" : s;
}

// A TSV cell: no tab nor line end inside, "n/a" for nothing.
std::string Cell(const std::string& text) {
  // Each tab or line end becomes one space, so a cell of nothing but tabs stays a cell of spaces
  // and does not turn into "n/a".
  std::string cell = text;
  std::replace_if(cell.begin(), cell.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return cell.empty() ? "n/a" : cell;
}

// The JSON sidecars all end here, so a change to their layout has one place. The outer object must
// be closed before the call.
std::string Pretty(JsonWriter& w) { return w.TakeLine(); }

}  // namespace

// The two recording texts must match whole, the prefixes only at the start: "Page 2" gives
// page_start with "2", "Recording on again" gives annotation with its full text. A prefix with
// nothing after it gets "n/a" as its value. A new type here needs its line in EventsJson too.
BidsEvent EventOfAnnotation(double onset, double duration, const std::string& utf8) {
  struct Prefix {
    const char* text;
    const char* type;
  };
  static const Prefix kPrefixes[] = {{"Page ", "page_start"}, {"Note: ", "note"}, {"Protocol: ", "protocol"},
                                     {"Threshold: ", "threshold"}};
  if (utf8 == "Recording on") return {onset, duration, "recording_on", "n/a"};
  if (utf8 == "Recording off") return {onset, duration, "recording_off", "n/a"};
  for (const Prefix& p : kPrefixes)
    if (utf8.rfind(p.text, 0) == 0) return {onset, duration, p.type, Cell(utf8.substr(std::string(p.text).size()))};
  return {onset, duration, "annotation", Cell(utf8)};
}

// Takes nothing from the recordings, so the text is the same for every dataset. GeneratedBy is a
// list in BIDS, even with a single tool in it.
std::string DatasetDescriptionJson() {
  JsonWriter w;
  w.BeginObject().Key("Name").Text("Velqor EEG sessions").Key("BIDSVersion").Text("1.8.0");
  w.Key("DatasetType").Text("raw");
  w.Key("GeneratedBy").BeginArray().BeginObject().Key("Name").Text("velqor-tool bids");
  w.Key("Description").Text("Recordings and raw EEG of the feedback and long recording sessions, without names")
      .EndObject().EndArray();
  return Pretty(w.EndObject());
}

// The identifier is the only column. The ids come ready with their "sub-" prefix and are written
// in the order given.
std::string ParticipantsTsv(const std::vector<std::string>& ids) {
  std::string tsv = "participant_id\n";
  for (const std::string& id : ids) tsv += id + "\n";
  return tsv;
}

std::string ParticipantsJson() {
  JsonWriter w;
  w.BeginObject().Key("participant_id").BeginObject().Key("Description")
      .Text("The subject's number, in the order of the names; the names are kept outside the dataset")
      .EndObject();
  return Pretty(w.EndObject());
}

// The task words are those of TaskName: a new task needs its line here as well.
std::string DatasetReadme() {
  return "EEG sessions of a two-channel instrument (two frontal electrodes, one over each hemisphere,\n"
         "referred to electrodes behind the ears; 128 samples a second), made by velqor-tool bids.\n"
         "\n"
         "Tasks name the window that made the session:\n"
         "- analysis: a short recording of the analysis window, blocks of 2 s written back to back;\n"
         "- feedback: a neurofeedback run, blocks of 1 s, with the feedback value, the threshold and\n"
         "  the reward of each block as further signals;\n"
         "- longrecording: a long recording, blocks of 2 s, with the trend values of each block.\n"
         "The instrument sends a block when asked for it: the blocks follow one another without the\n"
         "few milliseconds between them.\n"
         "\n"
         "Subjects are numbered in the order of their names; names appear nowhere in the dataset\n"
         "(a name in a note is replaced by the subject's identifier). Sessions are the days.\n";
}

// The levels cover the types EventOfAnnotation gives, the "reward" that WriteRawEdfAnew adds and
// the "note" of analysis recordings. A type written to an events table but absent here would go
// unexplained.
std::string EventsJson() {
  static const char* const kLevels[][2] = {
      {"note", "a note typed during the session; value: its text"},
      {"page_start", "the start of a page of the session; value: the page's number, then its local wall-clock time (YYYY-MM-DD hh:mm:ss.mmm) where the file gives it"},
      {"recording_on", "the recording switched on"},
      {"recording_off", "the recording switched off"},
      {"protocol", "the feedback protocol in force from here; value: its name"},
      {"threshold", "the feedback threshold in force from here; value: the threshold"},
      {"reward", "blocks in a row whose feedback value met the threshold; duration: theirs"},
      {"annotation", "any other annotation of the raw file; value: its text"}};
  JsonWriter w;
  w.BeginObject().Key("trial_type").BeginObject().Key("Description").Text("What happened").Key("Levels").BeginObject();
  for (const auto& level : kLevels) w.Key(level[0]).Text(level[1]);
  w.EndObject().EndObject();
  w.Key("value").BeginObject().Key("Description").Text("The event's text or number, as the kind says; n/a when it has none")
      .EndObject();
  return Pretty(w.EndObject());
}

std::string EegJson(BidsTask task, const BidsRecording& r) {
  // Compares the text of the type, not the pointer. A channel of a type other than the two asked
  // for below would be in neither count.
  const auto count = [&](const char* type) {
    return std::count_if(r.channels.begin(), r.channels.end(), [&](const BidsChannel& c) { return c.type == type; });
  };
  JsonWriter w;
  w.BeginObject().Key("TaskName").Text(TaskName(task));
  // The rate of the EEG signals, which ReadBidsInput requires of C1 in a raw file. Signals stored
  // at another rate have their own in the channels table.
  w.Key("SamplingFrequency").Whole(128);
  w.Key("EEGReference").Text("the electrodes behind the ears (self-adhesive electrodes or ear clips)");
  w.Key("EEGPlacementScheme").Text("two frontal electrodes, one over each hemisphere (C1 left, C2 right)");
  // The suite's mains check and filter work at 50 Hz.
  w.Key("PowerLineFrequency").Whole(50);
  w.Key("SoftwareFilters").Text("n/a");
  // Already formatted as a plain decimal, so it goes in as a number and not as quoted text.
  w.Key("RecordingDuration").Raw(SecondsText(r.seconds));
  w.Key("RecordingType").Text("continuous");
  w.Key("EEGChannelCount").Whole(count("EEG"));
  w.Key("MiscChannelCount").Whole(count("MISC"));
  w.Key("Manufacturer").Text("Quarvane Software");
  w.Key("ManufacturersModelName").Text("Velquor 2 canali EEG (2canali-128Hz)");
  return Pretty(w.EndObject());
}

// Name and units come from the source file and may be empty or hold a tab, so they go through
// Cell; the type is one of the tool's own words.
std::string ChannelsTsv(const BidsRecording& r) {
  std::string tsv = "name\ttype\tunits\tsampling_frequency\tstatus\n";
  for (const BidsChannel& c : r.channels)
    tsv += Cell(c.name) + "\t" + c.type + "\t" + Cell(c.units) + "\t" + SecondsText(c.rate) + "\tgood\n";
  return tsv;
}

std::string EventsTsv(const BidsRecording& r) {
  std::vector<BidsEvent> events = r.events;
  // Reward events are appended after all the annotations, so the list does not arrive in order of
  // time. The sort is stable: events with the same onset keep the order they were added in, an
  // annotation before a reward that starts with it.
  std::stable_sort(events.begin(), events.end(), [](const BidsEvent& a, const BidsEvent& b) { return a.onset < b.onset; });
  std::string tsv = "onset\tduration\ttrial_type\tvalue\n";
  for (const BidsEvent& e : events)
    tsv += SecondsText(e.onset) + "\t" + SecondsText(e.duration) + "\t" + e.trialType + "\t" + Cell(e.value) + "\n";
  return tsv;
}

// The caller passes the files of one session, with paths relative to the session's folder
// ("eeg/..."). Both cells are built by the tool itself and are written as they are.
std::string ScansTsv(const std::vector<BidsScan>& scans) {
  std::string tsv = "filename\tacq_time\n";
  for (const BidsScan& s : scans) tsv += s.file + "\t" + s.acqTime + "\n";
  return tsv;
}

// Local time without a zone, as in "2026-12-16T02:31:00". An analysis recording has no hour, so
// its cell is "n/a" and not a midnight nobody recorded.
std::string AcquisitionTime(const BidsInput& in) {
  if (!in.HasTime()) return "n/a";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", in.year, in.month, in.day, in.hour, in.minute,
                in.second);
  return text;
}

}  // namespace velqor
