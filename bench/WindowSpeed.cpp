// Training speed of the desktop program's training window against kova-cli, in iterations per
// second on the same network file: the training run with kova-cli's host (one line of figures
// per screen update, written to /dev/null), then the same file loaded into a training window of
// the real application object (panel refreshes, history writes, event dispatch) and trained by
// the message loop's background work, and once more with the Live Curves window open beside it.
// Each case runs nine times per side, in turn, and the best run counts, since other work on the
// machine only ever slows a run down.
//
//   kova_window_bench [SECONDS [CASE [cli|window]]]
//       every case (or the one numbered CASE, from 0), about SECONDS per run (default 1), every
//       side (or one, for profiling: cli, window or live)
//
// Under a real display (xvfb-run) the window paints as it does for a user; with
// QT_QPA_PLATFORM=offscreen it paints into memory.
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/TKovaApp.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "engine/TrainingRun.h"
#include "engine/Workers.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "model/ProgramPaths.h"
#include "resources/Ids.h"
#include "windows/LiveCurvesWindow.h"
#include "windows/TrainWindow.h"

namespace {

using kova::NetRecord;
using kova::RunState;

struct Case {
  const char* name;
  std::vector<int> units;
  int records;
  int screenRate;
  int weightRate = 0;  // patterns per weight update, 0 for all
};

// Iris-sized data (four inputs, three outputs, 150 records) and a larger network, then the
// shapes of the training-speed bench: the two small ones trained one pattern per update, the
// three large ones on 1000 records with all patterns per update, at Screen Updates that draw
// the panel every few hundred milliseconds or more often.
const Case kCases[] = {
    {"4-6-3, 150 records", {4, 6, 3}, 150, 10},
    {"4-6-3, 150 records", {4, 6, 3}, 150, 100},
    {"4-6-3, 150 records", {4, 6, 3}, 150, 1000},
    {"64-128-10, 500 records", {64, 128, 10}, 500, 10},
    {"64-128-10, 500 records", {64, 128, 10}, 500, 1000},
    {"2-2-1, 4000 records", {2, 2, 1}, 4000, 10, 1},
    {"2-2-1, 4000 records", {2, 2, 1}, 4000, 100, 1},
    {"8-16-4, 2000 records", {8, 16, 4}, 2000, 10, 1},
    {"8-16-4, 2000 records", {8, 16, 4}, 2000, 100, 1},
    {"64-128-10, 1000 records", {64, 128, 10}, 1000, 10},
    {"64-128-10, 1000 records", {64, 128, 10}, 1000, 100},
    {"256-256-10, 1000 records", {256, 256, 10}, 1000, 1},
    {"256-256-10, 1000 records", {256, 256, 10}, 1000, 10},
    {"784-128-10, 1000 records", {784, 128, 10}, 1000, 1},
    {"784-128-10, 1000 records", {784, 128, 10}, 1000, 10},
};

// Instructions this thread retires (with the kernel's work for it where the system allows),
// counted by the processor: unlike any
// clock, the count hardly depends on what else the machine runs. -1 when the system does not
// let the program count.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr = {};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    fd_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ < 0) {  // a system that lets programs count their own user-space work only
      attr.exclude_kernel = 1;
      attr.exclude_hv = 1;
      fd_ = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  long long Read() const {
    long long count = -1;
    if (fd_ < 0 || read(fd_, &count, sizeof count) != sizeof count) return -1;
    return count;
  }

 private:
  int fd_ = -1;
};

const InstructionCounter& Instructions() {
  static const InstructionCounter counter;
  return counter;
}

// What one run cost: processor seconds and instructions.
struct Cost {
  double seconds = 1e30;
  long long instructions = -1;
  void KeepBest(const Cost& other) {
    seconds = std::min(seconds, other.seconds);
    if (other.instructions >= 0 && (instructions < 0 || other.instructions < instructions))
      instructions = other.instructions;
  }
};

// Runs per side and case; the best counts.
constexpr int kRounds = 9;

// Seconds of processor time of this thread: on a busy machine the wall clock also counts the
// time other programs had the processor, this counts only the run's own work (the window's
// drawing included, which Qt does on this thread).
double Now() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A network file with sigmoid layers, random weights and its data file (values in the band).
std::string WriteCase(const std::string& dir, const Case& c, int iterations) {
  const int nIn = c.units.front(), nOut = c.units.back();
  const std::string data = dir + "/data.dat";
  std::string rows;
  for (int r = 0; r < c.records; ++r) {
    for (int k = 0; k < nIn + nOut; ++k)
      rows += kova::CFormat("%f ", 0.15 + 0.7 * ((r * 7 + k * 3) % 11) / 10.0);
    rows += "\n";
  }
  std::FILE* f = std::fopen(data.c_str(), "w");
  std::fputs(rows.c_str(), f);
  std::fclose(f);
  std::string net = "KOVAV2.1\nSpeed\n" + std::to_string(c.units.size()) + "\n";
  for (int u : c.units) net += std::to_string(u) + " ";
  for (size_t l = 1; l < c.units.size(); ++l) net += "0 ";
  net += "\n0.000000 0.100000 0.001000 0.300000 0.800000 0.000000\n";
  // Learn-rate control out of reach, AutoSave off, the case's patterns per weight update.
  net += kova::CFormat("%d\n%d %d\n0 %d\n", iterations, iterations + 1, c.screenRate, c.weightRate);
  net += data + "\n1\n0 0\n" + data + "\n" + std::to_string(nIn + 1) + "\n0 0\n";
  net += "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";
  const std::string path = dir + "/speed.net";
  f = std::fopen(path.c_str(), "w");
  std::fputs(net.c_str(), f);
  std::fclose(f);
  return path;
}

class QuietLoadHost : public kova::LoadHost {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
};

bool LoadForTraining(NetRecord& net, const std::string& path) {
  net.FileName = path;
  std::string msg;
  if (!kova::ReadHeader(net, msg)) {
    std::fprintf(stderr, "%s\n", msg.c_str());
    return false;
  }
  net.RunMode = kova::kTrainingMode;
  net.RecTargets = 1;
  QuietLoadHost host;
  return kova::Load(net, host) == 1;
}

// kova-cli's training: its host, its figures line per screen update.
Cost CliRun(const std::string& path) {
  NetRecord net;
  if (!LoadForTraining(net, path)) std::exit(1);
  RunState run;
  std::FILE* out = std::fopen("/dev/null", "w");
  kova::cli::CliTrainingHost host(net, run, out, stderr);
  kova::OpenTrainingSession(net, run, host);
  const double start = Now();
  const long long startCount = Instructions().Read();
  kova::RunTraining(net, run, host);
  const Cost cost{Now() - start, Instructions().Read() - startCount};
  kova::CloseNetwork(net, run);
  std::fclose(out);
  return cost;
}

// The training window of the application object, trained by the message loop's background
// work until the run completes; with live, the Live Curves window open beside it.
Cost WindowRun(kova::TKovaApp& app, const std::string& path, bool live = false) {
  if (!LoadForTraining(app.Net, path)) std::exit(1);
  app.BuildTrainingWindow();
  if (live) app.TrainFrame()->Trigger(kova::kCmdLiveCurves);
  app.DispatchWaiting();  // the windows are on screen before the clock starts
  const double start = Now();
  const long long startCount = Instructions().Read();
  while (app.WantsBackgroundWork()) app.BackgroundWork();
  const Cost cost{Now() - start, Instructions().Read() - startCount};
  app.CloseNetworkOp();
  app.StartUp();  // the start-up window replaces the training window, as Restart does
  app.Idle();
  return cost;
}

// Iterations for about `seconds` from a short trial run.
int Calibrate(const std::string& dir, const Case& c, double seconds) {
  int iterations = 200;
  for (;;) {
    const double t = CliRun(WriteCase(dir, c, iterations)).seconds;
    if (t > 0.05 || iterations > (1 << 26)) {
      return std::max(100, int(iterations * seconds / t));
    }
    iterations *= 4;
  }
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 1.0;
  const int only = argc > 2 ? std::atoi(argv[2]) : -1;
  const std::string side = argc > 3 ? argv[3] : "";
  // Both sides train on this one thread, so that its processor time is the whole cost of a
  // run (the engine's worker threads would spread the arithmetic over other threads).
  kova::workers::SetThreadCount(1);
  // The application object keeps its settings (the recent networks among them) in a folder of
  // the bench's own, removed at exit, not in the user's.
  kova::MakePrivateTempDir();
  const std::string dir = kova::TempDir();
  ::setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  kova::SettleProgramPaths(argv[0], "");
  int qtArgc = 1;
  kova::TKovaApp app(qtArgc, argv);
  app.StartUp();
  std::printf(
      "| network                  | per update | Screen Update | ms / update | iterations "
      "| kova-cli it/s | window it/s | window / cli | by instructions | live it/s "
      "| live / window |\n");
  std::printf(
      "|--------------------------|------------|--------------:|------------:|-----------:"
      "|--------------:|------------:|-------------:|----------------:|----------:"
      "|--------------:|\n");
  int index = -1;
  for (const Case& c : kCases) {
    if (++index != only && only >= 0) continue;
    const int iterations = Calibrate(dir, c, seconds);
    const std::string path = WriteCase(dir, c, iterations);
    Cost cli, window, live;
    for (int round = 0; round < kRounds; ++round) {
      if (side.empty() || side == "cli") cli.KeepBest(CliRun(path));
      if (side.empty() || side == "window") window.KeepBest(WindowRun(app, path));
      if (side.empty() || side == "live") live.KeepBest(WindowRun(app, path, true));
    }
    const char* perUpdate = c.weightRate == 0 ? "all" : c.weightRate == 1 ? "1 pattern" : "some";
    if (!side.empty()) {
      const Cost& one = side == "cli" ? cli : side == "window" ? window : live;
      std::printf("| %-24s | %-10s | %13d | %s %.0f it/s |\n", c.name, perUpdate, c.screenRate,
                  side.c_str(), iterations / one.seconds);
      continue;
    }
    const std::string byInstructions =
        cli.instructions > 0 && window.instructions > 0
            ? kova::CFormat("%.3f", double(cli.instructions) / double(window.instructions))
            : "n/a";
    // Milliseconds of the window's processor time between two screen updates.
    const double updateMs = 1000.0 * window.seconds / iterations * c.screenRate;
    std::printf(
        "| %-24s | %-10s | %13d | %11.1f | %10d | %13.0f | %11.0f | %12.3f | %15s | %9.0f "
        "| %13.3f |\n",
        c.name, perUpdate, c.screenRate, updateMs, iterations, iterations / cli.seconds,
        iterations / window.seconds, cli.seconds / window.seconds, byInstructions.c_str(),
        iterations / live.seconds, window.seconds / live.seconds);
    std::fflush(stdout);
  }
  return 0;
}
