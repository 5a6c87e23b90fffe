#pragma once
// The checks of a window in both languages: its texts against today's Italian (captured
// in tests/ui/texts), the Italian words left in its English, and its captions wider than
// their controls. The including test defines VELQOR_TEXTS_DIR and VELQOR_ARTIFACTS.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPaintEngine>
#include <QPicture>
#include <QRegularExpression>
#include <QStringList>
#include <QTranslator>
#include <filesystem>
#include <vector>

#include "shown_texts.h"
#include "ui/caption_fit.h"
#include "ui/suite_language.h"

namespace velqor::testing {

// Today's Italian, one text a line, as tests/ui/texts holds it.
inline QStringList Captured(const QString& name) {
  QFile file(QString(VELQOR_TEXTS_DIR) + "/" + name + ".it.txt");
  if (!file.open(QIODevice::ReadOnly)) return {"missing " + file.fileName()};
  QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

// Lines as a capture holds them: the test's root folder as ROOT, line breaks inside a
// text written out. Written beside the test's artifacts for a look (and to capture again
// when a text is meant to change).
inline QStringList Kept(QStringList lines, const std::filesystem::path& root, const QString& file) {
  for (QString& line : lines)
    line.replace(QString::fromStdString(root.string()), "ROOT").replace("\r", "\\r").replace("\n", "\\n");
  QDir().mkpath(VELQOR_ARTIFACTS);
  QFile out(QString(VELQOR_ARTIFACTS) + "/" + file);
  if (out.open(QIODevice::WriteOnly)) out.write((lines.join('\n') + '\n').toUtf8());
  return lines;
}

// What the window shows, as Kept.
inline QStringList Shown(QWidget* window, const std::filesystem::path& root, const QString& file) {
  window->show();
  return Kept(ShownTexts(window), root, file);
}

// The texts a widget draws itself in its paintEvent, in the order drawn: a picture of
// the painting played back onto a device that keeps only the texts.
class PaintedTextDevice : public QPaintDevice {
 public:
  QStringList texts;
  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
      case PdmWidth: case PdmHeight: return 4000;
      case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
      case PdmDepth: return 32;
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 0;
    }
  }

 private:
  struct Engine : QPaintEngine {
    explicit Engine(QStringList& texts) : texts(texts) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    Type type() const override { return User; }
    QStringList& texts;
  };
  mutable Engine engine_{texts};
};

inline QStringList PaintedTexts(QWidget* widget) {
  QPicture picture;
  widget->render(&picture);
  PaintedTextDevice device;
  QPainter painter(&device);
  picture.play(&painter);
  painter.end();
  QStringList lines;
  for (const QString& text : device.texts) lines << widget->objectName() + ": " + text;
  return lines;
}

// The suite's English for as long as it lives.
class English {
 public:
  English() : installed_(InstallLanguage(Language::English)) {}
  ~English() {
    for (QTranslator* t : installed_) {
      QCoreApplication::removeTranslator(t);
      delete t;
    }
  }
  English(const English&) = delete;
  English& operator=(const English&) = delete;
  bool Loaded() const { return !installed_.empty(); }

 private:
  std::vector<QTranslator*> installed_;
};

// Whole words of the Italian the windows use; any one of them in an English window is a
// text the catalogue missed.
inline const QStringList& ItalianWords() {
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
      "rapporto", "uscita", "nessuna", "valutazione", "rispetto",
      "informativi", "scientifico", "stampa", "testo", "dei",
      "attiva", "disattiva", "soggetto", "nome", "valori", "medi", "numerici", "filtro", "eliminazione", "artefatti",
      "artefatto", "mostra", "curva", "rumore", "fondo", "commento", "commenti", "annota", "informazioni", "tempo",
      "minuti", "coerenza", "totale", "intervallo", "valido", "prima", "aprire", "livello", "ansia", "emisferi",
      "sincronia", "syncro", "ritmo", "alfa", "basso", "medio", "alto", "elevato", "significativo", "ottimo",
      "normale", "leggermente", "sbilanciato", "equilibrio", "marrone", "rosso", "verde", "blu", "viola", "disturbo",
      "interrotta", "conservarla", "conservata", "blocchi", "blocco", "impossibile", "leggere", "danneggiato",
      "segnali", "registrati", "questi", "basati", "statistica", "sperimentale", "responso", "medico",
      "psicofisiologici", "alcune", "nella", "mediante", "trasformata", "frequenze", "cerebrale", "scrivere",
      "cambiare", "solo", "sulla", "globale", "nota", "invio", "scrivi", "premi", "grafica", "punto", "soglia",
      "valore", "nuovo", "letti", "stati", "bloccato", "processo", "dati",
      "di", "del", "della", "il", "lo", "la", "le", "e",
  };
  return words;
}

// `words`: a window's own words beside the suite's.
inline QStringList ItalianLeft(const QStringList& lines, const QStringList& words = ItalianWords()) {
  QStringList found;
  for (const QString& line : lines) {
    const QString text = line.mid(line.indexOf(": ") + 2);
    for (const QString& word : words) {
      const QRegularExpression whole("(^|[^\\p{L}'])" + QRegularExpression::escape(word) + "($|[^\\p{L}'])",
                                     QRegularExpression::CaseInsensitiveOption);
      if (whole.match(text).hasMatch()) found << word + " in \"" + line + "\"";
    }
  }
  return found;
}

// The captions of a shown window that are wider than their controls.
inline QStringList CutCaptions(QWidget* window) {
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

}  // namespace velqor::testing
