// Training speed of Kova's real training run against FANN (float build) and PyTorch (float32,
// SGD with momentum, one full-batch step per epoch) on the same shapes and random data, in
// connection updates per second (CPS = weights including biases x patterns trained / seconds),
// with one pattern per weight update and with all patterns per update, on one core and on
// several. Every measurement runs in a child process pinned to its cores (this program again,
// or bench/torch_bench.py), so that the thread pools of one measurement never meet another's.
//
// Usage: kova_bench [seconds per measurement, default 1] [shape, e.g. 784-128-10, or all]
//                   [cores, e.g. 4-11: the first for one thread, 4 and all of them for the
//                    scaling; default: the cores this process may run on]
//        kova_bench --measure kova|fann SHAPE all|one SECONDS [THREADS]   (one figure, in CPS)
#include <floatfann.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/Hosts.h"
#include "engine/Kernels.h"
#include "engine/RunState.h"
#include "engine/Storage.h"
#include "engine/TrainingRun.h"
#include "engine/Weights.h"
#include "engine/Workers.h"
#include "model/CFormat.h"
#include "model/KovaRandom.h"
#include "model/Paths.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Shape {
  int32_t In, Hidden, Out;
  int32_t Pats;  // training patterns (random data)
};

// Pattern counts keep one iteration short enough that the calibration below can aim at the
// measurement time without overshooting it.
const Shape kShapes[] = {
    {2, 2, 1, 4000},    {8, 16, 4, 2000},    {32, 64, 8, 1000},
    {64, 128, 10, 500}, {256, 256, 10, 200}, {784, 128, 10, 200},
};

constexpr float kEta = 0.01f;        // small steps keep the weights well inside float range
constexpr float kAlpha = 0.8f;       // Kova's default momentum; FANN gets the same
constexpr int32_t kNever = 1 << 30;  // screen-update and learn-rate-control iteration: never

struct Data {
  std::vector<float> In, Out;  // Pats x In, Pats x Out
};

Data RandomData(const Shape& s, uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> band(0.15f, 0.85f);
  Data d;
  d.In.resize(size_t(s.Pats) * size_t(s.In));
  d.Out.resize(size_t(s.Pats) * size_t(s.Out));
  for (float& v : d.In) v = band(gen);
  for (float& v : d.Out) v = band(gen);
  return d;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// A host that shows nothing and never has events waiting.
class SilentHost : public kova::TrainingHost {
 public:
  uint32_t NowMs() override {
    return uint32_t(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch())
            .count());
  }
  void ShowMessage(const std::string&, const std::string&) override {}
};

// Kova: a network built in memory as the load sequence leaves it, trained by RunTraining for
// `iterations` iterations. Returns the seconds of the run.
double KovaRun(const Shape& s, const Data& d, int32_t weightRate, int32_t iterations,
               int64_t* weights) {
  kova::NetRecord net;
  net.nLayers = 3;
  const int32_t units[] = {s.In, s.Hidden, s.Out};
  for (int i = 0; i < 3; ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].LayerType = i;
    net.Layers[i].TransFunc = kova::kSigmoid;
  }
  net.nPats = net.trainPats = s.Pats;
  net.testPats = 0;
  net.RunMode = kova::kTrainingMode;
  net.RecTargets = 1;
  if (!kova::AllocateStorage(net)) {
    kova::CPrintf(stderr, "out of memory\n");
    std::exit(1);
  }
  for (int32_t r = 0; r < s.Pats; ++r) {
    net.TrainIdx[r] = r;
    for (int32_t k = 0; k < s.In; ++k) net.Layers[0].Out[r][k] = d.In[size_t(r) * s.In + k];
    for (int32_t j = 0; j < s.Out; ++j) net.Targets[r][j] = d.Out[size_t(r) * s.Out + j];
  }
  kova::TheRandom().Seed(1);
  kova::DrawRandomWeights(net);
  kova::ConnectFully(net);
  net.WeightRate = weightRate;
  net.Eta = kEta;
  net.Alpha = kAlpha;
  net.MaxIterations = iterations;
  net.ScreenRate = kNever;
  net.LRC = kNever;
  net.SaveRate = 0;
  net.Tolerance = 0;

  kova::RunState run;
  SilentHost host;
  kova::OpenTrainingSession(net, run, host);
  const auto t0 = Clock::now();
  kova::RunTraining(net, run, host);
  const auto t1 = Clock::now();
  *weights = run.WeightCount;
  kova::CloseNetwork(net, run);
  return Seconds(t0, t1);
}

// FANN: incremental (fann_train per pattern) or batch (fann_train_epoch) for `iterations`
// epochs. Returns the seconds of the training.
double FannRun(const Shape& s, const Data& d, bool batch, int32_t iterations, int64_t* weights) {
  fann* ann = fann_create_standard(3, unsigned(s.In), unsigned(s.Hidden), unsigned(s.Out));
  fann_seed_rand();
  fann_randomize_weights(ann, -0.3f, 0.3f);
  fann_set_activation_function_hidden(ann, FANN_SIGMOID);
  fann_set_activation_function_output(ann, FANN_SIGMOID);
  fann_set_train_error_function(ann, FANN_ERRORFUNC_LINEAR);
  fann_set_learning_rate(ann, kEta);
  fann_set_learning_momentum(ann, kAlpha);
  fann_set_training_algorithm(ann, batch ? FANN_TRAIN_BATCH : FANN_TRAIN_INCREMENTAL);
  fann_train_data* data = fann_create_train(unsigned(s.Pats), unsigned(s.In), unsigned(s.Out));
  for (int32_t r = 0; r < s.Pats; ++r) {
    for (int32_t k = 0; k < s.In; ++k) data->input[r][k] = d.In[size_t(r) * s.In + k];
    for (int32_t j = 0; j < s.Out; ++j) data->output[r][j] = d.Out[size_t(r) * s.Out + j];
  }
  const auto t0 = Clock::now();
  for (int32_t it = 0; it < iterations; ++it) {
    if (batch) {
      fann_train_epoch(ann, data);
    } else {
      for (int32_t r = 0; r < s.Pats; ++r) fann_train(ann, data->input[r], data->output[r]);
    }
  }
  const auto t1 = Clock::now();
  *weights = fann_get_total_connections(ann);
  fann_destroy_train(data);
  fann_destroy(ann);
  return Seconds(t0, t1);
}

// Measurements per case in a child, and rounds of children per case; the best counts, as other
// work on the machine only ever slows a run.
constexpr int kRepeats = 3;
constexpr int kRounds = 3;

// Connection updates per second of a trainer, with the iteration count chosen from a one-
// iteration trial so that each measurement takes about `target` seconds.
template <class Trainer>
double MeasureCps(const Shape& s, double target, Trainer train) {
  int64_t weights = 0;
  const double trial = train(1, &weights);
  int32_t iterations = int32_t(target / (trial > 1e-6 ? trial : 1e-6));
  if (iterations < 1) iterations = 1;
  double best = 0;
  for (int rep = 0; rep < kRepeats; ++rep) {
    const double cps = double(weights) * double(s.Pats) * iterations / train(iterations, &weights);
    if (cps > best) best = cps;
  }
  return best;
}

std::string ShapeName(const Shape& s) { return kova::CFormat("%d-%d-%d", s.In, s.Hidden, s.Out); }

// ---- Child processes

// Runs argv[0] with argv, on the given cores, with extra environment settings, and returns
// what it printed on standard output (empty when it failed).
std::string RunChild(const std::vector<std::string>& argv, const std::vector<int>& cores,
                     const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return "";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    close(fds[0]);
    close(fds[1]);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int c : cores) CPU_SET(c, &set);
    sched_setaffinity(0, sizeof set, &set);
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, size_t(n));
  close(fds[0]);
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return "";
  return out;
}

std::string SelfPath() {
  char buf[4096];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, size_t(n)) : "";
}

std::vector<int> AllowedCores() {
  cpu_set_t set;
  std::vector<int> cores;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int c = 0; c < CPU_SETSIZE; ++c)
      if (CPU_ISSET(c, &set)) cores.push_back(c);
  return cores;
}

// "4-7,9" -> 4 5 6 7 9.
std::vector<int> ParseCores(const std::string& text) {
  std::vector<int> cores;
  const char* p = text.c_str();
  while (*p) {
    char* end = nullptr;
    long a = std::strtol(p, &end, 10), b = a;
    if (end == p) break;
    if (*end == '-') b = std::strtol(end + 1, &end, 10);
    for (long c = a; c <= b; ++c) cores.push_back(int(c));
    p = *end == ',' ? end + 1 : end;
    if (end && *end && *end != ',') break;
  }
  return cores;
}

std::vector<int> FirstCores(const std::vector<int>& cores, size_t n) {
  return std::vector<int>(cores.begin(), cores.begin() + long(n < cores.size() ? n : cores.size()));
}

constexpr const char* kOpenBlasDir = "/usr/lib/x86_64-linux-gnu/openblas-pthread";
constexpr const char* kPython = "/usr/bin/python3";

std::vector<std::string> TorchEnv(int threads) {
  const std::string t = std::to_string(threads);
  return {"OPENBLAS_NUM_THREADS=" + t, "OMP_NUM_THREADS=" + t,
          std::string("LD_LIBRARY_PATH=") + kOpenBlasDir};
}

double Figure(const std::string& out) { return out.empty() ? 0 : std::atof(out.c_str()); }

double Child(const std::string& side, const Shape& s, bool all, double seconds, int threads,
             const std::vector<int>& cores) {
  return Figure(RunChild({SelfPath(), "--measure", side, ShapeName(s), all ? "all" : "one",
                          kova::CFormat("%g", seconds), std::to_string(threads)},
                         cores, {}));
}

double Torch(const Shape& s, const std::string& dataFile, double seconds, int threads,
             const std::vector<int>& cores) {
  return Figure(
      RunChild({kPython, KOVA_BENCH_DIR "/torch_bench.py", ShapeName(s), std::to_string(s.Pats),
                dataFile, std::to_string(threads), kova::CFormat("%g", seconds)},
               cores, TorchEnv(threads)));
}

// The data of a shape as float32, inputs then targets, for the PyTorch side.
std::string WriteData(const Shape& s, const Data& d) {
  const std::string path = kova::TempFilePath("bench-" + ShapeName(s) + ".f32");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "";
  std::fwrite(d.In.data(), sizeof(float), d.In.size(), f);
  std::fwrite(d.Out.data(), sizeof(float), d.Out.size(), f);
  std::fclose(f);
  return path;
}

const Shape* FindShape(const std::string& name) {
  for (const Shape& s : kShapes)
    if (ShapeName(s) == name) return &s;
  return nullptr;
}

// One measurement in this process (the child side): prints the CPS.
int Measure(int argc, char** argv) {
  if (argc < 6) return 2;
  const std::string side = argv[2];
  const Shape* s = FindShape(argv[3]);
  if (!s) return 2;
  const bool all = std::string(argv[4]) == "all";
  const double target = std::atof(argv[5]);
  const int threads = argc > 6 ? std::atoi(argv[6]) : 1;
  kova::workers::SetThreadCount(threads);
  // KOVA_BENCH_KERNELS=portable|avx2 measures another kernel set than the automatic choice.
  if (const char* k = std::getenv("KOVA_BENCH_KERNELS")) {
    if (std::string(k) == "portable") kova::kernels::UseKernels(&kova::kernels::PortableKernels());
    if (std::string(k) == "avx2") kova::kernels::UseKernels(kova::kernels::Avx2Kernels());
  }
  kova::MakePrivateTempDir();
  const Data d = RandomData(*s, 42);
  const double cps =
      side == "fann"
          ? MeasureCps(*s, target,
                       [&](int32_t it, int64_t* w) { return FannRun(*s, d, all, it, w); })
          : MeasureCps(*s, target,
                       [&](int32_t it, int64_t* w) { return KovaRun(*s, d, all ? 0 : 1, it, w); });
  kova::RemovePrivateTempDir();
  kova::CPrintf(stdout, "%.1f\n", cps);
  return 0;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// Shapes of the PyTorch and multi-core comparisons.
bool IsLarge(const Shape& s) { return s.In * s.Hidden >= 64 * 128; }

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
  const double target = argc > 1 ? std::atof(argv[1]) : 1.0;
  const std::string only = argc > 2 && std::string(argv[2]) != "all" ? argv[2] : "";
  std::vector<int> cores = argc > 3 ? ParseCores(argv[3]) : AllowedCores();
  if (cores.empty()) cores = {0};
  const std::vector<int> one = FirstCores(cores, 1), four = FirstCores(cores, 4);
  const int many = int(cores.size());
  kova::MakePrivateTempDir();
  const std::string blas =
      RunChild({kPython, KOVA_BENCH_DIR "/torch_bench.py", "--blas"}, one, TorchEnv(1));
  kova::CPrintf(
      stdout,
      "Kova kernels: %s; best of %d rounds of %d measurements of %.2f s each; CPS in millions\n"
      "PyTorch's BLAS: %s"
      "One thread on core %d; %d threads on cores %d..%d; all: %d threads\n\n",
      kova::kernels::ActiveKernels().Name, kRounds, kRepeats, target,
      blas.empty() ? "(PyTorch did not run)\n" : blas.c_str(), one[0], int(four.size()),
      four.front(), four.back(), many);
  kova::CPrintf(stdout, "One core\n\n| %-11s | %-19s | %8s | %8s | %6s | %8s | %6s |\n", "shape",
                "mode", "Kova", "FANN", "K/FANN", "PyTorch", "K/PT");
  kova::CPrintf(
      stdout,
      "|-------------|---------------------|---------:|---------:|-------:|---------:|----"
      "---:|\n");
  struct Many {
    std::string name;
    double k1, k4, kAll, tAll;
  };
  std::vector<Many> multi;
  for (const Shape& s : kShapes) {
    const std::string name = ShapeName(s);
    if (!only.empty() && only != name) continue;
    const Data d = RandomData(s, 42);
    const std::string dataFile = WriteData(s, d);
    for (int mode = 0; mode < 2; ++mode) {
      const bool all = mode == 1;
      const bool large = all && IsLarge(s);
      // Rounds of every side in turn, the best of each kept: a slow spell of the machine then
      // falls on all sides alike rather than on one.
      double kova = 0, fann = 0, torch = 0, k4 = 0, kAll = 0, tAll = 0;
      for (int round = 0; round < kRounds; ++round) {
        kova = std::max(kova, Child("kova", s, all, target, 1, one));
        fann = std::max(fann, Child("fann", s, all, target, 1, one));
        if (!large) continue;
        torch = std::max(torch, Torch(s, dataFile, target, 1, one));
        k4 = std::max(k4, Child("kova", s, true, target, int(four.size()), four));
        kAll = std::max(kAll, Child("kova", s, true, target, many, cores));
        tAll = std::max(tAll, Torch(s, dataFile, target, many, cores));
      }
      kova::CPrintf(stdout, "| %-11s | %-19s | %8.1f | %8.1f | %6.2f | ", name.c_str(),
                    all ? "all patterns/update" : "1 pattern/update", kova / 1e6, fann / 1e6,
                    Ratio(kova, fann));
      if (torch > 0)
        kova::CPrintf(stdout, "%8.1f | %6.2f |\n", torch / 1e6, Ratio(kova, torch));
      else
        kova::CPrintf(stdout, "%8s | %6s |\n", "-", "-");
      std::fflush(stdout);
      if (large) multi.push_back({name, kova, k4, kAll, tAll});
    }
  }
  if (!multi.empty()) {
    kova::CPrintf(stdout,
                  "\nAll patterns/update on several cores\n\n| %-11s | %8s | %8s | %7s | %8s | "
                  "%8s | %6s |\n",
                  "shape", "Kova 1", kova::CFormat("Kova %d", int(four.size())).c_str(), "scaling",
                  kova::CFormat("Kova %d", many).c_str(), kova::CFormat("PT %d", many).c_str(),
                  "K/PT");
    kova::CPrintf(
        stdout, "|-------------|---------:|---------:|--------:|---------:|---------:|-------:|\n");
    for (const Many& m : multi)
      kova::CPrintf(stdout, "| %-11s | %8.1f | %8.1f | %6.2fx | %8.1f | %8.1f | %6.2f |\n",
                    m.name.c_str(), m.k1 / 1e6, m.k4 / 1e6, Ratio(m.k4, m.k1), m.kAll / 1e6,
                    m.tAll / 1e6, Ratio(m.kAll, m.tAll));
  }
  kova::RemovePrivateTempDir();
  return 0;
}
