/*
 * Builds the table of link settings, one constant row per window, that the serial link and its
 * message boxes work from. Each row is filled by its own function, takes its request numbers from
 * an instrument block shape through SetBlock, and is handed out by VariantFor. The rows hold the
 * catalogue's source words, only marked for translation; LinkWords translates them when a text is
 * needed.
 */
#include "device/link_variant.h"

#include <QCoreApplication>

#include "common/instrument.h"

namespace velqor {

// The texts the windows show, words of the catalogue's "velqor::LinkVariant" (LinkWords).
const char* const kLinkFailureText = QT_TRANSLATE_NOOP(
    "velqor::LinkVariant",
    "Errore di comunicazione!\rVerificare se i cavi sono connessi\roppure se lo strumento e' acceso!\r"
    "Premere OK per continuare.");
const char* const kTimeoutText = QT_TRANSLATE_NOOP(
    "velqor::LinkVariant",
    "Errore di comunicazione!\rVerificare se lo strumento e' acceso\rPremere OK per continuare\r"
    "oppure Cancel per terminare.");
const char* const kFeedbackTimeoutText = QT_TRANSLATE_NOOP(
    "velqor::LinkVariant", "Errore di comunicazione!\rVerificare se il dispositivo e' acceso!\rPremere OK per continuare \r");
const char* const kPortBusyText = QT_TRANSLATE_NOOP(
    "velqor::LinkVariant", "Errore! Porta seriale occupata da un altro programma!\rChiudere l'altro programma e riprovare.");

// The lookup goes by context and source text, so `text` must match a literal marked in this
// context exactly; one with no translation comes back unchanged.
QString LinkWords(const QString& text) {
  return QCoreApplication::translate("velqor::LinkVariant", text.toUtf8().constData());
}

namespace {

using W = LinkVariant::WaitingText;
using A = LinkVariant::AfterTimeoutOk;

// Sets the four block fields together, so the request and the bytes awaited belong to one shape;
// on a copied row it replaces the block and leaves the rest.
void SetBlock(LinkVariant& v, const instrument::BlockShape& block) {
  v.rateByte = block.rateByte;
  v.lengthCode = block.lengthCode;
  v.awaitedBytes = block.awaitedBytes;
  v.pairsUsed = block.pairsUsed;
}

LinkVariant AnalysisRow() {
  LinkVariant v;
  v.window = LinkWindow::Analysis;
  v.waitingTextPlace = W::AtTopLeftOfTraces;
  v.waitingText = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Aspetta 4 secondi..");
  v.readLengthBeforeOpen = 1;
  v.inputBufferSize = 1600;
  // The two pauses add up to 1.0 + 3.0 = 4 seconds, the wait that waitingText announces, so they
  // change together with it.
  v.settleBeforeLines = 1.0;
  v.settleAfterLines = 3.0;
  v.discardBeforeLinkTest = false;
  v.linkReplyTimeout = 2.0;
  v.linkReplyOnTimeout = "NO!";
  v.linkFailureBox = true;
  v.linkFailureTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Error!");
  v.drawAfterLink = true;
  v.openErrorText = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore! Non c'e' comunicazione!");
  v.openErrorTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Error!");
  v.openErrorEndsProgram = false;
  SetBlock(v, instrument::kAnalysisBlock);
  v.readTimeout = 4.0;
  v.timeoutTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Error!");
  v.timeoutText = kTimeoutText;
  v.timeoutIcon = MsgIcon::None;
  v.beepAfterTimeoutBox = false;
  v.afterTimeoutOk = A::RequestAndReadAgain;
  v.linesOffAtClose = true;
  return v;
}

// The analysis window's link with its own titles, no drawing after the link test and
// the lines left as they are at the close.
LinkVariant LongRecordingRow() {
  // Starts from a copy, so a change in AnalysisRow reaches this window too unless a line below
  // overrides it; time-outs, pauses and waiting text are shared.
  LinkVariant v = AnalysisRow();
  v.window = LinkWindow::LongRecording;
  SetBlock(v, instrument::kLongRecordingBlock);
  v.linkFailureTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore!");
  v.drawAfterLink = false;
  v.timeoutTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore!");
  v.linesOffAtClose = false;
  return v;
}

LinkVariant FeedbackRow() {
  LinkVariant v;
  v.window = LinkWindow::Feedback;
  v.waitingTextPlace = W::AtPrintPosition;
  v.waitingText = QT_TRANSLATE_NOOP("velqor::LinkVariant", " Aspettare 4 secondi...");
  v.readLengthBeforeOpen = 0;
  v.inputBufferSize = 4000;
  v.settleBeforeLines = 1.0;
  v.settleAfterLines = 3.0;
  v.discardBeforeLinkTest = false;
  v.linkReplyTimeout = 2.0;
  v.linkReplyOnTimeout = "NO!";
  v.linkFailureBox = true;
  v.linkFailureTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore!");
  v.drawAfterLink = false;
  v.openErrorText = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore! Manca la comunicazione!");
  v.openErrorTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Errore!");
  v.openErrorEndsProgram = true;
  SetBlock(v, instrument::kFeedbackBlock);
  v.readTimeout = 6.0;
  v.timeoutTitle = QT_TRANSLATE_NOOP("velqor::LinkVariant", "Error!");
  v.timeoutText = kFeedbackTimeoutText;
  v.timeoutIcon = MsgIcon::Exclamation;
  v.beepAfterTimeoutBox = true;
  v.afterTimeoutOk = A::RequestOnly;
  v.linesOffAtClose = true;
  return v;
}

LinkVariant PortTestRow() {
  LinkVariant v;
  v.window = LinkWindow::PortTest;
  v.waitingTextPlace = W::None;  // the port test prints its own
  v.readLengthBeforeOpen = 2;
  v.inputBufferSize = 0;
  v.settleBeforeLines = 1.0;
  v.settleAfterLines = 4.0;
  v.discardBeforeLinkTest = true;
  v.linkReplyTimeout = 3.0;
  // Two characters where the other rows take three; either way it differs from "OK", so silence
  // counts as no link.
  v.linkReplyOnTimeout = "NO";
  v.linkFailureBox = false;
  v.drawAfterLink = false;
  v.openErrorEndsProgram = false;
  SetBlock(v, instrument::kPortTestBlock);
  // Negative, so the block is awaited without a limit; with no time-out to report, the time-out
  // title and text stay empty.
  v.readTimeout = -1.0;
  v.beepAfterTimeoutBox = false;
  v.afterTimeoutOk = A::RequestOnly;
  v.linesOffAtClose = false;
  return v;
}

}  // namespace

// All rows are built at the first call and live until the program ends, so a caller may keep the
// reference, as InstrumentLink does.
const LinkVariant& VariantFor(LinkWindow window) {
  static const LinkVariant analysis = AnalysisRow(), longRecording = LongRecordingRow(), feedback = FeedbackRow(),
                           portTest = PortTestRow();
  switch (window) {
    case LinkWindow::Analysis: return analysis;
    case LinkWindow::LongRecording: return longRecording;
    case LinkWindow::Feedback: return feedback;
    // Leaves the switch for the return below, which also serves a value outside the enumeration.
    case LinkWindow::PortTest: break;
  }
  return portTest;
}

}  // namespace velqor
