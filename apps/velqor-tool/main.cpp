// velqor-tool: the suite's numbers without a window, as JSON on standard output.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "batch_run.h"
#include "commands.h"
#include "platform/program_console.h"
#include "tool_files.h"
#include "tool_message.h"

namespace velqor {
namespace {

// Turns the command line into one command's run and its exit status. Run hands export, import,
// report, bids, course, pages and recover their arguments unparsed, while analyze, feedback and
// longrec share the option loop and then run once per file through runOne. A single file's output
// waits in a spool until its run has succeeded; several files go to RunBatch. A mistake found
// while parsing here is thrown as UsageError and becomes a message and kExitError in main, whereas
// failures of the work itself come back as a status with a text.
const std::string kUsage =
    std::string("usage: velqor-tool analyze [--no-mains-filter] [--no-repair] [--interval FIRST:LAST] [--factors FILE] "
    "[--samples] RECORDING.EGS | feedback [--protocol " + CommandNames("|", "|") + "] [--auto-threshold] "
    "[--no-repair] [--target-share P [--share-window SECONDS]] [--inhibit LOW-HIGH:THRESHOLD]... [--immediate] "
    "[--factors FILE] BLOCKS | longrec [--remove-artefacts] [--factors FILE] BLOCKS; "
    "several files with [--jobs N] | pages FILE.EGS|FILE.FED|FILE.CYB | recover TEMPFILE NAME [--root DIR] | recover FILE.edf.part | course [--root DIR] [--rebuild] [TRAINEE OUT.pdf|OUT.png] | ") +
    kFilesUsage;

// Holds a message ready to print. It does not derive from std::exception, so a handler for that
// type would not catch it.
struct UsageError {
  std::string message;
};

// The whole text must be a decimal number: "12x" stops before the end and fails, and a value too
// large for long sets errno. A sign is accepted, so callers check the range themselves. out may be
// overwritten even when the result is false.
bool ParseWhole(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old error would make a good number
  // fail.
  errno = 0;
  out = std::strtol(text.c_str(), &end, 10);
  // strtol skips leading blanks by itself, so " 5" has to be refused here.
  return errno == 0 && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0]));
}

// "3:10" gives {3, 10} and "4:4" is allowed. "3:" fails on its empty half, and "1:2:3" fails
// because the split is at the first colon and "2:3" is not a number.
std::pair<long, long> ParseInterval(const std::string& text) {
  const size_t colon = text.find(':');
  long first = 0, last = 0;
  if (colon == std::string::npos || !ParseWhole(text.substr(0, colon), first) ||
      !ParseWhole(text.substr(colon + 1), last))
    throw UsageError{"--interval wants FIRST:LAST, got \"" + text + "\""};
  if (first > last) throw UsageError{"--interval: FIRST " + text.substr(0, colon) + " is above LAST"};
  return {first, last};
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan"; isfinite turns them away, so the range checks of the
  // callers never meet a NaN.
  return errno == 0 && *end == '\0' && std::isfinite(out);
}

float ParseTargetShare(const std::string& text) {
  double p = 0;
  if (!ParseNumber(text, p) || p < 0 || p > 1)
    throw UsageError{"--target-share wants a share from 0 to 1, got \"" + text + "\""};
  return static_cast<float>(p);
}

int ParseShareWindow(const std::string& text) {
  long seconds = 0;
  if (!ParseWhole(text, seconds) || seconds < 1 || seconds > kFeedbackPageBlocks)
    throw UsageError{"--share-window wants whole seconds from 1 to " + std::to_string(kFeedbackPageBlocks) +
                     ", got \"" + text + "\""};
  return static_cast<int>(seconds);
}

// LOW-HIGH:THRESHOLD, the band's edges in hertz within the block's 64 lines.
void ParseInhibit(const std::string& text, RewardSettings& reward) {
  const auto malformed = [&] {
    return UsageError{"--inhibit wants LOW-HIGH:THRESHOLD (hertz from 1 to " + std::to_string(kFeedbackLines) +
                      ", LOW not above HIGH), got \"" + text + "\""};
  };
  InhibitSetting* free = nullptr;
  // Takes the first slot still off, so repeated --inhibit options fill the slots in the order
  // given.
  for (InhibitSetting& i : reward.inhibits)
    if (!i.on && !free) free = &i;
  if (!free) throw UsageError{"--inhibit given more than " + std::to_string(kInhibitBands) + " times"};
  const size_t colon = text.find(':');
  // The search starts at 1 so that a leading minus is not taken for the separator. A dash after
  // the colon belongs to the threshold, which may be negative, as in "4-8:-5".
  const size_t dash = text.find('-', 1);
  if (colon == std::string::npos || dash == std::string::npos || dash > colon) throw malformed();
  double low = 0, high = 0, threshold = 0;
  // For "4-8:12.5" the dash is at 1 and the colon at 3, so HIGH is the 3 - 1 - 1 = 1 character
  // "8". Equal edges pass.
  if (!ParseNumber(text.substr(0, dash), low) || !ParseNumber(text.substr(dash + 1, colon - dash - 1), high) ||
      !ParseNumber(text.substr(colon + 1), threshold) || low < 1 || high > kFeedbackLines || low > high)
    throw malformed();
  // The slot is filled only after every check has passed, so a refused text leaves the settings
  // unchanged.
  free->on = true;
  free->lower = static_cast<float>(low);
  free->upper = static_cast<float>(high);
  free->threshold = static_cast<float>(threshold);
}

FeedbackProtocol ParseProtocol(const std::string& text) {
  if (const auto p = ProtocolOfCommandName(text)) return *p;
  throw UsageError{"--protocol wants " + CommandNames(", ", " or ") + ", got \"" + text + "\""};
}

// Prints the command's JSON (when it has one), or its message on standard error.
int Report(int status, const std::string& out, const std::string& error) {
  // A failed command prints its message and nothing on standard output, whatever out holds.
  if (status != kExitOk) {
    PrintMessage(error);
    return status;
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? kExitOk : kExitError;
}

// For commands without JSON. A text that comes with kExitOk is a warning: it is printed and the
// status stays as it was.
int Finish(int status, const std::string& error) {
  if (!error.empty()) PrintMessage(error);
  return status;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) throw UsageError{std::string("no command; ") + kUsage};
  const std::string command = args[0];
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  std::string fileError;
  if (command == "export") return Finish(RunExport(rest, fileError), fileError);
  if (command == "import") return Finish(RunImport(rest, fileError), fileError);
  if (command == "report") return Finish(RunReport(rest, fileError), fileError);
  if (command == "bids" || command == "course") {
    std::string out;
    const int status = command == "bids" ? RunBids(rest, out, fileError) : RunCourse(rest, out, fileError);
    // Report prints the text only on failure, so this condition makes it appear exactly once
    // either way.
    if (status == kExitOk && !fileError.empty()) PrintMessage(fileError);  // a warning; the work was done
    return Report(status, out, fileError);
  }
  if (command == "pages" || command == "recover") {
    std::string out;
    const int status = command == "pages" ? RunPages(rest, out, fileError) : RunRecover(rest, out, fileError);
    return Report(status, out, fileError);
  }
  if (command != "analyze" && command != "feedback" && command != "longrec")
    throw UsageError{"unknown command \"" + command + "\"; " + kUsage};

  AnalyzeOptions analyze;
  FeedbackOptions feedback;
  LongRecordingOptions longrec;
  std::string factorsPath;
  std::vector<std::string> files;
  // hardware_concurrency may return 0 when the count is unknown; one job is then used.
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not see it again as a file or option. The
    // reference a still names the option afterwards.
    auto value = [&]() -> std::string {
      if (i + 1 >= args.size()) throw UsageError{a + " wants a value"};
      return args[++i];
    };
    if (a == "--factors") {
      factorsPath = value();
    } else if (a == "--jobs") {
      const std::string text = value();
      long n = 0;
      if (!ParseWhole(text, n) || n < 1) throw UsageError{"--jobs wants a whole number from 1, got \"" + text + "\""};
      // Capped while still a long, so a huge number cannot wrap when narrowed to unsigned.
      jobs = static_cast<unsigned>(std::min<long>(n, 1024));
    } else if (command == "analyze" && a == "--no-mains-filter") {
      analyze.mainsFilter = false;
    } else if (command == "analyze" && a == "--samples") {
      analyze.samples = true;
    } else if (command == "analyze" && a == "--interval") {
      analyze.interval = ParseInterval(value());
    } else if (command != "longrec" && a == "--no-repair") {
      // Only one of the two option sets is used in a run, so both can be set without asking which
      // command it is.
      analyze.repair = feedback.repair = false;
    } else if (command == "feedback" && a == "--protocol") {
      feedback.protocol = ParseProtocol(value());
    } else if (command == "feedback" && a == "--auto-threshold") {
      feedback.autoThreshold = true;
    } else if (command == "feedback" && a == "--immediate") {
      feedback.immediate = true;
    } else if (command == "feedback" && a == "--target-share") {
      feedback.reward.targetShareOn = true;
      feedback.reward.targetShare = ParseTargetShare(value());
    } else if (command == "feedback" && a == "--share-window") {
      feedback.reward.shareWindowSeconds = ParseShareWindow(value());
    } else if (command == "feedback" && a == "--inhibit") {
      ParseInhibit(value(), feedback.reward);
    } else if (command == "longrec" && a == "--remove-artefacts") {
      longrec.removeArtefacts = true;
    } else if (a.size() > 1 && a[0] == '-') {
      // An option of another command also ends here, since the branches above test the command
      // too. A lone "-" counts as a file.
      throw UsageError{"unknown option \"" + a + "\" for " + command};
    } else {
      files.push_back(a);
    }
  }
  if (files.empty()) throw UsageError{command + " wants a file"};

  std::string error;
  SpectralFactors factors = UnitSpectralFactors();
  // Read once before any run; all files are then measured with the same factors.
  if (!factorsPath.empty() && !ReadFactorsFile(factorsPath, factors, error)) {
    PrintMessage(error);
    return kExitError;
  }
  // Each run has its own copy of the options.
  const SingleRun runOne = [&](const std::string& file, OutputSpool& out, std::string& message) {
    // This command writes to the spool itself, piece by piece, so it returns before the
    // single-line path below.
    if (command == "longrec") {
      LongRecordingOptions o = longrec;
      o.blocks = file;
      return RunLongRecording(o, factors, out, message);
    }
    // One recording or one page: a line of bounded length, written in the spool's room.
    std::string json = out.TakeRoom();
    int status = kExitOk;
    if (command == "analyze") {
      AnalyzeOptions o = analyze;
      o.recording = file;
      status = RunAnalyze(o, factors, json, message);
    } else {
      FeedbackOptions o = feedback;
      o.blocks = file;
      status = RunFeedback(o, factors, json, message);
    }
    // The text enters the spool only after success; a spool that cannot take it turns the run into
    // a failure naming the file.
    if (status == kExitOk && !out.Adopt(std::move(json))) {
      message = file + ": " + out.Error();
      status = kExitError;
    }
    return status;
  };
  if (files.size() > 1) return RunBatch(files, jobs, runOne, stdout);
  OutputSpool spool;
  const int status = runOne(files[0], spool, error);
  if (status != kExitOk) return Finish(status, error);
  return spool.WriteTo(stdout) && std::fflush(stdout) == 0 ? kExitOk : kExitError;
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  // Comes first because both Run and the handler below may print.
  velqor::WriteStandardStreamsAsBytes();
  try {
    return velqor::Run(velqor::Utf8Arguments(argc, argv));
  } catch (const velqor::UsageError& e) {
    velqor::PrintMessage(e.message);
    return velqor::kExitError;
  }
}
