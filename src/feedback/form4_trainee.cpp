// The feedback window and the trainees' course: the settings a session is run with, as
// the record keeps them for its trainee, and at Start the offer of the settings of the
// trainee's last session, applied only when the user accepts.
#include <QDir>
#include <QRadioButton>
#include <cmath>

#include "analysis/protocol_table.h"
#include "feedback/form4.h"
#include "feedback/protocol_options.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "ui/services.h"

namespace velqor {
namespace {

// The sounds as one text: "TYPE|FILE|SIDE", the type "onesecond", "melody" or "cd" (whose
// FILE is the folder of its tracks), the side "above" or "below" the threshold.
std::string SoundChoiceText(const FeedbackSettings& s) {
  // The flags are tested in turn, so with no type flag set the text says "melody", and with
  // SoundBelow clear the side is "above". For a CD the middle part is CdFolder, otherwise
  // SoundFile.
  const char* type = s.SoundOneSecond ? "onesecond" : s.SoundCd ? "cd" : "melody";
  return std::string(type) + "|" + (s.SoundCd ? s.CdFolder : s.SoundFile) + "|" + (s.SoundBelow ? "below" : "above");
}

struct SoundChoice {
  std::string type, file, side;
};

// Reads back what SoundChoiceText wrote. The cuts are at the first and the last bar, so bars
// inside the file part survive: "cd|/a|b|below" gives type "cd", file "/a|b" and side "below".
// Fewer than two bars, or a type or side outside the known words, gives no choice; an empty file
// part is accepted.
std::optional<SoundChoice> ParsedSoundChoice(const std::string& text) {
  const size_t first = text.find('|'), last = text.rfind('|');
  if (first == std::string::npos || first == last) return {};
  SoundChoice c{text.substr(0, first), text.substr(first + 1, last - first - 1), text.substr(last + 1)};
  if ((c.type != "onesecond" && c.type != "melody" && c.type != "cd") || (c.side != "above" && c.side != "below"))
    return {};
  return c;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Six significant digits without trailing zeros: 12.0 reads "12" and 12.5 reads "12.5".
QString Hz(double f) { return QString::number(f, 'g', 6); }

QString OfferText(const std::string& trainee, const TraineeSettings& s, FeedbackProtocol protocol,
                  const std::optional<SoundChoice>& sound) {
  QString text = Form4::tr("Impostazioni dell'ultima seduta di %1 (%2):\rprotocollo %3")
                     .arg(Q(trainee), Q(s.start.substr(0, 10)), ProtocolText(RowOf(protocol).caption));
  // The band is worded only when both edges were recorded.
  if (s.f1 && s.f2) text += Form4::tr(", banda %1-%2 Hz").arg(Hz(*s.f1), Hz(*s.f2));
  if (s.thresholdMode == "auto") text += Form4::tr(", soglia automatica");
  if (s.thresholdMode == "manual") text += Form4::tr(", soglia manuale") + (s.threshold ? " " + Hz(*s.threshold) : QString());
  if (sound) {
    text += sound->type == "onesecond" ? Form4::tr(", suoni 1 secondo ")
            : sound->type == "melody"  ? Form4::tr(", melodia ")
                                       : Form4::tr(", CD musicale ");
    text += Q(sound->file) + (sound->side == "above" ? Form4::tr(", suono sopra la soglia") : Form4::tr(", suono sotto la soglia"));
  }
  return text + Form4::tr(".\rUsarle per questa seduta?");
}

}  // namespace

// Takes the settings in the record's own form, so that OfferTraineeSettings can compare them field
// by field. The threshold mode is filled in on both paths, which that comparison needs, as it
// dereferences it without a test.
TraineeSettings Form4::UsedSettings() const {
  TraineeSettings s;
  s.protocol = RowOf(settings_.Protocol()).commandName;
  s.f1 = settings_.LowerFrequency;
  s.f2 = settings_.UpperFrequency;
  s.threshold = settings_.Threshold;
  s.thresholdMode = run_.Protocol().ManualThreshold ? "manual" : "auto";
  s.sound = SoundChoiceText(settings_);
  return s;
}

// Returns without asking when there is no earlier session, no recorded protocol, or a protocol
// name that is not known. A sound text that does not parse only drops the sound from the offer;
// the rest is still offered.
void Form4::OfferTraineeSettings() {
  const std::optional<TraineeSettings> last = services_.TraineeSettingsOf(session_.RunSubject());
  if (!last || !last->protocol) return;
  const std::optional<FeedbackProtocol> protocol = ProtocolOfCommandName(*last->protocol);
  if (!protocol) return;
  const std::optional<SoundChoice> sound = last->sound ? ParsedSoundChoice(*last->sound) : std::nullopt;
  // Nothing to offer when the session would run so already.
  const TraineeSettings now = UsedSettings();
  // A record without a mode is judged by the mode now in force, which decides whether its
  // threshold counts at all.
  const bool manual = last->thresholdMode.value_or(*now.thresholdMode) == "manual";
  // A value the record lacks counts as equal, and a threshold counts only in manual mode. With the
  // same protocol, band and sound, automatic mode and thresholds of 12 and 15, nothing is asked.
  if (now.protocol == last->protocol && (!last->f1 || now.f1 == last->f1) && (!last->f2 || now.f2 == last->f2) &&
      (!last->thresholdMode || now.thresholdMode == last->thresholdMode) &&
      (!manual || !last->threshold || now.threshold == last->threshold) && (!sound || now.sound == last->sound))
    return;
  if (services_.dialogs->Message(this, OfferText(session_.RunSubject(), *last, *protocol, sound), MsgButtons::YesNo,
                                 MsgIcon::Question) != MsgResult::Yes)
    return;
  for (int i = 0; i < kProtocolCount; ++i)
    if (FeedbackProtocols()[i].id == *protocol) protocolOptions_[i]->setChecked(true);
  // The recorded values are written after the defaults, so they stand over them; what the record
  // lacks keeps what this call leaves.
  ApplyDefaults();
  if (last->f1) settings_.LowerFrequency = static_cast<float>(*last->f1);
  if (last->f2) settings_.UpperFrequency = static_cast<float>(*last->f2);
  if (last->thresholdMode) {
    (manual ? Option6 : Option5)->setChecked(true);
    // Checking a radio button from code emits no clicked signal, so the handler is called by hand.
    // It runs before the recorded threshold is written, so that the threshold has the last word.
    manual ? Option6Click() : Option5Click();
  }
  if (manual && last->threshold) settings_.Threshold = static_cast<float>(*last->threshold);
  if (sound) {
    // One type flag is set and the other two cleared, with SoundCode in step: 1 for one second, 2
    // for a melody, 3 for a CD, the same codes the settings dialog uses.
    settings_.SoundOneSecond = sound->type == "onesecond" ? kFlagSet : 0;
    settings_.SoundMelody = sound->type == "melody" ? kFlagSet : 0;
    settings_.SoundCd = sound->type == "cd" ? kFlagSet : 0;
    settings_.SoundCode = static_cast<int16_t>(sound->type == "onesecond" ? 1 : sound->type == "melody" ? 2 : 3);
    settings_.SoundAbove = sound->side == "above" ? kFlagSet : 0;
    settings_.SoundBelow = sound->side == "below" ? kFlagSet : 0;
    if (sound->type == "cd") {
      settings_.CdFolder = sound->file;
    } else {
      settings_.SoundFile = settings_.PreviousSoundFile = sound->file;
      // The settings dialog shows the sound by its place in the list of the sounds' folder.
      QDir dir(QString::fromStdString(services_.root.File("SOUNDS").string()));
      dir.setNameFilters({sound->type == "onesecond" ? "*S.WAV" : "MELODY*.WAV"});
      dir.setFilter(QDir::Files);
      dir.setSorting(QDir::Name | QDir::IgnoreCase);
      // A name not in the list gives -1, which the dialog's FormLoad takes as no row to select.
      settings_.SoundListIndex = static_cast<int16_t>(dir.entryList().indexOf(Q(sound->file)));
    }
    // Whatever was loaded belongs to the earlier choice, so it no longer counts as loaded.
    settings_.SoundLoaded = 0;
  }
  ShowThresholdLine(nullptr);
  ShowBandLabel();
}

}  // namespace velqor
