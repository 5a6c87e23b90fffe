/*
 * Checks the start menu against a set of test services: the serial test warning, the language
 * record, the title panel, the buttons and the two pictures. A test writes INSTAL8S.VAL, or leaves
 * it out, before it calls FormLoad on a new Form1, because loading is what reads the record and
 * sets the warning. It then drives the real widgets and reads the outcome from the labels, the
 * drawing surface, the record file, the dialog log or the window registry.
 */
#include "shell/form1.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "common/palette.h"
#include "device/installation_record.h"
#include "test_services.h"
#include "ui/suite_language.h"

namespace velqor {
namespace {

// Builds a record of five values in four lines: the heading, the pair "Serial Port" and 1, the
// text passed in as the fourth value, then the language. Lines end in CR LF and texts stand in
// quotes, the form in which the language test expects the file back byte for byte.
std::string Record(const std::string& item4) {
  return "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",1\r\n\"" + item4 +
         "\"\r\n\"Language = italian\"\r\n";
}

// The match is by case: NOT in capitals raises the warning, while YES and the small-letter not
// leave the label hidden.
TEST(Form1, WarningFollowsTheLastThreeLettersOfTheSerialTestItem) {
  struct Case { const char* item4; bool warned; };
  for (const Case& c : {Case{"Serial Test = NOT", true}, Case{"Serial Test = YES", false},
                        Case{"Serial Test = not", false}}) {
    testing::TestServices t;
    t.WriteRootFile("INSTAL8S.VAL", Record(c.item4));
    Form1 menu(t.services());
    menu.FormLoad();
    EXPECT_EQ(menu.Label7()->isVisible(), c.warned) << c.item4;
    if (c.warned) {
      EXPECT_EQ(menu.Label7()->text(), "Eseguire Test Porta Seriale!");
    }
    // The warning is the label alone; a record that can be read opens no message box.
    EXPECT_TRUE(t.dialogs().Shown().empty());
  }
}

// The language chosen in the menu is the record's Language item at the next start, the
// record's other items as they were; the windows open keep theirs until then.
TEST(Form1, TheLanguageChosenIsRecordedForTheNextStart) {
  struct Case {
    const char* what;
    std::string record;  // empty: none
    const char* choice;
    std::string written;
    int boxes;  // a choice of the language in use says nothing
  };
  const std::string tested = Record("Serial Test = YES");
  const std::string english = "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",1\r\n\"Serial Test = YES\"\r\n"
                              "\"Language = english\"\r\n";
  // The expected file ends in four reserved lines that the input lacks, so saving adds them.
  // Choosing Italian again yields them too, which shows that the file is written even when the
  // language stays the same.
  const std::string reserved = "\"Reserved\"\r\n\"Reserved\"\r\n\"Reserved\"\r\n\"Reserved\"\r\n";
  const Case cases[] = {
      {"english over italian", tested, "English", english + reserved, 1},
      {"italian kept", tested, "Italiano", tested + reserved, 0},
      {"no record", "", "English",
       "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",1\r\n\"Serial Test = NOT\"\r\n"
       "\"Language = english\"\r\n" + reserved, 1},
  };
  for (const Case& c : cases) {
    testing::TestServices t;
    if (!c.record.empty()) t.WriteRootFile("INSTAL8S.VAL", c.record);
    Form1 menu(t.services());
    menu.FormLoad();
    // With no record the load itself shows a message, so the log is emptied to count only the
    // boxes that the choice brings.
    t.dialogs().ClearLog();
    QComboBox* lingua = menu.Lingua();
    ASSERT_EQ(lingua->currentText(), "Italiano") << c.what;
    const int index = lingua->findText(c.choice);
    ASSERT_GE(index, 0) << c.what;
    lingua->setCurrentIndex(index);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it by hand.
    emit lingua->activated(index);
    EXPECT_EQ(testing::ReadAll(t.services().root.InstallationRecord()), c.written) << c.what;
    EXPECT_EQ(t.dialogs().MessageTexts().size(), c.boxes) << c.what;
    EXPECT_EQ(RecordedLanguage(t.services().root.InstallationRecord()),
              std::string(c.choice) == "English" ? Language::English : Language::Italian)
        << c.what;
  }
}

TEST(Form1, ALanguageThatCannotBeRecordedIsSaidSo) {
  testing::TestServices t;
  std::filesystem::create_directories(t.services().root.InstallationRecord());  // a folder in its place
  Form1 menu(t.services());
  menu.FormLoad();
  t.dialogs().ClearLog();
  emit menu.Lingua()->activated(menu.Lingua()->findText("English"));
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(t.dialogs().MessageTexts()[0].startsWith("La lingua scelta non si puo' registrare:\r"))
      << t.dialogs().MessageTexts()[0].toStdString();
}

TEST(Form1, MissingRecordWarnsAndSaysWhichFile) {
  testing::TestServices t;
  Form1 menu(t.services());
  menu.FormLoad();
  // No record counts like an untested port: the label shows as it does for NOT, and one message
  // names the file.
  EXPECT_TRUE(menu.Label7()->isVisible());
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
    EXPECT_TRUE(s.PrintedAt(x.text, x.x, x.y)) << x.text;
    // The colour is compared only for items that carry the same text, so it is the PrintedAt check
    // that fails when a text was not drawn at all.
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
  // A plain QWidget takes the place of the real window, and the counter tells how often the
  // registry had to build one.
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
  // Ending is a request that the test services count, so the test process itself runs on.
  EXPECT_EQ(t.endRequests(), 1);
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

// The menu's two pictures come from the installed pictures; without them the boxes stay empty.
TEST(Form1, PicturesShowTheInstrumentAndAnEegWhenInstalled) {
  // The second pass creates no IMAGES folder, so the load has to manage with both pictures absent.
  for (const bool installed : {true, false}) {
    testing::TestServices t;
    if (installed) {
      std::filesystem::create_directories(t.root() / "IMAGES");
      for (const char* name : {"IMG-M1.JPG", "IMG-M2.JPG"})
        std::filesystem::copy_file(std::filesystem::path(VELQOR_IMAGES_DIR) / name, t.root() / "IMAGES" / name);
    }
    // There is no record here, so the load also shows its missing-record message; only the picture
    // boxes are looked at.
    Form1 menu(t.services());
    menu.FormLoad();
    for (const char* name : {"Image1", "Image2"}) {
      const auto* image = menu.findChild<QLabel*>(name);
      ASSERT_NE(image, nullptr) << name;
      EXPECT_EQ(!image->pixmap().isNull(), installed) << name;
    }
  }
}

}  // namespace
}  // namespace velqor
