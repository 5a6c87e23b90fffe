#pragma once
// Qt's plugins where netinstall puts them. It installs every file of the package flat
// into the root folder beside the programs, while Qt looks for each kind of plugin in a
// subfolder of its own (platforms, sqldrivers, imageformats). Nothing happens on Linux,
// where Qt's own folders hold them.
class QObject;
class QString;

namespace velqor {

// Where no platforms folder is beside the program, Qt is told to take the platform plugin
// from the program's own folder, unless the user named a folder of their own. Call before
// the application object is made.
void UseProgramFolderForPlatformPlugin();

// The plugin `fileName` (such as "qsqlite.dll") from the program's own folder, loaded
// once and kept for the program's life; null where it is not there or not a Qt plugin,
// and always on Linux. For callers that found Qt without the driver or reader they need.
QObject* PluginBesideProgram(const QString& fileName);

}  // namespace velqor
