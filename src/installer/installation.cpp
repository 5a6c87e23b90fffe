/*
 * Plans and carries out an installation in two stages. Refusal() looks at the source and fills
 * steps_ with copies and with failures already known, writing nothing; Run() then makes the
 * folders, executes the steps in order and places the shortcut last, telling the observer of what
 * happens as it goes. The plan also leaves intoRoot_, which RegisterControl() consults, and the
 * copies made leave installed_, which RemovePackageFiles() works through. So Refusal() must come
 * back empty before Run(), and registration and removal come after both.
 */
#include "installer/installation.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <iterator>
#include <system_error>

#include "installer/package_contents.h"
#include "installer/safe_files.h"
#include "platform/launcher.h"
#include "platform/root_folder.h"

namespace velqor::installer {
namespace fs = std::filesystem;

namespace {

const char* const kSubfolders[] = {"DATAFILE", "SOUNDS", "IMAGES"};
const char kUserRecord[] = "INSTAL8S.VAL";

// True when the folder holds at least one file.
bool HoldsAnyFile(const fs::path& folder) {
  // The empty test matters because a QDir made from an empty text stands for the current
  // directory, so an unset folder could otherwise seem to hold files. Subfolders alone do not
  // count, and a folder that does not exist gives false.
  return !folder.empty() && !QDir(QString::fromStdU16String(folder.u16string())).entryList(QDir::Files).isEmpty();
}

// True when `inner` is `outer` or lies under it, links resolved.
bool IsSameOrUnder(const fs::path& inner, const fs::path& outer) {
  std::error_code ec1, ec2;
  // weakly_canonical also accepts a path whose last parts do not exist yet, as the root may not
  // before a first installation.
  const fs::path a = fs::weakly_canonical(inner, ec1), b = fs::weakly_canonical(outer, ec2);
  if (ec1 || ec2) return false;
  // With outer /opt/velqor, the inner path /opt/velqor/pkg gives "pkg" and /opt/velqor itself
  // gives ".", both true; /media/cd gives a path starting with "..", so false. The result is empty
  // when no relative path exists, as between two Windows drives.
  const fs::path rel = a.lexically_relative(b);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

// The variant, the platform and the observer are kept as references, so they must outlive this
// object. The launcher may be null: RegisterControl() then ends in Failed.
Installation::Installation(const InstallerVariant& variant, const InstallerPlatform& platform, Launcher* launcher,
                           InstallationObserver& observer)
    : variant_(variant), platform_(platform), launcher_(launcher), observer_(observer) {}

QString Installation::Refusal() {
  // Looked at afresh on every press: the user may have put the package or the CD in.
  steps_.clear();
  intoRoot_.clear();
  packageFound_ = false;
  if (variant_.fromPackageFolder)
    PlanPackageFolder();
  else
    PlanMediumTree();
  // The refusals go from the source to the target: source inside the root, nothing found, then a
  // link on the target side. The last needs the finished plan, since it goes through the target of
  // every planned copy.
  if (IsSameOrUnder(platform_.source, platform_.root))
    return tr("La cartella %1 e' la cartella di installazione: avviare l'installazione dalla cartella "
              "del pacchetto o dal CD.")
        .arg(FolderText(platform_.source));
  if (!packageFound_)
    return tr("Nessun file da installare: la cartella %1 manca o non contiene i files del pacchetto.")
        .arg(FolderText(platform_.source));
  const QString link = LinkOnTargetPaths();
  if (!link.isEmpty())
    return tr("%1 e' un collegamento ad un'altra posizione.\rInstallazione annullata: nessun file e' stato "
              "scritto.")
        .arg(link);
  return QString();
}

void Installation::PlanPackageFolder() {
  const fs::path& source = platform_.source;
  const PackageContents package = SelectPackage(source, QString::fromStdString(platform_.shortcutName));
  // Links and missing names count as a package too: Run() then reports them one by one, where a
  // refusal would only say that there is nothing to install.
  packageFound_ = !package.files.isEmpty() || !package.links.isEmpty() || !package.missing.isEmpty();
  for (const QString& link : package.links)
    AddFailure(FileOutcome::LinkSkipped, PathText(source / FsPath(link)), tr("e' un collegamento: non copiato"));
  for (const QString& name : package.missing)
    AddFailure(FileOutcome::Failed, PathText(source / FsPath(name)),
               tr("elencato in %1 ma assente").arg(kManifestName));

  QStringList excess;
  const QStringList names = ListedNames(package.files, excess);
  // Sounds, pictures, recordings (one extension after the other), then the rest.
  struct Pass {
    const char* ending;  // null: every name no other pass takes
    fs::path target;
  };
  const fs::path& root = platform_.root;
  // The order sets both the order of copying and the choice of folder, and the null ending must
  // stay last because it matches every name.
  const Pass passes[] = {{".WAV", root / "SOUNDS"},    {".JPG", root / "IMAGES"},   {".EGS", root / "DATAFILE"},
                         {".FED", root / "DATAFILE"}, {".CYB", root / "DATAFILE"}, {nullptr, root}};
  auto passOf = [&](const QString& upper) {
    for (const Pass& pass : passes)
      if (!pass.ending || upper.endsWith(pass.ending)) return &pass;
    return &passes[5];
  };
  for (const Pass& pass : passes) {
    for (const QString& name : names) {
      const QString upper = name.toUpper();
      // passOf gives the first pass that fits, so a name is planned in one pass only. For example
      // "ding.wav" is compared as "DING.WAV", taken by the first pass for SOUNDS and passed over
      // by the other five.
      if (passOf(upper) != &pass) continue;
      AddCopy(source, name, pass.target, platform_.upperCaseNames ? upper : name);
    }
    // Names beyond the list's room are touched by every pass, and fail in each.
    for (const QString& name : excess)
      AddFailure(FileOutcome::Failed, PathText(source / FsPath(name)), tr("oltre i 300 files della lista"));
  }
}

void Installation::PlanMediumTree() {
  // The first round takes the source folder itself into the root; the others take each subfolder
  // into the one of the same name.
  for (const char* sub : {"", "IMAGES", "SOUNDS", "DATAFILE"}) {
    const fs::path from = *sub ? platform_.source / sub : platform_.source;
    const fs::path to = *sub ? platform_.root / sub : platform_.root;
    // A linked subfolder is never listed, so nothing behind the link is planned; it becomes a
    // single skipped entry.
    if (*sub && IsLink(from)) {
      packageFound_ = true;
      AddFailure(FileOutcome::LinkSkipped, PathText(from), tr("e' un collegamento: non copiato"));
      continue;
    }
    const FolderListing listing = ListFolder(from);
    packageFound_ = packageFound_ || !listing.files.isEmpty() || !listing.links.isEmpty();
    for (const QString& link : listing.links) {
      const bool subfolder = !*sub && std::any_of(std::begin(kSubfolders), std::end(kSubfolders),
                                                  [&](const char* s) { return link == s; });
      if (!subfolder)  // a linked subfolder is told when its turn comes
        AddFailure(FileOutcome::LinkSkipped, PathText(from / FsPath(link)), tr("e' un collegamento: non copiato"));
    }
    QStringList excess;
    for (const QString& name : ListedNames(listing.files, excess)) AddCopy(from, name, to, name);
    for (const QString& name : excess)
      AddFailure(FileOutcome::Failed, PathText(from / FsPath(name)), tr("oltre i 300 files della lista"));
  }
}

// The limit holds for one call: the whole package folder for netinstall, each folder separately
// for cdinstall. Of 302 names the first 300 are returned and the last two go to excess.
QStringList Installation::ListedNames(const QStringList& names, QStringList& excess) {
  QStringList listed;
  for (const QString& name : names) {
    if (listed.size() < kListEntries) {
      listed << name;
    } else {
      excess << name;
      AddFailure(FileOutcome::Failed, name, tr("oltre i 300 files della lista"));
    }
  }
  return listed;
}

void Installation::AddCopy(const fs::path& fromFolder, const QString& name, const fs::path& toFolder,
                           const QString& targetName) {
  // A listed name is a file name, never a path.
  if (!IsPlainFileName(name.toStdString()) || !IsPlainFileName(targetName.toStdString())) {
    AddFailure(FileOutcome::Failed, name, tr("non e' un nome di file valido"));
    return;
  }
  Step step;
  step.shown = targetName;
  step.from = fromFolder / FsPath(name);
  step.to = toFolder / FsPath(targetName);
  // Noted when planned, not when copied, and under the target's name, which may be in capitals;
  // RegisterControl() therefore compares without regard to case.
  if (toFolder == platform_.root) intoRoot_ << targetName;
  // Everything bound for DATAFILE, and the record in the root, is the user's once it exists:
  // InstallFile() will not replace it, even with a newer file.
  step.userData = toFolder == platform_.root / "DATAFILE" ||
                  (toFolder == platform_.root && targetName.compare(kUserRecord, Qt::CaseInsensitive) == 0);
  steps_.push_back(step);
}

// The error text must not be empty, since that is how Execute() tells a failure from a copy. The
// paths stay empty, which keeps the step out of LinkOnTargetPaths().
void Installation::AddFailure(FileOutcome outcome, const QString& file, const QString& error) {
  Step step;
  step.shown = file;
  step.failure = outcome;
  step.error = error;
  steps_.push_back(step);
}

QString Installation::LinkOnTargetPaths() const {
  std::vector<fs::path> targets{platform_.root};
  for (const char* sub : kSubfolders) targets.push_back(platform_.root / sub);
  for (const Step& step : steps_)
    if (!step.to.empty()) targets.push_back(step.to);
  for (const fs::path& target : targets) {
    const fs::path link = FirstLinkOnPath(platform_.root, target);
    if (!link.empty()) return PathText(link);
  }
  return QString();
}

void Installation::Run() {
  CreateFolders();
  observer_.Pause();
  for (const Step& step : steps_) Execute(step);
  PlaceShortcut();
}

void Installation::CreateFolders() {
  // A folder that exists already, or cannot be made, is passed over.
  std::error_code ec;
  // create_directory makes one level only, so the root comes before its subfolders and its own
  // parent must exist already.
  fs::create_directory(platform_.root, ec);
  for (const char* sub : kSubfolders) fs::create_directory(platform_.root / sub, ec);
}

void Installation::Execute(const Step& step) {
  // Failures known from the plan are reported in their place among the copies, without a name
  // shown or a pause.
  if (!step.error.isEmpty()) {
    Report(step.failure, step.shown, step.error);
    return;
  }
  observer_.Showing(step.shown);
  QString detail;
  const FileOutcome outcome = InstallFile(step.from, step.to, step.userData, &detail);
  if (outcome == FileOutcome::KeptUserData) keptUserFiles_ << PathText(step.to.lexically_relative(platform_.root));
  // Only files copied in this run are entered, so a package file whose installed version was kept
  // is never removed by RemovePackageFiles().
  if (outcome == FileOutcome::Copied) installed_.emplace_back(step.from, step.to);
  Report(outcome, PathText(outcome == FileOutcome::LinkSkipped ? step.from : step.to), detail);
  observer_.Pause();
}

// The checks run from source to target, and the first that fails decides the outcome. They look at
// the disk again because it may have changed since the plan was made.
FileOutcome Installation::InstallFile(const fs::path& from, const fs::path& to, bool userData, QString* detail) {
  std::error_code ec;
  if (IsLink(from)) {
    *detail = tr("e' un collegamento: non copiato");
    return FileOutcome::LinkSkipped;
  }
  if (!fs::is_regular_file(from, ec)) {
    *detail = tr("il file da copiare manca");
    return FileOutcome::Failed;
  }
  if (to.empty()) {
    *detail = tr("cartella di destinazione sconosciuta");
    return FileOutcome::Failed;
  }
  // symlink_status does not follow links, so a link that leads nowhere still counts as existing
  // and is caught by the next test. is_regular_file does follow them, hence the link test before
  // it.
  if (fs::exists(fs::symlink_status(to, ec))) {
    if (IsLink(to)) {
      *detail = tr("la destinazione e' un collegamento");
      return FileOutcome::Failed;
    }
    if (!fs::is_regular_file(to, ec)) {
      *detail = tr("la destinazione non e' un file");
      return FileOutcome::Failed;
    }
    if (userData) return FileOutcome::KeptUserData;
    if (!IsNewer(from, to)) return FileOutcome::KeptNotNewer;
  }
  if (!CopyWhole(from, to)) {
    *detail = tr("copia non riuscita");
    return FileOutcome::Failed;
  }
  return FileOutcome::Copied;
}

// Runs after the copies because the shortcut is normally taken from the root. With capitals in
// force netinstall looks there for VELQUOR.LNK, while cdinstall looks for Velquor.LNK; the file on
// the desktop keeps the platform's spelling in both cases.
void Installation::PlaceShortcut() {
  const QString shortcut = QString::fromStdString(platform_.shortcutName);
  // The copy under the root, as this installer named it.
  const fs::path installed =
      platform_.root / FsPath(variant_.fromPackageFolder && platform_.upperCaseNames ? shortcut.toUpper() : shortcut);
  std::error_code ec;
  if (platform_.shortcutOptional && !fs::exists(installed, ec)) return;  // the package holds none
  observer_.Showing(shortcut);
  fs::path from = installed, to;
  // An old desktop folder holding a file wins over the user's own, and cdinstall then copies
  // straight from the medium. With neither folder the target stays empty, and InstallFile() turns
  // that into a reported failure.
  const bool oldDesktop = HoldsAnyFile(platform_.oldDesktop);
  if (oldDesktop) {
    if (!variant_.fromPackageFolder) from = platform_.source / FsPath(shortcut);
    to = platform_.oldDesktop / FsPath(shortcut);
  } else if (!platform_.userDesktop.empty()) {
    to = platform_.userDesktop / FsPath(shortcut);
  }
  QString detail;
  const FileOutcome outcome = InstallFile(from, to, false, &detail);
  Report(outcome, to.empty() ? shortcut : PathText(to), detail);
  if (!oldDesktop) observer_.Pause();
}

void Installation::Report(FileOutcome outcome, const QString& file, const QString& detail) {
  // A skipped link counts as a failure; files kept as they were do not.
  if (outcome == FileOutcome::Failed || outcome == FileOutcome::LinkSkipped) ++failures_;
  observer_.FileDone({outcome, file, detail});
}

// n must be 1 to 5, as it is used unchecked as an index. The answer depends on the plan, so before
// Refusal() has run every control is NotNeeded.
Registration Installation::RegisterControl(int n) {
  const QString control = kControlFiles[n - 1];
  if (!platform_.registersControls || !intoRoot_.contains(control, Qt::CaseInsensitive))
    return Registration::NotNeeded;
  const fs::path file = platform_.root / FsPath(control);
  fs::path folder;
  if (HoldsAnyFile(platform_.sysWow64))
    folder = platform_.sysWow64;
  else if (HoldsAnyFile(platform_.system32))
    folder = platform_.system32;
  if (folder.empty()) return Registration::NoSystemFolder;

  bool ok = CopyWhole(file, folder / FsPath(control));
  // With SysWOW64 chosen, control 3 goes to System32 too under cdinstall but not under netinstall,
  // while control 1 goes there under both. With System32 chosen, the first copy was already the
  // one needed.
  if (ok && folder == platform_.sysWow64 && (variant_.everyControlToSystem32 || n == 1)) {
    QCoreApplication::processEvents();
    ok = CopyWhole(file, platform_.system32 / FsPath(control));
  }
  const QString tool = FolderText(folder) + "Regsvr32.exe";
  // The tool comes from the folder that received the control. Done means only that it started; its
  // own result is not awaited here.
  ok = ok && launcher_ && launcher_->Start(tool, {control});
  return ok ? Registration::Done : Registration::Failed;
}

void Installation::RemovePackageFiles() {
  // Only files whose copy is in place and whole are removed; failures are passed over.
  for (const auto& [packageFile, copy] : installed_) {
    // Compared again at this point, because the copy may have changed since it was made; a package
    // file that differs stays where it is.
    if (!SameContents(packageFile, copy)) continue;
    std::error_code ec;
    if (fs::remove(packageFile, ec) && !ec) Report(FileOutcome::Removed, PathText(packageFile));
  }
  // Emptied even if some files stayed, so a second call removes nothing more.
  installed_.clear();
}

}  // namespace velqor::installer
