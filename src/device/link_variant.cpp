#include "device/link_variant.h"

namespace velqor {

const char* const kLinkFailureText =
    "Errore di comunicazione!\rVerificare se i cavi sono connessi\roppure se lo strumento e' acceso!\r"
    "Premere OK per continuare.";
const char* const kTimeoutText =
    "Errore di comunicazione!\rVerificare se lo strumento e' acceso\rPremere OK per continuare\r"
    "oppure Cancel per terminare.";
const char* const kFeedbackTimeoutText =
    "Errore di comunicazione!\rVerificare se il dispositivo e' acceso!\rPremere OK per continuare \r";

namespace {

using W = LinkVariant::WaitingText;
using A = LinkVariant::AfterTimeoutOk;

const LinkVariant kAnalysis{
    LinkWindow::Analysis,
    W::AtTopLeftOfTraces, "Aspetta 4 secondi..",
    1, 1600, 1.0, 3.0, false, 2.0, "NO!",
    true, "Error!", true,
    "Errore! Non c'e' comunicazione!", "Error!", false,
    128, 65, 514, 256, 4.0,
    "Error!", kTimeoutText, MsgIcon::None, false, A::RequestAndReadAgain,
    true};

const LinkVariant kLongRecording{
    LinkWindow::LongRecording,
    W::AtTopLeftOfTraces, "Aspetta 4 secondi..",
    1, 1600, 1.0, 3.0, false, 2.0, "NO!",
    true, "Errore!", true,
    "Errore! Non c'e' comunicazione!", "Error!", false,
    128, 65, 514, 256, 4.0,
    "Errore!", kTimeoutText, MsgIcon::None, false, A::RequestAndReadAgain,
    false};

const LinkVariant kFeedback{
    LinkWindow::Feedback,
    W::AtPrintPosition, " Aspettare 4 secondi...",
    0, 4000, 1.0, 3.0, false, 2.0, "NO!",
    true, "Errore!", false,
    "Errore! Manca la comunicazione!", "Errore!", true,
    128, 32, 256, 128, 6.0,
    "Error!", kFeedbackTimeoutText, MsgIcon::Exclamation, true, A::RequestOnly,
    true};

const LinkVariant kPortTest{
    LinkWindow::PortTest,
    W::None, "",
    2, 0, 1.0, 4.0, true, 3.0, "NO",
    false, "", false,
    "", "", false,
    120, 150, 1200, 600, -1.0,
    "", "", MsgIcon::None, false, A::RequestOnly,
    false};

}  // namespace

const LinkVariant& VariantFor(LinkWindow window) {
  switch (window) {
    case LinkWindow::Analysis: return kAnalysis;
    case LinkWindow::LongRecording: return kLongRecording;
    case LinkWindow::Feedback: return kFeedback;
    case LinkWindow::PortTest: break;
  }
  return kPortTest;
}

}  // namespace velqor
