/*
 * Finds Qt plugins lying beside a Windows program, the platform plugin through an environment
 * variable Qt reads at startup, others by loading the named file.
 */
#include "platform/qt_plugin_folder.h"

#include <QString>

#ifdef _WIN32
#include <windows.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>
#include <cstdlib>
#include <string>
#endif

namespace velqor {

void UseProgramFolderForPlatformPlugin() {
#ifdef _WIN32
  if (std::getenv("QT_QPA_PLATFORM_PLUGIN_PATH")) return;
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // A path too long for the buffer comes back cut, with n equal to MAX_PATH; the variable is then
  // left unset.
  if (n == 0 || n >= MAX_PATH) return;
  std::wstring folder(path, n);
  folder.erase(folder.find_last_of(L"\\/"));
  const DWORD attributes = GetFileAttributesW((folder + L"\\platforms").c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return;
  _wputenv_s(L"QT_QPA_PLATFORM_PLUGIN_PATH", folder.c_str());
#endif
}

QObject* PluginBesideProgram(const QString& fileName) {
#ifdef _WIN32
  // Needs the application object to exist already, unlike the function above, since
  // applicationDirPath depends on it.
  const QString file = QCoreApplication::applicationDirPath() + '/' + fileName;
  if (!QFileInfo(file).isFile()) return nullptr;
  // The loader's instance outlives the loader: the library stays loaded until the end.
  QPluginLoader loader(file);
  return loader.instance();
#else
  (void)fileName;
  return nullptr;
#endif
}

}  // namespace velqor
