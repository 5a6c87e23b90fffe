/*
 * Reads an analysis recording block by block into an EdfExport, and shares its result between the
 * normal and the damaged case. The header is read first, since it gives the channel count and the
 * notes. Failure is returned only when no block was read; damage after that is kept as a message
 * beside the blocks already copied.
 */
#include "recording_edf.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/instrument.h"
#include "common/text_encoding.h"
#include "tool_files.h"

namespace velqor {

bool ReadRecordingForEdf(const std::string& in, double uvPerStep, RecordingForEdf& out, std::string& error) {
  std::unique_ptr<ItemReader> items;
  if (!OpenInputFile(in, items, error)) return false;
  RecordingReader reader(std::move(*items));
  RecordingHeader& header = out.header;
  if (!reader.ReadRecordingHeader(header)) {
    error = in + ": the header cannot be read: " + reader.Error();
    return false;
  }
  if (!header.HasSampleData()) {
    error = in + ": version \"" + header.Version() + "\" with format \"" + header.format +
            "\" holds no sample data this tool can read";
    return false;
  }
  const int channels = header.Channels();
  EdfExport& e = out.edf;
  e.bytes.resize(channels);
  for (int c = 1; c <= channels; ++c) e.labels.push_back("C" + std::to_string(c));
  e.microvoltsPerStep = uvPerStep;
  e.subject = header.subject;
  std::sscanf(header.Date().c_str(), "%d/%d/%d", &e.day, &e.month, &e.year);

  auto block = std::make_unique<SampleBlock>();
  int& blocks = out.blocks;
  while (!reader.AtEnd() && reader.ReadBlock(*block)) {
    ++blocks;
    // Channels and samples both count from 1 in the block, while bytes counts channels from 0:
    // channel 1 goes to bytes[0], without element 0 of its samples.
    for (int c = 1; c <= channels; ++c)
      e.bytes[c - 1].insert(e.bytes[c - 1].end(), block->ch[c].begin() + 1, block->ch[c].begin() + 1 + kBlockSamples);
  }
  if (blocks == 0) {
    error = in + ": " + (reader.ReadFailed() ? "no whole block: " + reader.Error() : "holds no block to export");
    return false;
  }
  // Block 3 starts after two blocks; a note at block 0 is held at time 0.
  for (const RecordingNote& n : header.notes)
    e.annotations.push_back({static_cast<double>(std::max<int64_t>(n.block - 1, 0)) *
                                 instrument::kAnalysisFileSecondsPerBlock,
                             Utf8FromCp1252(n.text)});
  if (reader.ReadFailed()) out.damage = reader.Error();
  return true;
}

}  // namespace velqor
