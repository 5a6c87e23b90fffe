#include "installer/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/number_text.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/root_folder.h"
#include "platform/time_scale.h"
#include "ui/geometry.h"
#include "ui/palette_color.h"
#include "ui/services.h"

namespace velqor::installer {
namespace fs = std::filesystem;

namespace {

const char kCopyError[] = "Si e' verificato un errore non identificato!\rE' tuttavia possibile continuare premendo OK";
const char kSubfolders[3][9] = {"DATAFILE", "SOUNDS", "IMAGES"};

fs::path FsPath(const QString& text) { return fs::path(text.toStdU16String()); }

// True when the folder holds at least one file.
bool HoldsAnyFile(const fs::path& folder) {
  return !folder.empty() && !QDir(QString::fromStdU16String(folder.u16string())).entryList(QDir::Files).isEmpty();
}

// Copies a file over any earlier copy.
bool CopyOver(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_regular_file(from, ec)) return false;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace

Form1::Form1(Services& services, const InstallerVariant& variant, InstallerPlatform platform)
    : FormWindow(services, "Form1"), variant_(variant), platform_(std::move(platform)) {
  setWindowTitle(variant_.caption);
  setFont(SuiteFont("MS Sans Serif", 8.25, true));
  SetBackgroundColor(QColor(0xE0, 0xE0, 0xE0));

  start1_ = AddButton("Start1", "Installa Software", 120, 2280, 1695, 360, QColor(0x80, 0xFF, 0x80));
  connect(start1_, &QPushButton::clicked, this, &Form1::Start1Click);

  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  text1_->setAccessibleName("Text1");
  text1_->setGeometry(TwipsRect(2040, 2280, 1692, 360));
  text1_->setEnabled(false);

  if (variant_.countsErrors) {
    label2_ = AddLabel("Label2", QString(), 3840, 2280, 1935, 375);
    label2_->setStyleSheet("background-color: #C0C0C0;");
  }

  endex_ = AddButton("Endex", "End", variant_.endexLeft, 2280, 735, 372, QColor(0xFF, 0xFF, 0x80));
  connect(endex_, &QPushButton::clicked, this, &Form1::EndexClick);

  picture1_ = AddPicture("Picture1", 120, 2760, variant_.picture1Width, 372, Qt::white);
  picture1_->SetScale(picture1_->width(), picture1_->height());
  picture1_->SetTextFont("MS Sans Serif", 9.75, true);
  picture1_->SetForeColor(PaletteQColor(1));

  void (Form1::*const handlers[5])() = {&Form1::Command1Click, &Form1::Command2Click, &Form1::Command3Click,
                                        &Form1::Command4Click, &Form1::Command5Click};
  for (int i = 0; i < 5; ++i) {
    commands_[i] = AddButton(QString("Command%1").arg(i + 1), QString("Start%1").arg(i + 1), 240 + 960 * i, 1080,
                             855, 375);
    commands_[i]->hide();
    connect(commands_[i], &QPushButton::clicked, this, handlers[i]);
  }

  label1_ = AddLabel("Label1", QString(), 240, 1680, 4695, 375);
  label1_->setStyleSheet("background-color: #C0C0C0;");
  label1_->hide();

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  connect(timer1_, &QTimer::timeout, this, &Form1::Timer1Tick);
}

void Form1::FormLoad() {
  SetWindowTwips(variant_.widthTwips, 3240);
  Surface().SetScale(9.8, 9.3);
  Surface().SetTextFont("MS Sans Serif", 8.25, true);
  show();
  timer1_->stop();
  started_ = false;
  text1_->setText(FolderText(platform_.root));
  PrintIntroduction();
  start1_->setText("Installa software");
}

void Form1::PrintIntroduction() {
  DrawingSurface& s = Surface();
  s.Clear();
  for (int i = 0; i < variant_.introLines.size(); ++i) {
    s.SetForeColor(PaletteQColor(i == 0 ? 12 : 1));
    QString line = variant_.introLines[i];
    if (line.contains("%1")) line = line.arg(FolderText(platform_.root));
    s.Print(line);
  }
}

void Form1::Start1Click() {
  if (started_) return;
  started_ = true;
  CreateFolders();
  Pause();
  if (variant_.fromPackageFolder)
    CopyPackageFolder();
  else
    CopyMediumTree();
  PlaceShortcut();

  QApplication::beep();
  Surface().Clear();
  for (const QString& line : variant_.copiedLines) Surface().Print(line);
  for (QPushButton* button : commands_) button->show();
  label1_->show();
}

void Form1::CreateFolders() {
  // A folder that exists already, or cannot be made, is passed over.
  std::error_code ec;
  fs::create_directory(platform_.root, ec);
  for (const char* sub : kSubfolders) fs::create_directory(platform_.root / sub, ec);
}

void Form1::CopyPackageFolder() {
  label2_->setText(FolderText(platform_.source));
  const Listing list = ListFiles(platform_.source);

  // Sounds, pictures, recordings (one extension after the other), then the rest.
  const QString recordings[] = {".EGS", ".FED", ".CYB"};
  struct Pass {
    QString ending;  // empty: every name no other pass takes
    fs::path target;
  };
  const Pass passes[] = {{".WAV", platform_.root / "SOUNDS"}, {".JPG", platform_.root / "IMAGES"},
                         {recordings[0], platform_.root / "DATAFILE"}, {recordings[1], platform_.root / "DATAFILE"},
                         {recordings[2], platform_.root / "DATAFILE"}, {QString(), platform_.root}};
  for (const Pass& pass : passes) {
    for (const QString& name : list.names) {
      picture1_->Clear();
      const QString upper = name.toUpper();
      bool belongs = false;
      if (pass.ending.isEmpty()) {
        belongs = !upper.endsWith(".WAV") && !upper.endsWith(".JPG");
        for (const QString& r : recordings) belongs = belongs && !upper.endsWith(r);
      } else {
        belongs = upper.endsWith(pass.ending);
      }
      if (!belongs) continue;
      const QString installedName = platform_.upperCaseNames ? upper : name;
      picture1_->Print(installedName);
      if (CopyListedFile(platform_.source, name, pass.target, installedName))
        installed_.emplace_back(platform_.source / FsPath(name), pass.target / FsPath(installedName));
      Pause();
    }
    // Names beyond the list's room are touched by every pass, and fail in each.
    for (int i = 0; i < list.excess.size(); ++i) ShowCopyError();
  }
}

void Form1::CopyMediumTree() {
  picture1_->Clear();
  for (const char* sub : {"", "IMAGES", "SOUNDS", "DATAFILE"}) {
    const fs::path from = *sub ? platform_.source / sub : platform_.source;
    const fs::path to = *sub ? platform_.root / sub : platform_.root;
    const Listing list = ListFiles(from);
    for (const QString& name : list.names) {
      ShowInPicture1(name);
      CopyListedFile(from, name, to, name);
      Pause();
    }
    for (int i = 0; i < list.excess.size(); ++i) ShowCopyError();
  }
}

Form1::Listing Form1::ListFiles(const fs::path& folder) {
  Listing list;
  const QStringList names = QDir(QString::fromStdU16String(folder.u16string()))
                                .entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QString& name : names) {
    if (list.names.size() < kListEntries) {
      list.names << name;
    } else {
      list.excess << name;
      ShowCopyError();  // no room in the list
    }
  }
  return list;
}

bool Form1::CopyListedFile(const fs::path& fromFolder, const QString& name, const fs::path& toFolder,
                           const QString& targetName) {
  // A listed name is a file name, never a path.
  if (!IsPlainFileName(name.toStdString()) || !IsPlainFileName(targetName.toStdString())) {
    ShowCopyError();
    return false;
  }
  return CopyOrReport(fromFolder / FsPath(name), toFolder / FsPath(targetName));
}

bool Form1::CopyOrReport(const fs::path& from, const fs::path& to) {
  if (CopyOver(from, to)) return true;
  ShowCopyError();
  return false;
}

void Form1::ShowCopyError() {
  if (!variant_.countsErrors) QApplication::beep();
  if (services_.dialogs) services_.dialogs->Message(this, kCopyError, MsgButtons::Ok, MsgIcon::None, "Errore!");
  if (variant_.countsErrors) {
    ++errors_;
    label2_->setText(QString::fromStdString("Er=" + CaptionText(errors_)));
  }
}

void Form1::ShowInPicture1(const QString& name) {
  picture1_->Clear();
  picture1_->Print(name);
}

void Form1::PlaceShortcut() {
  picture1_->Clear();
  const QString shortcut = QString::fromStdString(platform_.shortcutName);
  // The copy under the root, as this installer named it.
  const fs::path installed = platform_.root / FsPath(variant_.fromPackageFolder && platform_.upperCaseNames ? shortcut.toUpper() : shortcut);
  std::error_code ec;
  if (platform_.shortcutOptional && !fs::exists(installed, ec)) return;  // the package holds none
  picture1_->Print(shortcut);
  if (HoldsAnyFile(platform_.oldDesktop)) {
    const fs::path from = variant_.fromPackageFolder ? installed : platform_.source / FsPath(shortcut);
    CopyOrReport(from, platform_.oldDesktop / FsPath(shortcut));
    return;
  }
  // An unknown desktop folder fails like any other copy.
  CopyOrReport(installed, platform_.userDesktop.empty() ? fs::path() : platform_.userDesktop / FsPath(shortcut));
  Pause();
}

void Form1::RegisterControl(int n) {
  QPushButton* button = Command(n);
  const QString control = kControlFiles[n - 1];
  label1_->clear();
  QApplication::processEvents();

  bool ok = true;
  const fs::path file = platform_.root / FsPath(control);
  if (!platform_.registersControls) {
    // The components come with Qt: nothing to copy or register.
    button->setEnabled(false);
  } else {
    fs::path folder;
    if (HoldsAnyFile(platform_.sysWow64))
      folder = platform_.sysWow64;
    else if (HoldsAnyFile(platform_.system32))
      folder = platform_.system32;
    if (!folder.empty()) {
      ok = CopyOver(file, folder / FsPath(control));
      if (ok && folder == platform_.sysWow64 && (variant_.everyControlToSystem32 || n == 1)) {
        QApplication::processEvents();
        ok = CopyOver(file, platform_.system32 / FsPath(control));
      }
      const QString tool = FolderText(folder) + "Regsvr32.exe";
      ok = ok && services_.launcher && services_.launcher->Start(tool, {control});
      if (ok) button->setEnabled(false);
    }
  }
  if (ok && n == 5) {
    if (variant_.removesPackage) RemovePackageFiles();
    label1_->setText("Installazione completata, premere END.");
  }
  if (!ok && services_.dialogs) services_.dialogs->Message(this, "Errore", MsgButtons::Ok);
}

void Form1::RemovePackageFiles() {
  // Only files whose copy is in place, whole, are removed; failures are passed over.
  for (const auto& [packageFile, copy] : installed_) {
    std::error_code ec;
    const auto copySize = fs::file_size(copy, ec);
    if (ec) continue;
    const auto packageSize = fs::file_size(packageFile, ec);
    if (ec || packageSize != copySize) continue;
    fs::remove(packageFile, ec);
  }
  installed_.clear();
}

void Form1::Pause() {
  pausing_ = true;
  services_.time->StartTimer(*timer1_, 600);
  services_.time->WaitUntil([this] { return !pausing_; }, -1, timer1_, &QTimer::timeout);
}

void Form1::Timer1Tick() {
  timer1_->stop();
  pausing_ = false;
}

void Form1::EndexClick() { services_.EndProgram(); }

void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  services_.EndProgram();
}

}  // namespace velqor::installer
