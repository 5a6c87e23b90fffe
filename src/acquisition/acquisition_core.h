#pragma once
// What the instrument windows (analysis, feedback, long recording) share besides their
// run (RunSession): the setup files read at load with their messages, Start's name
// checks, and the report of a fault of the program. Each window keeps its own texts and
// order of checks, and calls these where its story needs them.
//
//   AcquisitionCore core_{services, this};
//   core_.LoadSetup();
//   if (!core_.Filled(Text2, "...") || !core_.PlainName(Text2)) return;
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "device/setup_files.h"

class QLineEdit;
class QWidget;

namespace velqor {

struct Services;

class AcquisitionCore {
 public:
  AcquisitionCore(Services& services, QWidget* window);
  ~AcquisitionCore();
  AcquisitionCore(const AcquisitionCore&) = delete;
  AcquisitionCore& operator=(const AcquisitionCore&) = delete;

  // The installation record's port and the spectral factors, read at load; a missing
  // or damaged file is reported and its default stands in.
  SetupFiles LoadSetup();
  int PortNumber() const { return portNumber_; }

  // Start's checks, each with its message and the focus to the box when asked.
  // A box left empty: `message`, false.
  bool Filled(QLineEdit* box, const QString& message, bool focus = true);
  // The typed name names a file of the data folder, never a path elsewhere, and one the
  // file system can take.
  bool PlainName(QLineEdit* box, bool focus = true);
  // Bytes of a typed name on disk: 255 for a file name, less ".EGS" and ".new".
  static constexpr size_t kLongestTypedName = 255 - 8;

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
  bool faultShown_ = false;
  int portNumber_ = 1;
};

}  // namespace velqor
