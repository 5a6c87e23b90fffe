// The analysis window's frame: fixed texts, axes and grids, the amplitude axes, and
// the traces of each block.
#include <QLabel>
#include <QLineEdit>

#include "common/dates.h"
#include "common/fixed_decimal.h"
#include "common/number_text.h"
#include "eeg_window/form2.h"
#include "ui/file_text.h"
#include "ui/fitted_print.h"
#include "ui/services.h"

namespace velqor {

// Puts the window back to its starting look. The run's date is taken here too, and both the
// temporary file and the finished recording carry it, so a later call can change what they store.
void Form2::DrawLayout() {
  DrawingSurface& w = Surface();
  w.Clear();
  w.SetForeColor(Pal(0));
  const double traceTicks[] = {10, 117.5, 225, 332.5, 440};
  const double traceValues[] = {0, 0.5, 1, 1.5, 2};
  // The second time axis is the first moved 480 units right: the label 0 stands at 10 and 490, the
  // label 2 at 440 and 920.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < 5; ++i) w.PrintAt(traceTicks[i] + side * 480, 82, Box(traceValues[i]));
  w.PrintAt(50, 82, tr("Seconds"));
  w.PrintAt(525, 82, tr("Seconds"));
  w.PrintAt(942, 82, Box(100));
  w.PrintAt(1052, 82, Box(0));
  w.PrintAt(1162, 82, Box(-100));

  DrawingSurface* p7 = pictures_[7];
  p7->Clear();
  struct Text { double x, y; const char* text; };
  for (const Text& t : {Text{2, 3, "30"}, Text{2, 8, "Hz"}, Text{2, 11, "25"}, Text{2, 21, "20"},
                        Text{2, 30, "15"}, Text{2, 39, "10"}, Text{4, 49, "5"}, Text{4, 57, "0"}})
    p7->PrintAt(t.x, t.y, t.text);

  // The run's date (its file name and subject are taken at Start).
  runDate_ = QString::fromStdString(TodayDate());

  w.PrintAt(1020, 522, tr("Coerenza "));
  for (int k = 0; k <= 10; ++k) w.PrintAt(5 + 91.2 * k, 732, Box(k));
  w.PrintAt(400, 732, tr("Tempo"));
  w.PrintAt(495, 732, tr("minuti"));

  Label2->setText(tr("Nome File"));
  Label3->setText(tr("Soggetto"));
  Label4->setText(tr("Data =%1").arg(runDate_));
  Label5->setText(tr("Tempo="));
  Label6->setText(tr("EEG microvolts%1").arg(QString::fromStdString(CaptionText(eegScale_))));
  Label7->setText(tr("Velocita' display=6"));
  Label1->setText(flags_.Recording ? tr("Registrazione attiva") : tr("Registrazione disattiva"));

  DrawingSurface* p3 = pictures_[3];
  p3->Clear();
  // This notice lasts until DrawSpectrumBars next clears the box.
  p3->PrintAt(1, 20, tr(" Eseguire questo programma in grafica 1024x768"));

  DrawingSurface* p5 = pictures_[5];
  p5->Clear();
  for (int y = 1; y <= 256; y += 8) p5->Point(100, y, Pal(1));
  for (int y = 43; y <= 258; y += 43)
    for (int x = 1; x <= 200; x += 10) p5->Point(x, y, Pal(1));

  DrawSpectrumGrid(p3);
  pictures_[4]->Clear();
  DrawSpectrumGrid(pictures_[4]);

  pictures_[6]->Clear();
  DrawSynchronyBackground();

  // Boxes 1 and 2 are not cleared here. DrawTraces plots a sample at 255 − value, so this line
  // marks the value 127; DrawRawTraces wipes it with the rest of the box.
  for (int c = 1; c <= 2; ++c) pictures_[c]->Line(1, 128, 258, 128, Pal(2));
  p3->PrintAt(3, 1, "C1");
  pictures_[4]->PrintAt(220, 1, "C2");
}

void Form2::DrawSpectrumGrid(DrawingSurface* box) {
  for (int y = 16; y <= 256; y += 40)
    for (int x = 1; x <= 258; x += 8) box->Point(x, y, Pal(1));
}

// Mirrored axes: zero is at x 199 in box 8 and grows leftwards, at x 0 in box 9 and grows
// rightwards. Numerator / increment stays 200, so the full scale spans 200 units. At scale 80 the
// step is 2000 / 80 = 25 units for each 10, giving marks 0 to 70 on both sides.
void Form2::DrawAmplitudeAxes() {
  DrawingSurface* left = pictures_[8];
  DrawingSurface* right = pictures_[9];
  left->Clear();
  right->Clear();
  const int s = eegScale_;
  double numerator = 1000;
  int increment = 5;
  // The coarser increments keep labels from crowding: up to scale 200 the marks stay at least 20
  // units apart.
  if (s > 100) {
    numerator = 4000;
    increment = 20;
  } else if (s > 50) {
    numerator = 2000;
    increment = 10;
  }
  const FixedDecimal step = FixedDecimal::FromDouble(numerator / s);
  // With a step of zero or less neither loop below would reach its end.
  if (step <= FixedDecimal(0)) return;
  int k = 0;
  for (FixedDecimal x = 199; x >= FixedDecimal(0); x -= step, ++k) {
    left->Line(x.ToDouble(), 0, x.ToDouble(), 5, Pal(1));
    left->PrintAt(LabelX(*left, x.ToDouble() - 6, Box(increment * k)), 5, Box(increment * k));
  }
  k = 0;
  for (FixedDecimal x = 0; x <= FixedDecimal(196); x += step, ++k) {
    right->Line(x.ToDouble(), 0, x.ToDouble(), 5, Pal(1));
    right->PrintAt(LabelX(*right, x.ToDouble() - 6, Box(increment * k)), 5, Box(increment * k));
  }
  right->PrintAt(0, 5, "0");
}

// Joins samples 0 to kBlockSamples, so index 0 must hold a value too. Clears nothing, which lets a
// second call draw over the first.
void Form2::DrawTraces(const QColor& color) {
  for (int c = 1; c <= 2; ++c) {
    DrawingSurface* box = pictures_[c];
    for (int i = 1; i <= kBlockSamples; ++i)
      box->Line(i - 1, 255 - block_(i - 1, c), i, 255 - block_(i, c), color);
  }
}

// Has to run before DrawProcessedTraces, which draws over these traces without clearing.
// ArtefactFound must already be set for this block.
void Form2::DrawRawTraces() {
  pictures_[1]->Clear();
  pictures_[2]->Clear();
  DrawTraces(Pal(10));
  if (flags_.ArtefactFound) pictures_[1]->PrintAt(1, 1, tr("Artefatto!"));
}

void Form2::DrawProcessedTraces() { DrawTraces(Pal(1)); }

}  // namespace velqor
