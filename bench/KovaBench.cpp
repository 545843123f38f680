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
//        kova_bench --measure kova|fann SHAPE all|one|N SECONDS [THREADS [PATTERNS]]
//                   (one figure, in CPS; N patterns per update, Kova only; PATTERNS training
//                    patterns instead of the shape's own count)
//        kova_bench --peak      (the core's multiply-add peak, separate and fused)
//        kova_bench --scaling [seconds] [cores]   (Kova on 1 .. all cores, 1000 patterns)
//        kova_bench --cores [cores]   (how fast one core hands data to another: the one-way
//                   latency of a cache line between every pair, and the time another core
//                   takes to read 800 KB one core wrote, against reading it where it was written)
#include <floatfann.h>
#include <immintrin.h>
#include <pthread.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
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

// Kova with `mode` ("all", "one" or patterns per update) on `pats` training patterns.
double KovaChild(const Shape& s, const std::string& mode, int32_t pats, double seconds, int threads,
                 const std::vector<int>& cores) {
  return Figure(
      RunChild({SelfPath(), "--measure", "kova", ShapeName(s), mode, kova::CFormat("%g", seconds),
                std::to_string(threads), std::to_string(pats)},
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
  const Shape* found = FindShape(argv[3]);
  if (!found) return 2;
  Shape shape = *found;
  if (argc > 7 && std::atoi(argv[7]) > 0) shape.Pats = std::atoi(argv[7]);
  const Shape* s = &shape;
  const std::string mode = argv[4];
  const bool all = mode == "all";
  // Kova's WeightRate: 0 for all patterns per update, 1 for one, or the number given.
  const int32_t weightRate = all ? 0 : mode == "one" ? 1 : std::atoi(mode.c_str());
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
                       [&](int32_t it, int64_t* w) { return KovaRun(*s, d, weightRate, it, w); });
  kova::RemovePrivateTempDir();
  kova::CPrintf(stdout, "%.1f\n", cps);
  return 0;
}

// ---- The core's multiply-add peak

// Independent chains of 8-float multiply-adds, acc = acc * c + d: with a separate multiply and
// add (as Kova's kernels compute), or fused. Fourteen chains cover the latency of a multiply
// followed by an add on two pipes of each; the values settle at d / (1 - c), far from
// overflow and subnormals. Returns multiply-adds per second.
constexpr int kChains = 14;
constexpr int64_t kPeakLoops = 1 << 23;

template <bool kFused>
__attribute__((target("avx2,fma"))) double PeakRun() {
  __m256 acc[kChains];
  const __m256 c = _mm256_set1_ps(0.999f), d = _mm256_set1_ps(1e-3f);
  for (int i = 0; i < kChains; ++i) acc[i] = _mm256_set1_ps(float(i));
  const auto t0 = Clock::now();
  for (int64_t it = 0; it < kPeakLoops; ++it)
    for (int i = 0; i < kChains; ++i)
      acc[i] = kFused ? _mm256_fmadd_ps(acc[i], c, d) : _mm256_add_ps(_mm256_mul_ps(acc[i], c), d);
  const double t = Seconds(t0, Clock::now());
  float sink = 0;
  for (int i = 0; i < kChains; ++i) sink += acc[i][0];
  asm volatile("" : : "x"(sink));
  return double(kPeakLoops) * kChains * 8 / t;
}

struct Peak {
  double Separate = 0, Fused = 0;  // multiply-adds per second
  // The target's base: the fused peak where separate multiply and add keep up with it (within
  // 10 %), else the separate peak.
  bool SameRate() const { return Separate >= 0.9 * Fused; }
  double Base() const { return SameRate() ? Fused : Separate; }
};

// Best of five of each, in turn (this process, on the core it runs on).
Peak MeasurePeak() {
  Peak p;
  __builtin_cpu_init();
  if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma")) return p;
  for (int r = 0; r < 5; ++r) {
    p.Separate = std::max(p.Separate, PeakRun<false>());
    p.Fused = std::max(p.Fused, PeakRun<true>());
  }
  return p;
}

void PrintPeak(const Peak& p) {
  if (p.Fused <= 0) {
    kova::CPrintf(stdout, "Multiply-add peak: not measured (no AVX2 and FMA)\n");
    return;
  }
  kova::CPrintf(stdout,
                "Multiply-add peak of one core (8-float vectors): separate multiply and add "
                "%.1f G/s (%.1f GFLOP/s), fused %.1f G/s (%.1f GFLOP/s)\n"
                "Target base: %s\n",
                p.Separate / 1e9, 2 * p.Separate / 1e9, p.Fused / 1e9, 2 * p.Fused / 1e9,
                p.SameRate() ? "separate multiply and add run at the fused rate: 75 % of the "
                               "multiply-add peak"
                             : "separate multiply and add run below the fused rate: 75 % of "
                               "the separate multiply-add peak");
}

// Multiply-adds of one pattern with all patterns per update, per weight: the net inputs and
// the gradient sums of every layer, and the back sums of the layers above the first.
double MultiplyAddsPerWeight(const Shape& s) {
  const double w = double(s.In + 1) * s.Hidden + double(s.Hidden + 1) * s.Out;
  const double m =
      2.0 * (double(s.In) * s.Hidden + double(s.Hidden) * s.Out) + double(s.Hidden) * s.Out;
  return m / w;
}

double Ratio(double a, double b) { return b > 0 ? a / b : 0.0; }

// Shapes of the PyTorch and multi-core comparisons.
bool IsLarge(const Shape& s) { return s.In * s.Hidden >= 64 * 128; }

// Kova's scaling from 1 to every given core on the two widest shapes with 1000 training
// patterns: all patterns per update on 1 .. n threads, and 100 patterns per update on 1 and 4.
int Scaling(int argc, char** argv) {
  const double target = argc > 2 ? std::atof(argv[2]) : 0.3;
  std::vector<int> cores = argc > 3 ? ParseCores(argv[3]) : AllowedCores();
  if (cores.empty()) cores = {0};
  const int many = int(cores.size());
  const Shape* shapes[] = {FindShape("256-256-10"), FindShape("784-128-10")};
  constexpr int32_t kPats = 1000;
  std::vector<double> cps[2];
  double batch[2][2] = {};  // 100 patterns per update: [shape][1 thread, 4 threads]
  for (int k = 0; k < 2; ++k) cps[k].assign(size_t(many) + 1, 0.0);
  for (int round = 0; round < kRounds; ++round)
    for (int k = 0; k < 2; ++k) {
      for (int t = 1; t <= many; ++t)
        cps[k][size_t(t)] = std::max(cps[k][size_t(t)], KovaChild(*shapes[k], "all", kPats, target,
                                                                  t, FirstCores(cores, size_t(t))));
      for (int f = 0; f < 2; ++f) {
        const int t = f == 0 ? 1 : std::min(4, many);
        batch[k][f] = std::max(batch[k][f], KovaChild(*shapes[k], "100", kPats, target, t,
                                                      FirstCores(cores, size_t(t))));
      }
    }
  kova::CPrintf(stdout,
                "Kova kernels: %s; %d training patterns; best of %d rounds of %d measurements "
                "of %.2f s each; cores %d..%d; CPS in millions\n\n"
                "All patterns per update\n\n| threads | %10s | scaling | %10s | scaling |\n"
                "|--------:|-----------:|--------:|-----------:|--------:|\n",
                kova::kernels::ActiveKernels().Name, kPats, kRounds, kRepeats, target,
                cores.front(), cores.back(), ShapeName(*shapes[0]).c_str(),
                ShapeName(*shapes[1]).c_str());
  for (int t = 1; t <= many; ++t)
    kova::CPrintf(stdout, "| %7d | %10.1f | %6.2fx | %10.1f | %6.2fx |\n", t,
                  cps[0][size_t(t)] / 1e6, Ratio(cps[0][size_t(t)], cps[0][1]),
                  cps[1][size_t(t)] / 1e6, Ratio(cps[1][size_t(t)], cps[1][1]));
  kova::CPrintf(stdout,
                "\n100 patterns per update\n\n| shape       | 1 thread | %d threads | scaling |\n"
                "|-------------|---------:|----------:|--------:|\n",
                std::min(4, many));
  for (int k = 0; k < 2; ++k)
    kova::CPrintf(stdout, "| %-11s | %8.1f | %9.1f | %6.2fx |\n", ShapeName(*shapes[k]).c_str(),
                  batch[k][0] / 1e6, batch[k][1] / 1e6, Ratio(batch[k][1], batch[k][0]));
  return 0;
}

void PinThisThread(int core) {
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(core, &set);
  pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// One-way latency in ns of a line passed back and forth between the cores a and b.
double LineLatency(int a, int b) {
  alignas(64) static std::atomic<int32_t> flag;
  flag.store(0);
  constexpr int32_t kTrips = 100000;
  std::thread other([&] {
    PinThisThread(b);
    for (int32_t i = 0; i < kTrips; ++i) {
      while (flag.load(std::memory_order_acquire) != 2 * i + 1) {
      }
      flag.store(2 * i + 2, std::memory_order_release);
    }
  });
  PinThisThread(a);
  const auto t0 = std::chrono::steady_clock::now();
  for (int32_t i = 0; i < kTrips; ++i) {
    flag.store(2 * i + 1, std::memory_order_release);
    while (flag.load(std::memory_order_acquire) != 2 * i + 2) {
    }
  }
  const auto t1 = std::chrono::steady_clock::now();
  other.join();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / (2.0 * kTrips);
}

// Microseconds core a takes to read (one float a line) 800 KB that core b has just written, and
// 800 KB it has just written itself; best of 30.
void HandOver(int a, int b, double* fromOther, double* own) {
  std::vector<float> data(800 * 256);
  std::atomic<int32_t> turn{0};
  volatile float sink = 0;
  auto read = [&] {
    const auto t0 = std::chrono::steady_clock::now();
    float sum = 0;
    for (size_t i = 0; i < data.size(); i += 16) sum += data[i];
    sink = sum;
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  constexpr int32_t kRuns = 30;
  std::thread writer([&] {
    PinThisThread(b);
    for (int32_t r = 0; r < kRuns; ++r) {
      while (turn.load() != 2 * r + 1) {
      }
      for (size_t i = 0; i < data.size(); ++i) data[i] = float(r) + float(i);
      turn.store(2 * r + 2);
    }
  });
  PinThisThread(a);
  *fromOther = *own = 1e30;
  for (int32_t r = 0; r < kRuns; ++r) {
    for (size_t i = 0; i < data.size(); ++i) data[i] = float(r);
    *own = std::min(*own, read());
    turn.store(2 * r + 1);
    while (turn.load() != 2 * r + 2) {
    }
    *fromOther = std::min(*fromOther, read());
  }
  writer.join();
}

int Cores(int argc, char** argv) {
  std::vector<int> cores = argc > 2 ? ParseCores(argv[2]) : AllowedCores();
  if (cores.size() < 2) {
    kova::CPrintf(stderr, "kova_bench --cores: give at least two cores\n");
    return 2;
  }
  kova::CPrintf(stdout, "One-way latency of a cache line from core to core, ns\n\n| from |");
  for (int b : cores) kova::CPrintf(stdout, " %4d |", b);
  kova::CPrintf(stdout, "\n|-----:|");
  for (size_t k = 0; k < cores.size(); ++k) kova::CPrintf(stdout, "-----:|");
  kova::CPrintf(stdout, "\n");
  for (int a : cores) {
    kova::CPrintf(stdout, "| %4d |", a);
    for (int b : cores)
      if (a == b)
        kova::CPrintf(stdout, "    - |");
      else
        kova::CPrintf(stdout, " %4.0f |", LineLatency(a, b));
    kova::CPrintf(stdout, "\n");
  }
  kova::CPrintf(stdout,
                "\n800 KB written by one core, read by the next one in the list, microseconds\n\n"
                "| reader | writer | written by the writer | written by the reader |\n"
                "|-------:|-------:|----------------------:|----------------------:|\n");
  for (size_t k = 0; k < cores.size(); ++k) {
    const int a = cores[k], b = cores[(k + 1) % cores.size()];
    double other = 0, own = 0;
    HandOver(a, b, &other, &own);
    kova::CPrintf(stdout, "| %6d | %6d | %21.1f | %21.1f |\n", a, b, other, own);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--cores") return Cores(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--scaling") return Scaling(argc, argv);
  if (argc > 1 && std::string(argv[1]) == "--peak") {
    PrintPeak(MeasurePeak());
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--peak-raw") {
    const Peak p = MeasurePeak();
    kova::CPrintf(stdout, "%.6e %.6e\n", p.Separate, p.Fused);
    return 0;
  }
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
  Peak peak;
  std::sscanf(RunChild({SelfPath(), "--peak-raw"}, one, {}).c_str(), "%lf %lf", &peak.Separate,
              &peak.Fused);
  PrintPeak(peak);
  kova::CPrintf(stdout, "\n");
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
  struct Use {
    std::string name;
    double rate;  // multiply-adds per second
  };
  std::vector<Use> use;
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
      if (large) use.push_back({name, kova * MultiplyAddsPerWeight(s)});
    }
  }
  if (!use.empty() && peak.Base() > 0) {
    kova::CPrintf(stdout, "\nAll patterns/update, one core, against the peak (target 75 %%)\n\n");
    for (const Use& u : use)
      kova::CPrintf(stdout, "%-11s %6.1f G multiply-adds/s = %5.1f %% of %.1f G/s\n",
                    u.name.c_str(), u.rate / 1e9, 100 * u.rate / peak.Base(), peak.Base() / 1e9);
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
