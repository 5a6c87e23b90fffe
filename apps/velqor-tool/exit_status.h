#pragma once
// The tool's exit statuses.

namespace velqor {

constexpr int kExitOk = 0;
constexpr int kExitPartly = 1;      // some of the work failed, the rest was done
constexpr int kExitNotWritten = 1;  // an output file could not be written; nothing of it was left
constexpr int kExitError = 2;

}  // namespace velqor
