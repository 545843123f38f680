// The three analyses on networks built by hand: hidden node strengths in the ratio 1 : 1 : 2,
// constant and one-node layers; input contributions with pushes to the range ends and an input
// that no output depends on; the contour grid against the plain forward pass; progress; and the
// stored activations left as they were.
#include "graph/Analyses.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/ForwardPass.h"
#include "engine/Kernels.h"
#include "engine/Workers.h"
#include "support/TestNet.h"

namespace kova {
namespace {

using test::SetInputs;
using test::SetNode;
using test::SizeNet;

// Net inputs of +-400 and 0 make Sigmoid activations of exactly 1, 0 and 0.5.
constexpr float kBig = 400.0f;

// Inputs one-hot per record (4 records). Layer 1: A = 0.5, 1, 0.5, 1; B = 1, 0.5, 1, 0.5;
// C = 0, 1, 0.5, 0.5, so the squared deviations add up to 0.25, 0.25 and 0.5. Layer 2: one node
// following C. Layer 3: two nodes with no weights (always 0.5).
void MakeHiddenNet(NetRecord& net) {
  SizeNet(net, {4, 3, 1, 2, 1}, 4);
  for (int32_t r = 0; r < 4; ++r) {
    std::vector<float> x(4, 0.0f);
    x[r] = 1.0f;
    SetInputs(net, r, x);
  }
  SetNode(net, 1, 0, {0, kBig, 0, kBig}, 0);
  SetNode(net, 1, 1, {kBig, 0, kBig, 0}, 0);
  SetNode(net, 1, 2, {-kBig, kBig, 0, 0}, 0);
  SetNode(net, 2, 0, {0, 0, 2 * kBig}, -kBig);
  SetNode(net, 4, 0, {1, 1}, 0);
}

// Every layer's Out rows, to show that an analysis leaves them as they were.
std::vector<std::vector<float>> StoredOutputs(const NetRecord& net) {
  std::vector<std::vector<float>> rows;
  for (int i = 0; i < net.nLayers; ++i)
    for (int32_t r = 0; r < net.nPats; ++r)
      rows.emplace_back(net.Layers[i].Out[r], net.Layers[i].Out[r] + net.Layers[i].nUnits);
  return rows;
}

TEST(HiddenNodeStrengths, ShareOfEachLayersVarianceLeavingStoredOutputs) {
  NetRecord net;
  MakeHiddenNet(net);
  // Stored activations that no forward pass would give, as after training with older weights.
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t r = 0; r < net.nPats; ++r)
      for (int32_t j = 0; j < net.Layers[i].nUnits; ++j) net.Layers[i].Out[r][j] = -7.0f - r;
  const auto before = StoredOutputs(net);

  std::vector<std::vector<float>> strengths;
  ASSERT_EQ(HiddenNodeStrengths(net, strengths), 1);
  ASSERT_EQ(strengths.size(), 3u);
  EXPECT_EQ(strengths[0], (std::vector<float>{25, 25, 50}));
  EXPECT_EQ(strengths[1], (std::vector<float>{100}));   // a one-node layer: one figure
  EXPECT_EQ(strengths[2], (std::vector<float>{0, 0}));  // no node varies
  EXPECT_EQ(StoredOutputs(net), before);
}

// The hidden node analyzer's progress over its two passes, and the same figures with it; each
// analysis asked to stop returns kAnalysisCancelled.
TEST(HiddenNodeStrengths, ProgressOverBothPassesAndCancel) {
  NetRecord net;
  SizeNet(net, {2, 3, 1}, 100);
  std::vector<std::vector<float>> plain, shown;
  ASSERT_EQ(HiddenNodeStrengths(net, plain), 1);
  std::vector<int> progress;
  ASSERT_EQ(HiddenNodeStrengths(net, shown, [&](int k) { progress.push_back(k); }), 1);
  EXPECT_EQ(shown, plain);
  std::vector<int> expected;
  for (int k = 0; k <= 100; k += 5) expected.push_back(k);
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(HiddenNodeProgressText(50), "Hidden Nodes Processed 50%");

  int asked = 0;
  const CancelFn stopAtThird = [&] { return ++asked >= 3; };
  std::vector<std::vector<float>> untouched{{1.0f}};
  EXPECT_EQ(HiddenNodeStrengths(net, untouched, {}, stopAtThird), kAnalysisCancelled);
  EXPECT_EQ(untouched, (std::vector<std::vector<float>>{{1.0f}}));
  InputContributionTable table;  // one round of records: asked once, before it
  EXPECT_EQ(InterrogateInputs(net, table, {}, [] { return true; }), kAnalysisCancelled);
  EXPECT_TRUE(table.Share.empty());
  asked = 0;
  std::vector<float> block;
  EXPECT_EQ(SampleContourGrid(net, 1, 2, 1, block, {}, stopAtThird), kAnalysisCancelled);
}

// h1 = [x1 > 0.1], h2 = [x2 > 0.5], h3 = [x3 > 0.5]; output 1 = h1, output 2 = h2 or h3.
// Records (0.2, 0.2, 0.2) and (0.8, 0.8, 0.2).
void MakeInterrogatorNet(NetRecord& net, int32_t patNorm) {
  SizeNet(net, {3, 3, 2}, 2);
  net.pat_norm = patNorm;
  SetNode(net, 1, 0, {10 * kBig, 0, 0}, -kBig);
  SetNode(net, 1, 1, {0, kBig, 0}, -kBig / 2);
  SetNode(net, 1, 2, {0, 0, kBig}, -kBig / 2);
  SetNode(net, 2, 0, {kBig, 0, 0}, -kBig / 2);
  SetNode(net, 2, 1, {0, kBig, kBig}, -kBig / 2);
  SetInputs(net, 0, {0.2f, 0.2f, 0.2f});
  SetInputs(net, 1, {0.8f, 0.8f, 0.2f});
}

TEST(InterrogateInputs, PushesEachInputToTheEndsOfItsRange) {
  // Output 2: input 2 moves it on both records (high on the first, low on the second), input 3
  // on the first only, input 1 never. Output 1: with pat_norm the pushes are 0.15 and 0.85,
  // both above 0.1, so nothing moves it and every figure is 0; without, the push to 0 turns h1
  // off on both records.
  const float third = float(1.0f / 3.0f) * 100, twoThirds = float(2.0f / 3.0f) * 100;
  struct Case {
    int32_t patNorm;
    std::vector<float> out1, out2;
  };
  const Case cases[] = {
      {1, {0, 0, 0}, {0, twoThirds, third}},
      {0, {100, 0, 0}, {0, twoThirds, third}},
  };
  for (const Case& c : cases) {
    NetRecord net;
    MakeInterrogatorNet(net, c.patNorm);
    const auto before = StoredOutputs(net);
    InputContributionTable table;
    std::vector<int> progress;
    ASSERT_EQ(InterrogateInputs(net, table, [&](int k) { progress.push_back(k); }), 1);
    EXPECT_EQ(table.Figures(0), c.out1) << "pat_norm " << c.patNorm;
    EXPECT_EQ(table.Figures(1), c.out2) << "pat_norm " << c.patNorm;
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    EXPECT_EQ(StoredOutputs(net), before);
  }
}

// The interrogator's figures by the plain forward pass of the engine, on record `spare`.
std::vector<std::vector<float>> PlainContributions(NetRecord& net, int32_t records, int32_t spare) {
  const int32_t nIn = net.nInputs(), nOut = net.nOutputs();
  const float ends[2] = {0.15f, 0.85f};
  std::vector<float> sums(size_t(nIn) * nOut, 0.0f), base(nOut);
  float* in = net.Layers[0].Out[spare];
  const float* out = net.OutputLayer().Out[spare];
  for (int32_t p = 0; p < records; ++p) {
    std::memcpy(in, net.Layers[0].Out[p], sizeof(float) * nIn);
    ForwardEval(net, spare);
    base.assign(out, out + nOut);
    for (float end : ends) {
      std::vector<float> diffs(sums.size());
      for (int32_t i = 0; i < nIn; ++i) {
        std::memcpy(in, net.Layers[0].Out[p], sizeof(float) * nIn);
        in[i] = end;
        ForwardEval(net, spare);
        for (int32_t k = 0; k < nOut; ++k)
          diffs[size_t(i) * nOut + k] = std::fabs(out[k] - base[k]);
      }
      for (size_t e = 0; e < sums.size(); ++e) sums[e] += diffs[e];
    }
  }
  std::vector<std::vector<float>> figures(static_cast<size_t>(nOut));
  for (int32_t k = 0; k < nOut; ++k) {
    float total = 0;
    for (int32_t i = 0; i < nIn; ++i) total += sums[size_t(i) * nOut + k];
    if (total <= 0) total = 1.0f;
    for (int32_t i = 0; i < nIn; ++i)
      figures[k].push_back(sums[size_t(i) * nOut + k] / total * 100);
  }
  return figures;
}

TEST(InterrogateInputs, SameFiguresAsThePlainForwardPassOnBothKernelForms) {
  // A network wide enough for the vector kernels, with three transfer functions; the last
  // record is the plain computation's scratch record.
  NetRecord net;
  SizeNet(net, {20, 9, 6, 3}, 8);
  net.Layers[1].TransFunc = kTanh;
  net.Layers[2].TransFunc = kGaussian;
  net.Layers[3].TransFunc = kSech;
  std::mt19937 gen(3u);
  std::uniform_real_distribution<float> weight(-1.5f, 1.5f), band(0.15f, 0.85f);
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) net.Layers[i].W[j][k] = weight(gen);
  for (int32_t r = 0; r < 7; ++r)
    for (int32_t k = 0; k < 20; ++k) net.Layers[0].Out[r][k] = band(gen);
  net.nPats = 7;  // the scratch record stays out of the analysis
  std::vector<const kernels::KernelSet*> sets = {&kernels::PortableKernels()};
  if (kernels::Avx2Kernels()) sets.push_back(kernels::Avx2Kernels());
  for (const kernels::KernelSet* set : sets) {
    kernels::UseKernels(set);
    InputContributionTable table;
    ASSERT_EQ(InterrogateInputs(net, table), 1);
    const auto plain = PlainContributions(net, 7, 7);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(table.Figures(k), plain[k]) << set->Name << " " << k;
  }
  kernels::UseKernels(nullptr);
}

TEST(InterrogateInputs, SameBitsForAnyNumberOfThreads) {
  // 600 records: rounds of 256, 256 and 88 records; a first layer wide enough for the vector
  // kernels. Every thread count gives the plain computation's figures bit for bit.
  NetRecord net;
  SizeNet(net, {40, 48, 7, 5}, 601);
  net.Layers[1].TransFunc = kTanh;
  net.Layers[3].TransFunc = kSech;
  std::mt19937 gen(5u);
  std::uniform_real_distribution<float> weight(-0.8f, 0.8f), band(0.15f, 0.85f);
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
      for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) net.Layers[i].W[j][k] = weight(gen);
  for (int32_t r = 0; r < 600; ++r)
    for (int32_t k = 0; k < 40; ++k) net.Layers[0].Out[r][k] = band(gen);
  net.nPats = 600;
  std::vector<uint32_t> plain;
  for (const std::vector<float>& figures : PlainContributions(net, 600, 600))
    for (float v : figures) plain.push_back(std::bit_cast<uint32_t>(v));
  std::vector<int> steps;
  for (int k = 0; k <= 100; k += 5) steps.push_back(k);
  for (int32_t threads : {1, 3, 8}) {
    workers::SetThreadCount(threads);
    InputContributionTable table;
    std::vector<int> progress;
    ASSERT_EQ(InterrogateInputs(net, table, [&](int k) { progress.push_back(k); }), 1);
    std::vector<uint32_t> figures;
    for (int32_t k = 0; k < 5; ++k)
      for (float v : table.Figures(k)) figures.push_back(std::bit_cast<uint32_t>(v));
    EXPECT_EQ(figures, plain) << threads << " threads";
    EXPECT_EQ(progress, steps) << threads << " threads";
  }
  workers::SetThreadCount(0);
}

TEST(InterrogateInputs, ProgressInStepsOfFivePercentEachOnce) {
  NetRecord net;
  SizeNet(net, {2, 2, 1}, 200);
  InputContributionTable table;
  std::vector<int> progress;
  ASSERT_EQ(InterrogateInputs(net, table, [&](int k) { progress.push_back(k); }), 1);
  std::vector<int> expected;
  for (int k = 0; k <= 100; k += 5) expected.push_back(k);  // record 0 is at 100 div 200 = 0
  EXPECT_EQ(progress, expected);
  EXPECT_EQ(InterrogatorProgressText(45), "Inputs/Patterns Processed 45%");
  EXPECT_EQ(ContourProgressText(100), "Contours Processed 100%");
}

TEST(InterrogatorOutputNode, TypedNumberToNode) {
  const int32_t cases[][2] = {{1, 1}, {3, 3}, {4, 4}, {0, 4}, {9, 4}, {-2, 1}};
  for (const auto& c : cases) EXPECT_EQ(InterrogatorOutputNode(c[0], 4), c[1]) << c[0];
}

TEST(SampleContourGrid, GridOfTwoInputsOverTheMiddleRecord) {
  // Inputs 3 (columns) and 1 (rows) of output 2; input 2 keeps its value of record 6 div 2 = 3.
  // Each entry equals the plain forward pass of record 5 given the same inputs.
  for (int32_t patNorm : {1, 0}) {
    NetRecord net;
    SizeNet(net, {3, 4, 2}, 6);
    net.pat_norm = patNorm;
    std::mt19937 gen(11u);
    std::uniform_real_distribution<float> weight(-3, 3), band(0.15f, 0.85f);
    for (int i = 1; i < net.nLayers; ++i)
      for (int32_t j = 0; j < net.Layers[i].nUnits; ++j)
        for (int32_t k = 0; k <= net.Layers[i - 1].nUnits; ++k) net.Layers[i].W[j][k] = weight(gen);
    for (int32_t r = 0; r < net.nPats; ++r) SetInputs(net, r, {band(gen), band(gen), band(gen)});
    const auto before = StoredOutputs(net);

    std::vector<float> block;
    std::vector<int> progress;
    ASSERT_EQ(SampleContourGrid(net, 3, 1, 2, block, [&](int k) { progress.push_back(k); }), 1);
    ASSERT_EQ(block.size(), size_t(kContourBlock));
    EXPECT_EQ(block[0], 3.0f);
    EXPECT_EQ(block[1], 1.0f);
    EXPECT_EQ(StoredOutputs(net), before);
    ASSERT_EQ(progress.size(), 20u);
    EXPECT_EQ(progress.front(), 5);
    EXPECT_EQ(progress.back(), 100);

    const float middle = net.Layers[0].Out[3][1];
    for (int r = 0; r < kContourSide; ++r)
      for (int c = 0; c < kContourSide; ++c) {
        float u = float(c * (1.0 / 39.0)), v = float(r * (1.0 / 39.0));
        if (patNorm) u = float(u * 0.7 + 0.15), v = float(v * 0.7 + 0.15);
        SetInputs(net, 5, {v, middle, u});
        ForwardEval(net, 5);
        ASSERT_EQ(block[2 + 40 * r + c], net.OutputLayer().Out[5][1])
            << "pat_norm " << patNorm << " row " << r << " column " << c;
      }
    // The corners reach the ends of the band (or of 0 .. 1).
    SetInputs(net, 5, {patNorm ? 0.85f : 1.0f, middle, patNorm ? 0.85f : 1.0f});
    ForwardEval(net, 5);
    EXPECT_EQ(block[2 + 1599], net.OutputLayer().Out[5][1]);
  }
}

}  // namespace
}  // namespace kova
