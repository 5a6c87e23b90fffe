/*
 * Thins a line of values as it arrives. Add widens the last run or opens a new one; when the runs
 * are full, Halve joins them in pairs to make room.
 */
#include "report_envelope.h"

#include <algorithm>

namespace velqor::report {

// At least two, since halving a single run would free no place.
EnvelopeLine::EnvelopeLine(size_t buckets) : capacity_(std::max<size_t>(buckets, 2)) {
  runs_.reserve(capacity_);
}

void EnvelopeLine::Add(double value) {
  const EnvelopePoint point{count_++, value};
  // Integer division numbers the runs: at length 4, places 4 to 7 give 1 and place 8 opens run 2.
  if (!runs_.empty() && point.index / runLength_ == runs_.back().first.index / runLength_) {
    Run& run = runs_.back();
    if (value < run.low.value) run.low = point;
    if (value > run.high.value) run.high = point;
    run.last = point;
    return;
  }
  if (runs_.size() == capacity_) Halve();
  runs_.push_back({point, point, point, point});
}

void EnvelopeLine::Halve() {
  size_t kept = 0;
  for (size_t i = 0; i < runs_.size(); i += 2, ++kept) {
    Run merged = runs_[i];
    if (i + 1 < runs_.size()) {
      const Run& next = runs_[i + 1];
      // Ties keep the earlier place, as one pass over the values would.
      if (next.low.value < merged.low.value) merged.low = next.low;
      if (next.high.value > merged.high.value) merged.high = next.high;
      merged.last = next.last;
    }
    // kept never passes i, so no run still to be read is overwritten.
    runs_[kept] = merged;
  }
  runs_.resize(kept);
  runLength_ *= 2;
}

std::vector<EnvelopePoint> EnvelopeLine::Points() const {
  std::vector<EnvelopePoint> points;
  points.reserve(runs_.size() * 4);
  for (const Run& run : runs_) {
    EnvelopePoint four[4] = {run.first, run.low, run.high, run.last};
    // The low may lie before or after the high; sorting also puts repeated places side by side for
    // the loop below to drop.
    std::sort(four, four + 4, [](const EnvelopePoint& a, const EnvelopePoint& b) { return a.index < b.index; });
    for (const EnvelopePoint& p : four)
      if (points.empty() || points.back().index != p.index) points.push_back(p);
  }
  return points;
}

}  // namespace velqor::report
