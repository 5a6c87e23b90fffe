// What the long recording window draws: the time and frequency axes, the microvolt
// scales, the traces, the spectrum bars with the page's mean line and the mains panel,
// the band numbers and the trend chart of the page.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>

#include "analysis/block_outputs.h"
#include "analysis/fixed_math.h"
#include "analysis/long_recording_block.h"
#include "common/instrument.h"
#include "common/rounding.h"
#include "longrec/form9.h"
#include "longrec/form9_units.h"

namespace velqor {
namespace {

// The palette colour of spectral line 1..64 by its band.
int TrendBandColour(int line) {
  // Spectral lines are tested from the lowest band upwards, so the order of the tests matters: a
  // line takes the colour of the first band whose last line it doesn't pass. Lines beyond the
  // fourth band get 13.
  if (line <= kLongRecordingBands[0].last) return 4;
  if (line <= kLongRecordingBands[1].last) return 12;
  if (line <= kLongRecordingBands[2].last) return 10;
  if (line <= kLongRecordingBands[3].last) return 9;
  return 13;
}

// The same colours in the same order as TrendBandColour, by band index 0 to 4. Change both
// together, or the trend curves no longer match the spectrum bars.
constexpr int kBandColours[5] = {4, 12, 10, 9, 13};

// These two limits keep the mean line inside the 200-unit spectrum boxes. On the left a length of
// 230 would give x = -30 and is drawn at 1; on the right it would give 231 and is drawn at 200.
double AtLeast1(double x) { return x < 1 ? 1 : x; }
double AtMost200(double x) { return x > 200 ? 200 : x; }

// The window's time axis under the trend chart: 1170 units for the page's minutes, a
// mark every ten seconds.
using form9_units::LineY;
// Whole minutes by integer division: 300 ticks of 2 seconds are 600 seconds, so 10. A page that is
// not a whole number of minutes would lose the remainder here.
constexpr int kPageMinutes = kPageTicks * instrument::kLongRecordingSecondsPerTick / 60;
constexpr double kTimeAxisUnits = 1170;

}  // namespace

void Form9::PrintAt(DrawingSurface* box, double x, double y, const QString& text, const QColor& pointColour) {
  box->Point(x, y, pointColour);
  box->Print(text);
}

QString Form9::MainsVerdict(int channel) const {
  // The same classes as the tick's written verdict ("C1=basso"), in the window's words.
  const char* word = QT_TR_NOOP("alto!");
  // The word starts as the high one, so High has nothing to set. QT_TR_NOOP only marks the words
  // for the translation files; the tr() on the return line translates the chosen one.
  switch (instrument::kLongRecordingMainsClasses.Of(stores_->MainsLevel[channel])) {
    case instrument::MainsClass::Low: word = QT_TR_NOOP("basso"); break;
    case instrument::MainsClass::Middle: word = QT_TR_NOOP("medio"); break;
    case instrument::MainsClass::High: break;
  }
  return QString("C%1=%2").arg(channel).arg(tr(word));
}

// Clears the window and pictures 1 to 4, so traces, spectra and band numbers vanish with the old
// axes and have to be drawn again afterwards. The amplitude scales (5 and 6) and the trend chart
// (8) are left as they are.
void Form9::DrawWindowAxes() {
  DrawingSurface& w = Surface();
  w.Clear();
  for (int n = 1; n <= 4; ++n) pictures_[n]->Clear();

  const QColor ink = w.ForeColor();
  // Six marks a minute: with 10 minutes there are 60 marks 19.5 units apart, from x = 10 to
  // 1160.5.
  for (int k = 0; k < 6 * kPageMinutes; ++k) {
    const double x = 10 + kTimeAxisUnits / (6 * kPageMinutes) * k;
    w.Line(x, 800, x, 806, ink);
  }
  // Minute marks fall on every sixth short mark and are drawn longer over it: minute 1 is at 10 +
  // 117 = 127, its number at 115. The loop ends at minute 9, so the page's last number is printed
  // separately below.
  for (int m = 0; m < kPageMinutes; ++m) {
    const double x = 10 + kTimeAxisUnits / kPageMinutes * m;
    w.Line(x, 800, x, 810, ink);
    PrintAt(&w, x - 12, 810, Box(m), startColor_);
  }
  PrintAt(&w, 1160, 810, QString::number(kPageMinutes), startColor_);
  PrintAt(&w, 482, 815, tr("Tempo-minuti"), startColor_);

  // 128 is the middle of the 256 units given to these boxes in CreateControls, and the zero level
  // DrawTraces uses.
  for (int c = 1; c <= 2; ++c) pictures_[c]->Line(0, 128, form9_units::kTraceUnits, 128, Pal(1));

  DrawingSurface* p7 = pictures_[7];
  p7->Clear();
  const char* labels[] = {"30", "25", "20", "15", "10", "5"};
  // Labels 5 Hz apart stand 50 units apart, so 1 Hz is 10 units and the marks below are one per
  // Hz. Zero is at the bottom of the 320 units: 30 Hz is at y = 20, and its label starts 7 units
  // higher, at 13.
  for (int i = 0; i < 6; ++i) PrintAt(p7, 2, 13 + 50 * i, labels[i], Pal(7));
  PrintAt(p7, 4, 40, "Hz", Pal(7));
  for (int y = 0; y <= 320; y += 10) {
    p7->Line(0, y, 4, y, Pal(0));
    p7->Line(16, y, 20, y, Pal(0));
  }
}

void Form9::DrawAmplitudeScales() {
  DrawingSurface* p5 = pictures_[5];
  DrawingSurface* p6 = pictures_[6];
  p5->Clear();
  p6->Clear();
  const int s = scale_;
  // Between 20 and 30 the scale keeps the 5-microvolt marks of the small scales.
  const double c = s >= 30 ? s / 10.0 : s / 5.0;
  // c is how many steps of a microvolts fit in the scale. Scale 100 gives 10 steps of 10, scale 25
  // gives 5 steps of 5. The threshold must be the same in both lines, or the numbers would not fit
  // the marks.
  const int a = s >= 30 ? 10 : 5;
  const int marks = static_cast<int>(Rounded(c));
  // Leaves before the division by c, which would be zero for a zero scale; the boxes then stay
  // cleared.
  if (marks < 1) return;
  // The spacing comes from the unrounded c, so each mark keeps its true microvolt position even
  // when the scale is not a multiple of the step. Scale 100 gives 20 units per mark.
  const FixedDecimal d = ToFixed(200.0 / c);
  // Above 90 the numbers would crowd, so just the even marks get one: scale 100 shows 20, 40, 60,
  // 80 and 100.
  const bool everyLabel = s <= 90;
  PrintAt(p5, 194, 5, "0", Pal(7));
  for (int k = 1; k <= marks; ++k) {
    // Channel 1 has its zero at the right edge, next to the frequency axis, so positions run
    // backwards: at scale 100 the third mark is at 200 - 60 = 140 and is numbered 30.
    const double x = static_cast<double>((FixedDecimal(200) - d.TimesInt(k)).RoundHalfEven());
    p5->Line(x, 1, x, 5, Pal(1));
    // The last number at the axis' end is kept whole inside the box.
    if (everyLabel || k % 2 == 0) PrintAt(p5, p5->InsideX(k == marks ? x - 3 : x - 8, Box(a * k)), 5, Box(a * k), Pal(7));
  }
  // Channel 2 mirrors it, with zero at the left edge: the third mark at scale 100 is at x = 60.
  PrintAt(p6, 1, 5, "0", Pal(15));
  for (int k = 1; k <= marks; ++k) {
    const double x = static_cast<double>(d.TimesInt(k).RoundHalfEven());
    p6->Line(x, 1, x, 5, Pal(1));
    if (everyLabel || k % 2 == 0) PrintAt(p6, p6->InsideX(k == marks ? x - 10 : x - 8, Box(a * k)), 5, Box(a * k), Pal(7));
  }
}

void Form9::DrawTraces() {
  for (int c = 1; c <= 2; ++c) {
    DrawingSurface* box = pictures_[c];
    box->Clear();
    // Starts at 2 because each segment joins sample n - 1 to sample n, and samples count from 1.
    // The value is subtracted from 128 since y grows downwards, so positive voltages point up.
    for (int n = 2; n <= form9_units::kTraceUnits; ++n)
      box->Line(n - 1, 128 - block_(n - 1, c), n, 128 - block_(n, c), Pal(1));
  }
}

void Form9::DrawBlockSpectra(const LongRecordingTickResult& tick) {
  const LongRecordingStores& st = *stores_;
  // A value equal to the full scale becomes 195 of the box's 200 units: at scale 100, a value of
  // 50 is 97.5 units long. DrawSpectrumBars uses the same factor, which keeps the mean line in
  // step with the bars.
  const FixedDecimal g = ToFixed(195.0 / scale_);
  auto len = [&](FixedDecimal v) { return Times(g, v).ToDouble(); };
  DrawingSurface* p3 = pictures_[3];
  DrawingSurface* p4 = pictures_[4];
  // Has to come first: it clears pictures 3 and 4, and would wipe out the mean line, titles and
  // marks drawn below.
  DrawSpectrumBars(st.TickSpectrum[1].data(), st.TickSpectrum[2].data());
  // The page's mean line joins the bars' upper edges.
  for (int i = 2; i <= kBandLines; ++i) {
    p3->Line(AtLeast1(200 - len(st.PageMeanSpectrum[1][i - 1])), LineY(i - 2),
             AtLeast1(200 - len(st.PageMeanSpectrum[1][i])), LineY(i - 1), Pal(1));
    p4->Line(AtMost200(1 + len(st.PageMeanSpectrum[2][i - 1])), LineY(i - 2),
             AtMost200(1 + len(st.PageMeanSpectrum[2][i])), LineY(i - 1), Pal(1));
  }
  PrintAt(p3, 3, 1, "F1", Pal(15));
  PrintAt(p4, 186, 1, "F2", Pal(15));

  DrawingSurface* p9 = pictures_[9];
  p9->Clear();
  PrintAt(p9, 70, 1, tr("Disturbo 50Hz"), p9->ForeColor());
  // A verdict the tick could not reach stays blank.
  for (int c = 1; c <= 2; ++c)
    PrintAt(p9, c == 1 ? 2 : 140, 20, tick.mains[c].empty() ? QString() : MainsVerdict(c), Pal(7));

  const int s = HScroll1->value();
  // Units for 5 microvolts: 10 at scale 100, 50 at scale 20. The scroll bar's lower limit of 20
  // keeps the divisor away from zero, and the check for t < 1 prevents a zero step, with which the
  // loop would never end.
  const int t = static_cast<int>(Rounded(200.0 / s * 5));
  if (t < 1) return;
  for (int x = 0; x <= 200; x += t) {
    p3->Line(x, 128, x, 126, Pal(0));
    p4->Line(x, 128, x, 126, Pal(0));
  }
}

void Form9::DrawAverageSpectra() {
  // The bars are themselves the page's means here, so no mean line is added. Both boxes are
  // cleared on the way, so band numbers have to be printed after this.
  DrawSpectrumBars(stores_->PageMeanSpectrum[1].data(), stores_->PageMeanSpectrum[2].data());
}

// Lines 1..64 of the two channels as bars in the band colours: channel 1 grows leftwards
// from the frequency axis, channel 2 rightwards.
void Form9::DrawSpectrumBars(const FixedDecimal* c1, const FixedDecimal* c2) {
  const FixedDecimal g = ToFixed(195.0 / scale_);
  auto len = [&](FixedDecimal v) { return Times(g, v).ToDouble(); };
  DrawingSurface* p3 = pictures_[3];
  DrawingSurface* p4 = pictures_[4];
  p3->Clear();
  for (int i = 1; i <= kBandLines; ++i)
    p3->Box(200 - len(c1[i]), LineY(i), 200, LineY(i) + 1, Pal(TrendBandColour(i)), true);
  p4->Clear();
  for (int i = 1; i <= kBandLines; ++i) p4->Box(1, LineY(i), len(c2[i]), LineY(i) + 1, Pal(TrendBandColour(i)), true);
}

// Values and heading are chosen together, so that PrintBandNumbers can't print peaks under the
// title of means. It must run again after the option or the band values change, since the printing
// reads just these copies.
void Form9::ComputeDisplayedValues() {
  const bool peaks = Option2->isChecked();
  for (int c = 1; c <= 2; ++c)
    displayed_[c] = peaks ? stores_->BandPeak[c] : stores_->BandMean[c];
  heading_ = peaks ? tr("Valori max") : tr("Valori media");
}

void Form9::PrintBandNumbers() {
  // Odd shows the numbers, even hides them. The counter starts at 1, and opening a file replaces
  // it with the value in the file's header.
  if (numbersToggle_ % 2 == 0) return;
  const double xs[3] = {0, 2, 135};
  for (int c = 1; c <= 2; ++c) {
    DrawingSurface* box = pictures_[2 + c];
    PrintAt(box, xs[c], 6, heading_, Pal(15));
    // Counts the bands backwards so that beta2 is on top (y = 13) and delta at the bottom (y =
    // 41), in the same direction as the frequency axis, which has its high end at the top.
    for (int i = 0; i < 5; ++i)
      PrintAt(box, xs[c], 13 + 7 * i, TrendBandWords()[4 - i].name + ("=" + Box(displayed_[c][4 - i])), Pal(15));
  }
  PrintAt(pictures_[3], 2, 49, tr("Syncro=") + Box(stores_->CurrentSynchrony), Pal(15));
}

void Form9::DrawTrendPage() {
  LongRecordingStores& st = *stores_;
  const int p = flags_.Reading ? pageRecords_ : run_.PageTick();
  const FixedDecimal r = Times(ToFixed(220.0 / scale_), ToFixed(0.93));
  // The last row's synchrony becomes the current one, which PrintBandNumbers prints. On a page
  // read from a file this is the only place in the loading that sets it, so the chart has to be
  // drawn before the numbers.
  st.CurrentSynchrony = st.TrendTable[p][1].ToFloat();
  DrawingSurface* p8 = pictures_[8];
  p8->Clear();
  p8->Line(0, 100, form9_units::kTrendChartUnits, 100, Pal(14));
  if (Check1->isChecked())
    for (int j = 1; j <= p; ++j)
      p8->Line(j - 1, 100 - st.TrendTable[j - 1][1].ToDouble(), j, 100 - st.TrendTable[j][1].ToDouble(), Pal(1));
  // Column 1 of the table is synchrony, 2 to 6 hold the five band means and 7 to 11 the peaks:
  // beta2 (b = 4) is read from column 6 or 11.
  const int first = Option2->isChecked() ? 7 : 2;
  QCheckBox* const bands[5] = {Check2, Check3, Check4, Check5, Check6};
  for (int b = 0; b < 5; ++b) {
    if (!bands[b]->isChecked()) continue;
    const int col = first + b;
    // The first segment starts from row 0, which holds no record. At scale 100 r is 2.2 x 0.93 =
    // 2.046, so a value of 20 is drawn at 200 - 40.92 = 159.08, measured from the chart's bottom.
    for (int j = 1; j <= p; ++j)
      p8->Line(j - 1, 200 - Times(r, st.TrendTable[j - 1][col]).ToDouble(), j,
               200 - Times(r, st.TrendTable[j][col]).ToDouble(), Pal(kBandColours[b]));
  }
  // A note's record number is also its x, as the chart has one unit per record. Slot 0 of notes_
  // is not used.
  for (int k = 1; k <= noteCount_; ++k) p8->Line(notes_[k].record, 0, notes_[k].record, 5, Pal(1));
}

}  // namespace velqor
