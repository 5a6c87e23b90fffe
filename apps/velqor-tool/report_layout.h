#pragma once
// Where the report draws on its A4 page, in tenths of a millimetre (2100 x 2970), and
// its colours: shared by the drawing and the checks of the rendered page.
namespace velqor::report {

struct Box {
  int x, y, w, h;
};

constexpr int kPageWidth = 2100, kPageHeight = 2970;

// Recording: the two mean spectra side by side with the background curve, the band
// values, the synchrony over the blocks, the commentary.
constexpr Box kSpectrumC1{120, 330, 900, 620};
constexpr Box kSpectrumC2{1080, 330, 900, 620};
constexpr Box kBands{120, 1060, 1860, 380};
constexpr Box kSynchrony{120, 1560, 1860, 560};
constexpr Box kCommentary{120, 2220, 1860, 600};

// Feedback recordings: the value against the threshold over the file's time; long
// recordings: the band means and the synchrony over its time; the pages' facts below.
constexpr Box kFeedbackChart{120, 330, 1860, 1300};
constexpr Box kTrendBands{120, 330, 1860, 950};
constexpr Box kTrendSynchrony{120, 1330, 1860, 650};
constexpr Box kFileFacts{120, 2080, 1860, 800};

struct Rgb {
  int r, g, b;
};
constexpr Rgb kChannel1{200, 0, 0};
constexpr Rgb kChannel2{0, 0, 200};
constexpr Rgb kBackgroundCurve{110, 110, 110};
constexpr Rgb kSynchronyLine{0, 128, 128};
constexpr Rgb kThreshold{128, 0, 128};
// Delta (brown), theta (red), alpha (green), beta (blue-violet), as the windows draw them,
// and beta 2 of the long recording.
constexpr Rgb kBandColours[5] = {{139, 69, 19}, {255, 0, 0}, {0, 160, 0}, {90, 0, 200}, {200, 150, 0}};

}  // namespace velqor::report
