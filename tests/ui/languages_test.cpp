// The windows in both languages: in Italian every text is the one the suite always
// showed (tests/ui/texts, captured before the catalogue), in English no Italian word is
// left and every caption fits its control; and the choice of the language.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QTranslator>
#include <functional>
#include <memory>

#include "course_window/course_window.h"
#include "device/form6.h"
#include "shell/form1.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "shown_texts.h"
#include "test_services.h"
#include "ui/caption_fit.h"
#include "ui/suite_language.h"

namespace velqor {
namespace {

struct SliceWindow {
  const char* name;
  bool inEnglish;  // its texts go through the catalogue already
  std::function<std::unique_ptr<QWidget>(Services&)> open;
};

// The windows whose texts go through the catalogue, as the user opens them.
const std::vector<SliceWindow>& Slice() {
  static const std::vector<SliceWindow> windows = {
      {"Form1", true,
       [](Services& s) {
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

// Today's Italian, one text a line, as tests/ui/texts holds it.
QStringList Captured(const QString& name) {
  QFile file(QString(VELQOR_TEXTS_DIR) + "/" + name + ".it.txt");
  if (!file.open(QIODevice::ReadOnly)) return {"missing " + file.fileName()};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// What the window shows, written beside the test's artifacts for a look (and to
// capture again when a text is meant to change).
QStringList Shown(QWidget* window, const testing::TestServices& t, const QString& file) {
  window->show();
  QStringList lines = testing::ShownTexts(window);
  for (QString& line : lines)
    line.replace(QString::fromStdString(t.root().string()), "ROOT").replace("\r", "\\r").replace("\n", "\\n");
  QDir().mkpath(VELQOR_ARTIFACTS);
  QFile out(QString(VELQOR_ARTIFACTS) + "/" + file);
  if (out.open(QIODevice::WriteOnly)) out.write((lines.join('\n') + '\n').toUtf8());
  return lines;
}

class English {
 public:
  English() : installed_(InstallLanguage(Language::English)) {}
  ~English() {
    for (QTranslator* t : installed_) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  bool Loaded() const { return !installed_.empty(); }

 private:
  std::vector<QTranslator*> installed_;
};

TEST(Languages, ItalianWindowsShowTheTextsTheyAlwaysShowed) {
  for (const SliceWindow& w : Slice()) {
    testing::TestServices t;
    std::unique_ptr<QWidget> window = w.open(t.services());
    EXPECT_EQ(Shown(window.get(), t, QString(w.name) + ".it.txt").join('\n').toStdString(),
              Captured(w.name).join('\n').toStdString());
  }
}

// Whole words of the Italian the slice's windows use; any one of them in an English
// window is a text the catalogue missed.
const QStringList& ItalianWords() {
  static const QStringList words = {
      "analisi", "registrazione", "lunga", "porta", "seriale", "manuali", "manuale", "strumento", "immagini",
      "percorso", "allievo", "lettura", "dati", "elettroencefalografici", "programma", "delle", "onde",
      "durata", "fino", "ore", "comunicazione", "fra", "concetti", "spiegazioni", "spiegazione",
      "uso", "posizione", "degli", "elettrodi", "selezione", "varie", "opzioni", "versione", "gennaio",
      "canali", "eseguire", "funzione", "ancora", "disponibile", "questa", "benessere", "svago", "psicologia",
      "immagine", "trovata", "argomenti", "avanti", "indietro", "istruzioni", "cliccare", "sui", "disponibili",
      "sensori", "come", "collegare", "usare", "fascia", "elettrodo", "porta", "collegate", "questa", "questo",
      "occorre", "orecchie", "frontali", "attacco", "ricordarsi", "portatile", "sono", "vanno",
      "effettua", "ricerca", "vostro", "oppure", "tramite", "necessario", "adattatore", "senza", "inserire",
      "alcun", "sensore", "quindi", "premete", "creato", "informazione", "attendere", "premere", "cercare",
      "nuovo", "chiudere", "circa", "secondi", "verra'",
      "cerca", "sedute", "seduta", "tipo", "protocollo", "premiato", "media", "soglia", "valutazioni", "apri",
      "rapporto", "uscita",
      "informativi", "scientifico", "stampa", "testo", "dei",
      "di", "del", "della", "il", "lo", "la", "le", "e",
  };
  return words;
}

QStringList ItalianLeft(const QStringList& lines) {
  QStringList found;
  for (const QString& line : lines) {
    const QString text = line.mid(line.indexOf(": ") + 2);
    for (const QString& word : ItalianWords()) {
      const QRegularExpression whole("(^|[^\\p{L}'])" + QRegularExpression::escape(word) + "($|[^\\p{L}'])",
                                     QRegularExpression::CaseInsensitiveOption);
      if (whole.match(text).hasMatch()) found << word + " in \"" + line + "\"";
    }
  }
  return found;
}

// The captions of a shown window that are wider than their controls.
QStringList CutCaptions(QWidget* window) {
  QStringList cut;
  for (const QWidget* c : window->findChildren<QWidget*>()) {
    const int room = CaptionRoom(c);
    if (room < 0 || !c->isVisibleTo(window)) continue;
    const auto* button = qobject_cast<const QAbstractButton*>(c);
    const QString text = button ? button->text() : qobject_cast<const QLabel*>(c)->text();
    if (!text.isEmpty() && CaptionWidth(c) > room)
      cut << QString("%1 \"%2\": %3 > %4 px").arg(c->objectName(), text).arg(CaptionWidth(c)).arg(room);
  }
  return cut;
}

TEST(Languages, EnglishWindowsHaveNoItalianLeftAndTheirCaptionsFit) {
  English english;
  ASSERT_TRUE(english.Loaded());
  for (const SliceWindow& w : Slice()) {
    if (!w.inEnglish) continue;
    testing::TestServices t;
    std::unique_ptr<QWidget> window = w.open(t.services());
    const QStringList shown = Shown(window.get(), t, QString(w.name) + ".en.txt");
    EXPECT_EQ(ItalianLeft(shown).join('\n').toStdString(), "") << w.name;
    EXPECT_NE(shown, Captured(w.name)) << w.name;
    EXPECT_EQ(CutCaptions(window.get()).join('\n').toStdString(), "") << w.name;
  }
  // The guide's pages, each shown in its turn.
  QStringList pages;
  for (int topic : {1, 2})
    for (int page = 1; page <= 4; ++page)
      for (const QString& line : Form8::PageLines(topic, page)) pages << QString("page %1.%2: %3").arg(topic).arg(page).arg(line);
  EXPECT_EQ(pages.size(), 28);
  EXPECT_EQ(ItalianLeft(pages).join('\n').toStdString(), "");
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
  const Case cases[] = {
      {L::English, L::Italian, italian, L::English}, {L::Italian, L::English, english, L::Italian},
      {none, L::English, italian, L::English},       {none, L::Italian, english, L::Italian},
      {none, none, english, L::English},             {none, none, italian, L::Italian},
      {none, none, german, L::Italian},              {none, none, c, L::Italian},
  };
  for (const Case& k : cases)
    EXPECT_EQ(ChooseLanguage(k.asked, k.recorded, k.system), k.chosen) << k.system.name().toStdString();

  EXPECT_EQ(LanguageFromRecordItem("Language = italian"), L::Italian);
  EXPECT_EQ(LanguageFromRecordItem("Language = English"), L::English);
  EXPECT_EQ(LanguageFromRecordItem("Language=english "), L::English);
  EXPECT_EQ(LanguageFromRecordItem("Language = klingon"), none);
  EXPECT_EQ(LanguageFromRecordItem("Serial Test = english"), none);
  EXPECT_EQ(LanguageFromRecordItem(""), none);

  char program[] = "velqor", lang[] = "--lang", en[] = "en", xx[] = "xx";
  char* withEnglish[] = {program, lang, en};
  char* withUnknown[] = {program, lang, xx};
  char* withNothing[] = {program, lang};
  EXPECT_EQ(LanguageFromArguments(3, withEnglish), L::English);
  EXPECT_EQ(LanguageFromArguments(3, withUnknown), none);
  EXPECT_EQ(LanguageFromArguments(2, withNothing), none);
}

}  // namespace
}  // namespace velqor
