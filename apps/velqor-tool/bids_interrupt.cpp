#include "bids_interrupt.h"

#include <signal.h>

namespace velqor {
namespace {

#ifndef _WIN32
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
#else
// Ctrl+C, Ctrl+Break and a termination request: the console's own signals there.
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGBREAK};
#endif
volatile sig_atomic_t noted = 0;
#ifndef _WIN32
struct sigaction before[3];
#else
void (*before[3])(int);
#endif

void Note(int signal) {
  noted = signal;
#ifdef _WIN32
  // signal() there resets the action itself; a second signal ends the tool at once.
  ::signal(signal, SIG_DFL);
#endif
}

}  // namespace

BidsInterrupt::BidsInterrupt() {
#ifndef _WIN32
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // The default action comes back with the first signal: a second one ends the tool at once.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &before[i]);
#else
  for (int i = 0; i < 3; ++i) before[i] = ::signal(kSignals[i], Note);
#endif
}

BidsInterrupt::~BidsInterrupt() {
#ifndef _WIN32
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
#else
  for (int i = 0; i < 3; ++i) ::signal(kSignals[i], before[i]);
#endif
}

bool BidsInterrupt::Noted() { return noted != 0; }

void BidsInterrupt::EndIfNoted() {
  if (!noted) return;
#ifndef _WIN32
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(noted, &fallback, nullptr);
#else
  ::signal(noted, SIG_DFL);
#endif
  raise(noted);
}

}  // namespace velqor
