#pragma once
// A shell command run from a test (an outside checker, say): its status and everything it printed.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace velqor::testing {

inline int Shell(const std::string& command, std::string& out) {
  out.clear();
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
  const int status = ::pclose(p);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace velqor::testing
