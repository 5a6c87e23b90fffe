#include "bids_interrupt.h"

#include <signal.h>

namespace velqor {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t noted = 0;
struct sigaction before[3];

void Note(int signal) { noted = signal; }

}  // namespace

BidsInterrupt::BidsInterrupt() {
  struct sigaction action {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // The default action comes back with the first signal: a second one ends the tool at once.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &action, &before[i]);
}

BidsInterrupt::~BidsInterrupt() {
  for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &before[i], nullptr);
}

bool BidsInterrupt::Noted() { return noted != 0; }

void BidsInterrupt::EndIfNoted() {
  if (!noted) return;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(noted, &fallback, nullptr);
  raise(noted);
}

}  // namespace velqor
