// "Apri File" in each instrument window shows the real open dialog (the suite's own, not
// the desktop's), starting in the data folder: it lists the window's recordings whatever
// the letter case of their names, and only them. The same for the feedback settings'
// chooser of wave tracks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QListView>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "feedback/form5.h"
#include "instrument_windows.h"
#include "platform/dialogs.h"
#include "platform/system_helpers.h"

namespace velqor {
namespace {

// Boxes answered by the script, the open dialog the real one.
class RealOpenDialog : public ScriptedDialogs {
 public:
  QString OpenFile(QWidget* parent, const QString& title, const QString& folder, const QString& filter) override {
    return QtDialogs().OpenFile(parent, title, folder, filter);
  }
};

struct Listing {
  QStringList names;
  QString folder, type;
};

// Waits (in the dialog's own event loop) for the dialog to list `expected` entries, then
// a little longer for any late one; notes what it shows and cancels it.
void ReadTheOpenDialogWhenShown(Listing& seen, int expected) {
  auto* poll = new QTimer(qApp);
  auto clock = std::make_shared<QElapsedTimer>();
  auto steady = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(poll, &QTimer::timeout, [poll, clock, steady, &seen, expected] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    const QListView* view = dialog->findChild<QListView*>("listView");
    QStringList names;
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
      names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    names.sort();
    if (names != seen.names || !steady->isValid()) steady->start();
    seen.names = names;
    const bool settled = names.size() >= expected && steady->elapsed() > 300;
    if (!settled && clock->elapsed() < 5000) return;
    seen.folder = dialog->directory().absolutePath();
    seen.type = dialog->findChild<QComboBox*>("fileTypeCombo")->currentText();
    poll->stop();
    poll->deleteLater();
    dialog->reject();
  });
  poll->start(20);
}

struct OpenCase {
  std::size_t window;
  const char* openButton;
  const char* extension;  // upper case, as the suite writes it
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.extension; }

class OpenDialogs : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenDialogs, ListTheWindowsRecordingsInAnyLetterCase) {
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  const OpenCase& c = GetParam();
  testing::LinkTestServices t{0.01};
  testing::WriteSetupFiles(t, 3);
  RealOpenDialog dialogs;
  t.services().dialogs = &dialogs;
  const std::string upper = c.extension, lower = QString(c.extension).toLower().toStdString();
  const std::filesystem::path data = t.services().root.DataFolder();
  for (const std::string& name : {"prova1" + upper, "prova2" + lower, "Prova3" + upper.substr(0, 2) + lower.substr(2),
                                  std::string("altro.EGSX"), std::string("nota.txt")})
    std::ofstream(data / name) << "x";
  // A recording of another window is not listed either.
  std::ofstream(data / (std::string(c.extension) == ".FED" ? "altra.CYB" : "altra.FED")) << "x";

  auto form = testing::LoadWindow(testing::InstrumentWindows()[c.window], t);
  Listing seen;
  ReadTheOpenDialogWhenShown(seen, 3);
  testing::Button(*form, c.openButton)->click();
  const std::string listed = seen.names.join(", ").toStdString();
  EXPECT_EQ(listed, "Prova3" + upper.substr(0, 2) + lower.substr(2) + ", prova1" + upper + ", prova2" + lower);
  EXPECT_EQ(seen.folder.toStdString(), data.string());
  EXPECT_EQ(seen.type.toStdString(), "(*" + upper + ")");
}

INSTANTIATE_TEST_SUITE_P(InstrumentWindows, OpenDialogs,
                         ::testing::Values(OpenCase{0, "Openx", ".EGS"}, OpenCase{1, "Openfil", ".FED"},
                                           OpenCase{2, "OpenFile", ".CYB"}),
                         [](const auto& info) { return std::string(info.param.extension + 1); });

// Without an audio disc, "CD musicale" in the feedback settings has a folder of music
// tracks chosen by one of them, from the user's home.
TEST(OpenDialogs, TheDiscStandInListsMusicTracksInAnyLetterCase) {
  QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  ASSERT_TRUE(FindAudioDiscFolder().empty()) << "an audio disc is mounted here";
  QTemporaryDir home;
  const QByteArray realHome = qgetenv("HOME");
  qputenv("HOME", home.path().toLocal8Bit());
  for (const char* name : {"brano1.WAV", "brano2.wav", "Brano3.Wav", "copertina.jpg", "brano4.FLAC", "brano5.mp3",
                           "brano6.Ogg", "brano7.opus", "note.txt"})
    std::ofstream(std::filesystem::path(home.path().toStdString()) / name) << "x";
  testing::TestServices t;
  RealOpenDialog dialogs;  // the box before it answers OK
  t.services().dialogs = &dialogs;
  FeedbackSettings settings;
  auto* form = new Form5(t.services(), settings);
  Listing seen;
  ReadTheOpenDialogWhenShown(seen, 3);
  form->Option3->click();
  qputenv("HOME", realHome);
  EXPECT_EQ(seen.names.join(", ").toStdString(),
            "Brano3.Wav, brano1.WAV, brano2.wav, brano4.FLAC, brano5.mp3, brano6.Ogg, brano7.opus");
  EXPECT_EQ(seen.folder, home.path());
  EXPECT_EQ(seen.type.toStdString(), "Brani audio (*.wav *.flac *.ogg *.oga *.opus *.mp3)");
  delete form;
}

}  // namespace
}  // namespace velqor
