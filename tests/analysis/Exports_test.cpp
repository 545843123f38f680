// Text exports: the outputs file layout in every mode, safe replacement, and the error-history
// export over the history store.
#include "analysis/Exports.h"

#include <gtest/gtest.h>

#include "engine/HistoryStore.h"
#include "engine/Storage.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// A 1-2-2 network with four records whose outputs and targets are set by hand. With targ_norm
// the scaled values 0.15, 0.5 and 0.85 of output 0 are 10, 15 and 20 in data units, and those
// of output 1 are 0, 3.5 and 7.
class OutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    net_.nLayers = 3;
    net_.Layers[0].nUnits = 1;
    net_.Layers[1].nUnits = 2;
    net_.Layers[2].nUnits = 2;
    net_.nPats = net_.trainPats = 4;
    // Storage is allocated once the layer and record counts are set, and the assertion stops the
    // setup on failure, because the lines below index the target and output arrays.
    ASSERT_EQ(AllocateStorage(net_), 1);
    net_.RunMode = kTrainingMode;
    net_.RecTargets = 1;
    net_.OutMin[0] = 10;
    net_.OutMax[0] = 20;
    net_.OutMin[1] = 0;
    net_.OutMax[1] = 7;
    // Each column reads the list in a different order or from a different start, so a swapped
    // column shows up. Record 1 gets targets 0.15 and 0.5 and outputs 0.5 and 0.85, printed as 10,
    // 15, 3.5 and 7 in target, output order per node.
    const float values[] = {0.15f, 0.5f, 0.85f, 0.5f};
    for (int r = 0; r < 4; ++r) {
      net_.Targets[r][0] = values[r];
      net_.Targets[r][1] = values[3 - r];
      net_.OutputLayer().Out[r][0] = values[(r + 1) % 4];
      net_.OutputLayer().Out[r][1] = values[(r + 2) % 4];
    }
    net_.TrainIdx = {0, 1, 2, 3};
  }
  // Repeated calls in one test write to the same path, so the second call also replaces an
  // existing file.
  std::string Write() {
    const std::string path = dir_.File("run.out");
    EXPECT_TRUE(WriteOutputsFile(path, net_));
    return ReadFile(path);
  }
  ScratchDir dir_;
  NetRecord net_;
};

TEST_F(OutputsTest, TrainingWithoutTestSetListsTargetAndOutputPerNode) {
  EXPECT_EQ(Write(),
            "1\t10.000000\t15.000000\t3.500000\t7.000000\n"
            "2\t15.000000\t20.000000\t7.000000\t3.500000\n"
            "3\t20.000000\t15.000000\t3.500000\t0.000000\n"
            "4\t15.000000\t10.000000\t0.000000\t3.500000\n");
}

// The second column is 1 for records in TrainIdx and 0 for the others. Indices count from 0 but
// printed records from 1, so {1, 2} marks rows 2 and 3.
TEST_F(OutputsTest, TestSetAddsTheSetMarkerFollowingTrainIdx) {
  // TrainIdx 1 2: record 1 is before the cursor, record 4 after its last entry.
  net_.trainPats = 2;
  net_.testPats = 2;
  net_.TrainIdx = {1, 2};
  net_.TestIdx = {0, 3};
  // Without target scaling the stored values are printed unchanged.
  net_.targ_norm = 0;
  EXPECT_EQ(Write(),
            "1\t0\t0.150000\t0.500000\t0.500000\t0.850000\n"
            "2\t1\t0.500000\t0.850000\t0.850000\t0.500000\n"
            "3\t1\t0.850000\t0.500000\t0.500000\t0.150000\n"
            "4\t0\t0.500000\t0.150000\t0.150000\t0.500000\n");
}

TEST_F(OutputsTest, RecallListsTargetsOnlyWhenPresentAndNeverTheMarker) {
  net_.RunMode = kRecallMode;
  // A test set is present here, yet recall rows must still have no marker column.
  net_.testPats = 4;
  net_.RecTargets = 0;
  EXPECT_EQ(Write(),
            "1\t15.000000\t7.000000\n"
            "2\t20.000000\t3.500000\n"
            "3\t15.000000\t0.000000\n"
            "4\t10.000000\t3.500000\n");
  net_.RecTargets = 1;
  const std::string text = Write();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "1\t10.000000\t15.000000\t3.500000\t7.000000\n");
}

TEST_F(OutputsTest, OutputInDataUnitsIsRoundedOnlyOnce) {
  net_.RunMode = kRecallMode;
  net_.RecTargets = 0;
  net_.OutMin[0] = 41;
  net_.OutMax[0] = 69;
  // This float is about 0.7612987, which maps to 41 + 0.6112987 * 40, about 65.451946. That is
  // almost halfway between the neighbouring floats 65.451942 and 65.451950, so an extra rounding
  // on the way can tip the printed result.
  net_.OutputLayer().Out[0][0] = 0x1.85c8fp-1f;
  const std::string text = Write();
  EXPECT_EQ(text.substr(0, text.find('\n') + 1), "1\t65.451950\t7.000000\n");
}

TEST_F(OutputsTest, FailedWritesReportFailureAndKeepTheOldFile) {
  std::FILE* f = test::FailingStream(30);
  EXPECT_FALSE(WriteOutputs(f, net_));
  std::fclose(f);

  EXPECT_FALSE(WriteOutputsFile(dir_.File("no/such/dir/run.out"), net_));

  // A file-size limit makes every write beyond 20 bytes fail with EFBIG.
  const std::string path = dir_.File("old.out");
  WriteFile(path, "old contents\n");
  bool ok;
  {
    // The first row alone takes 40 bytes, so the limit is sure to be hit. The inner scope ends the
    // limit before the old file is read back.
    test::FileSizeLimit limit(20);
    ok = WriteOutputsFile(path, net_);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(ReadFile(path), "old contents\n");
}

// The history store of a run: records appended through the open stream, as training does.
class HistoryExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run_.HistoryName = dir_.File("KovaHistory");
    run_.History = std::fopen(run_.HistoryName.c_str(), "wb");
    ASSERT_NE(run_.History, nullptr);
  }
  // An export may have replaced the stream, so whichever one the run holds now is closed; it is
  // null if the setup could not open the store.
  void TearDown() override {
    if (run_.History) std::fclose(run_.History);
  }
  void Append(int32_t iteration) {
    HistoryRecord h;
    h.Iteration = iteration;
    h.RmsTrain = 0.25f;
    h.RmsTest = 0.5f;
    h.Eta = 0.125f;
    h.CorrTrain = 0.75f;
    h.CorrTest = -0.5f;
    h.TolTrain = 60;
    h.TolTest = 12.5f;
    ASSERT_TRUE(AppendHistory(run_.History, h));
  }
  // Eta is stored in the record but has no column in the export.
  static std::string Line(int iteration) {
    return std::to_string(iteration) +
           ",0.250000,0.500000,0.750000,-0.500000,60.000000,12.500000\n";
  }
  std::string Export(const std::string& name) {
    // The placeholder text proves that a successful export clears the message.
    std::string msg = "unset";
    EXPECT_TRUE(ExportErrorHistory(run_, dir_.File(name), msg));
    EXPECT_EQ(msg, "");
    EXPECT_NE(run_.History, nullptr);
    return ReadFile(dir_.File(name));
  }
  ScratchDir dir_;
  RunState run_;
};

TEST_F(HistoryExportTest, MidRunExportThenMoreRecordsExportAgain) {
  Append(5);
  Append(10);
  EXPECT_EQ(Export("a.err"), Line(5) + Line(10));
  Append(15);  // the run goes on through the reopened stream
  EXPECT_EQ(Export("b.err"), Line(5) + Line(10) + Line(15));
}

TEST_F(HistoryExportTest, PartlyWrittenLastRecordIsIgnored) {
  Append(5);
  // Six bytes are less than a whole 32-byte record. The length is passed explicitly because the
  // data contains zero bytes.
  std::fwrite("\x0a\0\0\0\0\0", 1, 6, run_.History);
  EXPECT_EQ(Export("a.err"), Line(5));
}

TEST_F(HistoryExportTest, UncreatableFileIsSkippedQuietly) {
  Append(5);
  std::string msg = "unset";
  EXPECT_TRUE(ExportErrorHistory(run_, dir_.File("no/such/dir/a.err"), msg));
  EXPECT_EQ(msg, "");
  // The skipped export must leave the history stream usable, so the run can still append.
  Append(10);
  EXPECT_EQ(Export("b.err"), Line(5) + Line(10));
}

TEST_F(HistoryExportTest, WriteErrorReportsTheMessage) {
  for (int i = 1; i <= 50; ++i) Append(i);
  // Flushing puts all 50 records in the store before the limit applies. The export needs 2991
  // bytes, nine lines of 59 and 41 of 60, so it fails partway.
  std::fflush(run_.History);
  std::string msg;
  bool ok;
  {
    test::FileSizeLimit limit(2000);  // the store (1600 bytes) fits, the export does not
    ok = ExportErrorHistory(run_, dir_.File("a.err"), msg);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(msg, "File Error Writing Error History");
  // A failed export leaves no partial file behind, and the run still gets its history stream back.
  EXPECT_FALSE(test::FileExists(dir_.File("a.err")));
  EXPECT_NE(run_.History, nullptr);
}

}  // namespace
}  // namespace kova
