#include "eeg_window/text_windows.h"

#include "ui/button_keys.h"
#include "ui/geometry.h"

namespace velqor {

Form10::Form10(Services& services, QWidget* owner) : FormWindow(services, "Form10", owner) {
  setWindowTitle("Alcune informazioni...");
  // A sizable window: its own window flags, placed by the system.
  setWindowFlags(Qt::Window);
  SetBackgroundColor(QColor(192, 255, 255));
  CloseOnEscape(this);
}

const QStringList& Form10::Lines() {
  static const QStringList lines = {
      "Nella analisi EEG mediante la Trasformata di Fourier",
      "e' mostrata la distribuzione delle varie frequenze cerebrali ",
      "Sono normalmente presenti tutte le frequenze (da 1 a 30 Hz e oltre)",
      " ed il modo in cui si distribuiscono, dipende dallo stato di coscienza.",
      "Tuttavia, in questa distribuzione, una parte consistente e' dovuta",
      "solamente ad una attivita' di base (o rumore di fondo) della attivita'",
      "cerebrale, che non ha un particolare significato.",
      "Ha invece piu' significato l'attivita' che eccede il rumore di fondo.",
      "Questo programma consente di calcolare (approssimativamente) l'attivita'",
      "di fondo, e vedere cosi' quali sono le frequenze che realmente eccedono ",
      "il rumore di fondo. Per esempio un vero stato Alfa eccede di almeno due",
      "volte l'attivita' di fondo (o attivita' basale). ",
      "Lo stesso dicasi per altre bande di frequenze (Theta, Beta etc) e quindi",
      "diventa piu' facile ora capire dove realmente il cervello produce una",
      "attivita' significativa che determina lo stato di coscienza."};
  return lines;
}

void Form10::FormLoad() {
  SetWindowTwips(5895, 3195);
  const QSize client = Surface().size();
  Surface().SetScale(client.width(), client.height());
  Surface().SetTextFont("MS Sans Serif", 8.25, false);
  show();
  for (const QString& line : Lines()) Surface().Print(line);
}

Form3::Form3(Services& services, QWidget* owner) : FormWindow(services, "Form3", owner) {
  setWindowTitle("Commenti sui dati  psicofisiologici");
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

void Form3::PrintLines(const QStringList& lines) {
  for (const QString& line : lines) Surface().Print(line);
}

}  // namespace velqor
