/*
 * Gives the window registry one creating function for each window name. Each takes the shared
 * services and an owner, builds its window and, except for Form6, runs FormLoad before handing it
 * back. The main menu, Form1, is not among them, since main adopts the one it builds itself.
 */
#include "window_catalogue.h"

#include "course_window/course_window.h"
#include "device/form6.h"
#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "shell/form7.h"
#include "shell/form8.h"
#include "ui/window_registry.h"

namespace velqor {

void RegisterWindows(WindowRegistry& registry) {
  registry.Register("Form2", [](Services& services, QWidget* owner) {
    auto* window = new Form2(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form4", [](Services& services, QWidget* owner) {
    // The feedback settings live as long as the program, shared by every opening.
    static FeedbackSettings settings;
    auto* window = new Form4(services, settings, nullptr, owner);
    // Form4 is the one window here whose FormLoad can refuse, so a caller must be ready for a null
    // window under this name.
    if (!window->FormLoad()) {
      // Another working window stays until its run is stopped: this one does not open.
      delete window;
      // The cast gives both returns the type Form4*, which the lambda needs to have its return
      // type deduced.
      return static_cast<Form4*>(nullptr);
    }
    return window;
  });
  registry.Register("Form9", [](Services& services, QWidget* owner) {
    auto* window = new Form9(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form6", [](Services& services, QWidget* owner) { return new Form6(services, owner); });
  registry.Register("Form7", [](Services& services, QWidget* owner) {
    auto* window = new Form7(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register(CourseWindow::kName, [](Services& services, QWidget* owner) {
    auto* window = new CourseWindow(services, owner);
    window->FormLoad();
    return window;
  });
  registry.Register("Form8", [](Services& services, QWidget* owner) {
    auto* window = new Form8(services, owner);
    window->FormLoad();
    return window;
  });
}

}  // namespace velqor
