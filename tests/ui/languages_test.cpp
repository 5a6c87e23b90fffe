// The windows in both languages: in Italian every text is the one the suite always
// showed (tests/ui/texts, captured before the catalogue), in English no Italian word is
// left and every caption fits its control; and the choice of the language.
#include <gtest/gtest.h>

#include <QComboBox>
#include <functional>
#include <memory>

#include "course_window/course_window.h"
#include "device/form6.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "ui/read_error_words.h"
#include "language_checks.h"
#include "test_services.h"

namespace velqor {
namespace {

using testing::Captured;
using testing::CutCaptions;
using testing::English;
using testing::ItalianLeft;
using testing::Shown;

// Windows are opened through one table of factories, so the Italian and the English checks walk
// the same list. Each window gets its own test services, and its texts are gathered and either
// compared with the captured Italian ones or searched for Italian words. Charts paint their
// captions instead of holding them in widgets, so their texts are collected apart. The later tests
// check how the language is chosen from arguments, record and system locale, and how file reading
// errors are worded.
struct SliceWindow {
  const char* name;
  bool inEnglish;  // its texts go through the catalogue already
  // The caller owns the window; the services it was built on must outlive it, so the tests declare
  // them first.
  std::function<std::unique_ptr<QWidget>(Services&)> open;
};

// The windows whose texts go through the catalogue, as the user opens them.
const std::vector<SliceWindow>& Slice() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<SliceWindow> windows = {
      {"Form1", true,
       [](Services& s) {
         // Held by its own type until FormLoad has run, since QWidget has no such method; then
         // ownership passes to the base pointer.
         auto w = std::make_unique<Form1>(s);
         w->FormLoad();
         return std::unique_ptr<QWidget>(std::move(w));
       }},
      {"Form6", true, [](Services& s) { return std::unique_ptr<QWidget>(std::make_unique<Form6>(s)); }},
      {"Form7", true,
       [](Services& s) {
         auto w = std::make_unique<Form7>(s, nullptr);
         w->FormLoad();
         return std::unique_ptr<QWidget>(std::move(w));
       }},
      {"Form8", true,
       [](Services& s) {
         auto w = std::make_unique<Form8>(s);
         w->FormLoad();
         return std::unique_ptr<QWidget>(std::move(w));
       }},
      {"Percorso", true,
       [](Services& s) {
         auto w = std::make_unique<CourseWindow>(s);
         w->FormLoad();
         return std::unique_ptr<QWidget>(std::move(w));
       }},
  };
  return windows;
}

TEST(Languages, ItalianWindowsShowTheTextsTheyAlwaysShowed) {
  for (const SliceWindow& w : Slice()) {
    // Fresh services for each window, so boxes or files left by one can't reach the texts of the
    // next.
    testing::TestServices t;
    std::unique_ptr<QWidget> window = w.open(t.services());
    // Joined into one string, the comparison also covers the order and number of the lines, and a
    // failure prints the texts whole.
    EXPECT_EQ(Shown(window.get(), t.root(), QString(w.name) + ".it.txt").join('\n').toStdString(),
              Captured(w.name).join('\n').toStdString());
  }
  testing::TestServices t;
  CourseWindow course(t.services());
  course.FormLoad();
  course.show();
  QStringList drawn;
  for (const char* chart : {"GraficoAndamento", "GraficoValutazioni"})
    drawn << testing::PaintedTexts(course.findChild<QWidget*>(chart));
  // Two lines for each chart, its title and its notice that there is no data, in the order of the
  // loop above.
  EXPECT_EQ(drawn, QStringList({"GraficoAndamento: Valore medio e premiato per seduta di feedback",
                                "GraficoAndamento: Nessuna seduta di feedback",
                                "GraficoValutazioni: Valutazioni rispetto alla prima seduta",
                                "GraficoValutazioni: Nessuna valutazione"}))
      << drawn.join('\n').toStdString();
}

TEST(Languages, EnglishWindowsHaveNoItalianLeftAndTheirCaptionsFit) {
  // Made before any window, so the texts set while a window is being built are English already.
  English english;
  ASSERT_TRUE(english.Loaded());
  for (const SliceWindow& w : Slice()) {
    if (!w.inEnglish) continue;
    testing::TestServices t;
    std::unique_ptr<QWidget> window = w.open(t.services());
    const QStringList shown = Shown(window.get(), t.root(), QString(w.name) + ".en.txt");
    EXPECT_EQ(ItalianLeft(shown).join('\n').toStdString(), "") << w.name;
    // ItalianLeft finds only the words it knows; a window left wholly in Italian without one of
    // them would pass it, but not this.
    EXPECT_NE(shown, Captured(w.name)) << w.name;
    EXPECT_EQ(CutCaptions(window.get()).join('\n').toStdString(), "") << w.name;
  }
  // The course window's charts draw their own captions.
  {
    testing::TestServices t;
    CourseWindow course(t.services());
    course.FormLoad();
    course.show();
    QStringList drawn;
    for (const char* chart : {"GraficoAndamento", "GraficoValutazioni"})
      drawn << testing::PaintedTexts(course.findChild<QWidget*>(chart));
    // Two charts with two texts each. Without the count, charts that painted nothing would pass
    // the search for Italian words.
    EXPECT_EQ(drawn.size(), 4) << drawn.join('\n').toStdString();
    EXPECT_EQ(ItalianLeft(drawn).join('\n').toStdString(), "");
  }
  // The guide's pages, each shown in its turn.
  QStringList pages;
  for (int topic : {1, 2})
    for (int page = 1; page <= 4; ++page)
      for (const QString& line : Form8::PageLines(topic, page)) pages << QString("page %1.%2: %3").arg(topic).arg(page).arg(line);
  // The lines of all eight pages together. An empty page would pass the word search below but not
  // this count; adding or removing a guide line means changing the number.
  EXPECT_EQ(pages.size(), 28);
  EXPECT_EQ(ItalianLeft(pages).join('\n').toStdString(), "");
}

// The menu's language choice names each language whole, open or closed, at every scale.
TEST(Languages, TheMenusLanguageChoiceShowsEachNameWhole) {
  testing::TestServices t;
  Form1 menu(t.services());
  menu.FormLoad();
  const QComboBox* lingua = menu.Lingua();
  // A widget is visible only when its parents are, so FormLoad must have shown the menu itself:
  // nothing here calls show().
  ASSERT_TRUE(lingua && lingua->isVisible());
  EXPECT_EQ(lingua->count(), 2);
  // The hint is the room the box asks for its entries, so it must not exceed the width given; the
  // height may fall short by 2 pixels.
  EXPECT_LE(lingua->sizeHint().width(), lingua->width()) << lingua->sizeHint().width();
  EXPECT_LE(lingua->sizeHint().height(), lingua->height() + 2) << lingua->sizeHint().height();
}

TEST(Languages, TheFirstChoiceThatSaysSomethingWins) {
  using L = Language;
  const std::optional<L> none;
  const QLocale english(QLocale::English, QLocale::UnitedKingdom), italian(QLocale::Italian, QLocale::Italy),
      german(QLocale::German), c(QLocale::C);
  struct Case {
    std::optional<L> asked, recorded;
    QLocale system;
    L chosen;
  };
  // The argument beats the record and the record beats the system: with nothing asked, a recorded
  // Italian wins on an English system. With neither, an English locale gives English, while German
  // and C fall back to Italian.
  const Case cases[] = {
      {L::English, L::Italian, italian, L::English}, {L::Italian, L::English, english, L::Italian},
      {none, L::English, italian, L::English},       {none, L::Italian, english, L::Italian},
      {none, none, english, L::English},             {none, none, italian, L::Italian},
      {none, none, german, L::Italian},              {none, none, c, L::Italian},
  };
  for (const Case& k : cases)
    EXPECT_EQ(ChooseLanguage(k.asked, k.recorded, k.system), k.chosen) << k.system.name().toStdString();

  // Case and the spaces around the value don't matter. An unknown language or another key gives no
  // choice, leaving it to the next source.
  EXPECT_EQ(LanguageFromRecordItem("Language = italian"), L::Italian);
  EXPECT_EQ(LanguageFromRecordItem("Language = English"), L::English);
  EXPECT_EQ(LanguageFromRecordItem("Language=english "), L::English);
  EXPECT_EQ(LanguageFromRecordItem("Language = klingon"), none);
  EXPECT_EQ(LanguageFromRecordItem("Serial Test = english"), none);
  EXPECT_EQ(LanguageFromRecordItem(""), none);

  // Writable arrays, because argv holds char* and a string literal doesn't convert to that.
  char program[] = "velqor", lang[] = "--lang", en[] = "en", xx[] = "xx";
  char* withEnglish[] = {program, lang, en};
  char* withUnknown[] = {program, lang, xx};
  // The option comes last with no value: the count of 2 must stop the search, as this array has no
  // third element.
  char* withNothing[] = {program, lang};
  EXPECT_EQ(LanguageFromArguments(3, withEnglish), L::English);
  EXPECT_EQ(LanguageFromArguments(3, withUnknown), none);
  EXPECT_EQ(LanguageFromArguments(2, withNothing), none);
}

// A file's failure in the windows' boxes: Italian words in the Italian interface, and in
// the English one the very text the tool prints.
TEST(Languages, AFileReadingsFailureIsWordedInTheLanguageShown) {
  using K = ReadError::Kind;
  const ReadError cases[] = {
      {K::PastTheEnd, 2, "", 0, 0},        {K::CannotRead, 9, "Input/output error", 0, 0},
      {K::NotANumber, 4, "x4", 0, 0},      {K::OutOfRange, 7, "", 0, 0},
      {K::UnknownVersion, 1, "V9", 0, 0},  {K::WrongVersion, 3, "7", 0, 0},
      {K::WrongCount, 12, "", 0, 0},       {K::NotANoteLine, 5, "", 2, 40},
  };
  // Matched to the cases by position, so a new case needs its wording at the same place.
  const QStringList italianWords = {"oltre la fine del file (riga 2)",
                                    "impossibile leggere il file: Input/output error (riga 9)",
                                    "non e' un numero: \"x4\" (riga 4)",
                                    "numero fuori misura (riga 7)",
                                    "versione sconosciuta \"V9\" (riga 1)",
                                    "versione errata \"7\" (riga 3)",
                                    "numero di blocchi o di note errato (riga 12)",
                                    "la nota 2 di 40 non e' su una riga sua (riga 5)"};
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ReadErrorWords(cases[i]).toStdString(), italianWords[static_cast<qsizetype>(i)].toStdString());
  // A file's bytes are shown as the file holds them (Windows-1252).
  EXPECT_EQ(ReadErrorWords({K::NotANumber, 4, "\xE8x", 0, 0}), QString::fromUtf8("non e' un numero: \"\xC3\xA8x\" (riga 4)"));

  // Made only here, as the checks above need the Italian wording.
  testing::English english;
  ASSERT_TRUE(english.Loaded());
  for (const ReadError& e : cases) EXPECT_EQ(ReadErrorWords(e).toStdString(), ReadErrorText(e));
  // The loop shows only that the two functions agree; these two lines pin the wording itself.
  EXPECT_EQ(ReadErrorText(cases[0]), "past the end of the file (line 2)");
  EXPECT_EQ(ReadErrorText(cases[7]), "note 2 of 40 is not a note line (line 5)");
}

}  // namespace
}  // namespace velqor
