/*
 * Holds the table that lets one test body drive three different windows, and builds the window a
 * row stands for. A test picks a row, passes it to LoadWindow, finds the boxes and buttons by the
 * row's names and polls its two predicates. Each predicate casts unchecked to its own form class,
 * so a row goes only with the window loaded from it.
 */
#include "instrument_windows.h"

#include <QLineEdit>

#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"

namespace velqor::testing {
namespace {

// The feedback window with settings and a silent sound device of its own, made before it.
struct Form4Parts {
  FeedbackSettings settings;
  RecordingSoundDevice sound;
};
// Bases are built in the order listed and destroyed in reverse, so the settings and the device
// outlive the Form4 that is handed them.
class QuietForm4 : private Form4Parts, public Form4 {
 public:
  explicit QuietForm4(Services& services) : Form4(services, settings, &sound) {}
};

template <class W>
W& As(FormWindow& f) { return static_cast<W&>(f); }

}  // namespace

const std::vector<InstrumentWindow>& InstrumentWindows() {
  static const std::vector<InstrumentWindow> windows = {
      {"Form2", "Text2", "Text3", "Starts1", "Stopd1", "ButtonBar",
       [](FormWindow& f) { return As<Form2>(f).BlockCount() >= 1; },
       [](FormWindow& f) { return !As<Form2>(f).flags().Acquiring; }},
      {"Form4", "Text2", "Text3", "Startp1", "Stopxx1", "Frame1",
       [](FormWindow& f) { return As<Form4>(f).BlockCounter() >= 1; },
       [](FormWindow& f) { return !As<Form4>(f).Acquiring(); }},
      {"Form9", "Text1", "Text2", "Startx1", "Stopx1", "Frame1",
       [](FormWindow& f) { return As<Form9>(f).TickCount() >= 1; },
       [](FormWindow& f) { return !As<Form9>(f).Acquiring(); }},
  };
  return windows;
}

std::unique_ptr<FormWindow> LoadWindow(const InstrumentWindow& w, TestServices& t) {
  const QString name = w.title;
  if (name == "Form2") {
    auto form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    return form;
  }
  if (name == "Form4") {
    auto form = std::make_unique<QuietForm4>(t.services());
    form->FormLoad();
    return form;
  }
  // Any title but the two above ends here, so a new row needs a branch of its own.
  auto form = std::make_unique<Form9>(t.services());
  form->FormLoad();
  return form;
}

QPushButton* Button(FormWindow& form, const char* name) { return form.findChild<QPushButton*>(name); }

}  // namespace velqor::testing
