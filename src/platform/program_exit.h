#pragma once
// The program's end without unwinding (END, the desktop's signals), once its windows
// have put on disk what they hold.

namespace velqor {

// The serial ports closed as the platform expects (exclusive mode released, lock files
// removed: the next start finds the port free), the standard streams flushed, then the
// process ends with `status`.
[[noreturn]] void ExitProgramNow(int status);

}  // namespace velqor
