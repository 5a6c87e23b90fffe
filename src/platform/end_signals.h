#pragma once
// The desktop session's end (logout, shutdown: SIGTERM, SIGHUP) and Ctrl+C in the
// terminal that started the program (SIGINT) end the program as END does: the signal
// only wakes the event loop, and `end` runs there, where windows may write their files.
#include <functional>

namespace velqor {

// Installs the handlers once for the program's run; `end` runs on the thread of the
// event loop at the first of those signals to arrive.
void EndProgramOnSignals(std::function<void()> end);

}  // namespace velqor
