/*
 * Checks the picture guide, where two scroll bars choose a topic and a page, and a page brings its
 * picture, its lines and its number. The fixture writes small JPEGs into the IMAGES folder of the
 * test root, then Load builds and loads a form that reads them. Moving a bar runs its change
 * handler, which also puts the other bar back to 1, so the tests watch that this reset does not
 * show a page of its own. Other tests cover position 0, the search order for one picture, missing
 * or damaged files, closing, and the pictures that are installed.
 */
#include "shell/form8.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <filesystem>
#include <memory>

#include "test_services.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

// One opening picture and eight page pictures. The numbers do not follow the pages: IMG-11 is
// topic 2, page 2, between IMG-05 and IMG-06.
const char* const kAllPictures[] = {"IMG-00.JPG", "IMG-01.JPG", "IMG-02.JPG", "IMG-03.JPG", "IMG-04.JPG",
                                    "IMG-05.JPG", "IMG-06.JPG", "IMG-07.JPG", "IMG-11.JPG"};

// A tiny JPEG of its own at `path`.
void WritePicture(const fs::path& path) {
  fs::create_directories(path.parent_path());
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  // In a helper a failed ASSERT leaves only the helper, so the calling test still runs on and
  // reports its own failures as well.
  ASSERT_TRUE(image.save(QString::fromStdString(path.string()), "JPG")) << path;
}

class Form8Test : public ::testing::Test {
 protected:
  fs::path Images() const { return t.root() / "IMAGES"; }
  void WriteAllPictures() {
    for (const char* name : kAllPictures) WritePicture(Images() / name);
  }
  Form8& Load() {
    // Replaces the form of an earlier call, so a reference that Load returned before is no longer
    // valid after the next one.
    form = std::make_unique<Form8>(t.services());
    form->FormLoad();
    return *form;
  }
  // Moves a bar as the user does: the bar's change handler runs.
  static void Move(QScrollBar* bar, int value) {
    // Qt signals a scroll bar's value only when it changes. Setting the value it already has would
    // run no handler, and the checks that follow would look at the old page.
    ASSERT_NE(bar->value(), value) << "the bar stands there already: no change";
    bar->setValue(value);
  }

  testing::TestServices t;
  // Declared after the services, so it is destroyed before them; the form is built on those
  // services and must not outlive them.
  std::unique_ptr<Form8> form;
};

TEST_F(Form8Test, OpensOnTheIntroductionWithPicture00AndBothBarsAt1) {
  WriteAllPictures();
  Form8& f = Load();
  EXPECT_EQ(f.windowTitle(), "Velquor   -  Immagini");
  EXPECT_EQ(f.Picture1()->Texts(), QStringList({" VELQUOR", " Istruzioni per l'uso dello strumento e dei sensori.",
                                                 " Cliccare sui due argomenti disponibili."}));
  EXPECT_EQ(f.ImagePath(), Images() / "IMG-00.JPG");
  EXPECT_TRUE(f.ImageShown());
  // Both bars stand at 1 while the page is 0: loading shows the introduction and does not count
  // the bars' starting value as a choice of page 1.
  EXPECT_EQ(f.HScroll1()->value(), 1);
  EXPECT_EQ(f.HScroll2()->value(), 1);
  EXPECT_EQ(f.Topic(), 1);
  EXPECT_EQ(f.Page(), 0);
  EXPECT_TRUE(f.Label4()->text().isEmpty());
  for (QScrollBar* bar : {f.HScroll1(), f.HScroll2()}) {
    // Position 0 stands for the opening picture, and 1 to 4 for the pages of the topic.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 4);
  }
  ASSERT_NE(f.findChild<QGroupBox*>("Frame1"), nullptr);
  EXPECT_EQ(f.findChild<QGroupBox*>("Frame1")->title(), "        Argomenti");
  EXPECT_EQ(f.findChild<QPushButton*>("Command9")->text(), "End");
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

TEST_F(Form8Test, EveryPageShowsItsPictureItsLinesAndItsNumber) {
  WriteAllPictures();
  Form8& f = Load();
  // Each page by its picture, how many lines it has and what it is about; one page
  // word for word below.
  struct Case {
    int topic, page;
    const char* picture;
    int lineCount;
    const char* about;
  };
  const Case cases[] = {
      {1, 1, "IMG-01.JPG", 3, "porta seriale"}, {1, 2, "IMG-02.JPG", 4, "USB -Seriale"},
      {1, 3, "IMG-03.JPG", 2, "drivers"},       {1, 4, "IMG-04.JPG", 4, "presa di terra"},
      {2, 1, "IMG-05.JPG", 4, "autoadesivi"},   {2, 2, "IMG-11.JPG", 4, "pinzetta"},
      {2, 3, "IMG-06.JPG", 3, "pulire la fascia"}, {2, 4, "IMG-07.JPG", 4, "posizionamento"},
  };
  // Gathers lines over all eight pages, so a line that turned up on two pages, or twice on one,
  // would fail.
  QSet<QString> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "topic " << c.topic << " page " << c.page);
    // Set the bar quietly and run its handler, whatever the bar stood at.
    QScrollBar* bar = c.topic == 1 ? f.HScroll1() : f.HScroll2();
    {
      // For topic 1, page 1 the bar already stands at 1 and setValue would signal nothing; for
      // page 2 it would run the handler a first time before the direct call. Blocking the signal
      // makes it one run in both cases. The block ends with these braces, before the handler is
      // called.
      const QSignalBlocker quiet(bar);
      bar->setValue(c.page);
    }
    c.topic == 1 ? f.HScroll1Change() : f.HScroll2Change();
    EXPECT_EQ(f.Topic(), c.topic);
    EXPECT_EQ(f.Page(), c.page);
    EXPECT_EQ(f.ImagePath(), Images() / c.picture);
    EXPECT_TRUE(f.ImageShown());
    const QStringList lines = f.Picture1()->Texts();
    EXPECT_EQ(lines.size(), c.lineCount);
    EXPECT_TRUE(lines.join('\n').contains(c.about)) << lines.join('\n').toStdString();
    // The box must hold exactly the lines that PageLines gives; the count and the key word above
    // check that table itself.
    EXPECT_EQ(lines, Form8::PageLines(c.topic, c.page));
    EXPECT_EQ(f.Picture1()->accessibleDescription(), lines.join('\n'));
    EXPECT_EQ(f.Label4()->text(), " " + QString::number(c.page));
    // Each line is one of the page's own, starting with its blank.
    for (const QString& line : lines) {
      EXPECT_TRUE(line.startsWith(' ')) << line.toStdString();
      EXPECT_FALSE(seen.contains(line)) << line.toStdString();
      seen.insert(line);
    }
  }
  // The laptop's earth, word for word.
  EXPECT_EQ(Form8::PageLines(1, 4),
            QStringList({" Se utilizzate un computer portatile, verificate se il relativo alimentatore possiede ",
                         " la presa di terra (spinotto centrale). Se ne e' sprovvisto, usate il PC solo a BATTERIA!",
                         " Cio' e' importante per non avere un forte segnale di disturbo a 50Hz nel segnale EEG ",
                         " ed anche per la sicurezza della persona collegata allo strumento."}));
}

TEST_F(Form8Test, EachBarPutsTheOtherBackTo1WithoutShowingItsPage) {
  WriteAllPictures();
  Form8& f = Load();
  Move(f.HScroll2(), 2);
  Move(f.HScroll1(), 4);  // the second bar goes back to 1: topic 2, page 1 is not shown
  // Had the reset from 2 to 1 run the second bar's handler to its end, the form would now stand on
  // topic 2, page 1 with IMG-05 in place of IMG-04.
  EXPECT_EQ(f.HScroll2()->value(), 1);
  EXPECT_EQ(f.Topic(), 1);
  EXPECT_EQ(f.Page(), 4);
  EXPECT_EQ(f.ImagePath(), Images() / "IMG-04.JPG");

  Move(f.HScroll2(), 3);
  EXPECT_EQ(f.HScroll1()->value(), 1);
  EXPECT_EQ(f.Topic(), 2);
  EXPECT_EQ(f.Page(), 3);
  EXPECT_EQ(f.ImagePath(), Images() / "IMG-06.JPG");
  EXPECT_EQ(f.Picture1()->Texts(),
            QStringList({" Per prima cosa occorre mettere un po' di gel sopra ognuno dei due elettrodi",
                         " Poi attaccare due elettrodi autoadesivi agli attacchi a clip.",
                         " Ricordarsi di pulire la fascia con carta assorbente dopo l'utilizzo."}));
  EXPECT_EQ(f.Label4()->text(), " 3");
}

TEST_F(Form8Test, BarAt0ShowsPicture00AndKeepsThePreviousText) {
  WriteAllPictures();
  for (int topic : {1, 2}) {
    SCOPED_TRACE(topic);
    // A new form for each topic puts both bars back at 1, so the move to 2 is a real change.
    Form8& f = Load();
    QScrollBar* bar = topic == 1 ? f.HScroll1() : f.HScroll2();
    Move(bar, 2);
    const QStringList page2 = f.Picture1()->Texts();
    ASSERT_EQ(page2, Form8::PageLines(topic, 2));
    Move(bar, 0);
    EXPECT_EQ(f.Topic(), topic);
    EXPECT_EQ(f.Page(), 0);
    EXPECT_EQ(f.ImagePath(), Images() / "IMG-00.JPG");
    EXPECT_EQ(f.Picture1()->Texts(), page2);
    // The label still names page 2 although Page() is 0: only the picture goes back to the start,
    // and the label stays in step with the text that was kept.
    EXPECT_EQ(f.Label4()->text(), " 2");
  }
}

TEST_F(Form8Test, EarClipBandPictureInTheRootFolderWinsOverTheOneInImages) {
  // The first two fields say where the file is put, the last two which path is chosen and whether
  // a picture appears. With the file in neither place the path is still the one in IMAGES.
  struct Case {
    bool inImages, inRoot;
    bool fromRoot, shown;
  };
  for (const Case& c : {Case{true, false, false, true}, Case{false, true, true, true}, Case{true, true, true, true},
                        Case{false, false, false, false}}) {
    SCOPED_TRACE(::testing::Message() << "in IMAGES " << c.inImages << ", in root " << c.inRoot);
    // Each case has its own root folder, so a picture written for one case cannot be found by the
    // next.
    testing::TestServices own;
    if (c.inImages) WritePicture(own.root() / "IMAGES" / "IMG-11.JPG");
    if (c.inRoot) WritePicture(own.root() / "IMG-11.JPG");
    Form8 f(own.services());
    f.FormLoad();
    Move(f.HScroll2(), 2);
    EXPECT_EQ(f.ImagePath(), c.fromRoot ? own.root() / "IMG-11.JPG" : own.root() / "IMAGES" / "IMG-11.JPG");
    EXPECT_EQ(f.ImageShown(), c.shown);
    EXPECT_EQ(f.Picture1()->Texts(), Form8::PageLines(2, 2));
  }
}

TEST_F(Form8Test, MissingOrUnreadablePictureLeavesANamedPlaceholderAndTheTextShows) {
  // IMG-02 is left out on purpose and IMG-03 holds plain text, which gives the two kinds of
  // failure their different messages.
  WritePicture(Images() / "IMG-00.JPG");
  t.WriteRootFile("IMAGES/IMG-03.JPG", "not a picture");
  Form8& f = Load();
  struct Case {
    int page;
    const char* picture;
    const char* says;
  };
  for (const Case& c : {Case{2, "IMG-02.JPG", "Immagine non trovata:"}, Case{3, "IMG-03.JPG", "Immagine non leggibile:"}}) {
    SCOPED_TRACE(c.picture);
    Move(f.HScroll1(), c.page);
    EXPECT_FALSE(f.ImageShown());
    EXPECT_TRUE(f.Image1()->pixmap().isNull());
    EXPECT_TRUE(f.Image1()->text().startsWith(c.says)) << f.Image1()->text().toStdString();
    EXPECT_TRUE(f.Image1()->text().contains(c.picture));
    EXPECT_EQ(f.Picture1()->Texts(), Form8::PageLines(1, c.page));
    EXPECT_EQ(f.Label4()->text(), " " + QString::number(c.page));
  }
  // A picture that is there replaces the placeholder.
  Move(f.HScroll1(), 0);
  EXPECT_TRUE(f.ImageShown());
  EXPECT_FALSE(f.Image1()->pixmap().isNull());
  EXPECT_TRUE(f.Image1()->text().isEmpty());
  // A picture that fails is reported in its own place in the window, not in a message box.
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

TEST_F(Form8Test, EndClosesTheGuideAndShowsTheMenuAgain) {
  QWidget menu;
  t.registry().Adopt("Form1", &menu);
  // The factory loads the form itself, so Show hands back a guide that is ready to use.
  t.registry().Register("Form8", [](Services& services, QWidget* owner) {
    auto* guide = new Form8(services, owner);
    guide->FormLoad();
    return guide;
  });
  auto* guide = qobject_cast<Form8*>(t.registry().Show("Form8"));
  ASSERT_NE(guide, nullptr);
  // The menu must be hidden at this point, or its being visible after the click would prove
  // nothing.
  ASSERT_FALSE(menu.isVisible());
  guide->findChild<QPushButton*>("Command9")->click();
  EXPECT_TRUE(menu.isVisible());
  // The closed window is deleted through a posted event. No event loop runs in the test, so the
  // event is sent by hand before asking whether the guide is still loaded.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(t.registry().IsLoaded("Form8"));
}

// The pictures the suite installs: all nine are there, small, and load; the guide on
// one of them is kept as a screenshot.
TEST_F(Form8Test, ShippedPicturesAreAllThereAndShowInTheGuide) {
  const fs::path assets = VELQOR_IMAGES_DIR;
  for (const char* name : kAllPictures) {
    SCOPED_TRACE(name);
    const fs::path file = assets / name;
    ASSERT_TRUE(fs::is_regular_file(file)) << file;
    // The limit is 60 x 1024 = 61440 bytes, and a file of exactly that size already fails.
    EXPECT_LT(fs::file_size(file), 60u * 1024u);
    EXPECT_FALSE(QImage(QString::fromStdString(file.string())).isNull());
    fs::create_directories(Images());
    // copy_file throws when the target exists; here the nine names differ and the folder starts
    // without them.
    fs::copy_file(file, Images() / name);
  }
  Form8& f = Load();
  // Topic 2, page 4 is the page with IMG-07, about placing the band.
  Move(f.HScroll2(), 4);
  EXPECT_TRUE(f.ImageShown());
  const QString artifacts = QCoreApplication::applicationDirPath() + "/../../test-artifacts";
  QDir().mkpath(artifacts);
  EXPECT_TRUE(f.grab().save(artifacts + "/form8-band-on-the-head.png"));
}

}  // namespace
}  // namespace velqor
