/*
 * Ties a button's menu, a trainee display and the feedback window together. Choosing a menu entry
 * opens the display, or moves the one already open. Each BlockProcessed signal of the form passes
 * the current block's value, threshold and reward to it, and hiding the form closes it. The
 * display deletes itself on closing, so display_ is a QPointer that turns null and is tested
 * before use.
 */
#include "feedback/trainee_display_control.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "feedback/form4.h"
#include "feedback/trainee_display.h"

namespace velqor {
namespace {

class TraineeDisplayControl : public QObject {
 public:
  // The form is the parent and deletes this object, so the form_ reference stays valid for its
  // lifetime.
  TraineeDisplayControl(Form4& form, QPushButton* button) : QObject(&form), form_(form), menu_(new QMenu(button)) {
    button->setMenu(menu_);
    connect(menu_, &QMenu::aboutToShow, this, &TraineeDisplayControl::FillMenu);
    FillMenu();
    connect(&form_, &Form4::BlockProcessed, this, &TraineeDisplayControl::FeedBlock);
    form_.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The display goes with the window (a minimised window stays open).
    if (watched == &form_ && event->type() == QEvent::Hide && !event->spontaneous() && display_) display_->close();
    return QObject::eventFilter(watched, event);
  }

 private:
  // Runs again each time the menu is about to open, so the entries match the screens connected at
  // that moment.
  void FillMenu() {
    menu_->clear();
    menu_->addAction(Form4::tr("In una finestra"), this, [this] { Open(nullptr); });
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
      QScreen* screen = screens[i];
      const QString text = Form4::tr("Schermo intero %1 (%2 x %3)")
                               .arg(i + 1)
                               .arg(screen->geometry().width())
                               .arg(screen->geometry().height());
      // A screen can be unplugged while the menu is open; the QPointer is then null and the entry
      // does nothing.
      menu_->addAction(text, this, [this, screen = QPointer<QScreen>(screen)] {
        if (screen) Open(screen);
      });
    }
  }

  void Open(QScreen* fullScreen) {
    if (!display_) {
      display_ = new TraineeDisplay(&form_);
      display_->setAttribute(Qt::WA_DeleteOnClose);
      display_->SetRunningQuery([this] { return Running(); });
    }
    display_->OpenOn(fullScreen);
  }

  bool Running() const { return form_.flags().Running && !form_.Session().requests().stop; }

  void FeedBlock() {
    if (!display_) return;
    const int block = form_.BlockCounter();
    // Pages count from 1, so the first page adds nothing and each later one adds a full page of
    // blocks.
    const int sessionSeconds = (form_.PageNumber() - 1) * kFeedbackPageBlocks + block;
    display_->ShowBlock(form_.Protocol().FeedbackValues[block], form_.Settings().Threshold,
                        form_.Protocol().Reward.Rewarded != 0, sessionSeconds);
  }

  Form4& form_;
  QMenu* menu_;  // the button's
  QPointer<TraineeDisplay> display_;
};

}  // namespace

QPushButton* AddTraineeDisplayControl(Form4& form, const QRect& place) {
  auto* button = new QPushButton(Form4::tr("Schermo allievo"), &form);
  button->setObjectName("SchermoAllievo");
  button->setGeometry(place);
  // Not kept in a variable because the form owns it.
  new TraineeDisplayControl(form, button);
  return button;
}

}  // namespace velqor
