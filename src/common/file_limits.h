#pragma once
// How large a file of each kind the readers take. Each bound sits far above the largest
// file the suite can write of that kind, so no real file is ever refused, and far below
// what would exhaust memory: a larger file (damaged, or a sparse file of gigabytes) is
// refused with its size before a byte of it is read.
#include <cstdint>

namespace velqor {

struct FileBound {
  std::uintmax_t bytes;  // the largest size read
  const char* kind;      // "a temporary recording": what the message calls such a file
};

namespace file_bound {

constexpr std::uintmax_t kKiB = 1024, kMiB = 1024 * kKiB, kGiB = 1024 * kMiB;

// A value of a block line takes at most six characters ("255.9" and its comma).
constexpr std::uintmax_t kBlockLineBytes = 256 * 6 + 2;

// A run records at most 241 blocks of two lines: 741,316 bytes and the header line.
constexpr FileBound kTempRecording{8 * kMiB, "a temporary recording"};
// At most 240 blocks are read, of up to four lines (1,476,480 bytes), and 60 notes.
constexpr FileBound kRecording{16 * kMiB, "an analysis recording"};
// A page holds at most 600 blocks of two values and 100 notes (under 32 KiB); 32,767
// pages, the most a page number counts, stay under 1 GiB.
constexpr FileBound kFeedbackFile{kGiB, "a feedback recording"};
// A long recording run lasts at most 32,767 ticks of 2 s (the tick count), a record of
// 139 values and a note is under 1.5 KiB: about 46 MB a run, twenty of them within 1 GiB.
constexpr FileBound kLongRecording{kGiB, "a long recording"};
// A raw EEG journal holds a run's blocks (under 1 KiB of 2 s, or 300 bytes of 1 s):
// 18 hours of long recording are 33 MB, a whole day of feedback 26 MB.
constexpr FileBound kRawJournal{kGiB, "a raw EEG journal"};
// A raw EEG file the suite wrote from such a journal: about the journal's size.
constexpr FileBound kRawEdf{kGiB, "a raw EEG file"};
// An EDF, read whole: an hour of 64 signals at 512 Hz is 235 MB, a night of 8 at 256 Hz
// 120 MB.
constexpr FileBound kEdf{kGiB, "an EDF recording"};
// A manual is a few pages of rich text (20 KB as installed).
constexpr FileBound kManual{16 * kMiB, "a manual"};
// A sound of the feedback window: a track of 25 minutes at CD quality.
constexpr FileBound kSound{256 * kMiB, "a sound file"};
// A few lines of a few items: the installation record, the spectral factors (320 bytes),
// the record beside a temporary recording.
constexpr FileBound kSmallRecord{64 * kKiB, "a settings file"};
// A package's manifest: a name a line, for the few dozen files of a package.
constexpr FileBound kManifest{kMiB, "a package manifest"};
// Any other file the suite reads whole.
constexpr FileBound kAnyFile{kGiB, "a file the suite reads"};

}  // namespace file_bound
}  // namespace velqor
