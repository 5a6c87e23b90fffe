// What an installation never does: overwrite the user's data, take files that are not
// the package's, follow a link, or say it completed when it found nothing to install.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "installer/installation.h"
#include "platform/dialogs.h"
#include "installer_fixture.h"

namespace velqor::installer {
namespace {

// Backdates a file that is already on disk: a larger hoursAgo means an older file, and
// last_write_time throws if the file is missing, so each call has to follow the Write of that
// file.
void SetAge(const fs::path& file, int hoursAgo) {
  fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(hoursAgo));
}

// Every entry under a folder (files, folders, links, not followed) with the files' bytes.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  // The link test has to come first because is_regular_file follows links: a link to a file would
  // otherwise be recorded with its target's bytes and pass for a real copy. The iterator throws on
  // a missing folder, so the caller makes sure that the folder exists.
  for (const auto& e : fs::recursive_directory_iterator(folder))
    entries[fs::relative(e.path(), folder).generic_string()] =
        e.is_symlink() ? "link" : e.is_regular_file() ? Read(e.path()) : "folder";
  return entries;
}

// Runs both installers over a root that already holds four files. Two of them, the record and the
// recording, must survive whatever their age, while the other two are decided by which copy is
// newer.
TEST_F(InstallerTest, AReinstallKeepsTheUsersDataAndTakesOnlyNewerProgramFiles) {
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    SCOPED_TRACE(variant->program);
    // Scratch("") is the whole temporary folder, which both passes share. Emptying it, and the log
    // of boxes, keeps the first variant's files and messages out of the second's checks; Write and
    // Platform create the folders again as needed.
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    const bool net = variant->fromPackageFolder;
    const fs::path source = net ? Package() : Medium();
    // The package, without a manifest: the suite's own names.
    const fs::path recording = (net ? source : source / "DATAFILE") / "ROSSI.EGS";
    Write(source / "INSTAL8S.VAL", "package record");
    Write(source / "Factors.val", "package factors");
    Write(source / "Manualm1.rtf", "package manual");
    Write(recording, "package recording");
    // The other three package files keep the time of their writing, so they are newer than the
    // installed copies, which are set five hours back below. INSTAL8S.VAL and ROSSI.EGS therefore
    // show that a newer package file still does not replace the user's data, and Manualm1.rtf that
    // it does replace a program file.
    SetAge(source / "Factors.val", 10);  // older than the installed copy
    // What is installed already, five hours old, and the user's own files.
    const std::vector<std::pair<std::string, std::string>> installed{{"INSTAL8S.VAL", "port test result"},
                                                                      {"DATAFILE/ROSSI.EGS", "the user's recording"},
                                                                      {"Factors.val", "installed factors"},
                                                                      {"Manualm1.rtf", "installed manual"}};
    for (const auto& [name, content] : installed) {
      Write(Root() / name, content);
      SetAge(Root() / name, 5);
    }
    InstallerPlatform platform = Platform(*variant);
    // The checks look files up by their exact spelling, and Linux paths are case-sensitive, so the
    // names must reach the root as the source writes them.
    platform.upperCaseNames = false;
    Form1 form(t.services(), *variant, platform);
    form.FormLoad();
    Install(form);

    EXPECT_EQ(Read(Root() / "INSTAL8S.VAL"), "port test result");
    EXPECT_EQ(Read(Root() / "DATAFILE" / "ROSSI.EGS"), "the user's recording");
    EXPECT_EQ(Read(Root() / "Factors.val"), "installed factors") << "the installed copy is the newer";
    EXPECT_EQ(Read(Root() / "Manualm1.rtf"), "package manual") << "the package's copy is the newer";
    // netinstall copies the recordings before the rest; cdinstall the root folder first.
    const QString record = "INSTAL8S.VAL", egs = QDir::toNativeSeparators("DATAFILE/ROSSI.EGS");
    const QStringList kept = net ? QStringList{egs, record} : QStringList{record, egs};
    // Factors.val also stays as installed, but it must not appear here: it lost on age, and the
    // message lists just the files kept as the user's data. The whole list is compared, so an
    // additional box would fail the test too.
    EXPECT_EQ(t.dialogs().MessageTexts(),
              QStringList{"I seguenti files esistevano gia' e sono stati conservati:\r" + kept.join('\r')});
    EXPECT_TRUE(form.Command(5)->isVisible());

    // Only the file copied leaves the package folder; the CD stays as it is.
    form.Command(5)->click();
    if (net) {
      // Of the four files Manualm1.rtf alone was copied, so it alone is gone from the package; the
      // three that were held back are still there.
      EXPECT_EQ(Tree(Package()), (std::set<std::string>{"INSTAL8S.VAL", "Factors.val", "ROSSI.EGS"}));
    } else {
      EXPECT_EQ(Tree(Medium()).size(), 4u);
    }
  }
}

// Mixes the package with unrelated files in one folder and checks both directions: what reaches
// the root, and what is still in the folder after the button is clicked.
TEST_F(InstallerTest, NetinstallLeavesEveryFileThatIsNotThePackagesAlone) {
  struct Case {
    const char* what;
    std::vector<std::string> manifest;  // empty: none in the folder
    std::set<std::string> installed;
  };
  // In the second case IMG-01.JPG and Esempio.egs lie in the folder but are not in the manifest,
  // so they must be neither installed nor removed, although the first case accepts them by name.
  const Case cases[] = {
      {"the suite's names",
       {},
       {"velqor", "Factors.val", "SOUNDS/FX1.WAV", "IMAGES/IMG-01.JPG", "DATAFILE/Esempio.egs"}},
      {"a manifest", {"velqor", "Factors.val", "FX1.WAV"}, {"velqor", "Factors.val", "SOUNDS/FX1.WAV"}},
  };
  const std::vector<std::string> suite{"velqor", "Factors.val", "FX1.WAV", "IMG-01.JPG", "Esempio.egs"};
  // vacanze.jpg and musica.wav share their extensions with files of the package, so choosing by
  // extension would fail here; piano.txt checks that a subfolder is left alone as well.
  const std::vector<std::string> unrelated{"fattura.pdf", "vacanze.jpg", "musica.wav", "appunti.txt",
                                           "progetti/piano.txt"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    // A downloads folder: the package unpacked among the user's own files.
    for (const auto& names : {suite, unrelated})
      for (const std::string& name : names) Write(Package() / name, "contents of " + name);
    if (!c.manifest.empty()) WriteManifest(Package(), c.manifest);
    // Taken after the manifest is written, so PACKAGE.LST belongs to what must still be there at
    // the end.
    const auto before = Snapshot(Package());
    InstallerPlatform platform = Platform(NetInstallVariant());
    platform.upperCaseNames = false;
    Form1 form(t.services(), NetInstallVariant(), platform);
    form.FormLoad();
    Install(form);
    form.Command(5)->click();

    EXPECT_EQ(Tree(Root()), c.installed);
    EXPECT_TRUE(t.dialogs().Shown().empty());
    auto left = before;
    // The package folder is flat while the root is sorted into subfolders, so the last part of the
    // path leads back to the source file: SOUNDS/FX1.WAV was FX1.WAV in the package.
    for (const std::string& name : c.installed) left.erase(fs::path(name).filename().string());
    EXPECT_EQ(Snapshot(Package()), left) << "removed: the package's files only, each installed whole";
  }
}

// Places a link at three depths of the target, for both installers, and expects one refusal that
// names it, with the folder behind it unchanged. The same window must then install normally.
TEST_F(InstallerTest, ALinkOnTheWayIntoTheRootIsRefusedBeforeAnythingIsWritten) {
  enum class Where { Sounds, Root, InstalledFile };
  struct Case {
    const char* what;
    Where where;
  };
  const Case cases[] = {{"SOUNDS points outside", Where::Sounds},
                        {"the root is a link", Where::Root},
                        {"an installed file is a link", Where::InstalledFile}};
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(variant->program) + ", " + c.what);
      fs::remove_all(Scratch(""));
      t.dialogs().ClearLog();
      const fs::path source = variant->fromPackageFolder ? Package() : Medium();
      Write(source / "Factors.val", "factors");
      Write((variant->fromPackageFolder ? source : source / "SOUNDS") / "FX1.WAV", "sound");
      const fs::path outside = Scratch("outside");
      Write(outside / "target.txt", "someone else's file");
      fs::path link;
      // Each branch stores the link's path while creating it, for the expected message and the
      // later removal. Root() is created first where the link lies inside it, but must not exist
      // when it is to be the link itself.
      switch (c.where) {
        case Where::Sounds:
          fs::create_directories(Root());
          fs::create_directory_symlink(outside, link = Root() / "SOUNDS");
          break;
        case Where::Root:
          fs::create_directory_symlink(outside, link = Root());
          break;
        case Where::InstalledFile:
          fs::create_directories(Root());
          fs::create_symlink(outside / "target.txt", link = Root() / "Factors.val");
          break;
      }
      const auto outsideBefore = Snapshot(outside);
      InstallerPlatform platform = Platform(*variant);
      platform.upperCaseNames = false;
      Form1 form(t.services(), *variant, platform);
      form.FormLoad();
      Install(form);

      EXPECT_EQ(t.dialogs().MessageTexts(),
                QStringList{PathText(link) + " e' un collegamento ad un'altra posizione.\rInstallazione annullata: "
                                             "nessun file e' stato scritto."});
      EXPECT_EQ(Snapshot(outside), outsideBefore);
      // With the root itself a link, this path would lead into the outside folder, which the
      // snapshot above has already compared.
      if (c.where != Where::Root) {
        EXPECT_FALSE(fs::exists(Root() / "DATAFILE"));
      }
      EXPECT_FALSE(form.Started());
      EXPECT_FALSE(form.Command(5)->isVisible());

      // Once the link is gone, the same window installs.
      fs::remove(link);
      t.dialogs().ClearLog();
      Install(form);
      // The refusal must leave the form ready for a second click on Start1. Where the root was the
      // link, no root folder is left at this point, so the installation has to create it.
      EXPECT_TRUE(form.Started());
      EXPECT_EQ(Read(Root() / "Factors.val"), "factors");
      EXPECT_EQ(Read(Root() / "SOUNDS" / "FX1.WAV"), "sound");
      EXPECT_EQ(Snapshot(outside), outsideBefore);
      EXPECT_TRUE(t.dialogs().Shown().empty());
    }
  }
}

TEST_F(InstallerTest, ALinkInTheSourceIsSkippedAndCounted) {
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    SCOPED_TRACE(variant->program);
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    const fs::path source = variant->fromPackageFolder ? Package() : Medium();
    const fs::path outside = Scratch("outside");
    Write(outside / "secret.wav", "not the package's");
    // The one ordinary file of the source: it must arrive although the link beside it is skipped,
    // which shows that a link here does not cancel the installation as one in the root does.
    Write(source / "Factors.val", "factors");
    // netinstall: a sound of the package is a link; cdinstall: the medium's SOUNDS folder is.
    const fs::path link = variant->fromPackageFolder ? source / "FX1.WAV" : source / "SOUNDS";
    if (variant->fromPackageFolder)
      fs::create_symlink(outside / "secret.wav", link);
    else
      fs::create_directory_symlink(outside, link);
    InstallerPlatform platform = Platform(*variant);
    platform.upperCaseNames = false;
    Form1 form(t.services(), *variant, platform);
    form.FormLoad();
    Install(form);

    // Had the link been followed, the contents of secret.wav would appear in the root as a second
    // file.
    EXPECT_EQ(Tree(Root()), std::set<std::string>{"Factors.val"});
    EXPECT_EQ(t.dialogs().MessageTexts(),
              QStringList{PathText(link) +
                          " e' un collegamento e non viene copiato.\rE' tuttavia possibile continuare premendo OK"});
    // A linked folder counts as one error, just like a linked file, whatever it holds.
    if (variant->countsErrors) {
      EXPECT_EQ(form.Label2()->text(), "Er= 1");
    }
    form.Command(5)->click();
    EXPECT_TRUE(fs::is_symlink(link)) << "a link is never removed either";
    EXPECT_EQ(Read(outside / "secret.wav"), "not the package's");
  }
}

// Each case must end in a single box with the reason, an unchanged window and an untouched root.
// Sources that hold nothing of the package get one message, and a source that is the installation
// folder gets another.
TEST_F(InstallerTest, AnEmptyOrMissingSourceSaysSoAndWritesNothing) {
  struct Case {
    const char* what;
    const InstallerVariant& variant;
    std::vector<std::string> files;  // under the source folder; empty: the folder is missing
    bool sourceIsRoot;
  };
  const Case cases[] = {
      {"net, empty folder", NetInstallVariant(), {"progetti/"}, false},
      {"net, only files of others", NetInstallVariant(), {"fattura.pdf", "vacanze.jpg"}, false},
      {"net, missing folder", NetInstallVariant(), {}, false},
      {"cd, no VELQOR folder", CdInstallVariant(), {}, false},
      {"cd, empty tree", CdInstallVariant(), {"SOUNDS/", "IMAGES/"}, false},
      {"net, run from the root", NetInstallVariant(), {"Factors.val", "velqor"}, true},
      {"cd, run from the root", CdInstallVariant(), {"Factors.val"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    InstallerPlatform platform = Platform(c.variant);
    // Makes source and target the same folder, so the files written below are both the package and
    // the installed copy.
    if (c.sourceIsRoot) platform.source = Root();
    for (const std::string& name : c.files) {
      // A name ending in a slash makes an empty folder, so "SOUNDS/" gives a tree that exists but
      // holds no file. With no names at all the source folder is never created.
      if (name.back() == '/')
        fs::create_directories(platform.source / name);
      else
        Write(platform.source / name, "contents of " + name);
    }
    // Snapshot throws on a missing folder, and the root exists beforehand only in the cases where
    // it is also the source.
    const auto rootBefore = fs::exists(Root()) ? Snapshot(Root()) : std::map<std::string, std::string>{};
    Form1 form(t.services(), c.variant, platform);
    form.FormLoad();
    const QStringList intro = form.Surface().Texts();
    Install(form);

    const QString folder = FolderText(platform.source);
    const QString expected =
        c.sourceIsRoot ? "La cartella " + folder +
                             " e' la cartella di installazione: avviare l'installazione dalla cartella del "
                             "pacchetto o dal CD."
                       : "Nessun file da installare: la cartella " + folder +
                             " manca o non contiene i files del pacchetto.";
    EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{expected});
    EXPECT_EQ(form.Surface().Texts(), intro) << "never \"Tutti i files sono stati ricopiati\"";
    EXPECT_FALSE(form.Command(5)->isVisible());
    EXPECT_FALSE(form.Started());
    if (c.sourceIsRoot) {
      EXPECT_EQ(Snapshot(Root()), rootBefore);
    } else {
      // Not even an empty root folder may be left behind by a refusal.
      EXPECT_FALSE(fs::exists(Root()));
    }
  }
}

// The new boxes on screen, as pictures to look at: the kept files and a refusal.
TEST_F(InstallerTest, TheKeptFilesAndRefusalBoxesAreShownWhole) {
  QtDialogs boxes;
  t.services().dialogs = &boxes;
  QStringList shots;
  QTimer watcher;
  // A modal box holds up Install until it is closed, so the timer, which keeps firing in the box's
  // own event loop, has to save it, note its text and accept it. Without the accept the test would
  // hang.
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      const QString file = QString(VELQOR_ARTIFACTS) + QString("/installer_box_%1.png").arg(shots.size() + 1);
      EXPECT_TRUE(box->grab().save(file));
      shots << box->text();
      box->accept();
    }
  });
  watcher.start(20);
  ASSERT_TRUE(QDir().mkpath(VELQOR_ARTIFACTS));

  Write(Package() / "INSTAL8S.VAL", "package record");
  Write(Root() / "INSTAL8S.VAL", "port test result");
  // Twenty recordings and INSTAL8S.VAL make 21 kept files, more than the box names: it lists 15
  // and sums up the other 6.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "REGISTRAZIONE" + std::to_string(i) + ".EGS";
    Write(Package() / name, "package recording");
    Write(Root() / "DATAFILE" / name, "the user's recording");
  }
  Form1 form(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  form.FormLoad();
  Install(form);
  // With the package folder gone, the second form finds nothing to install, which brings up the
  // refusal box.
  fs::remove_all(Package());
  Form1 empty(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  empty.FormLoad();
  Install(empty);

  // Stops the test here if a box is missing, since the lines below index both texts.
  ASSERT_EQ(shots.size(), 2);
  EXPECT_TRUE(shots[0].endsWith("... e altri 6 files.")) << "15 names of 21, and how many more";
  EXPECT_TRUE(shots[1].startsWith("Nessun file da installare"));
}

}  // namespace
}  // namespace velqor::installer
