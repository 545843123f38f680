// kova-cli runs that can be repeated (--seed) and destinations checked before any work.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// A 2-4-1 network over 40 records of z = x * y with a random test selection of 8 records and
// random starting weights: both draws come from the generator.
constexpr const char* kNet =
    "KOVAV2.1\nrepeatable\n3\n2 4 1 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.100000\n"
    "30\n100 5\n10 0\ndata.dat\n1\n1 1\ndata.dat\n3\n3 8\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

std::string Data() {
  std::string text;
  for (int i = 0; i < 40; ++i) {
    // x rises evenly from 0 to 1. As 7 and 40 share no factor, i * 7 % 40 runs through 0 to 39
    // once in another order, so y takes the same 40 values without following x: for i = 6 it is 42
    // % 40 = 2, or 2/39. The product is taken before rounding, so the third column can differ in
    // its last digit from the product of the two printed ones.
    const double x = i / 39.0, y = (i * 7 % 40) / 39.0;
    char line[80];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", x, y, x * y);
    text += line;
  }
  return text;
}

// Writes the untrained network and its data afresh for each test, so a test may replace either
// file. Train saves under another name, which leaves net.net with random weights as the common
// starting point for further runs in the same test.
class CliRepeatableTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir.File("net.net"), kNet);
    WriteFile(dir.File("data.dat"), Data());
  }
  CliResult Run(const std::vector<std::string>& args) { return RunKovaCli(args, dir.Path()); }
  // Trains a copy of net.net into `name` with the extra arguments.
  CliResult Train(const std::string& name, std::vector<std::string> extra) {
    std::vector<std::string> args = {"train", "net.net", "--save", name};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run(args);
  }

  ScratchDir dir;
};

TEST_F(CliRepeatableTest, TheSameSeedGivesTheSameNetworkAndReportAtAnyThreadCount) {
  ASSERT_EQ(Train("a.net", {"--seed", "42", "--threads", "1"}).status, 0);
  ASSERT_EQ(Train("b.net", {"--seed", "42", "--threads", "8"}).status, 0);
  // A second seed has to give a different file. Without this, the equality of a.net and b.net
  // would also hold for a program that ignored --seed and started from a constant.
  ASSERT_EQ(Train("c.net", {"--seed", "43"}).status, 0);
  EXPECT_EQ(ReadFile(dir.File("a.net")), ReadFile(dir.File("b.net")));
  EXPECT_NE(ReadFile(dir.File("a.net")), ReadFile(dir.File("c.net")));
  std::vector<std::string> reports;
  for (const char* threads : {"1", "8"}) {
    // This report trains net.net itself, so its figures depend on the seed as well. Standard error
    // stays empty because a seed that was given is not announced.
    const CliResult r = Run({"report", "weights", "net.net", "--seed", "42", "--threads", threads});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    reports.push_back(r.out);
  }
  EXPECT_EQ(reports[0], reports[1]);
  const CliResult g1 = Run({"graph", "outputs", "net.net", "--seed", "5", "--out", "g1.txt"});
  const CliResult g2 = Run({"graph", "outputs", "net.net", "--seed", "5", "--out", "g2.txt"});
  ASSERT_EQ(g1.status, 0) << g1.err;
  ASSERT_EQ(g2.status, 0) << g2.err;
  EXPECT_EQ(ReadFile(dir.File("g1.txt")), ReadFile(dir.File("g2.txt")));
}

TEST_F(CliRepeatableTest, ThePrintedSeedRepeatsTheRun) {
  // With no --seed the program picks one and announces it on standard error, which is the only
  // place this test can learn it from.
  const CliResult first = Train("a.net", {});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string prefix = "kova-cli: random seed ";
  ASSERT_EQ(first.err.rfind(prefix, 0), 0u) << first.err;
  // Takes the text between the prefix and the next space, so "kova-cli: random seed 17 (repeat"
  // gives "17". The prefix is asserted first, as the cut would otherwise fall at an arbitrary
  // place.
  const std::string seed =
      first.err.substr(prefix.size(), first.err.find(' ', prefix.size()) - prefix.size());
  EXPECT_EQ(first.err, prefix + seed + " (repeat with --seed " + seed + ")\n");
  const CliResult again = Train("b.net", {"--seed", seed});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.err, "");
  EXPECT_EQ(ReadFile(dir.File("a.net")), ReadFile(dir.File("b.net")));
  // A trained network draws nothing: no seed to report.
  const CliResult trained = Run({"train", "a.net", "--save", "c.net"});
  EXPECT_EQ(trained.err, "");
}

TEST_F(CliRepeatableTest, DataFileWarningsGoToStandardErrorAsTheyStand) {
  // Puts a header before the 40 records, then a record with a field too many and a last line
  // without a line feed. The additions use commas where the other records use spaces, and both are
  // read.
  WriteFile(dir.File("data.dat"), "x,y,z\n" + Data() + "0.5,0.5,0.25,9\n0.1,0.2,0.3");
  const CliResult r = Train("a.net", {"--seed", "1"});
  // Neither warning stops the run. The header isn't counted, so the long record is number 41, and
  // it is still used.
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "data.dat: the last line has no line feed and is not read\n"
            "data.dat: record 41 has 4 fields where record 1 has 3\n");
  // The unfinished last line is left out, which makes 40 + 1 = 41 records, of which 8 are for
  // testing and 33 for training.
  EXPECT_NE(ReadFile(dir.File("a.net")).find("\n41 33 8\n"), std::string::npos)
      << "41 records after the header";
}

TEST_F(CliRepeatableTest, SeedsOutsideTheGeneratorsRangeAreUsageErrors) {
  // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit number can hold. The
  // largest value that fits is accepted after the loop, so the limit is tested from both sides.
  for (const char* seed : {"-1", "4294967296", "1.5", "x", ""}) {
    const CliResult r = Run({"train", "net.net", "--seed", seed});
    EXPECT_EQ(r.status, 2) << seed;
    EXPECT_EQ(r.err.rfind("kova-cli: --seed needs a whole number from 0 to 4294967295", 0), 0u)
        << r.err;
  }
  EXPECT_EQ(Train("max.net", {"--seed", "4294967295"}).status, 0);
}

// Each unwritable destination stops the command at once: nothing trained, nothing written.
TEST_F(CliRepeatableTest, UnwritableDestinationsStopBeforeAnyWork) {
  // The order matters: inside.net has to be created while the folder can still be written, since
  // mode 0555 forbids new files in it to an ordinary user.
  std::filesystem::create_directories(dir.File("ro"));
  WriteFile(dir.File("ro.net"), "old\n");
  WriteFile(dir.File("ro/inside.net"), "old\n");
  chmod(dir.File("ro.net").c_str(), 0444);
  chmod(dir.File("ro").c_str(), 0555);
  const bool root = geteuid() == 0;  // root writes whatever the permission bits say
  struct Case {
    std::vector<std::string> args;
    std::string message;  // after "kova-cli: cannot write "
    bool needsPermissions;
  };
  const std::string d = dir.Path();
  // The messages name the file as typed, the option it came from and the reason. The autosave case
  // names a folder snaps that was not created, yet the complaint is about --out, so destinations
  // are checked before sources. --keep-autosave wants a folder: an existing plain file is refused,
  // and so is a path whose parent folder is missing.
  const Case cases[] = {
      {{"train", "net.net", "--save", "gone/x.net"},
       "gone/x.net (--save): the folder " + d + "/gone does not exist",
       false},
      {{"train", "net.net", "--save", "/dev/null/x.net"},
       "/dev/null/x.net (--save): /dev/null is not a folder",
       false},
      {{"train", "net.net", "--save", "ro"}, "ro (--save): it is a folder", false},
      {{"report", "statistics", "net.net", "--out", "gone/r.txt"},
       "gone/r.txt (--out): the folder " + d + "/gone does not exist",
       false},
      {{"report", "statistics", "net.net", "--save", "gone/x.net"},
       "gone/x.net (--save): the folder " + d + "/gone does not exist",
       false},
      {{"graph", "rms", "net.net", "--out", "gone/g.txt"},
       "gone/g.txt (--out): the folder " + d + "/gone does not exist",
       false},
      {{"train", "net.net", "--keep-autosave", "gone/kept"},
       "gone/kept (--keep-autosave): the folder " + d + "/gone does not exist",
       false},
      {{"train", "net.net", "--keep-autosave", "ro.net"},
       "ro.net (--keep-autosave): it is not a folder",
       false},
      {{"autosave", "restore", "snaps", "10", "--out", "gone/s.net"},
       "gone/s.net (--out): the folder " + d + "/gone does not exist",
       false},
      {{"train", "net.net", "--save", "ro/new.net"},
       "ro/new.net (--save): the folder " + d + "/ro is not writable (Permission denied)",
       true},
      {{"train", "net.net", "--save", "ro.net"},
       "ro.net (--save): the file is not writable (Permission denied)",
       true},
  };
  for (const Case& c : cases) {
    // Root passes the permission checks, so these cases would train and write instead of failing.
    if (c.needsPermissions && root) continue;
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_EQ(r.err, "kova-cli: cannot write " + c.message + "; nothing was done\n");
    EXPECT_EQ(r.out, "");
  }
  // The source network must be unchanged to the byte, and the file in the closed folder too.
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);
  EXPECT_EQ(ReadFile(dir.File("ro/inside.net")), "old\n");
  // Removing a file needs write permission on its folder, so inside.net could not be deleted by an
  // ordinary user while ro has mode 0555. The checks above are EXPECTs, which don't leave the test
  // early, so this line is reached after a failed one too.
  chmod(dir.File("ro").c_str(), 0755);
}

TEST_F(CliRepeatableTest, DevicesAreWrittenInPlace) {
  // The path is absolute and names a device, which has to be opened and written as it is; renaming
  // a finished temporary file over it would replace the device.
  const CliResult r = Train("/dev/null", {"--seed", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

TEST_F(CliRepeatableTest, NodesOutsideTheNetworkAreUsageErrors) {
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The limits follow from the 2-4-1 network: two inputs, one hidden layer and one output. What
  // --node counts depends on the graph, so 2 would be a valid input node but is too high for an
  // output or a hidden layer.
  const Case cases[] = {
      {{"errors", "--node", "0"}, "--node for errors needs an output node, 1 to 1"},
      {{"outputs", "--node", "2"}, "--node for outputs needs an output node, 1 to 1"},
      {{"inputs", "--node", "3"}, "--node for inputs needs an input node, 1 to 2"},
      {{"contributions", "--node", "-1"}, "--node for contributions needs an output node, 1 to 1"},
      {{"contours", "--inputs", "1", "3"}, "--inputs for contours needs two input nodes, 1 to 2"},
      {{"hidden", "--node", "2"}, "--node for hidden needs a hidden layer, 1 to 1"},
  };
  for (const Case& c : cases) {
    // The first text of a case is the kind of graph and belongs before the network name; the rest
    // are options and go to the end. The seed keeps the announcement of a random one out of
    // standard error, which is compared whole.
    std::vector<std::string> args = {"graph", c.args[0], "net.net", "--seed",
                                     "1",     "--out",   "g.txt"};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    const CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << c.err;
    EXPECT_EQ(r.err, "kova-cli: " + c.err + "\n");
    EXPECT_FALSE(FileExists(dir.File("g.txt")));
  }
}

TEST_F(CliRepeatableTest, RestoringAMissingSnapshotNamesTheOnesThere) {
  // The network runs 30 iterations with an autosave every 10, so the folder holds snapshots 10, 20
  // and 30, and 7 falls between none of them and the start.
  ASSERT_EQ(Train("t.net", {"--seed", "1", "--keep-autosave", "snaps"}).status, 0);
  CliResult r = Run({"autosave", "restore", "snaps", "7", "--out", "s.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Network AutoSave Aborted: File Not Saved\n"
            "kova-cli: snaps holds no snapshot of iteration 7; its 3 snapshots are iterations 10 "
            "to 30, every 10\n");
  EXPECT_FALSE(FileExists(dir.File("s.net")));
  // A folder without any snapshots has no range to list, so the message is a different one and
  // lacks the second line.
  std::filesystem::create_directories(dir.File("empty"));
  r = Run({"autosave", "restore", "empty", "7", "--out", "s.net"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "AutoSave Error: AutoSave File Not Found\n");
}

// Report lines without the "Iterations:" line and with the section title of a recall.
std::string AsRecallReport(const std::string& report) {
  std::string text;
  // Works on a copy of the line because the title is replaced in it. Every line that is kept gets
  // one line feed back, so the result can be compared with a whole recall report.
  for (std::string line : Lines(report)) {
    if (line.rfind(" Iterations:", 0) == 0) continue;
    if (line == " TRAINING DATA:") line = " RECALL DATA:";
    text += line + "\n";
  }
  return text;
}

TEST_F(CliRepeatableTest, IterationsZeroReportsTheNetworkAsSaved) {
  // Turns the random test set of 8 into none. With a test set the saved network's report would be
  // split into training and test sections, while a recall has one section over all 40 records. The
  // replacement must come before training, which copies the setting into trained.net.
  std::string noTest = kNet;
  noTest.replace(noTest.find("\n3 8\n"), 5, "\n0 0\n");
  WriteFile(dir.File("net.net"), noTest);
  ASSERT_EQ(Train("trained.net", {"--seed", "3"}).status, 0);
  // Feeds the training file back as recall data, with the target in column 3. The same records
  // then meet the same weights, so the two reports may differ only in what AsRecallReport evens
  // out.
  const std::vector<std::string> recall = {"--input",  "data.dat",     "--targets",
                                           "data.dat", "--target-col", "3"};
  for (const char* kind : {"statistics", "outputs"}) {
    const CliResult saved = Run({"report", kind, "trained.net", "--iterations", "0"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.err, "");
    std::vector<std::string> args = {"report", kind, "trained.net"};
    args.insert(args.end(), recall.begin(), recall.end());
    const CliResult recalled = Run(args);
    ASSERT_EQ(recalled.status, 0) << recalled.err;
    EXPECT_EQ(AsRecallReport(saved.out), recalled.out) << kind;
  }
  // The same outputs as a graph, and the trained file is left as it was.
  const std::string before = ReadFile(dir.File("trained.net"));
  CliResult r = Run({"graph", "outputs", "trained.net", "--iterations", "0", "--out", "g.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run({"graph", "outputs", "trained.net", "--out", "h.txt", "--input", "data.dat", "--targets",
           "data.dat", "--target-col", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("g.txt")), ReadFile(dir.File("h.txt")));
  EXPECT_EQ(ReadFile(dir.File("trained.net")), before);
}

TEST_F(CliRepeatableTest, IterationsZeroRefusesWhatNeedsARun) {
  ASSERT_EQ(Train("trained.net", {"--seed", "3"}).status, 0);
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  // The first two cases have stored weights but ask for something only a run produces, a last
  // change or a history. The third could be reported from stored weights, but net.net has none.
  const Case cases[] = {
      {{"report", "weights", "trained.net"},
       "kova-cli: the weights report shows each weight's last change; --iterations 0 trains "
       "nothing, so there is none (report weights needs at least 2 iterations)\n"},
      {{"graph", "rms", "trained.net", "--out", "g.txt"},
       "kova-cli: graph rms draws the history of a training run; --iterations 0 trains nothing, "
       "so there is none (it needs at least 3 iterations)\n"},
      {{"report", "statistics", "net.net"},
       "kova-cli: --iterations 0 describes a trained network as saved; net.net has no stored "
       "weights\n"},
  };
  // Takes a copy of the case, since the table is const and --iterations 0 is added to the
  // arguments.
  for (Case c : cases) {
    c.args.insert(c.args.end(), {"--iterations", "0"});
    const CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace kova::test
