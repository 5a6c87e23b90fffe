#pragma once
// The one policy for a failing analysis step, in the windows and in velqor-tool alike:
// a step that meets an arithmetic fault (only possible with values far outside the
// instrument's bytes, such as a hand-edited recording) is abandoned where it stands and
// the next step runs. Any other exception is a fault of the program: it goes on to the
// caller, and a window reports it.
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
