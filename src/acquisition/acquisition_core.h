#pragma once
// What the instrument windows (analysis, feedback, long recording) share, once: the
// busy scope and the close that waits until the window is idle, the calls on the
// window's link to the instrument, the setup files read at load with their messages,
// Start's name checks and the names a run records under. Each window keeps its own
// texts, timings and order of checks, and calls these where its story needs them.
//
//   AcquisitionCore core_{services, this};
//   core_.LoadSetup();  core_.CreateLink(LinkWindow::Feedback, {Picture3, nullptr});
//   auto busy = core_.Busy();                      // in every handler that may wait
//   if (!core_.Filled(Text2, "...") || !core_.PlainName(Text2)) return;
//   core_.TakeRunNames(Text2, Text3);  core_.OpenLink();  ...  core_.ReleaseNames();
//   if (core_.DeferClose()) { event->ignore(); return; }   // in closeEvent
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "device/device_link.h"
#include "device/setup_files.h"

class QLineEdit;
class QWidget;

namespace velqor {

struct Services;
struct SampleBlock;

class AcquisitionCore {
 public:
  AcquisitionCore(Services& services, QWidget* window);
  ~AcquisitionCore();
  AcquisitionCore(const AcquisitionCore&) = delete;
  AcquisitionCore& operator=(const AcquisitionCore&) = delete;

  // Every handler that may wait (and so serve events, a close among them) holds one.
  class BusyScope {
   public:
    explicit BusyScope(AcquisitionCore& core) : core_(core) { ++core_.busy_; }
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    AcquisitionCore& core_;
  };
  BusyScope Busy() { return BusyScope(*this); }
  bool IsBusy() const { return busy_ > 0; }
  // What else keeps the window from closing, besides a handler running (the block
  // that ends a stopped acquisition, still to come).
  void SetStillEnding(std::function<bool()> ending) { stillEnding_ = std::move(ending); }
  // A close asked for while a handler runs or an acquisition is still ending is
  // remembered and the waits are woken; true when the close has to wait.
  bool DeferClose();
  // Closes the window when a close waits and the window has become idle.
  void CloseIfPending();
  bool ClosePending() const { return closePending_; }

  // The installation record's port and the spectral factors, read at load; a missing
  // or damaged file is reported and its default stands in.
  SetupFiles LoadSetup();
  int PortNumber() const { return portNumber_; }

  // The window's link to the instrument, with the window's row of the variant table.
  void CreateLink(LinkWindow window, const LinkDrawings& drawings, std::function<void()> afterRead = nullptr);
  // Opens the port and runs the link test; true when the link is established.
  bool OpenLink();
  // The window's run is to end: a silent instrument then ends the read (Stopped) with
  // no time-out box, and the opening ends at once (its pauses and link test cut short)
  // with no box; the window then starts no run.
  void SetRunEnding(std::function<bool()> ending);
  bool LinkOk() const { return link_ && link_->LinkOk(); }
  DeviceLink::ReadOutcome ReadBlock(SampleBlock& block);
  // The bytes of the last answer read, as they came.
  const QByteArray& LastAnswer() const { return link_->LastAnswer(); }
  void SendRequest();
  void SendStop();
  void CloseLink();

  // Start's checks, each with its message and the focus to the box when asked.
  // A box left empty: `message`, false.
  bool Filled(QLineEdit* box, const QString& message, bool focus = true);
  // The typed name names a file of the data folder, never a path elsewhere, and one the
  // file system can take.
  bool PlainName(QLineEdit* box, bool focus = true);
  // Bytes of a typed name on disk: 255 for a file name, less ".EGS" and ".new".
  static constexpr size_t kLongestTypedName = 255 - 8;

  // The names a run records under, taken once: later pages and records go to the
  // same file and subject, and the boxes take no typing until the run has ended.
  void TakeRunNames(QLineEdit* nameBox, QLineEdit* subjectBox);
  void ReleaseNames();
  const std::string& RunName() const { return runName_; }
  const std::string& RunSubject() const { return runSubject_; }

  // Runs a part of a handler. The analysis skips its own arithmetic faults step by
  // step; anything else reaching here is a fault of the program: the first one of the
  // window is shown in a box, later ones are logged, and the part is abandoned.
  template <typename Part>
  bool Reported(Part&& part) {
    try {
      part();
      return true;
    } catch (const std::exception& e) {
      ReportFault(e.what());
      return false;
    }
  }

 private:
  void ReportFault(const char* what);

  Services& services_;
  QWidget* window_;
  int busy_ = 0;
  bool closePending_ = false;
  bool faultShown_ = false;
  std::function<bool()> stillEnding_;
  int portNumber_ = 1;
  std::unique_ptr<DeviceLink> link_;
  QLineEdit *nameBox_ = nullptr, *subjectBox_ = nullptr;
  std::string runName_, runSubject_;
};

}  // namespace velqor
