#pragma once
// Services for window tests: a temporary root folder (removed afterwards), scripted
// dialogs, a fast time scale, a recording launcher, a window registry, and an
// end-of-program request that is recorded instead of ending the test.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/launcher.h"
#include "platform/scripted_dialogs.h"
#include "platform/time_scale.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor::testing {

// A file's whole content; a file that cannot be read fails the test.
std::string ReadAll(const std::filesystem::path& path);

class TestServices {
 public:
  explicit TestServices(double timeScale = 0.01)
      : services_(RootFolder(dir_.path().toStdString())), time_(timeScale), registry_(services_) {
    services_.root.EnsureFolders();
    services_.dialogs = &dialogs_;
    services_.time = &time_;
    services_.launcher = &launcher_;
    services_.windows = &registry_;
    services_.endProgram = [this] { ++endRequests_; };
  }

  Services& services() { return services_; }
  ScriptedDialogs& dialogs() { return dialogs_; }
  TimeScale& time() { return time_; }
  RecordingLauncher& launcher() { return launcher_; }
  WindowRegistry& registry() { return registry_; }
  int endRequests() const { return endRequests_; }
  const std::filesystem::path& root() const { return services_.root.Root(); }

  // Writes a file under the root, bytes as given.
  void WriteRootFile(const std::string& name, const std::string& content) const;
  // Removes the installation record and the spectral factors file.
  void RemoveSetupFiles() const;
  // The boxes shown so far are a working window's two load messages about them,
  // the installation record's first.
  ::testing::AssertionResult SetupFilesReported();

 private:
  QTemporaryDir dir_;
  Services services_;
  ScriptedDialogs dialogs_;
  TimeScale time_;
  RecordingLauncher launcher_;
  WindowRegistry registry_;
  int endRequests_ = 0;
};

}  // namespace velqor::testing
