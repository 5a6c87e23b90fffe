// The long recording window's raw EEG: the blocks of the recorded ticks with the trend
// values the .CYB record stores, and Reg ON and OFF, page starts and notes as events.
#include "common/text_encoding.h"
#include "longrec/form9.h"
#include "platform/root_folder.h"
#include "ui/services.h"

namespace velqor {
namespace {

// The trend columns as the .CYB stores them, to a tenth.
constexpr int kTrendStepsPerUnit = 10;

}  // namespace

void Form9::RawRecordingOn() {
  // The run's first Reg ON begins its raw file; each one is told in it.
  if (!raw_.Armed())
    raw_.Arm({services_.root.DataFolder(), RecordingPath().filename().string(), session_.RunSubject(),
              kBlockSamples, RawValueSignals(TrendOutput(), kTrendStepsPerUnit)});
  raw_.Event("Recording on");
}

void Form9::RawRecordingOff() {
  // The pause ends the file: its blocks stay back to back, and Reg ON begins the next.
  raw_.Event("Recording off");
  raw_.EndFile();
}

void Form9::RawRecordedTick(const std::string& note) {
  if (const int page = run_.RawRecordedTick(); page != 0) {
    raw_.Sync();
    raw_.PageStart(page);
  }
  if (note != kNoNote) raw_.Event("Note: " + Utf8FromCp1252(note));
  std::vector<double> values;
  for (int col = 1; col <= kTrendColumns; ++col)
    values.push_back(static_cast<double>(stores_->TrendTable[run_.PageTick()][col].TimesInt(kTrendStepsPerUnit).Floor()) /
                     kTrendStepsPerUnit);
  raw_.Block(LastAnswer(), values);
}

void Form9::RawRunEnded(bool quiet) { raw_.End(quiet); }

}  // namespace velqor
