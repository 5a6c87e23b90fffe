/*
 * Keeps the state of one feedback page and session, hands each block to the analysis steps, and
 * turns the finished page into text that waits in pending_ until WritePages. StartPage clears the
 * values and notes that QueuePage copies, so a page has to be queued before the next one starts.
 * blockCounter_ decides how many blocks are queued, so EndPage or KeepBlocksDone must have settled
 * it by then.
 */
#include "feedback/feedback_run.h"

#include <algorithm>

namespace velqor {

// FedAppendText is handed over as a function because whether a line end is needed depends on how
// the file ends when it is called.
FeedbackRun::FeedbackRun()
    : protocol_(std::make_unique<FeedbackProtocolState>()),
      analysis_(std::make_unique<FeedbackBlockState>()),
      pending_([](const std::filesystem::path& file, const std::string& text) { return FedAppendText(file, text); }) {}

FeedbackRun::~FeedbackRun() = default;

// Leaves notes, block values and the queued flag alone; StartPage must follow to clear them.
void FeedbackRun::BeginSession() {
  pageNumber_ = 1;
  blockCounter_ = 0;
  protocol_->Reward.Restart();
}

void FeedbackRun::BeginRun() { ResetFeedbackRepair(*analysis_); }

void FeedbackRun::StartPage() {
  blockCounter_ = 0;
  blocksDone_ = 0;
  pageQueued_ = false;
  notes_.clear();
  protocol_->ThresholdSum = FixedDecimal();
  protocol_->ThresholdCount = 0;
  protocol_->FeedbackValues.fill(0.0f);
  protocol_->Reward.StartPage();
  StartFeedbackPageAnalysis(*analysis_);
}

void FeedbackRun::Prepare(const SampleBlock* received, int t, FeedbackTiming timing) {
  PrepareFeedbackStep(received, t, timing, *analysis_);
}

FeedbackBlockResult FeedbackRun::Analyse(int t, bool repair, const FeedbackFactors& factors,
                                         const FeedbackSettings& settings, const FeedbackHook& hook) {
  return RunFeedbackBlock(t, repair, factors, settings, *protocol_, *analysis_, hook);
}

bool FeedbackRun::EndPage() {
  // Counted before the test: with three pages a session, the end of the third makes this 4 and the
  // answer true.
  ++pageNumber_;
  blockCounter_ = kFeedbackPageBlocks;
  return SessionComplete();
}

bool FeedbackRun::BeginNote() {
  // The same limit as the reader's, which refuses a page with more notes as damaged.
  if (notes_.size() >= static_cast<size_t>(kFedPageNotes)) return false;
  // The block is fixed when the note is begun, so blocks that pass while its text is typed do not
  // move it.
  notes_.push_back({blockCounter_, std::string()});
  return true;
}

bool FeedbackRun::EndNote(std::string text) {
  if (notes_.empty()) return false;
  notes_.back().text = std::move(text);
  return true;
}

// Replaces the counter and notes of the page in progress, but takes over neither its values nor
// its spectra.
void FeedbackRun::ShowReadPage(const FedPage& page) {
  protocol_->ProtocolName = page.protocolName;
  blockCounter_ = page.Blocks();
  notes_ = page.notes;
}

std::optional<std::string> FeedbackRun::QueuePage(const std::filesystem::path& file, const std::string& subject,
                                                  const FeedbackSettings& settings) {
  // A page is written once, whatever ends the run while a box about it is open.
  if (pageQueued_) return std::nullopt;
  pageQueued_ = true;
  FedPage page = NewFeedbackPage();
  page.subject = subject;
  page.protocolName = protocol_->ProtocolName;
  page.f1 = settings.LowerFrequency;
  page.f2 = settings.UpperFrequency;
  page.threshold = settings.Threshold;
  CutSpectraToOneDecimal(analysis_->MeanSpectrum);  // the run goes on with the cut values
  page.meanSpectrum = analysis_->MeanSpectrum;
  // Limits the copy to a full page. With n = 250, entries 0..250 are copied, and Blocks() of the
  // page gives 250.
  const int n = std::min(blockCounter_, kFeedbackPageBlocks);
  page.feedbackValues.assign(protocol_->FeedbackValues.begin(), protocol_->FeedbackValues.begin() + n + 1);
  page.synchronyValues.assign(analysis_->SynchronyValues.begin(), analysis_->SynchronyValues.begin() + n + 1);
  // Added to the run's own notes, so Notes() shows it too.
  AddDefaultNoteIfNone(notes_);
  page.notes = notes_;
  pending_.Add(file, FedPageText(page), n);
  return page.date;
}

std::optional<PendingAppends::Failure> FeedbackRun::WritePages(
    const std::function<void(const std::filesystem::path&)>& written) {
  return pending_.WriteOut(written);
}

}  // namespace velqor
