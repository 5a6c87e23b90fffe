#pragma once
// A dataset built whole or not at all: in a temporary folder beside its place, every file
// synced, then given its name with one rename. The place must be free or an empty folder.
// Once an ending signal is noted (BidsInterrupt), every step fails and the temporary
// folder goes with the object.
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "common/file_io.h"

namespace velqor {

// False with a message when `path` is anything but nothing or an empty folder.
bool DatasetPlaceIsFree(const std::string& path, std::string& error);

class DatasetFolder {
 public:
  // Nothing is made until Create().
  explicit DatasetFolder(const std::string& place);
  // Removes the temporary folder when the dataset was not put in place.
  ~DatasetFolder();
  DatasetFolder(const DatasetFolder&) = delete;
  DatasetFolder& operator=(const DatasetFolder&) = delete;

  FileResult Create();
  // A file at this path inside the dataset ("sub-01/ses-20261216/eeg/x.tsv"), its folders
  // made as needed.
  FileResult WriteText(const std::string& relative, const std::string& text);
  // A file another writer fills at the full path it is given.
  FileResult WriteWith(const std::string& relative, const std::function<FileResult(const std::string&)>& write);
  // Syncs the folders and renames the whole into place.
  FileResult PutInPlace();
  bool Placed() const { return placed_; }

 private:
  FileResult MakeFolderFor(const std::filesystem::path& file);
  std::filesystem::path place_;
  std::filesystem::path temp_;
  std::set<std::filesystem::path> folders_;
  bool placed_ = false;
};

}  // namespace velqor
