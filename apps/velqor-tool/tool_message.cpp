/*
 * Sends each message to standard error in one fwrite, after OneLineText has processed it.
 */
#include "tool_message.h"

#include <cstdio>
#include <string>

#include "common/one_line_text.h"

namespace velqor {

void PrintMessage(std::string_view message) {
  const std::string line = "velqor-tool: " + OneLineText(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace velqor
