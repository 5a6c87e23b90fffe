/*
 * Loads the menu window on a set of test services and checks what it then shows: the serial port
 * warning, the printed titles, the buttons and the two pictures. The window reads its record and
 * its pictures from the services' root folder during FormLoad, so each test puts its files there
 * first. Messages, opened windows and the request to end land in the services, where the tests
 * read them back.
 */
#include "shell/form1.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "common/palette.h"
#include "test_services.h"

namespace velqor {
namespace {

// The text under test is the fourth item of the record although it stands on the third line,
// because the second line holds two items, "Serial Port" and 1.
std::string Record(const std::string& item4) {
  return "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",1\r\n\"" + item4 +
         "\"\r\n\"Language = italian\"\r\n";
}

TEST(Form1, WarningFollowsTheLastThreeLettersOfTheSerialTestItem) {
  struct Case { const char* item4; bool warned; };
  // The lower-case "not" raises no warning, so the comparison must stay case-sensitive.
  for (const Case& c : {Case{"Serial Test = NOT", true}, Case{"Serial Test = YES", false},
                        Case{"Serial Test = not", false}}) {
    // New services for each case keep the record and the messages of one case out of the next.
    testing::TestServices t;
    t.WriteRootFile("INSTAL8S.VAL", Record(c.item4));
    Form1 menu(t.services());
    menu.FormLoad();
    EXPECT_EQ(menu.Label7()->isVisible(), c.warned) << c.item4;
    if (c.warned) {
      EXPECT_EQ(menu.Label7()->text(), "Eseguire Test Porta Seriale!");
    }
    EXPECT_TRUE(t.dialogs().Shown().empty());
  }
}

TEST(Form1, MissingRecordWarnsAndSaysWhichFile) {
  testing::TestServices t;
  Form1 menu(t.services());
  menu.FormLoad();
  EXPECT_TRUE(menu.Label7()->isVisible());
  // The size is asserted before the first message is indexed, so a missing message fails the test
  // instead of reading past the end.
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(t.dialogs().MessageTexts()[0].contains("INSTAL8S.VAL"));
}

TEST(Form1, TitlePanelIsDrawnAtItsCoordinatesAndColours) {
  testing::TestServices t;
  t.WriteRootFile("INSTAL8S.VAL", Record("Serial Test = YES"));
  Form1 menu(t.services());
  menu.FormLoad();
  const DrawingSurface& s = menu.Surface();
  EXPECT_EQ(s.ScaleWidth(), 820);
  EXPECT_EQ(s.ScaleHeight(), 600);
  struct Text { double x, y; const char* text; int colour; };
  const Text texts[] = {{280, 10, "QUARVANE ", 12},
                        {265, 35, " Velquor", 9},
                        {250, 55, " Menu' di selezione ", 9},
                        {250, 75, " delle varie opzioni", 9},
                        {250, 100, "     Versione 3.6 ", 9},
                        {250, 120, "     Gennaio 2021 ", 9},
                        {30, 270,
                         " VELQUOR  strumento a 2 canali elettroencefalografici (EEG),  per psicologia, benessere e "
                         "svago.",
                         9}};
  for (const Text& x : texts) {
    // This check has to stand beside the colour loop below, which compares nothing when no drawn
    // item carries the text.
    EXPECT_TRUE(s.PrintedAt(x.text, x.x, x.y)) << x.text;
    for (const DrawItem& item : s.Items())
      if (item.text == x.text) {
        const Rgb c = PaletteColor(x.colour);
        EXPECT_EQ(item.color, QColor(c.r, c.g, c.b)) << x.text;
      }
  }
  EXPECT_EQ(menu.windowTitle(), "Velquor    -  2 canali EEG   V. 3.6    2015");
}

TEST(Form1, ButtonsShowTheirWindowOnceAndEndEndsTheProgram) {
  testing::TestServices t;
  t.WriteRootFile("INSTAL8S.VAL", Record("Serial Test = YES"));
  int created = 0;
  // A plain widget takes the place of the window behind the button, and the counter tells a second
  // creation from a second showing of the same window.
  t.registry().Register("Form2", [&](Services&, QWidget*) {
    ++created;
    return new QWidget;
  });
  Form1 menu(t.services());
  menu.FormLoad();
  auto* analysis = menu.findChild<QPushButton*>("Registra1");
  ASSERT_NE(analysis, nullptr);
  EXPECT_EQ(analysis->text(), "Analisi   EEG");
  analysis->click();
  analysis->click();
  EXPECT_EQ(created, 1);
  EXPECT_TRUE(t.registry().IsLoaded("Form2"));

  menu.FormLoad();  // the menu starts alone
  EXPECT_FALSE(t.registry().IsLoaded("Form2"));

  menu.findChild<QPushButton*>("Endx1")->click();
  // The end is only counted as a request, so the test process goes on running.
  EXPECT_EQ(t.endRequests(), 1);
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

// The menu's two pictures come from the installed pictures; without them the boxes stay empty.
TEST(Form1, PicturesShowTheInstrumentAndAnEegWhenInstalled) {
  for (const bool installed : {true, false}) {
    testing::TestServices t;
    if (installed) {
      std::filesystem::create_directories(t.root() / "IMAGES");
      for (const char* name : {"IMG-M1.JPG", "IMG-M2.JPG"})
        std::filesystem::copy_file(std::filesystem::path(VELQOR_IMAGES_DIR) / name, t.root() / "IMAGES" / name);
    }
    Form1 menu(t.services());
    menu.FormLoad();
    for (const char* name : {"Image1", "Image2"}) {
      const auto* image = menu.findChild<QLabel*>(name);
      ASSERT_NE(image, nullptr) << name;
      // Comparing with the flag covers both rounds: a picture must be there when installed and
      // must be absent when not.
      EXPECT_EQ(!image->pixmap().isNull(), installed) << name;
    }
  }
}

}  // namespace
}  // namespace velqor
