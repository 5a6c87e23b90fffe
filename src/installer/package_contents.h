#pragma once
// What a package folder holds for the installer: the files the package names, the
// links among them and the names it lists that the folder lacks. Every other file of
// the folder belongs to someone else and is left alone.
#include <QString>
#include <QStringList>
#include <filesystem>

namespace velqor::installer {

// The manifest a package may ship: one file name per line; blank lines and lines
// starting with '#' are passed over.
inline constexpr char kManifestName[] = "PACKAGE.LST";

// The entries of one folder (no subfolders), by name, sorted without regard to case.
struct FolderListing {
  QStringList files;  // regular files
  QStringList links;  // links, whatever they point to
};
FolderListing ListFolder(const std::filesystem::path& folder);

struct PackageContents {
  QStringList files;    // names to install, in the folder's order
  QStringList links;    // names of the package that are links: never followed
  QStringList missing;  // names the manifest lists that the folder does not hold
};

// With a manifest in the folder the package is what it lists; without one, it is the
// suite's own files found there (see IsSuiteFileName).
PackageContents SelectPackage(const std::filesystem::path& folder, const QString& shortcutName);

// The suite's own files by name or kind: the programs, manuals, configuration files,
// controls and shortcut, the guide's pictures, the feedback sounds and recordings of
// the suite's three formats. Letter case does not matter.
bool IsSuiteFileName(const QString& name, const QString& shortcutName);

}  // namespace velqor::installer
