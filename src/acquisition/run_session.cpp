/*
 * Drives an instrument window's run through a single timer and a single stored step. Link opens
 * the port and ends in onLinked or onNotStarted; from there the window calls NextBlock, which
 * pauses, sends the request, waits the interval and starts the read. The samples go straight into
 * the window's block, and Deliver then hands the outcome to onBlock, where the window chooses the
 * next step. Configure has to come before Link, as it puts the window's own link in place of the
 * constructor's. Stop and close requests are only flags here, looked at through RunEnding; EndRun
 * is what cancels a pending step.
 */
#include "acquisition/run_session.h"

#include <QCoreApplication>

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

#include "analysis/sample_block.h"
#include "platform/dialogs.h"
#include "platform/time_scale.h"
#include "ui/drawing_surface.h"
#include "ui/file_text.h"
#include "ui/palette_color.h"
#include "ui/services.h"

namespace velqor {

RunSession::RunSession(Services& services, QWidget* window) : services_(services), window_(window) {
  stepTimer_.setSingleShot(true);
  stepTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&stepTimer_, &QTimer::timeout, [this] {
    if (!afterStep_) return;
    // Taken out and cleared before it runs, because the step may itself call Pause or RequestBlock
    // and store the next one; clearing afterwards would wipe that and the run would stall. The
    // same holds for the state.
    const std::function<void()> step = std::move(afterStep_);
    afterStep_ = nullptr;
    state_ = State::Idle;  // the step sets the next state
    step();
  });
  // A link exists from the start, so that Variant and SetPortNumber, which use the pointer
  // unchecked, can be called before Configure.
  link_ = std::make_unique<InstrumentLink>(services_, VariantFor(LinkWindow::PortTest));
}

RunSession::~RunSession() = default;

void RunSession::Configure(LinkWindow window, const LinkDrawings& drawings, int portNumber, SampleBlock* block) {
  link_ = std::make_unique<InstrumentLink>(services_, VariantFor(window));
  link_->SetPortNumber(portNumber);
  drawings_ = drawings;
  block_ = block;
}

bool RunSession::RunEnding() const {
  return requests_.stop || requests_.close || (runEnding && runEnding());
}

void RunSession::Link() {
  stepTimer_.stop();
  afterStep_ = nullptr;
  // A repeated opening comes through here too, so LinkOk does not go on reporting an earlier
  // success while the new test runs.
  linkOk_ = false;
  state_ = State::Linking;
  DrawWaitingText();
  link_->BeginOpen([this] { return RunEnding(); }, [this](InstrumentLink::OpenOutcome o) { OpenOutcome(o); });
}

void RunSession::OpenOutcome(InstrumentLink::OpenOutcome outcome) {
  const LinkVariant& variant = Variant();
  auto notStarted = [this] {
    // Idle comes before the callback, so the window finds Active() false and may start a new Link
    // from inside it.
    state_ = State::Idle;
    if (onNotStarted) onNotStarted();
  };
  switch (outcome) {
    case InstrumentLink::OpenOutcome::Linked:
      linkOk_ = true;
      state_ = State::Idle;
      DrawAfterLink();
      if (onLinked) onLinked();
      return;
    case InstrumentLink::OpenOutcome::PortError:
    case InstrumentLink::OpenOutcome::PortBusy: {
      const bool busy = outcome == InstrumentLink::OpenOutcome::PortBusy;
      if (!variant.openErrorText.isEmpty() && services_.dialogs)
        services_.dialogs->Message(window_, LinkWords(busy ? QString(kPortBusyText) : variant.openErrorText),
                                   MsgButtons::Ok, MsgIcon::Critical, LinkWords(variant.openErrorTitle));
      // A port another program holds is freed by closing that program: no reason to
      // end this one.
      if (variant.openErrorEndsProgram && !busy) services_.EndProgram();
      return notStarted();
    }
    case InstrumentLink::OpenOutcome::Abandoned:
      return notStarted();  // Stop pressed while the link was set up: the window starts nothing
    case InstrumentLink::OpenOutcome::NoLink:
      break;
  }
  // Only NoLink gets this far. A stop or close asked for meanwhile skips the box, whose Cancel
  // would end the program.
  if (!variant.linkFailureBox || RunEnding()) return notStarted();
  const MsgResult r = services_.dialogs ? services_.dialogs->Message(window_, LinkWords(kLinkFailureText), MsgButtons::OkCancel,
                                                                     MsgIcon::None, LinkWords(variant.linkFailureTitle))
                                        : MsgResult::Cancel;
  if (r != MsgResult::Ok) {
    services_.EndProgram();
    return notStarted();
  }
  // OK repeats the whole opening.
  link_->ClosePort();
  Link();
}

void RunSession::Pause(double ms, std::function<void()> then) {
  state_ = State::Pausing;
  afterStep_ = std::move(then);
  // Without a time service the delay is 0, yet the step still runs from the event loop and not
  // inside this call.
  stepMs_ = services_.time ? services_.time->ScaledMs(ms) : 0;
  stepTimer_.start(stepMs_);
}

void RunSession::RequestBlock(int intervalMs, std::function<void()> instead) {
  // Sent before the timer starts, so the interval counts from the request.
  link_->SendRequest();
  state_ = State::Waiting;
  afterStep_ = instead ? std::move(instead) : [this] { ReadAnswer(); };
  stepMs_ = services_.time ? services_.time->ScaledMs(intervalMs) : 0;
  stepTimer_.start(stepMs_);
}

RunSession::HeldSteps::HeldSteps(RunSession& session) : session_(session), held_(session.stepTimer_.isActive()) {
  // Stopping the timer leaves afterStep_ and stepMs_ as they are, which is all the destructor
  // needs to start the step again.
  session_.stepTimer_.stop();
}

RunSession::HeldSteps::~HeldSteps() {
  // An EndRun or CloseLink while the step was held has emptied afterStep_, and then nothing
  // restarts. Otherwise the full time runs again: a step of 990 ms held after 600 takes another
  // 990.
  if (held_ && session_.afterStep_) session_.stepTimer_.start(session_.stepMs_);
}

void RunSession::NextBlock(double pauseMs, int intervalMs, std::function<void()> instead) {
  // The lambda is mutable so that `instead` can be moved on; in a const one std::move would only
  // copy it.
  Pause(pauseMs, [this, intervalMs, instead = std::move(instead)]() mutable { RequestBlock(intervalMs, std::move(instead)); });
}

void RunSession::ReadAnswer() {
  state_ = State::Reading;
  // The pointer is copied for this read, so a later Configure does not redirect its samples. With
  // no block set they are dropped; a set block must outlive the read.
  SampleBlock* block = block_;
  link_->BeginRead([block](int i, int c, float v) { if (block) (*block)(i, c) = v; },
                   [this](InstrumentLink::BlockOutcome o) { AnswerRead(o); });
}

void RunSession::AnswerRead(InstrumentLink::BlockOutcome outcome) {
  if (outcome == InstrumentLink::BlockOutcome::Read) return Deliver(BlockOutcome::Read);
  const LinkVariant& variant = Variant();
  // The stop command goes out before the box, which may stay open for any time; OK therefore needs
  // a new request below.
  link_->SendStop();
  // Stop (or a close) asked for while the instrument stays silent ends the run here,
  // without a box that would only bring the same wait back.
  if (RunEnding()) return Deliver(BlockOutcome::Stopped);
  const MsgResult r = services_.dialogs ? services_.dialogs->Message(window_, LinkWords(variant.timeoutText), MsgButtons::OkCancel,
                                                                     variant.timeoutIcon, LinkWords(variant.timeoutTitle))
                                        : MsgResult::Cancel;
  if (variant.beepAfterTimeoutBox) QApplication::beep();
  if (r != MsgResult::Ok) {
    services_.EndProgram();
    return Deliver(BlockOutcome::ProgramEnded);
  }
  // A cable pulled and put back: the lost port is opened again for the new request.
  link_->ReopenIfLost();
  link_->SendRequest();
  // With RequestOnly the window gets control back while the new request is still unanswered, and
  // has to arrange the next step itself. Other variants read at once, with no interval before it.
  if (variant.afterTimeoutOk == LinkVariant::AfterTimeoutOk::RequestOnly) return Deliver(BlockOutcome::RequestedAgain);
  ReadAnswer();
}

void RunSession::Deliver(BlockOutcome outcome) {
  // Idle is set first because onBlock usually begins the next pause or request; set afterwards, it
  // would overwrite that state.
  state_ = State::Idle;
  if (onBlock) onBlock(outcome);
}

void RunSession::Ask(bool Requests::*request) {
  // The flag is set before the wake, since the opening that wakes asks RunEnding and must find it.
  requests_.*request = true;
  // An opening in progress looks at once whether it is to end.
  if (services_.time) services_.time->Wake();
}

void RunSession::EndRun() {
  stepTimer_.stop();
  afterStep_ = nullptr;
  link_->CancelStep();
  link_->SendStop();
  state_ = State::Idle;
}

void RunSession::CloseLink() {
  stepTimer_.stop();
  afterStep_ = nullptr;
  link_->Close();
  state_ = State::Idle;
}

void RunSession::TakeRunNames(QLineEdit* nameBox, QLineEdit* subjectBox) {
  nameBox_ = nameBox;
  subjectBox_ = subjectBox;
  // Copied here, so the run's file name and subject no longer depend on the boxes. The box
  // pointers are kept for ReleaseNames and must stay valid until then.
  runName_ = NameOnDisk(nameBox->text());
  runSubject_ = FileText(subjectBox->text());
  nameBox->setReadOnly(true);
  subjectBox->setReadOnly(true);
}

void RunSession::ReleaseNames() {
  if (nameBox_) nameBox_->setReadOnly(false);
  if (subjectBox_) subjectBox_->setReadOnly(false);
}

bool RunSession::CloseWhenEnded() {
  requests_.close = true;
  if (services_.time) services_.time->Wake();
  // Only a run between BeginRun and RunEnded makes the close wait; otherwise false tells the
  // caller that it can close now.
  closeWaits_ = inRun_;
  return closeWaits_;
}

void RunSession::RunEnded() {
  inRun_ = false;
  // ClosePending gives false from here on, so a window that closes itself at the run's end has to
  // ask it before calling RunEnded.
  closeWaits_ = false;
  ReleaseNames();
  if (!pendingStart_) return;
  // From the event loop, once the step that ended the run has returned.
  if (window_) QTimer::singleShot(0, window_.data(), std::move(pendingStart_));
  // A moved-from std::function has no specified content, so it is emptied by hand. This also drops
  // the waiting Start when the window is already gone.
  pendingStart_ = nullptr;
}

void RunSession::DrawWaitingText() {
  DrawingSurface* box = drawings_.traces;
  if (!box) return;
  switch (Variant().waitingTextPlace) {
    case LinkVariant::WaitingText::AtTopLeftOfTraces:
      // The box is also the window's message area: what a run or a file left there
      // ("Fine della registrazione!", a file's name) goes, not printed over.
      box->Clear();
      box->Point(2, 2, PaletteQColor(15));
      box->Print(LinkWords(Variant().waitingText));
      break;
    case LinkVariant::WaitingText::AtPrintPosition:
      box->Print(LinkWords(Variant().waitingText));
      break;
    case LinkVariant::WaitingText::None:
      break;
  }
}

// Called before onLinked, so what the window draws at the start of its run comes after this and is
// not cleared by it.
void RunSession::DrawAfterLink() {
  if (!Variant().drawAfterLink) return;
  if (DrawingSurface* box = drawings_.traces) {
    box->Clear();
    box->Line(1, 128, 258, 128, PaletteQColor(2));
  }
  if (DrawingSurface* box = drawings_.prompt) {
    box->Point(2, 30, PaletteQColor(15));
    box->Print(QCoreApplication::translate("velqor::RunSession", "Premere Start per cominciare.."));
  }
}

}  // namespace velqor
