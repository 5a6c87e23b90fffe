#pragma once
// BLOCKS files: per block one line of channel 1 and one line of channel 2, each the
// block's samples separated by commas. Blank last lines are allowed.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "analysis/sample_block.h"

namespace velqor {

// Reads a BLOCKS file one block at a time, so a long file is never held whole.
class BlocksReader {
 public:
  enum class Result { Block, End, Failed };

  BlocksReader(std::string path, int samplesPerLine);
  ~BlocksReader();
  BlocksReader(const BlocksReader&) = delete;
  BlocksReader& operator=(const BlocksReader&) = delete;

  // False with a message when the file cannot be read.
  bool Open(std::string& error);
  // The next block into samples 1..samplesPerLine of channels 1 and 2. End after the
  // last block (a file without a block is refused: Failed); Failed with a message naming
  // the file and the line.
  Result Next(SampleBlock& block, std::string& error);

 private:
  bool ReadLine(std::string& line);
  // The next line of a block; false at the end or where only blank lines remain.
  bool NextDataLine(std::string& line);

  std::string path_;
  int samplesPerLine_;
  std::FILE* file_ = nullptr;
  size_t line_ = 0;  // lines read
  int blocks_ = 0;
  std::string text_;
};

// Reads the first `keep` blocks into `blocks` and counts every block of the file in
// `total`; false with a message when the file cannot be read or holds no block.
bool ReadBlocksFile(const std::string& path, int samplesPerLine, size_t keep, std::vector<SampleBlock>& blocks,
                    size_t& total, std::string& error);

}  // namespace velqor
