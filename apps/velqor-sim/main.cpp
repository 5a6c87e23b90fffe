// velqor-sim: the simulated instrument on a pseudo-terminal.
//   velqor-sim [--root DIR] [--port N] [--signal MODEL | --edf FILE [--channels A,B]]
//              [--time-scale X] [--fault KIND] [--seed S] [--print-blocks]
//              [--asymmetry A] [--correlation C] [--mains UV] [--blinks PER_MIN] [--pops PER_MIN] [--gain G]
// MODEL: eyes-closed (default), eyes-open, drowsy, concentration.
// KIND: silent, no-blocks, ok, O?, short, long, garbage, cut:N, late-tail:MS (the last three
// pairs of every answer reach the PC MS milliseconds late, as through a USB serial adapter).
// When ready it prints "READY <link> <device>"; then one line per event; with --print-blocks
// the line of each block served carries its bytes in hex ("block 520 bytes: 7f80...").
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/root_folder.h"
#include "sim_instrument.h"
#include "signal_source.h"

namespace {

// Carries a signal into the event loop: OnSignal writes to end 1, and a notifier in main watches
// end 0. It is global because a signal handler gets no context argument.
int quitPipe[2] = {-1, -1};

// Runs in signal context, where only async-signal-safe calls such as write are allowed, so it must
// not call into Qt or stdio. The byte's value does not matter; its arrival is the message.
void OnSignal(int) {
  const char c = 'q';
  [[maybe_unused]] ssize_t n = ::write(quitPipe[1], &c, 1);
}

constexpr const char* kUsage =
    "usage: velqor-sim [--root DIR] [--port N] [--signal MODEL | --edf FILE [--channels A,B]]\n"
    "                  [--time-scale X] [--fault KIND] [--seed S] [--print-blocks] [--asymmetry A]\n"
    "                  [--correlation C] [--mains UV] [--blinks PER_MIN] [--pops PER_MIN] [--gain G]\n";

// Returns the exit status 2 so that main can return the call itself. Failures that are not about
// the command line end with 1.
int Usage(const char* message) {
  std::fprintf(stderr, "velqor-sim: %s\n%s", message, kUsage);
  return 2;
}

// --help: the usage with every signal model and fault.
int Help() {
  std::printf(
      "velqor-sim: the simulated instrument, answering on <root>/ports/COM<N>\n%s\n"
      "Signal models (--signal), amplitudes in microvolts:\n"
      "  eyes-closed     strong alpha at 10 Hz (18), little theta and beta (the default)\n"
      "  eyes-open       alpha blocked (4), beta 4\n"
      "  drowsy          theta 15 leading, alpha 6 at 9 Hz\n"
      "  concentration   beta 10 leading, alpha 5 at 10.5 Hz\n"
      "  --edf FILE      the channels of an EDF recording instead (--channels A,B picks them)\n"
      "Faults (--fault):\n"
      "  none            a sound instrument (the default)\n"
      "  silent          answers nothing\n"
      "  no-blocks       answers the link test, never sends samples\n"
      "  ok              answers the link test \"ok\" instead of \"OK\"\n"
      "  O?              answers the link test \"O?\"\n"
      "  short           sends half the pairs asked for\n"
      "  long            sends half as many pairs again as asked for\n"
      "  garbage         answers every frame with random bytes of the right length\n"
      "  cut:N           the cable is cut halfway through the block after N whole ones\n"
      "  late-tail:MS    the last 3 pairs of every answer reach the PC MS ms late, as through a USB adapter\n"
      "Other options: --time-scale X multiplies every duration (0.01: 100 times faster), --seed S\n"
      "repeats a signal, --asymmetry, --correlation, --mains, --blinks, --pops and --gain\n"
      "shape the signal. When ready it prints \"READY <link> <device>\", then a line per event;\n"
      "--print-blocks adds each served block's bytes in hex to its line (\"block 520 bytes: 7f80...\").\n",
      kUsage);
  return 0;
}

// True only when the whole text is a number: "1.5" passes, while "", "abc" and "1.5x" fail. *out
// is overwritten even on failure, so a caller must not go on with it after false.
bool ToDouble(const char* text, double* out) {
  char* end = nullptr;
  *out = std::strtod(text, &end);
  return end && end != text && *end == 0;
}

}  // namespace

// Works in a fixed order: options, signal source, fault, quit path, instrument. A bad option or an
// unusable recording therefore ends the program before a terminal or a link is created.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  using namespace velqor;
  using namespace velqor::sim;

  std::string root, model = "eyes-closed", edf, channels, fault = "none";
  int port = 1;
  double scale = 1.0, gain = 1.0;
  uint64_t seed = 1;
  bool modelGiven = false, printBlocks = false;
  // The order of the entries matters, because they are applied to the model by index further down.
  // The set flag tells an option given as 0 from one left out, which keeps the model's own value.
  struct Override { const char* name; double value; bool set; } overrides[] = {
      {"--asymmetry", 0, false}, {"--correlation", 0, false}, {"--mains", 0, false},
      {"--blinks", 0, false},    {"--pops", 0, false}};
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    // Moves i on to the value, so call it once per option and only after the hasValue check;
    // otherwise it swallows the next option or runs past the last argument.
    auto value = [&]() -> const char* { return argv[++i]; };
    if (a == "--help" || a == "-h") return Help();
    if (a == "--print-blocks") {
      printBlocks = true;
      continue;
    }
    // Options that take no value must be handled above this line. An unknown option in last place
    // also ends here, reported as missing its value.
    if (!hasValue) return Usage(("missing value after " + a).c_str());
    if (a == "--root") root = value();
    else if (a == "--port") {
      // atoi gives 0 for text that does not start with a number, so the range check refuses that
      // as well.
      port = std::atoi(value());
      if (port < 1 || port > 16) return Usage("--port takes 1 to 16");
    } else if (a == "--signal") { model = value(); modelGiven = true; }
    else if (a == "--edf") edf = value();
    else if (a == "--channels") channels = value();
    else if (a == "--fault") fault = value();
    else if (a == "--seed") seed = std::strtoull(value(), nullptr, 10);
    else if (a == "--time-scale") {
      // Zero must be refused because the instrument divides elapsed time by the scale.
      if (!ToDouble(value(), &scale) || scale <= 0) return Usage("--time-scale takes a positive number");
    } else if (a == "--gain") {
      if (!ToDouble(value(), &gain)) return Usage("--gain takes a number");
    } else {
      bool known = false;
      for (Override& o : overrides)
        if (a == o.name) {
          if (!ToDouble(value(), &o.value)) return Usage((a + " takes a number").c_str());
          o.set = known = true;
        }
      if (!known) return Usage(("unknown option " + a).c_str());
    }
  }
  // Needs the flag, since model holds a default and its text cannot show whether --signal was
  // given.
  if (modelGiven && !edf.empty()) return Usage("--signal and --edf exclude each other");

  std::unique_ptr<SignalSource> source;
  if (!edf.empty()) {
    auto e = std::make_unique<EdfSignal>();
    std::string error;
    if (!e->Open(edf, channels, gain, &error)) {
      std::fprintf(stderr, "velqor-sim: %s\n", error.c_str());
      return 1;
    }
    // Comes out ahead of READY, so a program that waits for READY must be ready to skip this line.
    std::printf("EDF %s: %s, %s, %g Hz, %zu pairs at 128 Hz\n", edf.c_str(), e->Label(0).c_str(),
                e->Label(1).c_str(), e->SourceRate(), e->Length());
    source = std::move(e);
  } else {
    ModelSettings m;
    // Must run before the overrides, because it replaces the whole of m.
    if (!ModelByName(model, &m)) return Usage(("unknown signal model " + model).c_str());
    if (overrides[0].set) m.asymmetry = overrides[0].value;
    if (overrides[1].set) m.correlation = overrides[1].value;
    if (overrides[2].set) m.mains = overrides[2].value;
    if (overrides[3].set) m.blinksPerMinute = overrides[3].value;
    if (overrides[4].set) m.popsPerMinute = overrides[4].value;
    source = std::make_unique<ModelSignal>(m, seed);
  }

  SimOptions options;
  const RootFolder rootFolder = root.empty() ? RootFolder::Default() : RootFolder(root);
  options.portsFolder = QString::fromStdString(rootFolder.PortsFolder().string());
  options.port = port;
  options.timeScale = scale;
  options.seed = seed;
  options.printBlocks = printBlocks;
  // An unknown fault is a usage error like a bad option, found before the instrument is built.
  if (!ParseFault(fault, &options.fault)) return Usage(("unknown fault " + fault).c_str());

  // The pipe must exist before the handlers are installed: a signal caught earlier would write to
  // descriptor -1 and be lost.
  if (::pipe(quitPipe) != 0) return 1;
  QSocketNotifier quitNotifier(quitPipe[0], QSocketNotifier::Read);
  // Leaving through the event loop lets exec return and main unwind, so the instrument's
  // destructor runs. The default action of SIGINT or SIGTERM would end the process at once and
  // leave the COM link behind.
  QObject::connect(&quitNotifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);

  // Takes ownership of the signal source; the local pointer is empty from here on.
  SimInstrument instrument(options, std::move(source));
  QString error;
  if (!instrument.Start(&error)) {
    std::fprintf(stderr, "velqor-sim: %s\n", qPrintable(error));
    return 1;
  }
  // Connecting after Start misses no event, because the instrument reads its terminal only from
  // the event loop, which is not running yet. For the same reason READY precedes every event line.
  QObject::connect(&instrument, &SimInstrument::event, [](const QString& line) {
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
  });
  std::printf("READY %s %s\n", qPrintable(instrument.LinkPath()), qPrintable(instrument.DevicePath()));
  // Output to a pipe is buffered in full, so without the flush a program waiting for READY could
  // wait forever.
  std::fflush(stdout);
  const int rc = app.exec();
  return rc;  // the instrument removes its link as it goes
}
