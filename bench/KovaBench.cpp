// Training speed of Kova's real training run against FANN (float build) on the same shapes and
// random data, in connection updates per second (CPS = weights including biases x patterns
// trained / seconds), with one pattern per weight update and with all patterns per update.
//
// Usage: kova_bench [seconds per measurement, default 1] [shape, e.g. 784-128-10, or all]
//                   [kova | fann: measure one side only, for profiling]
#include <floatfann.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/Hosts.h"
#include "engine/Kernels.h"
#include "engine/LoadSequence.h"
#include "engine/RunState.h"
#include "engine/TrainingRun.h"
#include "engine/Weights.h"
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

// Measurements per case; the best counts, as other work on the machine only ever slows a run.
constexpr int kRepeats = 3;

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

}  // namespace

int main(int argc, char** argv) {
  const double target = argc > 1 ? std::atof(argv[1]) : 1.0;
  const std::string only = argc > 2 && std::string(argv[2]) != "all" ? argv[2] : "";
  const std::string side = argc > 3 ? argv[3] : "";
  kova::MakePrivateTempDir();
  kova::CPrintf(stdout,
                "Kova kernels: %s; best of %d measurements of %.2f s each; CPS in millions\n\n",
                kova::kernels::ActiveKernels().Name, kRepeats, target);
  kova::CPrintf(stdout, "| %-11s | %-18s | %9s | %9s | %6s |\n", "shape", "mode", "Kova", "FANN",
                "ratio");
  kova::CPrintf(stdout, "|-------------|--------------------|----------:|----------:|-------:|\n");
  for (const Shape& s : kShapes) {
    const std::string name = ShapeName(s);
    if (!only.empty() && only != name) continue;
    const Data d = RandomData(s, 42);
    for (int mode = 0; mode < 2; ++mode) {
      const bool all = mode == 1;
      const double kova = side == "fann" ? 0 : MeasureCps(s, target, [&](int32_t it, int64_t* w) {
        return KovaRun(s, d, all ? 0 : 1, it, w);
      });
      const double fann = side == "kova" ? 0 : MeasureCps(s, target, [&](int32_t it, int64_t* w) {
        return FannRun(s, d, all, it, w);
      });
      kova::CPrintf(stdout, "| %-11s | %-18s | %9.1f | %9.1f | %6.2f |\n", name.c_str(),
                    all ? "all patterns/update" : "1 pattern/update", kova / 1e6, fann / 1e6,
                    fann > 0 ? kova / fann : 0.0);
      std::fflush(stdout);
    }
  }
  kova::RemovePrivateTempDir();
  return 0;
}
