#pragma once
// How each window's copy of the instrument link differs: one table, one row per window.
#include <QString>
#include <cstdint>

#include "platform/dialogs.h"

namespace velqor {

enum class LinkWindow { Analysis, LongRecording, Feedback, PortTest };

struct LinkVariant {
  LinkWindow window;

  // Where the waiting text goes while the port opens.
  enum class WaitingText {
    AtTopLeftOfTraces,  // a white point at (2, 2) of the trace box, then the text there
    AtPrintPosition,    // at the current print position of the prompt box
    None,               // the window prints its own (port test)
  };
  WaitingText waitingTextPlace;
  QString waitingText;

  int readLengthBeforeOpen;   // 0: not set
  int inputBufferSize;        // 0: the port's default
  double settleBeforeLines;   // seconds between opening and switching RTS, DTR on
  double settleAfterLines;    // seconds after switching them on
  bool discardBeforeLinkTest; // read and throw away what is waiting before the test frame
  double linkReplyTimeout;    // seconds
  QString linkReplyOnTimeout; // the reply taken when the instrument stays silent

  bool linkFailureBox;        // false: the caller decides (port test)
  QString linkFailureTitle;
  bool drawAfterLink;         // zero line in the trace box and the start prompt

  QString openErrorText;      // empty: no box (port test)
  QString openErrorTitle;
  bool openErrorEndsProgram;

  uint8_t rateByte;
  uint8_t lengthCode;
  int awaitedBytes;           // bytes waiting before the block is read
  int pairsUsed;              // sample pairs stored from the answer
  double readTimeout;         // seconds; negative: no limit

  QString timeoutTitle;
  QString timeoutText;
  MsgIcon timeoutIcon;
  bool beepAfterTimeoutBox;
  enum class AfterTimeoutOk { RequestAndReadAgain, RequestOnly };
  AfterTimeoutOk afterTimeoutOk;

  bool linesOffAtClose;       // RTS off, DTR off before closing
};

const LinkVariant& VariantFor(LinkWindow window);

// Texts of the boxes, lines joined by carriage returns.
extern const char* const kLinkFailureText;
extern const char* const kTimeoutText;
extern const char* const kFeedbackTimeoutText;

}  // namespace velqor
