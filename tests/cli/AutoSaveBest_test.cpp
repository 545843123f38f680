// kova-cli autosave best against the real binary: the history store kept beside the AutoSave
// store, the snapshot chosen by each criterion written as restore writes it, a run without a
// test set, and the refusals.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// A 2-3-1 network over 12 records, the last 3 held out as the test set, 40 iterations, a
// screen update every 5 and an AutoSave snapshot every 7 (so snapshots fall between records).
constexpr const char* kNet =
    "KOVAV2.1\nbest fixture\n3\n2 3 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.000000\n"
    "40\n100 5\n7 0\ndata.dat\n1\n1 1\ndata.dat\n3\n2 3\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

class AutoSaveBestTest : public CliTest {
 protected:
  void SetUp() override { WriteFile(dir.File("data.dat"), SmallData()); }
  void Train(const std::string& net) {
    WriteFile(dir.File("net.net"), net);
    const CliResult r = Run({"train", "net.net", "--keep-autosave", "kept"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(FileExists(dir.File("kept/history.store")));
  }
  // The test RMS errors of autosave list by iteration text (printed to 6 digits).
  std::vector<std::pair<std::string, double>> ListedTestErrors() {
    const CliResult r = Run({"autosave", "list", "kept"});
    std::vector<std::pair<std::string, double>> figures;
    const std::vector<std::string> lines = Lines(r.out);
    for (size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> f = Fields(lines[i], ' ');
      figures.emplace_back(f[0], std::atof(f[2].c_str()));
    }
    return figures;
  }
};

TEST_F(AutoSaveBestTest, WritesTheSnapshotWithTheLowestTestErrorAndSaysWhich) {
  Train(kNet);
  CliResult r = Run({"autosave", "best", "kept", "--out", "best.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> said = Fields(r.out, ' ');
  ASSERT_GE(said.size(), 3u);
  EXPECT_EQ(said[0] + " " + said[2], "iteration (test-rms") << r.out;
  ASSERT_EQ(Run({"autosave", "restore", "kept", said[1], "--out", "same.net"}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("best.net")), ReadFile(dir.File("same.net")));
  // Test figures change only at screen updates, so the listed test error of each snapshot is
  // its history record's: none is lower than the chosen one's (to the 6 digits listed).
  const auto listed = ListedTestErrors();
  ASSERT_EQ(listed.size(), 5u);
  double chosen = -1;
  for (const auto& [iteration, figure] : listed)
    if (iteration == said[1]) chosen = figure;
  ASSERT_GE(chosen, 0) << r.out;
  for (const auto& [iteration, figure] : listed)
    EXPECT_LE(chosen, figure * (1 + 1e-5)) << iteration;

  for (const char* by : {"train-rms", "test-correlation"}) {
    r = Run({"autosave", "best", "kept", "--by", by, "--out", "by.net"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> words = Fields(r.out, ' ');
    ASSERT_GE(words.size(), 3u);
    EXPECT_EQ(words[2], std::string("(") + by);
    ASSERT_EQ(Run({"autosave", "restore", "kept", words[1], "--out", "r.net"}).status, 0);
    EXPECT_EQ(ReadFile(dir.File("by.net")), ReadFile(dir.File("r.net")));
  }
}

TEST_F(AutoSaveBestTest, WithoutATestSetTheTrainingErrorDecides) {
  std::string net = kNet;
  net.replace(net.find("\n2 3\n"), 5, "\n0 0\n");
  Train(net);
  CliResult r = Run({"autosave", "best", "kept", "--out", "best.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("iteration ", 0), 0u);
  EXPECT_NE(r.out.find("(train-rms "), std::string::npos) << r.out;
  r = Run({"autosave", "best", "kept", "--by", "test-rms", "--out", "x.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no test set"), std::string::npos) << r.err;
  EXPECT_FALSE(FileExists(dir.File("x.net")));
}

TEST_F(AutoSaveBestTest, RefusesWhatItCannotJudge) {
  Train(kNet);
  EXPECT_EQ(Run({"autosave", "best", "kept"}).status, 2);  // no --out
  EXPECT_EQ(Run({"autosave", "best", "kept", "--by", "rms", "--out", "x.net"}).status, 2);
  EXPECT_EQ(Run({"autosave", "restore", "kept", "7", "--by", "train-rms", "--out", "x"}).status, 2);
  std::filesystem::remove(dir.File("kept/history.store"));
  CliResult r = Run({"autosave", "best", "kept", "--out", "x.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("holds no history store (history.store)"), std::string::npos) << r.err;
  r = Run({"autosave", "best", "nowhere", "--out", "x.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "AutoSave Error: AutoSave File Not Found\n");
  EXPECT_FALSE(FileExists(dir.File("x.net")));
}

}  // namespace
}  // namespace kova::test
