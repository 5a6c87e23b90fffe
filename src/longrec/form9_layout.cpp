// The long recording window's controls at their places, and the help text of the
// trend chart shown at load.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "longrec/form9.h"
#include "longrec/form9_units.h"
#include "ui/geometry.h"

namespace velqor {
namespace {
const QColor kLightYellow(0xFF, 0xFF, 0xC0), kLightGreen(0xC0, 0xFF, 0xC0), kGreen(0x80, 0xFF, 0x80),
    kLightOrange(0xFF, 0xE0, 0xC0), kOrange(0xFF, 0xC0, 0x80), kLightCyan(0xC0, 0xFF, 0xFF);

// Builds a widget's style text. An invalid text colour, the default, adds no colour rule and
// leaves the text as it was: light yellow with QColor(0xC0, 0, 0) gives "background-color:
// #ffffc0; color: #c00000;".
QString Colours(const QColor& background, const QColor& text = QColor()) {
  QString s = QString("background-color: %1;").arg(background.name());
  if (text.isValid()) s += QString(" color: %1;").arg(text.name());
  return s;
}
}  // namespace

// Builds pictures, fields, options and buttons from tables, then connects most signals at the end.
// The drawing, file and tick code use the members and pictures_ slots filled here without checking
// them, so this has to run before any of it.
void Form9::CreateControls() {
  // n is both the number in the object name and the slot in pictures_. l, t, w and h are the place
  // and size in the window; sw and sh are the units the drawing code works in, independent of that
  // size.
  struct PictureSpec { int n, l, t, w, h; double sw, sh; QColor back; };
  const QColor window = QColor(0xC0, 0xC0, 0xC0);
  using namespace form9_units;
  // A box can be moved or resized freely, but its units are built into the drawing code: traces
  // have their zero at 128 of 256, spectra are 200 wide, the frequency axis has 10 units per Hz
  // over 320, and the trend chart has its synchrony zero at 100 of 200.
  const PictureSpec pictures[] = {
      {1, 120, 120, 5085, 1095, kTraceUnits, 256, Qt::white},
      {2, 5640, 120, 5085, 1095, kTraceUnits, 256, Qt::white},
      {3, 120, 1440, 5080, 3855, 200, kSpectrumBoxUnits, Qt::white},
      {4, 5640, 1440, 5080, 3855, 200, kSpectrumBoxUnits, Qt::white},
      {7, 5232, 1440, 375, 3855, 20, 320, kLightOrange}, {5, 120, 5400, 5070, 255, 200, 20, window},
      {6, 5640, 5400, 5070, 255, 200, 20, window},      {8, 120, 5760, 14625, 3825, kTrendChartUnits, 200, Qt::white},
      {9, 10920, 4440, 3855, 562, 200, 50, kLightYellow}};
  for (const PictureSpec& p : pictures) {
    DrawingSurface* box = AddPicture(QString("Picture%1").arg(p.n), p.l, p.t, p.w, p.h, p.back);
    box->SetScale(p.sw, p.sh);
    box->SetTextFont("MS Sans Serif", 8.25, true);
    pictures_[p.n] = box;
  }
  pictures_[8]->SetForeColor(Pal(1));
  // A click on the trend chart gives it the keyboard focus, while the Tab key passes over it.
  pictures_[8]->setFocusPolicy(Qt::ClickFocus);

  auto label = [&](const char* name, const QString& caption, int l, int t, int w, int h, const QColor& back) {
    QLabel* x = AddLabel(name, caption, l, t, w, h);
    // An invalid colour means the label keeps the window's own background.
    if (back.isValid()) {
      x->setAutoFillBackground(true);
      x->setStyleSheet(Colours(back));
    }
    return x;
  };
  auto edit = [&](const char* name, int l, int t, int w, int h, QLabel* buddy) {
    auto* x = new QLineEdit(this);
    x->setObjectName(name);
    x->setGeometry(TwipsRect(l, t, w, h));
    // The buddy ties the caption to its field, so a shortcut in the caption would move the focus
    // there. Text3 has no caption and passes nullptr.
    if (buddy) buddy->setBuddy(x);
    return x;
  };
  Label1 = label("Label1", tr("Nome File"), 10920, 120, 1700, 285, QColor());
  Text1 = edit("Text1", 12720, 120, 2052, 285, Label1);
  Label2 = label("Label2", tr("Soggetto"), 10920, 480, 1700, 288, QColor());
  Text2 = edit("Text2", 12720, 480, 2052, 288, Label2);

  // slot is the address of the member pointer, so one loop can create each box and store it under
  // its name. The captions are only marked for translation in the table and are translated by tr()
  // in the loop.
  struct CheckSpec { QCheckBox** slot; const char* name; const char* caption; int l, t; QColor text; };
  const CheckSpec checks[] = {
      {&Check2, "Check2", QT_TR_NOOP("Grafico Delta"), 10920, 1080, QColor(0xC0, 0, 0)},
      {&Check3, "Check3", QT_TR_NOOP("Grafico  Theta"), 10920, 1440, QColor(0xFF, 0, 0)},
      {&Check4, "Check4", QT_TR_NOOP("Grafico  Alfa"), 10920, 1800, QColor(0, 0xC0, 0)},
      {&Check5, "Check5", QT_TR_NOOP("Grafico  Beta1"), 12960, 1080, QColor(0, 0, 0xFF)},
      {&Check6, "Check6", QT_TR_NOOP("Grafico  Beta2"), 12960, 1440, QColor(0xFF, 0, 0xFF)},
      {&Check1, "Check1", QT_TR_NOOP("Syncro F1-F2"), 12960, 1800, QColor(0, 0, 0xFF)}};
  for (const CheckSpec& c : checks) {
    auto* box = new QCheckBox(tr(c.caption), this);
    box->setObjectName(c.name);
    box->setGeometry(TwipsRect(c.l, c.t, 1815, 300));
    box->setAutoFillBackground(true);
    box->setStyleSheet(Colours(kLightYellow, c.text));
    // All six curves are shown at the start. Setting the state from code does not emit clicked, so
    // CheckClick runs for the user's clicks and not for this.
    box->setChecked(true);
    *c.slot = box;
    connect(box, &QCheckBox::clicked, this, &Form9::CheckClick);
  }
  // Kept out of the table because it selects no curve: it starts unchecked and is not connected to
  // CheckClick.
  Check7 = new QCheckBox(tr("Rimuovi Artefatti"), this);
  Check7->setObjectName("Check7");
  Check7->setGeometry(TwipsRect(10920, 2160, 3855, 300));

  Frame2 = new QGroupBox(tr("Valori  EEG"), this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(TwipsRect(10920, 2640, 3855, 855));
  // Both options are children of Frame2, which makes them exclude each other and places them
  // relative to the frame's corner, not the window's.
  Option1 = new QRadioButton(tr("Valori medi"), Frame2);
  Option1->setObjectName("Option1");
  Option1->setGeometry(TwipsRect(120, 360, 1800, 300));
  Option2 = new QRadioButton(tr("Valori max"), Frame2);
  Option2->setObjectName("Option2");
  Option2->setGeometry(TwipsRect(1980, 360, 1800, 300));
  // Means are the starting choice. The drawing code looks only at Option2, so one of the two has
  // to be checked from the outset for the screen and the values to agree.
  Option1->setChecked(true);

  Label5 = label("Label5", tr("Tempo"), 10920, 3600, 1815, 285, kLightOrange);
  // The same text pattern as in CountFilePages, here with an empty date, so one translation serves
  // both.
  Label3 = label("Label3", tr("Data: %1").arg(QString()), 12840, 3600, 1935, 285, kLightOrange);
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName("HScroll1");
  HScroll1->setAccessibleName("HScroll1");
  HScroll1->setGeometry(TwipsRect(10920, 4080, 1815, 255));
  // The value is used as a divisor in DrawBlockSpectra, so the lower limit must stay above zero.
  // The steps of 10 apply to the arrows and the page area; dragging can give values in between.
  HScroll1->setRange(20, 220);
  HScroll1->setSingleStep(10);
  HScroll1->setPageStep(10);
  // Has to agree with the initial value of scale_ and with the number in Label4's caption, because
  // the scroll bar is not yet connected and nothing else brings the three together here.
  HScroll1->setValue(100);
  Label4 = label("Label4", tr("Scala EEG uV 100"), 12840, 4080, 1935, 255, QColor());
  Label6 = label("Label6", QString(), 10920, 5040, 3855, 255, kLightCyan);
  Text3 = edit("Text3", 10920, 5400, 3855, 285, nullptr);
  Text3->setAccessibleName("Text3");
  // While disabled it takes no keyboard input, so Return can't reach Text3Enter.
  Text3->setEnabled(false);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(TwipsRect(120, 9960, 13575, 526));
  struct ButtonSpec { QPushButton** slot; const char* name; const char* caption; QColor color; };
  // The order of the entries is the order of the buttons from left to right. The last one has an
  // invalid colour and so keeps the standard look.
  const ButtonSpec buttons[] = {
      {&Startx1, "Startx1", QT_TR_NOOP("Start"), kLightGreen},
      {&PRecON, "PRecON", QT_TR_NOOP("Reg. ON"), kLightGreen},
      {&PRecOFF, "PRecOFF", QT_TR_NOOP("Reg. OFF"), kLightGreen},
      {&Azzera1, "Azzera1", QT_TR_NOOP("Azzera"), kLightGreen},
      {&Notax1, "Notax1", QT_TR_NOOP("Annota"), kLightGreen},
      {&Numerix, "Numerix", QT_TR_NOOP("Numeri"), kLightGreen},
      {&Stopx1, "Stopx1", QT_TR_NOOP("Stop"), kLightGreen},
      {&OpenFile, "OpenFile", QT_TR_NOOP("Apri File"), kGreen},
      {&NextP, "NextP", QT_TR_NOOP("Next P >"), kGreen},
      {&BackP, "BackP", QT_TR_NOOP("< Back P"), kGreen},
      {&Notex, "Notex", QT_TR_NOOP("Note"), kGreen},
      {&Stampa, "Stampa", QT_TR_NOOP("Stampa"), kOrange},
      {&Uscita, "Uscita", QT_TR_NOOP("Exit"), QColor()}};
  // The 13 is the number of entries in the table and must follow it. Each slot is 1044 wide, with
  // a button of 954 and a gap of 90; the last button starts at 60 + 12 x 1044 = 12588 and ends at
  // 13542, just inside the frame's 13575.
  const int slot = 13575 / 13;
  int x = 60;
  for (const ButtonSpec& b : buttons) {
    auto* button = new QPushButton(tr(b.caption), Frame1);
    button->setObjectName(b.name);
    button->setGeometry(TwipsRect(x, 75, slot - 90, 390));
    if (b.color.isValid()) SetButtonColor(button, b.color);
    *b.slot = button;
    x += slot;
  }

  SetTabOrderFirst({Text1, Text2}, Frame1);

  connect(Startx1, &QPushButton::clicked, this, &Form9::Startx1Click);
  connect(PRecON, &QPushButton::clicked, this, &Form9::PRecONClick);
  connect(PRecOFF, &QPushButton::clicked, this, &Form9::PRecOFFClick);
  connect(Azzera1, &QPushButton::clicked, this, &Form9::Azzera1Click);
  connect(Notax1, &QPushButton::clicked, this, &Form9::Notax1Click);
  connect(Numerix, &QPushButton::clicked, this, &Form9::NumerixClick);
  connect(Stopx1, &QPushButton::clicked, this, &Form9::Stopx1Click);
  connect(OpenFile, &QPushButton::clicked, this, &Form9::OpenFileClick);
  connect(NextP, &QPushButton::clicked, this, &Form9::NextPClick);
  connect(BackP, &QPushButton::clicked, this, &Form9::BackPClick);
  connect(Notex, &QPushButton::clicked, this, &Form9::NotexClick);
  connect(Stampa, &QPushButton::clicked, this, &Form9::StampaClick);
  connect(Uscita, &QPushButton::clicked, this, &Form9::UscitaClick);
  connect(Option1, &QRadioButton::clicked, this, &Form9::Option1Click);
  connect(Option2, &QRadioButton::clicked, this, &Form9::Option2Click);
  // Connected after the range and value were set above: both of those change the value, and would
  // otherwise call HScroll1Change while later controls were still null.
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form9::HScroll1Change);
  connect(Text3, &QLineEdit::returnPressed, this, &Form9::Text3Enter);
  // These need slot 8 of pictures_, filled by the table at the top; press, move and release on the
  // trend chart arrive as separate calls.
  connect(pictures_[8], &DrawingSurface::mousePressed, this, &Form9::Picture8MouseDown);
  connect(pictures_[8], &DrawingSurface::mouseMoved, this, &Form9::Picture8MouseMove);
  connect(pictures_[8], &DrawingSurface::mouseReleased, this, &Form9::Picture8MouseUp);
}

// Prints the help on the trend chart, which is cleared first. No position is set between lines, so
// the text relies on Print going on to the next line by itself. The next DrawTrendPage clears it.
void Form9::PrintHelpText() {
  DrawingSurface* p8 = pictures_[8];
  p8->Clear();
  // An initializer_list only refers to its strings' array, which lives as long as groups does. A
  // Group must not be kept beyond this function.
  struct Group { int colour; std::initializer_list<const char*> lines; };
  const Group groups[] = {
      {2,
       {QT_TR_NOOP(" Raccomandazione: Eseguire questo programma in grafica 768x1024"),
        QT_TR_NOOP(" Questo programma permette di evidenziare l'ampiezza delle varie"),
        QT_TR_NOOP(" bande EEG nel corso del tempo su intervalli lunghi 10 minuti."), "",
        QT_TR_NOOP(" Significato comandi:"),
        QT_TR_NOOP(" Start= Inizio acquisizione dati (occorre scrivere nome file e soggetto)."),
        QT_TR_NOOP(" RegON = Inizia a registrare i dati, azzerando i dati precedenti."),
        QT_TR_NOOP(" RegOFF = Termina la registrazione dati, con tempi minimi di un minuto."),
        QT_TR_NOOP(" Azzera= azzera tutti i grafici ed i dati attuali."),
        QT_TR_NOOP(" Annota= permette di introdurre una nota nei dati da registrare.")}},
      {0,
       {"", QT_TR_NOOP(" Raccomandazioni per una buona registrazione:"),
        QT_TR_NOOP(" Posizionare correttamente gli elettrodi EEG coi cavetti e bagnare gli auricolari."),
        QT_TR_NOOP(" Il soggetto collegato ai sensori deve stare il piu' fermo possibile e ad occhi chiusi."), ""}},
      {9,
       {QT_TR_NOOP(" In fase di lettura files, premere Apri Files, poi premere Next P per "),
        QT_TR_NOOP(" leggere le varie pagine del file, e Back P per tornare indietro."),
        QT_TR_NOOP(" E' anche possibile definire un intervallo sul grafico col mouse ed avere i valori numerici "),
        QT_TR_NOOP(" dei vari parametri.")}}};
  for (const Group& g : groups) {
    p8->SetForeColor(Pal(g.colour));
    // An empty entry makes a blank line between paragraphs and is printed as it is, without asking
    // for a translation.
    for (const char* line : g.lines) p8->Print(*line ? tr(line) : QString());
  }
  // Gives the chart back the colour set in CreateControls. DrawTrendPage does not set it, so the
  // last group's colour would otherwise stay in force.
  p8->SetForeColor(Pal(1));
}

}  // namespace velqor
