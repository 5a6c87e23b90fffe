#pragma once
// One session's EEG file as its sidecars describe it: the signals, the events, the length.
#include <string>
#include <vector>

namespace velqor {

struct BidsChannel {
  std::string name;
  std::string type;   // "EEG" or "MISC"
  std::string units;  // "n/a" when the file gives none
  double rate = 0;    // samples a second
};

struct BidsEvent {
  double onset = 0;     // seconds from the file's start
  double duration = 0;  // seconds; 0 for a moment
  std::string trialType;
  std::string value;  // UTF-8; "n/a" when there is none
};

struct BidsRecording {
  std::vector<BidsChannel> channels;
  std::vector<BidsEvent> events;
  double seconds = 0;
};

// An annotation of a raw EEG file ("Page 2", "Recording on", "Note: occhi chiusi",
// "Protocol: Alpha", "Threshold: 12.5") as an event: page_start, recording_on,
// recording_off, note, protocol, threshold, or annotation for any other text.
BidsEvent EventOfAnnotation(double onset, double duration, const std::string& utf8);

}  // namespace velqor
