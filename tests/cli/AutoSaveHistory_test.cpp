// kova-cli autosave history against the real binary: the kept history store as CSV, row for row
// the screen-update lines train printed, with and without a test set, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// The example network with a screen update every 10 iterations, 0 for no test set.
std::string Net(int testRecords) {
  std::string net = ReadFile(DataPath("../../examples/surface.net"));
  // Replaces the 9 characters of the whole line, line breaks included, so other numbers cannot
  // match by chance. If the example no longer holds this line, find gives npos and replace throws
  // instead of passing the network on unchanged.
  net.replace(net.find("\n100 200\n"), 9, "\n100 10\n");
  // The argument works as a switch: any nonzero value keeps the example's own "2 40", and 0 turns
  // the test set off.
  net.replace(net.find("\n2 40\n"), 6, testRecords ? "\n2 40\n" : "\n0 0\n");
  return net;
}

// The screen-update lines of train's output (after the column names, up to the panel), with
// commas for the blanks.
std::vector<std::string> UpdateLines(const std::string& out) {
  std::vector<std::string> rows;
  const std::vector<std::string> lines = Lines(out);
  // Starts at 1 to pass over the column names and stops at the first line that is empty or does
  // not begin with a digit. The check for empty has to come before the look at the first
  // character.
  for (size_t i = 1; i < lines.size() && !lines[i].empty() && std::isdigit(lines[i][0]); ++i) {
    std::string row = lines[i];
    for (char& c : row)
      if (c == ' ') c = ',';
    rows.push_back(row);
  }
  return rows;
}

class AutoSaveHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    // Only the data is shared; each test writes its own net.net beside it.
    WriteFile(dir.File("surface.dat"), ReadFile(DataPath("../../examples/surface.dat")));
  }
  // Runs in the scratch directory, so relative names in the arguments refer to files there.
  CliResult Run(const std::vector<std::string>& args) { return RunKovaCli(args, dir.Path()); }
  ScratchDir dir;
};

TEST_F(AutoSaveHistoryTest, CsvHoldsTrainsScreenUpdates) {
  // The second round trains into the same kept folder, so its history has to replace the first
  // one: 13 rows again, not 26.
  for (int test : {40, 0}) {
    SCOPED_TRACE(test);
    WriteFile(dir.File("net.net"), Net(test));
    CliResult train = Run({"train", "net.net", "--iterations", "120", "--save", "out.net",
                           "--keep-autosave", "kept"});
    ASSERT_EQ(train.status, 0) << train.err;
    const std::vector<std::string> updates = UpdateLines(train.out);
    ASSERT_EQ(updates.size(), 13u) << train.out;  // iteration 1, then every 10th
    CliResult csv = Run({"autosave", "history", "kept"});
    ASSERT_EQ(csv.status, 0) << csv.err;
    std::vector<std::string> rows = Lines(csv.out);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], "iteration,rms_train,rms_test,corr_train,corr_test,tol_train,tol_test,eta");
    rows.erase(rows.begin());
    // Compared as text, so the figures have to agree in every printed digit.
    EXPECT_EQ(rows, updates);
    if (!test) {
      EXPECT_EQ(Fields(rows.back(), ',')[2], "0");  // rms_test
    }
    CliResult file = Run({"autosave", "history", "kept", "--out", "h.csv"});
    EXPECT_EQ(file.status, 0) << file.err;
    EXPECT_EQ(file.out, "");
    // With --out the screen stays empty and the file holds exactly what was printed before.
    EXPECT_EQ(ReadFile(dir.File("h.csv")), csv.out);
  }
}

TEST_F(AutoSaveHistoryTest, Refusals) {
  WriteFile(dir.File("net.net"), Net(40));
  ASSERT_EQ(Run({"train", "net.net", "--iterations", "20", "--keep-autosave", "kept"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  // Status 2 goes with a command refused as written, 1 with one that fails on the files it meets.
  const std::vector<Case> cases = {
      {{"autosave", "history"}, 2, "kova-cli: autosave history needs the folder DIR\n"},
      {{"autosave", "history", "nowhere"},
       1,
       "nowhere holds no history store (history.store): keep one with train --keep-autosave\n"},
      {{"autosave", "history", "odd"},
       1,
       "odd holds no history store (history.store): keep one with train --keep-autosave\n"},
      {{"autosave", "history", "kept", "--out", "kept/history.store"},
       2,
       "kova-cli: --out names the history store itself; choose another file\n"},
      {{"autosave", "history", "kept", "--out", "no/such/h.csv"}, 1, "cannot write no/such/h.csv"},
      {{"autosave", "restore", "kept", "20", "--out", "kept/history.store"},
       2,
       "kova-cli: --out names a file of the kept AutoSave folder " + dir.File("kept")},
      {{"autosave", "best", "kept", "--out", "kept/history.store"},
       2,
       "kova-cli: --out names a file of the kept AutoSave folder " + dir.File("kept")},
  };
  // The name exists but is a folder, so finding something called history.store is not enough.
  std::filesystem::create_directories(dir.File("odd/history.store"));  // a folder, not a store
  const std::string store = ReadFile(dir.File("kept/history.store"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    CliResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    // Searched for and not compared whole, as some of the messages listed are only the beginning
    // of a line.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  // Three of the cases aim --out at this store; it has to come through them byte for byte.
  EXPECT_EQ(ReadFile(dir.File("kept/history.store")), store);
}

}  // namespace
}  // namespace kova::test
