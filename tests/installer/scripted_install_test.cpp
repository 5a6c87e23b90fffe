// Installing without a window (--yes): the same rules, a line per file, the exit status;
// and the real programs run with no display at all.
#include "installer/scripted_install.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <sstream>
#include <string>
#include <vector>

#include "installer_fixture.h"
#include "platform/launcher.h"

namespace velqor::installer {
namespace {

// What a run leaves for a caller to judge: the exit status, the non-empty lines of standard
// output, and the error stream as one text. Both the direct call and the real programs are reduced
// to this form.
struct Outcome {
  int status;
  QStringList lines;
  std::string errors;
};

class ScriptedInstallTest : public InstallerTest {
 protected:
  // The launcher lives only as long as the call, so what it recorded is lost on return. A test
  // that needs the started tools calls RunScriptedInstall itself, as the one for Windows controls
  // does.
  Outcome Run(const InstallerVariant& variant, const InstallerPlatform& platform) {
    std::ostringstream out, err;
    RecordingLauncher launcher;
    const int status = RunScriptedInstall(variant, platform, &launcher, out, err);
    // Skipping empty parts drops the piece after the final newline, so lines.last() is the closing
    // message and not an empty string.
    return {status, QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts), err.str()};
  }
  QString InRoot(const char* name) const { return PathText(Root() / name); }
};

// Covers the three fates of a package file. New suite files are copied and then removed from the
// package, an existing INSTAL8S.VAL is kept, and appunti.txt is neither installed, reported nor
// removed.
TEST_F(ScriptedInstallTest, NetinstallSaysWhatBecameOfEachFile) {
  Write(Package() / "Factors.val", "factors");
  Write(Package() / "FX1.WAV", "sound");
  Write(Package() / "INSTAL8S.VAL", "package record");
  Write(Package() / "appunti.txt", "the user's notes");
  // The content differs from the file in the package, so the check below can tell whether the
  // user's result survived.
  Write(Root() / "INSTAL8S.VAL", "port test result");
  InstallerPlatform platform = Platform(NetInstallVariant());
  platform.upperCaseNames = false;

  const Outcome o = Run(NetInstallVariant(), platform);
  EXPECT_EQ(o.status, 0);
  // The order is part of the check: sounds before root files, removals after all copies, the
  // closing line last. Keeping the user's file is reported but leaves the status at 0.
  EXPECT_EQ(o.lines, QStringList({"copiato " + InRoot("SOUNDS/FX1.WAV"), "copiato " + InRoot("Factors.val"),
                                  "conservato " + InRoot("INSTAL8S.VAL") + " - dati dell'utente",
                                  "rimosso " + PathText(Package() / "FX1.WAV"),
                                  "rimosso " + PathText(Package() / "Factors.val"), "Installazione completata."}));
  EXPECT_TRUE(o.errors.empty());
  EXPECT_EQ(Read(Root() / "INSTAL8S.VAL"), "port test result");
  // INSTAL8S.VAL stays in the package because it was not installed from there.
  EXPECT_EQ(Tree(Package()), (std::set<std::string>{"INSTAL8S.VAL", "appunti.txt"}));
}

TEST_F(ScriptedInstallTest, AnythingFailedGivesTheExitStatusOne) {
  struct Case {
    const char* what;
    const InstallerVariant& variant;
    bool controls;  // the Windows platform, with no system folder
  };
  const Case cases[] = {{"a copy fails", CdInstallVariant(), false},
                        {"no system folder", NetInstallVariant(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    InstallerPlatform platform = Platform(c.variant);
    platform.upperCaseNames = false;
    if (c.controls) {
      platform.registersControls = true;
      // The folders are named but not created, so none of the five controls can be registered.
      platform.sysWow64 = Scratch("SysWOW64");
      platform.system32 = Scratch("System32");
      Write(Package() / "Factors.val", "factors");
      for (const char* control : kControlFiles) Write(Package() / control, control);
    } else {
      Write(Medium() / "Factors.val", "factors");
      Write(Medium() / "SOUNDS" / "FX1.WAV", "sound");
      fs::create_directories(Root() / "SOUNDS" / "FX1.WAV");  // a folder where the sound goes
    }
    const Outcome o = Run(c.variant, platform);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(Read(Root() / "Factors.val"), "factors") << "the rest is installed";
    if (c.controls) {
      // Six copied lines, for Factors.val and the five controls, then five errors and the closing
      // line. No line reports a removal, since the errors leave the package in place.
      ASSERT_EQ(o.lines.size(), 6 + 5 + 1);
      for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(o.lines[5 + n], QString("errore %1 - cartella di sistema non trovata").arg(kControlFiles[n - 1]));
      EXPECT_EQ(o.lines.last(), "Installazione terminata con errori: 5.");
      EXPECT_TRUE(fs::exists(Package() / "Factors.val")) << "the package stays";
    } else {
      EXPECT_EQ(o.lines, QStringList({"copiato " + InRoot("Factors.val"),
                                      "errore " + InRoot("SOUNDS/FX1.WAV") + " - la destinazione non e' un file",
                                      "Installazione terminata con errori: 1."}));
    }
  }
}

// Windows registers only the controls the package carries; the suite's own package
// carries none, and its installation ends clean.
TEST_F(ScriptedInstallTest, OnWindowsOnlyTheControlsThePackageCarriesAreRegistered) {
  struct Case {
    const char* what;
    std::vector<const char*> controls;
  };
  for (const Case& c : {Case{"none", {}}, Case{"the serial control", {"MSCOMM32.OCX"}}}) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Scratch(""));
    InstallerPlatform platform = Platform(NetInstallVariant());
    platform.registersControls = true;
    platform.sysWow64 = Scratch("SysWOW64");
    platform.system32 = Scratch("System32");
    // A file in System32 makes it count as a system folder. SysWOW64 gets none, so the control
    // goes to System32.
    Write(platform.system32 / "kernel32.dll", "");
    Write(Package() / "Factors.val", "factors");
    for (const char* control : c.controls) Write(Package() / control, control);

    std::ostringstream out, err;
    // Declared here and not hidden in Run, because the started tools are checked after the call.
    RecordingLauncher launcher;
    const int status = RunScriptedInstall(NetInstallVariant(), platform, &launcher, out, err);
    const QStringList lines = QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(status, 0) << out.str();
    EXPECT_EQ(lines.last(), "Installazione completata.");
    // Looks for the word of the per-file lines. The closing line of a failed run says "errori",
    // which this filter does not match, so the closing line is compared separately above.
    EXPECT_TRUE(lines.filter("errore").isEmpty()) << out.str();
    EXPECT_EQ(lines.filter("registrato").size(), static_cast<qsizetype>(c.controls.size()));
    ASSERT_EQ(launcher.started.size(), c.controls.size());
    for (size_t i = 0; i < c.controls.size(); ++i) {
      EXPECT_EQ(launcher.started[i].arguments, QStringList{c.controls[i]});
      EXPECT_EQ(Read(platform.system32 / c.controls[i]), c.controls[i]);
    }
    EXPECT_TRUE(Tree(Package()).empty()) << "the package files installed whole are removed";
  }
}

// Nothing was written to the medium, so the run has no file to install. It must find that out
// before creating the root folder, and keep standard output empty for a script that reads it.
TEST_F(ScriptedInstallTest, ARefusalIsOnTheErrorStreamAndWritesNothing) {
  const Outcome o = Run(CdInstallVariant(), Platform(CdInstallVariant()));
  EXPECT_EQ(o.status, 1);
  EXPECT_TRUE(o.lines.isEmpty());
  EXPECT_EQ(o.errors, ("Nessun file da installare: la cartella " + FolderText(Medium()) +
                       " manca o non contiene i files del pacchetto.\n")
                          .toStdString());
  EXPECT_FALSE(fs::exists(Root()));
}

// The programs themselves, as a script starts them: no display, no Qt platform.
class InstallerProgramTest : public InstallerTest {
 protected:
  Outcome Start(const QString& program, const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removes the display variables and the Qt platform choice, which the child would otherwise
    // inherit from the test run. A program that still tried to open a window would then fail here.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    // Waits up to two minutes. The check is an EXPECT because an ASSERT returns without a value,
    // which a function returning an Outcome does not allow.
    EXPECT_TRUE(process.waitForFinished(120000)) << program.toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
            process.readAllStandardError().toStdString()};
  }
};

// In the language asked for, as the window would speak.
TEST_F(InstallerProgramTest, NetinstallYesInstallsWithoutADisplay) {
  struct Case {
    const char* language;
    QString copied, done;
  };
  for (const Case& c : {Case{"it", "copiato ", "Installazione completata."},
                        Case{"en", "copied ", "Installation completed."}}) {
    SCOPED_TRACE(c.language);
    fs::remove_all(Scratch(""));
    Write(Package() / "Factors.val", "factors");
    Write(Package() / "IMG-00.JPG", "picture");
    const Outcome o = Start(NETINSTALL_PROGRAM, {"--yes", "--lang", c.language, "--source", PathText(Package()),
                                                 "--root", PathText(Root()), "--desktop", PathText(Desktop())});
    EXPECT_EQ(o.status, 0) << o.errors;
    ASSERT_FALSE(o.lines.isEmpty());
    // The picture is reported first although Factors.val precedes it by name, because pictures are
    // copied before the other files.
    EXPECT_EQ(o.lines.first(), c.copied + PathText(Root() / "IMAGES" / "IMG-00.JPG"));
    EXPECT_EQ(o.lines.last(), c.done);
    EXPECT_EQ(Read(Root() / "IMAGES" / "IMG-00.JPG"), "picture");
    EXPECT_EQ(Read(Root() / "Factors.val"), "factors");
    EXPECT_TRUE(Tree(Package()).empty()) << "the package files installed whole are removed";
  }
}

TEST_F(InstallerProgramTest, CdinstallRunFromTheMediumsRootFindsItsFolder) {
  const fs::path mediumRoot = Scratch("cd");
  Write(Medium() / "Factors.val", "factors");
  Write(Medium() / "SOUNDS" / "FX1.WAV", "sound");
  const fs::path program = mediumRoot / "cdinstall";
  // The program is placed beside the VELQOR folder and started without --medium, so it has to find
  // the source from its own location. Being outside that folder, it is not counted among the two
  // files checked at the end.
  fs::copy_file(CDINSTALL_PROGRAM, program);
  // Adds the owner's rights to those the copy has, so that the program can be started from the
  // scratch folder.
  fs::permissions(program, fs::perms::owner_all, fs::perm_options::add);
  const Outcome o = Start(PathText(program), {"--yes", "--root", PathText(Root()), "--desktop", PathText(Desktop())});
  EXPECT_EQ(o.status, 0) << o.errors;
  EXPECT_EQ(Read(Root() / "SOUNDS" / "FX1.WAV"), "sound");
  EXPECT_EQ(Read(Root() / "Factors.val"), "factors");
  EXPECT_EQ(Tree(Medium()).size(), 2u) << "the medium stays as it is";
}

}  // namespace
}  // namespace velqor::installer
