#pragma once
// A feedback session without its window: the blocks of the page and the pages of the
// session (600 blocks a page, three pages, then the session ends), the block's analysis
// and protocol state, the notes of the page, the page assembled for its .FED file and
// appended (pages a full disk refused wait in memory). The window draws and hands on
// what the user asks; the link and the block cycle are the RunSession's.
//
//   run_.BeginSession();  run_.StartPage();
//   const int t = run_.CountBlock();  run_.Prepare(&block, t, timing);  run_.Analyse(t, ...);  run_.BlockDone(t);
//   if (run_.EndPage()) ...the session has had its pages;
//   run_.QueuePage(file, subject, settings);  run_.WritePages(written);
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/feedback_step.h"
#include "common/instrument.h"
#include "common/pending_appends.h"
#include "feedback/fed_file.h"

namespace velqor {

class FeedbackRun {
 public:
  FeedbackRun();
  ~FeedbackRun();
  FeedbackRun(const FeedbackRun&) = delete;
  FeedbackRun& operator=(const FeedbackRun&) = delete;

  FeedbackProtocolState& Protocol() { return *protocol_; }
  const FeedbackProtocolState& Protocol() const { return *protocol_; }
  FeedbackBlockState& Analysis() { return *analysis_; }
  const FeedbackBlockState& Analysis() const { return *analysis_; }

  // Start: the session's first page comes next.
  void BeginSession();
  // The link is up: the repair starts afresh.
  void BeginRun();
  // A page begins: no block, no note, no threshold mean, no values of it yet.
  void StartPage();
  // A block's answer came (whatever its outcome): the block in progress, 1..600.
  int CountBlock() { return ++blockCounter_; }
  // After block t the page ends instead of reading another.
  static bool EndsPage(int t) { return t >= kFeedbackPageBlocks; }
  // Block t's analysis: the block to analyse (the one read a tick earlier, or with
  // Immediate the one just read; null: a time-out answered OK, the previous working
  // block again), then the steps with the window's drawing at each.
  void Prepare(const SampleBlock* received, int t, FeedbackTiming timing);
  FeedbackBlockResult Analyse(int t, bool repair, const FeedbackFactors& factors, const FeedbackSettings& settings,
                              const FeedbackHook& hook);
  // Block t analysed to the end.
  void BlockDone(int t) { blocksDone_ = t; }
  int BlocksDone() const { return blocksDone_; }
  // The run ends inside a block (stopped while the instrument stayed silent, the
  // program's end): the page holds the blocks analysed to the end.
  void KeepBlocksDone() { blockCounter_ = blocksDone_; }
  // The page's last block has ended. True when the session has had its pages.
  bool EndPage();
  bool SessionComplete() const { return pageNumber_ > instrument::kFeedbackPages; }
  int BlockCounter() const { return blockCounter_; }
  int PageNumber() const { return pageNumber_; }

  // A note begun at the block in progress; false when the page holds 100 already.
  bool BeginNote();
  // The note begun gets its text; false when none was begun.
  bool EndNote(std::string text);
  const std::vector<FedNote>& Notes() const { return notes_; }

  // A page read back from a file stands where the drawing looks: its protocol's name,
  // its blocks and its notes.
  void ShowReadPage(const FedPage& page);

  // The page in progress for `file`, dated today, with the run's subject and the
  // settings it was measured under (its spectra cut to one decimal, a default note when
  // it has none), queued once a page. Its date; nothing when it was queued already.
  std::optional<std::string> QueuePage(const std::filesystem::path& file, const std::string& subject,
                                       const FeedbackSettings& settings);
  bool PageQueued() const { return pageQueued_; }
  // Appends the pages that wait, in order, each on a line of its own; the first
  // refusal, if any. `written` is told each file a page reached.
  std::optional<PendingAppends::Failure> WritePages(const std::function<void(const std::filesystem::path&)>& written);
  int UnwrittenPages() const { return pending_.Items(); }

 private:
  std::unique_ptr<FeedbackProtocolState> protocol_;
  std::unique_ptr<FeedbackBlockState> analysis_;
  int blockCounter_ = 0;  // the block in progress (BlocksDone counts those analysed to the end)
  int blocksDone_ = 0;
  int pageNumber_ = 1;
  bool pageQueued_ = false;  // the page in progress is with the writer: never queued twice
  std::vector<FedNote> notes_;
  PendingAppends pending_;
};

}  // namespace velqor
