/*
 * Builds a folder tree under a temporary name and moves it to its final one in a single step.
 * Create comes first, because the writers join their relative paths to the folder it makes, and
 * PutInPlace comes last. Files are synced as they are written, while their folders are gathered in
 * a set and synced just before the rename.
 */
#include "bids_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "bids_interrupt.h"

namespace velqor {
namespace fs = std::filesystem;

namespace {

// A bare name such as "out" has an empty parent, which stands for the current folder.
fs::path FolderOf(const fs::path& path) {
  const fs::path folder = path.parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// A failure that brings no error number gets EIO, so the code is not 0.
FileResult Failure(const std::string& what, int code) { return FailureWithCode(what, code != 0 ? code : EIO); }

FileResult Interrupted() { return FailureWithCode("interrupted by a signal", EINTR); }

}  // namespace

bool DatasetPlaceIsFree(const std::string& path, std::string& error) {
  std::error_code ec;
  // The link itself is looked at, not its target: a symbolic link is refused even when it leads to
  // an empty folder.
  const fs::file_status status = fs::symlink_status(PathFromUtf8(path), ec);
  if (status.type() == fs::file_type::not_found) return true;
  if (status.type() == fs::file_type::directory && fs::is_empty(PathFromUtf8(path), ec) && !ec) return true;
  error = path + ": already exists and is not an empty folder, not overwritten";
  return false;
}

DatasetFolder::DatasetFolder(const std::string& place) : place_(PathFromUtf8(place)) {
  while (place_.has_relative_path() && !place_.has_filename()) place_ = place_.parent_path();  // "out/" is "out"
}

DatasetFolder::~DatasetFolder() {
  std::error_code ec;
  if (!temp_.empty() && !placed_) fs::remove_all(temp_, ec);
}

FileResult DatasetFolder::Create() {
  if (BidsInterrupt::Noted()) return Interrupted();
  // Beside its place, so that the rename stays on one disk; hidden while it is built.
  const fs::path pattern = FolderOf(place_) / fs::u8path("." + place_.filename().u8string() + ".part-XXXXXX");
  if (FileResult r = MakeFreshFolder(pattern, temp_); !r) return Failure(r.error, r.code);
  // MakeFolderFor stops climbing below this folder, so it is entered here to be synced with the
  // others.
  folders_.insert(temp_);
  return {};
}

FileResult DatasetFolder::MakeFolderFor(const fs::path& file) {
  const fs::path folder = file.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return Failure(folder.u8string() + ": cannot be made", ec.value());
  // Each level up to the temporary folder has a new entry to sync: "sub-01/ses-20261216/eeg" adds
  // three folders, and the set keeps each once however many files share it.
  for (fs::path f = folder; f != temp_ && f.has_relative_path(); f = f.parent_path()) folders_.insert(f);
  return {};
}

FileResult DatasetFolder::WriteText(const std::string& relative, const std::string& text) {
  return WriteWith(relative, [&](const std::string& path) { return WriteWholeFile(PathFromUtf8(path), text); });
}

FileResult DatasetFolder::WriteWith(const std::string& relative,
                                    const std::function<FileResult(const std::string&)>& write) {
  if (BidsInterrupt::Noted()) return Interrupted();
  const fs::path path = temp_ / PathFromUtf8(relative);
  if (FileResult r = MakeFolderFor(path); !r) return r;
  if (FileResult r = write(path.u8string()); !r) return r;
  if (const int code = SyncFile(path)) return Failure(path.u8string() + ": cannot be synced", code);
  return {};
}

FileResult DatasetFolder::PutInPlace() {
  if (BidsInterrupt::Noted()) return Interrupted();
  for (const fs::path& f : folders_)
    if (const int code = SyncFolder(f)) return Failure(f.u8string() + ": cannot be synced", code);
  // rename() takes the place of an empty folder and of nothing else: a file or a folder
  // that filled up meanwhile stays as it is.
  if (FileResult r = RenameFolderOverEmpty(temp_, place_); !r)
    return Failure(place_.u8string() + ": the dataset cannot be put in place", r.code);
  // Set before the last sync: if that fails the dataset already has its name, so the destructor
  // must leave it and Placed() tells the caller to keep the names' table.
  placed_ = true;
  if (const int code = SyncFolder(FolderOf(place_))) return Failure(FolderOf(place_).u8string() + ": cannot be synced", code);
  return {};
}

}  // namespace velqor
