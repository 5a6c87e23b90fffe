#pragma once
// What a feedback or long recording window does when the disk refuses what its run
// appends (a full disk, a folder gone): the pages or records wait in memory
// (common/pending_appends.h), and the window says so as the moment asks. Each window
// words its own texts; the tries and the boxes are the same.
//
//   WriteRefused(services_, this, how, [this] { return run_.WriteRecords(); },
//                [&](const PendingAppends::Failure& f) { return text; },
//                [this] { return run_.HasUnwrittenRecords(); });
#include <QString>
#include <functional>
#include <optional>

#include "common/pending_appends.h"

class QWidget;

namespace velqor {

struct Services;

enum class RefusedWrite {
  Quiet,       // nothing said: the items wait (a page end the program's end cut short, a signal)
  Tell,        // a box the run does not wait for; the run goes on and tries again later
  AskToRetry,  // Riprova after freeing space, or Annulla keeping them in memory
  AskAtEnd,    // the program ends: Riprova after freeing space, or Annulla losing them
};

// Writes what waits; true when nothing is left unwritten. On a refusal `text` words the
// box for `how`; `tellNow` (Tell only) may keep a box from being shown again; `left`
// says whether anything waits still once a box is closed (a program's end while it was
// open may have written them).
bool WriteRefused(Services& services, QWidget* window, RefusedWrite how,
                  const std::function<std::optional<PendingAppends::Failure>()>& write,
                  const std::function<QString(const PendingAppends::Failure&)>& text,
                  const std::function<bool()>& left, const std::function<bool()>& tellNow = nullptr);

}  // namespace velqor
