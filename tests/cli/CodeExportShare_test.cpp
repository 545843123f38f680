// Two exported networks in one program: a classifier and a regressor, trained by kova-cli and
// exported with their default names, compiled into one C program (in one file and linked from
// two) and imported into one Python script, each equal to its own recall. Also the labels and
// ranges the code lists, the return code of NAME_predict, the double form of the unscaling,
// and the names export refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// 4 inputs, 3 classes one-hot by which of the first two inputs is larger, and a tie band.
std::string IrisData(bool labels) {
  // Without labels this is the only comment line. The records that follow are the same either way,
  // since the generator starts from the same seed and the label line draws nothing from it.
  std::string t = "# iris-like records\n";
  if (labels)
    t += "# \"sepal length\" \"sepal width\" \"petal length\" \"petal width\" \"setosa\" "
         "\"versicolor\" \"virginica \xc2\xb5m\xc2\xb2\"\n";
  uint32_t s = 5;
  const auto next = [&s](double lo, double hi) {
    // The state wraps modulo 2^32; its upper 24 bits divided by 2^24 give a fraction in [0, 1), so
    // a value reaches lo but stays below hi, apart from rounding.
    s = s * 1664525u + 1013904223u;
    return lo + (hi - lo) * double(s >> 8) / double(1u << 24);
  };
  for (int r = 0; r < 45; ++r) {
    // The four draws happen from left to right, so reordering these declarations would change
    // every record.
    const double a = next(4, 8), b = next(2, 4.5), c = next(1, 7), d = next(0.1, 2.5);
    // The class depends on a - 2b, with the tie band from -0.5 to 0.5. For a = 7, b = 2.5 the
    // difference is 2 and the class 0; for a = 6, b = 3 it is 0 and the class 1; for a = 5, b = 3
    // it is -1 and the class 2.
    const int cls = a - 2 * b > 0.5 ? 0 : a - 2 * b < -0.5 ? 2 : 1;
    char line[160];
    // The three comparisons write the one-hot targets: class 1 ends the record with 0 1 0.
    std::snprintf(line, sizeof line, "%.2f %.2f %.2f %.2f %d %d %d\n", a, b, c, d, cls == 0,
                  cls == 1, cls == 2);
    t += line;
  }
  return t;
}

// An untrained definition: four layers of 4, 6, 5 and 3 nodes, then a transfer code for each layer
// after the first. WEIGHTS:RANDOM means it holds no weights yet, and export refuses such a
// network, so SetUp trains it first. The data file's name appears twice, which matters to a test
// that swaps it. The title on the second line is what the ONNX test expects as the graph's name.
std::string IrisNet(const std::string& data) {
  return "KOVAV2.1\nIris-like classifier\n4\n4 6 5 3 0 2 0 \n"
         "0.000000 0.300000 0.001000 0.500000 0.800000 0.100000\n40\n100 10\n0 0\n" +
         data + "\n1\n1 1\n" + data + "\n5\n0 0\nWEIGHTS:RANDOM\nCONNECTIONS:FULL\n";
}

// Reads records (inputs from the first column) and prints "record\t%f ..." as recall's outputs
// file does, or "%a" of each output with hex.
constexpr const char* kRunner = R"(#include <stdio.h>
#include <stdlib.h>
#include <string.h>
static int run(const char *data, const char *out, int n_in, int n_out, int hex,
               int (*predict)(const float *, float *)) {
  FILE *f = fopen(data, "r"), *o = fopen(out, "w");
  char line[4096];
  int r = 0;
  if (!f || !o) return 1;
  while (fgets(line, sizeof line, f)) {
    char *p = line, *end;
    float in[64], res[64];
    int k;
    while (*p == ' ') ++p;
    if (*p == '#' || *p == '\n') continue;
    for (k = 0; k < n_in; ++k, p = end) in[k] = strtof(p, &end);
    if (predict(in, res) != 0) return 1;
    fprintf(o, "%d", ++r);
    for (k = 0; k < n_out; ++k) fprintf(o, hex ? "\t%a" : "\t%f", (double)res[k]);
    fprintf(o, "\n");
  }
  fclose(f);
  return fclose(o) != 0;
}
)";

// Both files included into one translation unit.
constexpr const char* kOneFile = R"(#include "iris_net.c"
#include "surface.c"
int main(int argc, char **argv) {
  int hex = argc > 1;
  return run("iris.dat", hex ? "iris.hex" : "iris.c.out", IRIS_NET_N_INPUTS, IRIS_NET_N_OUTPUTS,
             hex, iris_net_predict) ||
         run("surface.dat", hex ? "surface.hex" : "surface.c.out", SURFACE_N_INPUTS,
             SURFACE_N_OUTPUTS, hex, surface_predict);
}
)";

// Both compiled on their own and linked: only the predict functions are shared.
constexpr const char* kLinked = R"(int iris_net_predict(const float *inputs, float *outputs);
int surface_predict(const float *inputs, float *outputs);
int main(void) {
  return run("iris.dat", "iris.linked.out", 4, 3, 0, iris_net_predict) ||
         run("surface.dat", "surface.linked.out", 2, 1, 0, surface_predict);
}
)";

// NAME_predict's return code, and outputs written for a record that is not finite.
constexpr const char* kReturnCode = R"(#include <math.h>
#include "iris_net.c"
int main(void) {
  float in[4] = {5.0f, 3.0f, 4.0f, 1.0f}, out[3] = {7.0f, 7.0f, 7.0f};
  if (iris_net_predict(in, out) != 0 || out[0] == 7.0f) return 1;
  in[2] = NAN;
  out[0] = 7.0f;
  if (iris_net_predict(in, out) != 3 || out[0] == 7.0f) return 2;
  in[3] = -INFINITY;
  if (iris_net_predict(in, out) != 3) return 3;
  in[0] = INFINITY;
  if (iris_net_predict(in, out) != 1) return 4;
  return 0;
}
)";

// Each test gets its own scratch directory with two trained networks and the recall outputs that
// serve as its reference. SetUp makes these, the tests export the same networks through Export,
// and Shell compiles or runs the result beside the data files.
class CodeExportShareTest : public testing::Test {
 protected:
  // The order matters: the data files must exist before training, and recall must come after it to
  // use the trained weights. A fatal failure here, even inside Recall, keeps the test body from
  // running.
  void SetUp() override {
    // The example is copied, so training works on the scratch directory's network and not on the
    // one in the examples folder.
    for (const char* f : {"surface.net", "surface.dat"})
      WriteFile(dir.File(f), ReadFile(DataPath(std::string("../../examples/") + f)));
    WriteFile(dir.File("iris.dat"), IrisData(true));
    WriteFile(dir.File("iris-net.net"), IrisNet("iris.dat"));
    for (const char* net : {"iris-net.net", "surface.net"}) {
      // How well 60 iterations fit the data does not matter, because the exported code is compared
      // with recall of the same weights and not with the targets.
      CliResult r = Run({"train", net, "--iterations", "60"});
      ASSERT_EQ(r.status, 0) << r.err;
    }
    Recall("iris-net.net", "iris.dat", "iris.out");
    Recall("surface.net", "surface.dat", "surface.out");
  }
  CliResult Run(const std::vector<std::string>& args) { return RunKovaCli(args, dir.Path()); }
  // ASSERT_EQ needs a function returning void and leaves only this helper, so a test body that
  // calls it goes on after a failure. The outputs file has a line per record: its number, then the
  // outputs, separated by tabs.
  void Recall(const std::string& net, const std::string& data, const std::string& out) {
    CliResult r = Run({"recall", net, "--input", data, "--out", out});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  void Export(const std::string& net, const std::string& lang) {
    // With a folder as --out, export picks the file name from the network's: iris-net.net becomes
    // iris_net.c or iris_net.py, the hyphen turned into an underscore.
    CliResult r = Run({"export", net, "--lang", lang, "--out", "."});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  int Shell(const std::string& command) {
    // This returns the raw wait status of std::system, not the exit code as CliTest::Shell does:
    // on Linux an exit with 1 comes back as 256. Compare it with 0 only.
    return std::system(("cd " + dir.Path() + " && " + command).c_str());
  }
  void ExpectSameLines(const std::string& got, const std::string& want) {
    // The comparison is on text, so numbers must agree in every printed decimal, and a NaN must be
    // spelled alike. A missing line feed at the end of a file goes unnoticed.
    EXPECT_EQ(Lines(ReadFile(dir.File(got))), Lines(ReadFile(dir.File(want)))) << got;
  }

  ScratchDir dir;
};

std::vector<std::string> Compilers() {
  std::vector<std::string> cc = {KOVA_C_COMPILER};
  // clang is a second compiler where the shell finds it. If the configured compiler is clang
  // itself, the checks simply run twice.
  if (std::system("command -v clang >/dev/null 2>&1") == 0) cc.push_back("clang");
  return cc;
}

TEST_F(CodeExportShareTest, TwoNetworksShareOneCProgram) {
  Export("iris-net.net", "c");
  Export("surface.net", "c");
  const std::string code = ReadFile(dir.File("iris_net.c"));
  EXPECT_NE(code.find("#define IRIS_NET_N_INPUTS 4\n"), std::string::npos);
  EXPECT_NE(code.find("int iris_net_predict(const float *inputs, float *outputs);"),
            std::string::npos);
  // Both files end up in one program, so no identifier may carry a fixed kova_ prefix that the two
  // would share; the names come from each network.
  EXPECT_EQ(code.find("kova_"), std::string::npos);
  // The runner text goes first because the main functions in kOneFile and kLinked call its static
  // run.
  WriteFile(dir.File("one.c"), std::string(kRunner) + kOneFile);
  WriteFile(dir.File("linked.c"), std::string(kRunner) + kLinked);
  WriteFile(dir.File("code.c"), kReturnCode);
  for (const std::string& cc : Compilers()) {
    SCOPED_TRACE(cc);
    // Only the generated files are held to these warnings. -ffp-contract=off keeps the compiler
    // from fusing a multiplication and an addition, which would round once instead of twice and
    // could change the last bits against recall.
    const std::string strict =
        cc + " -std=c99 -pedantic -Wall -Wextra -Wconversion -Werror -O2 -ffp-contract=off";
    // The two object files made here are linked into the program below, so this step must come
    // before it. Each compiler overwrites the files of the one before.
    ASSERT_EQ(Shell(strict + " -c iris_net.c && " + strict + " -c surface.c"), 0);
    ASSERT_EQ(Shell(cc + " -std=c99 -O2 -ffp-contract=off one.c -o one -lm && ./one"), 0);
    ExpectSameLines("iris.c.out", "iris.out");
    ExpectSameLines("surface.c.out", "surface.out");
    // -ffp-contract=off is not needed here: the networks' arithmetic is already compiled into the
    // object files, and linked.c only reads, calls and prints.
    ASSERT_EQ(Shell(cc + " -std=c99 -O2 linked.c iris_net.o surface.o -o linked -lm && ./linked"),
              0);
    ExpectSameLines("iris.linked.out", "iris.out");
    ExpectSameLines("surface.linked.out", "surface.out");
    // code.c includes iris_net.c itself, so it needs no object file. Its exit codes 1 to 4 tell
    // which check failed, seen here as a raw status: code 2 shows as 512 on Linux.
    EXPECT_EQ(Shell(cc + " -std=c99 -O2 -ffp-contract=off code.c -o code -lm && ./code"), 0);
  }
}

// Where long double is not the x87 type the unscaling runs in double: -mlong-double-64 makes
// long double the double type on x86-64, and the outputs stay within one float unit.
TEST_F(CodeExportShareTest, DoubleUnscalingIsWithinOneFloatUnit) {
#if !defined(__x86_64__)
  GTEST_SKIP() << "-mlong-double-64 is an x86 option";
#endif
  Export("iris-net.net", "c");
  Export("surface.net", "c");
  // The two builds below differ only if the code has this branch. The x87 long double has a 64-bit
  // mantissa; under -mlong-double-64 LDBL_MANT_DIG is 53 and the other branch is compiled.
  EXPECT_NE(ReadFile(dir.File("surface.c")).find("#if LDBL_MANT_DIG == 64"), std::string::npos);
  WriteFile(dir.File("one.c"), std::string(kRunner) + kOneFile);
  const std::string cc = std::string(KOVA_C_COMPILER) + " -std=c99 -O2 -ffp-contract=off";
  // The argument hex makes the program print with %a, which shows a float exactly, where six
  // decimals would hide a difference in the last bit. The results are renamed because the second
  // program writes the same file names.
  ASSERT_EQ(Shell(cc + " one.c -o one -lm && ./one hex && mv iris.hex iris.ld && mv surface.hex "
                       "surface.ld"),
            0);
  ASSERT_EQ(Shell(cc + " -mlong-double-64 one.c -o one64 -lm && ./one64 hex"), 0);
  int differing = 0;
  for (const char* name : {"iris", "surface"}) {
    const auto ld = Lines(ReadFile(dir.File(std::string(name) + ".ld")));
    const auto dbl = Lines(ReadFile(dir.File(std::string(name) + ".hex")));
    ASSERT_EQ(ld.size(), dbl.size());
    for (size_t i = 0; i < ld.size(); ++i) {
      const auto a = Fields(ld[i], '\t'), b = Fields(dbl[i], '\t');
      ASSERT_EQ(a.size(), b.size());
      // Field 0 is the record number, so the outputs start at 1.
      for (size_t k = 1; k < a.size(); ++k) {
        const float x = std::strtof(a[k].c_str(), nullptr), y = std::strtof(b[k].c_str(), nullptr);
        // For floats of the same sign, neighbouring values have neighbouring bit patterns, so the
        // difference of the integers counts float steps: 1.0f is 0x3f800000 and the next float
        // 0x3f800001. memcpy reads the bits without breaking the aliasing rules.
        int32_t bx, by;
        std::memcpy(&bx, &x, 4);
        std::memcpy(&by, &y, 4);
        EXPECT_LE(std::abs(bx - by), 1)
            << name << " record " << i + 1 << ": " << a[k] << " " << b[k];
        differing += bx != by;
      }
    }
  }
  // For information only: the count does not decide whether the test passes.
  std::printf("outputs that differ by one float unit: %d\n", differing);
}

// Both modules in one script: each equal to its recall, one record equal to its row of a batch
// bit for bit, the shapes, the labels and the ranges.
constexpr const char* kPythonShare = R"py(import math, sys
import numpy as np
sys.path.insert(0, ".")
import iris_net, surface

def rows(path, n):
    lines = [l.split() for l in open(path) if l.strip() and not l.lstrip().startswith("#")]
    return np.array([[float(v) for v in r[:n]] for r in lines])

bad = 0
for mod, data, out in ((iris_net, "iris.dat", "iris.out"), (surface, "surface.dat", "surface.out")):
    x = rows(data, mod.N_INPUTS)
    batch = mod.predict(x)
    assert mod.predict is getattr(mod, mod.__name__ + "_predict")
    assert batch.shape == (len(x), mod.N_OUTPUTS) and batch.dtype == np.float32, batch.shape
    for i, line in enumerate(open(out)):
        one = mod.predict(x[i])
        assert one.shape == (mod.N_OUTPUTS,) and one.dtype == np.float32, one.shape
        if one.tobytes() != batch[i].tobytes():
            bad += 1
            print("%s record %d alone: %r, in the batch %r" % (mod.__name__, i + 1, one, batch[i]))
        for j, text in enumerate(line.split("\t")[1:]):
            want, have = float(text), float(batch[i, j])
            if abs(have - want) > 1e-6 * abs(want) + 5e-7:
                bad += 1
                print("%s record %d output %d: %r, recall %s" % (mod.__name__, i + 1, j + 1, have, text))
    assert len(mod.INPUTS) == mod.N_INPUTS and len(mod.OUTPUTS) == mod.N_OUTPUTS
    for (label, lo, hi), lo32, hi32 in zip(mod.INPUTS, mod.IN_MIN, mod.IN_MAX):
        assert np.float32(lo) == lo32 and np.float32(hi) == hi32, (label, lo, lo32)
assert [l for l, _, _ in iris_net.INPUTS] == ["sepal length", "sepal width", "petal length", "petal width"]
assert [l for l, _, _ in iris_net.OUTPUTS] == ["setosa", "versicolor", "virginica \u00b5m\u00b2"]
assert [l for l, _, _ in surface.INPUTS] == ["x", "y"] and surface.OUTPUTS[0][0] == "z"
try:
    iris_net.predict(np.zeros(3))
    bad += 1
except ValueError as e:
    assert "shape (4,) or (n, 4)" in str(e), e
sys.exit(1 if bad else 0)
)py";

TEST_F(CodeExportShareTest, TwoNetworksShareOnePythonScript) {
  // Any failure of the import, a missing interpreter included, skips the test instead of failing
  // it.
  if (Shell(std::string(KOVA_PYTHON) + " -c 'import numpy' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3 with NumPy is not installed (scripts/setup installs python3-numpy)";
  Export("iris-net.net", "python");
  Export("surface.net", "python");
  // The script adds "." to Python's search path, and Shell starts it in the scratch directory,
  // which is how it finds the two exported modules. A mismatch and a failed assert both end it
  // with a nonzero status.
  WriteFile(dir.File("share.py"), kPythonShare);
  EXPECT_EQ(Shell(std::string(KOVA_PYTHON) + " share.py"), 0);
}

TEST_F(CodeExportShareTest, TheCodeListsLabelsAndRanges) {
  Export("iris-net.net", "c");
  const std::string code = ReadFile(dir.File("iris_net.c"));
  // Labels are padded to a common width counted in characters, not bytes. Among the outputs below,
  // versicolor with 10 characters is followed by five blanks, and the last label, 13 characters in
  // 15 bytes, by two.
  EXPECT_NE(code.find(" *   inputs[0]  sepal length  "), std::string::npos) << code.substr(0, 1500);
  // A UTF-8 label stays whole and takes one column a character.
  EXPECT_NE(code.find(" *   outputs[1]  versicolor     0 .. 1\n *   outputs[2]  virginica "
                      "\xc2\xb5m\xc2\xb2  0 .. 1\n"),
            std::string::npos);
  // Each weight: its exact literal, its shortest decimal beside it.
  EXPECT_NE(code.find("f, /* "), std::string::npos);
  // A data file without labels: the nodes are numbered.
  WriteFile(dir.File("plain.dat"), IrisData(false));
  // The network is already trained, so the copy needs no training of its own; only its data file
  // changes, and with it the source of the labels. The loop ends because plain.dat does not
  // contain iris.dat, and 8 is the length of the replaced name.
  std::string net = ReadFile(dir.File("iris-net.net"));
  for (size_t at; (at = net.find("iris.dat")) != std::string::npos;)
    net.replace(at, 8, "plain.dat");
  WriteFile(dir.File("plain.net"), net);
  Export("plain.net", "c");
  const std::string plain = ReadFile(dir.File("plain.c"));
  // Numbered labels count from 1 while the array index counts from 0, so inputs[3] is input 4.
  EXPECT_NE(plain.find(" *   inputs[3]  input 4  "), std::string::npos);
  EXPECT_NE(plain.find(" *   outputs[0]  output 1  0 .. 1\n"), std::string::npos);
  EXPECT_NE(plain.find("int plain_predict("), std::string::npos);
}

TEST_F(CodeExportShareTest, NamesAndModuleFiles) {
  // A file name that is no identifier, with a leading digit and a blank; the last case expects
  // export to make kova_2024_run of it.
  WriteFile(dir.File("2024 run.net"), ReadFile(dir.File("iris-net.net")));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string file;     // written (status 0) or not written (otherwise)
    std::string message;  // in standard error (status != 0) or in the file
  };
  // A file given as --out sets the module's name, while --name sets the name used inside the code,
  // so either can be refused. The advice follows the cause: another file name, or another --name
  // when --out is a folder. With both unusable, as in x-y.py with def, no folder is suggested,
  // since that would lead to def.py. Messages are matched as substrings; a line feed at the end of
  // one pins where the advice stops.
  const std::vector<Case> cases = {
      {{"iris-net.net", "--lang", "python", "--out", "iris-net.py"},
       2,
       "iris-net.py",
       "Python cannot import iris-net.py (a module's name is letters, digits and _, not beginning "
       "with a digit, and no keyword); name it iris_net.py, or give --out a folder to write "
       "iris_net.py there\n"},
      {{"iris-net.net", "--lang", "python", "--out", "class.py", "--name", "clf"},
       2,
       "class.py",
       "name it class_.py, or give --out a folder to write clf.py there"},
      {{"iris-net.net", "--lang", "python", "--out", "sub", "--name", "class"},
       2,
       "sub/class.py",
       "Python cannot import class.py (a module's name is letters, digits and _, not beginning "
       "with a digit, and no keyword); give --name another name, such as class_\n"},
      {{"iris-net.net", "--lang", "python", "--out", "x-y.py", "--name", "def"},
       2,
       "x-y.py",
       "keyword); name it x_y.py\n"},
      {{"iris-net.net", "--lang", "c", "--out", "x.c", "--name", "9lives"},
       2,
       "x.c",
       "--name needs a C and Python identifier (letters, digits and _, not beginning with a "
       "digit), not '9lives'"},
      {{"iris-net.net", "--lang", "c", "--out", "clf.c", "--name", "clf"},
       0,
       "clf.c",
       "#define CLF_N_OUTPUTS 3\n"},
      {{"iris-net.net", "--lang", "python", "--out", "sub/"},
       0,
       "sub/iris_net.py",
       "def iris_net_predict(inputs):"},
      {{"2024 run.net", "--lang", "c", "--out", "."},
       0,
       "kova_2024_run.c",
       "int kova_2024_run_predict(const float *inputs, float *outputs) {"},
  };
  // The folder must exist before the loop so that --out sub, without a slash, names a folder and
  // not a file.
  Shell("mkdir sub");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::vector<std::string> args = {"export"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << r.err;
    if (c.status == 0) {
      EXPECT_NE(ReadFile(dir.File(c.file)).find(c.message), std::string::npos);
    } else {
      EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
      // The cases share one directory, so this check holds only while no earlier case writes the
      // same file. A new case needs a file name of its own.
      EXPECT_FALSE(FileExists(dir.File(c.file)));
    }
  }
}

// The ONNX model of the classifier: the data file's labels (UTF-8 kept whole) and the scaling
// ranges in the metadata and the doc string, and the README's way of running it.
constexpr const char* kOnnxLabels = R"(import json, sys
import onnx
model = onnx.load("iris_net.onnx")
meta = {p.key: p.value for p in model.metadata_props}
assert model.graph.name == meta["network"] == "Iris-like classifier", meta
inputs, outputs = json.loads(meta["inputs"]), json.loads(meta["outputs"])
assert [n["label"] for n in inputs] == ["sepal length", "sepal width", "petal length",
                                        "petal width"], inputs
assert [n["label"] for n in outputs] == ["setosa", "versicolor", "virginica \u00b5m\u00b2"]
assert all(n["min"] < n["max"] for n in inputs) and outputs[0]["max"] == 1, (inputs, outputs)
assert "  1 sepal length: %s .. %s\n" % (inputs[0]["min"], inputs[0]["max"]) in model.doc_string
assert "  3 virginica \u00b5m\u00b2: 0 .. 1\n" in model.doc_string, model.doc_string
import cv2, numpy as np
net = cv2.dnn.readNetFromONNX("iris_net.onnx")
net.setInput(np.array([[5.0, 3.0, 4.0, 1.0]], dtype=np.float32))
print(" ".join("%f" % v for v in net.forward()[0]))
)";

TEST_F(CodeExportShareTest, TheOnnxModelNamesItsNodes) {
  if (Shell(std::string(KOVA_PYTHON) + " -c 'import onnx, cv2' 2>/dev/null") != 0)
    GTEST_SKIP() << "python3-onnx and python3-opencv are not installed";
  CliResult r = Run({"export", "iris-net.net", "--lang", "onnx", "--out", "."});
  // A kova-cli built without ONNX support refuses with this text, so it has to be looked for
  // before the status is asserted, or the test would fail instead of being skipped.
  if (r.err.find("without ONNX") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Wrote ./iris_net.onnx: iris-net.net as ONNX (input \"input\", output "
            "\"output\")\n");
  WriteFile(dir.File("labels.py"), kOnnxLabels);
  // The same four inputs are written into labels.py as the network's input, so the two must change
  // together. The record needs no targets, since recall only reads inputs here.
  WriteFile(dir.File("one.dat"), "5 3 4 1\n");
  Recall("iris-net.net", "one.dat", "one.out");
  // Only standard output is captured, and the script prints nothing there but its three outputs; a
  // failed assert about labels or ranges shows up as a nonzero status.
  ASSERT_EQ(Shell(std::string(KOVA_PYTHON) + " labels.py > labels.out"), 0);
  std::vector<std::string> want = Fields(Lines(ReadFile(dir.File("one.out")))[0], '\t');
  // The last field keeps the line feed of print, which std::stod ignores because it stops at the
  // first character that is not part of the number.
  std::vector<std::string> got = Fields(ReadFile(dir.File("labels.out")), ' ');
  ASSERT_EQ(got.size(), 3u);
  // want holds the record number first, hence k + 1. Both sides are rounded to six decimals, up to
  // 5e-7 each, so 2e-6 leaves about 1e-6 for differences in the arithmetic.
  for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(std::stod(got[k]), std::stod(want[k + 1]), 2e-6) << k;
}

}  // namespace
}  // namespace kova::test
