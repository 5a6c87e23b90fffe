/*
 * Two text windows opened from the analysis window. Form10 shows a fixed explanation and sizes
 * itself to the translated lines; Form3 shows commentary lines that its caller builds from
 * verdicts with CommentLines. Both need FormLoad after construction, since it sets size, scale and
 * font and shows the window. Form10 prints within FormLoad, while Form3 waits for PrintLines.
 */
#include "eeg_window/text_windows.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "analysis/commentary_words.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"

namespace velqor {

Form10::Form10(Services& services, QWidget* owner) : FormWindow(services, "Form10", owner) {
  setWindowTitle(tr("Alcune informazioni..."));
  // A sizable window: its own window flags, placed by the system.
  setWindowFlags(Qt::Window);
  SetBackgroundColor(QColor(192, 255, 255));
  CloseOnEscape(this);
}

QStringList Form10::Lines() {
  // QT_TR_NOOP only marks the literals for translation; the lookup happens in tr below, each time
  // the lines are asked for.
  static const char* const kLines[] = {
      QT_TR_NOOP("Nella analisi EEG mediante la Trasformata di Fourier"),
      QT_TR_NOOP("e' mostrata la distribuzione delle varie frequenze cerebrali "),
      QT_TR_NOOP("Sono normalmente presenti tutte le frequenze (da 1 a 30 Hz e oltre)"),
      QT_TR_NOOP(" ed il modo in cui si distribuiscono, dipende dallo stato di coscienza."),
      QT_TR_NOOP("Tuttavia, in questa distribuzione, una parte consistente e' dovuta"),
      QT_TR_NOOP("solamente ad una attivita' di base (o rumore di fondo) della attivita'"),
      QT_TR_NOOP("cerebrale, che non ha un particolare significato."),
      QT_TR_NOOP("Ha invece piu' significato l'attivita' che eccede il rumore di fondo."),
      QT_TR_NOOP("Questo programma consente di calcolare (approssimativamente) l'attivita'"),
      QT_TR_NOOP("di fondo, e vedere cosi' quali sono le frequenze che realmente eccedono "),
      QT_TR_NOOP("il rumore di fondo. Per esempio un vero stato Alfa eccede di almeno due"),
      QT_TR_NOOP("volte l'attivita' di fondo (o attivita' basale). "),
      QT_TR_NOOP("Lo stesso dicasi per altre bande di frequenze (Theta, Beta etc) e quindi"),
      QT_TR_NOOP("diventa piu' facile ora capire dove realmente il cervello produce una"),
      QT_TR_NOOP("attivita' significativa che determina lo stato di coscienza."),
  };
  QStringList lines;
  for (const char* line : kLines) lines << tr(line);
  return lines;
}

void Form10::FormLoad() {
  const QStringList lines = Lines();
  SetWindowTwips(kDesignWidthTwips, kDesignHeightTwips);
  // The font comes before any measuring, since text width and height depend on it.
  Surface().SetTextFont("MS Sans Serif", 8.25, false);
  // The designed size holds one line less than the text has, and longer lines in some
  // languages: the window opens as large as its lines need, never smaller than designed.
  const QSize designed = Surface().size();
  // One unit becomes one pixel, so the text measures below can be compared with the window's size.
  Surface().SetScale(designed.width(), designed.height());
  double widest = 0;
  for (const QString& line : lines) widest = std::max(widest, Surface().TextWidth(line));
  const int needWidth = static_cast<int>(std::ceil(widest + Surface().TextWidth(" ")));
  // Half a line is left as a margin: 15 lines of height 13 need 201.5, rounded up to 202. The
  // width gets one space to spare.
  const int needHeight = static_cast<int>(std::ceil((lines.size() + 0.5) * Surface().TextHeight()));
  if (needWidth > designed.width() || needHeight > designed.height())
    SetWindowTwips(std::max(kDesignWidthTwips, (needWidth + kFrameWidthPx) * kTwipsPerPixel),
                   std::max(kDesignHeightTwips, (needHeight + kFrameHeightPx) * kTwipsPerPixel));
  // The size is read again because the window may have grown; the old scale would stretch the
  // text's coordinates over the new area.
  const QSize client = Surface().size();
  Surface().SetScale(client.width(), client.height());
  show();
  for (const QString& line : lines) Surface().Print(line);
}

Form3::Form3(Services& services, QWidget* owner) : FormWindow(services, "Form3", owner) {
  setWindowTitle(tr("Commenti sui dati  psicofisiologici"));
  SetBackgroundColor(QColor(224, 224, 224));
  CloseOnEscape(this);
}

void Form3::FormLoad() {
  SetWindowTwips(7065, 2580);
  const QSize client = Surface().size();
  Surface().SetScale(client.width(), client.height());
  show();
  Surface().SetTextFont("MS Sans Serif", 10, true);
}

QStringList Form3::CommentLines(const CommentVerdicts& verdicts) {
  // The commentary code works with std::string and knows nothing of Qt's translations, so it is
  // handed this function, which looks each source text up under kCommentaryContext. The same
  // function serves for choosing the words and for building the lines.
  const SayText say = [](const char* source) {
    return QCoreApplication::translate(kCommentaryContext, source).toStdString();
  };
  QStringList lines;
  for (const std::string& line : CommentaryLines(CommentaryWords(verdicts, say), say)) lines << QString::fromStdString(line);
  return lines;
}

void Form3::PrintLines(const QStringList& lines) {
  for (const QString& line : lines) Surface().Print(line);
}

}  // namespace velqor
