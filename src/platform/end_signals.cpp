/*
 * Turns SIGTERM, SIGHUP and SIGINT into a call of `end` on the event loop: the handler writes a
 * byte into one end of a socket pair, and a notifier reads it at the other. On Windows the
 * function does nothing.
 */
#include "platform/end_signals.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#endif

namespace velqor {

#ifndef _WIN32
namespace {

int wakePipe[2] = {-1, -1};

// Async-signal-safe: one byte into the pipe, nothing else.
void OnEndSignal(int) {
  const char c = 'e';
  [[maybe_unused]] ssize_t n = ::write(wakePipe[1], &c, 1);
}

}  // namespace

void EndProgramOnSignals(std::function<void()> end) {
  static std::function<void()> onEnd;
  static QSocketNotifier* notifier = nullptr;
  // A later call only replaces the callback; the notifier and handlers stay as they are.
  onEnd = std::move(end);
  if (notifier) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, wakePipe) != 0) return;
  notifier = new QSocketNotifier(wakePipe[0], QSocketNotifier::Read);
  QObject::connect(notifier, &QSocketNotifier::activated, [] {
    char c;
    [[maybe_unused]] ssize_t n = ::read(wakePipe[0], &c, 1);
    if (onEnd) onEnd();
  });
  // Installed last, so that the handler finds the pair and its notifier in place.
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int s : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(s, &action, nullptr);
}
#else
void EndProgramOnSignals(std::function<void()>) {}
#endif

}  // namespace velqor
