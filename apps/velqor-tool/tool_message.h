#pragma once
// The tool's messages: "velqor-tool: MESSAGE" on standard error, one line each, whatever
// the file names and file texts they quote hold (see OneLineText).
#include <string_view>

namespace velqor {

void PrintMessage(std::string_view message);

}  // namespace velqor
