/*
 * Shows one of three RTF manuals in a read-only text box and prints the one on show. The three
 * manual buttons lead to ShowManual, which reads the file, parses it, fills the box and keeps the
 * path in documentArgument_. The print button passes that path to an outside word processor, or
 * prints the box's own document when ChoosePrintProgram finds no program. FormLoad is run after
 * the constructor to size the window and draw its heading. Closing the window brings Form1 back.
 */
#include "shell/form7.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>

#include "common/file_io.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "shell/rtf_reader.h"
#include "shell/rtf_text_document.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"
#include "ui/palette_color.h"
#include "ui/print_window.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {
namespace {

// These texts stand outside the class, so the mark names the context itself. It must stay
// "velqor::Form7", the context in which the class's own tr looks them up, or they would appear
// untranslated.
const char* const kPrintAdvice[] = {
    QT_TRANSLATE_NOOP("velqor::Form7", "La stampa del documento selezionato avviene mediante un noto "),
    QT_TRANSLATE_NOOP("velqor::Form7", "programma di Windows di nome Wordpad.exe    Per leggere e stampare"),
    QT_TRANSLATE_NOOP("velqor::Form7", "e modificare il testo, si consigliano le seguenti opzioni di Wordpad:"),
    QT_TRANSLATE_NOOP("velqor::Form7", "Visualizza --> opzioni --> Documento RTF --> a capo automatico "),
    QT_TRANSLATE_NOOP("velqor::Form7", "File --> Imposta pagina --> margine sinistro=20, Destro=10"),
    QT_TRANSLATE_NOOP("velqor::Form7", "Margine  Superiore=20,  Inferiore=20"),
    QT_TRANSLATE_NOOP("velqor::Form7", "Verificare la stampa con File --> Anteprima di stampa "),
};

const char* const kOwnPrintConfirmation =
    QT_TRANSLATE_NOOP("velqor::Form7", "Accendere la stampante. Viene stampato il manuale mostrato.");
const char* const kOwnPrintTitle = QT_TRANSLATE_NOOP("velqor::Form7", "Stampa testo");

}  // namespace

Form7::Form7(Services& services, QWidget* owner) : FormWindow(services, "Form7", owner) {
  setWindowTitle(tr("Velquor - Manuali   Informativi"));
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));

  richTextBox1_ = new QTextEdit(this);
  richTextBox1_->setObjectName("RichTextBox1");
  richTextBox1_->setAccessibleName("RichTextBox1");
  richTextBox1_->setReadOnly(true);
  richTextBox1_->setGeometry(TwipsRect(360, 1320, 10935, 6855));

  // One text serves twice: translated for the label under the button, and untranslated, with its
  // blanks simplified, as the accessible name.
  struct PictureButton {
    const char* name;
    const char* label;
    int left;
    QStyle::StandardPixmap icon;
    void (Form7::*handler)();
  };
  const PictureButton buttons[] = {
      {"Command1", QT_TR_NOOP(" Manuale strumento"), 480, QStyle::SP_FileDialogDetailedView, &Form7::Command1Click},
      {"Command2", QT_TR_NOOP(" Manuale Scientifico"), 3120, QStyle::SP_FileDialogInfoView, &Form7::Command2Click},
      {"Command3", QT_TR_NOOP("Manuale Biofeed"), 5520, QStyle::SP_FileDialogContentsView, &Form7::Command3Click},
      {"Command4", QT_TR_NOOP("Stampa       testo"), 8040, QStyle::SP_DialogSaveButton, &Form7::Command4Click},
  };
  int labelIndex = 1;
  for (const PictureButton& b : buttons) {
    QPushButton* button = AddButton(b.name, QString(), b.left, 480, 1215, 495);
    button->setIcon(style()->standardIcon(b.icon));
    // The name the button is found by stays the Italian one, whatever the language shown.
    button->setAccessibleName(QString(b.label).simplified());
    connect(button, &QPushButton::clicked, this, b.handler);
    // labelIndex is still 1 only on the first pass, since it is raised in the AddLabel line below.
    // Moving this test after that line would leave command1_ null, and FormLoad uses it without a
    // check.
    if (labelIndex == 1) command1_ = button;
    // The label starts 120 to the left of its button: 480 gives 360 for Label1, the left edge of
    // the text box.
    QLabel* label = AddLabel(QString("Label%1").arg(labelIndex++), tr(b.label), b.left - 120, 1005, 2295, 285);
    label->setBuddy(button);
  }
  QPushButton* end = AddButton("Command5", tr("End"), 10440, 480, 1095, 495, QColor(0x80, 0xFF, 0xFF));
  connect(end, &QPushButton::clicked, this, &Form7::Command5Click);
  CloseOnEscape(this, end);
}

// The window gets its size before the surface takes width() and height() as its scale; from then
// on one unit is one pixel, which is why positions go through TwipsToPixels.
void Form7::FormLoad() {
  SetWindowTwips(12000, 8655);
  show();
  DrawingSurface& s = Surface();
  s.SetScale(width(), height());  // the window's own surface in pixels
  s.SetTextFont("MS Sans Serif", 9.75, true);
  const QString brand = " QUARVANE Software ";
  s.SetForeColor(PaletteQColor(1));
  s.PrintAt(TwipsToPixels(480), TwipsToPixels(120), brand);
  s.SetForeColor(PaletteQColor(12));
  // The width is measured with the font set on the surface above, so the second text starts where
  // the first ends. Changing one font without the other would leave a gap or an overlap.
  const int brandWidth = QFontMetrics(SuiteFont("MS Sans Serif", 9.75, true)).horizontalAdvance(brand);
  s.PrintAt(TwipsToPixels(480) + brandWidth, TwipsToPixels(120), tr(" SELEZIONE  DEI  MANUALI  INFORMATIVI "));
  // Lines wrap at the box's own edge.
  richTextBox1_->setLineWrapMode(QTextEdit::WidgetWidth);
  command1_->setFocus();
}

void Form7::Command1Click() { ShowManual("Manualm1.rtf"); }
void Form7::Command2Click() { ShowManual("Medical1.rtf"); }
void Form7::Command3Click() { ShowManual("Biofeed1.rtf"); }

// The box is emptied first, so a failed load does not leave another manual's text under the
// warning. documentArgument_ is set only once the file has been read and recognised as RTF. A
// manual that breaks off early still counts as shown: its text stays, the path is kept, and the
// warning comes last.
void Form7::ShowManual(const QString& fileName) {
  richTextBox1_->clear();
  const std::filesystem::path path = services_.root.File(fileName.toStdString());
  std::string content;
  if (const FileResult read = ReadWholeFile(path, content, file_bound::kManual); !read) {
    Warn(tr("Manuale non disponibile:\r") + QString::fromStdString(read.error));
    return;
  }
  const RtfDocument rtf = ReadRtf(content);
  if (!rtf.isRtf) {
    Warn(tr("Il manuale non e' un documento RTF:\r") + QString::fromStdString(path.string()));
    return;
  }
  FillTextDocument(rtf, richTextBox1_->document());
  // Brings the view back to the top of the text after filling.
  richTextBox1_->moveCursor(QTextCursor::Start);
  documentArgument_ = QString::fromStdString(path.string());
  if (!rtf.complete)
    Warn(tr("Il manuale e' incompleto: viene mostrato il testo letto.\r") + QString::fromStdString(path.string()));
}

QString Form7::ChoosePrintProgram() const {
#ifdef Q_OS_WIN
  // On Windows the result is never empty: the path in the root folder is returned even if nothing
  // is there, and a program that cannot be started is reported by Command4Click. With both system
  // paths present the second is returned.
  QString program = QString::fromStdString(services_.root.File("Wordpad.exe").string());
  for (const char* candidate :
       {"C:\\Progra~1\\Access~1\\Wordpad.exe", "C:\\Progra~1\\Window~1\\Access~1\\Wordpad.exe"})
    if (QFileInfo::exists(candidate)) program = candidate;  // the later one wins
  return program;
#else
  // A word processor that opens rich text for reading, editing and printing; without
  // one the window prints the manual itself.
  for (const char* candidate : {"lowriter", "abiword"}) {
    // findExecutable searches the PATH and gives an empty string when nothing is found. Here the
    // first hit wins, so lowriter is preferred to abiword.
    const QString found = QStandardPaths::findExecutable(candidate);
    if (!found.isEmpty()) return found;
  }
  return QString();
#endif
}

// An empty program name means the window prints by itself. Otherwise the advice is shown line by
// line in one message, and the program starts only after OK.
void Form7::Command4Click() {
  const QString program = ChoosePrintProgram();
  if (program.isEmpty()) {
    PrintShownManual();
    return;
  }
  QStringList advice;
  for (const char* line : kPrintAdvice) advice << tr(line);
  // Without a dialog service nobody can confirm, so nothing is started.
  if (!services_.dialogs ||
      services_.dialogs->Message(this, advice.join('\r'), MsgButtons::OkCancel, MsgIcon::None,
                                 tr("Stampa con Wordpad.exe")) != MsgResult::Ok)
    return;
  // The document is one argument of its own: a blank in the root folder's path cannot split it.
  const QStringList arguments = documentArgument_.isEmpty() ? QStringList() : QStringList{documentArgument_};
  // With no manual shown yet the argument list is empty and the program is started without a
  // document.
  if (!services_.launcher || !services_.launcher->Start(program, arguments))
    Warn(tr("Impossibile avviare il programma di stampa:\r") + program);
}

// Prints the document held by the text box, not the file, so the box must have been filled first;
// an empty documentArgument_ tells that no manual has been shown.
void Form7::PrintShownManual() {
  if (documentArgument_.isEmpty()) {
    Warn(tr("Scegliere prima uno dei tre manuali."));
    return;
  }
  if (!services_.dialogs) return;
  PrintRequest request;
  request.confirmation = tr(kOwnPrintConfirmation);
  request.title = tr(kOwnPrintTitle);
  PrintTextDocument(services_, this, *richTextBox1_->document(), request);
}

void Form7::Command5Click() { close(); }

// Command5Click and the window's own close button both arrive here, so the menu returns whichever
// way the window is closed.
void Form7::closeEvent(QCloseEvent* event) {
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

// Does nothing without a dialog service; callers go on or return just the same.
void Form7::Warn(const QString& text) {
  if (services_.dialogs) services_.dialogs->Message(this, text, MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace velqor
