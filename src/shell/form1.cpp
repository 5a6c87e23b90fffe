/*
 * Builds the menu window and sends each button to the window it opens. The constructor makes the
 * controls from tables; FormLoad then sizes the window, draws the title and reads the installation
 * record, which decides whether Label7 asks for the port test. Apart from END, the button handlers
 * go through ShowWindow, which asks the window registry by name. A choice in the language list is
 * written to the same installation record. The registry and the dialogs may be null and are tested
 * before use.
 */
#include "shell/form1.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "ui/geometry.h"
#include "ui/palette_color.h"
#include "device/installation_record.h"
#include "platform/dialogs.h"
#include "ui/services.h"
#include "ui/suite_language.h"
#include "ui/window_registry.h"

namespace velqor {
Form1::Form1(Services& services) : FormWindow(services, "Form1") {
  setWindowTitle(tr("Velquor    -  2 canali EEG   V. 3.6    2015"));
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));

  // The handler is a pointer to a member function, so one loop can create and connect the buttons,
  // and a new button needs only a row here and its slot.
  struct ButtonSpec {
    const char* name;
    const char* caption;
    int left, top, width, height;
    QColor color;
    void (Form1::*handler)();
  };
  // QT_TR_NOOP only marks a caption for the catalogue and leaves the Italian text in the table;
  // the tr call in the loop below looks up the translation. A caption without the mark would not
  // be collected for translation.
  const ButtonSpec buttons[] = {
      {"Registra1", QT_TR_NOOP("Analisi   EEG"), 360, 4200, 3015, 495, QColor(0xFF, 0xFF, 0x80), &Form1::Registra1Click},
      {"Leggi1", QT_TR_NOOP("Neuro Feedback"), 4560, 4200, 3015, 495, QColor(0x80, 0xFF, 0xFF), &Form1::Leggi1Click},
      {"LongEEG", QT_TR_NOOP(" Lunga  Registrazione EEG  "), 8520, 4200, 3135, 495, QColor(0xC0, 0xFF, 0xC0),
       &Form1::LongEEGClick},
      {"Serial1", QT_TR_NOOP("Test porta seriale"), 360, 6000, 3015, 495, QColor(0xFF, 0xC0, 0xFF), &Form1::Serial1Click},
      {"Manuals", QT_TR_NOOP("Manuali strumento"), 4499, 6000, 3015, 495, QColor(0xFF, 0xC0, 0xFF), &Form1::ManualsClick},
      {"Immagini", QT_TR_NOOP("Immagini"), 8640, 6000, 3015, 483, QColor(0xFF, 0xC0, 0xFF), &Form1::ImmaginiClick},
      {"Endx1", QT_TR_NOOP("END"), 5280, 7680, 1335, 375, QColor(0xC0, 0xFF, 0xFF), &Form1::Endx1Click},
      {"Percorso", QT_TR_NOOP("Percorso allievo"), 8640, 7620, 3015, 495, QColor(0xFF, 0xFF, 0xC0), &Form1::PercorsoClick},
  };
  for (const ButtonSpec& b : buttons) {
    QPushButton* button = AddButton(b.name, tr(b.caption), b.left, b.top, b.width, b.height, b.color);
    connect(button, &QPushButton::clicked, this, b.handler);
    // Wrapping the name in a QString compares the text; two plain char pointers would compare
    // addresses.
    if (QString(b.name) == "Endx1") button->setFont(SuiteFont("MS Sans Serif", 8.25, true));
  }

  struct LabelSpec {
    const char* name;
    const char* caption;
    int left, top, width, height;
  };
  const LabelSpec labels[] = {
      {"Label1", QT_TR_NOOP("Registrazione,  display, analisi   e lettura dati  elettroencefalografici"), 360, 4800, 3015, 495},
      {"Label2", QT_TR_NOOP("Programma di Neuro Feedback                 delle  Onde EEG"), 4560, 4800, 3015, 495},
      {"Label6", QT_TR_NOOP("Registrazione EEG di lunga durata                     fino a 3 ore"), 8520, 4800, 3015, 495},
      {"Label3", QT_TR_NOOP("Test di comunicazione fra lo strumento e la porta seriale  del computer."), 480, 6600, 2535, 615},
      {"Label4", QT_TR_NOOP("Manuale strumento,  concetti e spiegazioni del biofeedback"), 4440, 6600, 3135, 495},
      {"Label5", QT_TR_NOOP("Spiegazione per immagini dell'uso e posizione degli elettrodi per EMG"), 8640, 6600, 3015, 495},
  };
  for (const LabelSpec& l : labels) {
    QLabel* label = AddLabel(l.name, tr(l.caption), l.left, l.top, l.width, l.height);
    label->setFont(SuiteFont("Verdana", 8.25, false));
    label->setStyleSheet("color: #808080;");
  }
  // Empty and hidden until CheckInstallationRecord has a warning to put in it.
  label7_ = AddLabel("Label7", QString(), 360, 7680, 3015, 375);
  label7_->setStyleSheet("color: #0000FF; background-color: #FFFFC0;");
  label7_->hide();

  // The language of the windows from the next start on, kept in the installation record.
  lingua_ = new QComboBox(this);
  lingua_->setObjectName("Lingua");
  lingua_->setAccessibleName("Lingua");
  lingua_->setGeometry(TwipsRect(6840, 7680, 1575, 375));
  lingua_->addItem(QStringLiteral("Italiano"), static_cast<int>(Language::Italian));
  lingua_->addItem(QStringLiteral("English"), static_cast<int>(Language::English));
  // The row is looked up by the language value stored with it, so the entries can be reordered
  // without touching this line.
  lingua_->setCurrentIndex(lingua_->findData(static_cast<int>(InstalledLanguage())));
  // The activated signal comes only from a choice by the user, so selecting a row from code, as
  // above, does not write the record.
  connect(lingua_, &QComboBox::activated, this, &Form1::LinguaChosen);

  // The two pictures of the menu, stretched in framed boxes: the instrument with its
  // electrodes and an EEG trace with its spectrum, installed with the guide's pictures.
  // A picture that is missing leaves its box empty.
  const std::filesystem::path images = services_.root.File("IMAGES");
  // The first entry spells out std::tuple and so fixes the element type; the second is a plain
  // braced list converted to that type and must keep the same order of fields.
  for (auto [name, file, l, t, w, h] : {std::tuple{"Image1", "IMG-M1.JPG", 120, 120, 3420, 3360},
                                        {"Image2", "IMG-M2.JPG", 5880, 120, 5895, 3375}}) {
    auto* image = new QLabel(this);
    image->setObjectName(name);
    image->setAccessibleName(name);
    image->setGeometry(TwipsRect(l, t, w, h));
    image->setScaledContents(true);
    image->setStyleSheet("border: 1px solid black; background-color: #C0C0C0;");
    const QImage picture(QString::fromStdString((images / file).string()));
    if (!picture.isNull()) image->setPixmap(QPixmap::fromImage(picture));
  }
}

// The order matters: the scale of 820 by 600 must be set before DrawTitlePanel, whose coordinates
// count in it, and the window is shown before the record is checked, so that a message box opens
// over a visible menu. Label7 is hidden first because a warning from an earlier load could still
// be showing.
void Form1::FormLoad() {
  if (services_.windows) services_.windows->UnloadAllExcept("Form1");
  label7_->hide();
  SetWindowTwips(12000, 8655);
  Surface().SetScale(820, 600);
  show();
  DrawTitlePanel();
  CheckInstallationRecord();
  setFocus();
}

// Font size and colour stay in force until set again: the first line prints at size 12 in colour
// 12, and the lines after it at size 10 in colour 9.
void Form1::DrawTitlePanel() {
  DrawingSurface& s = Surface();
  s.SetFontSize(12);
  s.SetForeColor(PaletteQColor(12));
  s.PrintAt(280, 10, "QUARVANE ");
  s.SetFontSize(10);
  s.SetForeColor(PaletteQColor(9));
  s.PrintAt(265, 35, " Velquor");
  s.PrintAt(250, 55, tr(" Menu' di selezione "));
  s.PrintAt(250, 75, tr(" delle varie opzioni"));
  s.PrintAt(250, 100, tr("     Versione 3.6 "));
  s.PrintAt(250, 120, tr("     Gennaio 2021 "));
  s.PrintAt(30, 270, tr(" VELQUOR  strumento a 2 canali elettroencefalografici (EEG),  per psicologia, benessere e svago."));
}

// Ends in one of three ways: an unreadable record shows Label7 and a message box, a readable one
// that needs the port test shows Label7 alone, and otherwise the label stays hidden as FormLoad
// left it.
void Form1::CheckInstallationRecord() {
  const RecordReading reading = ReadInstallationRecord(services_.root.InstallationRecord(), 4);
  if (!reading.result) {
    // Without a readable record the port test has certainly not been run here.
    label7_->setText(tr("Eseguire Test Porta Seriale!"));
    label7_->show();
    // Without a dialog service the label set above still carries the warning.
    if (services_.dialogs) {
      services_.dialogs->Message(this,
                                 tr("File di installazione mancante o danneggiato:\r%1\r"
                                    "Eseguire Test Porta Seriale!")
                                     .arg(QString::fromStdString(services_.root.InstallationRecord().string())),
                                 MsgButtons::Ok, MsgIcon::Exclamation);
    }
    return;
  }
  if (reading.record.NeedsPortTest()) {
    label7_->setText(tr("Eseguire Test Porta Seriale!"));
    label7_->show();
  }
}

// A name the registry does not know gets a message instead of a call to Show. With ownedByMenu the
// menu is passed as the owner, otherwise null; Serial1Click is the one caller here that sets it.
void Form1::ShowWindow(const QString& name, bool ownedByMenu) {
  if (!services_.windows) return;
  if (!services_.windows->IsRegistered(name)) {
    if (services_.dialogs)
      services_.dialogs->Message(this, tr("Funzione non ancora disponibile in questa versione."), MsgButtons::Ok,
                                 MsgIcon::Information);
    return;
  }
  services_.windows->Show(name, ownedByMenu ? this : nullptr);
}

// These names are the registry's keys: a misspelt one still compiles and ends in the "not
// available" message of ShowWindow.
void Form1::Registra1Click() { ShowWindow("Form2"); }
void Form1::Leggi1Click() { ShowWindow("Form4"); }
void Form1::LongEEGClick() { ShowWindow("Form9"); }
void Form1::Serial1Click() { ShowWindow("Form6", true); }
void Form1::ManualsClick() { ShowWindow("Form7"); }
void Form1::ImmaginiClick() { ShowWindow("Form8"); }
void Form1::PercorsoClick() { ShowWindow("Percorso"); }
void Form1::Endx1Click() { services_.EndProgram(); }

// The index is only a row of the list; the language comes from the data stored with that row in
// the constructor. The record is written before the dialogs are tested, so the choice is kept even
// when no message can be shown.
void Form1::LinguaChosen(int index) {
  const auto chosen = static_cast<Language>(lingua_->itemData(index).toInt());
  const std::filesystem::path record = services_.root.InstallationRecord();
  const FileResult written = RecordLanguage(record, chosen);
  if (!services_.dialogs) return;
  if (!written) {
    // The form of arg with two values fills both places in one pass, so a "%2" inside the path
    // would not be taken for a placeholder.
    services_.dialogs->Message(this,
                               tr("La lingua scelta non si puo' registrare:\r%1\r%2")
                                   .arg(QString::fromStdString(record.string()), QString::fromLocal8Bit(written.error.c_str())),
                               MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  // The windows open now keep their texts: the whole suite changes at the next start.
  if (chosen != InstalledLanguage())
    services_.dialogs->Message(this, tr("La lingua scelta vale dal prossimo avvio del programma."), MsgButtons::Ok,
                               MsgIcon::Information);
}

}  // namespace velqor
