#pragma once
// The suite's root folder: C:\VELQOR\ on Windows, $HOME/VELQOR/ elsewhere, or the
// folder given with --root DIR. Every path of the suite is built from it.
#include <filesystem>
#include <string>

namespace velqor {

class RootFolder {
 public:
  explicit RootFolder(std::filesystem::path root) : root_(std::move(root)) {}
  // The platform's default root.
  static RootFolder Default();
  // --root DIR (or --root=DIR) among the arguments, else the default.
  static RootFolder FromArguments(int argc, char** argv);

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path File(const std::string& name) const { return root_ / std::filesystem::u8path(name); }
  std::filesystem::path DataFolder() const { return root_ / "DATAFILE"; }
  std::filesystem::path DataFile(const std::string& name) const { return DataFolder() / std::filesystem::u8path(name); }
  std::filesystem::path InstallationRecord() const { return root_ / "INSTAL8S.VAL"; }
  std::filesystem::path FactorsFile() const { return root_ / "Factors.val"; }
  std::filesystem::path PortsFolder() const { return root_ / "ports"; }

  // Creates the root and its data folder if missing; false when that fails.
  bool EnsureFolders() const;
  // A root that does not exist yet is made as the installer would make it, from the
  // installed suite's shared folder (laid out as a root: Factors.val, the manuals,
  // IMAGES, SOUNDS). Nothing happens when the root exists or there is no such folder;
  // false when the copy failed (nothing half made is left).
  bool MakeFromSharedFolder(const std::filesystem::path& shared) const;

 private:
  std::filesystem::path root_;
};

// A name typed by the user is a file name, never a path: no separators, no "..",
// no control characters, not empty.
bool IsPlainFileName(const std::string& name);

}  // namespace velqor
