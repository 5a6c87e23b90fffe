#include "course/course_wiring.h"

#include <QString>
#include <cstdio>

#include "course/ratings_dialog.h"
#include "platform/dialogs.h"
#include "ui/services.h"

namespace velqor {

CourseWiring::CourseWiring(Services& services) : services_(services), registrar_(services.root.Root()) {
  // What was written while the suite was away is added first; a damaged record said in a box.
  registrar_.Start([this](const std::string& told) {
    auto record = std::make_unique<CourseRecord>(services_.root.Root());
    // The windows never wait long for another suite that holds the record.
    record->Database().SetBusyWait(250);
    std::string error;
    if (record->Open(error)) shown_ = std::move(record);
    else std::fprintf(stderr, "velqor: the course record is not open for the windows: %s\n", error.c_str());
    // Said before the box, which an unattended end (--quit-after, a signal) may never see closed.
    if (!told.empty())
      services_.dialogs->Message(nullptr, QString::fromStdString(told), MsgButtons::Ok, MsgIcon::Exclamation);
  });
  services_.sessionWritten = [this](const std::filesystem::path& file, const std::optional<TraineeSettings>& used) {
    registrar_.Written(file, used);
  };
  services_.traineeSettings = [this](const std::string& trainee) -> std::optional<TraineeSettings> {
    if (!shown_) return std::nullopt;
    std::string error;
    return shown_->LastSettings(trainee, error);
  };
  // The ratings once the session's last page is in the record.
  services_.feedbackSessionEnded = [this](const std::filesystem::path& file) {
    registrar_.WhenDone([this, name = file.filename().string()] {
      if (shown_) ShowRatingsDialog(services_, nullptr, *shown_, name);
    });
  };
}

CourseWiring::~CourseWiring() {
  services_.sessionWritten = nullptr;
  services_.traineeSettings = nullptr;
  services_.feedbackSessionEnded = nullptr;
}

}  // namespace velqor
