// Looking at a page: the numbers, the options, check boxes and scale, the interval
// chosen with the mouse on the chart and its mean values, notes, and printing.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "analysis/fixed_math.h"
#include "common/rounding.h"
#include "longrec/form9.h"
#include "platform/dialogs.h"
#include "ui/file_text.h"
#include "ui/print_window.h"
#include "ui/services.h"

namespace velqor {

// The toggle advances even when no file is being read; only a page being read has its band values
// worked out and printed again.
void Form9::NumerixAction() {
  ++numbersToggle_;
  if (flags_.Reading) {
    ComputeIntervalBandValues();
    PrintBandNumbers();
  }
}

void Form9::NumerixClick() { NumerixAction(); }

// Runs from z1_ to z2_ along the two lowest units of the chart, the same band Picture8MouseDown
// wipes before a new choice.
void Form9::DrawIntervalStrip() { pictures_[8]->Box(z1_, 198, z2_, 200, Pal(12), true); }

// Serves both option buttons, since ComputeIntervalBandValues looks at Option2 itself to choose
// between peak and mean. The values are computed before they are printed, and the strip is drawn
// after the trend page so that it lies on top.
void Form9::Option1Click() {
  if (!flags_.Reading) return;
  DrawAverageSpectra();
  DrawTrendPage();
  ComputeIntervalBandValues();
  PrintBandNumbers();
  DrawIntervalStrip();
}

void Form9::Option2Click() { Option1Click(); }

void Form9::CheckClick() {
  if (!flags_.Reading) return;
  DrawTrendPage();
  ComputeIntervalBandValues();
  PrintBandNumbers();
}

// The new scale is stored before anything is drawn. The amplitude scales follow it even with no
// page open; the spectra, numbers and trends are redrawn only while reading.
void Form9::HScroll1Change(int value) {
  scale_ = static_cast<int16_t>(value);
  Label4->setText(tr("Scala EEG uV=") + QString::fromStdString(CaptionText(value)));
  DrawAmplitudeScales();
  if (flags_.Reading) {
    DrawAverageSpectra();
    ComputeIntervalBandValues();
    PrintBandNumbers();
    DrawTrendPage();
  }
}

void Form9::AverageInterval() {
  LongRecordingStores& st = *stores_;
  const int first = intervalFirst_, last = intervalLast_;
  // Both ends count: records 3 to 7 make n = 5. An interval left empty gives n below 1; the loops
  // then add nothing and the means become zero instead of a division by zero.
  const int n = last - first + 1;
  for (int c = 1; c <= instrument::kChannels; ++c)
    for (int line = 1; line <= kBandLines; ++line) {
      FixedDecimal sum;
      for (int r = first; r <= last; ++r) sum += ToFixed(page_->spectra[c][line][r]);
      st.PageMeanSpectrum[c][line] = n >= 1 ? Divided(sum, n) : FixedDecimal();
    }
  FixedDecimal sum;
  for (int r = first; r <= last; ++r) sum += st.TrendTable[r][1];
  // Column 1 of the trend table gives the synchrony: a sum of 12.7 over 5 records is 2.54, kept as
  // 2.5.
  st.CurrentSynchrony = n >= 1 ? static_cast<float>(CutToOneDecimal(sum.ToDouble() / n)) : 0.0f;
}

// Works from PageMeanSpectrum, so AverageInterval must have run first for a new interval. With
// lines of 4.2, 6.1 and 5.0 in a band of three, the peak is 6.1 and the mean 15.3 / 3 = 5.1.
void Form9::ComputeIntervalBandValues() {
  const bool peaks = Option2->isChecked();
  for (int c = 1; c <= instrument::kChannels; ++c)
    for (int b = 0; b < kLongRecordingBandCount; ++b) {
      const LongBandLines& band = kLongRecordingBands[b];
      FixedDecimal peak, sum;
      for (int k = band.first; k <= band.last; ++k) {
        const FixedDecimal v = stores_->PageMeanSpectrum[c][k];
        if (v > peak) peak = v;
        sum += v;
      }
      displayed_[c][b] = static_cast<float>(CutFixedToOneDecimal(peaks ? peak : Divided(sum, band.count)));
    }
  heading_ = peaks ? tr("Valori max") : tr("Valori medi");
}

// The chart has one unit a tick, so the mouse's x, rounded down, serves directly as a record
// number.
void Form9::Picture8MouseDown(double x, double) {
  if (!pageLoaded_) return;
  z1_ = static_cast<int16_t>(std::floor(x));
  dragging_ = true;
  pictures_[8]->Box(0, 198, 300, 200, Pal(15), true);
}

void Form9::Picture8MouseMove(double x, double) {
  if (!pageLoaded_ || !dragging_) return;
  z2_ = static_cast<int16_t>(std::floor(x));
  DrawIntervalStrip();
}

void Form9::Picture8MouseUp(double x, double) {
  if (!pageLoaded_ || !dragging_) return;
  z2_ = static_cast<int16_t>(std::floor(x));
  dragging_ = false;
  // A drag to the left is turned round before the ends are limited: 120 to 80 becomes 80 to 120,
  // and -3 to 310 on a page of 250 records becomes 1 to 250. A drag wholly past the last record,
  // 260 to 280, ends as 260 to 250, which AverageInterval takes as empty.
  if (z2_ < z1_) std::swap(z1_, z2_);
  if (z1_ < 1) z1_ = 1;
  if (z2_ > pageRecords_) z2_ = static_cast<int16_t>(pageRecords_);
  intervalFirst_ = z1_;
  intervalLast_ = z2_;
  Label6->setText("Z1=" + QString::fromStdString(CaptionText(int{z1_})) +
                  "  Z2=" + QString::fromStdString(CaptionText(int{z2_})));
  // The means come first, because the band values are taken from them.
  AverageInterval();
  DrawAverageSpectra();
  ComputeIntervalBandValues();
  PrintBandNumbers();
  DrawTrendPage();
  DrawIntervalStrip();
}

void Form9::Notax1Click() {
  if (flags_.Reading) return;
  Text3->setEnabled(true);
  Text3->setStyleSheet(QString("background-color: %1;").arg(Pal(14).name()));
  Text3->clear();
  Text3->setFocus();
  Label6->setText(tr("Scrivi una nota poi premi Invio"));
}

// An empty line leaves the box open for typing. The note waits in run_ for the next record, and
// another one entered before then replaces it.
void Form9::Text3Enter() {
  if (Text3->text().isEmpty()) return;
  run_.TypeNote(FileText(Text3->text()));
  Text3->clear();
  Text3->setStyleSheet(QString("background-color: %1;").arg(Pal(15).name()));
  Text3->setEnabled(false);
}

void Form9::NotexClick() {
  if (!flags_.Reading) {
    services_.dialogs->Message(this, tr("Attivo in lettura files!"));
    return;
  }
  pictures_[8]->setFocus();
  // Each click steps to the next note and, past the last, returns to the first: with three notes,
  // the fourth click shows note 1 and takes note 3 as the previous one, whose mark is drawn in the
  // other colour.
  ++noteCursor_;
  int current = 0, previous = 0;
  if (noteCursor_ == 1) {
    current = notes_[1].record;
  } else if (noteCursor_ <= noteCount_) {
    current = notes_[noteCursor_].record;
    previous = notes_[noteCursor_ - 1].record;
  } else {
    noteCursor_ = 1;
    current = notes_[1].record;
    previous = notes_[std::max(noteCount_, 0)].record;
  }
  Text3->setText(ShownText(notes_[noteCursor_].text));
  pictures_[8]->Line(current, 0, current, 5, Pal(12));
  pictures_[8]->Line(previous, 0, previous, 5, Pal(1));
}

void Form9::StampaClick() {
  // Raised before the test, so that a tick finds the request when the window is not printed here;
  // PrintWindow lowers it.
  session_.requests().print = true;
  // During a run, and before the first run has been stopped, the tick prints at its end.
  if (!session_.InRun() && (session_.requests().stop || flags_.Reading)) PrintWindow();
}

void Form9::PrintWindow() {
  PrintRequest request;
  request.confirmation = tr("Accendere la stampante.  Viene stampata l'immagine attuale.");
  request.title = tr("Stampa Immagine");
  request.placeMm = QRectF(10, 3, 190, 145);
  PrintWindowImage(services_, this, request);
  // Lowered whatever came of the printing, so one request asks only once.
  session_.requests().print = false;
}

}  // namespace velqor
