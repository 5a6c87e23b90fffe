// The installers in both languages: in Italian every text of the window, of its boxes and
// of --yes is the one the installers always showed (tests/ui/texts, captured before the
// catalogue), in English no Italian word is left, every caption fits its control and every
// printed line its window.
#include <gtest/gtest.h>

#include <QPushButton>
#include <sstream>

#include "installer/scripted_install.h"
#include "drawn_texts.h"
#include "installer_fixture.h"
#include "language_checks.h"

namespace velqor::installer {
namespace {

using velqor::testing::Captured;
using velqor::testing::CutCaptions;
using velqor::testing::English;
using velqor::testing::ItalianLeft;
using velqor::testing::Kept;

// Whole words of the installers' Italian.
const QStringList& InstallerItalianWords() {
  static const QStringList words = {
      "installa", "installazione", "programmi", "verra'", "installato", "questo", "richiede", "impostazione",
      "grafica", "dello", "schermo", "con", "eseguire", "programma", "coi", "diritti", "amministratore",
      "premere", "occorre", "tutti", "sono", "stati", "ricopiati", "sul", "ora", "necessario", "procedere",
      "registrare", "licenze", "alcuni", "componenti", "successione", "bottoni", "seguire", "istruzioni",
      "completata", "errore", "verificato", "identificato", "tuttavia", "possibile", "continuare",
      "premendo", "collegamento", "viene", "copiato", "seguenti", "esistevano", "conservati", "altri",
      "componente", "registrato", "cartella", "sistema", "trovata", "pacchetto", "rimossi", "nessun", "manca",
      "contiene", "annullata", "scritto", "stato", "non", "conservato", "rimosso", "utente", "gia'",
      "aggiornato", "terminata", "errori", "destinazione", "riuscita", "registrazione", "oltre", "della",
      "lista", "elencato", "assente", "valido", "nome", "sconosciuta", "copia", "avviare", "dalla", "del",
      "il", "di", "le", "un", "una", "e'", "dati",
  };
  return words;
}

class InstallerLanguagesTest : public InstallerTest {
 protected:
  // The Windows platform on temporary folders, System32 holding a file.
  InstallerPlatform WindowsPlatform(const InstallerVariant& variant, bool systemFolder) {
    InstallerPlatform p = Platform(variant);
    p.registersControls = true;
    p.sysWow64 = Scratch("SysWOW64");
    p.system32 = Scratch("System32");
    fs::create_directories(p.sysWow64);
    fs::create_directories(p.system32);
    if (systemFolder) Write(p.system32 / "kernel32.dll", "");
    return p;
  }

  // A source that gives every box of the copy step: a copy that fails, a link in the
  // package, a recording that was installed before, the controls; and netinstall's
  // manifest names a file the package lacks.
  void WriteSource(const InstallerVariant& variant) {
    const fs::path source = variant.fromPackageFolder ? Package() : Medium();
    const fs::path sounds = variant.fromPackageFolder ? source : source / "SOUNDS";
    const fs::path recordings = variant.fromPackageFolder ? source : source / "DATAFILE";
    Write(sounds / "A.WAV", "sound");
    Write(source / "Factors.val", "factors");
    Write(recordings / "OLD.EGS", "a recording of the package");
    for (const char* control : kControlFiles) Write(source / control, control);
    if (!fs::is_symlink(source / "LINK.JPG")) fs::create_symlink(source / "Factors.val", source / "LINK.JPG");
    if (variant.fromPackageFolder) {
      std::vector<std::string> names{"A.WAV", "Factors.val", "OLD.EGS", "LINK.JPG", "MISSING.TXT"};
      names.insert(names.end(), std::begin(kControlFiles), std::end(kControlFiles));
      WriteManifest(source, names);
    }
    fs::create_directories(Root() / "SOUNDS" / "A.WAV");  // a folder where the sound goes
    Write(Root() / "DATAFILE" / "OLD.EGS", "the user's recording");
  }

  // Every text the user meets, in order: the boxes as they come, the window at rest,
  // during the copy, after it and after the last registration; `shown` is called with
  // the window at each of those moments.
  QStringList Journey(const InstallerVariant& variant, const std::function<void(Form1&)>& shown = {}) {
    QStringList lines;
    auto boxes = [&] {
      for (const ShownBox& box : t.dialogs().Shown()) lines << "box: " + box.title + " | " + box.text;
      t.dialogs().ClearLog();
    };
    auto window = [&](Form1& form, const QString& when) {
      for (const QString& line : velqor::testing::ShownTexts(&form)) lines << when + " " + line;
      if (shown) shown(form);
    };
    {
      // Nothing to install: the refusal.
      Form1 form(t.services(), variant, Platform(variant));
      form.FormLoad();
      form.Start1Click();
      boxes();
    }
    WriteSource(variant);
    Form1 form(t.services(), variant, WindowsPlatform(variant, true));
    form.FormLoad();
    window(form, "rest");
    bool during = false;
    const auto c = QObject::connect(form.Timer1(), &QTimer::timeout, [&] {
      if (during || form.Picture1()->Texts().isEmpty()) return;
      during = true;
      window(form, "during");
    });
    form.Start1Click();
    QObject::disconnect(c);
    boxes();
    window(form, "after");
    t.launcher().answer = false;
    form.Command(5)->click();  // the tool does not start
    t.launcher().answer = true;
    boxes();
    for (int n = 1; n <= 5; ++n) form.Command(n)->click();
    boxes();
    window(form, "done");
    {
      // Installed again where no system folder is found for the last control.
      fs::remove_all(Scratch("System32"));
      WriteSource(variant);
      Form1 none(t.services(), variant, WindowsPlatform(variant, false));
      none.FormLoad();
      none.Start1Click();
      boxes();
      none.Command(5)->click();
      boxes();
    }
    return lines;
  }

  // What --yes writes, its output then its error stream: a refusal, then an install
  // with every kind of line.
  QStringList Scripted(const InstallerVariant& variant) {
    QStringList lines;
    auto run = [&](const InstallerPlatform& platform) {
      std::ostringstream out, err;
      const int status = RunScriptedInstall(variant, platform, &t.launcher(), out, err);
      lines << QString("status: %1").arg(status);
      for (const QString& line : QString::fromStdString(out.str()).split('\n', Qt::SkipEmptyParts))
        lines << "out: " + line;
      for (const QString& line : QString::fromStdString(err.str()).split('\n', Qt::SkipEmptyParts))
        lines << "err: " + line;
    };
    run(Platform(variant));
    WriteSource(variant);
    InstallerPlatform platform = WindowsPlatform(variant, true);
    platform.upperCaseNames = false;
    run(platform);
    fs::remove_all(Scratch(""));
    WriteSource(variant);
    run(WindowsPlatform(variant, false));
    return lines;
  }
};

TEST_F(InstallerLanguagesTest, ItalianIsWhatTheInstallersAlwaysShowed) {
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    SCOPED_TRACE(variant->program);
    fs::remove_all(Scratch(""));
    const QString name = variant->program;
    const QStringList window = Kept(Journey(*variant), Scratch(""), name + ".it.txt");
    EXPECT_EQ(window.join('\n').toStdString(), Captured(name).join('\n').toStdString());
    fs::remove_all(Scratch(""));
    const QStringList scripted = Kept(Scripted(*variant), Scratch(""), name + "-yes.it.txt");
    EXPECT_EQ(scripted.join('\n').toStdString(), Captured(name + "-yes").join('\n').toStdString());
  }
}

TEST_F(InstallerLanguagesTest, EnglishHasNoItalianLeftAndItsCaptionsFit) {
  English english;
  ASSERT_TRUE(english.Loaded());
  for (const InstallerVariant* variant : {&NetInstallVariant(), &CdInstallVariant()}) {
    SCOPED_TRACE(variant->program);
    fs::remove_all(Scratch(""));
    const QString name = variant->program;
    QStringList cut;
    int moment = 0;
    const QStringList window = Kept(Journey(*variant, [&](Form1& form) {
      form.show();
      form.grab().save(QString("%1/%2-en-%3.png").arg(VELQOR_ARTIFACTS, name).arg(++moment));
      cut << CutCaptions(&form);
      // The line naming the root is left out: the test's root is a long temporary folder,
      // the installers' own is C:\VELQOR\.
      for (const DrawingSurface* s : {&form.Surface(), form.Picture1()})
        for (const QString& text : velqor::testing::TextsPastTheEdge(*s))
          if (!text.contains(FolderText(Root()))) cut << s->objectName() + " \"" + text + "\"";
    }), Scratch(""), name + ".en.txt");
    EXPECT_EQ(ItalianLeft(window, InstallerItalianWords()).join('\n').toStdString(), "");
    EXPECT_EQ(window.size(), Captured(name).size()) << "the same texts at the same moments";
    EXPECT_EQ(cut.join('\n').toStdString(), "");
    fs::remove_all(Scratch(""));
    const QStringList scripted = Kept(Scripted(*variant), Scratch(""), name + "-yes.en.txt");
    EXPECT_EQ(ItalianLeft(scripted, InstallerItalianWords()).join('\n').toStdString(), "");
    EXPECT_EQ(scripted.size(), Captured(name + "-yes").size());
  }
}

}  // namespace
}  // namespace velqor::installer
