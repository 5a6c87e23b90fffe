// Form5's threshold by target share and its inhibit bands: each control writes the
// shared settings at once, so the feedback window uses it from its next block.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>

#include "feedback/form5.h"
#include "ui/geometry.h"

namespace velqor {

namespace {

// Serves whole-number and decimal boxes alike. The range stays at Qt's default here, so each
// caller sets its own, and does so before it connects valueChanged.
template <class Spin>
Spin* AddSpin(QWidget* parent, const QString& name, const QString& accessible, const QRect& at) {
  auto* s = new Spin(parent);
  s->setObjectName(name);
  s->setAccessibleName(accessible);
  s->setGeometry(at);
  s->setKeyboardTracking(false);  // a number typed counts once it is whole
  return s;
}

QCheckBox* AddCheck(QWidget* parent, const QString& name, const QString& text, const QRect& at) {
  auto* c = new QCheckBox(text, parent);
  c->setObjectName(name);
  c->setGeometry(at);
  return c;
}

}  // namespace

// Builds the controls and wires them to settings_.Reward, but shows no stored values in them. It
// fills the pointers in reward_ that LoadRewardControls uses, so it has to run first.
void Form5::CreateRewardControls() {
  Frame2 = new QGroupBox(tr("Soglia per quota premiata e inibizioni"), this);
  Frame2->setObjectName("Frame2");
  Frame2->setGeometry(TwipsRect(120, 5580, 9240, 1800));  // its bottom border inside the window's client
  RewardRules& r = reward_;
  r.targetShare = AddCheck(Frame2, "TargetShare", tr("Quota premiata"), TwipsRect(120, 300, 2040, 300));
  r.share = AddSpin<QSpinBox>(Frame2, "TargetShareValue", "Quota premiata in percento", TwipsRect(2280, 270, 1080, 360));
  // The range comes before the connect below: a new spin box stands at 0, and raising it to the
  // minimum of 1 emits valueChanged, which would put 0.01 over the stored share.
  r.share->setRange(1, 99);
  r.share->setSuffix(" %");
  r.window = AddSpin<QSpinBox>(Frame2, "ShareWindow", "Finestra della quota in secondi", TwipsRect(3480, 270, 1080, 360));
  r.window->setRange(5, kFeedbackPageBlocks);
  r.window->setSuffix(" s");
  // clicked follows a user's action and not setChecked, so loading the box does not write to the
  // settings.
  connect(r.targetShare, &QCheckBox::clicked, this, [this](bool on) { settings_.Reward.targetShareOn = on; });
  connect(r.share, QOverload<int>::of(&QSpinBox::valueChanged), this,
          [this](int p) { settings_.Reward.targetShare = static_cast<float>(p) / 100.0f; });
  connect(r.window, QOverload<int>::of(&QSpinBox::valueChanged), this,
          [this](int s) { settings_.Reward.shareWindowSeconds = s; });
  for (int i = 0; i < kInhibitBands; ++i) {
    InhibitControls& c = r.inhibits[i];
    const QString n = QString::number(i + 1);
    // Rows are 600 twips apart: 780, then 1380. The spin boxes (360 high) start 30 above the check
    // boxes (300 high), which puts both on one centre line. The second row ends at 1710 in a frame
    // of 1800, so a third would need a taller frame.
    const int top = 780 + i * 600;
    c.on = AddCheck(Frame2, "Inhibit" + n, tr("Inibizione %1").arg(n), TwipsRect(120, top, 1560, 300));
    c.lower = AddSpin<QSpinBox>(Frame2, "Inhibit" + n + "Low", "Inibizione " + n + " da Hz", TwipsRect(1680, top - 30, 960, 360));
    c.upper = AddSpin<QSpinBox>(Frame2, "Inhibit" + n + "High", "Inibizione " + n + " a Hz", TwipsRect(2700, top - 30, 960, 360));
    for (QSpinBox* s : {c.lower, c.upper}) {
      s->setRange(1, kFeedbackLines);
      s->setSuffix(" Hz");
    }
    c.threshold = AddSpin<QDoubleSpinBox>(Frame2, "Inhibit" + n + "Threshold", "Soglia inibizione " + n,
                                          TwipsRect(3780, top - 30, 1320, 360));
    c.threshold->setRange(0, 999.99);
    c.threshold->setDecimals(2);
    c.baseline = AddCheck(Frame2, "Inhibit" + n + "Baseline", tr("Soglia da baseline al"), TwipsRect(5280, top, 2400, 300));
    c.share = AddSpin<QSpinBox>(Frame2, "Inhibit" + n + "Share", "Quota sotto la soglia di inibizione " + n,
                                TwipsRect(7740, top - 30, 1080, 360));
    c.share->setRange(1, 99);
    c.share->setSuffix(" %");
    // Looks the band up in the shared settings at each call. i is captured by value because the
    // handlers run after the loop has ended.
    auto set = [this, i]() -> InhibitSetting& { return settings_.Reward.inhibits[i]; };
    connect(c.on, &QCheckBox::clicked, this, [set](bool on) { set().on = on; });
    connect(c.baseline, &QCheckBox::clicked, this, [set](bool on) { set().fromBaseline = on; });
    connect(c.lower, QOverload<int>::of(&QSpinBox::valueChanged), this, [set](int hz) { set().lower = static_cast<float>(hz); });
    connect(c.upper, QOverload<int>::of(&QSpinBox::valueChanged), this, [set](int hz) { set().upper = static_cast<float>(hz); });
    connect(c.threshold, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            [set](double v) { set().threshold = static_cast<float>(v); });
    connect(c.share, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [set](int p) { set().share = static_cast<float>(p) / 100.0f; });
  }
}

// Shows the stored settings with the controls' signals blocked. Otherwise setValue would emit
// valueChanged and write the displayed number back: a lower edge of 4.5 Hz shows as 4, and has to
// stay 4.5 in the settings until the user changes the box.
void Form5::LoadRewardControls() {
  const RewardSettings& s = settings_.Reward;
  RewardRules& r = reward_;
  const QSignalBlocker b1(r.targetShare), b2(r.share), b3(r.window);
  r.targetShare->setChecked(s.targetShareOn);
  // Adding 0.5 before the cast rounds to the nearest percent: a float just under 0.65 gives about
  // 65.5 and shows 65, not 64.
  r.share->setValue(static_cast<int>(s.targetShare * 100.0f + 0.5f));
  r.window->setValue(s.shareWindowSeconds);
  for (int i = 0; i < kInhibitBands; ++i) {
    const InhibitSetting& in = s.inhibits[i];
    InhibitControls& c = r.inhibits[i];
    const QSignalBlocker c1(c.on), c2(c.lower), c3(c.upper), c4(c.threshold), c5(c.baseline), c6(c.share);
    c.on->setChecked(in.on);
    c.lower->setValue(static_cast<int>(in.lower));
    c.upper->setValue(static_cast<int>(in.upper));
    c.threshold->setValue(in.threshold);
    c.baseline->setChecked(in.fromBaseline);
    c.share->setValue(static_cast<int>(in.share * 100.0f + 0.5f));
  }
}

}  // namespace velqor
