#pragma once
// The three instrument windows as the layout and keyboard tests drive them: by the
// object names of their boxes and buttons, with what says a run is going or has ended.
#include <QPushButton>
#include <functional>
#include <memory>

#include "platform/sound_device.h"
#include "sim_fixture.h"
#include "ui/form_window.h"

namespace velqor::testing {

struct InstrumentWindow {
  const char* title;
  const char* nameBox;
  const char* subjectBox;
  const char* start;
  const char* stop;
  const char* buttonRow;
  // A block (or a tick) processed since Start.
  std::function<bool(FormWindow&)> going;
  std::function<bool(FormWindow&)> ended;
};

// The analysis, feedback and long recording windows.
const std::vector<InstrumentWindow>& InstrumentWindows();

// Loads the window (FormLoad) on the test's services.
std::unique_ptr<FormWindow> LoadWindow(const InstrumentWindow& w, TestServices& t);

QPushButton* Button(FormWindow& form, const char* name);

}  // namespace velqor::testing
