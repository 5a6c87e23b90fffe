/*
 * Lets the user pick the feedback's sound, its output, the EEG band, the threshold and the block
 * timing, writing the choices straight into the FeedbackSettings it was given, so there is nothing
 * to undo on closing. The constructor builds the controls and then loads them from those settings,
 * selecting rows with signals blocked and calling a row's handler by hand where its effect is
 * wanted. Rows of the band lists stand for values by position, those of the threshold list by the
 * number in their text. The sound test plays on a device of its own, ended by a timer, by a new
 * test or by closing, which also puts the band edges in order.
 */
#include "feedback/form5.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "common/instrument.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "feedback/feedback_sound.h"
#include "platform/audio_stream.h"
#include "platform/dialogs.h"
#include "platform/sound_device.h"
#include "platform/sound_names.h"
#include "platform/system_helpers.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"
#include "ui/list_choice.h"
#include "ui/services.h"

namespace velqor {
namespace {

// The band edges offered, in whole hertz from the top of the band spectrum down to 1.
constexpr int kTopEdgeHz = static_cast<int>(instrument::kBandSpectrumHz);

constexpr const char* kOneSecondPattern = "*S.WAV";

// The melodies in every format the suite plays.
QStringList MelodyPatterns() {
  QStringList patterns;
  for (const char* ext : kSoundExtensions) patterns << QString("MELODY*.") + ext;
  return patterns;
}

// The patterns of the music a folder holds, for the file chooser (which matches them
// letter case aside).
QString MusicPatterns() {
  QStringList patterns;
  for (const char* ext : kSoundExtensions) patterns << QString("*.") + ext;
  return patterns.join(' ');
}

// The number stands before the unit, so that ThresholdRow and List3Click can read it back with
// LeadingNumber.
QString Entry(int value, const char* unit) { return QString::fromStdString(CaptionText(value)) + unit; }

bool IsSet(int16_t flag) { return flag != 0; }

}  // namespace

// The settings are held by reference and must outlive the window. WA_DeleteOnClose makes Qt delete
// the window after an accepted close, so it has to be created with new. The sounds' folder is set
// before FormLoad, which lists its files.
Form5::Form5(Services& services, FeedbackSettings& settings, QWidget* owner)
    : FormWindow(services, "Form5", owner), settings_(settings) {
  setWindowTitle(tr("EEG Biofeedback selezioni"));
  setAttribute(Qt::WA_DeleteOnClose);
  soundsFolder_ = QString::fromStdString(services.root.File("SOUNDS").string());
  CreateControls();
  FormLoad();
}

void Form5::CreateControls() {
  SetWindowTwips(9600, 7920);
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  auto list = [this](const char* name, int l, int t, int w, int h) {
    auto* x = new QListWidget(this);
    x->setObjectName(name);
    x->setGeometry(TwipsRect(l, t, w, h));
    return x;
  };
  Label1 = AddLabel("Label1", "", 120, 120, 3000, 300);
  File1 = list("File1", 120, 480, 3000, 2280);
  // Two lines up to the next caption, the list below a line lower to make room for them.
  Label2 = AddLabel("Label2", "", 3360, 120, 2100, 480);
  List3 = list("List3", 3360, 600, 1800, 2160);
  Label5 = AddLabel("Label5", "", 5520, 120, 3960, 540);
  Label5->setWordWrap(true);
  Label4 = AddLabel("Label4", "", 5520, 720, 1800, 300);
  List1 = list("List1", 5520, 1080, 1800, 1680);
  Label3 = AddLabel("Label3", "", 7560, 720, 1800, 300);
  List2 = list("List2", 7560, 1080, 1800, 1680);

  Frame1 = new QGroupBox(this);
  Frame1->setObjectName("Frame1");
  Frame1->setGeometry(TwipsRect(120, 3000, 3960, 1560));
  // Qt makes radio buttons of one parent exclude each other, so the parent passed here decides the
  // group: Option1 to Option3 within Frame1, Option4 and Option5 within the side widget.
  auto option = [](QWidget* parent, const char* name, int l, int t) {
    auto* o = new QRadioButton(parent);
    o->setObjectName(name);
    o->setGeometry(TwipsRect(l, t, 3600, 300));
    return o;
  };
  Option1 = option(Frame1, "Option1", 120, 360);
  Option2 = option(Frame1, "Option2", 120, 720);
  Option3 = option(Frame1, "Option3", 120, 1080);
  // The threshold side is a group of its own.
  auto* side = new QWidget(this);
  side->setGeometry(TwipsRect(4320, 3120, 3960, 840));
  Option4 = option(side, "Option4", 0, 0);
  Option5 = option(side, "Option5", 0, 420);
  Label6 = AddLabel("Label6", "", 120, 4920, 1200, 495);
  Label6->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Combo1 = new QComboBox(this);
  Combo1->setObjectName("Combo1");
  Combo1->setAccessibleName("Uscita audio");
  Combo1->setGeometry(TwipsRect(1320, 4920, 4200, 495));
  Label6->setBuddy(Combo1);
  Command1 = AddButton("Command1", "", 5760, 4920, 1800, 495);
  Exit1 = AddButton("Exit1", "", 7800, 4920, 1560, 495);
  testEnd_ = new QTimer(this);
  // Fires once per test. Its being active also tells the device's onDone that the test is still
  // on.
  testEnd_->setSingleShot(true);
  testEnd_->setInterval(kTestSoundMs);
  connect(testEnd_, &QTimer::timeout, this, [this] { StopTestSound(); });
  Check1 = new QCheckBox(this);
  Check1->setObjectName("Check1");
  Check1->setGeometry(TwipsRect(4320, 4080, 3600, 300));

  OnListChoice(File1, this, [this] { File1Click(); });
  OnListChoice(List1, this, [this] { List1Click(); });
  OnListChoice(List2, this, [this] { List2Click(); });
  OnListChoice(List3, this, [this] { List3Click(); });
  // The clicked signal comes from the user and not from setChecked, so loading the buttons from
  // code never runs these handlers.
  connect(Option1, &QRadioButton::clicked, this, &Form5::Option1Click);
  connect(Option2, &QRadioButton::clicked, this, &Form5::Option2Click);
  connect(Option3, &QRadioButton::clicked, this, &Form5::Option3Click);
  connect(Option4, &QRadioButton::clicked, this, &Form5::Option4Click);
  connect(Option5, &QRadioButton::clicked, this, &Form5::Option5Click);
  connect(Combo1, QOverload<int>::of(&QComboBox::activated), this, [this] { Combo1Click(); });
  connect(Command1, &QPushButton::clicked, this, &Form5::Command1Click);
  connect(Check1, &QCheckBox::clicked, this, &Form5::Check1Click);
  CreateRewardControls();
  connect(Exit1, &QPushButton::clicked, this, &Form5::Exit1Click);
  CloseOnEscape(this, Exit1);
}

// Selects without telling the list's handler, so the settings stay as they are; a caller that
// wants the choice stored calls the handler itself. Row -1 leaves no current row.
void Form5::Select(QListWidget* list, int row) {
  const QSignalBlocker block(list);
  list->setCurrentRow(row);
}

// Defined here, where MediaSoundDevice is a complete type, as destroying testSound_ requires.
Form5::~Form5() = default;

// SoundListIndex is a row of this list, so the patterns and the sorting used here give it its
// meaning.
void Form5::FillFileList(const QStringList& patterns) {
  File1->clear();
  QDir dir(soundsFolder_);
  dir.setNameFilters(patterns);
  dir.setFilter(QDir::Files);  // without CaseSensitive: patterns match letter case aside
  dir.setSorting(QDir::Name | QDir::IgnoreCase);
  File1->addItems(dir.entryList());
}

// The order matters: the sound type decides which files are listed, and a list has to be filled
// before its row can be selected. SoundCode is brought in line with the type flags, and keeps its
// value when none is set.
void Form5::FormLoad() {
  show();
  {
    const QSignalBlocker b1(Option1), b2(Option2), b3(Option3), b4(Option4), b5(Option5);
    Option1->setChecked(IsSet(settings_.SoundOneSecond));
    Option2->setChecked(IsSet(settings_.SoundMelody));
    Option3->setChecked(IsSet(settings_.SoundCd));
    Option4->setChecked(IsSet(settings_.SoundAbove));
    Option5->setChecked(IsSet(settings_.SoundBelow));
  }
  {
    const QSignalBlocker b(Check1);
    Check1->setChecked(IsSet(settings_.ImmediateFeedback));
  }
  LoadRewardControls();
  File1->setEnabled(true);
  // Cleared at opening, so that afterwards it tells whether ChooseSoundType ran in this dialog.
  settings_.DeviceChangePending = 0;
  if (IsSet(settings_.SoundOneSecond)) {
    FillFileList({kOneSecondPattern});
    settings_.SoundCode = 1;
  } else if (IsSet(settings_.SoundMelody)) {
    FillFileList(MelodyPatterns());
    settings_.SoundCode = 2;
  } else if (IsSet(settings_.SoundCd)) {
    File1->setEnabled(false);
    settings_.SoundCode = 3;
  }
  // An index of -1, or one past the end of the folder's present files, selects nothing and leaves
  // SoundFile as it was. Select is silent, so File1Click is called to store the name; it leaves
  // SoundLoaded alone when the name is the one used before.
  if ((settings_.SoundCode == 1 || settings_.SoundCode == 2) && settings_.SoundListIndex >= 0 &&
      settings_.SoundListIndex < File1->count()) {
    Select(File1, settings_.SoundListIndex);
    File1Click();
  }
  // Row i holds kTopEdgeHz - i, the last row being 1 Hz. The same subtraction turns a value into
  // its row and a row into its value: were the top 40, 12 Hz would be row 28 and row 28 would give
  // 12 Hz.
  for (int i = 0; i < kTopEdgeHz; ++i) {
    List1->addItem(Entry(kTopEdgeHz - i, " Hz"));
    List2->addItem(Entry(kTopEdgeHz - i, " Hz"));
  }
  const ProtocolRow& protocol = RowOf(settings_.Protocol());
  for (int i = protocol.thresholdChoices; i >= 1; --i) List3->addItem(Entry(i, protocol.thresholdSuffix));
  // An edge with a fraction is shown at its rounded row, 7.6 at 8 Hz, but the setting keeps the
  // fraction until the user chooses a row.
  Select(List1, kTopEdgeHz - static_cast<int>(Rounded(settings_.LowerFrequency)));
  Select(List2, kTopEdgeHz - static_cast<int>(Rounded(settings_.UpperFrequency)));
  if (List3->count() > 0) {
    // A threshold that is not among the entries falls to row 0, the highest choice, and List3Click
    // stores it, so list and settings agree from the start. With 20 choices, 12.5 becomes 20.
    Select(List3, std::max(ThresholdRow(), 0));
    List3Click();
  }
  Label1->setText(tr("Selezione suoni feedback"));
  Label2->setText(tr("Selezione soglia feedback"));
  Label3->setText(tr("Freq. superiore"));
  Label4->setText(tr("Freq. inferiore"));
  Label5->setText(tr("Selezione frequenza superiore ed inferiore della banda EEG"));
  Frame1->setTitle(tr("Tipo di feedback sonoro"));
  Option1->setText(tr("Suoni 1 secondo"));
  Option2->setText(tr("Melodia 120 secondi"));
  Option3->setText(tr("CD musicale"));
  Option4->setText(tr("Suono sopra la soglia"));
  Option5->setText(tr("Suono sotto la soglia"));
  Label6->setText(tr("Uscita audio"));
  FillOutputList();
  Command1->setText(tr("Prova suono"));
  Exit1->setText(tr("Uscita"));
  Check1->setText(tr("Feedback immediato"));
  Check1->setToolTip(tr("Ogni blocco di EEG e' analizzato appena arriva, non un secondo dopo"));
}

void Form5::FillOutputList() {
  // Each entry carries the device's name as its data and shows the description; the setting is
  // matched and stored by the name. The default output carries no name.
  const QSignalBlocker block(Combo1);
  Combo1->clear();
  Combo1->addItem(tr("Uscita predefinita"), QString());
  for (const AudioOutput& o : ListAudioOutputs())
    Combo1->addItem(QString::fromStdString(o.description), QString::fromStdString(o.name));
  const QString chosen = QString::fromStdString(settings_.SoundOutput);
  int row = Combo1->findData(chosen);
  // An output chosen before that is not there now stays chosen, marked: the sound goes to
  // the default until it is back.
  if (row < 0) {
    Combo1->addItem(chosen + tr(" (non disponibile)"), chosen);
    row = Combo1->count() - 1;
  }
  Combo1->setCurrentIndex(row);
}

void Form5::Combo1Click() {
  if (Combo1->currentIndex() >= 0) settings_.SoundOutput = Combo1->currentData().toString().toStdString();
}

// For one-second sounds the path is that of variant 1 of the chosen file, for a melody the file
// itself, and otherwise the CD's folder. An empty result means that nothing usable is chosen,
// which Command1Click tells the user for the first two types.
std::string Form5::RewardSoundPath() const {
  const std::filesystem::path folder = soundsFolder_.toStdString();
  if (IsSet(settings_.SoundOneSecond)) {
    const std::string variant = VariantFileName(settings_.SoundFile, 1);
    return variant.empty() ? std::string() : (folder / variant).string();
  }
  if (IsSet(settings_.SoundMelody)) return settings_.SoundFile.empty() ? std::string() : (folder / settings_.SoundFile).string();
  return settings_.CdFolder;
}

// The device is made at the first test and kept, with its callbacks, for the later ones. Output,
// volume and file are read from the settings at each press, so a test follows the choices as they
// stand.
void Form5::Command1Click() {
  if (!testSound_) {
    testSound_ = std::make_unique<MediaSoundDevice>();
    // A sound shorter than the test is heard again until the test's end.
    testSound_->onDone = [this](int code) {
      // Only a normal end while the timer runs starts the sound again; an end reported after
      // StopTestSound has stopped the timer does not.
      if (code == kSoundNotifySuccessful && testEnd_->isActive()) testSound_->Command("Play");
    };
    auto tell = [this](const std::string& text) {
      // After the command that failed, never inside the device's own call.
      QMetaObject::invokeMethod(
          this, [this, text] { services_.dialogs->Message(this, QString::fromStdString(text), MsgButtons::Ok, MsgIcon::Exclamation); },
          Qt::QueuedConnection);
    };
    testSound_->onError = [tell](const std::string& text) { tell(tr("Suono non riprodotto: ").toStdString() + text); };
    testSound_->onNotice = tell;
  }
  // A press during a test ends that one first, so the new test gets its full time and the device
  // is closed before it takes another file.
  StopTestSound();
  const std::string path = RewardSoundPath();
  // A melody or a timbre not chosen yet is said as such; the device would take the
  // empty name for a disc not found.
  if (path.empty() && (IsSet(settings_.SoundOneSecond) || IsSet(settings_.SoundMelody))) {
    services_.dialogs->Message(this, tr("Suono non riprodotto: nessun suono scelto"), MsgButtons::Ok, MsgIcon::Exclamation);
    return;
  }
  testSound_->SetOutput(settings_.SoundOutput);
  testSound_->SetVolume(settings_.Volume);
  testSound_->SetFileName(path);
  testSound_->Command("Open");
  testSound_->Command("Play");
  // The timer starts only if the sound plays, so after a failed open there is nothing to end or to
  // repeat.
  if (testSound_->Playing()) testEnd_->start();
}

void Form5::StopTestSound() {
  // The timer goes first: onDone replays while it is active, and the Stop and Close below must not
  // set the sound off again.
  testEnd_->stop();
  if (!testSound_) return;
  testSound_->Command("Stop");
  testSound_->Command("Close");
}

void Form5::File1Click() {
  const int row = File1->currentRow();
  if (row < 0) return;
  settings_.SoundFile = File1->item(row)->text().toStdString();
  Label1->setText(File1->item(row)->text());
  settings_.SoundListIndex = static_cast<int16_t>(row);
  // Choosing the same file again leaves SoundLoaded alone; only a different name makes the loaded
  // sound out of date.
  if (settings_.PreviousSoundFile != settings_.SoundFile) {
    settings_.PreviousSoundFile = settings_.SoundFile;
    settings_.SoundLoaded = 0;
  }
}

// The edge is stored as chosen, even above the upper one; closeEvent puts the two in order.
void Form5::List1Click() {
  if (List1->currentRow() >= 0) settings_.LowerFrequency = static_cast<float>(kTopEdgeHz - List1->currentRow());
}

void Form5::List2Click() {
  if (List2->currentRow() >= 0) settings_.UpperFrequency = static_cast<float>(kTopEdgeHz - List2->currentRow());
}

// The match is exact, on the number at the start of the entry's text. The entries are whole
// numbers, so 12 finds its row and 12.5 gives -1.
int Form5::ThresholdRow() const {
  for (int i = 0; i < List3->count(); ++i)
    if (LeadingNumber(List3->item(i)->text().toStdString()) == settings_.Threshold) return i;
  return -1;
}

// Form4 calls this after moving the threshold on its chart. The selection is silent, so the value
// is not written back, and a threshold without an entry clears the selection.
void Form5::ShowThreshold() {
  const int row = ThresholdRow();
  Select(List3, row);
  if (row >= 0) List3->scrollToItem(List3->item(row));
}

void Form5::List3Click() {
  if (List3->currentRow() >= 0)
    settings_.Threshold = static_cast<float>(LeadingNumber(List3->currentItem()->text().toStdString()));
}

// Sets the flag of the given type, 1 for one second, 2 for a melody, 3 for a CD, and clears the
// other two, so exactly one is on afterwards. The option handlers call it only when the type
// really changes.
void Form5::ChooseSoundType(int code) {
  settings_.SoundOneSecond = code == 1 ? kFlagSet : 0;
  settings_.SoundMelody = code == 2 ? kFlagSet : 0;
  settings_.SoundCd = code == 3 ? kFlagSet : 0;
  settings_.DeviceChangePending = kFlagSet;
  settings_.SoundCode = static_cast<int16_t>(code);
  // Another type is another sound: the one loaded before is never resumed in its place.
  settings_.SoundLoaded = 0;
  // A CD is played by its folder, so there is no file to pick and the list is only disabled.
  if (code == 3) {
    File1->setEnabled(false);
    return;
  }
  FillFileList(code == 1 ? QStringList{kOneSecondPattern} : MelodyPatterns());
  // The first file is chosen at once, so that SoundFile names a sound of the new type before the
  // user picks one.
  if (File1->count() > 0) {
    Select(File1, 0);
    File1Click();
  }
  File1->setEnabled(true);
}

// A click on the type already in force does nothing; otherwise ChooseSoundType would replace the
// chosen file with the first in the list.
void Form5::Option1Click() {
  if (!IsSet(settings_.SoundOneSecond) && Option1->isChecked()) ChooseSoundType(1);
}

void Form5::Option2Click() {
  if (!IsSet(settings_.SoundMelody) && Option2->isChecked()) ChooseSoundType(2);
}

void Form5::Option3Click() {
  if (IsSet(settings_.SoundCd) || !Option3->isChecked()) return;
  const QString text = tr("Mettere un disco CD musicale nel lettore\rpoi se parte in automatico il programma\r"
                          "CDPlayer di Windows, occorre chiuderlo.");
  if (services_.dialogs->Message(this, text, MsgButtons::OkCancel, MsgIcon::None, "Musical CD") == MsgResult::Ok) {
    // The folder first: while its chooser is open the sound chosen before goes on, and
    // no failure of a CD not yet there comes over the chooser.
    ChooseCdFolder();
    ChooseSoundType(3);
    return;
  }
  // On a refusal ChooseSoundType has not run, so SoundCode still holds the earlier type: with 2,
  // the melody flag is set and Option2 checked again, which unchecks Option3 as they share a
  // group. Checking it from code does not run Option2Click.
  settings_.SoundCd = 0;
  if (settings_.SoundCode == 1) {
    settings_.SoundOneSecond = kFlagSet;
    Option1->setChecked(true);
  } else if (settings_.SoundCode == 2) {
    settings_.SoundMelody = kFlagSet;
    Option2->setChecked(true);
  }
}

void Form5::ChooseCdFolder() {
  // The disc in the drive, as the system shows its tracks; without one, a folder of
  // music files stands in for it, chosen by one of its tracks.
  settings_.CdFolder = FindAudioDiscFolder();
  if (!settings_.CdFolder.empty()) return;
  const QString track = services_.dialogs->OpenFile(this, tr("Nessun CD audio trovato: scegliere un brano della cartella da suonare"),
                                                    QDir::homePath(), tr("Brani audio") + "|" + MusicPatterns());
  if (!track.isEmpty()) settings_.CdFolder = QFileInfo(track).absolutePath().toStdString();
}

// The two side flags are written together here and in Option5Click, so one is set and the other
// clear after either click.
void Form5::Option4Click() {
  if (!Option4->isChecked()) return;
  settings_.SoundAbove = kFlagSet;
  settings_.SoundBelow = 0;
}

void Form5::Option5Click() {
  if (!Option5->isChecked()) return;
  settings_.SoundAbove = 0;
  settings_.SoundBelow = kFlagSet;
}

void Form5::Check1Click() { settings_.ImmediateFeedback = Check1->isChecked() ? kFlagSet : 0; }

void Form5::Exit1Click() { close(); }

// The Exit1 button and the window's own close both end here. The test is stopped before the window
// goes, and edges chosen the wrong way round are swapped: lower 20 and upper 12 become 12 and 20.
// Accepting the event lets WA_DeleteOnClose delete the window.
void Form5::closeEvent(QCloseEvent* event) {
  StopTestSound();
  if (settings_.UpperFrequency < settings_.LowerFrequency) std::swap(settings_.LowerFrequency, settings_.UpperFrequency);
  if (QWidget* owner = parentWidget()) owner->activateWindow();
  event->accept();
}

}  // namespace velqor
