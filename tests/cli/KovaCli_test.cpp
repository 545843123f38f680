// kova-cli end to end: the real binary on small networks in a scratch directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TestSupport.h"

namespace kova::test {
namespace {

// A 2-3-2 network over 12 records (x, y, then targets x*y and 1-x), the last 3 records held out
// as the test set, tolerance 0.1, 20 iterations with a screen update every 5 and an AutoSave
// snapshot every 10.
constexpr const char* kNet =
    "KOVAV2.1\ncli fixture\n3\n2 3 2 0 0 \n"
    "0.000000 0.300000 0.001000 0.500000 0.800000 0.100000\n"
    "20\n100 5\n10 0\ndata.dat\n1\n1 1\ndata.dat\n3\n2 3\n"
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

// Builds a header line of quoted column names, then 12 records. Since 5 and 12 share no factor, i
// * 5 % 12 takes each value from 0 to 11 once, so y covers the same range as x in a shuffled
// order. For i = 5, x is 5/11 and y is 1/11 (25 % 12 = 1), giving "0.4545 0.0909 0.0413 0.5455".
// The targets come from the unrounded x and y, so they can differ in the last digit from values
// worked out from the printed columns.
std::string Data() {
  std::string text = "# \"x\" \"y\" \"xy\" \"1-x\"\n";
  for (int i = 0; i < 12; ++i) {
    double x = i / 11.0, y = (i * 5 % 12) / 11.0;
    // Four values of six characters, three blanks, the line feed and the terminator need 29 bytes,
    // well inside 80.
    char line[80];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f %.4f\n", x, y, x * y, 1 - x);
    text += line;
  }
  return text;
}

// True when strtod uses up the whole text: "0.5x" stops at the x and fails. The empty check is
// needed because strtod then leaves end on the terminator, which would look like a full parse.
// strtod also reads nan and inf, so this checks the form of a field, not that it is finite.
bool IsNumber(const std::string& text) {
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

// SetUp runs before each test, so a test starts from the untrained network and its data file
// whatever the tests before it did to theirs.
class KovaCliTest : public CliTest {
 protected:
  void SetUp() override { WriteFixture(kNet, Data()); }
  // Trains net.net in place; recall needs stored weights.
  void Train() { ASSERT_EQ(Run({"train", "net.net"}).status, 0); }
};

// The first iteration is printed as well as each multiple of 5, so 20 iterations give five lines
// under the header. The panel's figures follow from kNet: 2 x 3 + 3 x 2 = 12 connections, and 12
// records less the 3 held out leave 9 training patterns.
TEST_F(KovaCliTest, TrainPrintsEveryScreenUpdateThenThePanelAndSavesInPlace) {
  CliResult r = Run({"train", "net.net", "--seed", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  std::vector<std::string> lines = Lines(r.out);
  // Guards the indexing below: the header and five update lines must be there before lines[1] to
  // lines[5] are read.
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "iteration rms_train rms_test corr_train corr_test tol_train tol_test eta");
  const char* iterations[] = {"1", "5", "10", "15", "20"};
  for (int i = 0; i < 5; ++i) {
    std::vector<std::string> f = Fields(lines[1 + i], ' ');
    // One value for each of the eight names in the header; a column added to the header must be
    // counted here too.
    ASSERT_EQ(f.size(), 8u) << lines[1 + i];
    EXPECT_EQ(f[0], iterations[i]);
    for (const std::string& value : f) EXPECT_TRUE(IsNumber(value)) << lines[1 + i];
  }
  // The leading line feed ties each entry to the start of a line, so "Hidden Nodes" cannot match
  // inside a longer label. Entries that end in a line feed fix the value as well; those that stop
  // after the colon check only that the label is there.
  for (const char* field : {"\ncli fixture\n",
                            "\nNetwork Layers: 3\n",
                            "\nInput Nodes: 2\n",
                            "\nOutput Nodes: 2\n",
                            "\nHidden Nodes: 3\n",
                            "\nTransfer Functions: Sigmoid\n",
                            "\nConnections: 12\n",
                            "\nTraining Patterns: 9\n",
                            "\nTest Patterns: 3\n",
                            "\nNetwork Size (Bytes): ",
                            "\nMax Iterations: 20\n",
                            "\nLearn Control Start: 100\n",
                            "\nLearn Rate Max: 0.50000\n",
                            "\nMomentum: 0.800\n",
                            "\nPatterns per Update: 9\n",
                            "\nAutoSave Rate: 10\n",
                            "\nTolerance: 0.10000\n",
                            "\nIteration: 20\n",
                            "\nPercent Complete: 100.0%\n",
                            "\nTraining Speed (CPS): ",
                            "\nTraining Set, RMS Error: ",
                            "\nTest Set, RMS Error: ",
                            "\nLearn Rate: ",
                            "\nTraining Set, Tol. Correct: ",
                            "\nTest Set, Tol. Correct: ",
                            "\nTraining Set, Correlation: ",
                            "\nTest Set, Correlation: ",
                            "\nTime Remaining: "})
    EXPECT_TRUE(Contains(r.out, field)) << field;

  std::string saved = ReadFile(dir.File("net.net"));
  // The fixture held WEIGHTS:RANDOM and NORMALIZE:NONE. After the save both sections are marked
  // READ, meaning the values are now stored in the file.
  EXPECT_EQ(Count(saved, "KOVAV2.1\n"), 1u) << "replaced, not appended";
  EXPECT_TRUE(Contains(saved, "\nWEIGHTS:READ\n"));
  EXPECT_TRUE(Contains(saved, "\nNORMALIZE:READ\n"));
}

// The last iteration gets a line even when it is not a multiple of the screen rate: with a rate of
// 5 and a limit of 7 the updates are 1, 5 and 7.
TEST_F(KovaCliTest, IterationsOptionLimitsTheRunButTheFileKeepsItsLimit) {
  CliResult r = Run({"train", "net.net", "--iterations", "7"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(Fields(lines[1], ' ')[0], "1");
  EXPECT_EQ(Fields(lines[2], ' ')[0], "5");
  EXPECT_EQ(Fields(lines[3], ' ')[0], "7");
  EXPECT_TRUE(Contains(r.out, "\nIteration: 7\n"));
  EXPECT_TRUE(Contains(r.out, "\nMax Iterations: 7\n"));
  // Index 5 is the sixth line of the network file, its iteration limit. The panel shows the 7
  // given by the option, but the save must write back the file's own 20.
  EXPECT_EQ(Lines(ReadFile(dir.File("net.net")))[5], "20");
}

// The thread count, from --threads or KOVA_THREADS, changes nothing in the trained network.
TEST_F(KovaCliTest, ThreadCountLeavesTheTrainedNetworkAlone) {
  // A short run first stores weights in start.net. Without it the three runs below would each
  // begin from random weights and could not be compared; with it they differ in the thread count
  // alone.
  ASSERT_EQ(Run({"train", "net.net", "--iterations", "3", "--save", "start.net"}).status, 0);
  CliResult one = Run({"train", "start.net", "--threads", "1", "--save", "one.net"});
  ASSERT_EQ(one.status, 0) << one.err;
  // Uses the --name=value form, while the run before it uses two separate arguments, so both
  // spellings are covered.
  CliResult three = Run({"train", "start.net", "--threads=3", "--save", "three.net"});
  ASSERT_EQ(three.status, 0) << three.err;
  CliResult env = Run({"train", "start.net", "--save", "env.net"}, {"KOVA_THREADS=2"});
  ASSERT_EQ(env.status, 0) << env.err;
  // The files are compared byte for byte, so a difference in the last printed digit of a single
  // weight fails the test.
  const std::string want = ReadFile(dir.File("one.net"));
  EXPECT_TRUE(Contains(want, "\nWEIGHTS:READ\n"));
  EXPECT_EQ(ReadFile(dir.File("three.net")), want);
  EXPECT_EQ(ReadFile(dir.File("env.net")), want);
}

// Paths on the command line are taken from the caller's directory, although loading makes the
// network's directory current; an existing OUT is replaced by exactly one network.
TEST_F(KovaCliTest, SaveToAnotherPathReplacesItAndLeavesTheNetworkFileAlone) {
  std::filesystem::create_directories(dir.File("nets"));
  std::filesystem::create_directories(dir.File("out"));
  WriteFile(dir.File("nets/net.net"), kNet);
  WriteFile(dir.File("nets/data.dat"), Data());
  // The old file holds two networks on purpose: appending would leave three headers and a partial
  // overwrite could leave one of the old ones, while a true replacement leaves exactly one.
  WriteFile(dir.File("out/trained.net"), std::string(kNet) + kNet);
  CliResult r = Run({"train", "nets/net.net", "--save=out/trained.net"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(dir.File("nets/net.net")), kNet);
  std::string saved = ReadFile(dir.File("out/trained.net"));
  EXPECT_EQ(Count(saved, "KOVAV2.1\n"), 1u);
  EXPECT_TRUE(Contains(saved, "\nWEIGHTS:READ\n"));
  // This is where the file would land if --save were resolved after the change to the network's
  // directory.
  EXPECT_FALSE(FileExists(dir.File("nets/out/trained.net")));
}

// /dev/full can be opened but refuses each write with "No space left on device", which makes the
// failure repeatable without filling a disk.
TEST_F(KovaCliTest, FailedSaveIsReportedWithStatus1) {
  // A save that fails at the end (here a full device) leaves the network in a recovery file.
  CliResult r =
      Run({"train", "net.net", "--seed", "1", "--save", "/dev/full"}, {"TMPDIR=" + dir.Path()});
  EXPECT_EQ(r.status, 1);
  // The whole error text is compared, which also fixes the order: the stores are removed to make
  // room, the save is reported as failed, and only then is the recovery file named. Its name comes
  // from the last part of the destination, so /dev/full gives full.recovered.net.
  EXPECT_EQ(r.err,
            "kova-cli: the disk was full; the AutoSave and history stores were removed to make "
            "room for the save\n"
            "File Save Error - FILE NOT SAVED!: Cannot Write to Network File (No space left on "
            "device)\n"
            "kova-cli: the trained network was written to " +
                dir.File("full.recovered.net") + " instead\n");
  // Training itself had finished; status 1 stands for the failed save alone, and the network file
  // keeps its untrained text.
  EXPECT_TRUE(Contains(r.out, "\nIteration: 20\n"));
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);
  EXPECT_TRUE(Contains(ReadFile(dir.File("full.recovered.net")), "\nWEIGHTS:READ\n"));
  // The same command again finds full.recovered.net taken and must choose a new name,
  // full.recovered-2.net, so an earlier rescue is not overwritten.
  r = Run({"train", "net.net", "--seed", "1", "--save", "/dev/full"}, {"TMPDIR=" + dir.Path()});
  EXPECT_TRUE(Contains(r.err, "written to " + dir.File("full.recovered-2.net") + " instead\n"))
      << "the first recovery file is kept";
}

TEST_F(KovaCliTest, InterruptedTrainingSavesNothingAndCleansUp) {
  std::string longRun = kNet;
  // Searching with both line feeds matches only a line that is exactly "20", the iteration limit.
  // The new limit still fits a 32-bit int and is far more than one second of training can reach.
  longRun.replace(longRun.find("\n20\n"), 4, "\n2000000000\n");
  WriteFile(dir.File("net.net"), longRun);
  std::filesystem::create_directories(dir.File("tmp"));
  // timeout sends SIGINT after one second. With --preserve-status it passes on the status of
  // kova-cli; without it the result would be timeout's own 124 and the check for 130 would fail.
  std::string command = "timeout --preserve-status -s INT 1 '" + std::string(KOVA_CLI_PATH) +
                        "' train '" + dir.File("net.net") + "' >/dev/null 2>&1";
  // The assignment goes in front of timeout, which hands its environment on to kova-cli.
  std::string withTmp = "TMPDIR='" + dir.File("tmp") + "' " + command;
  int status = std::system(withTmp.c_str());
  // std::system returns a wait status, not an exit code, so it must be unpacked with WIFEXITED and
  // WEXITSTATUS. The expected 130 is 128 plus 2, the number of SIGINT.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(ReadFile(dir.File("net.net")), longRun);
  // An empty directory shows that the interrupted run removed its temporary files before it ended.
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
}

TEST_F(KovaCliTest, PrivateTemporaryDirectoryIsRemovedAfterSuccessAndFailure) {
  std::filesystem::create_directories(dir.File("tmp"));
  const std::vector<std::string> env = {"TMPDIR=" + dir.File("tmp")};
  // Besides covering success, this run stores weights in net.net, so the recall below fails on its
  // missing input file and is not turned away as untrained.
  EXPECT_EQ(Run({"train", "net.net"}, env).status, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
  // Two failures at different points: a save into a folder that does not exist, after training,
  // and a recall whose input is missing. One check after both is enough, since leftovers of either
  // would remain in tmp.
  EXPECT_EQ(Run({"train", "net.net", "--save", "missing-dir/x.net"}, env).status, 1);
  EXPECT_EQ(Run({"recall", "net.net", "--input", "none.dat", "--out", "o"}, env).status, 1);
  EXPECT_TRUE(std::filesystem::is_empty(dir.File("tmp")));
}

TEST_F(KovaCliTest, MissingOrWrongFilesGiveTheDesktopMessages) {
  // Trains first so that the recall cases on net.net get past the check for stored weights and
  // reach the error each one is about.
  Train();
  WriteFile(dir.File("text.txt"), "hello\n");
  WriteFile(dir.File("untrained.net"), kNet);
  std::filesystem::create_directories(dir.File("folder.net"));
  std::string noData = kNet;
  // find returns the first data.dat, the input file's line; the target file's line still names an
  // existing file, so the message must be the one for inputs.
  noData.replace(noData.find("data.dat"), 8, "gone.dat");
  WriteFile(dir.File("nodata.net"), noData);
  // Messages about paths from the command line show them in full, hence this prefix. A data file
  // named inside the network is shown as written there, as in the gone.dat case for nodata.net.
  const std::string d = dir.Path() + "/";
  // err is the complete expected error text, so an extra or missing message fails the case.
  // Leaving out --target-col while giving --targets counts as an invalid start column with status
  // 1, not as a usage error.
  struct Case {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"train", "missing.net"}, d + "missing.net: File Not Found!\n"},
      {{"train", "text.txt"}, d + "text.txt: Not a valid Kova Network Definition File!\n"},
      {{"train", "folder.net"}, d + "folder.net: Not a valid Kova Network Definition File!\n"},
      {{"train", "nodata.net"}, "Kova Error: Invalid Input Node Training File - gone.dat\n"},
      {{"recall", "untrained.net", "--input", "data.dat", "--out", "o"},
       "Selection Error: Untrained Networks Cannot be used for Recall!\n"},
      {{"recall", "net.net", "--input", "gone.dat", "--out", "o"},
       "Recall Data Error: Input node data file not found: " + d + "gone.dat\n"},
      {{"recall", "net.net", "--input", "data.dat", "--input-col", "0", "--out", "o"},
       "Recall Data Error: Invalid start column specified for inputs\n"},
      // Every problem is reported, in the recall setup's order.
      {{"recall", "net.net", "--input", "gone.dat", "--input-col", "0", "--targets", "data.dat",
        "--out", "o"},
       "Recall Data Error: Invalid start column specified for inputs\n"
       "Recall Data Error: Input node data file not found: " +
           d +
           "gone.dat\n"
           "Recall Data Error: Invalid start column specified for targets\n"},
      {{"recall", "net.net", "--input", "data.dat", "--targets", "gone.dat", "--target-col", "3",
        "--out", "o"},
       "Recall Data Error: Target node data file not found: " + d + "gone.dat\n"},
      {{"recall", "net.net", "--input", "data.dat", "--targets", "data.dat", "--out", "o"},
       "Recall Data Error: Invalid start column specified for targets\n"},
      {{"recall", "net.net", "--input", "data.dat", "--out", "missing-dir/o"},
       "Output/Target Save Aborted: File Error Writing Outputs\n"},
  };
  for (const Case& c : cases) {
    CliResult r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_EQ(r.err, c.err) << c.args[1];
  }
  EXPECT_FALSE(FileExists(dir.File("missing.net"))) << "no template is created";
  // No case may leave an output file, not even one that fails after the network has loaded.
  EXPECT_FALSE(FileExists(dir.File("o")));
}

TEST_F(KovaCliTest, UsageErrorsExitWith2AndPointToHelp) {
  // Covers missing, unknown and surplus arguments, values that do not parse or are out of range,
  // and options that do not belong together, such as --save with a recall report or --targets
  // without --input.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"fly"},
      {"train"},
      {"train", "net.net", "--bogus", "1"},
      {"train", "net.net", "--iterations"},
      {"train", "net.net", "--iterations", "-3"},
      {"train", "net.net", "--iterations", "12x"},
      {"train", "net.net", "--iterations", "0"},  // would train one iteration and save it
      {"train", "net.net", "--threads", "0"},
      {"train", "net.net", "--threads", "257"},
      {"train", "net.net", "other.net"},
      {"train", "net.net", "--out", "o"},
      {"recall", "net.net", "--out", "o"},
      {"recall", "net.net", "--input", "data.dat"},
      {"recall", "net.net", "--input", "data.dat", "--input-col", "two", "--out", "o"},
      {"report"},
      {"report", "histogram", "net.net"},
      {"report", "statistics"},
      {"report", "statistics", "net.net", "--tolerance", "1"},
      {"report", "tolerance", "net.net", "--upper", "1"},
      {"report", "outputs", "net.net", "--input", "data.dat", "--save", "x.net"},
      {"report", "outputs", "net.net", "--targets", "data.dat", "--target-col", "3"},
  };
  for (const std::vector<std::string>& args : cases) {
    CliResult r = Run(args);
    std::string shown = args.empty() ? "(none)" : args.back();
    EXPECT_EQ(r.status, 2) << shown;
    // rfind with position 0 can match only at the start, so this is a test for a prefix; the same
    // idiom is used in the report tests below.
    EXPECT_EQ(r.err.rfind("kova-cli: ", 0), 0u) << r.err;
    const bool command = !args.empty() && args[0] != "fly";  // help of the command named
    // An unknown or absent command points to the general help; a known one points to its own, so
    // {"report", "histogram", "net.net"} expects 'kova-cli report --help'.
    const std::string help = command ? "kova-cli " + args[0] + " --help" : "kova-cli --help";
    EXPECT_TRUE(Contains(r.err, "Try '" + help + "'.\n")) << shown << r.err;
    // With nothing printed here and net.net unchanged below, a usage error has to be found before
    // any training starts.
    EXPECT_EQ(r.out, "") << shown;
  }
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);
}

TEST_F(KovaCliTest, HelpDescribesEveryCommand) {
  // Asking for help is a success with status 0 and text on standard output, unlike a usage error.
  // The synopses are matched as substrings, so options may be added after the quoted parts but not
  // inside them.
  for (const char* flag : {"--help", "-h"}) {
    CliResult r = Run({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.out, "kova-cli train NET [--iterations N] [--save OUT] [--threads N]"));
    EXPECT_TRUE(Contains(r.out, "kova-cli recall NET --input FILE"));
    EXPECT_TRUE(Contains(r.out, "kova-cli export NET --lang c|python|onnx --out FILE"));
    EXPECT_TRUE(Contains(r.out, "kova-cli report KIND NET [--iterations N]"));
  }
}

// Every line as the browser's Save As writes it: no trailing blank, a line feed after each.
void ExpectSavedText(const std::string& text) {
  // back() on an empty string is undefined, so this must stop the helper and not just record a
  // failure.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& line : Lines(text)) {
    ASSERT_FALSE(line.empty());
    // A blank line of a report is a single space, the one case where a trailing blank is right; a
    // line with no characters at all is refused just above.
    EXPECT_TRUE(line == " " || line.back() != ' ') << "[" << line << "]";
  }
}

// Without --input a report trains the network first. The first run stops at --iterations 7 and
// prints to standard output; the second has no such option, so it runs to the file's limit of 20.
TEST_F(KovaCliTest, ReportInTrainingModeTrainsThenReportsAndSavesOnlyWhenAsked) {
  CliResult r = Run({"report", "statistics", "net.net", "--iterations", "7", "--seed", "1"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.rfind(" Network Statistics\n \n Network Name:  cli fixture\n"
                        " Iterations:    7\n \n TRAINING DATA:\n",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(Count(r.out, "\n xy "), 2u);  // labelled nodes, training and test sections
  EXPECT_TRUE(Contains(r.out, "\n \n TEST DATA:\n"));
  ExpectSavedText(r.out);
  // Training for a report leaves the network file alone unless --save is given, so the second run
  // again starts from the untrained fixture.
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);

  r = Run({"report", "weights", "net.net", "--save", "trained.net", "--out", "w.txt"});
  ASSERT_EQ(r.status, 0) << r.err;
  // --out moves the whole report to the file, leaving standard output empty.
  EXPECT_EQ(r.out, "");
  const std::string weights = ReadFile(dir.File("w.txt"));
  EXPECT_TRUE(Contains(weights, "\n Iterations:    20\n")) << weights;
  EXPECT_EQ(Count(weights, "\n  2 "), 6u);  // 2 x 3 weights into the hidden layer
  // The 3 x 2 weights into the output layer.
  EXPECT_EQ(Count(weights, "\n  3 "), 6u);
  ExpectSavedText(weights);
  EXPECT_TRUE(Contains(ReadFile(dir.File("trained.net")), "WEIGHTS:READ"));
  EXPECT_EQ(ReadFile(dir.File("net.net")), kNet);
}

TEST_F(KovaCliTest, ReportInRecallModeWritesTheSameTextToStdoutOrAFile) {
  Train();
  const std::vector<std::string> args = {"report", "outputs", "net.net", "--input", "data.dat"};
  CliResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(
      r.out.rfind(" Network Outputs\n \n Network Name:  cli fixture\n \n   1 => Output Node 1   = ",
                  0),
      0u)
      << r.out;
  // Four heading lines, then one line for each of the 2 output nodes of the 12 records: 12 x 2 =
  // 24.
  EXPECT_EQ(Lines(r.out).size(), 4u + 24u);
  ExpectSavedText(r.out);
  std::vector<std::string> toFile = args;
  // The weights are stored and a recall does not change them, so the second run must give the same
  // bytes as the first.
  toFile.insert(toFile.end(), {"--out", "o.txt"});
  ASSERT_EQ(Run(toFile).status, 0);
  EXPECT_EQ(ReadFile(dir.File("o.txt")), r.out);

  // One bound is enough for a threshold report. With recall data there is a single RECALL DATA
  // section in place of the training and test sections.
  r = Run({"report", "threshold", "net.net", "--input", "data.dat", "--targets", "data.dat",
           "--target-col", "3", "--lower", "0.5"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, " Lower Threshold:     0.500000\n \n RECALL DATA:\n")) << r.out;
}

TEST_F(KovaCliTest, ReportsTheWindowWouldNotOfferAreRefused) {
  Train();
  // These command lines are well formed, so the status is 1, not the 2 of a usage error: the kind
  // of report does not fit the mode. Statistics, tolerance and threshold are asked of a recall
  // without targets; threshold succeeds in the test above once --targets is given.
  const std::vector<std::vector<std::string>> cases = {
      {"report", "information", "net.net", "--iterations", "1"},
      {"report", "statistics", "net.net", "--input", "data.dat"},
      {"report", "tolerance", "net.net", "--input", "data.dat", "--tolerance", "1"},
      {"report", "threshold", "net.net", "--input", "data.dat", "--upper", "1"},
      {"report", "weights", "net.net", "--input", "data.dat", "--targets", "data.dat",
       "--target-col", "3"},
  };
  for (const std::vector<std::string>& args : cases) {
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 1) << args[1];
    EXPECT_EQ(r.out, "") << args[1];
    EXPECT_EQ(r.err.rfind("kova-cli: the " + args[1] + " report ", 0), 0u) << r.err;
  }
}

TEST_F(KovaCliTest, ChecksWithoutANumberAreUsageErrors) {
  // args holds the kind of report first, then its options. The 39 ones would parse as a number but
  // are one character over the limit of 38. An empty --upper= is an error even though --lower is
  // valid.
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"tolerance"}, "report tolerance needs --tolerance VALUE"},
      {{"tolerance", "--tolerance", ""},
       "--tolerance needs a number of at most 38 characters, not ''"},
      {{"tolerance", "--tolerance", std::string(39, '1')},
       "--tolerance needs a number of at most 38 characters, not '" + std::string(39, '1') + "'"},
      {{"tolerance", "--tolerance", "abc"},
       "--tolerance needs a number of at most 38 characters, not 'abc'"},
      {{"threshold"}, "report threshold needs --upper U, --lower L or both"},
      {{"threshold", "--upper=", "--lower=0.5"},
       "--upper needs a number of at most 38 characters, not ''"},
      {{"threshold", "--lower", "0.5x"},
       "--lower needs a number of at most 38 characters, not '0.5x'"},
      {{"classification", "--threshold", "abc"},
       "--threshold needs a number of at most 38 characters, not 'abc'"},
  };
  for (const auto& c : cases) {
    // The kind goes before the network file and the remaining options after --out, which is why
    // the insert starts at begin() + 1.
    std::vector<std::string> args = {"report", c.args[0], "net.net", "--out", "t.txt"};
    args.insert(args.end(), c.args.begin() + 1, c.args.end());
    CliResult r = Run(args);
    EXPECT_EQ(r.status, 2) << c.reason;
    EXPECT_EQ(r.err, "kova-cli: " + c.reason + "\nTry 'kova-cli report --help'.\n");
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(FileExists(dir.File("t.txt")));
  }
}

// Each line: record number, then target and output for each output node, in data units.
TEST_F(KovaCliTest, RecallWritesOutputsWithTargets) {
  Train();
  // Columns count from 1, so the targets start at x*y and the second output node takes the next
  // column, 1-x.
  CliResult r = Run({"recall", "net.net", "--input", "data.dat", "--targets", "data.dat",
                     "--target-col", "3", "--out", "net.out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "cli fixture\nNetwork Layers: 3\n"));
  EXPECT_TRUE(Contains(r.out, "\nRecall Patterns: 12\n"));
  std::vector<std::string> lines = Lines(ReadFile(dir.File("net.out")));
  std::vector<std::string> data = Lines(Data());
  ASSERT_EQ(lines.size(), 12u);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> f = Fields(lines[i], '\t');
    // data[0] is the header line, so record i is at i + 1.
    std::vector<std::string> record = Fields(data[i + 1], ' ');
    ASSERT_EQ(f.size(), 5u) << lines[i];
    EXPECT_EQ(f[0], std::to_string(i + 1));
    EXPECT_NEAR(std::stod(f[1]), std::stod(record[2]), 1e-5) << lines[i];
    EXPECT_NEAR(std::stod(f[3]), std::stod(record[3]), 1e-5) << lines[i];
  }
}

TEST_F(KovaCliTest, RecallWithoutTargetsWritesOutputsOnly) {
  Train();
  // No header line, and one record is split by a comma: both must be accepted.
  WriteFile(dir.File("inputs.dat"), "0.1 0.2\n0.3,0.4\n0.5 0.6\n");
  CliResult r = Run({"recall", "net.net", "--input", "inputs.dat", "--out", "net.out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.out, "\nRecall Patterns: 3\n"));
  std::vector<std::string> lines = Lines(ReadFile(dir.File("net.out")));
  ASSERT_EQ(lines.size(), 3u);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> f = Fields(lines[i], '\t');
    // The record number and one output for each of the two output nodes, with no target fields
    // between them.
    ASSERT_EQ(f.size(), 3u) << lines[i];
    EXPECT_EQ(f[0], std::to_string(i + 1));
  }
}

TEST_F(KovaCliTest, RecallPathsAreRelativeToTheStartingDirectoryNotTheNetworks) {
  Train();
  std::filesystem::create_directory(dir.File("nets"));
  // data.dat stays behind, so the recall must work without the training data beside the network.
  std::filesystem::rename(dir.File("net.net"), dir.File("nets/net.net"));
  WriteFile(dir.File("inputs.dat"), "0.1 0.2 0.3\n0.3 0.4 0.5\n");  // targets: columns 2, 3
  CliResult r = Run({"recall", "nets/net.net", "--input", "inputs.dat", "--targets", "inputs.dat",
                     "--target-col", "2", "--out", "net.out"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(ReadFile(dir.File("net.out"))).size(), 2u);
  EXPECT_FALSE(FileExists(dir.File("nets/net.out")));
}

}  // namespace
}  // namespace kova::test
