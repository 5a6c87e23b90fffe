// The threshold line of the feedback chart moved by the trainer: dragged with the mouse
// or stepped with the up and down arrow keys while the chart has the focus. The
// threshold moves by the protocol's step (one unit, as the settings dialog's list) within
// the list's range, and the next block is judged against it, as after a choice in the
// dialog.
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

#include "feedback/form4.h"
#include "ui/drawing_surface.h"

namespace velqor {

namespace {

constexpr double kGrabUnits = 8;  // how near the line a press takes hold of it

class ArrowKeys : public QObject {
 public:
  ArrowKeys(QObject* parent, std::function<void(int)> step) : QObject(parent), step_(std::move(step)) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Up || key == Qt::Key_Down) {
        step_(key == Qt::Key_Up ? 1 : -1);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void(int)> step_;
};

}  // namespace

void Form4::ConnectThresholdLine() {
  DrawingSurface* chart = pictures_[6];
  chart->setFocusPolicy(Qt::StrongFocus);
  chart->setAccessibleDescription("Frecce su e giu': soglia feedback");
  connect(chart, &DrawingSurface::mousePressed, this, [this](double, double y) {
    const double line = 200 - RowOf(settings_.Protocol()).liveScale * settings_.Threshold;
    draggingThreshold_ = std::fabs(y - line) <= kGrabUnits;
  });
  connect(chart, &DrawingSurface::mouseMoved, this, [this](double, double y) {
    if (!draggingThreshold_) return;
    MoveThreshold(static_cast<float>((200 - y) / RowOf(settings_.Protocol()).liveScale));
  });
  connect(chart, &DrawingSurface::mouseReleased, this, [this](double, double) { draggingThreshold_ = false; });
  chart->installEventFilter(new ArrowKeys(chart, [this](int steps) { MoveThreshold(settings_.Threshold + steps); }));
}

void Form4::MoveThreshold(float wanted) {
  if (!Acquiring()) return;  // a page read from a file shows the threshold it was measured with
  const ProtocolRow& row = RowOf(settings_.Protocol());
  const float step = 1.0f;
  const float moved = std::clamp(std::round(wanted / step) * step, step, static_cast<float>(row.thresholdChoices) * step);
  if (moved == settings_.Threshold) return;
  settings_.Threshold = moved;
  DrawFeedbackChart();
  ShowThresholdLine(nullptr);
  if (form5_) form5_->ShowThreshold();
}

}  // namespace velqor
