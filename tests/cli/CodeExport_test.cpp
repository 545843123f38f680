// kova-cli export end to end: the C file, compiled with the system compiler, and the Python
// module, run with NumPy, against the outputs file of kova-cli recall on the same records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KovaVersion.h"
#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

struct Triple {
  int layer, node, source;
};

// A trained network written out by hand: node counts, transfer codes of layers 1.., scaling
// ranges (empty: that side is not scaled), removed connections and nodes whose weights are all
// zero, and the recall records in data units.
struct NetCase {
  const char* name;
  std::vector<int> units;
  std::vector<int> codes;
  std::vector<std::pair<float, float>> inRanges;
  std::vector<std::pair<float, float>> outRanges;
  std::vector<Triple> removed;
  std::vector<std::pair<int, int>> zeroNodes;  // layer, node
  std::vector<std::string> extraRecords;       // appended to the generated records
};

// Repeatable values in [lo, hi).
class Values {
 public:
  explicit Values(uint32_t seed) : state_(seed) {}
  double Next(double lo, double hi) {
    state_ = state_ * 1664525u + 1013904223u;
    return lo + (hi - lo) * double(state_ >> 8) / double(1u << 24);
  }

 private:
  uint32_t state_;
};

std::string Format(const char* fmt, double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, fmt, v);
  return buf;
}

bool IsZeroNode(const NetCase& c, int layer, int node) {
  for (auto [l, n] : c.zeroNodes)
    if (l == layer && n == node) return true;
  return false;
}

std::string RangeLines(const std::vector<std::pair<float, float>>& ranges) {
  std::string mins, maxs;
  for (auto [lo, hi] : ranges) {
    mins += Format("%.9g ", lo);
    maxs += Format("%.9g ", hi);
  }
  return mins + "\n" + maxs + "\n";
}

// The network file; a removed connection keeps a nonzero weight in the file (the loader zeroes
// it), so that an export that used it would show.
std::string NetText(const NetCase& c) {
  std::string t = std::string("KOVAV2.1\n") + c.name + "\n" + std::to_string(c.units.size()) + "\n";
  for (int u : c.units) t += std::to_string(u) + " ";
  for (int code : c.codes) t += std::to_string(code) + " ";
  t += "\n0.000000 0.300000 0.001000 0.500000 0.800000 0.000000\n100\n100 5\n0 0\nnone\n1\n";
  t += std::to_string(int(!c.inRanges.empty())) + " " + std::to_string(int(!c.outRanges.empty()));
  t += "\nnone\n1\n0 0\nWEIGHTS:READ\n";
  Values v(7);
  for (size_t i = 1; i < c.units.size(); ++i)
    for (int j = 0; j < c.units[i]; ++j) {
      for (int k = 0; k <= c.units[i - 1]; ++k)
        t += Format("%.9g ", IsZeroNode(c, int(i), j) ? 0.0 : v.Next(-4, 4));
      t += "\n";
    }
  t += "WEIGHTS:STOP\n";
  if (c.removed.empty()) {
    t += "CONNECTIONS:FULL\n";
  } else {
    t += "CONNECTIONS:READ\n" + std::to_string(c.removed.size()) + "\n";
    for (const Triple& r : c.removed)
      t += std::to_string(r.layer) + " " + std::to_string(r.node) + " " + std::to_string(r.source) +
           "\n";
    t += "CONNECTIONS:STOP\n";
  }
  t += "TESTPATTERNS:COMPUTE\n";
  if (c.inRanges.empty() && c.outRanges.empty()) return t + "NORMALIZE:NONE\n";
  t += "NORMALIZE:READ\n";
  if (!c.inRanges.empty()) t += "INPUTS\n" + RangeLines(c.inRanges);
  if (!c.outRanges.empty()) t += "OUTPUTS\n" + RangeLines(c.outRanges);
  return t + "NORMALIZE:STOP\n";
}

// 40 records a little beyond each input's range (unscaled inputs: -2 .. 2), a record of zeros,
// one of negative zeros, then the case's own.
std::string DataText(const NetCase& c) {
  const int n = c.units[0];
  std::string t = "# recall records\n";
  Values v(11);
  for (int r = 0; r < 40; ++r) {
    for (int k = 0; k < n; ++k) {
      double lo = -2, hi = 2;
      if (!c.inRanges.empty()) {
        const double span = double(c.inRanges[k].second) - c.inRanges[k].first;
        lo = c.inRanges[k].first - 0.1 * span;
        hi = c.inRanges[k].second + 0.1 * span;
      }
      t += Format("%.7g ", v.Next(lo, hi));
    }
    t += "\n";
  }
  for (const char* zero : {"0 ", "-0 "}) {
    for (int k = 0; k < n; ++k) t += zero;
    t += "\n";
  }
  for (const std::string& record : c.extraRecords) t += record + "\n";
  return t;
}

const std::vector<NetCase>& Cases() {
  static const std::vector<NetCase> cases = {
      {"three layers, Sigmoid, scaled, fully connected",
       {3, 5, 2},
       {0, 0},
       {{-5, 5}, {0, 100}, {1000, 1001}},
       {{-1, 1}, {1000, 2000}},
       {},
       {},
       {}},
      // Input 3 has a range so narrow that 3e38 scales to infinity: recall's 0 * inf makes the
      // nodes that lost their connection to it NaN, while the others stay finite.
      {"five layers, all four functions, scaled, removed connections",
       {4, 6, 5, 3, 2},
       {1, 2, 3, 0},
       {{0, 1}, {-10, 10}, {2, 3}, {0, 1e-30f}},
       {{0, 50}, {-3, -1}},
       {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 2, 3}, {2, 1, 0}, {2, 1, 2}, {4, 1, 0}},
       {},
       {"0.5 1 2.5 3e38", "0.25 -5 2.75 1e-31"}},
      // Node 1 of layer 1 keeps its bias alone and the bias is 0: recall sums -0 - 0 * x, which
      // is +0 for a negative x where the export's sum stays -0.
      {"three layers, Tanh and Sech, unscaled, removed connections",
       {3, 4, 2},
       {2, 3},
       {},
       {},
       {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {2, 0, 3}},
       {{1, 1}},
       {"-1 -2 -3"}},
      {"four layers, Gaussian and Sigmoid, outputs scaled only",
       {2, 7, 3, 1},
       {1, 0, 1},
       {},
       {{-100, 100}},
       {{2, 2, 6}},
       {},
       {}},
      // Recall leaves a layer with an unknown transfer code at 0. The name would end a C comment
      // or a Python string if it were copied as it is.
      {"unknown code */ \"\"\" \\ end",
       {2, 3, 2},
       {9, 0},
       {{0, 10}, {0, 10}},
       {{5, 6}, {-6, -5}},
       {},
       {},
       {}},
  };
  return cases;
}

class CodeExportTest : public CliTest {
 protected:
  // Writes the case's network and data and runs recall; the outputs are in recall.out.
  void Prepare(const NetCase& c) {
    WriteFile(dir.File("net.net"), NetText(c));
    WriteFile(dir.File("data.dat"), DataText(c));
    CliResult r = Run({"recall", "net.net", "--input", "data.dat", "--out", "recall.out"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
};

// Reads the data file's records with strtof (as Kova reads numbers) and prints the outputs
// file's lines: record number, then "\t%f" per output.
constexpr const char* kHarness = R"(#include <stdio.h>
#include <stdlib.h>
#include "net.c"
int main(void) {
  FILE *f = fopen("data.dat", "r");
  char line[4096];
  int r = 0;
  while (f && fgets(line, sizeof line, f)) {
    char *p = line, *end;
    float in[NET_N_INPUTS], out[NET_N_OUTPUTS];
    int k;
    while (*p == ' ') ++p;
    if (*p == '#' || *p == '\n') continue;
    for (k = 0; k < NET_N_INPUTS; ++k, p = end) in[k] = strtof(p, &end);
    if (net_predict(in, out) != 0) return 1;
    printf("%d", ++r);
    for (k = 0; k < NET_N_OUTPUTS; ++k) printf("\t%f", (double)out[k]);
    printf("\n");
  }
  return 0;
}
)";

TEST_F(CodeExportTest, CompiledCGivesRecallsOutputsBitForBit) {
  for (const NetCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Prepare(c);
    CliResult r = Run({"export", "net.net", "--lang", "c", "--out", "net.c"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("net.c"), std::string::npos) << r.out;
    const std::string code = ReadFile(dir.File("net.c"));
    EXPECT_NE(code.find("int net_predict(const float *inputs, float *outputs)"), std::string::npos);
    EXPECT_EQ(code.find("#include <stdio.h>"), std::string::npos);
    WriteFile(dir.File("harness.c"), kHarness);
    const std::string cc = KOVA_C_COMPILER;
    ASSERT_EQ(
        Shell(cc + " -std=c99 -pedantic -Wall -Wextra -Werror -O2 -ffp-contract=off -c net.c"), 0);
    ASSERT_EQ(Shell(cc + " -std=c99 -O2 -ffp-contract=off harness.c -o harness -lm"), 0);
    ASSERT_EQ(Shell("./harness > export.out"), 0);
    const std::vector<std::string> want = Lines(ReadFile(dir.File("recall.out")));
    const std::vector<std::string> got = Lines(ReadFile(dir.File("export.out")));
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(got[i], want[i]) << "record " << i + 1;
  }
}

// Loads the module, predicts the data file's records in one call and checks every output
// against the outputs file: NaN where recall wrote NaN, otherwise within 1e-6 relative beyond
// the 6 decimals of "%f".
constexpr const char* kPythonCheck = R"(import importlib.util, math, sys
import numpy as np
spec = importlib.util.spec_from_file_location("net", "net.py")
net = importlib.util.module_from_spec(spec)
spec.loader.exec_module(net)
rows = [l.split() for l in open("data.dat") if l.strip() and not l.lstrip().startswith("#")]
inputs = np.array([[float(v) for v in r[:net.N_INPUTS]] for r in rows])
got = net.predict(inputs)
assert got.shape == (len(rows), net.N_OUTPUTS) and got.dtype == np.float32, got.shape
bad = 0
for i, line in enumerate(open("recall.out")):
    for j, text in enumerate(line.split("\t")[1:]):
        want, have = float(text), float(got[i, j])
        same = math.isnan(have) if math.isnan(want) else abs(have - want) <= 1e-6 * abs(want) + 5e-7
        if not same:
            bad += 1
            print("record %d output %d: %r, recall %s" % (i + 1, j + 1, have, text.strip()))
sys.exit(1 if bad else 0)
)";

TEST_F(CodeExportTest, PythonModuleAgreesWithRecall) {
  if (Shell(std::string(KOVA_PYTHON) + " -c 'import numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with NumPy is not installed (scripts/setup installs python3-numpy)";
  for (const NetCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Prepare(c);
    CliResult r = Run({"export", "net.net", "--lang", "python", "--out", "net.py"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("net.py"), std::string::npos) << r.out;
    WriteFile(dir.File("check.py"), kPythonCheck);
    EXPECT_EQ(Shell(std::string(KOVA_PYTHON) + " check.py"), 0);
  }
}

// Every refusal exits 1 with its message, or 2 for a wrong command line, and writes nothing.
TEST_F(CodeExportTest, NetworksThatDoNotLoadAreRefused) {
  const std::string trained = NetText(Cases()[0]);
  const std::string untrained =
      "KOVAV2.1\nx\n3\n2 2 1 0 0 \n0 0.1 0.001 0.3 0.8\n10\n100 5\n"
      "500 0\nnone\n1\n0 0\nnone\n1\n0 0\nWEIGHTS:RANDOM\n";
  std::string noRanges = trained;
  noRanges.replace(noRanges.find("NORMALIZE:READ"), std::string::npos, "NORMALIZE:NONE\n");
  std::string shortWeights = trained;
  shortWeights.erase(shortWeights.find("WEIGHTS:READ\n") + 20, 60);
  std::string badConnection = trained;
  badConnection.replace(badConnection.find("CONNECTIONS:FULL"), 16,
                        "CONNECTIONS:READ\n1\n1 9 0\nCONNECTIONS:STOP");
  struct Refusal {
    std::string file;  // empty: no network file at all
    std::vector<std::string> options;
    int status;
    std::string message;
  };
  const std::vector<Refusal> cases = {
      {"", {"--lang", "c"}, 1, "File Not Found!"},
      {"not a network\n", {"--lang", "c"}, 1, "Not a valid Kova Network Definition File!"},
      {untrained,
       {"--lang", "python"},
       1,
       "Selection Error: Untrained Networks Cannot be Exported!"},
      {noRanges, {"--lang", "c"}, 1, "Bad or missing pattern normalization data"},
      {shortWeights, {"--lang", "c"}, 1, "Error reading weights - network not exported"},
      {badConnection, {"--lang", "c"}, 1, "Error Reading Connections - network not exported"},
      {untrained, {"--lang", "onnx"}, 1, "Untrained Networks Cannot be Exported!"},
      {shortWeights, {"--lang", "onnx"}, 1, "Error reading weights - network not exported"},
      {trained, {"--lang", "java"}, 2, "--lang needs c, python or onnx, not 'java'"},
      {trained, {}, 2, "export needs --lang c, --lang python or --lang onnx"},
  };
  // A kova-cli built without ONNX refuses --lang onnx before it reads the network.
  const bool onnxBuilt =
      Run({"export", "x.net", "--lang", "onnx", "--out", "x.onnx"}).err.find("without ONNX") ==
      std::string::npos;
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.message);
    if (!onnxBuilt && c.options.size() == 2 && c.options[1] == "onnx") continue;
    std::remove(dir.File("net.net").c_str());
    if (!c.file.empty()) WriteFile(dir.File("net.net"), c.file);
    std::vector<std::string> args = {"export", "net.net", "--out", "code.out"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(FileExists(dir.File("code.out")));
  }
  WriteFile(dir.File("net.net"), trained);
  CliResult r = Run({"export", "net.net", "--lang", "c", "--out", "no/such/dir/net.c"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kova-cli: cannot write no/such/dir/net.c (--out): the folder " +
                       dir.File("no/such/dir") + " does not exist; nothing was done\n");
  if (!onnxBuilt) return;
  r = Run({"export", "net.net", "--lang", "onnx", "--out", "no/such/dir/net.onnx"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kova-cli: cannot write no/such/dir/net.onnx (--out): the folder " +
                       dir.File("no/such/dir") + " does not exist; nothing was done\n");
}

// Checks the model with the ONNX checker, runs it in OpenCV's DNN module over the data file's
// records as one batch and compares every output with the outputs file: NaN where recall wrote
// NaN, otherwise within 1e-5 relative plus 1e-6 absolute. Then the model's description.
constexpr const char* kOnnxCheck = R"(import json, math, sys
import numpy as np, onnx, cv2
model = onnx.load("net.onnx")
onnx.checker.check_model(model, full_check=True)
g = model.graph
assert [i.name for i in g.input] == ["input"] and [o.name for o in g.output] == ["output"]
dims = g.input[0].type.tensor_type.shape.dim
assert dims[0].dim_param and not dims[0].HasField("dim_value"), dims
n_in, n_out = dims[1].dim_value, g.output[0].type.tensor_type.shape.dim[1].dim_value
assert (model.producer_name, model.producer_version) == ("kova", sys.argv[1]), model.producer_version
meta = {p.key: p.value for p in model.metadata_props}
assert g.name == meta["network"] == sys.argv[2], (g.name, meta)
inputs, outputs = json.loads(meta["inputs"]), json.loads(meta["outputs"])
assert len(inputs) == n_in and len(outputs) == n_out
for side, nodes in (("input", inputs), ("output", outputs)):
    for k, node in enumerate(nodes):
        assert node["label"] == "%s %d" % (side, k + 1), node
        assert ("%s %d" % (side, k + 1)) in model.doc_string
print(json.dumps([inputs, outputs]))
rows = [l.split() for l in open("data.dat") if l.strip() and not l.lstrip().startswith("#")]
x = np.array([[float(v) for v in r[:n_in]] for r in rows], dtype=np.float32)
net = cv2.dnn.readNetFromONNX("net.onnx")
net.setInput(x)
got = net.forward()
assert got.shape == (len(rows), n_out), got.shape
bad, worst = 0, 0.0
for i, line in enumerate(open("recall.out")):
    for j, text in enumerate(line.split("\t")[1:]):
        want, have = float(text), float(got[i, j])
        same = math.isnan(have) if math.isnan(want) else abs(have - want) <= 1e-5 * abs(want) + 1e-6
        if not math.isnan(want):
            worst = max(worst, abs(have - want) / (1e-5 * abs(want) + 1e-6))
        if not same:
            bad += 1
            print("record %d output %d: %r, recall %s" % (i + 1, j + 1, have, text.strip()))
print("largest difference: %.3g of the tolerance" % worst)
sys.exit(1 if bad else 0)
)";

TEST_F(CodeExportTest, OnnxModelPassesTheCheckerAndAgreesWithRecallInOpenCv) {
  if (Shell(std::string(KOVA_PYTHON) + " -c 'import onnx, cv2' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-onnx and python3-opencv are not installed (scripts/setup installs "
                    "them)";
  if (Run({"export", "x.net", "--lang", "onnx", "--out", "x.onnx"}).err.find("without ONNX") !=
      std::string::npos)
    GTEST_SKIP() << "this kova-cli was built without ONNX";
  for (const NetCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Prepare(c);
    CliResult r = Run({"export", "net.net", "--lang", "onnx", "--out", "net.onnx"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Wrote net.onnx: net.net as ONNX (input \"input\", output \"output\")\n");
    WriteFile(dir.File("check.py"), kOnnxCheck);
    WriteFile(dir.File("name.txt"), c.name);
    EXPECT_EQ(Shell(std::string(KOVA_PYTHON) + " check.py " + KOVA_VERSION +
                    " \"$(cat name.txt)\" > check.out 2>&1"),
              0)
        << ReadFile(dir.File("check.out"));
  }
}

}  // namespace
}  // namespace kova::test
