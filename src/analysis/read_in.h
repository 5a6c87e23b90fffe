#pragma once
// The analysis pass over a recording as the analysis window runs it when a file is
// opened: each block is analysed as it is read, then the whole record's results.
#include <functional>

#include "analysis/analysis_stores.h"
#include "analysis/sample_block.h"
#include "common/spectral_factors.h"

namespace velqor {

constexpr int kMaxRecordedBlocks = 240;

struct BlockSteps {
  bool mainsFilter = true;  // "Filtro 50 Hz" ticked
  bool repair = true;       // automatic artefact repair ticked
};

// Where the block stands when the hook is called.
enum class AnalysisStage {
  Received,   // nothing done yet: the raw traces, the recording
  Spectrum,   // spectrum done
  Repaired,   // mains filter and repair done: the processed traces
  Synchrony,  // synchrony done: its chart, the note markers
  Coherence,  // coherence done: its chart, the panels
};
using AnalysisHook = std::function<void(AnalysisStage)>;

// One block after BlockCount has been advanced, as the analysis window runs it live
// and on a recording read in: spectrum, mains filter, repair, synchrony, coherence.
void AnalyseBlock(SampleBlock& block, const SpectralFactors& factors, int blockCount, const BlockSteps& steps,
                  AnalysisStores& s, const AnalysisHook& hook = nullptr);

struct ReadInResult {
  int blockTotal = 0;
  bool readError = false;
};

// Reads and analyses blocks until the file ends, a read fails (that block is neither
// counted nor analysed: its samples would be half new and half stale) or 240 blocks
// are done. Reader: bool AtEnd(), bool ReadBlock(SampleBlock&). onBlock(blockCount,
// block) runs after each analysed block (a window shows the count, a tool keeps results).
template <typename Reader, typename OnBlock>
ReadInResult ReadInPass(Reader& reader, SampleBlock& block, const SpectralFactors& factors,
                        const BlockSteps& steps, AnalysisStores& s, OnBlock&& onBlock) {
  ReadInResult r;
  ClearRunAccumulators(s);
  while (r.blockTotal < kMaxRecordedBlocks && !reader.AtEnd()) {
    if (!reader.ReadBlock(block)) {
      r.readError = true;
      break;
    }
    ++r.blockTotal;
    AnalyseBlock(block, factors, r.blockTotal, steps, s);
    onBlock(r.blockTotal, block);
  }
  return r;
}

}  // namespace velqor
