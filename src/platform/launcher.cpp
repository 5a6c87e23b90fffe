/*
 * Starts programs detached, so they run on after this one ends and their exit codes are not seen.
 */
#include "platform/launcher.h"

#include <QProcess>

namespace velqor {

bool ProcessLauncher::Start(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

}  // namespace velqor
