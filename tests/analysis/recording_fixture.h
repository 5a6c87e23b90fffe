#pragma once
// Test recordings: deterministic synthetic EEG (alpha and theta rhythms, noise, a
// little 50 Hz, an occasional electrode spike) and real EEG from an EDF file,
// resampled to 128 Hz and scaled to the instrument's bytes.
#include <string>
#include <vector>

#include "analysis/sample_block.h"

namespace velqor::testing {

// A block whose 256 samples of channel 1 are v1 and of channel 2 are v2.
SampleBlock FilledBlock(float v1, float v2);

// Synthetic blocks of `samples` per channel.
std::vector<SampleBlock> SyntheticBlocks(int count, int samples, unsigned seed = 1);

#if VELQOR_HAVE_EDFLIB
// Blocks from the first two signals of an EDF file (looped when shorter), or empty
// when the file cannot be read (for the benchmarks, which are built for Linux only).
std::vector<SampleBlock> EdfBlocks(const std::string& path, int count, int samples);
#endif

// A V4 two-channel recording holding the blocks, with the given notes.
std::string RecordingText(const std::vector<SampleBlock>& blocks, int notes = 1);

// A BLOCKS file: one line per channel and block.
std::string BlocksText(const std::vector<SampleBlock>& blocks, int samples);

}  // namespace velqor::testing
