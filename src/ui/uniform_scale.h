#pragma once
// A window laid out at one design size, shown at any size: every control's place and
// font are kept as designed and drawn at a uniform factor, centred in the client area.
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

namespace velqor {

class UniformScale {
 public:
  // Records the places and fonts of the window's controls as they are now (the design).
  void Capture(QWidget* window, QSize designClient);
  bool Captured() const { return window_ != nullptr; }
  QSize DesignClient() const { return design_; }
  // The factor that fits the design into `client`, keeping its proportions.
  double FactorFor(QSize client) const;
  // Lays the controls out at `factor`, the design centred in `client`. Controls made
  // after the capture are taken as laid out at the design size.
  void Apply(double factor, QSize client);
  double Factor() const { return factor_; }

 private:
  struct Control {
    QPointer<QWidget> widget;
    QRect place;
    bool ownFont;
    QFont font;
  };
  void Record(QWidget* widget);
  void RecordChildren(QWidget* parent);
  bool Known(const QWidget* widget) const;

  QWidget* window_ = nullptr;
  QSize design_;
  QFont windowFont_;
  std::vector<Control> controls_;
  double factor_ = 1;
};

// A plain container (a frame, a group box, a bare widget) whose children are placed by
// the window's own layout, not by the container.
bool IsPlainContainer(const QWidget* w);

// A font drawn `factor` times its size.
QFont ScaledFont(QFont font, double factor);

}  // namespace velqor
