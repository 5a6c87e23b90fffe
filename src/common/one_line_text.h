#pragma once
// File names and texts taken from files, as a message shows them: on one line, and with
// nothing a terminal would act on. A name may hold any byte but '/' and NUL, and a file
// any text: a line end would split a one-line message, an escape sequence would reach
// the terminal, a direction override would reorder what the user reads.
#include <string>
#include <string_view>

namespace velqor {

// Control characters become escapes: \n, \r, \t, \xHH for the other C0 bytes and DEL
// (an escape is \x1B), \uHHHH for C1 controls, line separators and direction controls;
// a byte that is not part of a UTF-8 character becomes \xHH. Everything else, the
// backslash included, is kept: an ordinary name reads as it is, and a message can pass
// through here more than once.
std::string OneLineText(std::string_view text);

}  // namespace velqor
