/*
 * Works out which names in a folder belong to a package. SelectPackage takes one ListFolder
 * listing, which keeps links apart from regular files, and either matches it against the
 * manifest's lines or filters it through IsSuiteFileName. The selected names keep the folder's
 * spelling, while missing ones keep the manifest's.
 */
#include "installer/package_contents.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <system_error>
#include <vector>

#include "common/file_io.h"
#include "installer/safe_files.h"

namespace velqor::installer {
namespace fs = std::filesystem;

namespace {

QString NameOf(const fs::path& path) { return QString::fromStdU16String(path.filename().u16string()); }

void SortNames(QStringList& names) {
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case tie in the first comparison. The exact one then fixes their
    // order, which std::sort would otherwise leave unspecified.
    return c != 0 ? c < 0 : a < b;
  });
}

// The listed name a manifest line stands for: the same name, or else the same without
// regard to case (a package unpacked by a tool that changed the case).
QString Find(const QStringList& names, const QString& wanted) {
  // The exact name wins, so with both "a.wav" and "A.WAV" in the folder each manifest line gets
  // its own file.
  if (names.contains(wanted)) return wanted;
  for (const QString& name : names)
    if (name.compare(wanted, Qt::CaseInsensitive) == 0) return name;
  return QString();
}

QStringList ReadManifest(const fs::path& file) {
  QStringList names;
  std::string content;
  // On a failed read the list is empty, and SelectPackage then returns an empty package instead of
  // turning to the name patterns.
  if (!ReadWholeFile(file, content, file_bound::kManifest)) return names;
  for (const QString& raw : QString::fromUtf8(content.data(), static_cast<qsizetype>(content.size())).split('\n')) {
    // Trimming also removes the '\r' of CRLF lines and lets a '#' line be indented.
    const QString line = raw.trimmed();
    if (!line.isEmpty() && !line.startsWith('#') && !names.contains(line)) names << line;
  }
  return names;
}

}  // namespace

FolderListing ListFolder(const fs::path& folder) {
  FolderListing listing;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Links are tested first because is_regular_file follows them: a link to a file would
    // otherwise be listed as a file.
    if (IsLink(it->path()))
      listing.links << NameOf(it->path());
    else if (it->is_regular_file(ec))
      listing.files << NameOf(it->path());
  }
  SortNames(listing.files);
  SortNames(listing.links);
  return listing;
}

bool IsSuiteFileName(const QString& name, const QString& shortcutName) {
  static const char* const kPatterns[] = {
      "VELQOR",       "VELQOR.EXE",   "NETINSTALL",   "NETINSTALL.EXE", "CDINSTALL",    "CDINSTALL.EXE",
      "SNDVOL32.EXE", "FACTORS.VAL",  "INSTAL8S.VAL", "MANUALM1.RTF",   "MEDICAL1.RTF", "BIOFEED1.RTF",
      "MSCOMM32.OCX", "MCI32.OCX",    "RICHTX32.OCX", "COMDLG32.OCX",   "COMCTL32.OCX", "VELQUOR.LNK",
      "IMG-*.JPG",    "FX?.WAV",      "PX?.WAV",      "VX?.WAV",        "FLUTES.WAV",   "PIANOS.WAV",
      "VIBRAS.WAV",   "MELODY*.WAV",  "*.EGS",        "*.FED",          "*.CYB"};
  // Built once, on the first call. fromWildcard anchors each pattern to the whole name: "FX?.WAV"
  // takes FX1.WAV but not FX10.WAV.
  static const std::vector<QRegularExpression> kKnown = [] {
    std::vector<QRegularExpression> known;
    for (const char* pattern : kPatterns)
      known.push_back(QRegularExpression::fromWildcard(QString::fromLatin1(pattern), Qt::CaseInsensitive));
    return known;
  }();
  if (name.compare(shortcutName, Qt::CaseInsensitive) == 0) return true;
  return std::any_of(kKnown.begin(), kKnown.end(),
                     [&](const QRegularExpression& re) { return re.match(name).hasMatch(); });
}

PackageContents SelectPackage(const fs::path& folder, const QString& shortcutName) {
  const FolderListing listing = ListFolder(folder);
  PackageContents package;
  // Only regular files are searched, so a manifest that is itself a link is not read and the name
  // patterns decide.
  const QString manifest = Find(listing.files, kManifestName);
  if (manifest.isEmpty()) {
    for (const QString& name : listing.files)
      if (IsSuiteFileName(name, shortcutName)) package.files << name;
    for (const QString& name : listing.links)
      if (IsSuiteFileName(name, shortcutName)) package.links << name;
    return package;
  }
  // Sets, because two manifest lines differing in case can resolve to the same entry, which must
  // be selected once.
  QSet<QString> files, links;
  for (const QString& wanted : ReadManifest(folder / manifest.toStdU16String())) {
    // Regular files come before links, so a file matching in another case is preferred to a link
    // of the exact name.
    if (const QString file = Find(listing.files, wanted); !file.isEmpty())
      files << file;
    else if (const QString link = Find(listing.links, wanted); !link.isEmpty())
      links << link;
    else
      package.missing << wanted;
  }
  // The folder's order, whatever the manifest's.
  for (const QString& name : listing.files)
    if (files.contains(name)) package.files << name;
  for (const QString& name : listing.links)
    if (links.contains(name)) package.links << name;
  return package;
}

}  // namespace velqor::installer
