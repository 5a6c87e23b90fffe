#pragma once
// The run of an instrument window (analysis, feedback, long recording) as one state
// machine: the link set up, then block after block the request, the window's interval,
// the awaited answer, the window's own work on it; the requests a user's buttons make
// (stop, restart, print, close), read by the window at the end of its block; the names
// the run records under, taken at Start; and the orderly end. Nothing waits in a nested
// loop: every step ends in a callback from the event loop (bytes arrived, a timer), so
// no handler of the window ever runs inside another.
//
//   RunSession session_{services, this};
//   session_.Configure(LinkWindow::Feedback, {Picture3, nullptr}, port, &block_);
//   session_.onLinked = [this] { StartPage(); };           // the link test passed
//   session_.onNotStarted = [this] { ... };                // no link, or Stop meanwhile
//   session_.onBlock = [this](BlockOutcome o) { Tick(o); };
//   session_.TakeRunNames(Text2, Text3);  session_.Link();
//   session_.NextBlock(50, 990);  ...  session_.EndRun();
//
// What the user is shown about the link (waiting texts, boxes, retries, the end of the
// program) is presented here, from the window's row of the variant table; the protocol
// below (InstrumentLink) only returns outcomes.
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "device/instrument_link.h"
#include "device/link_variant.h"

class QLineEdit;
class QWidget;

namespace velqor {

struct Services;
struct SampleBlock;
class DrawingSurface;

// The window's picture boxes the link draws in; either may be null.
struct LinkDrawings {
  DrawingSurface* traces = nullptr;  // the waiting text, then the zero line (analysis: Picture1; feedback: Picture3)
  DrawingSurface* prompt = nullptr;  // "Premere Start per cominciare.." (analysis: Picture3)
};

class RunSession {
 public:
  enum class State {
    Idle,     // no run: nothing is asked of the instrument
    Linking,  // the port opens, its lines settle, the link test awaits its reply
    Pausing,  // one of the window's pauses between two steps
    Waiting,  // the request is out and the window's interval runs before the answer is read
    Reading,  // the answer is awaited within the variant's time-out (or its box is open)
  };
  enum class BlockOutcome {
    Read,            // the block is stored
    RequestedAgain,  // time-out, OK: a new request is out, nothing was read (feedback)
    Stopped,         // time-out with a stop or close asked for: the stop command is out, no box
    ProgramEnded,    // time-out, Cancel: the program was asked to end
  };
  // What the user asked for meanwhile; the window reads them at the end of its block.
  struct Requests {
    bool stop = false, restart = false, print = false, close = false;
  };

  RunSession(Services& services, QWidget* window);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // The window's row of the variant table, its drawings, its port and the block the
  // answers are stored in.
  void Configure(LinkWindow window, const LinkDrawings& drawings, int portNumber, SampleBlock* block);
  void SetPortNumber(int number) { link_->SetPortNumber(number); }
  const LinkVariant& Variant() const { return link_->Variant(); }

  std::function<void()> onLinked;                 // the link test passed: the window begins its run
  std::function<void()> onNotStarted;             // no link, a port error, or a stop meanwhile
  std::function<void(BlockOutcome)> onBlock;      // the answer to the block request, as it came out
  // A run is to end: an instrument that stays silent then ends the read without a box,
  // and an opening ends at once. The stop and close requests always count; a window adds
  // its own (a stop pressed before the run began, say).
  std::function<bool()> runEnding;

  State state() const { return state_; }
  // Something of a run is pending: linking, a pause, a request or an answer.
  bool Active() const { return state_ != State::Idle; }
  bool LinkOk() const { return linkOk_; }
  Requests& requests() { return requests_; }
  const Requests& requests() const { return requests_; }
  bool RunEnding() const;

  // Opens the port and runs the link test (Linking), presenting its failures; ends in
  // onLinked or onNotStarted.
  void Link();
  // One of the window's pauses, in milliseconds: `then` runs once it has passed (Pausing).
  void Pause(double ms, std::function<void()> then);
  // The request goes out now; once `intervalMs` have passed the answer is read, or
  // `instead` runs when given (the request before a page's end, which is never read).
  void RequestBlock(int intervalMs, std::function<void()> instead = nullptr);
  // A pause, then the request.
  void NextBlock(double pauseMs, int intervalMs, std::function<void()> instead = nullptr);
  // A stop, restart, print or close request: a stop or close also ends an opening at once.
  void Ask(bool Requests::*request);
  // Ends what is pending (a pause, a request's interval, an awaited answer) without its
  // callback and sends the stop command; Idle.
  void EndRun();
  // At the window's close: RTS and DTR off where the variant says so, then close.
  void CloseLink();
  // Sends the request frame and the stop command as they are, for the window's own steps.
  void SendRequest() { link_->SendRequest(); }
  void SendStop() { link_->SendStop(); }
  // The bytes of the last answer read, as they came.
  const QByteArray& LastAnswer() const { return link_->LastAnswer(); }

  // The names a run records under, taken once: later pages and records go to the same
  // file and subject, and the boxes take no typing until the run has ended.
  void TakeRunNames(QLineEdit* nameBox, QLineEdit* subjectBox);
  void ReleaseNames();
  const std::string& RunName() const { return runName_; }
  const std::string& RunSubject() const { return runSubject_; }

  // While the window shows a box of its own between two steps (the print box), the
  // step that is due waits: it is held, then runs its whole pause or interval again.
  class HeldSteps {
   public:
    explicit HeldSteps(RunSession& session);
    ~HeldSteps();
    HeldSteps(const HeldSteps&) = delete;
    HeldSteps& operator=(const HeldSteps&) = delete;

   private:
    RunSession& session_;
    bool held_;
  };

  // The run: from the link's success (BeginRun) to the block that ends it (RunEnded),
  // pauses and the window's work on each block included.
  void BeginRun() { inRun_ = true; }
  bool InRun() const { return inRun_; }
  // A Start pressed while a stopped run still ends (its last block due) runs once it has
  // ended, so that it neither is lost nor cancels the stop.
  void StartWhenEnded(std::function<void()> start) { pendingStart_ = std::move(start); }
  // A close asked for while a stopped run still ends: the close request is set and the
  // window closes itself at the run's end. True when the close has to wait.
  bool CloseWhenEnded();
  bool ClosePending() const { return requests_.close && closeWaits_; }
  // The window's run has ended: the names are free again, a waiting Start runs next.
  void RunEnded();

 private:
  void OpenOutcome(InstrumentLink::OpenOutcome outcome);
  void ReadAnswer();
  void AnswerRead(InstrumentLink::BlockOutcome outcome);
  void Deliver(BlockOutcome outcome);
  void DrawWaitingText();
  void DrawAfterLink();

  Services& services_;
  QPointer<QWidget> window_;
  std::unique_ptr<InstrumentLink> link_;
  LinkDrawings drawings_;
  SampleBlock* block_ = nullptr;
  State state_ = State::Idle;
  bool linkOk_ = false;
  Requests requests_;
  bool closeWaits_ = false;
  bool inRun_ = false;
  std::function<void()> pendingStart_;
  QTimer stepTimer_;  // the pause or the request's interval
  int stepMs_ = 0;
  std::function<void()> afterStep_;
  QLineEdit *nameBox_ = nullptr, *subjectBox_ = nullptr;
  std::string runName_, runSubject_;
};

}  // namespace velqor
