/*
 * Checks the window that shows the three RTF manuals and prints the one last shown. The fixture
 * points PATH at an empty folder of its own, so a test decides whether a word processor can be
 * found, and puts the old PATH back afterwards. Manuals are written into the test root before a
 * button is clicked, since the click is what reads the file. Printing then goes one of two ways:
 * the recorded launcher receives the program and the manual's path, or the window makes the page
 * itself and, with no printer, saves a PDF in DATAFILE.
 */
#include "shell/form7.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextEdit>

#include "ui/palette_color.h"
#include "test_services.h"

namespace velqor {
namespace {

// The heading word Manuale occurs once, so a test can swap it for a file name. Read as plain text
// this gives two lines, the heading and the sentence; the last \par adds no empty line to what the
// tests expect.
const char kManual[] = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue160;}\\pard\\qc\\cf1\\b Manuale\\b0\\cf0\\par "
                       "Collegare lo strumento alla porta seriale.\\par}";

// The word processor search looks at PATH: each test chooses what is installed.
class Form7Test : public ::testing::Test {
 protected:
  // The old PATH must be kept before it is overwritten, as TearDown has no other source for it.
  // The folder is new for each test, because gtest builds a fresh fixture object every time.
  void SetUp() override {
    savedPath_ = qgetenv("PATH");
    qputenv("PATH", bin_.path().toLocal8Bit());
  }
  // Runs after a failed assertion too, so the narrowed PATH does not reach the tests that follow.
  void TearDown() override { qputenv("PATH", savedPath_); }
  void InstallWordProcessor() {
    QFile f(bin_.filePath("lowriter"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // The execute permission matters: a search for programs on PATH passes over a plain file. The
    // script is empty because the test launcher notes the start in a list.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString WordProcessor() const { return bin_.filePath("lowriter"); }

  testing::TestServices t;
  QTemporaryDir bin_;
  QByteArray savedPath_;
};

TEST_F(Form7Test, LoadPrintsTheTitlesAndEachButtonShowsItsManual) {
  Form7 form(t.services(), nullptr);
  form.FormLoad();
  const QStringList titles = form.Surface().Texts();
  ASSERT_EQ(titles.size(), 2);
  EXPECT_EQ(titles[0], " QUARVANE Software ");
  EXPECT_EQ(titles[1], " SELEZIONE  DEI  MANUALI  INFORMATIVI ");
  EXPECT_EQ(form.Surface().Items()[0].color, PaletteQColor(1));
  EXPECT_EQ(form.Surface().Items()[1].color, PaletteQColor(12));
  EXPECT_TRUE(form.DocumentArgument().isEmpty());

  struct Case { void (Form7::*click)(); const char* file; };
  for (const Case& c : {Case{&Form7::Command1Click, "Manualm1.rtf"}, Case{&Form7::Command2Click, "Medical1.rtf"},
                        Case{&Form7::Command3Click, "Biofeed1.rtf"}}) {
    // Puts the file's own name in place of the 7 letters of Manuale, so the text shown proves
    // which file a button opened. The second button, for example, must give "Medical1.rtf" and
    // then the sentence about the serial port.
    t.WriteRootFile(c.file, std::string(kManual).replace(std::string(kManual).find("Manuale"), 7, c.file));
    (form.*c.click)();
    EXPECT_EQ(form.RichTextBox1()->toPlainText(),
              QString(c.file) + "\nCollegare lo strumento alla porta seriale.");
    EXPECT_EQ(form.DocumentArgument(), QString::fromStdString((t.root() / c.file).string()));
  }
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

TEST_F(Form7Test, MissingDamagedAndForeignManuals) {
  Form7 form(t.services(), nullptr);
  form.FormLoad();
  t.WriteRootFile("Manualm1.rtf", kManual);
  form.Command1Click();
  // Kept to compare after the failed click: a missing manual empties the text box but leaves the
  // print argument on Manualm1.rtf.
  const QString shown = form.DocumentArgument();

  form.Command2Click();  // no such file
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(t.dialogs().MessageTexts()[0].startsWith("Manuale non disponibile:\r"));
  EXPECT_TRUE(form.RichTextBox1()->toPlainText().isEmpty());
  EXPECT_EQ(form.DocumentArgument(), shown) << "printing keeps the manual last shown";

  // The text lacks the opening {\rtf that marks an RTF file, so it is refused whole and nothing of
  // it is shown.
  t.WriteRootFile("Biofeed1.rtf", "Non sono un documento");
  form.Command3Click();
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 2);
  EXPECT_TRUE(t.dialogs().MessageTexts()[1].startsWith("Il manuale non e' un documento RTF:"));
  EXPECT_TRUE(form.RichTextBox1()->toPlainText().isEmpty());

  // The closing brace is missing, as in a file cut short. What was read is still shown along with
  // the message: \par ends the first line, and the blank after it belongs to the control word, so
  // the second line starts with "e tronc".
  t.WriteRootFile("Medical1.rtf", "{\\rtf1 Parte letta\\par e tronc");
  form.Command2Click();
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 3);
  EXPECT_TRUE(t.dialogs().MessageTexts()[2].startsWith("Il manuale e' incompleto"));
  EXPECT_EQ(form.RichTextBox1()->toPlainText(), "Parte letta\ne tronc");
}

TEST_F(Form7Test, PrintingAsksFirstThenStartsTheWordProcessorWithTheManual) {
  InstallWordProcessor();
  Form7 form(t.services(), nullptr);
  form.FormLoad();
  // The queued answer serves one message only. The later clicks queue nothing and go on as if OK
  // had been pressed.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form.Command4Click();
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  const ShownBox& box = t.dialogs().Shown()[0];
  EXPECT_EQ(box.title, "Stampa con Wordpad.exe");
  EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
  // Six carriage returns split the text into seven lines.
  EXPECT_EQ(box.text.count('\r'), 6);
  EXPECT_TRUE(box.text.startsWith("La stampa del documento selezionato avviene mediante un noto \rprogramma"));
  EXPECT_TRUE(t.launcher().started.empty()) << "Cancel prints nothing";

  form.Command4Click();  // OK before any manual: the word processor starts empty
  ASSERT_EQ(t.launcher().started.size(), 1u);
  EXPECT_EQ(t.launcher().started[0].program, WordProcessor());
  EXPECT_TRUE(t.launcher().started[0].arguments.isEmpty());

  t.WriteRootFile("Medical1.rtf", kManual);
  form.Command2Click();
  form.Command4Click();
  ASSERT_EQ(t.launcher().started.size(), 2u);
  EXPECT_EQ(t.launcher().started[1].arguments, QStringList{QString::fromStdString((t.root() / "Medical1.rtf").string())});
  // Three print clicks, three questions: the window asks again each time, and showing a manual
  // adds no message.
  EXPECT_EQ(t.dialogs().MessageTexts().size(), 3);
}

TEST_F(Form7Test, WithoutAWordProcessorTheWindowPrintsTheManualItself) {
  // PATH holds no program at all: neither a word processor nor a desktop opener.
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext", {"/usr/bin", "/usr/local/bin"});
  // The tool is looked up in named folders, since PATH now leads to the empty test folder.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "no pdftotext";
  if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "a printer is installed: the page would be printed";
  Form7 form(t.services(), nullptr);
  form.FormLoad();
  EXPECT_TRUE(form.ChoosePrintProgram().isEmpty());
  form.Command4Click();
  // With neither a program nor a manual there is nothing to print, so the click only asks the user
  // to choose one.
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Scegliere prima uno dei tre manuali."});

  t.WriteRootFile("Manualm1.rtf", kManual);
  form.Command1Click();
  const QDir data(QString::fromStdString((t.root() / "DATAFILE").string()));
  t.dialogs().ClearLog();
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form.Command4Click();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Accendere la stampante. Viene stampato il manuale mostrato."});
  EXPECT_TRUE(data.entryList({"*.pdf"}).isEmpty()) << "Cancel prints nothing";

  t.dialogs().ClearLog();
  form.Command4Click();
  EXPECT_TRUE(t.launcher().started.empty());
  const QStringList pdfs = data.entryList({"*.pdf"});
  ASSERT_EQ(pdfs.size(), 1);
  const QString pdf = data.filePath(pdfs[0]);
  // The first box is the question before printing, the second gives the path of the saved PDF.
  ASSERT_EQ(t.dialogs().Shown().size(), 2u);
  EXPECT_EQ(t.dialogs().Shown()[1].text, "Nessuna stampante installata.\rIl testo e' stato salvato nel file:\r" + pdf);
  QProcess text;
  // The dash sends the extracted text to standard output, where the test reads it back.
  text.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(20000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  EXPECT_TRUE(printed.contains("Manuale") && printed.contains("Collegare lo strumento alla porta seriale."))
      << printed.toStdString();
}

TEST_F(Form7Test, EndClosesAndShowsTheMenuAgain) {
  QWidget menu;
  t.registry().Adopt("Form1", &menu);
  auto* form = new Form7(t.services(), nullptr);
  // Closing would otherwise delete the form, and both the isVisible check and the delete below
  // need it alive.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->FormLoad();
  menu.hide();
  form->Command5Click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(menu.isVisible());
  delete form;
}

// The manuals the suite installs read whole, with their headings.
TEST(Manuals, InstalledManualsAreCompleteDocuments) {
  testing::TestServices t;
  const QDir assets(VELQOR_MANUALS_DIR);
  for (const char* file : {"Manualm1.rtf", "Medical1.rtf", "Biofeed1.rtf"}) {
    ASSERT_TRUE(QFile::copy(assets.filePath(file), QString::fromStdString((t.root() / file).string()))) << file;
  }
  Form7 form(t.services(), nullptr);
  form.FormLoad();
  form.Command1Click();
  EXPECT_TRUE(form.RichTextBox1()->toPlainText().startsWith("Velquor - Manuale dello strumento"));
  form.Command2Click();
  EXPECT_TRUE(form.RichTextBox1()->toPlainText().contains("Alfa (8-12,5 Hz)"));
  form.Command3Click();
  EXPECT_TRUE(form.RichTextBox1()->toPlainText().contains("Syncro EEG"));
  // An empty log means that none of the three was reported missing, foreign or incomplete.
  EXPECT_TRUE(t.dialogs().Shown().empty());
  const QString artifacts = VELQOR_ARTIFACTS;
  QDir().mkpath(artifacts);
  form.grab().save(artifacts + "/form7-manual.png");
}

}  // namespace
}  // namespace velqor
