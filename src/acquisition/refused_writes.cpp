/*
 * Repeats a write until it succeeds, the user gives up or `how` allows no question. Quiet and Tell
 * return false after one refusal; the two asking modes hold the caller in a box between tries. The
 * dialogs service must exist for every mode but Quiet.
 */
#include "acquisition/refused_writes.h"

#include "platform/dialogs.h"
#include "ui/services.h"

namespace velqor {

bool WriteRefused(Services& services, QWidget* window, RefusedWrite how,
                  const std::function<std::optional<PendingAppends::Failure>()>& write,
                  const std::function<QString(const PendingAppends::Failure&)>& text,
                  const std::function<bool()>& left, const std::function<bool()>& tellNow) {
  while (const std::optional<PendingAppends::Failure> failure = write()) {
    switch (how) {
      case RefusedWrite::Quiet: return false;
      case RefusedWrite::Tell:
        if (!tellNow || tellNow()) services.dialogs->Notice(window, text(*failure), MsgIcon::Exclamation);
        return false;
      case RefusedWrite::AskToRetry:
      case RefusedWrite::AskAtEnd:
        if (services.dialogs->Message(window, text(*failure), MsgButtons::RetryCancel, MsgIcon::Exclamation) !=
            MsgResult::Retry)
          return !left();
        // Leaves the switch, not the loop: Riprova calls write() again, and a new refusal is
        // worded from its own failure.
        break;
    }
  }
  return true;
}

}  // namespace velqor
