// The real boxes: the open dialog's type filter, and Qt's own texts in Italian.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <functional>

#include "platform/dialogs.h"
#include "platform/file_filter.h"
#include "ui/qt_translations.h"

namespace velqor {
namespace {

// Bars split the suite string into caption and pattern pairs, and a closing bar adds no entry.
// Each letter of a pattern becomes a two-case class while digits, wildcards and existing brackets
// stay, so *.wav and *.WAV fold into one *.[Ww][Aa][Vv]. A string with no bar, like *.CYB, is its
// own caption.
TEST(FileFilter, SuiteFiltersBecomeQtFiltersMatchingAnyLetterCase) {
  const struct {
    const char* suite;
    QStringList qt;
  } cases[] = {
      {"(*.EGS)|*.EGS|", {"(*.EGS) (*.[Ee][Gg][Ss])"}},
      {"(*.FED)|*.FED|", {"(*.FED) (*.[Ff][Ee][Dd])"}},
      {"(*.CYB)|*.CYB", {"(*.CYB) (*.[Cc][Yy][Bb])"}},
      {"Brani WAV|*.wav *.WAV", {"Brani WAV (*.wav *.WAV) (*.[Ww][Aa][Vv])"}},
      {"Registrazioni|*.EGS;*.FED|Tutti|*.*|",
       {"Registrazioni (*.EGS *.FED) (*.[Ee][Gg][Ss] *.[Ff][Ee][Dd])", "Tutti (*.*) (*.*)"}},
      {"*.CYB", {"*.CYB (*.[Cc][Yy][Bb])"}},
      {"Suoni|MELODY?[0-9].WAV|", {"Suoni (MELODY?[0-9].WAV) ([Mm][Ee][Ll][Oo][Dd][Yy]?[0-9].[Ww][Aa][Vv])"}},
  };
  for (const auto& c : cases) EXPECT_EQ(QtNameFilters(c.suite), c.qt) << c.suite;
}

// Runs `act` on the first modal box of type D once it shows (from the box's own event loop).
template <class D>
void WhenShown(const std::function<void(D*)>& act) {
  // Call this before opening the box: the opening call blocks, and only the box's event loop lets
  // the timer fire. After 10 seconds without a D, polling ends and `act` is never called.
  auto* poll = new QTimer(qApp);
  // On the heap because it must outlive this function; the callback frees it when polling ends.
  auto* clock = new QElapsedTimer;
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, act] {
    D* box = qobject_cast<D*>(QApplication::activeModalWidget());
    if (!box && clock->elapsed() < 10000) return;
    // Stopped before `act` runs, since a further timeout would read the deleted clock. The timer
    // is inside its own signal here, hence deleteLater.
    poll->stop();
    poll->deleteLater();
    delete clock;
    if (box) act(box);
  });
  poll->start(10);
}

QStringList Captions(const QList<QAbstractButton*>& buttons) {
  QStringList texts;
  // Drops the shortcut marker, so "&No" compares as "No".
  for (QAbstractButton* b : buttons) texts << b->text().remove('&');
  return texts;
}

class QtItalianTexts : public ::testing::Test {
 protected:
  void TearDown() override {
    if (translator) QCoreApplication::removeTranslator(translator);
    delete translator;
  }
  // The box's buttons, left to right as it shows them, and the answer No gives.
  std::pair<QStringList, MsgResult> YesNoCancelBox() {
    QStringList shown;
    WhenShown<QMessageBox>([&shown](QMessageBox* box) {
      QList<QAbstractButton*> buttons = box->findChild<QDialogButtonBox*>()->buttons();
      std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
      shown = Captions(buttons);
      // Closes the box, which lets the blocked Message call below return.
      box->button(QMessageBox::No)->click();
    });
    QtDialogs dialogs;
    const MsgResult answer = dialogs.Message(nullptr, "Trovata una registrazione interrotta", MsgButtons::YesNoCancel,
                                             MsgIcon::Question, QString());
    // Alphabetical order replaces the position order, so the expected lists hold whatever button
    // layout the platform's style uses.
    shown.sort();
    return {shown, answer};
  }
  // Installed application-wide by a test and owned by the fixture; TearDown takes it out so the
  // next test starts without it. Null when no catalogue was found.
  QTranslator* translator = nullptr;
};

TEST_F(QtItalianTexts, BoxButtonsAndTheOpenDialogSpeakItalian) {
  translator = InstallQtItalian();
  ASSERT_NE(translator, nullptr) << "qtbase_it.qm not found in " << QtTranslationFolders().join(", ").toStdString();
  const auto [buttons, answer] = YesNoCancelBox();
  EXPECT_EQ(buttons, (QStringList{"Annulla", "No", "Sì"}));
  EXPECT_EQ(answer, MsgResult::No);

  // A native dialog would not be a QFileDialog widget whose buttons can be searched.
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  QStringList dialogButtons;
  WhenShown<QFileDialog>([&dialogButtons](QFileDialog* dialog) {
    dialogButtons = Captions(dialog->findChild<QDialogButtonBox*>("buttonBox")->buttons());
    // Cancels the dialog, so OpenFile returns an empty path.
    dialog->reject();
  });
  QTemporaryDir folder;
  EXPECT_TRUE(QtDialogs().OpenFile(nullptr, QString(), folder.path(), "(*.EGS)|*.EGS|").isEmpty());
  dialogButtons.sort();
  EXPECT_EQ(dialogButtons, (QStringList{"Annulla", "Apri"}));
}

TEST_F(QtItalianTexts, WithoutTheCatalogueTheBoxesKeepQtsEnglish) {
  QTemporaryDir empty;
  // Searching only an empty folder makes the load fail even where Qt's catalogues are installed.
  translator = InstallQtItalian({empty.path()});
  EXPECT_EQ(translator, nullptr);
  const auto [buttons, answer] = YesNoCancelBox();
  EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
  EXPECT_EQ(answer, MsgResult::No);
}

}  // namespace
}  // namespace velqor
