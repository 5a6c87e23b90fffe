/*
 * Drives a sound and threshold settings dialog through its own widgets and checks that the
 * settings record follows. The form works directly on the FeedbackSettings held by the fixture, so
 * a test can prepare that record before opening, read it after a click or key, and open a second
 * form on it to see what was kept. Choices reach the record at once; only the exchange of reversed
 * band limits waits for the close. Message boxes and the file chooser take their answers from a
 * queue in the test services, which has to be filled before the click that brings them up.
 */
#include "feedback/form5.h"

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QtTest/QTest>
#include <functional>

#include "test_services.h"

namespace velqor {
namespace {

// Holds one form at a time through a plain pointer that TearDown deletes. A test that opens twice
// must delete the first form itself, since Open only overwrites the pointer.
class Form5Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(t.root() / "SOUNDS");
    // The names matter here, not the contents: every file holds just the text RIFF. The mix of
    // letter cases and extensions exercises the filters, and MELODY6.txt, PIANOS.mp3 and PX1.WAV
    // are there to be left out of the lists.
    for (const char* name : {"MELODY1.WAV", "MELODY2.WAV", "FLUTES.WAV", "pianos.wav", "PX1.WAV", "melody3.Flac",
                             "MELODY4.opus", "Melody5.MP3", "MELODY6.txt", "PIANOS.mp3"})
      t.WriteRootFile(std::string("SOUNDS/") + name, "RIFF");
    ApplyProtocolDefaults(FeedbackProtocol::kAlpha, settings, state);
  }
  Form5* Open() { return form = new Form5(t.services(), settings); }
  void TearDown() override { delete form; }

  // Selecting an item from code does not emit itemClicked, so the signal is sent by hand after the
  // selection, in the order a real click gives. The match is exact, so the leading space of
  // entries such as " 8 Hz" counts. A failed ASSERT leaves only this helper; the calling test goes
  // on.
  static void Click(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    list->setCurrentItem(items[0]);
    emit list->itemClicked(items[0]);
  }
  // Reads the current item, which in Qt is separate from the selected one: an entry merely marked
  // by the focus is reported here too.
  static QString Chosen(QListWidget* list) { return list->currentItem() ? list->currentItem()->text() : QString(); }
  static QStringList Entries(QListWidget* list) {
    QStringList all;
    for (int i = 0; i < list->count(); ++i) all << list->item(i)->text();
    return all;
  }

  testing::TestServices t;
  FeedbackSettings settings;
  FeedbackProtocolState state;
  Form5* form = nullptr;
};

TEST_F(Form5Test, AlphaDefaultsAreShownWithTheDialogTexts) {
  // Set before opening so that the check below can tell an untouched flag from a cleared one:
  // choosing a different file writes 0 here.
  settings.SoundLoaded = 1;
  Open();
  EXPECT_EQ(form->windowTitle(), "EEG Biofeedback selezioni");
  EXPECT_EQ(Chosen(form->List1), " 8 Hz");
  EXPECT_EQ(Chosen(form->List2), " 12 Hz");
  EXPECT_EQ(Chosen(form->List3), " 1 uV");
  // The frequencies run downwards, 32 Hz in row 0 to 1 Hz in row 31, so the default of 8 Hz sits
  // in row 24. The Up key therefore raises the value.
  EXPECT_EQ(form->List1->count(), 32);
  EXPECT_EQ(form->List1->item(0)->text(), " 32 Hz");
  EXPECT_EQ(form->List3->count(), 60);
  EXPECT_EQ(form->List3->item(0)->text(), " 60 uV");
  // Option2 and Option4 are checked together because the sound type (Option1 to Option3) and the
  // side of the threshold (Option4 and Option5) are separate exclusive choices.
  EXPECT_TRUE(form->Option2->isChecked());
  EXPECT_TRUE(form->Option4->isChecked());
  EXPECT_FALSE(form->Option1->isChecked() || form->Option3->isChecked() || form->Option5->isChecked());
  // Extensions are accepted in either letter case, and the order ignores case as well: a
  // case-sensitive sort would put melody3.Flac and Melody5.MP3 after MELODY4.opus.
  EXPECT_EQ(Entries(form->File1),
            (QStringList{"MELODY1.WAV", "MELODY2.WAV", "melody3.Flac", "MELODY4.opus", "Melody5.MP3"}));
  EXPECT_EQ(Chosen(form->File1), "MELODY1.WAV");
  EXPECT_EQ(settings.SoundLoaded, 1);  // the same file chosen again changes nothing
  EXPECT_EQ(settings.SoundCode, 2);
  EXPECT_EQ(settings.Threshold, 1.0f);
  const std::pair<QWidget*, QString> texts[] = {
      {form->Label1, "Selezione suoni feedback"}, {form->Label2, "Selezione soglia feedback"},
      {form->Label3, "Freq. superiore"},          {form->Label4, "Freq. inferiore"},
      {form->Label5, "Selezione frequenza superiore ed inferiore della banda EEG"},
      {form->Option1, "Suoni 1 secondo"},         {form->Option2, "Melodia 120 secondi"},
      {form->Option3, "CD musicale"},             {form->Option4, "Suono sopra la soglia"},
      {form->Option5, "Suono sotto la soglia"},   {form->Label6, "Uscita audio"},
      {form->Command1, "Prova suono"},            {form->Exit1, "Uscita"}};
  for (const auto& [w, text] : texts) {
    // QLabel and QAbstractButton share no base class with a text() method, so the label cast is
    // tried first. A widget added to the table must be one or the other, or the second cast gives
    // null and is dereferenced.
    const QString shown = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text()
                                                   : qobject_cast<QAbstractButton*>(w)->text();
    EXPECT_EQ(shown, text) << w->objectName().toStdString();
  }
  EXPECT_EQ(form->Frame1->title(), "Tipo di feedback sonoro");
  EXPECT_EQ(form->Combo1->itemText(0), "Uscita predefinita");
  EXPECT_EQ(form->Combo1->currentIndex(), 0);
}

// An output chosen in an earlier session that the system does not list now stays chosen,
// marked as missing; the default can be chosen in its place.
TEST_F(Form5Test, AChosenOutputThatIsNotThereStaysChosenMarked) {
  settings.SoundOutput = "cuffie-usb";
  Open();
  EXPECT_EQ(form->Combo1->itemText(0), "Uscita predefinita");
  EXPECT_EQ(form->Combo1->currentText(), "cuffie-usb (non disponibile)");
  form->Combo1->setCurrentIndex(0);
  // Changing the index from code does not emit activated, the signal kept for a user's choice, so
  // the test sends it.
  emit form->Combo1->activated(0);
  EXPECT_EQ(settings.SoundOutput, "");
}

// "Feedback immediato" lives in the settings record: the dialog shows it at each
// opening, a click or the space bar sets it, and a protocol's defaults leave it alone.
TEST_F(Form5Test, FeedbackImmediatoIsKeptWithTheSettings) {
  Open();
  EXPECT_EQ(form->Check1->text(), "Feedback immediato");
  EXPECT_FALSE(form->Check1->isChecked());
  EXPECT_EQ(settings.ImmediateFeedback, 0) << "off by default";
  form->Check1->click();
  EXPECT_EQ(settings.ImmediateFeedback, kFlagSet);
  delete form;
  // Applied while no form exists, so the flag can survive only in the settings record, from which
  // the next form must read it.
  ApplyProtocolDefaults(FeedbackProtocol::kSyncro, settings, state);
  EXPECT_EQ(settings.ImmediateFeedback, kFlagSet);
  Open();
  EXPECT_TRUE(form->Check1->isChecked());
  form->Check1->setFocus();
  QTest::keyClick(form->Check1, Qt::Key_Space);
  EXPECT_EQ(settings.ImmediateFeedback, 0);
}

// The target share and the inhibit bands: off at first, each control writes the
// settings record at once, and the dialog opened again shows what was chosen.
TEST_F(Form5Test, TargetShareAndInhibitsAreKeptWithTheSettings) {
  Open();
  // The controls reached through r belong to this form and go with it, which is why the reopened
  // dialog is asked for its rules again.
  const Form5::RewardRules& r = form->Reward();
  EXPECT_FALSE(r.targetShare->isChecked());
  EXPECT_EQ(r.share->value(), 70);
  EXPECT_EQ(r.window->value(), 30);
  EXPECT_FALSE(r.inhibits[0].on->isChecked());
  EXPECT_FALSE(r.inhibits[1].on->isChecked());
  r.targetShare->click();
  r.share->setValue(40);
  r.window->setValue(45);
  const Form5::InhibitControls& beta = r.inhibits[1];
  beta.on->click();
  beta.lower->setValue(20);
  beta.upper->setValue(30);
  beta.threshold->setValue(6.25);
  beta.baseline->click();
  beta.share->setValue(85);
  EXPECT_TRUE(settings.Reward.targetShareOn);
  // The dialog works in percent and the record in fractions, 40 becoming 0.4. That has no exact
  // binary form, hence the tolerant comparison; 6.25 is exact and can be compared directly.
  EXPECT_FLOAT_EQ(settings.Reward.targetShare, 0.4f);
  EXPECT_EQ(settings.Reward.shareWindowSeconds, 45);
  // Switching on the second inhibit must leave the first untouched, as each row of controls writes
  // its own record.
  EXPECT_FALSE(settings.Reward.inhibits[0].on);
  const InhibitSetting& in = settings.Reward.inhibits[1];
  EXPECT_TRUE(in.on);
  EXPECT_EQ(in.lower, 20.0f);
  EXPECT_EQ(in.upper, 30.0f);
  EXPECT_EQ(in.threshold, 6.25f);
  EXPECT_TRUE(in.fromBaseline);
  EXPECT_FLOAT_EQ(in.share, 0.85f);
  delete form;
  Open();
  const Form5::RewardRules& again = form->Reward();
  EXPECT_TRUE(again.targetShare->isChecked());
  EXPECT_EQ(again.share->value(), 40);
  EXPECT_EQ(again.window->value(), 45);
  EXPECT_TRUE(again.inhibits[1].on->isChecked());
  EXPECT_EQ(again.inhibits[1].upper->value(), 30);
  EXPECT_EQ(again.inhibits[1].threshold->value(), 6.25);
  EXPECT_TRUE(again.inhibits[1].baseline->isChecked());
  EXPECT_EQ(again.inhibits[1].share->value(), 85);
  // A spin box typed into counts once its number is whole.
  again.inhibits[0].lower->selectAll();
  // The old text is selected first so that the 6 replaces it. The record keeps its 4 while the
  // digit is typed and takes 6 only with Return, so a half-typed number never becomes a limit.
  QTest::keyClicks(again.inhibits[0].lower, "6");
  EXPECT_EQ(settings.Reward.inhibits[0].lower, 4.0f);
  QTest::keyClick(again.inhibits[0].lower, Qt::Key_Return);
  EXPECT_EQ(settings.Reward.inhibits[0].lower, 6.0f);
}

TEST_F(Form5Test, ThresholdOutsideTheListTakesTheFirstEntry) {
  struct Case {
    FeedbackProtocol protocol;
    float threshold, expected;
    int entries;
    const char* chosen;
  };
  // With 60 entries, 75 lies above the list and falls to row 0, which is 60, while 45 is found in
  // row 15. The Syncro list has 100 entries, so 45 is in row 55; 2.5 is within its range but
  // matches no entry, and so becomes 100.
  const Case cases[] = {{FeedbackProtocol::kTheta, 75, 60, 60, " 60 uV"},
                        {FeedbackProtocol::kBeta, 45, 45, 60, " 45 uV"},
                        {FeedbackProtocol::kSyncro, 45, 45, 100, " 45 Sync"},
                        {FeedbackProtocol::kSyncro, 2.5f, 100, 100, " 100 Sync"}};
  for (const Case& c : cases) {
    ApplyProtocolDefaults(c.protocol, settings, state);
    // Set after the defaults, so that nothing they write can replace the value under test.
    settings.Threshold = c.threshold;
    Open();
    // Opening writes the fallback into the record too, so the threshold in use is the one the list
    // shows.
    EXPECT_EQ(settings.Threshold, c.expected) << c.threshold;
    EXPECT_EQ(form->List3->count(), c.entries);
    EXPECT_EQ(Chosen(form->List3), c.chosen);
    delete form;
    // Cleared because TearDown deletes the pointer again after the last pass.
    form = nullptr;
  }
}

TEST_F(Form5Test, BandLimitsAndThresholdAreSetAndReversedLimitsExchangedAtClose) {
  Open();
  // An upper limit of 5 is already below the lower limit of 8 at this point. The dialog accepts
  // it, since either list may be changed first.
  Click(form->List2, " 5 Hz");
  Click(form->List1, " 20 Hz");
  Click(form->List3, " 45 uV");
  EXPECT_EQ(settings.UpperFrequency, 5.0f);  // effective at once, before the close
  EXPECT_EQ(settings.LowerFrequency, 20.0f);
  EXPECT_EQ(settings.Threshold, 45.0f);
  form->Exit1->click();  // the close is deferred: the window is still there until deleted here
  EXPECT_EQ(settings.LowerFrequency, 5.0f);
  EXPECT_EQ(settings.UpperFrequency, 20.0f);
}

// The keys move the choice as a click does: the settings follow at once.
TEST_F(Form5Test, ArrowKeysInEachListApplyTheChoiceAsAClickDoes) {
  // Every row counts from the Alpha defaults. The threshold starts at 1 uV in row 59, and 39
  // presses of Up lead to row 20, which is 40 uV; the upper limit starts at 12 Hz, and two presses
  // of Down give 10 Hz.
  const struct {
    const char* list;
    Qt::Key key;
    int presses;
    QString shown;
    std::function<bool(const FeedbackSettings&)> applied;
  } cases[] = {
      {"List3", Qt::Key_Up, 39, " 40 uV", [](const FeedbackSettings& s) { return s.Threshold == 40.0f; }},
      {"List3", Qt::Key_Home, 1, " 60 uV", [](const FeedbackSettings& s) { return s.Threshold == 60.0f; }},
      {"List1", Qt::Key_Up, 1, " 9 Hz", [](const FeedbackSettings& s) { return s.LowerFrequency == 9.0f; }},
      {"List2", Qt::Key_Down, 2, " 10 Hz", [](const FeedbackSettings& s) { return s.UpperFrequency == 10.0f; }},
      {"List1", Qt::Key_End, 1, " 1 Hz", [](const FeedbackSettings& s) { return s.LowerFrequency == 1.0f; }},
      {"File1", Qt::Key_Down, 1, "MELODY2.WAV",
       [](const FeedbackSettings& s) { return s.SoundFile == "MELODY2.WAV" && s.SoundListIndex == 1 && s.SoundLoaded == 0; }},
  };
  for (const auto& c : cases) {
    // A fresh record for each row keeps the key counts right, as they assume the default starting
    // entries.
    settings = FeedbackSettings();
    ApplyProtocolDefaults(FeedbackProtocol::kAlpha, settings, state);
    settings.SoundLoaded = 1;
    Open();
    // With this attribute off a close only hides the window, so the pointer stays valid until the
    // delete at the end of the pass.
    form->setAttribute(Qt::WA_DeleteOnClose, false);
    // Found by object name, so the names in the table must equal those the form gives its lists.
    auto* list = form->findChild<QListWidget*>(c.list);
    for (int i = 0; i < c.presses; ++i) QTest::keyClick(list, c.key);
    EXPECT_EQ(Chosen(list), c.shown) << c.list;
    EXPECT_TRUE(c.applied(settings)) << c.list << " at " << c.shown.toStdString();
    if (QString(c.list) == "File1") {
      EXPECT_EQ(form->Label1->text(), c.shown);
    }
    delete form;
    form = nullptr;
  }
}

// The keyboard's focus coming into a list without a choice marks an entry, and only
// Enter chooses it.
TEST_F(Form5Test, EnterChoosesTheEntryTheFocusCameToAndTheFocusAloneDoesNot) {
  // The list has five melodies, so index 99 matches no row and the form opens without a current
  // file.
  settings.SoundListIndex = 99;  // no entry chosen in the file list
  settings.SoundFile.clear();
  Open();
  QApplication::setActiveWindow(form);
  // A widget gets the keyboard focus only in the active window, so the activation is awaited
  // before the focus is set.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  form->File1->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(form->File1->hasFocus());
  EXPECT_EQ(form->File1->currentRow(), 0);
  // The focus makes row 0 current without selecting it. Chosen would already return this entry, so
  // the selection and the record are what show that nothing is chosen yet.
  EXPECT_FALSE(form->File1->currentItem()->isSelected());
  EXPECT_EQ(settings.SoundFile, "");
  QTest::keyClick(form->File1, Qt::Key_Return);
  EXPECT_EQ(settings.SoundFile, "MELODY1.WAV");
  EXPECT_EQ(Chosen(form->File1), "MELODY1.WAV");
  EXPECT_TRUE(form->File1->currentItem()->isSelected());
}

TEST_F(Form5Test, SoundTypesFilesAndSide) {
  Open();
  form->Option1->click();  // one-second sounds: the timbre files, letter case aside
  // PIANOS.mp3 stays out although its name matches apart from case: the compressed formats listed
  // for melodies do not appear among the one-second sounds.
  EXPECT_EQ(Entries(form->File1), (QStringList{"FLUTES.WAV", "pianos.wav"}));
  EXPECT_EQ(settings.SoundOneSecond, kFlagSet);
  EXPECT_EQ(settings.SoundMelody, 0);
  EXPECT_EQ(settings.SoundCode, 1);
  EXPECT_EQ(settings.DeviceChangePending, kFlagSet);
  // Changing the type also chooses the first entry of the new list, so the record never keeps a
  // file of the previous type.
  EXPECT_EQ(settings.SoundFile, "FLUTES.WAV");
  // Stands in for the loading of the sound, so that the click on another file has a set flag to
  // clear.
  settings.SoundLoaded = 1;
  Click(form->File1, "pianos.wav");
  EXPECT_EQ(settings.SoundFile, "pianos.wav");
  EXPECT_EQ(settings.SoundListIndex, 1);
  EXPECT_EQ(settings.SoundLoaded, 0);  // a new file is loaded at the next wanted block
  EXPECT_EQ(form->Label1->text(), "pianos.wav");

  form->Option2->click();
  EXPECT_EQ(settings.SoundFile, "MELODY1.WAV");
  settings.SoundLoaded = 1;
  Click(form->File1, "MELODY1.WAV");
  EXPECT_EQ(settings.SoundLoaded, 1);  // the same file again
  Click(form->File1, "MELODY2.WAV");
  EXPECT_EQ(settings.SoundLoaded, 0);

  form->Option5->click();
  EXPECT_EQ(settings.SoundBelow, kFlagSet);
  EXPECT_EQ(settings.SoundAbove, 0);
  form->Option4->click();
  EXPECT_EQ(settings.SoundAbove, kFlagSet);
  EXPECT_EQ(settings.SoundBelow, 0);
}

// "Prova suono" with nothing to play names what is missing: a sound of the list for the
// melodies and the one-second sounds, the disc or folder for the CD.
TEST_F(Form5Test, TestSoundWithNothingChosenSaysWhatIsMissing) {
  const struct {
    const char* type;
    // A pointer to member lets one loop set a different type flag of the same record in each case.
    int16_t FeedbackSettings::*flag;
    QString message;
  } cases[] = {
      {"melody", &FeedbackSettings::SoundMelody, "Suono non riprodotto: nessun suono scelto"},
      {"one second", &FeedbackSettings::SoundOneSecond, "Suono non riprodotto: nessun suono scelto"},
      {"CD", &FeedbackSettings::SoundCd,
       "Suono non riprodotto: nessun CD audio trovato e nessuna cartella di brani scelta"},
  };
  Open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The form stays open with its melody button checked while the record changes beneath it, so
    // the message has to follow the flags in the record and not the buttons.
    settings.SoundMelody = settings.SoundOneSecond = settings.SoundCd = 0;
    settings.*c.flag = kFlagSet;
    settings.SoundFile.clear();
    settings.CdFolder.clear();
    const int before = t.dialogs().MessageTexts().size();
    form->Command1->click();
    // The wait is for one more message than before, because the first two cases expect the same
    // text and the last message alone could be the earlier one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.dialogs().MessageTexts().size() > before; }, 2000));
    EXPECT_EQ(t.dialogs().MessageTexts().last(), c.message);
  }
}

TEST_F(Form5Test, CompactDiscAskedForAndCancelledReturnsToThePreviousType) {
  Open();
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form->Option3->click();
  // A single box shows that Cancel ends the matter there, with no file chooser after it.
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  EXPECT_EQ(t.dialogs().Shown()[0].text,
            "Mettere un disco CD musicale nel lettore\rpoi se parte in automatico il programma\r"
            "CDPlayer di Windows, occorre chiuderlo.");
  EXPECT_EQ(t.dialogs().Shown()[0].title, "Musical CD");
  EXPECT_EQ(t.dialogs().Shown()[0].buttons, MsgButtons::OkCancel);
  EXPECT_EQ(settings.SoundCd, 0);
  EXPECT_EQ(settings.SoundMelody, kFlagSet);
  EXPECT_TRUE(form->Option2->isChecked());
  EXPECT_FALSE(form->Option3->isChecked());

  // Without a disc a track of a folder is asked for. While its chooser is open the melody
  // goes on: no failure of a CD not yet there comes over the chooser.
  t.dialogs().QueueMessageAnswer(MsgResult::Ok);
  // The second answer is for the chooser that follows the message box. The folder of the chosen
  // track is what gets stored, so /brani/01.wav gives /brani.
  t.dialogs().QueueOpenFileAnswer("/brani/01.wav");
  std::vector<int16_t> cdWhileChoosing;
  // Samples the flags at the moment the chooser opens. The vector stays empty if no chooser
  // appears, so the comparison below fails in that case as well.
  t.dialogs().onShow = [&](const ShownBox& box) {
    if (box.kind == ShownBox::Kind::OpenFile) cdWhileChoosing = {settings.SoundCd, settings.SoundMelody};
  };
  form->Option3->click();
  // The callback refers to locals of this test, so it is removed before they go out of scope.
  t.dialogs().onShow = nullptr;
  EXPECT_EQ(cdWhileChoosing, (std::vector<int16_t>{0, kFlagSet}));
  EXPECT_EQ(settings.CdFolder, "/brani");
  EXPECT_EQ(settings.SoundCd, kFlagSet);
  EXPECT_EQ(settings.SoundMelody, 0);
  EXPECT_EQ(settings.SoundCode, 3);
  EXPECT_FALSE(form->File1->isEnabled());
  form->Exit1->click();
  delete form;

  Open();  // reopened on the CD type
  EXPECT_TRUE(form->Option3->isChecked());
  EXPECT_FALSE(form->File1->isEnabled());
  // Showing the stored type at opening must not count as a new choice, which would leave a device
  // change pending as a click on a type button does.
  EXPECT_EQ(settings.DeviceChangePending, 0);
}

}  // namespace
}  // namespace velqor
