// The feedback window's controls at their places, in the window's own units.
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "feedback/form4.h"
#include "feedback/form4_units.h"
#include "feedback/protocol_options.h"
#include "feedback/trainee_display_control.h"
#include "ui/geometry.h"
#include "ui/palette_color.h"

namespace velqor {
namespace {
const QColor kLightYellow(0xFF, 0xFF, 0xC0);

// Enter in the note box: swallowed and handed to the window.
class EnterFilter : public QObject {
 public:
  EnterFilter(QObject* parent, std::function<void()> onEnter) : QObject(parent), onEnter_(std::move(onEnter)) {}
  // Returning true ends the key press here, so the line edit doesn't handle it as well. Both the
  // main Return key and the keypad Enter count; other events take the base class's path.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        onEnter_();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> onEnter_;
};
}  // namespace

// Builds the window in dependency order: pictures first, then the side column, then the button
// row. The scroll bar and the threshold buttons are connected at the end, so setting their
// starting state here runs none of their handlers.
void Form4::CreateControls() {
  // n is both the index into pictures_ and the number in the object name, so the table's order is
  // free. l, t, w and h are window units; sw and sh are the picture's own drawing scale.
  struct PictureSpec { int n; double l, t, w, h, sw, sh; QColor back; };
  using namespace form4_units;
  const PictureSpec pictures[] = {
      {1, 12, 3, 438, 80, kTraceUnits, 256, Qt::white},           {2, 490, 3, 438, 80, kTraceUnits, 256, Qt::white},
      {3, 12, 108, 438, 375, 256, kSpectrumBoxUnits, Qt::white},  {8, 452, 108, 38, 375, 20, 60, Qt::white},
      {4, 490, 108, 438, 375, 256, kSpectrumBoxUnits, Qt::white}, {10, 12, 484, 438, 26, 200, 20, Qt::white},
      {11, 490, 484, 438, 26, 200, 20, Qt::white},  {5, 12, 510, 918, 140, kPageChartUnits, 200, Qt::white},
      {6, 12, 652, 918, 140, kPageChartUnits, 200, Qt::white},    {7, 943, 652, 243, 70, 180, 70, Qt::white},
      {9, 944, 130, 244, 70, 200, 200, kLightYellow}};
  for (const PictureSpec& p : pictures) {
    // UnitsRect gives whole pixels, which are then turned back into twips for AddPicture, so
    // pictures follow the same rounding as the controls set by place.
    const QRect r = UnitsRect(p.l, p.t, p.w, p.h);
    DrawingSurface* box = AddPicture(QString("Picture%1").arg(p.n), r.x() * kTwipsPerPixel, r.y() * kTwipsPerPixel,
                                     r.width() * kTwipsPerPixel, r.height() * kTwipsPerPixel, p.back);
    // Drawing code works in this scale, not in pixels: picture 5 is 200 units high, so the note
    // mark that Annota1Click draws from 0 to 13 covers about a fifteenth of its height.
    box->SetScale(p.sw, p.sh);
    box->SetTextFont("MS Sans Serif", 8.25, true);
    box->SetForeColor(PaletteQColor(1));
    pictures_[p.n] = box;
  }
  // Must follow the loop, which gives each picture colour 1 and fills pictures_.
  pictures_[1]->SetForeColor(PaletteQColor(12));
  ConnectThresholdLine();

  // Coordinates are relative to the widget's parent.
  auto place = [this](QWidget* w, const char* name, double l, double t, double width, double height) {
    w->setObjectName(name);
    w->setGeometry(UnitsRect(l, t, width, height));
  };
  Text2 = new QLineEdit(this);
  place(Text2, "Text2", 943, 1, 248, 28);
  Label4 = new QLabel(tr("Nome del File"), this);
  place(Label4, "Label4", 943, 37, 124, 28);  // its short caption shares the row with the trainee display
  Text3 = new QLineEdit(this);
  place(Text3, "Text3", 943, 70, 248, 28);
  Label5 = new QLabel(tr("Nome del soggetto"), this);
  place(Label5, "Label5", 943, 103, 248, 26);  // clear of the protocol's box below
  Check1 = new QCheckBox(tr("Elimina automatic. artefatti "), this);
  place(Check1, "Check1", 943, 210, 248, 20);
  Check1->setChecked(true);
  Frame2 = new QGroupBox(this);
  place(Frame2, "Frame2", 943, 230, 244, 126);
  protocolOptions_ = AddProtocolOptions(Frame2, FeedbackProtocols());
  // i is captured by value, so each button keeps its own number, counted from 1. clicked fires on
  // a user's click and not on setChecked, so checking an option from code neither applies the
  // defaults nor opens the settings dialog.
  for (int i = 0; i < kProtocolCount; ++i)
    connect(protocolOptions_[i], &QRadioButton::clicked, this, [this, i] { OptionProtocolClick(i + 1); });
  Option1 = protocolOptions_[0];
  Option2 = protocolOptions_[1];
  Option3 = protocolOptions_[2];
  Option4 = protocolOptions_[3];
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  place(HScroll1, "HScroll1", 943, 520, 45, 18);
  HScroll1->setRange(10, 220);
  HScroll1->setSingleStep(5);
  HScroll1->setPageStep(5);
  // The caption of Label2 spells out this starting value, and the change handler isn't connected
  // yet: change both together.
  HScroll1->setValue(80);
  Label2 = new QLabel(tr("Scala EEG 80 uV"), this);
  place(Label2, "Label2", 990, 520, 200, 18);
  Label1 = new QLabel(this);
  place(Label1, "Label1", 944, 550, 244, 26);
  // The strip under the button row is free across the whole window: the reward lines
  // stand there in a row, clear of the side column's controls and drawn texts.
  RewardLabel = new QLabel(this);
  place(RewardLabel, "RewardLabel", 16, 872, 1172, 26);
  RewardLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  CreateSoundControls();
  auto* side = new QWidget(this);  // the threshold mode is a group of its own
  place(side, "ThresholdMode", 943, 590, 248, 58);
  Option5 = new QRadioButton(tr("Soglia Automatica"), side);
  Option5->setObjectName("Option5");
  Option5->setGeometry(QRect(0, 0, side->width(), 22));
  Option6 = new QRadioButton(tr("Soglia Manuale"), side);
  Option6->setObjectName("Option6");
  // The second row's offset is 30 window units turned into pixels, while both button heights are
  // fixed at 22 pixels.
  Option6->setGeometry(QRect(0, UnitsRect(0, 0, 1, 30).height(), side->width(), 22));
  Label3 = new QLabel(this);
  place(Label3, "Label3", 943, 727, 248, 28);
  Text1 = new QLineEdit(this);
  place(Text1, "Text1", 943, 763, 248, 28);
  // Annota1Click enables the box for one note, and Text1KeyPress disables it again once the note
  // is stored.
  Text1->setEnabled(false);
  // The filter is a child of Text1 and is deleted with it.
  Text1->installEventFilter(new EnterFilter(Text1, [this] { Text1KeyPress(); }));

  Frame1 = new QGroupBox(this);
  place(Frame1, "Frame1", 12, 810, 1180, 60);
  // button is the address of the window's member pointer, which the loop below fills; click is the
  // slot to connect.
  struct ButtonSpec { QPushButton** button; const char* name; const char* caption; void (Form4::*click)(); };
  const ButtonSpec buttons[] = {
      {&Startp1, "Startp1", "Start", &Form4::Startp1Click},
      {&Registx, "Registx", QT_TR_NOOP("Registra"), &Form4::RegistxClick},
      {&Biofeed, "Biofeed", "Biofeed", &Form4::BiofeedClick},
      {&Stopxx1, "Stopxx1", "Stop", &Form4::Stopxx1Click},
      {&Annota1, "Annota1", QT_TR_NOOP("Annota"), &Form4::Annota1Click},
      {&Printex, "Printex", QT_TR_NOOP("Stampa"), &Form4::PrintexClick},
      {&Command1, "Command1", QT_TR_NOOP("Informa"), &Form4::Command1Click},
      {&Volumex, "Volumex", QT_TR_NOOP("Volume"), &Form4::VolumexClick},
      {&Notex, "Notex", QT_TR_NOOP("Note"), &Form4::NotexClick},
      {&Openfil, "Openfil", QT_TR_NOOP("Apri File"), &Form4::OpenfilClick},
      {&Pavanti, "Pavanti", QT_TR_NOOP("P. Avanti"), &Form4::PavantiClick},
      {&Pdietro, "Pdietro", QT_TR_NOOP("P.Indietro"), &Form4::PdietroClick},
      {&Endxbut, "Endxbut", QT_TR_NOOP("Uscita"), &Form4::EndxbutClick}};
  // 13 is the number of rows in buttons and must change with it. With a frame 1180 pixels wide, a
  // slot is (1180 - 8) / 13 = 90: buttons are 86 wide with gaps of 4, and the last runs from 1084
  // to 1170.
  const int slot = (Frame1->width() - 8) / 13;
  int x = 4;
  for (const ButtonSpec& b : buttons) {
    auto* button = new QPushButton(tr(b.caption), Frame1);
    button->setObjectName(b.name);
    button->setGeometry(QRect(x, 10, slot - 4, Frame1->height() - 18));
    x += slot;
    *b.button = button;
    connect(button, &QPushButton::clicked, this, b.click);
  }
  // Registx is set only by the loop above. RegistxClick changes this colour to 14 when recording
  // begins.
  SetButtonColor(Registx, PaletteQColor(7));
  SetTabOrderFirst({Text2, Text3}, Frame1);
  // Label4 ends at 943 + 124 = 1067, which leaves 3 units before this control.
  AddTraineeDisplayControl(*this, UnitsRect(1070, 35, 121, 32));
  // clicked also fires when the button is already checked, so pressing the current mode again
  // still clears the threshold sum and count.
  connect(Option5, &QRadioButton::clicked, this, &Form4::Option5Click);
  connect(Option6, &QRadioButton::clicked, this, &Form4::Option6Click);
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form4::HScroll1Change);
}

void Form4::EnableProtocolOptions(bool enabled) {
  // Disabling leaves the checked state alone, so ChosenProtocol gives the same answer while the
  // options are locked.
  for (QRadioButton* o : protocolOptions_) o->setEnabled(enabled);
}

// Relies on protocolOptions_ having the same order as FeedbackProtocols, since the button's index
// picks the row. With no button checked, the first protocol is the answer.
FeedbackProtocol Form4::ChosenProtocol() const {
  for (size_t i = 0; i < protocolOptions_.size(); ++i)
    if (protocolOptions_[i]->isChecked()) return FeedbackProtocols()[static_cast<int>(i)].id;
  return FeedbackProtocols()[0].id;
}

// The protocol name held by the run takes precedence over the buttons. The checked option decides
// only when that name matches no known protocol.
const ProtocolRow& Form4::BlockProtocol() const {
  return RowOf(ProtocolOfStoredName(run_.Protocol().ProtocolName).value_or(ChosenProtocol()));
}

}  // namespace velqor
