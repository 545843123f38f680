// kova-cli report classification and train's accuracy columns on a real data set: Fisher's iris
// flowers (150 records, four measurements, the species one-hot) and a 4-6-3 network trained on
// them with a random test set of 30. The report's figures are checked against a computation of
// their own in Python from the recall outputs file and from the outputs report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// Classes every record by its targets and its outputs (the first of the largest), counts the
// confusion matrix, and writes the report section it expects for each data set into
// expected.txt: python3 check.py recall recall.out, or python3 check.py outputs outputs.txt.
constexpr const char* kPythonCheck = R"py(import re, sys
names = ["setosa", "versicolor", "virginica"]
k = len(names)

def largest(values):
    return max(range(k), key=lambda i: (values[i], -i))

def section(title, records):
    m = [[0] * k for _ in range(k)]
    for targets, outputs in records:
        m[largest(targets)][largest(outputs)] += 1
    n = len(records)
    right = sum(m[c][c] for c in range(k))
    lines = [" %s  %d records" % (title, n),
             " Accuracy:       %.2f%%  (%d of %d)" % (100.0 * right / n, right, n), " ",
             " Confusion matrix (rows: true class, columns: predicted class)",
             " " * 15 + "".join(name.rjust(12) for name in names)]
    for t in range(k):
        lines.append(" " + names[t].ljust(14) + "".join(str(m[t][p]).rjust(12) for p in range(k)))
    lines += [" ", " Class              Precision      Recall          F1     Records"]
    for c in range(k):
        predicted = sum(m[t][c] for t in range(k))
        actual = sum(m[c])
        p = m[c][c] / predicted if predicted else 0.0
        r = m[c][c] / actual if actual else 0.0
        f = 2 * p * r / (p + r) if p + r else 0.0
        lines.append(" %-16s %11.5f %11.5f %11.5f %11d" % (names[c], p, r, f, actual))
    return "\n".join(lines) + "\n"

mode, path = sys.argv[1], sys.argv[2]
if mode == "recall":
    records = []
    for line in open(path):
        v = [float(x) for x in line.split("\t")[1:]]
        records.append((v[0::2], v[1::2]))
    text = section("RECALL DATA:", records)
else:
    rows = {}
    pattern = re.compile(r"^ *(\d+)([ *])=> .{15} \(target,output\) = +(\S+), +(\S+)$")
    for line in open(path):
        match = pattern.match(line.rstrip("\n"))
        if match:
            row = rows.setdefault(int(match.group(1)), [match.group(2) == "*", [], []])
            row[1].append(float(match.group(3)))
            row[2].append(float(match.group(4)))
    train = [(t, o) for test, t, o in rows.values() if not test]
    test = [(t, o) for test, t, o in rows.values() if test]
    text = section("TRAINING DATA:", train) + " \n" + section("TEST DATA:", test)
open("expected.txt", "w").write(text)
)py";

class ClassificationCliTest : public CliTest {
 protected:
  void SetUp() override {
    WriteFile(dir.File("iris.net"), ReadFile(DataPath("classify/iris.net")));
    WriteFile(dir.File("iris.dat"), ReadFile(DataPath("classify/iris.dat")));
    WriteFile(dir.File("check.py"), kPythonCheck);
  }
  bool HasPython() { return Shell(std::string(KOVA_PYTHON) + " -c pass 2>/dev/null") == 0; }
  // The report's text after its heading (from the first section on).
  static std::string Sections(const std::string& report) {
    const size_t at = report.find(" \n ", report.find(" Rule:"));
    return at == std::string::npos ? report : report.substr(at + 2);
  }

  const std::vector<std::string> recallData = {"--input",  "iris.dat",     "--targets",
                                               "iris.dat", "--target-col", "5"};
};

TEST_F(ClassificationCliTest, RecallFiguresAgreeWithTheRecallOutputs) {
  if (!HasPython()) GTEST_SKIP() << "python3 is not installed (scripts/setup installs it)";
  std::vector<std::string> recall = {"recall", "iris.net", "--out", "recall.out"};
  recall.insert(recall.end(), recallData.begin(), recallData.end());
  ASSERT_EQ(Run(recall).status, 0);
  std::vector<std::string> report = {"report", "classification", "iris.net"};
  report.insert(report.end(), recallData.begin(), recallData.end());
  const CliResult r = Run(report);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find(" RECALL DATA:")),
            " Classification Report\n \n Network Name:  iris\n Rule:          largest output\n \n");
  ASSERT_EQ(Shell(std::string(KOVA_PYTHON) + " check.py recall recall.out"), 0);
  EXPECT_EQ(Sections(r.out), ReadFile(dir.File("expected.txt")));
  // The network classes most flowers right; a report of all 0s would agree with nothing.
  EXPECT_NE(r.out.find(" Accuracy:       9"), std::string::npos) << r.out;
}

// In training mode the report and the outputs report see the same state: training from the
// stored weights repeats exactly.
TEST_F(ClassificationCliTest, TrainingAndTestFiguresAgreeWithTheOutputsReport) {
  if (!HasPython()) GTEST_SKIP() << "python3 is not installed (scripts/setup installs it)";
  const CliResult outputs = Run({"report", "outputs", "iris.net", "--iterations", "20"});
  ASSERT_EQ(outputs.status, 0) << outputs.err;
  WriteFile(dir.File("outputs.txt"), outputs.out);
  const CliResult r = Run({"report", "classification", "iris.net", "--iterations", "20"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" Iterations:    20\n"), std::string::npos) << r.out;
  ASSERT_EQ(Shell(std::string(KOVA_PYTHON) + " check.py outputs outputs.txt"), 0);
  EXPECT_EQ(Sections(r.out), ReadFile(dir.File("expected.txt")));
}

// train prints acc_train and acc_test for a classifier (screen updates at iterations 1 and
// 100); the last line's figures are those of the classification report after the same run.
TEST_F(ClassificationCliTest, TrainPrintsTheAccuracyColumnsOfAClassifier) {
  const CliResult train = Run({"train", "iris.net", "--iterations", "100", "--save", "out.net"});
  ASSERT_EQ(train.status, 0) << train.err;
  const std::vector<std::string> lines = Lines(train.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta acc_train "
            "acc_test");
  const std::vector<std::string> f = Fields(lines[2], ' ');
  ASSERT_EQ(f.size(), 10u) << lines[2];
  EXPECT_EQ(f[0], "100");
  const CliResult report = Run({"report", "classification", "iris.net", "--iterations", "100"});
  ASSERT_EQ(report.status, 0) << report.err;
  auto accuracy = [&](const char* title) {
    const size_t at = report.out.find(" Accuracy:", report.out.find(title));
    return std::stod(report.out.substr(at + 17));
  };
  EXPECT_NEAR(std::stod(f[8]), accuracy("TRAINING DATA:"), 0.005);
  EXPECT_NEAR(std::stod(f[9]), accuracy("TEST DATA:"), 0.005);
}

// A one-output network (setosa or not): the threshold given, or the targets' midpoint.
TEST_F(ClassificationCliTest, OneOutputTakesTheThresholdOption) {
  WriteFile(dir.File("one.net"),
            "KOVAV2.1\nsetosa\n3\n4 3 1 0 0 \n0.000000 0.300000 0.001000 0.500000 0.800000 "
            "0.100000\n50\n100 10\n500 1\niris.dat\n1\n1 0\niris.dat\n5\n0 0\n"
            "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n");
  CliResult r = Run({"report", "classification", "one.net", "--threshold", "0.25"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" Rule:          output above 0.250000\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("                      below       above\n"), std::string::npos);
  EXPECT_NE(r.out.find(" above  "), std::string::npos);
  r = Run({"report", "classification", "one.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(" Rule:          output above 0.500000\n"), std::string::npos) << r.out;
  // The option belongs to this report alone; a classifier with three outputs says it is unused.
  r = Run({"report", "statistics", "one.net", "--threshold", "0.25"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "kova-cli: unknown option --threshold\nTry 'kova-cli report --help'.\n");
  std::vector<std::string> three = {"report", "classification", "iris.net", "--threshold", "1"};
  three.insert(three.end(), recallData.begin(), recallData.end());
  r = Run(three);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("--threshold is for a network with one output node; this one has 3"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find(" Rule:          largest output\n"), std::string::npos);
}

TEST_F(ClassificationCliTest, RecallWithoutTargetsIsRefused) {
  const CliResult r = Run({"report", "classification", "iris.net", "--input", "iris.dat"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the classification report needs recall targets"), std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace kova::test
