// velqor-tool analyze: what the analysis window does when it opens a recording.
#include <algorithm>
#include <memory>

#include "analysis/background_curve.h"
#include "analysis/bands.h"
#include "analysis/commentary.h"
#include "analysis/commentary_words.h"
#include "analysis/guarded_step.h"
#include "analysis/read_in.h"
#include "commands.h"
#include "common/file_io.h"
#include "eeg_window/egs_file.h"
#include "json_writer.h"
#include "tool_files.h"

namespace velqor {
namespace {

// Notes past the first 60 are dropped from the JSON with no mark that more existed.
constexpr size_t kListedNotes = 60;
// The order must match the first index of BandTable, since WriteBands pairs name b with bands[b].
const char* const kBandNames[4] = {"delta", "theta", "alpha", "beta"};

void WriteHeader(JsonWriter& j, const RecordingHeader& h) {
  j.Key("header").BeginObject();
  j.Key("subject").Text(h.subject);
  j.Key("version").Text(h.Version());
  j.Key("date").Text(h.Date());
  j.Key("channels").Whole(h.Channels());
  j.Key("notes").BeginArray();
  for (size_t i = 0; i < h.notes.size() && i < kListedNotes; ++i)
    j.BeginArray().Whole(h.notes[i].block).Text(h.notes[i].text).EndArray();
  j.EndArray();
  j.EndObject();
}

// Must run inside the read-in pass, while block b is the current one: BlockSpectrum and MainsLevel
// have no block index, whereas SynchronyValues and CoherenceStore are indexed by b.
void WriteBlock(JsonWriter& j, const AnalysisStores& s, int b, const SampleBlock& block, bool samples) {
  j.BeginObject();
  j.Key("spectrum").Channels(s.BlockSpectrum, 1, kBandLines);
  j.Key("mains_level").BeginArray().Fixed(s.MainsLevel[1]).Fixed(s.MainsLevel[2]).EndArray();
  j.Key("synchrony").Float(s.SynchronyValues[b]);
  j.Key("coherence").Entries(s.CoherenceStore[b], 1, kBandLines);
  if (samples) {
    j.Key("samples").Channels(block.ch, 1, kBlockSamples);
  }
  j.EndObject();
}

// Serves the same table twice: kBandEntries values per band for the interval, then one per channel
// for the commentary. Entry 0 is skipped, as the stores count from 1.
void WriteBands(JsonWriter& j, const BandTable& bands, int entries) {
  j.BeginObject();
  for (int b = 0; b < 4; ++b) {
    j.Key(kBandNames[b]);
    j.Entries(bands[b], 1, entries);
  }
  j.EndObject();
}

}  // namespace

// Errors return before `out` is touched. After that the stores in `s` are filled step by step, and
// each later step works on what the earlier ones left there, so the order of computing and writing
// matters.
int RunAnalyze(const AnalyzeOptions& o, const SpectralFactors& factors, std::string& out, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(o.recording, items, error)) return kExitError;
  RecordingReader reader(std::move(*items));
  RecordingHeader header;
  if (!reader.ReadRecordingHeader(header)) {
    error = o.recording + ": the header cannot be read: " + reader.Error();
    return kExitError;
  }
  if (!header.HasSampleData()) {
    error = o.recording + ": version \"" + header.Version() + "\" with format \"" + header.format +
            "\" holds no sample data this tool can read";
    return kExitError;
  }

  // The window's stores, freshly loaded: last good block all 0.
  auto stores = std::make_unique<AnalysisStores>();
  AnalysisStores& s = *stores;
  auto block = std::make_unique<SampleBlock>();
  BlockSteps steps;
  steps.mainsFilter = o.mainsFilter;
  steps.repair = o.repair;

  // The blocks come before the results of the whole record: written apart, then put in.
  // Each thread keeps the room of its last file's blocks for the next one.
  thread_local std::string blockRoom;
  JsonWriter blocks(std::move(blockRoom));
  // Room for the largest record, estimated at 10000 bytes a block with samples and 2000 without.
  blocks.Reserve(static_cast<size_t>(kMaxRecordedBlocks) * (o.samples ? 10000 : 2000));
  blocks.BeginArray();
  // A read error does not end the run: the blocks delivered until then are kept, and read_error
  // reports it beside exit status kExitOk.
  const ReadInResult pass = ReadInPass(reader, *block, factors, steps, s, [&](int b, const SampleBlock& samples) {
    WriteBlock(blocks, s, b, samples, o.samples);
  });
  blocks.EndArray();
  const int total = pass.blockTotal;

  // Takes over the caller's string with its room; both successful returns hand it back through
  // TakeLine.
  JsonWriter j(std::move(out));
  j.Reserve(blocks.Content().size() + 16384);
  j.BeginObject();
  WriteHeader(j, header);
  j.Key("read_error").Bool(pass.readError);
  j.Key("blocks").Raw(blocks.Content());
  // Only after Raw has put the array into j may the buffer go back to blockRoom for this thread's
  // next file.
  blockRoom = blocks.TakeLine();
  j.Key("block_total").Whole(total);
  // An empty record still carries the same top-level keys, as nulls. Leaving here also guarantees
  // the clamps below a range whose upper end is not 0.
  if (total == 0) {
    j.Key("record_synchrony_mean").Null();
    j.Key("interval").Null();
    j.Key("background_curve").Null();
    j.Key("commentary").Null();
    j.EndObject();
    out = j.TakeLine();
    return kExitOk;
  }
  // The preset 0 is what gets written if the guarded step ends without assigning a mean.
  float recordMean = 0.0f;
  Guarded([&] { recordMean = RecordSynchronyMean(s, total); });
  j.Key("record_synchrony_mean").Float(recordMean);

  long first = 1, last = total;
  if (o.interval) {
    // Each end is clamped by itself: with 120 blocks, 0 to 500 becomes 1 to 120, and 130 to 200
    // becomes 120 to 120.
    first = std::clamp<long>(o.interval->first, 1, total);
    last = std::clamp<long>(o.interval->second, 1, total);
  }
  Guarded([&] { ComputeIntervalStatistics(static_cast<int>(first), static_cast<int>(last), s); });
  j.Key("interval").BeginObject();
  j.Key("first").Whole(first);
  j.Key("last").Whole(last);
  j.Key("mean_spectrum").Channels(s.MeanSpectrum, 1, kBandLines);
  j.Key("bands");
  // Written before ComputeCommentary runs, because the commentary section prints this same table
  // again with that step's values.
  WriteBands(j, s.BandValues, kBandEntries);
  j.Key("mean_coherence");
  j.Entries(s.MeanCoherence, 1, kBandLines);
  j.Key("synchrony_mean").Float(s.SynchronyMean);
  j.EndObject();

  // Takes no interval of its own, so it has to follow the interval statistics.
  Guarded([&] { FitBackgroundCurve(s); });
  j.Key("background_curve").Channels(s.BackgroundCurve, 1, kBandLines);

  j.Key("commentary");
  // Commentary needs an interval that reaches the last block, wherever it starts. Of 120 blocks, 5
  // to 500 is clamped to 120 and gets one; 5 to 100 gets null.
  if (last == total) {
    CommentClasses classes{};
    Guarded([&] { classes = ComputeCommentary(s); });
    const CommentTexts texts = CommentaryWords(CommentaryVerdicts(classes));
    j.BeginObject();
    j.Key("classes").BeginObject();
    // Only entries 2, 3, 4 and 6 are listed, while CommentaryVerdicts receives the whole array.
    j.Key("beta_asymmetry").Whole(classes[2]);
    j.Key("alpha_level").Whole(classes[3]);
    j.Key("alpha_asymmetry").Whole(classes[4]);
    j.Key("synchrony").Whole(classes[6]);
    j.EndObject();
    j.Key("bands");
    WriteBands(j, s.BandValues, instrument::kChannels);  // the commentary's means
    j.Key("texts").BeginObject();
    j.Key("anxiety").Text(texts.anxiety);
    j.Key("balance").Text(texts.balance);
    j.Key("synchrony").Text(texts.synchrony);
    j.Key("alpha").Text(texts.alpha);
    j.EndObject();
    j.EndObject();
  } else {
    j.Null();
  }
  j.EndObject();
  out = j.TakeLine();
  return kExitOk;
}

}  // namespace velqor
