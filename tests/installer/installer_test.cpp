// The installer window: its texts, the sorting and mirroring of the files, copy errors,
// the shortcut and the registration buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <set>
#include <string>
#include <vector>

#include "installer_fixture.h"
#include "suite_icon_check.h"
#include "ui/palette_color.h"

namespace velqor::installer {
namespace {

// Both variants run through the same checks, so a difference between them belongs in the table.
// Checks that hold for just one of them hang on a flag of the variant, as with Label2 below.
TEST_F(InstallerTest, LoadShowsTheIntroductionOfEachVariant) {
  struct Case {
    const InstallerVariant& variant;
    QString caption;
    QStringList lines;
  };
  const QString root = FolderText(Root());
  const Case cases[] = {
      {NetInstallVariant(), "Velquor  software installation  by Internet",
       {" INSTALLAZIONE  PROGRAMMI  VELQUOR ", " Il software verra' installato in " + root,
        " Questo software richiede una impostazione grafica", " dello schermo di 1024 x768 pixel.",
        " Con Windows 7 eseguire questo programma coi ", " diritti di amministratore.", " Premere  Installa Software"}},
      {CdInstallVariant(), "Velquor  software installation by CD",
       {" INSTALLAZIONE  PROGRAMMI  VELQUOR (CD)", " Il software verra' installato in " + root,
        " Questo software richiede una impostazione grafica", " dello schermo di 1024 x768 pixel.",
        " Con Win 7 occorre eseguire questo programma coi diritti",
        " di amministratore.   Premere  Installa Software"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant.program);
    Form1 form(t.services(), c.variant, Platform(c.variant));
    form.FormLoad();
    EXPECT_EQ(form.windowTitle(), c.caption);
    EXPECT_TRUE(velqor::testing::ShowsSuiteIcon(&form));
    EXPECT_EQ(form.Surface().Texts(), c.lines);
    const auto& items = form.Surface().Items();
    // Stops the test on a wrong count, because items[0] and the loop below index the list. The
    // first line has palette colour 12, the lines after it colour 1.
    ASSERT_EQ(items.size(), std::size_t(c.lines.size()));
    EXPECT_EQ(items[0].color, PaletteQColor(12));
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_EQ(items[i].color, PaletteQColor(1));
    EXPECT_EQ(form.Start1()->text(), "Installa software");
    EXPECT_EQ(form.Text1()->text(), root);
    EXPECT_TRUE(root.endsWith(QDir::separator()));
    EXPECT_FALSE(form.Text1()->isEnabled());
    // Label2 exists just for the variant that installs from a package folder. For the CD variant
    // it is null, so code that serves both must test the pointer before using it.
    EXPECT_EQ(form.Label2() != nullptr, c.variant.fromPackageFolder);
    EXPECT_FALSE(form.Label1()->isVisible());
    for (int n = 1; n <= 5; ++n) {
      EXPECT_FALSE(form.Command(n)->isVisible());
      EXPECT_EQ(form.Command(n)->text(), QString("Start%1").arg(n));
    }
    EXPECT_FALSE(fs::exists(Root())) << "nothing happens before Installa Software";
    // The services object outlives the loop, so its count carries over from the previous variant.
    // Comparing with the value read here keeps the check independent of the order of the rows: one
    // request for the End button, a second for closing the window.
    const int before = t.endRequests();
    form.Endex()->click();
    EXPECT_EQ(t.endRequests(), before + 1);
    form.close();  // the close box ends the installer as well
    EXPECT_EQ(t.endRequests(), before + 2);
  }
}

// Follows one package through a first install, a second press on the same form and a second run
// with a new form. The parts build on each other: the later ones need the tree that the first
// install left.
TEST_F(InstallerTest, NetinstallSortsThePackageIntoTheTreeInUpperCase) {
  WritePackage();
  Form1 form(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  form.FormLoad();
  const QStringList shown = Install(form);

  // Ten names for nine files: the shortcut is copied twice, into the tree as VELQOR.DESKTOP and
  // onto the desktop as velqor.desktop. The desktop copy keeps its lower case even though the tree
  // is in upper case.
  EXPECT_EQ(shown, QStringList({"A.WAV", "B.JPG", "REPORT.EGS", "X.FED", "A.CYB", "MANUALM1.RTF", "MSCOMM32.OCX",
                                "NETINSTALL", "VELQOR.DESKTOP", "velqor.desktop"}))
      << "sounds, pictures, recordings by extension, the rest, then the shortcut";
  // Comparing whole sets catches a file too many as well as one that did not arrive. WAV goes to
  // SOUNDS, JPG to IMAGES, the EGS, FED and CYB recordings to DATAFILE, and the others stay at the
  // root.
  EXPECT_EQ(Tree(Root()), (std::set<std::string>{"SOUNDS/A.WAV", "IMAGES/B.JPG", "DATAFILE/REPORT.EGS",
                                                 "DATAFILE/X.FED", "DATAFILE/A.CYB", "MANUALM1.RTF",
                                                 "MSCOMM32.OCX", "NETINSTALL", "VELQOR.DESKTOP"}));
  EXPECT_EQ(Read(Root() / "DATAFILE" / "REPORT.EGS"), "contents of report.egs");
  EXPECT_EQ(Read(Desktop() / "velqor.desktop"), "contents of velqor.desktop");
  EXPECT_TRUE(t.dialogs().Shown().empty());
  // With no errors Label2 still shows the package folder. After a failed copy the same label holds
  // the error count, "Er= 1", as the tests below check.
  EXPECT_EQ(form.Label2()->text(), FolderText(Package()));

  EXPECT_EQ(form.Surface().Texts(),
            QStringList({" Tutti i files sono stati ricopiati sul computer.",
                         " Ora  e' necessario procedere a registrare le",
                         " licenze d'uso di alcuni componenti del software.",
                         " Premere in successione i 5 bottoni e seguire le istruzioni."}));
  EXPECT_TRUE(form.Label1()->isVisible());
  EXPECT_TRUE(form.Label1()->text().isEmpty());
  for (int n = 1; n <= 5; ++n) EXPECT_TRUE(form.Command(n)->isVisible());

  // A screenshot of the installer after the copy.
  const QString artifacts = VELQOR_ARTIFACTS;
  ASSERT_TRUE(QDir().mkpath(artifacts));
  const QImage shot = form.grab().toImage();
  EXPECT_EQ(shot.size(), form.size());
  EXPECT_TRUE(shot.save(artifacts + "/netinstall_after_copy.png"));

  // A second press does nothing.
  fs::remove(Root() / "MANUALM1.RTF");
  // The file removed above is the probe: a second copy would bring it back. The handler is called
  // directly, so the state of the button cannot be what stops the copy.
  form.Start1Click();
  EXPECT_FALSE(fs::exists(Root() / "MANUALM1.RTF"));
  // Still the four closing lines, so the second press has not drawn them again either.
  EXPECT_EQ(form.Surface().Texts().size(), 4);

  // A second run passes over the folders and keeps the recording installed before.
  Write(Package() / "report.egs", "a newer report");
  // A new form is needed because the first one no longer copies. The package now holds a different
  // report.egs, which lets the content below tell a kept recording from one copied again.
  Form1 again(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  again.FormLoad();
  Install(again);
  EXPECT_EQ(Read(Root() / "DATAFILE" / "REPORT.EGS"), "contents of report.egs");
  // The manual was deleted above, and the second run puts it back. Files outside the recordings
  // are copied again, which is why the box below names just the three files of DATAFILE.
  EXPECT_EQ(Read(Root() / "MANUALM1.RTF"), "contents of Manualm1.rtf");
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{QDir::toNativeSeparators("I seguenti files esistevano gia' e sono stati conservati:\r"
                                                 "DATAFILE/REPORT.EGS\rDATAFILE/X.FED\rDATAFILE/A.CYB")});
  // A recording kept in place is reported in a box but is not an error, so the count stays at
  // zero.
  EXPECT_EQ(again.ErrorCount(), 0);
}

// Where the file system tells letter cases apart, the names stay as the suite opens them.
TEST_F(InstallerTest, NetinstallKeepsTheNamesWhereLetterCaseMatters) {
  WritePackage();
  InstallerPlatform platform = Platform(NetInstallVariant());
  // The form receives the platform when it is constructed, so the flag is changed on this copy
  // beforehand.
  platform.upperCaseNames = false;
  Form1 form(t.services(), NetInstallVariant(), platform);
  form.FormLoad();
  Install(form);
  // Only the file names follow the package here. The folders SOUNDS, IMAGES and DATAFILE are in
  // upper case with either setting of the flag.
  EXPECT_EQ(Tree(Root()), (std::set<std::string>{"SOUNDS/a.wav", "IMAGES/b.jpg", "DATAFILE/report.egs",
                                                 "DATAFILE/x.fed", "DATAFILE/a.cyb", "Manualm1.rtf",
                                                 "MSCOMM32.OCX", "netinstall", "velqor.desktop"}));
  EXPECT_EQ(Read(Desktop() / "velqor.desktop"), "contents of velqor.desktop");
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

// Each file holds its own relative path as content, so reading one back shows that the right
// source reached the right place, and not merely that a file of that name exists.
TEST_F(InstallerTest, CdinstallMirrorsTheMediumKeepingTheNames) {
  for (const char* name : {"Velqor.exe", "Factors.val", "velqor.desktop", "IMAGES/Elettrodi.JPG", "SOUNDS/beep.wav",
                           "DATAFILE/Esempio.egs"})
    Write(Medium() / name, name);
  // This file lies beside the medium's VELQOR folder, not in it. The exact set compared below
  // would show it if the copy started one level too high.
  Write(Scratch("cd") / "autorun.inf", "outside the tree");
  Form1 form(t.services(), CdInstallVariant(), Platform(CdInstallVariant()));
  form.FormLoad();
  const QStringList shown = Install(form);

  // Files at the root come first, sorted without regard to case: velqor.desktop stands before
  // Velqor.exe because "d" precedes "e". The folders follow as IMAGES, SOUNDS, DATAFILE, which is
  // not alphabetical, and the desktop shortcut is last.
  EXPECT_EQ(shown, QStringList({"Factors.val", "velqor.desktop", "Velqor.exe", "Elettrodi.JPG", "beep.wav",
                                "Esempio.egs", "velqor.desktop"}));
  EXPECT_EQ(Tree(Root()), (std::set<std::string>{"Velqor.exe", "Factors.val", "velqor.desktop",
                                                 "IMAGES/Elettrodi.JPG", "SOUNDS/beep.wav", "DATAFILE/Esempio.egs"}));
  EXPECT_EQ(Read(Root() / "SOUNDS" / "beep.wav"), "SOUNDS/beep.wav");
  EXPECT_TRUE(fs::exists(Desktop() / "velqor.desktop"));
  EXPECT_TRUE(t.dialogs().Shown().empty());
  EXPECT_EQ(form.Surface().Texts(),
            QStringList({" Tutti i files sono stati ricopiati sul computer.", " E' ora necessario procedere  a registrare",
                         " le licenze d'uso di alcuni componenti del software.",
                         " Premere in successione i 5 bottoni e seguire le istruzioni."}));
}

TEST_F(InstallerTest, AFailedCopyShowsTheErrorBoxAndTheRestIsCopied) {
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    SCOPED_TRACE(variant->program);
    // The previous variant leaves its tree and its error box behind. Without this reset the second
    // pass would find Z.TXT already installed and two boxes in the log.
    fs::remove_all(Root());
    t.dialogs().ClearLog();
    const fs::path source = variant->fromPackageFolder ? Package() : Medium();
    // A package is flat and its files are sorted by extension, while the CD already has its
    // folders. The source of A.WAV differs for that reason, yet both variants aim at SOUNDS/A.WAV
    // in the tree.
    const fs::path sounds = variant->fromPackageFolder ? source : source / "SOUNDS";
    Write(sounds / "A.WAV", "sound");
    Write(source / "Z.TXT", "text");
    if (variant->fromPackageFolder) WriteManifest(source, {"A.WAV", "Z.TXT"});
    // The target of A.WAV cannot be written: a folder stands in its place.
    fs::create_directories(Root() / "SOUNDS" / "A.WAV");
    Form1 form(t.services(), *variant, Platform(*variant));
    form.FormLoad();
    Install(form);

    ASSERT_EQ(t.dialogs().Shown().size(), 1u);
    const ShownBox& box = t.dialogs().Shown()[0];
    EXPECT_EQ(box.text, kCopyError);
    EXPECT_EQ(box.title, "Errore!");
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    // With the package, sounds are copied before the other files, so Z.TXT can only arrive if the
    // copy goes on after the failure. The CD variant takes the root files first and has already
    // copied it by then.
    EXPECT_EQ(Read(Root() / "Z.TXT"), "text");
    EXPECT_TRUE(form.Command(5)->isVisible());
    // value(0) gives an empty string for an empty list, so a form that drew nothing fails this
    // check instead of ending the program.
    EXPECT_EQ(form.Surface().Texts().value(0), " Un file non e' stato ricopiato sul computer.")
        << "never \"Tutti i files sono stati ricopiati\"";
    QDir().mkpath(VELQOR_ARTIFACTS);
    form.grab().save(QString(VELQOR_ARTIFACTS) + "/" + QString::fromStdString(variant->program) + "_after_failed_copy.png");
    // Not all variants need to show a count, so the label and the counter are checked just where
    // the variant says that it counts.
    if (variant->countsErrors) {
      EXPECT_EQ(form.Label2()->text(), "Er= 1");
      EXPECT_EQ(form.ErrorCount(), 1);
    }
  }
}

// The name is in the manifest and the file is really written. Where a backslash is an ordinary
// character it could be opened and copied, so the refusal must come from checking the name and not
// from a failed read.
TEST_F(InstallerTest, NamesThatAreNotPlainFileNamesAreRefused) {
  Write(Package() / "ok.jpg", "picture");
  Write(Package() / "evil\\..\\..\\x.jpg", "picture");
  WriteManifest(Package(), {"ok.jpg", "evil\\..\\..\\x.jpg"});
  Form1 form(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  form.FormLoad();
  Install(form);
  EXPECT_EQ(Tree(Root()), std::set<std::string>{"IMAGES/OK.JPG"});
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{kCopyError});
  // The refused name is counted once, in step with the single box above, and the valid picture
  // next to it is still installed.
  EXPECT_EQ(form.Label2()->text(), "Er= 1");
}

// The manifest gets 302 names, F000.TXT to F301.TXT. The list takes the first 300, so F299.TXT is
// the last one installed and F300.TXT the first one left out.
TEST_F(InstallerTest, TheListHoldsThreeHundredNames) {
  // This form runs on its own services object, so its boxes must be read from fast. The log of t
  // stays out of this test.
  testing::TestServices fast(0.001);
  std::vector<std::string> names;
  for (int i = 0; i < Form1::kListEntries + 2; ++i) {
    // Pads the number with zeros to three digits, so 7 gives F007.TXT. The names checked below
    // depend on this form.
    names.push_back(QString("F%1.TXT").arg(i, 3, 10, QChar('0')).toStdString());
    Write(Package() / names.back(), "");
  }
  WriteManifest(Package(), names);
  Form1 form(fast.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  form.FormLoad();
  Install(form);
  EXPECT_EQ(Tree(Root()).size(), std::size_t(Form1::kListEntries));
  EXPECT_TRUE(fs::exists(Root() / "F299.TXT"));
  EXPECT_FALSE(fs::exists(Root() / "F300.TXT"));
  // Each excess name fails when listed and in each of the six passes over the list.
  const int boxes = 2 * 7;
  EXPECT_EQ(fast.dialogs().MessageTexts(), QStringList(QList<QString>(boxes, kCopyError)));
  EXPECT_EQ(form.Label2()->text(), QString("Er= %1").arg(boxes));
}

// The old desktop gets the shortcut if it holds files; if it is empty the user's own desktop does.
// With no shortcut in the source, shortcutOptional decides between silence and an error box.
TEST_F(InstallerTest, TheShortcutGoesToTheOldDesktopOrTheUsersOwn) {
  struct Case {
    const char* what;
    const InstallerVariant& variant;
    // The rows below fill these fields by position, and the flags are all bool. Swapping two of
    // them would still compile and quietly change what a row tests.
    bool oldDesktopHoldsFiles;
    bool packageHasShortcut;
    bool optional;
    bool onOldDesktop, onUserDesktop, errorBox;
  };
  const Case cases[] = {
      {"net, old desktop in use", NetInstallVariant(), true, true, true, true, false, false},
      {"cd, old desktop in use", CdInstallVariant(), true, true, true, true, false, false},
      {"net, old desktop empty", NetInstallVariant(), false, true, true, false, true, false},
      {"cd, no shortcut, optional", CdInstallVariant(), false, false, true, false, false, false},
      {"net, no shortcut, required", NetInstallVariant(), false, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Empties the whole scratch folder, since a shortcut or a file on the old desktop left by the
    // previous row would decide the next one.
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    const fs::path source = c.variant.fromPackageFolder ? Package() : Medium();
    Write(source / "Velqor.exe", "program");
    if (c.packageHasShortcut) Write(source / "velqor.desktop", "[Desktop Entry]");
    const fs::path oldDesktop = Scratch("WINDOWS") / "DESKTOP";
    // The folder is made in all rows, even when nothing is put into it. What the rows tell apart
    // is therefore an old desktop with files and an empty one, not one that exists and one that
    // does not.
    fs::create_directories(oldDesktop);
    if (c.oldDesktopHoldsFiles) Write(oldDesktop / "other.lnk", "");
    InstallerPlatform platform = Platform(c.variant);
    platform.oldDesktop = oldDesktop;
    platform.shortcutOptional = c.optional;
    Form1 form(t.services(), c.variant, platform);
    form.FormLoad();
    Install(form);
    EXPECT_EQ(fs::exists(oldDesktop / "velqor.desktop"), c.onOldDesktop);
    EXPECT_EQ(fs::exists(Desktop() / "velqor.desktop"), c.onUserDesktop);
    EXPECT_EQ(t.dialogs().Shown().size(), c.errorBox ? 1u : 0u);
  }
}

// Setting registersControls and pointing the system folders at scratch folders lets the
// registration path run on any system. The tool itself is not run: the launcher of the test
// services records the request.
class InstallerRegistrationTest : public InstallerTest {
 protected:
  // The Windows platform on temporary folders: each system folder holds a file or not;
  // the package or the CD carries the five controls.
  InstallerPlatform WindowsPlatform(const InstallerVariant& variant, bool wow64Files, bool system32Files) {
    InstallerPlatform p = Platform(variant);
    p.registersControls = true;
    p.sysWow64 = Scratch("SysWOW64");
    p.system32 = Scratch("System32");
    // Both folders exist in any case, and the flags decide whether they hold a file. An empty one
    // counts as not there: with both flags false the installer behaves as if it had found no
    // system folder.
    fs::create_directories(p.sysWow64);
    fs::create_directories(p.system32);
    if (wow64Files) Write(p.sysWow64 / "kernel32.dll", "");
    if (system32Files) Write(p.system32 / "kernel32.dll", "");
    // The controls must be in the source before the form installs, because registration works from
    // the copies in the installed tree. Their content is their own name.
    for (const char* control : kControlFiles) Write(p.source / control, control);
    return p;
  }
};

// With files in SysWOW64 the tool is started from there, otherwise from System32. On 64-bit the CD
// variant copies the control to both folders, while the net variant does so for the serial control
// and uses SysWOW64 alone for the multimedia one.
TEST_F(InstallerRegistrationTest, WindowsCopiesToTheSystemFoldersAndStartsTheTool) {
  struct Case {
    const char* what;
    const InstallerVariant& variant;
    bool wow64Files, system32Files;
    int button;
    bool inWow64, inSystem32;
    const char* tool;  // the folder of the tool started, or null
  };
  const Case cases[] = {
      {"net 64-bit, serial control", NetInstallVariant(), true, true, 1, true, true, "SysWOW64"},
      {"net 64-bit, multimedia control", NetInstallVariant(), true, true, 2, true, false, "SysWOW64"},
      {"cd 64-bit, multimedia control", CdInstallVariant(), true, true, 2, true, true, "SysWOW64"},
      {"net 32-bit", NetInstallVariant(), false, true, 2, false, true, "System32"},
      {"cd 32-bit", CdInstallVariant(), false, true, 4, false, true, "System32"},
      {"no system folder", CdInstallVariant(), false, false, 3, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    t.launcher().started.clear();
    // The platform is built here, after the scratch folder was emptied, because building it also
    // writes the system folders and the controls.
    Form1 form(t.services(), c.variant, WindowsPlatform(c.variant, c.wow64Files, c.system32Files));
    form.FormLoad();
    Install(form);
    // Drops the boxes of the copy, so that the check at the end of the loop sees just what the
    // button press produced.
    t.dialogs().ClearLog();
    // Buttons count from 1 and the array from 0: button 5 stands for kControlFiles[4], which is
    // COMCTL32.OCX.
    const QString control = kControlFiles[c.button - 1];
    form.Command(c.button)->click();

    EXPECT_EQ(fs::exists(Scratch("SysWOW64") / control.toStdString()), c.inWow64);
    EXPECT_EQ(fs::exists(Scratch("System32") / control.toStdString()), c.inSystem32);
    if (c.tool) {
      ASSERT_EQ(t.launcher().started.size(), 1u);
      // The folder text already ends with a separator, so the program name is appended directly.
      // The argument is the bare name of the control, without a path.
      EXPECT_EQ(t.launcher().started[0].program, FolderText(Scratch(c.tool)) + "Regsvr32.exe");
      EXPECT_EQ(t.launcher().started[0].arguments, QStringList{control});
      EXPECT_FALSE(form.Command(c.button)->isEnabled());
    } else {
      EXPECT_TRUE(t.launcher().started.empty());
      // With no system folder nothing is started and the button can be pressed again. Button 3
      // does this without a box, unlike button 5, whose message has its own test below.
      EXPECT_TRUE(form.Command(c.button)->isEnabled());
    }
    EXPECT_TRUE(t.dialogs().Shown().empty());
  }
}

TEST_F(InstallerRegistrationTest, AFailedRegistrationSaysErroreAndKeepsTheButton) {
  struct Case {
    const char* what;
    bool missingControl;
    bool toolStarts;
  };
  for (const Case& c : {Case{"control file missing", true, true}, Case{"tool does not start", false, false}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    t.dialogs().ClearLog();
    Form1 form(t.services(), NetInstallVariant(), WindowsPlatform(NetInstallVariant(), false, true));
    form.FormLoad();
    Install(form);
    t.dialogs().ClearLog();
    // Removed from the installed tree, not from the package: the copy in the tree is the one
    // registration needs. The tool would start in this row, so the error can come from nothing but
    // the absent file.
    if (c.missingControl) fs::remove(Root() / "COMCTL32.OCX");
    // The answer of the launcher for the next start request. It is set after the install and put
    // back right after the press.
    t.launcher().answer = c.toolStarts;
    form.Command(5)->click();
    t.launcher().answer = true;
    EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Errore"});
    EXPECT_TRUE(form.Command(5)->isEnabled());
    EXPECT_TRUE(form.Label1()->text().isEmpty());
  }
}

TEST_F(InstallerRegistrationTest, Start5WithoutASystemFolderSaysWhatFailedAndKeepsThePackage) {
  WritePackage({"COMCTL32.OCX"});
  const InstallerPlatform platform = WindowsPlatform(NetInstallVariant(), false, false);
  Form1 form(t.services(), NetInstallVariant(), platform);
  form.FormLoad();
  Install(form);
  // Taken after the install and before the press. Equality afterwards proves that button 5 removed
  // nothing, although it empties the package when registration succeeds.
  const std::set<std::string> package = Tree(Package());
  t.dialogs().ClearLog();

  form.Command(5)->click();
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Il componente COMCTL32.OCX non e' stato registrato: la cartella di sistema (" +
                        FolderText(platform.sysWow64) + " o " + FolderText(platform.system32) +
                        ") non e' stata trovata.\rI files del pacchetto non sono stati rimossi."});
  EXPECT_TRUE(form.Label1()->text().isEmpty()) << "never \"Installazione completata\"";
  EXPECT_TRUE(form.Command(5)->isEnabled());
  EXPECT_EQ(Tree(Package()), package);
  EXPECT_TRUE(t.launcher().started.empty());
}

// All five presses are accepted without starting a tool or showing a box. The closing text in
// Label1 comes from button 5, as the next test shows by pressing that button alone.
TEST_F(InstallerRegistrationTest, WithoutRegistrationEachPressIsAcknowledged) {
  Write(Medium() / "Velqor.exe", "program");
  Form1 form(t.services(), CdInstallVariant(), Platform(CdInstallVariant()));
  form.FormLoad();
  Install(form);
  for (int n = 1; n <= 5; ++n) {
    form.Command(n)->click();
    EXPECT_FALSE(form.Command(n)->isEnabled());
  }
  EXPECT_TRUE(t.launcher().started.empty());
  EXPECT_TRUE(t.dialogs().Shown().empty());
  EXPECT_EQ(form.Label1()->text(), "Installazione completata, premere END.");
}

TEST_F(InstallerRegistrationTest, Start5FirstEndsTheInstallationAndRemovesOnlyWhatWasInstalled) {
  WritePackage({"broken.jpg"});
  Write(Package() / "broken.jpg", "not copied");
  fs::create_directories(Root() / "IMAGES" / "BROKEN.JPG");  // its copy fails
  Form1 form(t.services(), NetInstallVariant(), Platform(NetInstallVariant()));
  form.FormLoad();
  Install(form);
  // The rest of the test relies on exactly one failed copy, so it stops here if the blocking
  // folder did not have that effect.
  ASSERT_EQ(form.ErrorCount(), 1);
  Write(Package() / "later.txt", "arrived after the copy");
  // The installed manual now differs from the file in the package, so the package's one is no
  // longer a spare and has to stay.
  Write(Root() / "MANUALM1.RTF", "a copy changed since");

  form.Command(5)->click();
  EXPECT_EQ(form.Label1()->text(), "Installazione completata, premere END.");
  EXPECT_TRUE(form.Command(1)->isEnabled());
  // Four files stay, each for its own reason: broken.jpg was not copied, later.txt came after the
  // copy, Manualm1.rtf differs from its installed copy, and PACKAGE.LST is the manifest. Removal
  // goes by what was installed and still matches, not by the folder's content.
  EXPECT_EQ(Tree(Package()), (std::set<std::string>{"broken.jpg", "later.txt", "Manualm1.rtf", "PACKAGE.LST"}));
  EXPECT_EQ(Read(Root() / "DATAFILE" / "REPORT.EGS"), "contents of report.egs");

  // The CD is left as it is.
  Write(Medium() / "Velqor.exe", "program");
  Form1 cd(t.services(), CdInstallVariant(), Platform(CdInstallVariant()));
  cd.FormLoad();
  Install(cd);
  cd.Command(5)->click();
  EXPECT_EQ(Tree(Medium()), std::set<std::string>{"Velqor.exe"});
}

// Options may be written as two arguments or joined with "=". --source names the folder itself,
// while --medium names the disc, so /mnt/disc becomes /mnt/disc/VELQOR. With neither, the
// program's own folder is the source.
TEST(InstallerPlatformTest, ArgumentsChooseTheFolders) {
  const QString program = "/media/cd/VELQOR";
  struct Case {
    const InstallerVariant& variant;
    std::vector<std::string> args;
    fs::path root, source, desktop;
  };
  const Case cases[] = {
      {NetInstallVariant(), {"netinstall", "--root", "/tmp/r", "--source", "/tmp/pkg", "--desktop", "/tmp/d"},
       "/tmp/r", "/tmp/pkg", "/tmp/d"},
      {NetInstallVariant(), {"netinstall", "--root=/tmp/r"}, "/tmp/r", "/media/cd/VELQOR", ""},
      {CdInstallVariant(), {"cdinstall", "--root", "/tmp/r", "--medium", "/mnt/disc"}, "/tmp/r", "/mnt/disc/VELQOR", ""},
      {CdInstallVariant(), {"cdinstall", "--root", "/tmp/r"}, "/tmp/r", "/media/cd/VELQOR", ""},
  };
  for (const Case& c : cases) {
    std::vector<char*> argv;
    // The pointers lead into the strings of the table, which outlive the call. No null pointer
    // closes the array, so the parser has to stop at the count it is given.
    for (const std::string& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    const InstallerPlatform p =
        InstallerPlatform::FromArguments(c.variant, static_cast<int>(argv.size()), argv.data(), program);
    EXPECT_EQ(p.root, c.root);
    EXPECT_EQ(p.source, c.source);
    // An empty path in the table means that no --desktop was passed. The default depends on the
    // system, so it is not compared.
    if (!c.desktop.empty()) {
      EXPECT_EQ(p.userDesktop, c.desktop);
    }
#ifndef _WIN32
    EXPECT_FALSE(p.registersControls);
    EXPECT_FALSE(p.upperCaseNames);
    EXPECT_EQ(p.shortcutName, "velqor.desktop");
#endif
  }
}

// The medium's VELQOR folder is found wherever on the medium the installer sits.
TEST(InstallerPlatformTest, CdinstallFindsTheMediumsFolderFromWhereItRuns) {
  QTemporaryDir scratch;
  const fs::path medium = fs::path(scratch.path().toStdString()) / "cd";
  fs::create_directories(medium / "VELQOR" / "SOUNDS");
  fs::create_directories(medium / "SETUP" / "bin");
  // The argument strings are local and live until the call returns. The source path is returned by
  // value, so it does not depend on the platform object, which is gone by then.
  auto sourceFound = [](const fs::path& root, const fs::path& programFolder) {
    std::vector<std::string> args{"cdinstall", "--root", root.string()};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return InstallerPlatform::FromArguments(CdInstallVariant(), static_cast<int>(argv.size()), argv.data(),
                                            QString::fromStdString(programFolder.string()))
        .source;
  };
  // A root that lies away from the medium, so that it cannot influence the search in the loop
  // below.
  const fs::path home = fs::path(scratch.path().toStdString()) / "home" / "VELQOR";
  for (const fs::path& programFolder :
       {medium, medium / "VELQOR", medium / "VELQOR" / "SOUNDS", medium / "SETUP" / "bin"}) {
    SCOPED_TRACE(programFolder.string());
    EXPECT_EQ(sourceFound(home, programFolder), medium / "VELQOR");
  }
  // The suite's root folder is never taken for the medium's.
  fs::create_directories(medium / "SETUP" / "VELQOR");
  // SETUP/VELQOR is the nearer match for a program in SETUP, but it is the root to install into.
  // The search must pass over it and go on up to the medium's folder, or the installer would take
  // its own target as source.
  EXPECT_EQ(sourceFound(medium / "SETUP" / "VELQOR", medium / "SETUP"), medium / "VELQOR");
}

}  // namespace
}  // namespace velqor::installer
