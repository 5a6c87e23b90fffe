// What the feedback window draws: the fixed layout, the traces, the spectrum panels,
// the correlation and feedback charts, the amplitude scales and a page read from a file.
#include <QLabel>
#include <cmath>

#include "analysis/feedback_block.h"
#include "common/instrument.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "feedback/form4.h"
#include "feedback/form4_units.h"
#include "feedback/protocol_options.h"
#include "platform/system_helpers.h"
#include "ui/fitted_print.h"
#include "ui/palette_color.h"

namespace velqor {
namespace {

// Colours here are palette numbers, not RGB values; PaletteQColor turns them into the QColor the
// surfaces take.
QColor Pal(int n) { return PaletteQColor(n); }
// Numbers printed into the boxes and onto the window: the system's decimal separator.
template <typename T>
QString Printed(T v) {
  // Passing the separator is what sets this apart from Joined below, which hands CaptionText the
  // number alone; choose between the two by where the text goes.
  return QString::fromStdString(BoxText(v, SystemDecimalSeparator()));
}
template <typename T>
QString Joined(T v) {
  return QString::fromStdString(CaptionText(v));
}
int Round(double v) { return static_cast<int>(Rounded(v)); }

// The page charts' marks every half minute, and the time axis under them 91 units a
// minute.
using form4_units::kBarLines;
using form4_units::kLinePitch;
using form4_units::kPageChartUnits;
// The page charts give each block one horizontal unit, so with one-second blocks this is 30 units,
// and a page of 600 blocks spans 10 minutes.
constexpr int kHalfMinuteUnits = static_cast<int>(30 / instrument::kFeedbackBlock.Seconds());
constexpr int kPageMinutes = static_cast<int>(kFeedbackPageBlocks * instrument::kFeedbackBlock.Seconds() / 60);
constexpr int kTimeAxisUnits = 910;

// The feedback window's own colours of the spectrum lines.
QColor FeedbackBandColour(int line) {
  // The limits are tested in rising order, so each test needs only the last line of its band. Beta
  // alone is split in two colours, and lines above the split fall through to the final return.
  if (line <= kFeedbackBands[0].last) return Pal(4);
  if (line <= kFeedbackBands[1].last) return Pal(12);
  if (line <= kFeedbackBands[2].last) return Pal(10);
  if (line <= instrument::FeedbackLineOf(instrument::kFeedbackBetaColourSplitHz)) return Pal(9);
  return Pal(13);
}

// The point goes down first, so that the text is drawn over it.
void PrintAfterPoint(DrawingSurface& box, double x, double y, const QString& text, const QColor& point) {
  box.Point(x, y, point);
  box.PrintAt(x, y, text);
}

void Grid(DrawingSurface& box) {
  // Seven dotted rows, at y 16, 56 and so on to 256, each with a point every 8 units. Nothing is
  // erased here: callers clear the box first and draw the bars afterwards.
  for (int y = 16; y <= 256; y += 40)
    for (int x = 1; x <= 258; x += 8) box.Point(x, y, Pal(1));
}

// Bars of one channel: channel 1 grows leftwards from the right edge, channel 2 rightwards.
template <typename Value>
void Bars(DrawingSurface& box, int channel, double b, int topOffset, Value value) {
  for (int k = 1; k <= kBarLines; ++k) {
    const int y1 = topOffset - kLinePitch * k, y2 = y1 + 5;
    if (channel == 1) {
      // At a scale of 80 microvolts b is 3.25, so 20 microvolts reach 257 - 65 = 192. A value
      // beyond the scale is held at 1, so the bar fills the panel and does not leave it.
      const int x = std::max(1, Round(257 - b * value(k)));
      box.Box(258, y1, x, y2, FeedbackBandColour(k), true);
    } else {
      // The mirror image of channel 1: the same 20 microvolts reach 1 + 65 = 66, and the limit is
      // the right edge at 258.
      const int x = std::min(258, Round(1 + b * value(k)));
      box.Box(0, y1, x, y2, FeedbackBandColour(k), true);
    }
  }
}

}  // namespace

// Draws the window as it stands before a page's first block, at load and again at each page start.
// It clears the window and boxes 1 to 8; the protocol text in box 9 and the amplitude rulers in 10
// and 11 are left to ApplyDefaults and DrawAmplitudeScales.
void Form4::DrawFeedbackLayout() {
  DrawingSurface& w = Surface();
  w.Clear();
  w.SetFontSize(8);
  w.SetForeColor(Pal(0));
  // The traces' time axis in quarters of the block, in seconds with a point ("0" .. "1").
  for (int i = 0; i < 5; ++i) {
    const QString time = QString::fromStdString(ShortestText(instrument::kFeedbackBlock.Seconds() * i / 4));
    PrintAfterPoint(w, 8 + 107.5 * i, 82, time, Pal(7));
    PrintAfterPoint(w, 488 + 107.5 * i, 82, time, Pal(7));
  }
  w.PrintAt(170, 82, tr("Tempo"));
  w.PrintAt(650, 82, tr("Tempo"));
  DrawingSurface& p8 = *pictures_[8];
  p8.Clear();
  const struct { double x, y; const char* text; } labels[] = {{2, 2, "30"},  {2, 6, "Hz"},  {2, 11, "25"}, {2, 21, "20"},
                                                             {2, 30, "15"}, {2, 39, "10"}, {4, 49, "5"},  {4, 57, "0"}};
  for (const auto& l : labels) PrintAfterPoint(p8, l.x, l.y, l.text, Pal(15));
  // The division is between integers: 910 / 10 gives 91 units a minute, so the marks run from x 5
  // for minute 0 to x 915 for minute 10.
  for (int m = 0; m <= kPageMinutes; ++m) w.PrintAt(5 + kTimeAxisUnits / kPageMinutes * m, 793, Printed(m));
  w.PrintAt(400, 793, tr("Tempo"));
  w.PrintAt(495, 793, tr("minuti"));
  ShowBandLabel();
  w.SetFontSize(10);
  w.PrintAt(948, 365, tr("Data =") + sessionDate_);
  // Holds the place until the first block is done; ShowTimeLine then blanks this strip and writes
  // the block and page numbers there.
  w.PrintAt(948, 390, tr("Tempo="));
  if (!flags_.RecordingOn) {
    w.PrintAt(948, 415, tr("Registrazione Disattiva"));
  } else {
    w.SetForeColor(Pal(12));
    w.PrintAt(948, 415, tr("Registrazione Attiva "));
    w.SetForeColor(Pal(0));
  }
  // Written without a unit; ShowThresholdLine later blanks the same strip and writes the threshold
  // again with the unit of the protocol.
  w.PrintAt(948, 440, tr("Soglia feedback=") + Printed(settings_.Threshold));
  DrawingSurface& p7 = *pictures_[7];
  p7.Clear();
  p7.PrintAt(40, 4, tr(" Disturbo a 50 Hz "));
  w.SetFontSize(8);
  w.PrintAt(200, 482, "microvolts");
  w.PrintAt(660, 482, "microvolts");
  for (int n : {3, 4}) {
    pictures_[n]->Clear();
    Grid(*pictures_[n]);
  }
  // A flat line at mid height stands in for the traces until the first block, whose
  // DrawSignalTraces call clears it.
  for (int n : {1, 2}) {
    pictures_[n]->Clear();
    pictures_[n]->Line(1, 128, 258, 128, Pal(2));
  }
  pictures_[3]->PrintAt(3, 1, "C1");
  pictures_[4]->PrintAt(233, 1, "C2");
  DrawingSurface& p5 = *pictures_[5];
  DrawingSurface& p6 = *pictures_[6];
  p5.Clear();
  p6.Clear();
  // Half-minute ticks along the bottom edge. Those of box 5 stay for the whole page, since the
  // live correlation chart never clears it; those of box 6 are redrawn with every feedback chart.
  for (int x = 0; x <= kPageChartUnits; x += kHalfMinuteUnits) {
    p5.Line(x, 200, x, 190, Pal(1));
    p6.Line(x, 200, x, 190, Pal(1));
  }
  // The dotted line at y 100 marks zero synchrony, because the chart plots 100 minus the value.
  for (int x = 0; x <= kPageChartUnits; x += 6) p5.Point(x, 100, Pal(4));
  // The step of 33.33 puts the seventh mark at 199.98; the limit of 202 leaves room for it.
  for (double y = 0; y <= 202; y += 33.33) p6.Line(kPageChartUnits - 5, y, kPageChartUnits, y, Pal(1));
  DrawingSurface& p3 = *pictures_[3];
  p3.SetPrintPosition(2, 18);
  // QT_TR_NOOP only marks the literals for the translation tools; the lookup happens in tr(line),
  // which the tools cannot read because its argument is a variable. These instructions stay until
  // DrawSpectrumPanels clears the panel at the first block.
  for (const char* line : {QT_TR_NOOP(" Normalmente il biofeedback EEG deve essere effettuato "),
                           QT_TR_NOOP(" ad occhi chiusi, in condizioni di relax."), QT_TR_NOOP(" Premere Start per cominciare.."),
                           " "})
    p3.Print(tr(line));
  p3.SetForeColor(Pal(12));
  for (const char* line : {QT_TR_NOOP(" Avviso: pulire la pelle con alcool dietro le orecchie"),
                           QT_TR_NOOP(" prima di mettere i due elettrodi autoadesivi!."),
                           QT_TR_NOOP(" Verificare ogni tanto che siano ben aderenti.")})
    p3.Print(tr(line));
  // Puts the normal colour back after the warning: ShowBandMaxima prints into this box without
  // setting a colour of its own.
  p3.SetForeColor(Pal(1));
}

void Form4::ShowBandLabel() {
  // The band is read from the settings, which BlockAnswered updates once a block is valued, so the
  // label follows the band actually measured when it is next drawn.
  Label1->setText("F1=" + Joined(settings_.LowerFrequency) + "Hz" + "    F2=" + Joined(settings_.UpperFrequency) + "Hz");
}

// Runs once a block is decided and builds one line of text: the shares rewarded, then each inhibit
// that is on, then whether the reward was held back.
void Form4::ShowReward() {
  const FeedbackProtocolState& p = run_.Protocol();
  const RewardState& r = p.Reward;
  // Adding 0.5 before the cut rounds to the nearest percent: 0.666 gives 67.1, shown as 67%.
  auto percent = [](double share) { return QString::number(static_cast<int>(share * 100.0 + 0.5)) + "%"; };
  QStringList lines{tr("Premiati: pagina %1, ultimi 30 s %2").arg(percent(r.PageShare()), percent(r.RecentShare()))};
  for (int i = 0; i < kInhibitBands; ++i) {
    const InhibitSetting& set = settings_.Reward.inhibits[i];
    if (!set.on) continue;
    const InhibitState& in = r.inhibits[i];
    auto n = [](float v) { return QString::number(v); };
    // Until an inhibit has its threshold the line says baseline instead of a number; a trailing >
    // tells that the inhibit is over its threshold in this block.
    lines << tr("Inibizione %1-%2 Hz: %3").arg(n(set.lower), n(set.upper), n(in.value)) +
                 (in.thresholdSet ? tr(" soglia %1").arg(n(in.threshold)) : tr(" (baseline)")) + (in.over ? " >" : "");
  }
  // The protocol asked for the sound but the block was not rewarded, so it was the reward rules
  // that withheld it.
  if (p.SoundWanted != 0 && r.Rewarded == 0) lines << tr("Premio trattenuto");
  RewardLabel->setText(lines.join("   |   "));
  // Shown only while a reward rule is on: without one the window stays as it always was.
  RewardLabel->setVisible(settings_.Reward.targetShareOn || settings_.Reward.AnyInhibit());
}

// The order is fixed: inhibit values first, then the page share and the recent share in percent.
// ShowBlockStage passes the same two arguments to FeedbackOutput, so a change to the order or
// number of values here must be matched there.
std::vector<float> Form4::RewardOutputValues(int inhibits, bool share) const {
  const RewardState& r = run_.Protocol().Reward;
  std::vector<float> values;
  // An inhibit that is off still takes its place as 0. With only the second one on, the caller
  // asks for 2 and gets 0 followed by the second value, which so keeps its position.
  for (int i = 0; i < inhibits; ++i) values.push_back(settings_.Reward.inhibits[i].on ? r.inhibits[i].value : 0.0f);
  if (share) {
    values.push_back(static_cast<float>(r.PageShare() * 100.0));
    values.push_back(static_cast<float>(r.RecentShare() * 100.0));
  }
  return values;
}

// A null page means the live run, whose protocol state gives the unit; a page read from a file
// brings the unit of its own protocol.
void Form4::ShowThresholdLine(const FedPage* page) {
  DrawingSurface& w = Surface();
  w.SetFontSize(10);
  // Blanks the old text first, otherwise a shorter number would leave the end of a longer one
  // standing.
  w.Box(948, 440, 1200, 460, w.Background(), true);
  const std::string unit = page ? ReplayUnitOf(page->protocol) : run_.Protocol().Unit;
  w.SetForeColor(Pal(0));
  w.PrintAt(948, 440, tr("Soglia feedback=") + Printed(settings_.Threshold) + QString::fromStdString(unit));
  ShowBandLabel();
}

// Called twice a block: first with clear set for the block as received, then without it for the
// cleaned block, so that both traces stay visible one over the other.
void Form4::DrawSignalTraces(const QColor& colour, bool clear) {
  for (int c = 1; c <= 2; ++c) {
    DrawingSurface& box = *pictures_[c];
    if (clear) box.Clear();
    const auto& y = run_.Analysis().WorkingBlock[c];
    // Samples count from 1. Starting from the first sample makes the first segment flat, as there
    // is no earlier one to join it to.
    double previous = y[1].ToDouble();
    for (int i = 1; i <= form4_units::kTraceUnits; ++i) {
      const double v = y[i].ToDouble();
      // Screen y grows downwards, so the sample is taken from 255 to make larger values appear
      // higher.
      box.Line(i - 1, Round(255 - previous), i, Round(255 - v), colour);
      previous = v;
    }
  }
}

void Form4::DrawSpectrumPanels() {
  // Units per microvolt at the chosen scale: 260 / 80 = 3.25. DrawReplayPage uses the same factor,
  // so live and stored spectra compare by eye.
  const double b = 260.0 / eegScale_;
  const FeedbackBlockState& s = run_.Analysis();
  for (int c : {1, 2}) {
    DrawingSurface& box = *pictures_[c + 2];
    box.Clear();
    Grid(box);
    Bars(box, c, b, 260, [&](int k) { return s.BlockSpectrum[c][k].ToDouble(); });
  }
  for (int k = 1; k <= kBarLines; ++k) {
    const double m1a = k > 1 ? s.MeanSpectrum[1][k - 1] : 0.0, m1b = s.MeanSpectrum[1][k];
    const double m2a = k > 1 ? s.MeanSpectrum[2][k - 1] : 0.0, m2b = s.MeanSpectrum[2][k];
    pictures_[3]->Line(std::max(1, Round(258 - b * m1a)), 260 - kLinePitch * (k - 1), std::max(1, Round(258 - b * m1b)), 260 - kLinePitch * k,
                       Pal(1));
    pictures_[4]->Line(std::min(258, Round(b * m2a)), 260 - kLinePitch * (k - 1), std::min(258, Round(b * m2b)), 260 - kLinePitch * k,
                       Pal(1));
  }
  PrintAfterPoint(*pictures_[3], 3, 1, "Ch1", Pal(15));
  PrintAfterPoint(*pictures_[4], 233, 1, "Ch2", Pal(15));
  ShowThresholdLine(nullptr);
  DrawingSurface& p7 = *pictures_[7];
  p7.Clear();
  p7.SetForeColor(Pal(9));
  p7.PrintAt(40, 4, tr(" Disturbo a 50 Hz "));
  for (int c : {1, 2}) {
    const FixedDecimal level = s.MainsLevel[c];
    const QString name = c == 1 ? " C1=" : " C2=";
    // The class picks both the word and the colour; whatever is neither low nor middle counts as
    // high. The two channels share one row, at x 2 and x 100.
    const instrument::MainsClass mains = instrument::kFeedbackMainsClasses.Of(level);
    if (mains == instrument::MainsClass::Low) {
      p7.SetForeColor(Pal(9));
      p7.PrintAt(c == 1 ? 2 : 100, 35, name + tr("basso"));
    } else if (mains == instrument::MainsClass::Middle) {
      p7.SetForeColor(Pal(13));
      p7.PrintAt(c == 1 ? 2 : 100, 35, name + tr("medio"));
    } else {
      p7.SetForeColor(Pal(12));
      p7.PrintAt(c == 1 ? 2 : 100, 35, name + tr("alto!"));
    }
  }
}

// Writes over panels that are already drawn and clears nothing, so it must come after
// DrawSpectrumPanels or DrawReplayPage, which would wipe it. Maxima are indexed by channel from 1
// and by band from 0, in the order of the names.
void Form4::ShowBandMaxima(const FeedbackBandMaxima& maxima) {
  const char* names[] = {"Delta=", "Theta=", QT_TR_NOOP("Alfa="), "Beta="};
  pictures_[3]->PrintAt(5, 15, tr("Valori numerici max"));
  for (int i = 0; i < 4; ++i) {
    pictures_[3]->PrintAt(5, 30 + 15 * i, tr(names[i]) + Printed(maxima[1][i]) + "uV");
    pictures_[4]->PrintAt(170, 30 + 15 * i, tr(names[i]) + Printed(maxima[2][i]) + "uV");
  }
}

// Redraws the curve up to the current block without clearing the box, which keeps the ticks and
// the zero line from the layout. A synchrony of 60 lands at y 40.
void Form4::DrawCorrelationChart() {
  DrawingSurface& box = *pictures_[5];
  const auto& s = run_.Analysis().SynchronyValues;
  for (int t = 1; t <= run_.BlockCounter(); ++t)
    box.Line(t - 1, 100 - s[t - 1].RoundHalfEven(), t, 100 - s[t].RoundHalfEven(), Pal(10));
  // As the box is not cleared, the previous caption has to be painted out before the new value is
  // printed.
  box.Box(3, 162, 130, 190, Qt::white, true);
  box.PrintAt(3, 162, tr("Syncro fra emisferi= ") + Joined(s[run_.BlockCounter()].RoundHalfEven()));
}

// Clears and redraws everything at each block, since the threshold and its line can move while the
// page goes on.
void Form4::DrawFeedbackChart() {
  DrawingSurface& box = *pictures_[6];
  const ProtocolRow& row = RowOf(settings_.Protocol());
  const double u = row.liveScale;
  auto& v = run_.Protocol().FeedbackValues;
  // Blocks count from 1, so slot 0 holds no measurement; copying the first value there makes the
  // curve start level. v is a reference, so this changes the run's own state.
  v[0] = v[1];
  box.Clear();
  // One mark for every 10 units of the value, so liveScale must be above zero or this loop would
  // not end.
  for (double y = 0; y <= 202; y += 10 * u) box.Line(kPageChartUnits - 5, y, kPageChartUnits, y, Pal(1));
  // Same mapping as the curve: at a scale of 2 a threshold of 30 lies at 200 - 60 = 140.
  const int threshold = Round(200 - u * settings_.Threshold);
  for (int x = 0; x <= kPageChartUnits; x += 6) box.Point(x, threshold, Pal(1));
  // The curve is held at y 1 when a value exceeds the chart: at a scale of 2, 120 would give -40.
  for (int t = 1; t <= run_.BlockCounter(); ++t)
    box.Line(t - 1, std::max(1, Round(200 - u * v[t - 1])), t, std::max(1, Round(200 - u * v[t])), Pal(1));
  for (int x = 0; x <= kPageChartUnits; x += kHalfMinuteUnits) box.Line(x, 200, x, 190, Pal(1));
  const QString unit = QString::fromStdString(run_.Protocol().Unit.empty() ? "" : " " + run_.Protocol().Unit);
  box.Point(2, 2, Pal(15));
  box.PrintAt(2, 2, tr(" Valore ") + ProtocolText(row.valueCaption) + "=" + Joined(v[run_.BlockCounter()]) + unit);
  box.PrintAt(110, 2, tr("Soglia=") + Joined(settings_.Threshold) + unit);
  box.PrintAt(200, 2, settings_.SoundAbove ? tr(" Il suono e' fornito quando le onde EEG sono sopra alla soglia.")
                                           : tr(" Il suono e' fornito quando le onde EEG sono sotto alla soglia."));
}

void Form4::DrawAmplitudeScales() {
  // The step is always increment * 200 / s, so 200 units span the whole scale. At 80 microvolts
  // the marks are 25 units apart and labelled 0, 10 and so on to 70; smaller scales get finer
  // labels, larger ones coarser.
  const int s = eegScale_;
  double step = 4000.0 / s;
  int increment = 20;
  if (s <= 50) {
    step = 1000.0 / s;
    increment = 5;
  } else if (s <= 100) {
    step = 2000.0 / s;
    increment = 10;
  }
  DrawingSurface& left = *pictures_[10];
  DrawingSurface& right = *pictures_[11];
  left.Clear();
  right.Clear();
  int label = 0;
  // Counts from the right edge towards the left, as the bars of channel 1 grow; the other ruler
  // runs the opposite way for channel 2.
  for (double x = 199; x >= 0; x -= step, label += increment) {
    left.Line(x, 0, x, 5, Pal(1));
    PrintAfterPoint(left, LabelX(left, x - 6, Printed(label)), 5, Printed(label), Pal(15));
  }
  label = 0;
  for (double x = 0; x <= 196; x += step, label += increment) {
    right.Line(x, 0, x, 5, Pal(1));
    PrintAfterPoint(right, LabelX(right, x - 6, Printed(label)), 5, Printed(label), Pal(15));
  }
  right.PrintAt(0, 5, "0");
}

void Form4::HScroll1Change(int value) {
  // The spectrum panels, live or replayed, and the rulers divide by this scale, so it must stay
  // above zero. A running page takes it up at its next block.
  eegScale_ = static_cast<int16_t>(value);
  Label2->setText(tr("Scala EEG") + Joined(value) + tr(" microvolts"));
  DrawAmplitudeScales();
  // Only a page read from a file is redrawn here; Start empties shownPath_, so a replay is not
  // drawn over a live run. The summary comes second because DrawReplayPage clears the boxes it
  // prints into.
  if (!shownPath_.isEmpty()) {
    DrawReplayPage();
    ShowReplaySummary();
  }
}

// Draws the page held in page_ into the boxes the live run uses. The curves read slots 0 to n, so
// both value lists need one element more than the page has blocks.
void Form4::DrawReplayPage() {
  const FedPage& page = *page_;
  const double b = 260.0 / eegScale_;
  for (int c : {1, 2}) {
    DrawingSurface& box = *pictures_[c + 2];
    box.Clear();
    Grid(box);
    Bars(box, c, b, 258, [&](int k) { return static_cast<double>(page.meanSpectrum[c][k]); });
  }
  PrintAfterPoint(*pictures_[3], 3, 1, "C1", Pal(15));
  PrintAfterPoint(*pictures_[4], 233, 1, "C2", Pal(15));
  ShowThresholdLine(&page);
  const int n = page.Blocks();
  DrawingSurface& p5 = *pictures_[5];
  p5.Clear();
  for (int x = 0; x <= kPageChartUnits; x += 6) p5.Point(x, 100, Pal(1));
  for (int t = 1; t <= n; ++t)
    p5.Line(t - 1, 100 - page.synchronyValues[t - 1].RoundHalfEven(), t, 100 - page.synchronyValues[t].RoundHalfEven(),
            Pal(1));
  // Each note is a short tick at the top edge, at its position along the page.
  for (const FedNote& note : page.notes) p5.Line(note.position, 0, note.position, 10, Pal(12));
  DrawingSurface& p6 = *pictures_[6];
  // A copy, so that levelling the start of the curve leaves the stored page unchanged; the size
  // check covers a page with no blocks.
  std::vector<float> v = page.feedbackValues;
  if (v.size() > 1) v[0] = v[1];
  // Scale and threshold come from the page itself, whatever protocol is chosen in the window now.
  const double u = ReplayScaleOf(page.protocol);
  p6.Clear();
  for (double y = 0; y <= 202; y += 10 * u) p6.Line(kPageChartUnits - 5, y, kPageChartUnits, y, Pal(1));
  const int threshold = Round(200 - u * page.threshold);
  for (int x = 0; x <= kPageChartUnits; x += 6) p6.Point(x, threshold, Pal(1));
  for (int t = 1; t <= n; ++t)
    p6.Line(t - 1, std::max(1, Round(200 - u * v[t - 1])), t, std::max(1, Round(200 - u * v[t])), Pal(1));
  for (int x = 0; x <= kPageChartUnits; x += kHalfMinuteUnits) p6.Line(x, 200, x, 190, Pal(1));
  p6.Point(2, 2, Pal(15));
}

void Form4::ShowReplaySummary() {
  const FedPage& page = *page_;
  // Band maxima of the page's mean spectra, as the block analysis forms them.
  auto state = std::make_unique<FeedbackBlockState>();
  // The stored mean spectra take the place of a block's spectrum in a temporary state, so the
  // maxima follow the same rules as live ones and the run's own state is not touched.
  for (int c : {1, 2})
    for (int k = 1; k <= kBarLines; ++k) state->BlockSpectrum[c][k] = FixedDecimal::FromFloat(page.meanSpectrum[c][k]);
  ComputeBandMaxima(*state);
  ShowBandMaxima(state->BandMaxima);
  const int n = page.Blocks();
  FixedDecimal sync, value;
  // Starts at 1 because slot 0 is not a block and would distort the mean.
  for (int t = 1; t <= n; ++t) {
    sync += page.synchronyValues[t];
    value += FixedDecimal::FromFloat(page.feedbackValues[t]);
  }
  auto cutMean = [n](FixedDecimal sum) {
    // Cuts down to one decimal instead of rounding: 12.37 becomes 12.3, and -12.37 becomes -12.4
    // because Floor goes downwards. A page without blocks gives 0.
    return n > 0 ? static_cast<double>((sum / FixedDecimal(n)).TimesInt(10).Floor()) / 10.0 : 0.0;
  };
  const double meanSync = cutMean(sync);
  double meanValue = cutMean(value);
  // A page whose protocol is not recognised falls back to the mean of its feedback values.
  const ReplayMean rule = page.protocol ? RowOf(*page.protocol).replayMean : ReplayMean::Values;
  const int band = rule == ReplayMean::AlphaMaxima ? 2 : rule == ReplayMean::ThetaMaxima ? 1 : -1;
  // For the alpha and theta rules the value shown is the average of the two channels' maxima in
  // that band, for example 12 and 9 give 10.5, and it replaces the mean computed above.
  if (band >= 0) meanValue = ((state->BandMaxima[1][band] + state->BandMaxima[2][band]) / FixedDecimal(2)).ToDouble();
  pictures_[5]->Box(3, 166, 150, 195, Qt::white, true);
  pictures_[5]->PrintAt(3, 166, tr("Syncro media fra emisferi= ") + Joined(meanSync));
  // The protocol's name as the page stores it, never translated.
  pictures_[6]->PrintAt(2, 2, QString::fromStdString(page.protocolName) + tr("  Valore medio=") + Joined(meanValue) + " uV");
}

}  // namespace velqor
