#include "platform/system_helpers.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QLocale>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace velqor {

bool RaiseProcessPriority() {
#ifdef _WIN32
  const bool ok = SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS) != 0;
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL);
  return ok;
#else
  // Linux niceness is per thread; the user-interface thread is the one that counts.
  // An unprivileged user may not go below 0: that refusal is harmless.
  static bool raised = false;
  if (raised) return true;
  errno = 0;
  raised = setpriority(PRIO_PROCESS, 0, -5) == 0;
  return raised;
#endif
}

void ClearClipboard() {
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    if (QClipboard* clipboard = app->clipboard()) clipboard->clear();
  }
}

char SystemDecimalSeparator() {
  const QString point = QLocale::system().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode()) : '.';
}

std::string FindAudioDiscFolder() {
#ifdef _WIN32
  return {};
#else
  // The desktop's virtual file system mounts an audio disc as cdda:host=<drive>, one
  // "Track N.wav" per track.
  const QDir mounts(QString("/run/user/%1/gvfs").arg(getuid()));
  const QStringList discs = mounts.entryList({"cdda:*"}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  return discs.isEmpty() ? std::string() : mounts.filePath(discs.front()).toStdString();
#endif
}

}  // namespace velqor
