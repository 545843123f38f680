// The load sequence: status texts, messages and captions through a recording host, the size
// rules, the storage it leaves (or does not leave) behind, and NetSize.
#include "engine/LoadSequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Storage.h"
#include "model/KovaRandom.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::ScratchDir;
using test::WriteFile;

// A clock that stands still, so whatever the random code takes from it is the same on every run.
// SetUp installs it and TearDown takes it out again.
uint32_t FixedClock() { return 777; }

// Records everything the load sequence shows, in order.
class RecordingHost : public LoadHost {
 public:
  void ShowStatus(const std::string& text) override { events.push_back("status: " + text); }
  void ShowMessage(const std::string& text, const std::string& caption) override {
    // The caption goes in front in brackets, so one string comparison checks both caption and
    // text, and a message cannot be mistaken for a status text.
    events.push_back("[" + caption + "] " + text);
  }
  void CloseStatus() override { events.push_back("close"); }
  std::vector<std::string> events;
};

// The order is part of what is tested: Steps takes a prefix of this list and other tests index it,
// so inserting or moving an entry shifts their expectations too.
const std::vector<std::string> kAllSteps = {
    "status: Determining Storage Requirements", "status: Allocating Network Storage",
    "status: Setting Network Weights",          "status: Setting Network Connections",
    "status: Setting Test Pattern Sequence",    "status: Reading Training Data",
};

// Builds an expected event list from the first n status texts followed by the given events:
// Steps(2, {m, "close"}) is the first two texts, then m, then the close. n must not exceed the
// size of kAllSteps, or the copy runs past its end.
std::vector<std::string> Steps(size_t n, std::vector<std::string> then) {
  std::vector<std::string> e(kAllSteps.begin(), kAllSteps.begin() + n);
  e.insert(e.end(), then.begin(), then.end());
  return e;
}

// The sections of the new-network template, after its fourteen header lines.
const char* kTemplateSections =
    "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";

// Tests that use Prepare call Load without ReadHeader, so these lines do not fill in the layer
// sizes; Prepare assigns them itself. Change the "2 2 1" here and the nUnits there together.
std::string Header() {
  return "KOVAV2.1\nNO NAME\n3\n2 2 1 0 0\n0.0  0.01  0.001  0.3  0.8\n10000\n100 5\n500 0\n"
         "none\n1\n1 1\nnone\n1\n0 0\n";
}

// Four records give "0 0 1", "1 1 1", "2 2 1" and "0 3 1", so the second input peaks at 3 in the
// last one. The scaling check depends on that.
std::string Records(int n) {
  std::string text;
  for (int r = 0; r < n; ++r) text += std::to_string(r % 3) + " " + std::to_string(r % 5) + " 1\n";
  return text;
}

class LoadSequenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakePrivateTempDir();
    SetRandomClock(FixedClock);
  }
  void TearDown() override {
    // The clock is not part of net_, so without this it would outlast the fixture and stay in
    // force for tests that run later.
    SetRandomClock(nullptr);
    ReleaseStorage(net_);
  }
  // A 2-2-1 training network (the template's header fields) over a data file of n records
  // holding two inputs and one target each.
  void Prepare(const std::string& sections, int n, const std::string& data = "") {
    // Only the fields assigned below are replaced. Settings such as Version, overMeth and testPats
    // keep what a test gave them before the call, while RunMode and the layer sizes must be
    // changed after it.
    net_.FileName = dir_.File("net.net");
    WriteFile(net_.FileName, Header() + sections);
    // Inputs and targets share one file: columns count from 1, so the two inputs are columns 1 and
    // 2 and the target is column 3.
    net_.TrainFiles.PatName = net_.TrainFiles.TargName = dir_.File("data.txt");
    net_.TrainFiles.PatCol = 1;
    net_.TrainFiles.TargCol = 3;
    // An empty data string means "generate n records", so it cannot be used to ask for an empty
    // file; with any other string n has no effect.
    WriteFile(net_.TrainFiles.PatName, data.empty() ? Records(n) : data);
    net_.nLayers = 3;
    net_.Layers[0].nUnits = 2;
    net_.Layers[1].nUnits = 2;
    net_.Layers[2].nUnits = 1;
    net_.RunMode = kTrainingMode;
    net_.RecTargets = 1;
  }
  // Samples the storage rather than checking every member: the outputs and weights of each layer,
  // the training list, the targets and the input minima.
  bool NoStorage() const {
    for (const LayerRec& L : net_.Layers)
      if (!L.Out.Empty() || !L.W.Empty()) return false;
    return net_.TrainIdx.empty() && net_.Targets.Empty() && net_.InMin.Empty();
  }
  ScratchDir dir_;
  NetRecord net_;
  RecordingHost host_;
};

TEST_F(LoadSequenceTest, TemplateLoadsThroughEveryStepQuietly) {
  Prepare(kTemplateSections, 4);
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(host_.events, Steps(6, {"close"}));
  EXPECT_EQ(net_.NetSize, 538);
  EXPECT_EQ(ComputeNetSize(net_), 538);
  EXPECT_EQ(net_.nPats, 4);
  EXPECT_EQ(net_.trainPats, 4);
  EXPECT_EQ(net_.testPats, 0);
  EXPECT_EQ(net_.TrainIdx, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(net_.Layers[1].LayerType, kHiddenLayer);
  EXPECT_EQ(net_.Layers[2].LayerType, kOutputLayer);
  EXPECT_EQ(net_.FullConnect, 1);
  // Index 2 lies past the two inputs: a node has one column more than the layer below has nodes,
  // the last being its bias.
  EXPECT_EQ(net_.Layers[1].Mask[0][2], 1.0f);
  EXPECT_NE(net_.Layers[1].W[0][0], 0.0f);     // random weights in place
  EXPECT_EQ(net_.Layers[0].Out[3][1], 0.85f);  // 3 is the largest second input: scaled
}

TEST_F(LoadSequenceTest, RecoverableFailuresWarnAndTheLoadGoesOn) {
  net_.overMeth = kTestRandom;
  net_.testPats = 2;
  // Each section but the last fails in its own way. The weight list, for one, has 2 values where a
  // 2-2-1 network with biases needs 2 * 3 + 1 * 3 = 9.
  Prepare(
      "WEIGHTS:READ\n1 2\nWEIGHTS:STOP\nCONNECTIONS:READ\n1\n0 0 0\nCONNECTIONS:STOP\n"
      "TESTPATTERNS:BOGUS\nNORMALIZE:NONE\n",
      6);
  ASSERT_EQ(Load(net_, host_), 1);
  // Each warning follows the status text of its own step and precedes the next one, which shows
  // that the load carried on from there.
  EXPECT_EQ(
      host_.events,
      (std::vector<std::string>{
          kAllSteps[0], kAllSteps[1], kAllSteps[2],
          "[Kova Weights] Error reading weights - Random initialization", kAllSteps[3],
          "[Kova Connections] Error Reading Connections - Fully Connecting Network", kAllSteps[4],
          "[Kova Test Patterns] Kova setting random test set cases!", kAllSteps[5], "close"}));
  EXPECT_EQ(net_.RandomWeights, 1);
  EXPECT_EQ(net_.FullConnect, 1);
  EXPECT_EQ(net_.TestIdx.size(), 2u);
  EXPECT_EQ(net_.TrainIdx.size(), 4u);
}

TEST_F(LoadSequenceTest, VersionOneFilesUseTheirOwnWeightReader) {
  net_.Version = 0;
  // The rows are the two hidden nodes and then the output node, each with its bias last, so the 9
  // ends up in W[0][2] of layer 2.
  Prepare("-20000\n1 2 3\n4 5 6\n7 8 9\n-20000\n", 4);
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(net_.Layers[2].W[0][2], 9.0f);

  ReleaseStorage(net_);
  host_.events.clear();
  // The same weights without the -20000 lines around them are refused, yet Load still returns 1
  // after warning.
  Prepare("1 2 3\n4 5 6\n7 8 9\n", 4);
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(host_.events[3], "[Kova Weights] Error Reading Version 1.0 Weights - Randomize");
}

TEST_F(LoadSequenceTest, FatalFailuresLeaveNoStorage) {
  struct Case {
    std::string data;  // data file contents; "" = no data file
    int32_t inputs;
    size_t steps;  // status texts shown before the failure
    std::string message;
  };
  const Case cases[] = {
      {"", 2, 1, "[Kova Error] Invalid Input Node Training File - "},
      {"# nothing but a comment\n", 2, 1,
       "[Kova Error] No data points found in training data files!"},
      // 2^28 inputs need more than 2^31 - 1 bytes: refused before anything is allocated.
      {"1 2 3\n", 1 << 28, 2, "[Kova Error 2] Memory Allocation Error - Out of Memory"},
      {"1 2 3\n4\n", 2, 6, "[Kova Error] Insufficient input node data - Data record 2"},
  };
  for (const Case& c : cases) {
    ReleaseStorage(net_);
    host_.events.clear();
    // The "x" is a stopgap: an empty string would make Prepare generate records, so some file is
    // written and then removed to get the missing-file case.
    Prepare(kTemplateSections, 0, c.data.empty() ? "x" : c.data);
    if (c.data.empty()) std::remove(net_.TrainFiles.PatName.c_str());
    // Has to come after Prepare, which sets the input count back to 2.
    net_.Layers[0].nUnits = c.inputs;
    std::string message = c.message;
    if (c.data.empty()) message += net_.TrainFiles.PatName;
    // Only the short-record case gets through all six steps. Its second record, "4", has one field
    // where inputs and target need three, and the message names the file and both figures.
    if (c.steps == 6)
      message +=
          " (" + net_.TrainFiles.PatName + ": the record has 1 fields, columns 1 to 3 are read)";
    EXPECT_EQ(Load(net_, host_), 0) << c.message;
    EXPECT_EQ(host_.events, Steps(c.steps, {message, "close"}));
    EXPECT_TRUE(NoStorage()) << c.message;
  }
}

// The data files' warnings are messages of the load, which goes on: the measuring pass's after
// the first step, the reading pass's after the last.
TEST_F(LoadSequenceTest, DataWarningsAreShownAndTheLoadGoesOn) {
  // The "x y z" line is not counted as a record and the unterminated "8 9 10" is dropped, which
  // leaves two records, the second with a field too many.
  Prepare(kTemplateSections, 0, "x y z\n1 2 3\n4 5 6 7\n8 9 10");
  const std::string file = net_.TrainFiles.PatName;
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(net_.nPats, 2);
  std::vector<std::string> expected = {
      "status: Determining Storage Requirements",
      "[Kova Data] " + file + ": the last line has no line feed and is not read"};
  // Starts at 1 because the first status text is already in the list, ahead of the measuring
  // pass's warning.
  for (size_t i = 1; i < kAllSteps.size(); ++i) expected.push_back(kAllSteps[i]);
  expected.push_back("[Kova Data] " + file + ": record 2 has 4 fields where record 1 has 3");
  expected.push_back("close");
  EXPECT_EQ(host_.events, expected);
}

TEST_F(LoadSequenceTest, SavedNetworkLoadsEverySectionFromItsFile) {
  net_.FileName = test::DataPath("load/Trained.net");
  const std::filesystem::path cwd = std::filesystem::current_path();
  std::string msg;
  const int header = ReadHeader(net_, msg);  // moves into the file's directory
  // Restored before the ASSERT, which returns from the test on failure and would otherwise leave
  // the process in the other directory.
  std::filesystem::current_path(cwd);
  ASSERT_EQ(header, 1) << msg;
  net_.TrainFiles.PatName = net_.TrainFiles.TargName = test::DataPath("load/four.dat");
  net_.RunMode = kTrainingMode;
  net_.RecTargets = 1;
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(host_.events, Steps(6, {"close"}));
  EXPECT_EQ(net_.Layers[1].W[0][2], 0.125f);
  EXPECT_EQ(net_.Layers[2].W[0][1], -0.5f);
  EXPECT_EQ(net_.Layers[1].W[1][0], 0.0f);  // listed as removed
  EXPECT_EQ(net_.Layers[1].Mask[1][0], 0.0f);
  EXPECT_EQ(net_.Layers[1].W[1][1], 2.0f);
  EXPECT_EQ(net_.FullConnect, 0);
  // The two lists split the four records between them: record 1 is held out and appears in no
  // other place.
  EXPECT_EQ(net_.TrainIdx, (std::vector<int32_t>{0, 2, 3}));
  EXPECT_EQ(net_.TestIdx, (std::vector<int32_t>{1}));
  EXPECT_EQ(net_.InLabels, (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(net_.OutLabels, (std::vector<std::string>{"xor"}));
  EXPECT_EQ(net_.Layers[0].Out[1][1], 0.85f);
  EXPECT_EQ(net_.Targets[3][0], 0.15f);
}

TEST_F(LoadSequenceTest, RecallLoadsEveryRecordForBothLists) {
  Prepare(kTemplateSections, 5);
  net_.RunMode = kRecallMode;
  net_.RecallFiles = net_.TrainFiles;
  // Spoils the training file name after it was copied to RecallFiles, so the load can succeed only
  // by reading the recall files.
  net_.TrainFiles.PatName = "elsewhere";
  net_.RecTargets = 0;
  net_.pat_norm = net_.targ_norm = 0;
  // A request for two test records from the beginning, which recall overrides: both lists still
  // cover all five records.
  net_.overMeth = kTestBeginning;
  net_.testPats = 2;
  ASSERT_EQ(Load(net_, host_), 1);
  EXPECT_EQ(net_.trainPats, 5);
  EXPECT_EQ(net_.testPats, 5);
  EXPECT_EQ(net_.TestIdx, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(net_.Layers[0].Out[4][1], 4.0f);  // unscaled
}

TEST_F(LoadSequenceTest, TestSetSizeRules) {
  struct Case {
    int32_t records, mode, overMeth, testPats, wantTest, wantTrain;
  };
  const Case cases[] = {
      {10, kTrainingMode, kTestBeginning, 8, 6, 4},  // 60 % of the records
      {10, kTrainingMode, kTestNone, 8, 0, 10},
      {5, kTrainingMode, kTestEnd, 5, 3, 2},  // nPats - 1 = 4, then 60 %
      {10, kTrainingMode, kTestEnd, 3, 3, 7},
      {10, kTrainingMode, kTestBeginning, -5, 0, 10},  // a negative count is no test set
      {40000, kTrainingMode, kTestRandom, 30000, 19660, 20340},
      {10, kRecallMode, kTestEnd, 3, 10, 10},
      {10, kRecallMode, kTestNone, -4, 10, 10},
  };
  for (const Case& c : cases) {
    // Run again for each case because SettleSizes writes its results back into net_, and because
    // the mode and counts below must replace what Prepare sets.
    Prepare(kTemplateSections, c.records);
    if (c.mode == kRecallMode) net_.RecallFiles = net_.TrainFiles;
    net_.RunMode = c.mode;
    net_.overMeth = c.overMeth;
    net_.testPats = c.testPats;
    // Starts the hidden layer with the wrong type, so the last check shows that SettleSizes
    // assigns it.
    net_.Layers[1].LayerType = kOutputLayer;
    std::string msg;
    ASSERT_EQ(SettleSizes(net_, msg), 1) << msg;
    EXPECT_EQ(net_.nPats, c.records);
    EXPECT_EQ(net_.testPats, c.wantTest) << c.records << " " << c.testPats;
    EXPECT_EQ(net_.trainPats, c.wantTrain) << c.records << " " << c.testPats;
    EXPECT_EQ(net_.Layers[1].LayerType, kHiddenLayer);
  }
}

TEST_F(LoadSequenceTest, StorageIsSizedAndZeroFilledAndReleasedWhole) {
  // AllocateStorage is called here without SettleSizes, so the counts must already agree: 5
  // training and 2 test records make up the 7.
  net_.nLayers = 4;
  const int32_t units[] = {3, 4, 2, 2};
  for (int i = 0; i < 4; ++i) net_.Layers[i].nUnits = units[i];
  net_.nPats = 7;
  net_.trainPats = 5;
  net_.testPats = 2;
  ASSERT_EQ(AllocateStorage(net_), 1);
  EXPECT_EQ(int64_t(net_.NetSize), ComputeNetSize(net_));
  EXPECT_EQ(net_.TrainIdx.size(), 5u);
  EXPECT_EQ(net_.TestIdx.size(), 2u);
  EXPECT_EQ(net_.InLabels.size(), 3u);
  EXPECT_EQ(net_.OutLabels.size(), 2u);
  EXPECT_EQ(net_.Layers[3].Out.Rows(), 7);
  EXPECT_EQ(net_.Layers[2].W.Rows(), 2);
  // Layer 1 has 4 nodes, and the bias adds a fifth column.
  EXPECT_EQ(net_.Layers[2].W.Cols(), 5);
  EXPECT_EQ(net_.Targets.Rows(), 7);
  EXPECT_EQ(net_.Targets.Cols(), 2);
  EXPECT_TRUE(net_.Layers[0].W.Empty());
  EXPECT_EQ(net_.Layers[1].Grad[3][4], 0.0f);
  ReleaseStorage(net_);
  EXPECT_TRUE(NoStorage());
  EXPECT_TRUE(net_.TestIdx.empty() && net_.OutLabels.empty() && net_.OutMax.Empty());
}

TEST_F(LoadSequenceTest, OversizedOrInconsistentSizesAreRefusedBeforeAllocating) {
  net_.nLayers = 3;
  net_.nPats = net_.trainPats = 1;
  // Two adjacent layers of 2^31 - 1 nodes: the size table itself would overflow 64 bits.
  for (int32_t n : {int32_t(2147483647), int32_t(1 << 20)}) {
    net_.Layers[0].nUnits = net_.Layers[1].nUnits = n;
    net_.Layers[2].nUnits = 1;
    // The result must still compare as too large when the true size does not fit; a wrapped,
    // negative size would pass the limit.
    EXPECT_GT(ComputeNetSize(net_), int64_t(2147483647));
    EXPECT_EQ(AllocateStorage(net_), 0);
    EXPECT_TRUE(NoStorage());
  }
  // Small sizes again, so that only the record counts can be the reason for the refusal.
  net_.Layers[0].nUnits = net_.Layers[1].nUnits = 2;
  net_.trainPats = 2;  // more training records than records
  EXPECT_EQ(AllocateStorage(net_), 0);
  EXPECT_TRUE(NoStorage());
}

}  // namespace
}  // namespace kova
