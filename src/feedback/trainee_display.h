#pragma once
// The trainee's own screen: the protocol's value against the threshold as a large bar,
// one calm picture (a sun rising over hills) that grows while the value earns the
// reward, and the session time; nothing else. Moves smoothly at about 30 frames a
// second between the once-a-second blocks, and only while it is shown and a run is on.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

class QScreen;

namespace velqor {

class TraineeDisplay : public QWidget {
  Q_OBJECT
 public:
  explicit TraineeDisplay(QWidget* owner = nullptr);

  // What the next frame draws.
  struct State {
    float value = 0, threshold = 0;  // the latest block's
    double shownValue = 0;           // the bar, easing towards value
    double peak = 0;                 // the highest recent value, slowly forgotten
    bool rewarded = false;
    double growth = 0;  // the picture, 0 (small, low, dim) to 1 (full)
    int sessionSeconds = 0;
  };
  const State& state() const { return state_; }

  // Shown as a normal window, or frameless over the whole of a screen.
  void OpenOn(QScreen* fullScreen);
  // Asked at every frame: the animation stops as soon as the run is off.
  void SetRunningQuery(std::function<bool()> running) { running_ = std::move(running); }
  // A block of the run.
  void ShowBlock(float value, float threshold, bool rewarded, int sessionSeconds);
  // Moves the bar and the picture on by this many seconds.
  void Animate(double seconds);
  bool Animating() const { return frameTimer_.isActive(); }
  // The picture's growth in the steps it is drawn with: the sun's place and size, and
  // the colours of the sky, the sun and the hills.
  static constexpr int kSunSteps = 240, kColourSteps = 24;

  // The bar's full height in the value's units: twice the threshold, or more when the
  // recent values rise above that, so that the bar never sits pinned at the top.
  double ScaleTop() const;
  // Pixel row of the threshold line.
  int ThresholdY() const;
  // Pixel geometry of the bar's area and of the picture's area.
  QRect BarArea() const;
  QRect PictureArea() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // What a frame shows, in pixels and steps: a frame repaints only the parts whose look
  // changed (the bar most frames, the sun's square while it rises, the whole picture when
  // its colours brighten), so a settled display costs next to nothing.
  struct Look {
    QSize size;
    int barTop = 0, thresholdY = 0, sunStep = 0, colourStep = 0, seconds = 0;
    bool rewarded = false;
  };
  Look CurrentLook() const;
  int BarTop() const;
  QRect BarRegion() const;
  QRect SunRect(int sunStep) const;
  QRect ClockRect() const;
  void StartFramesIfRunning();
  void Frame();
  void DrawBar(class QPainter& p) const;
  void DrawPicture(class QPainter& p, const Look& look) const;

  State state_;
  std::function<bool()> running_;
  QTimer frameTimer_;
  QElapsedTimer sinceFrame_;
  Look scheduled_;  // what the last frame asked to be painted
};

}  // namespace velqor
