/*
 * Forwards a run's blocks, events and page starts to the recorder and turns a failed result into a
 * notice. The forwarding calls hand their result to Tell, which stays silent on success, after a
 * quiet end or without a dialogs service. Arm comes first in a run, as it clears the quiet flag
 * the last End may have left. RecoverLeftovers works apart from any run: it reads the journals,
 * has them converted, then returns those replaced by an EDF file.
 */
#include "acquisition/raw_eeg_run.h"

#include <QString>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/dialogs.h"
#include "ui/services.h"

namespace velqor {

std::vector<RawValueSignal> RawValueSignals(const BlockOutput& block, int stepsPerUnit) {
  // A double, so that the limits below keep their fraction: 32767 / 100 gives 327.67, where int
  // division would give 327.
  const double step = stepsPerUnit;
  std::vector<RawValueSignal> out;
  for (const OutputSignal& s : block.entries) {
    if (s.placeInPage) continue;
    // Both wide cases use the full 16 bits and differ only in the physical range. At 100 steps a
    // unit a signed signal covers -327.68 to 327.67 and an unsigned one 0 to 655.35, where 1.00
    // corresponds to -32768 + 100 = -32668.
    if (s.flag)
      out.push_back({s.name, s.unit, 0.0, 1.0, 0, 1});
    else if (s.negative)
      out.push_back({s.name, s.unit, -32768 / step, 32767 / step, -32768, 32767});
    else
      out.push_back({s.name, s.unit, 0.0, 65535 / step, -32768, 32767});
  }
  return out;
}

void RawEegRun::Arm(RawRunSetup setup) {
  quiet_ = false;
  recorder_.Arm(std::move(setup));
}

void RawEegRun::Event(const std::string& utf8) { Tell(recorder_.AddEvent(utf8)); }

void RawEegRun::EventAt(const std::string& utf8, std::size_t runBlock) { Tell(recorder_.AddEventAt(utf8, runBlock)); }

void RawEegRun::PageStart(int page) { Tell(recorder_.AddPageStart(page)); }

void RawEegRun::EndFile() { Tell(recorder_.EndFile()); }

void RawEegRun::Block(const QByteArray& answer, const std::vector<double>& values) {
  Tell(recorder_.AddBlock(answer.constData(), static_cast<std::size_t>(answer.size()), values));
}

void RawEegRun::Sync() { Tell(recorder_.Sync()); }

void RawEegRun::End(bool quiet) {
  // Set before EndRun, whose own failure must already find the flag. Once quiet, the run stays
  // quiet: a later End without the argument does not bring the box back.
  quiet_ = quiet_ || quiet;
  Tell(recorder_.EndRun());
}

void RawEegRun::Tell(const FileResult& r) {
  // The recorder returns a run's failure once: one box a run.
  if (r || quiet_ || !services_.dialogs) return;
  const std::string name = recorder_.JournalPath().filename().string();
  // Told without waiting: the run goes on while the box is open.
  services_.dialogs->Notice(window_,
                            "Errore di scrittura dell'EEG grezzo " + QString::fromStdString(name) + ":\r" +
                                QString::fromLocal8Bit(r.error.c_str()) +
                                "\rL'EEG grezzo di questa sessione non viene piu' registrato;"
                                "\ri dati della seduta continuano ad essere registrati.",
                            MsgIcon::Exclamation);
}

namespace {

std::string Capitals(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The pages a journal began, each with the blocks after its start.
std::vector<std::pair<int, std::size_t>> PagesOf(const RawJournal& journal) {
  // Filled in step with `starts`, so index k means the same page in both; the block count stays 0
  // until the next start is known.
  std::vector<std::pair<int, std::size_t>> pages;
  std::vector<std::size_t> starts;
  for (const RawEvent& e : journal.events) {
    int page = 0;
    if (std::sscanf(e.text.c_str(), "Page %d,", &page) != 1 || page < 1) continue;
    pages.push_back({page, 0});
    starts.push_back(std::min(e.beforeBlock, journal.blocks.size()));
  }
  // A page runs to the next page's start, the last one to the end of the journal: with 10 blocks
  // and starts at 0 and 6, the pages get 6 and 4. The starts must be in ascending order, as the
  // difference is unsigned.
  for (std::size_t k = 0; k < pages.size(); ++k)
    pages[k].second = (k + 1 < starts.size() ? starts[k + 1] : journal.blocks.size()) - starts[k];
  return pages;
}

}  // namespace

std::vector<RawEegRun::RecoveredRun> RawEegRun::RecoverLeftovers(const std::filesystem::path& dataFolder,
                                                                 const std::string& sessionEnding) {
  // What each leftover journal holds, read before the conversion removes it; a journal
  // still there afterwards (another instance writes it, another user's) is not told.
  std::vector<std::pair<std::filesystem::path, RecoveredRun>> read;
  std::error_code ec;
  const std::string kind = Capitals(sessionEnding) + ".";
  const std::string ending = kRawJournalEnding;
  for (std::filesystem::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The size test comes first because the subtraction after it would wrap for a name shorter
    // than the ending.
    if (name.size() <= ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0 ||
        Capitals(name).find(kind) == std::string::npos)
      continue;
    RawJournal journal;
    if (!ReadRawJournal(it->path(), journal)) continue;
    const std::string edf = name.substr(0, name.size() - std::string(".part").size());
    read.push_back({it->path(), {dataFolder / edf, journal.header.sessionFile, PagesOf(journal)}});
  }
  // A journal that cannot be turned now stays for velqor-tool recover.
  RecoverRawJournals(dataFolder, sessionEnding);
  std::vector<RecoveredRun> recovered;
  for (auto& [journal, run] : read)
    if (!std::filesystem::exists(journal, ec) && std::filesystem::exists(run.edf, ec)) recovered.push_back(std::move(run));
  return recovered;
}

}  // namespace velqor
