#pragma once
// BLOCKS files: per block one line of channel 1 and one line of channel 2, each the
// block's samples separated by commas. A blank last line is allowed.
#include <string>
#include <vector>

#include "analysis/sample_block.h"

namespace velqor {

// Reads the blocks into samples 1..samplesPerLine of channels 1 and 2; a file without
// a block is refused. On failure error names the file and the line.
bool ReadBlocksFile(const std::string& path, int samplesPerLine, std::vector<SampleBlock>& blocks,
                    std::string& error);

}  // namespace velqor
