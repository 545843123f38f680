// The fast engine against the plain reference engine: bit-identical outputs, error terms,
// gradients, weight changes and weights after hundreds of iterations, on both kernel forms;
// a numeric check of the gradient itself; the transfer functions at their edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/BackProp.h"
#include "engine/BlockTrainer.h"
#include "engine/ForwardPass.h"
#include "engine/Kernels.h"
#include "engine/Reference.h"
#include "engine/Storage.h"
#include "engine/TrainingRun.h"
#include "engine/Transfer.h"
#include "engine/Workers.h"
#include "model/Paths.h"
#include "support/TestNet.h"

namespace kova {
namespace {

using test::RefNet;

struct NetSpec {
  const char* Name;
  std::vector<int32_t> Units;  // nodes per layer, input first
  std::vector<int32_t> Codes;  // transfer function of layers 1 ..
  int32_t nPats;
  int32_t WeightRate;
  float Eta, Alpha, FastProp;
  bool Masked;  // about one connection in five removed, FullConnect 0
};

// Builds a loaded network in memory: inputs and targets in the scaling band, weights uniform
// in [-range, range], every fifth record left out of the training order.
void MakeNet(NetRecord& net, const NetSpec& s, uint32_t seed, float range = 1.0f) {
  std::vector<int32_t> order;
  for (int32_t r = 0; r < s.nPats; ++r)
    if (r % 5 != 4 || s.nPats < 5) order.push_back(r);
  test::SizeNet(net, s.Units, s.nPats, s.nPats - int32_t(order.size()));
  for (int i = 1; i < net.nLayers; ++i)
    net.Layers[i].TransFunc = s.Codes[size_t(i - 1) % s.Codes.size()];
  net.TrainIdx = order;
  net.WeightRate = s.WeightRate;
  net.Eta = s.Eta;
  net.Alpha = s.Alpha;
  net.FastProp = s.FastProp;
  net.FullConnect = s.Masked ? 0 : 1;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> band(0.15f, 0.85f), weight(-range, range);
  for (int32_t r = 0; r < net.nPats; ++r) {
    for (int32_t k = 0; k < net.nInputs(); ++k) net.Layers[0].Out[r][k] = band(gen);
    for (int32_t j = 0; j < net.nOutputs(); ++j) net.Targets[r][j] = band(gen);
  }
  for (int i = 1; i < net.nLayers; ++i) {
    LayerRec& L = net.Layers[i];
    const int32_t n = net.Layers[i - 1].nUnits;
    for (int32_t j = 0; j < L.nUnits; ++j)
      for (int32_t k = 0; k <= n; ++k) {
        const bool removed = s.Masked && k < n && gen() % 5 == 0;
        L.Mask[j][k] = removed ? 0.0f : 1.0f;
        L.W[j][k] = removed ? 0.0f : weight(gen);
      }
  }
}

// Drives the engine along the same batches as the reference run.
void EngineTrain(NetRecord& net, int32_t iterations) {
  const int32_t per = test::RefPatsPerUpdate(net.WeightRate, net.trainPats);
  for (const std::vector<int32_t>& batch : test::BatchPlan(net.TrainIdx, per, iterations)) {
    ClearGradients(net);
    for (int32_t r : batch) {
      ForwardTrain(net, r);
      BackPropagate(net, r);
    }
    UpdateWeights(net);
  }
}

// The padding of every padded row must stay as allocated (zero).
std::string DirtyPadding(const NetRecord& net) {
  for (int i = 1; i < net.nLayers; ++i) {
    const LayerRec& L = net.Layers[i];
    const FloatMatrix* mats[] = {&L.W, &L.dW, &L.Mask, &L.Grad};
    for (const FloatMatrix* m : mats)
      for (int32_t j = 0; j < m->Rows(); ++j)
        for (int32_t c = m->Cols(); c < m->Stride(); ++c)
          if ((*m)[j][c] != 0.0f || std::signbit((*m)[j][c]))
            return "padding of layer " + std::to_string(i) + " written";
  }
  return "";
}

bool AllFinite(const NetRecord& net) {
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k)
        if (!std::isfinite(net.Layers[i].W[j][k])) return false;
  return true;
}

// The first layer none of whose weights changed, or 0.
int UnmovedLayer(const RefNet& start, const NetRecord& net) {
  for (int i = 1; i < net.nLayers; ++i) {
    bool moved = false;
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k)
        moved = moved || start.Layers[i].W[j][k] != net.Layers[i].W[j][k];
    if (!moved) return i;
  }
  return 0;
}

// Every kernel set, with the instruction set it needs ("" for none) and how to get it.
struct KernelSetEntry {
  const char* Name;
  const char* Feature;
  const kernels::KernelSet* (*Get)();
};
const KernelSetEntry kKernelSetEntries[] = {
    {"portable", "", [] { return &kernels::PortableKernels(); }},
    {"avx2", "avx2", kernels::Avx2Kernels},
    {"avx512", "avx512f", kernels::Avx512Kernels},
};

// The kernel sets this processor runs. The first call names the ones left out on standard
// error, so that a green run on a machine without them does not read as having tested them
// (each also shows as a skipped ExactnessKernelSets test).
std::vector<const kernels::KernelSet*> AllKernelSets() {
  std::vector<const kernels::KernelSet*> sets;
  std::string skipped;
  for (const KernelSetEntry& e : kKernelSetEntries) {
    if (const kernels::KernelSet* set = e.Get())
      sets.push_back(set);
    else
      skipped += std::string(skipped.empty() ? "" : ", ") + e.Name;
  }
  static const bool told = [&] {
    if (!skipped.empty())
      std::fprintf(stderr, "Exactness: kernel sets not tested on this processor: %s\n",
                   skipped.c_str());
    return true;
  }();
  (void)told;
  return sets;
}

// Restores the automatic kernel choice when a test ends.
struct KernelChoice {
  explicit KernelChoice(const kernels::KernelSet* set) { kernels::UseKernels(set); }
  ~KernelChoice() { kernels::UseKernels(nullptr); }
};

const NetSpec kSpecs[] = {
    {"Tiny_OnePattern", {2, 2, 1}, {kSigmoid}, 9, 1, 0.3f, 0.8f, 0.0f, false},
    {"Tanh_MiddleBatch_Masked", {5, 9, 3}, {kTanh}, 21, 5, 0.1f, 0.8f, 0.0f, true},
    {"OneNodeLayer_AllPatterns_Dora",
     {13, 1, 7, 2},
     {kGaussian, kSigmoid, kTanh},
     24,
     0,
     0.05f,
     0.5f,
     1.5f,
     false},
    {"Sech_Mixed_Batch4",
     {3, 8, 16, 17, 1},
     {kSech, kSigmoid, kTanh, kSigmoid},
     19,
     4,
     0.1f,
     0.8f,
     0.4f,
     true},
    {"TenLayers_AllCodes",
     {4, 7, 1, 9, 8, 3, 11, 5, 2, 6},
     {kSigmoid, kTanh, kGaussian, kSech},
     16,
     3,
     0.2f,
     0.6f,
     0.7f,
     true},
    {"Wide_AllPatterns_Masked",
     {37, 23, 19, 10},
     {kSigmoid, kTanh, kSigmoid},
     30,
     0,
     0.02f,
     0.9f,
     0.3f,
     true},
    {"Blocks_OnePattern",
     {64, 40, 24, 9},
     {kTanh, kSigmoid, kSigmoid},
     12,
     1,
     0.05f,
     0.8f,
     2.0f,
     false},
};

void PrintTo(const NetSpec& s, std::ostream* os) { *os << s.Name; }

class Exactness : public ::testing::TestWithParam<NetSpec> {};

TEST_P(Exactness, EngineMatchesReferenceBitForBit) {
  const NetSpec& spec = GetParam();
  constexpr int32_t kIterations = 200;
  for (const kernels::KernelSet* set : AllKernelSets()) {
    SCOPED_TRACE(set->Name);
    KernelChoice choice(set);
    NetRecord net;
    MakeNet(net, spec, 20240601u);
    const RefNet start = test::CopyNet(net);
    RefNet ref = test::CopyNet(net);
    test::RefTrain(ref, kIterations);
    EngineTrain(net, kIterations);
    EXPECT_EQ(test::FirstDifference(ref, net), "");
    EXPECT_EQ(DirtyPadding(net), "");
    EXPECT_TRUE(AllFinite(net));
    EXPECT_EQ(UnmovedLayer(start, net), 0) << "training left a layer's weights unchanged";
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, Exactness, ::testing::ValuesIn(kSpecs),
                         [](const ::testing::TestParamInfo<NetSpec>& info) {
                           return std::string(info.param.Name);
                         });

// One test per kernel set: a set the processor supports is among those the exactness tests
// run; a set it does not support is reported as skipped, so that the run's summary names the
// kernels that were not tested.
void PrintTo(const KernelSetEntry& e, std::ostream* os) { *os << e.Name; }

class ExactnessKernelSets : public ::testing::TestWithParam<KernelSetEntry> {};

TEST_P(ExactnessKernelSets, RunWhereTheProcessorHasThem) {
  const KernelSetEntry& e = GetParam();
  __builtin_cpu_init();
  const bool has = *e.Feature == 0 ||
                   (std::string(e.Feature) == "avx2"
                        ? __builtin_cpu_supports("avx2")
                        : __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2"));
  if (!has)
    GTEST_SKIP() << "the " << e.Name << " kernels were not tested: this processor has no "
                 << e.Feature;
  const kernels::KernelSet* set = e.Get();
  ASSERT_NE(set, nullptr) << "the processor has " << e.Feature << " but no " << e.Name
                          << " kernels were offered";
  EXPECT_STREQ(set->Name, e.Name);
  const auto sets = AllKernelSets();
  EXPECT_NE(std::find(sets.begin(), sets.end(), set), sets.end());
}

INSTANTIATE_TEST_SUITE_P(Sets, ExactnessKernelSets, ::testing::ValuesIn(kKernelSetEntries),
                         [](const ::testing::TestParamInfo<KernelSetEntry>& info) {
                           return std::string(info.param.Name);
                         });

// A host that shows nothing, never has events waiting and runs on a clock of its own.
class SilentHost : public TrainingHost {
 public:
  uint32_t NowMs() override { return ++now_; }
  void ShowMessage(const std::string&, const std::string&) override {}

 private:
  uint32_t now_ = 0;
};

// The real training run, batching included, trains exactly as the reference does (learn-rate
// control is kept out of reach so that Eta stays fixed).
TEST(ExactnessRun, TrainingRunMatchesReference) {
  ASSERT_TRUE(MakePrivateTempDir());
  const NetSpec specs[] = {
      {"RunMiddle", {6, 11, 1, 3}, {kTanh, kSigmoid, kSech}, 23, 7, 0.1f, 0.8f, 0.5f, true},
      {"RunAll", {9, 17, 2}, {kSigmoid}, 15, 0, 0.05f, 0.7f, 0.0f, false},
  };
  for (const NetSpec& spec : specs) {
    SCOPED_TRACE(spec.Name);
    NetRecord net;
    MakeNet(net, spec, 31u);
    net.testPats = 0;
    net.TestIdx.clear();
    net.RunMode = kTrainingMode;
    net.RecTargets = 1;
    net.MaxIterations = 210;
    net.LRC = net.MaxIterations + 1;
    net.ScreenRate = 50;
    net.SaveRate = 0;
    RefNet ref = test::CopyNet(net);
    test::RefTrain(ref, net.MaxIterations);
    RunState run;
    SilentHost host;
    OpenTrainingSession(net, run, host);
    RunTraining(net, run, host);
    EXPECT_EQ(net.Iteration, 210);
    EXPECT_EQ(test::FirstDifference(ref, net), "");
    CloseNetwork(net, run);
  }
}

// A command may change weights and parameters between two patterns of a batch; the next
// pattern must see the change (nothing may work from a stale copy).
TEST(ExactnessEdits, ChangesBetweenPatternsTakeEffectAtOnce) {
  const NetSpec spec{"Edits", {19, 17, 9}, {kSigmoid}, 20, 6, 0.1f, 0.8f, 0.5f, false};
  for (const kernels::KernelSet* set : AllKernelSets()) {
    SCOPED_TRACE(set->Name);
    KernelChoice choice(set);
    NetRecord net;
    MakeNet(net, spec, 7u);
    RefNet ref = test::CopyNet(net);
    const auto plan = test::BatchPlan(net.TrainIdx, spec.WeightRate, 30);
    for (size_t b = 0; b < plan.size(); ++b) {
      ClearGradients(net);
      test::RefClearGradients(ref);
      for (size_t q = 0; q < plan[b].size(); ++q) {
        if (q == 2) {
          const float w = float(b % 7) * 0.25f - 0.5f;
          net.Layers[2].W[int32_t(b % 9)][3] = ref.Layers[2].W[b % 9][3] = w;
          net.Layers[1].W[int32_t(b % 17)][0] = ref.Layers[1].W[b % 17][0] = -w;
          net.FastProp = ref.FastProp = float(b % 3);
          net.Eta = ref.Eta = 0.05f + 0.01f * float(b % 4);
        }
        ForwardTrain(net, plan[b][q]);
        test::RefForward(ref, plan[b][q], true);
        BackPropagate(net, plan[b][q]);
        test::RefBackPropagate(ref, plan[b][q]);
      }
      UpdateWeights(net);
      test::RefUpdateWeights(ref);
    }
    EXPECT_EQ(test::FirstDifference(ref, net), "");
  }
}

// Restores the default thread count when a test ends.
struct ThreadChoice {
  explicit ThreadChoice(int32_t n) { workers::SetThreadCount(n); }
  ~ThreadChoice() { workers::SetThreadCount(0); }
};

// What a turn of the user interface does to the engine and the reference alike.
enum class Edit { None, Weights, Reset, FastProp, BatchSize, EtaAlpha };

// Runs `batches` batches through BlockTrainer as the training run does, the reference pattern
// by pattern beside it. At turn t (two per pattern: after the forward pass and after the
// error terms) edit(t) says what the user interface changes; a weight edit or a reset halts the
// run, as every such command does. After every edit both sides must agree bit for bit.
void BlockedRun(NetRecord& net, RefNet& ref, int32_t batches,
                const std::function<Edit(int32_t)>& edit,
                const std::function<bool(int32_t)>& editBetween = nullptr) {
  RunState run;
  run.PatsPerUpdate = test::RefPatsPerUpdate(net.WeightRate, net.trainPats);
  BlockTrainer blocks;
  int32_t p = 0, turn = 0;
  std::mt19937 gen(turn);
  auto take = [&] {
    const Edit e = edit(turn++);
    if (e == Edit::None) return;
    blocks.BeforeTurn(net, run);
    switch (e) {
      case Edit::Weights: {
        const int i = 1 + int(gen() % uint32_t(net.nLayers - 1));
        const int32_t j = int32_t(gen() % uint32_t(net.Layers[i].nUnits));
        const float w = float(int32_t(gen() % 9) - 4) * 0.125f;
        net.Layers[i].W[j][0] = ref.Layers[i].W[j][0] = w;
        ++run.Halts;
        break;
      }
      case Edit::Reset:
        for (int i = 1; i < net.nLayers; ++i)
          for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
            for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) {
              const float w = float(int32_t(gen() % 17) - 8) * 0.0625f;
              net.Layers[i].W[j][k] = ref.Layers[i].W[j][k] = w;
              net.Layers[i].dW[j][k] = ref.Layers[i].dW[j][k] = 0.0f;
            }
        ++run.Halts;
        break;
      case Edit::FastProp:
        net.FastProp = ref.FastProp = float(gen() % 4) * 0.5f;
        break;
      case Edit::BatchSize:
        net.WeightRate = ref.WeightRate = 1 + int32_t(gen() % uint32_t(net.trainPats));
        run.PatsPerUpdate = test::RefPatsPerUpdate(net.WeightRate, net.trainPats);
        break;
      case Edit::EtaAlpha:
        net.Eta = ref.Eta = 0.01f * float(1 + gen() % 5);
        net.Alpha = ref.Alpha = 0.1f * float(gen() % 9);
        break;
      case Edit::None:
        break;
    }
    blocks.AfterTurn(net, run);
    EXPECT_EQ(test::FirstDifference(ref, net), "") << "after the edit of turn " << turn - 1;
  };
  for (int32_t b = 0; b < batches; ++b) {
    test::RefClearGradients(ref);
    blocks.BeginBatch(run);
    for (int32_t n = 0; n < run.PatsPerUpdate; ++n) {
      if (p >= net.trainPats) p = 0;
      const int32_t r = net.TrainIdx[p];
      blocks.Forward(net, run, n, p);
      test::RefForward(ref, r, true);
      take();
      blocks.Backward(net, run, n);
      test::RefBackPropagate(ref, r);
      take();
      ++p;
    }
    blocks.FinishBatch(net, run);
    test::RefUpdateWeights(ref);
    // A halt between two batches (the run's own turn after a batch, which the block trainer does
    // not see) in which a weight is edited.
    if (editBetween && editBetween(b)) {
      const int32_t j = b % net.Layers[1].nUnits;
      net.Layers[1].W[j][1] = ref.Layers[1].W[j][1] = -0.375f;
      ++run.Halts;
    }
  }
}

// Large batches in blocks and batches of one pattern (gradient and update in one pass), with
// turns of the user interface at scattered points (each one settles Grad in the middle of a
// block, or splits the one-pass update): the same bits as the reference on every kernel set
// and for 1, 2, 3, 8 and 15 threads. Widths straddle every vector width.
TEST(ExactnessBlocks, BlockedBatchesMatchReferenceForAnyThreadCount) {
  const NetSpec specs[] = {
      {"Wide", {37, 70, 33, 10}, {kSigmoid, kTanh, kSigmoid}, 320, 0, 0.01f, 0.8f, 0.3f, true},
      {"Odd", {5, 17, 1, 3}, {kSech, kGaussian, kTanh}, 40, 13, 0.1f, 0.5f, 1.0f, false},
      {"Narrow", {2, 2, 1}, {kSigmoid}, 30, 0, 0.3f, 0.9f, 0.0f, false},
      {"OnePattern", {8, 16, 4}, {kTanh, kSigmoid}, 30, 1, 0.3f, 0.9f, 0.5f, true},
      {"OnePatternSigmoid", {8, 16, 4}, {kSigmoid, kSigmoid}, 30, 1, 0.3f, 0.9f, 0.0f, false},
      {"TinyOnePattern", {2, 2, 1}, {kSech, kGaussian}, 9, 1, 0.3f, 0.8f, 2.0f, false},
      {"TinyOddOnePattern", {3, 1, 2}, {kSigmoid, kTanh}, 9, 1, 0.3f, 0.8f, 0.5f, true},
      {"OnePatternWide", {300, 40, 9}, {kSigmoid, kGaussian}, 12, 1, 0.05f, 0.8f, 1.5f, true},
      // Gradient sums cut into bands of columns as well as rows.
      {"WideInputs", {430, 50, 5}, {kSigmoid, kSigmoid}, 270, 0, 0.01f, 0.8f, 0.5f, true},
      // Output layers beyond one panel of nodes keep their own net-input job.
      {"WideOutputs", {20, 24, 40}, {kTanh, kSigmoid}, 90, 0, 0.05f, 0.8f, 0.5f, false},
  };
  for (const NetSpec& spec : specs)
    for (const kernels::KernelSet* set : AllKernelSets())
      for (int32_t threads : {1, 2, 3, 8, 15}) {
        SCOPED_TRACE(testing::Message() << spec.Name << " " << set->Name << " threads " << threads);
        KernelChoice choice(set);
        ThreadChoice count(threads);
        NetRecord net;
        MakeNet(net, spec, 404u);
        RefNet ref = test::CopyNet(net);
        BlockedRun(net, ref, 12,
                   [](int32_t t) { return t % 97 == 41 ? Edit::EtaAlpha : Edit::None; });
        EXPECT_EQ(test::FirstDifference(ref, net), "");
        EXPECT_EQ(DirtyPadding(net), "");
      }
}

// The first layer's gradient sums read the input rows themselves where the rows are spaced for
// it (40 inputs) and a copy of them where they are not (64 inputs: rows four cache lines apart),
// on inputs where a third are zeros of either sign, with FastProp of either sign: a signal
// FastProp * 0 + x differs from x in the sign of a zero, which must change no gradient sum.
TEST(ExactnessBlocks, InputRowsAsSignalsMatchReference) {
  for (int32_t inputs : {40, 64})
    for (float fastProp : {0.5f, -1.5f})
      for (const kernels::KernelSet* set : AllKernelSets())
        for (int32_t threads : {1, 3}) {
          SCOPED_TRACE(testing::Message() << inputs << " inputs, FastProp " << fastProp << " "
                                          << set->Name << " threads " << threads);
          const NetSpec spec{
              "Zeros", {inputs, 36, 5}, {kSigmoid, kTanh}, 330, 0, 0.02f, 0.8f, fastProp, false};
          KernelChoice choice(set);
          ThreadChoice count(threads);
          NetRecord net;
          MakeNet(net, spec, 5u);
          for (int32_t r = 0; r < net.nPats; ++r)
            for (int32_t k = 0; k < inputs; ++k)
              if ((r + k) % 3 == 0) net.Layers[0].Out[r][k] = (r + k) % 2 ? -0.0f : 0.0f;
          RefNet ref = test::CopyNet(net);
          BlockedRun(net, ref, 4, [](int32_t) { return Edit::None; });
          EXPECT_EQ(test::FirstDifference(ref, net), "");
        }
}

// Edits in the middle of a block, after a forward pass or after the error terms: new weights,
// a reset, FastProp and the batch size take effect exactly at the pattern where they were made;
// so does a weight edited in a halt between two batches (the next batch would otherwise read
// panels laid out with the last update).
TEST(ExactnessBlocks, EditsInTheMiddleOfABlockTakeEffectAtTheirPattern) {
  const NetSpec spec{
      "Edits", {23, 41, 9, 4}, {kTanh, kSigmoid, kSigmoid}, 150, 0, 0.02f, 0.8f, 0.5f, true};
  const Edit edits[] = {Edit::Weights, Edit::Reset, Edit::FastProp, Edit::BatchSize};
  for (const kernels::KernelSet* set : AllKernelSets())
    for (int32_t threads : {1, 3}) {
      SCOPED_TRACE(testing::Message() << set->Name << " threads " << threads);
      KernelChoice choice(set);
      ThreadChoice count(threads);
      NetRecord net;
      MakeNet(net, spec, 77u);
      RefNet ref = test::CopyNet(net);
      // Turns 2k follow a forward pass, 2k + 1 the error terms; the edits fall at both kinds.
      BlockedRun(
          net, ref, 10,
          [&](int32_t t) {
            return t % 53 == 0 || t % 53 == 27 ? edits[size_t(t / 53) % std::size(edits)]
                                               : Edit::None;
          },
          [](int32_t b) { return b % 3 == 1; });
      EXPECT_EQ(test::FirstDifference(ref, net), "");
    }
}

// Raw kernels on awkward values (signed zeros, subnormals, huge and tiny magnitudes, and
// infinities) and every length from 1 to 41: the AVX2 form must match the portable one bit
// for bit, which it can only do when each sum runs in the same order.
TEST(ExactnessKernels, VectorFormMatchesPortableOnAwkwardValues) {
  const kernels::KernelSet* avx2 = kernels::Avx2Kernels();
  if (!avx2) GTEST_SKIP() << "no AVX2 on this processor";
  const kernels::KernelSet& plain = kernels::PortableKernels();
  const float specials[] = {0.0f,
                            -0.0f,
                            1e-40f,
                            -1e-40f,
                            3e38f,
                            -3e38f,
                            1e-30f,
                            1.0f,
                            -1.0f,
                            0.3f,
                            7e6f,
                            -7e6f,
                            std::numeric_limits<float>::infinity()};
  std::mt19937 gen(11);
  auto value = [&](bool allowInf) {
    const size_t n = std::size(specials) - (allowInf ? 0 : 1);
    if (gen() % 3 == 0) return specials[gen() % n];
    return std::uniform_real_distribution<float>(-2.0f, 2.0f)(gen) *
           std::ldexp(1.0f, int(gen() % 40) - 20);
  };
  auto same = [](const std::vector<float>& a, const std::vector<float>& b) {
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
  };
  for (int32_t n = 1; n <= 41; ++n) {
    for (int32_t nodes : {1, 3, 4, 7, 8, 9, 13, 16, 17}) {
      SCOPED_TRACE(testing::Message() << "n " << n << " nodes " << nodes);
      const int32_t stride = (n + 1 + 7) / 8 * 8;
      const bool allowInf = (n + nodes) % 4 == 0;
      std::vector<float> W(static_cast<size_t>(nodes) * stride, 0.0f), x(static_cast<size_t>(n)),
          d(static_cast<size_t>(nodes));
      for (int32_t j = 0; j < nodes; ++j)
        for (int32_t k = 0; k <= n; ++k) W[size_t(j) * stride + k] = value(allowInf);
      for (float& v : x) v = value(allowInf);
      for (float& v : d) v = value(allowInf);

      std::vector<float> a1(static_cast<size_t>(nodes)), a2(static_cast<size_t>(nodes));
      plain.NetInputs(W.data(), stride, nodes, n, x.data(), a1.data());
      avx2->NetInputs(W.data(), stride, nodes, n, x.data(), a2.data());
      EXPECT_TRUE(same(a1, a2)) << "NetInputs";

      std::vector<float> s1(static_cast<size_t>(n)), s2(static_cast<size_t>(n));
      plain.BackSums(W.data(), stride, nodes, n, d.data(), s1.data());
      avx2->BackSums(W.data(), stride, nodes, n, d.data(), s2.data());
      EXPECT_TRUE(same(s1, s2)) << "BackSums";

      std::vector<float> g1 = W, g2 = W;
      plain.Accumulate(g1.data(), stride, nodes, n, x.data(), d.data());
      avx2->Accumulate(g2.data(), stride, nodes, n, x.data(), d.data());
      EXPECT_TRUE(same(g1, g2)) << "Accumulate";

      std::vector<float> w1 = W, dw1(W.size()), mask(W.size());
      for (float& v : dw1) v = value(allowInf);
      for (float& m : mask) m = gen() % 4 == 0 ? 0.0f : 1.0f;
      std::vector<float> w2 = w1, dw2 = dw1;
      for (const float* m :
           {static_cast<const float*>(nullptr), static_cast<const float*>(mask.data())}) {
        plain.Update(w1.data(), dw1.data(), g1.data(), m, stride, nodes, n, d.data(), 0.8f, 0.3f);
        avx2->Update(w2.data(), dw2.data(), g1.data(), m, stride, nodes, n, d.data(), 0.8f, 0.3f);
        EXPECT_TRUE(same(w1, w2) && same(dw1, dw2)) << "Update";
      }
    }
  }
}

// The sigmoid kernels (a vector exponential of Kova's own, with the library's exp for every value
// whose float could depend on the last bits) against the transfer function itself, bit for bit,
// on about a million float inputs spread over every exponent and sign, the limits of the vector
// range and special values. (Every one of the 2^32 floats was checked once with the same
// comparison.)
TEST(ExactnessKernels, SigmoidKernelsMatchTheTransferFunction) {
  std::vector<float> in;
  for (uint64_t b = 0; b < (uint64_t(1) << 32); b += 4099) {
    float a;
    const uint32_t bits = uint32_t(b);
    std::memcpy(&a, &bits, 4);
    in.push_back(a);
  }
  for (float a : {0.0f, -0.0f, 1e-45f, -1e-45f, 79.99999f, 80.0f, 80.00001f, -80.0f, 36.9f, 37.0f,
                  -37.0f, 88.7f, -103.9f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
    in.push_back(a);
  while (in.size() % 8 != 5) in.push_back(0.3f);  // a tail shorter than a vector
  std::vector<float> wantY(in.size()), wantD(in.size());
  for (size_t i = 0; i < in.size(); ++i) Activate(kSigmoid, in[i], &wantY[i], &wantD[i]);
  for (const kernels::KernelSet* set : AllKernelSets()) {
    SCOPED_TRACE(set->Name);
    std::vector<float> y = in, d(in.size());
    set->SigmoidDeriv(y.data(), d.data(), int32_t(y.size()));
    size_t bad = 0;
    for (size_t i = 0; i < in.size(); ++i)
      if (std::memcmp(&y[i], &wantY[i], 4) != 0 || std::memcmp(&d[i], &wantD[i], 4) != 0)
        if (bad++ < 3) ADD_FAILURE() << "sigmoid of " << in[i];
    EXPECT_EQ(bad, 0u);
    // Every length up to five vectors of the widest set, on the awkward values at the end, so
    // that they fall into the padded last step too.
    for (int32_t len = 1; len <= 80; ++len) {
      const size_t from = in.size() - size_t(len);
      std::vector<float> ys(in.begin() + long(from), in.end());
      std::vector<float> ds(static_cast<size_t>(len));
      set->SigmoidDeriv(ys.data(), ds.data(), len);
      for (int32_t i = 0; i < len; ++i)
        ASSERT_TRUE(std::memcmp(&ys[size_t(i)], &wantY[from + size_t(i)], 4) == 0 &&
                    std::memcmp(&ds[size_t(i)], &wantD[from + size_t(i)], 4) == 0)
            << "length " << len << ", sigmoid of " << in[from + size_t(i)];
    }
  }
}

// Grad is minus the derivative of E = 1/2 sum (target - output)^2 with respect to each weight
// (and BiasGrad to each bias): checked against central differences of ForwardEval.
TEST(ExactnessGradient, MatchesNumericDerivative) {
  const NetSpec spec{"Numeric", {3, 4, 5, 2}, {kSigmoid, kTanh, kSech}, 3, 1, 0.1f, 0.0f,
                     0.0f,      false};
  for (int32_t outCode : {kSigmoid, kGaussian, kTanh, kSech}) {
    SCOPED_TRACE(TransFuncName(outCode));
    NetRecord net;
    MakeNet(net, spec, 99u);
    net.Layers[3].TransFunc = outCode;
    const int32_t r = 1;
    ClearGradients(net);
    ForwardTrain(net, r);
    BackPropagate(net, r);
    auto error = [&] {
      ForwardEval(net, r);
      double e = 0;
      for (int32_t j = 0; j < net.nOutputs(); ++j) {
        const double t = double(net.Targets[r][j]) - double(net.OutputLayer().Out[r][j]);
        e += 0.5 * t * t;
      }
      return e;
    };
    for (int i = 1; i < net.nLayers; ++i) {
      LayerRec& L = net.Layers[i];
      const int32_t n = net.Layers[i - 1].nUnits;
      for (int32_t j = 0; j < L.nUnits; ++j)
        for (int32_t k = 0; k <= n; ++k) {
          const float keep = L.W[j][k];
          const float h = 1e-3f;
          L.W[j][k] = keep + h;
          const double up = error();
          L.W[j][k] = keep - h;
          const double down = error();
          L.W[j][k] = keep;
          const double numeric = -(up - down) / (double(keep + h) - double(keep - h));
          const double analytic = k < n ? L.Grad[j][k] : L.BiasGrad[j];
          EXPECT_NEAR(analytic, numeric, 2e-3 * std::fabs(numeric) + 2e-5)
              << "layer " << i << " node " << j << " source " << k;
        }
    }
  }
}

// DORA-Zodu adds FastProp times the source's error term to the signal: nothing changes for
// the weights into layer 1 (the input layer's error terms are zero), everything above does.
TEST(ExactnessGradient, DoraZoduActsAboveTheFirstLayerOnly) {
  const NetSpec spec{"Dora", {4, 6, 5, 3}, {kSigmoid}, 5, 1, 0.1f, 0.0f, 0.0f, false};
  NetRecord plain, dora;
  MakeNet(plain, spec, 5u);
  MakeNet(dora, spec, 5u);
  dora.FastProp = 1.0f;
  for (NetRecord* net : {&plain, &dora}) {
    ClearGradients(*net);
    ForwardTrain(*net, 2);
    BackPropagate(*net, 2);
  }
  for (int32_t j = 0; j < 6; ++j)
    for (int32_t k = 0; k < 4; ++k)
      EXPECT_EQ(plain.Layers[1].Grad[j][k], dora.Layers[1].Grad[j][k]);
  for (int i = 2; i <= 3; ++i) {
    const int32_t n = plain.Layers[i - 1].nUnits;
    const float* bias = plain.Layers[i].BiasGrad.Data();
    for (int32_t j = 0; j < plain.Layers[i].nUnits; ++j) {
      EXPECT_EQ(bias[j], dora.Layers[i].BiasGrad[j]);
      for (int32_t k = 0; k < n; ++k) {
        const float expected =
            (1.0f * plain.Layers[i - 1].Delta[k] + plain.Layers[i - 1].Out[2][k]) * bias[j];
        EXPECT_EQ(dora.Layers[i].Grad[j][k], expected);
        EXPECT_NE(dora.Layers[i].Grad[j][k], plain.Layers[i].Grad[j][k]);
      }
    }
  }
}

TEST(Transfer, EdgeValues) {
  struct Case {
    int32_t code;
    float a;
    float y;
    float deriv;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {kSigmoid, 0.0f, 0.5f, 0.25f},    {kGaussian, 0.0f, 1.0f, 0.0f},
      {kTanh, 0.0f, 0.5f, 0.5f},        {kSech, 0.0f, 1.0f, 0.0f},
      {kSigmoid, -1000.0f, 0.0f, 0.0f}, {kSigmoid, 1000.0f, 1.0f, 0.0f},
      {kSigmoid, -inf, 0.0f, 0.0f},     {kGaussian, 40.0f, 0.0f, 0.0f},
      {kTanh, -1000.0f, 0.0f, 0.0f},    {kTanh, 1000.0f, 1.0f, 0.0f},
      {kSech, 800.0f, 0.0f, 0.0f},      {kSech, -800.0f, 0.0f, 0.0f},
      {kSech, inf, 0.0f, 0.0f},         {kSech, 700.0f, 0.0f, -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << TransFuncName(c.code) << " at " << c.a);
    float y = -1, d = -1;
    ASSERT_TRUE(Activate(c.code, c.a, &y, &d));
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(d, c.deriv);
    EXPECT_FALSE(std::isnan(y) || std::isnan(d));
    float ry = -1, rd = -1;
    test::RefActivate(c.code, c.a, &ry, &rd);
    EXPECT_EQ(std::memcmp(&ry, &y, 4), 0);
    EXPECT_EQ(std::memcmp(&rd, &d, 4), 0);
  }
  float y = 7, d = 9;
  EXPECT_FALSE(Activate(4, 0.0f, &y, &d));
  EXPECT_FALSE(Activate(-1, 0.0f, &y, &d));
  EXPECT_EQ(y, 7);
  EXPECT_EQ(d, 9);
}

TEST(Transfer, NetworkName) {
  NetRecord net;
  net.nLayers = 3;
  net.Layers[1].TransFunc = kSigmoid;
  net.Layers[2].TransFunc = kSigmoid;
  EXPECT_EQ(TransSummary(net), "Sigmoid");
  net.Layers[2].TransFunc = kTanh;
  EXPECT_EQ(TransSummary(net), "Hybrid");
}

// Zero incoming weights leave the transfer function of the bias alone; a layer with an
// unknown transfer code keeps its outputs (and the layers above work from them).
TEST(ForwardPass, BiasAloneAndUnknownCodes) {
  const NetSpec spec{"Forward", {3, 2, 2}, {kTanh}, 2, 0, 0.1f, 0.0f, 0.0f, false};
  NetRecord net;
  MakeNet(net, spec, 3u);
  for (int32_t k = 0; k < 3; ++k) net.Layers[1].W[1][k] = 0.0f;
  net.Layers[1].W[1][3] = 0.75f;
  ForwardEval(net, 0);
  float y = 0;
  Activate(kTanh, 0.75f, &y, nullptr);
  EXPECT_EQ(net.Layers[1].Out[0][1], y);

  net.Layers[1].TransFunc = 9;
  net.Layers[1].Out[1][0] = 0.25f;
  net.Layers[1].Out[1][1] = 0.5f;
  ForwardEval(net, 1);
  EXPECT_EQ(net.Layers[1].Out[1][0], 0.25f);
  EXPECT_EQ(net.Layers[1].Out[1][1], 0.5f);
  RefNet ref = test::CopyNet(net);
  test::RefForward(ref, 1, false);
  EXPECT_EQ(ref.Layers[2].Out[1],
            std::vector<float>(net.Layers[2].Out[1], net.Layers[2].Out[1] + 2));
}

}  // namespace
}  // namespace kova
