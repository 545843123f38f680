// Speed of NetGraph's analyses on networks built in memory with random weights and data: the
// contour sampling and the contour graph (1600 forward passes, levels and polygons), the input
// interrogator (1 + 2 x nInputs forward passes per record) and the hidden node analyzer. Each
// case runs three times and the best run counts, since other work on the machine only ever
// slows a run down.
//
// Usage: kova_graph_bench (threads: KOVA_THREADS, else every core; pin with taskset)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "engine/Kernels.h"
#include "engine/Storage.h"
#include "engine/Workers.h"
#include "graph/Analyses.h"
#include "graph/SeriesBuilders.h"

namespace {

using Clock = std::chrono::steady_clock;
using kova::NetRecord;

// A loaded network of `units` nodes per layer, Sigmoid, pats records of random scaled inputs.
bool MakeNet(NetRecord& net, const std::vector<int32_t>& units, int32_t pats, uint32_t seed) {
  net.nLayers = int32_t(units.size());
  for (int i = 0; i < net.nLayers; ++i) {
    net.Layers[i].nUnits = units[i];
    net.Layers[i].TransFunc = kova::kSigmoid;
  }
  net.nPats = net.trainPats = pats;
  if (!kova::AllocateStorage(net)) return false;
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> band(0.15f, 0.85f), weight(-0.3f, 0.3f);
  for (int32_t r = 0; r < pats; ++r)
    for (int32_t k = 0; k < units[0]; ++k) net.Layers[0].Out[r][k] = band(gen);
  for (int i = 1; i < net.nLayers; ++i)
    for (int32_t j = 0; j < units[i]; ++j)
      for (int32_t k = 0; k <= units[i - 1]; ++k) net.Layers[i].W[j][k] = weight(gen);
  for (int32_t j = 0; j < net.nOutputs(); ++j) net.OutMin[j] = 0, net.OutMax[j] = 1;
  for (int32_t k = 0; k < net.nInputs(); ++k) net.InMin[k] = 0, net.InMax[k] = 1;
  return true;
}

template <class Work>
double BestSeconds(Work work) {
  double best = 1e30;
  for (int run = 0; run < 3; ++run) {
    const Clock::time_point start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

std::string ShapeName(const std::vector<int32_t>& units) {
  std::string s;
  for (int32_t u : units) {
    if (!s.empty()) s += '-';
    s += std::to_string(u);
  }
  return s;
}

void Contours(const std::vector<int32_t>& units) {
  NetRecord net;
  if (!MakeNet(net, units, 100, 7u)) return;
  std::vector<float> block;
  const double sample = BestSeconds([&] { kova::SampleContourGrid(net, 1, 2, 1, block); });
  size_t polygons = 0;
  const double build = BestSeconds([&] {
    kova::GraphState g;
    kova::BuildGraph(g, kova::GraphKind::Contours, 1, net, {{}, {}, block});
    polygons = g.Contour.Polygons.size();
  });
  std::printf(
      "| contour graph      | %-12s | %6d | %9.1f ms | sampling %.1f ms, graph %.1f ms, %zu "
      "polygons |\n",
      ShapeName(units).c_str(), 1600, (sample + build) * 1e3, sample * 1e3, build * 1e3, polygons);
}

void Interrogator(const std::vector<int32_t>& units, int32_t pats) {
  NetRecord net;
  if (!MakeNet(net, units, pats, 11u)) return;
  kova::InputContributionTable table;
  const double s = BestSeconds([&] { kova::InterrogateInputs(net, table); });
  const double passes = double(pats) * (1 + 2 * units[0]);
  std::printf("| input interrogator | %-12s | %6d | %9.2f s  | %.2f million forward passes/s |\n",
              ShapeName(units).c_str(), pats, s, passes / s / 1e6);
}

void Hidden(const std::vector<int32_t>& units, int32_t pats) {
  NetRecord net;
  if (!MakeNet(net, units, pats, 13u)) return;
  std::vector<std::vector<float>> strengths;
  const double s = BestSeconds([&] { kova::HiddenNodeStrengths(net, strengths); });
  std::printf("| hidden analyzer    | %-12s | %6d | %9.1f ms | two forward passes per record |\n",
              ShapeName(units).c_str(), pats, s * 1e3);
}

}  // namespace

int main() {
  std::printf("kernels: %s, threads: %d\n\n", kova::kernels::ActiveKernels().Name,
              kova::workers::ThreadCount());
  std::printf("| analysis           | shape        | records |      time    | notes |\n");
  std::printf("|--------------------|--------------|--------:|-------------:|-------|\n");
  Contours({784, 128, 10});
  Contours({784, 300, 100, 10});
  Interrogator({64, 16, 4}, 10000);
  Interrogator({64, 64, 8}, 10000);
  Interrogator({64, 128, 10}, 10000);
  Hidden({784, 128, 10}, 10000);
  return 0;
}
