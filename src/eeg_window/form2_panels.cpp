// The analysis window's results: spectra with their band colours and mean curves,
// the numeric panel, the coherence by frequency, the synchrony over the record and
// the mains label.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>

#include "analysis/bands.h"
#include "analysis/mains_filter.h"
#include "common/fixed_decimal.h"
#include "common/instrument.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "eeg_window/form2.h"
#include "ui/file_text.h"

namespace velqor {
namespace {

// x coordinates are rounded half to even, then kept within the box where asked.
double X(double x) { return static_cast<double>(Rounded(x)); }
double AtLeast1(double x) { return x < 1 ? 1 : x; }
double AtMost258(double x) { return x > 258 ? 258 : x; }

// The spectrum and coherence boxes give the band lines their 256 units of height, line 1
// at the bottom: line k at y = 258 − pitch × k, its bar two units high.
constexpr int kLineBoxUnits = 256;
// Integer division: if kBandLines did not divide 256, the remainder would be left empty above the
// top line.
constexpr int kLinePitch = kLineBoxUnits / kBandLines;
constexpr int LineY(int k) { return kLineBoxUnits + 2 - kLinePitch * k; }

}  // namespace

// Clears both boxes, so curves, channel labels and the numeric panel must be drawn after it. Bars
// too long for a box are cut at its edge.
void Form2::DrawSpectrumBars(const ChannelLines& c1, const ChannelLines& c2, double s, double leftBase) {
  DrawingSurface* p3 = pictures_[3];
  DrawingSurface* p4 = pictures_[4];
  p3->Clear();
  DrawSpectrumGrid(p3);
  for (int k = 1; k <= kBandLines; ++k)
    p3->Box(258, LineY(k), AtLeast1(X(leftBase - s * c1[k])), LineY(k) + 2, Pal(BandColourOfLine(k)), true);
  p4->Clear();
  DrawSpectrumGrid(p4);
  for (int k = 1; k <= kBandLines; ++k)
    p4->Box(0, LineY(k), AtMost258(X(s * c2[k] + 1)), LineY(k) + 2, Pal(BandColourOfLine(k)), true);
}

void Form2::DrawSpectrumCurves(const std::function<double(int, int)>& length, double leftBase, int firstLine,
                               const QColor& color) {
  for (int k = firstLine; k <= kBandLines; ++k) {
    pictures_[3]->Line(AtLeast1(X(leftBase - length(1, k - 1))), LineY(k - 1), AtLeast1(X(leftBase - length(1, k))),
                       LineY(k), color);
    pictures_[4]->Line(AtMost258(X(length(2, k - 1))), LineY(k - 1), AtMost258(X(length(2, k))), LineY(k), color);
  }
}

void Form2::LabelSpectra() {
  pictures_[3]->Point(3, 1, Pal(15));
  pictures_[3]->Print("C1");
  pictures_[4]->Point(220, 1, Pal(15));
  pictures_[4]->Print("C2");
}

// Serves the live run and the review. With results ready, the spectrum of block blockCount_ is
// first copied from the store into BlockSpectrum, so the bands and bars below work the same way in
// both cases. The mean curve comes from MeanSpectrum as it stands.
void Form2::DrawBlockPanels(bool withBlockBands) {
  AnalysisStores& st = *stores_;
  // At scale 100 this gives 2.5 units per microvolt: a value of 50 is 125 units long, so its bar
  // ends at x 255 − 125 = 130 in box 3 and at 126 in box 4.
  const double s = FixedDecimal::FromDouble(250.0 / eegScale_).ToDouble();
  if (flags_.ResultsReady && blockCount_ >= 1) {
    for (int c = 1; c <= instrument::kChannels; ++c)
      for (int k = 1; k <= kBandLines; ++k) st.BlockSpectrum[c][k] = st.SpectrumStore[blockCount_][c][k];
  }
  if (withBlockBands) ComputeBlockBands(st.BlockSpectrum, st.BandValues);

  DrawSpectrumBars(st.BlockSpectrum[1], st.BlockSpectrum[2], s, 255);
  DrawSpectrumCurves([&](int c, int k) { return s * st.MeanSpectrum[c][k]; }, 256, 2, Pal(1));
  LabelSpectra();

  if (!FileOpen()) SetMainsLabel();
  Label5->setText(tr("Tempo=%1 secondi").arg(QString::fromStdString(CaptionText(blockCount_ * instrument::kAnalysisLiveSecondsPerBlock))));

  if (flags_.ResultsReady) {
    // The record with a cursor on the block shown.
    RedrawSynchrony(blockTotal_);
    PrintSynchronyBox(470, 580, tr("Syncro = ") + Box(st.SynchronyValues[blockCount_]));
    for (const RecordingNote& n : notes_)
      if (n.block == blockCount_) {
        // Several notes can share a block; the first in the list is the one shown.
        Text1->setText(ShownText(n.text));
        break;
      }
    // Drawn after RedrawSynchrony, which clears the box and with it the cursor of the block shown
    // before.
    pictures_[6]->Line(3 * blockCount_, 1, 3 * blockCount_, 200, Pal(11));
  }
  DrawNumericPanel();
}

// Bars and curve both come from MeanSpectrum, so the curve follows the bar ends. The band values
// are not computed here: DrawNumericPanel prints what BandValues already holds, so they must be
// filled beforehand.
void Form2::DrawIntervalPanels() {
  AnalysisStores& st = *stores_;
  // Kept as a FixedDecimal as well, because the background curve is multiplied in that type before
  // it becomes a double.
  const FixedDecimal sf = FixedDecimal::FromDouble(254.0 / eegScale_);
  const double s = sf.ToDouble();
  DrawSpectrumBars(st.MeanSpectrum[1], st.MeanSpectrum[2], s, 257);
  DrawSpectrumCurves([&](int c, int k) { return s * st.MeanSpectrum[c][k]; }, 258, 1, Pal(1));
  if (Check1->isChecked()) {
    // The background curve's lengths are FixedDecimal products; line 0 counts as 0.
    DrawSpectrumCurves(
        [&](int c, int k) { return k == 0 ? 0.0 : (sf * st.BackgroundCurve[c][k]).ToDouble(); }, 258, 1, Pal(2));
  }
  LabelSpectra();
  DrawNumericPanel();
}

void Form2::DrawNumericPanel() {
  const BandTable& b = stores_->BandValues;
  // Each band's entries hold the means of channels 1 and 2 first, then their maxima; the offset
  // skips the means, so with two channels the maxima are entries 3 and 4.
  const int o = Option1->isChecked() ? 0 : instrument::kChannels;
  const QString heading = Option1->isChecked() ? tr("Valori numerici medi") : tr("Valori numerici max");
  const char* leftLabels[] = {QT_TR_NOOP("Delta(marrone)="), QT_TR_NOOP("Theta(rosso)="), QT_TR_NOOP("Alfa(verde)="),
                              QT_TR_NOOP("Beta(blu-viola)=")};
  const char* rightLabels[] = {QT_TR_NOOP("Delta="), QT_TR_NOOP("Theta="), QT_TR_NOOP("Alfa="), QT_TR_NOOP("Beta=")};
  struct Side { DrawingSurface* box; double x; const char* const* labels; int entry; };
  for (const Side& side : {Side{pictures_[3], 5, leftLabels, 1 + o}, Side{pictures_[4], 170, rightLabels, 2 + o}}) {
    side.box->Point(side.x, 15, Pal(15));
    side.box->Print(heading);
    for (int band = 0; band < 4; ++band) {
      // The four rows stand at y 40, 55, 70 and 85, below the heading at 15.
      const double y = 40 + 15 * band;
      side.box->Point(side.x, y, side.box->ForeColor());
      side.box->Print(tr(side.labels[band]) + Box(b[band][side.entry]) + "uV");
    }
  }
}

// Coherence 0 lies at x 100, with 100 at the left edge and −100 at x 200, matching the scale
// printed by DrawLayout. The first segment starts from entry 0 of MeanCoherence.
void Form2::DrawCoherenceChart() {
  DrawingSurface* p5 = pictures_[5];
  p5->Clear();
  for (int y = 1; y <= 256; y += 8) p5->Point(100, y, Pal(1));
  for (int y = 16; y <= 256; y += 40)
    for (int x = 1; x <= 200; x += 10) p5->Point(x, y, Pal(1));
  const auto& mc = stores_->MeanCoherence;
  for (int k = 1; k <= kBandLines; ++k) p5->Line(X(100 - mc[k - 1]), LineY(k - 1), X(100 - mc[k]), LineY(k), Pal(1));
}

// Clears nothing itself. At 3 units a block the 720 units cover 240 blocks, with a tick every 24.
// The dotted rows at y 50, 100 and 150 mark synchrony 50, 0 and −50.
void Form2::DrawSynchronyBackground() {
  DrawingSurface* p6 = pictures_[6];
  for (int x = 0; x <= 720; x += 72) p6->Line(x, 200, x, 190, Pal(1));
  for (int x = 0; x <= 720; x += 12) {
    p6->Point(x, 50, Pal(1));
    p6->Point(x, 150, Pal(1));
  }
  for (int i = 0; i <= 100; ++i) p6->Point(7.2 * i, 100, Pal(1));
}

// Block k is the segment ending at x 3k, and the first one starts from zero synchrony: a first
// value of 40 draws from (0, 100) to (3, 60). A lastBlock of 0 leaves just the background.
void Form2::RedrawSynchrony(int lastBlock) {
  pictures_[6]->Clear();
  DrawSynchronyBackground();
  const auto& sv = stores_->SynchronyValues;
  for (int k = 1; k <= lastBlock; ++k)
    pictures_[6]->Line(3 * (k - 1), X(100 - (k == 1 ? 0.0 : sv[k - 1])), 3 * k, X(100 - sv[k]), Pal(1));
}

// The filled box covers the text printed there before, which would otherwise show through the new
// one.
void Form2::PrintSynchronyBox(double left, double right, const QString& text) {
  DrawingSurface* p6 = pictures_[6];
  p6->Box(left, 170, right, 190, Pal(15), true);
  p6->Point(left, 170, Pal(15));
  p6->Print(text);
}

// Redraws the whole curve up to the current block. This also wipes the note markers, which are not
// drawn again here.
void Form2::DrawSynchronyChart() {
  RedrawSynchrony(blockCount_);
  PrintSynchronyBox(470, 600, tr("Syncro = ") + Box(stores_->SynchronyValues[blockCount_]));
}

void Form2::DrawNoteMarkers() {
  for (const RecordingNote& n : notes_) pictures_[6]->Line(3.0 * n.block, 1, 3.0 * n.block, 13, Pal(12));
}

// The markers come last because RedrawSynchrony clears the box.
void Form2::DrawRecordSynchrony() {
  RedrawSynchrony(blockTotal_);
  PrintSynchronyBox(470, 580, tr("Syncro media= ") + Box(RecordSynchronyMean(*stores_, blockTotal_)));
  DrawNoteMarkers();
}

void Form2::DrawIntervalSynchronyBox() { PrintSynchronyBox(450, 580, tr("Syncro=") + Box(stores_->SynchronyMean)); }

void Form2::SetMainsLabel() {
  const auto word = [](FixedDecimal level) {
    switch (instrument::kAnalysisMainsClasses.Of(level)) {
      case instrument::MainsClass::Low: return tr("=basso  ");
      case instrument::MainsClass::Middle: return tr("=medio  ");
      // High leaves the switch for the return below, which gives the lambda a result on every
      // path.
      case instrument::MainsClass::High: break;
    }
    return tr("=alto!  ");
  };
  const auto& m = stores_->MainsLevel;
  // Shown on two lines; the suite's boxes join lines with a carriage return.
  Label10->setText(tr("     Disturbo a  50Hz\nC 1%1C 2%2").arg(word(m[1]), word(m[2])));
}

}  // namespace velqor
