#pragma once
// SIGINT, SIGTERM and SIGHUP while a dataset is made: noted, so that the work stops at
// the next file and nothing half made is left behind (the hidden folder, the names'
// table); the tool then ends as the signal would have ended it. A second signal ends it
// at once.

namespace velqor {

class BidsInterrupt {
 public:
  BidsInterrupt();
  ~BidsInterrupt();
  BidsInterrupt(const BidsInterrupt&) = delete;
  BidsInterrupt& operator=(const BidsInterrupt&) = delete;

  // A signal came since the handlers were installed.
  static bool Noted();
  // Ends the tool by the signal that came, if one did.
  static void EndIfNoted();
};

}  // namespace velqor
