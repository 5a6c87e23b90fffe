/*
 * Closes ports and flushes streams by hand, because _Exit runs no destructors or atexit handlers.
 */
#include "platform/program_exit.h"

#include <cstdio>
#include <cstdlib>

#include "platform/serial_port.h"

namespace velqor {

void ExitProgramNow(int status) {
  CloseOpenSerialPorts();
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace velqor
