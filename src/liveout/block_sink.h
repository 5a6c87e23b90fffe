#pragma once
// Where the windows hand each block's values: every live output is one sink, and the
// program lists the sinks it was asked for. A sink must not wait or fail the block.
#include <vector>

#include "analysis/block_outputs.h"

namespace velqor {

class BlockSink {
 public:
  virtual ~BlockSink() = default;
  // `values` in the order of `block.entries`.
  virtual void Put(const BlockOutput& block, const std::vector<float>& values) = 0;
};

}  // namespace velqor
