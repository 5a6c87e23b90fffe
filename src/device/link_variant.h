#pragma once
// How each window's copy of the instrument link differs: one table, one row per window.
#include <QString>
#include <cstdint>

#include "platform/dialogs.h"

namespace velqor {

enum class LinkWindow { Analysis, LongRecording, Feedback, PortTest };

struct LinkVariant {
  LinkWindow window = LinkWindow::PortTest;

  // Where the waiting text goes while the port opens.
  enum class WaitingText {
    AtTopLeftOfTraces,  // a white point at (2, 2) of the trace box, then the text there
    AtPrintPosition,    // at the current print position of the prompt box
    None,               // the window prints its own (port test)
  };
  WaitingText waitingTextPlace = WaitingText::None;
  QString waitingText;

  int readLengthBeforeOpen = 0;     // 0: not set
  int inputBufferSize = 0;          // 0: the port's default
  double settleBeforeLines = 0;     // seconds between opening and switching RTS, DTR on
  double settleAfterLines = 0;      // seconds after switching them on
  bool discardBeforeLinkTest = false;  // read and throw away what is waiting before the test frame
  double linkReplyTimeout = 0;      // seconds
  QString linkReplyOnTimeout; // the reply taken when the instrument stays silent

  bool linkFailureBox = false;      // false: the caller decides (port test)
  QString linkFailureTitle;
  bool drawAfterLink = false;       // zero line in the trace box and the start prompt

  QString openErrorText;      // empty: no box (port test)
  QString openErrorTitle;
  bool openErrorEndsProgram = false;

  uint8_t rateByte = 0;
  uint8_t lengthCode = 0;
  int awaitedBytes = 0;             // bytes waiting before the block is read
  int pairsUsed = 0;                // sample pairs stored from the answer
  double readTimeout = -1;          // seconds; negative: no limit

  QString timeoutTitle;
  QString timeoutText;
  MsgIcon timeoutIcon = MsgIcon::None;
  bool beepAfterTimeoutBox = false;
  enum class AfterTimeoutOk { RequestAndReadAgain, RequestOnly };
  AfterTimeoutOk afterTimeoutOk = AfterTimeoutOk::RequestOnly;

  bool linesOffAtClose = false;     // RTS off, DTR off before closing
};

const LinkVariant& VariantFor(LinkWindow window);

// The window's words for a text of the table (the boxes' texts and titles, the wait).
QString LinkWords(const QString& text);

// Texts of the boxes, lines joined by carriage returns.
extern const char* const kLinkFailureText;
extern const char* const kTimeoutText;
extern const char* const kFeedbackTimeoutText;
// In the open error box, with the window's own title, when the port exists but another
// program holds it.
extern const char* const kPortBusyText;

}  // namespace velqor
