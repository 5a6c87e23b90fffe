#pragma once
// A chart line of any length in bounded memory: values come one at a time (one a record
// or a block), and what is kept is, for each of at most `buckets` runs of neighbouring
// values, the first, the smallest, the largest and the last, at their own places. Drawn,
// that is the same line as all the values wherever a run is narrower than a pixel (a
// 72-hour recording has 129,600 records; the chart is about 2,000 pixels wide), and the
// same as all of them, point for point, while they fit in the buckets.
#include <cstddef>
#include <vector>

namespace velqor::report {

struct EnvelopePoint {
  size_t index;  // the value's place in the line, from 0
  double value;
};

class EnvelopeLine {
 public:
  explicit EnvelopeLine(size_t buckets = 4096);
  void Add(double value);
  size_t Count() const { return count_; }
  // The kept values in the order of their places, each once.
  std::vector<EnvelopePoint> Points() const;

 private:
  struct Run {
    EnvelopePoint first, low, high, last;
  };
  // Two neighbouring runs become one; the runs are then twice as long.
  void Halve();
  std::vector<Run> runs_;
  size_t capacity_, runLength_ = 1, count_ = 0;
};

}  // namespace velqor::report
