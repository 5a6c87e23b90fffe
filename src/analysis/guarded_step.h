#pragma once
// The windows run their analysis steps with arithmetic faults ignored: a step that
// meets one (only possible with values far outside the instrument's bytes, such as a
// hand-edited recording) is abandoned where it stands and the next step runs.
#include <stdexcept>

namespace velqor {

template <typename Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const std::overflow_error&) {
  }
}

}  // namespace velqor
