#pragma once
// The tool's commands. Each returns the exit status and writes its JSON to out, or a
// one-line message to error.
#include <optional>
#include <string>
#include <vector>

#include "analysis/feedback_protocol.h"
#include "common/spectral_factors.h"
#include "exit_status.h"
#include "output_spool.h"

namespace velqor {

inline constexpr char kFilesUsage[] =
    "export RECORDING.EGS OUT.edf [--uv-per-step X] | export FILE.FED|FILE.CYB OUT.csv | "
    "import IN.edf --channels A,B NAME [--root DIR] | report FILE OUT.pdf|OUT.png | bids OUTDIR FILE|FOLDER... "
    "(the .edf files written are EDF+C, each note one whole annotation; EDF, EDF+C, EDF+D and BDF are read)";

struct AnalyzeOptions {
  bool mainsFilter = true;
  bool repair = true;
  bool samples = false;
  std::optional<std::pair<long, long>> interval;
  std::string recording;
};

struct FeedbackOptions {
  FeedbackProtocol protocol = FeedbackProtocol::kAlpha;
  bool autoThreshold = false;
  bool repair = true;
  bool immediate = false;  // each block analysed as it arrives
  RewardSettings reward;   // --target-share, --share-window, --inhibit
  std::string blocks;
};

struct LongRecordingOptions {
  bool removeArtefacts = false;
  std::string blocks;
};

int RunAnalyze(const AnalyzeOptions& o, const SpectralFactors& factors, std::string& out, std::string& error);
int RunFeedback(const FeedbackOptions& o, const SpectralFactors& factors, std::string& out, std::string& error);
// Its output has no bound (a tick of a file of any length each): it goes to a spool.
int RunLongRecording(const LongRecordingOptions& o, const SpectralFactors& factors, OutputSpool& out,
                     std::string& error);

// Files in, files out: each takes the arguments after its name, writes its files and
// leaves a one-line message in error when something failed or deserves a word.
int RunExport(const std::vector<std::string>& args, std::string& error);
int RunImport(const std::vector<std::string>& args, std::string& error);
// Built with the Qt parts; without them it says so.
int RunReport(const std::vector<std::string>& args, std::string& error);
// The file commands take their own arguments (after the command's name).
int RunPages(const std::vector<std::string>& args, std::string& out, std::string& error);
int RunRecover(const std::vector<std::string>& args, std::string& out, std::string& error);
// The course record as JSON Lines in out, or a trainee's course report written to a file;
// error may hold a word for the user when it succeeds.
int RunCourse(const std::vector<std::string>& args, std::string& out, std::string& error);
// Its JSON summary in out; error may hold a warning when it succeeds.
int RunBids(const std::vector<std::string>& args, std::string& out, std::string& error);

}  // namespace velqor
