// The AutoSave store: appending snapshots, listing them and writing one out.
#include "model/AutoSave.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/Storage.h"
#include "model/NetFile.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::FileSizeLimit;
using test::ReadFile;
using test::WriteFile;

// A 2-2-1 network with storage; SetWeights gives every weight one value.
class AutoSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The layer count and unit counts come before AllocateStorage, which is given nothing but the
    // network and so has only these sizes to go by.
    net_.nLayers = 3;
    net_.Layers[0].nUnits = 2;
    net_.Layers[1].nUnits = 2;
    net_.Layers[2].nUnits = 1;
    ASSERT_EQ(AllocateStorage(net_), 1);
    // The index k runs up to and including the unit count of the layer below, so a unit fed by 2
    // units has 3 weights, the last one beyond those of its inputs. Snapshot fills W over the same
    // range.
    for (int l = 1; l < 3; ++l)
      for (int j = 0; j < net_.Layers[l].nUnits; ++j)
        for (int k = 0; k <= net_.Layers[l - 1].nUnits; ++k) net_.Layers[l].Mask[j][k] = 1;
    store_ = dir_.File("store");
    // The store has to exist, even if empty: ListSnapshots gives an empty list for an empty store
    // but fails on a missing one.
    WriteFile(store_, "");
  }

  // Appends a snapshot at iteration with every weight set to w; returns the network's text.
  std::string Snapshot(int32_t iteration, float w) {
    net_.Iteration = iteration;
    for (int l = 1; l < 3; ++l)
      for (int j = 0; j < net_.Layers[l].nUnits; ++j)
        for (int k = 0; k <= net_.Layers[l - 1].nUnits; ++k) net_.Layers[l].W[j][k] = w;
    std::string text;
    // A limit of SIZE_MAX is never reached, so this stream just collects the output in text. It is
    // closed before text is returned, since stdio may hold back bytes until then.
    std::FILE* f = test::FailingStream(SIZE_MAX, &text);
    EXPECT_TRUE(WriteNetwork(f, net_));
    std::fclose(f);
    EXPECT_TRUE(AppendSnapshot(store_, net_));
    return text;
  }

  std::vector<std::string> List() {
    std::vector<std::string> iterations;
    std::string msg;
    EXPECT_TRUE(ListSnapshots(store_, iterations, msg)) << msg;
    return iterations;
  }

  test::ScratchDir dir_;
  // Snapshot leaves its iteration and weights in here, so a later direct AppendSnapshot starts
  // from those of the last call.
  NetRecord net_;
  std::string store_;
};

TEST_F(AutoSaveTest, ChosenSnapshotIsWrittenAsANetworkFile) {
  EXPECT_TRUE(List().empty());  // as with AutoSave off
  const std::string at5 = Snapshot(5, 0.25f);
  const std::string at50 = Snapshot(50, -0.5f);
  // A snapshot is its iteration line followed directly by the bytes WriteNetwork produces, with no
  // separator before the next one.
  EXPECT_EQ(ReadFile(store_), "ITERATION 5\n" + at5 + "ITERATION 50\n" + at50);
  EXPECT_EQ(List(), (std::vector<std::string>{"5", "50"}));

  std::string msg;
  const std::string out = dir_.File("chosen.net");
  ASSERT_TRUE(CopySnapshot(store_, 5, out, msg)) << msg;
  EXPECT_EQ(ReadFile(out), at5);
  // Copying to the same path again must replace the earlier file completely, with nothing of
  // iteration 5 left behind.
  ASSERT_TRUE(CopySnapshot(store_, 50, out, msg)) << msg;
  EXPECT_EQ(ReadFile(out), at50);

  NetRecord back;
  std::FILE* f = std::fopen(out.c_str(), "r");
  // The three reads share one stream position: header, then the section title, then the first line
  // of weights, which holds 2 + 1 values.
  ASSERT_EQ(ReadHeader(back, f, msg), 1) << msg;
  EXPECT_EQ(FindSection(f, "WEIGHTS:"), "READ");
  char line[64];
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  EXPECT_STREQ(line, "-0.5 -0.5 -0.5\n");
  std::fclose(f);
}

TEST_F(AutoSaveTest, NamesThatLookLikeIterationLinesDoNotSplitASnapshot) {
  net_.NetName = "ITERATION 7";
  net_.TrainFiles.PatName = "ITERATIONS.dat";
  const std::string at5 = Snapshot(5, 1.0f);
  Snapshot(6, 2.0f);
  EXPECT_EQ(List(), (std::vector<std::string>{"5", "6"}));
  std::string msg;
  ASSERT_TRUE(CopySnapshot(store_, 5, dir_.File("out.net"), msg)) << msg;
  EXPECT_EQ(ReadFile(dir_.File("out.net")), at5);
  // The 7 occurs only in the network's name, so it must not be found as a snapshot.
  EXPECT_FALSE(CopySnapshot(store_, 7, dir_.File("seven.net"), msg));
}

TEST_F(AutoSaveTest, NothingIsWrittenUnlessASnapshotIsCopied) {
  Snapshot(5, 1.0f);
  Snapshot(50, 2.0f);
  const std::string out = dir_.File("out.net");
  WriteFile(out, "keep");
  std::string msg = "stale";
  // Neither 0 nor -5 was stored, 7 lies between the two snapshots, and 500 begins with the digits
  // of both 5 and 50, so a prefix match would wrongly accept it. An absent snapshot clears the
  // message, which tells it apart from a file error.
  for (int32_t n : {0, -5, 7, 500}) {
    EXPECT_FALSE(CopySnapshot(store_, n, out, msg)) << n;
    EXPECT_EQ(msg, "") << n;
  }
  EXPECT_EQ(ReadFile(out), "keep");

  EXPECT_FALSE(CopySnapshot(dir_.File("nostore"), 5, out, msg));
  EXPECT_EQ(msg, "AutoSave File Not Found");
  // The old entry shows that the list is emptied even when the store cannot be opened.
  std::vector<std::string> iterations{"x"};
  EXPECT_FALSE(ListSnapshots(dir_.File("nostore"), iterations, msg));
  EXPECT_EQ(msg, "AutoSave File Not Found");
  EXPECT_TRUE(iterations.empty());

  EXPECT_FALSE(CopySnapshot(store_, 5, dir_.File("nodir/out.net"), msg));
  EXPECT_EQ(msg, "Error Writing Network File");
  {
    FileSizeLimit limit(100);  // the write fails part-way
    EXPECT_FALSE(CopySnapshot(store_, 5, out, msg));
  }
  EXPECT_EQ(msg, "Error Writing Network File");
  // The old contents survive a write that fails part-way, so the target must not be truncated
  // before the new text is complete.
  EXPECT_EQ(ReadFile(out), "keep");
}

// A store cut short at any byte: each snapshot is written whole or refused with a message naming
// its iteration, and a refused one writes nothing.
TEST_F(AutoSaveTest, ASnapshotCutShortIsRefused) {
  const std::string at5 = Snapshot(5, 1.0f);
  const std::string at50 = Snapshot(50, 2.0f);
  const std::string whole = ReadFile(store_);
  const std::string out = dir_.File("out.net");
  // The range takes in both ends: an empty store at 0 and the uncut one at whole.size().
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    WriteFile(store_, whole.substr(0, cut));
    for (const auto& [n, text] : {std::pair<int32_t, std::string>{5, at5}, {50, at50}}) {
      // The file is reset for each copy, so a result left by an earlier round cannot pass for this
      // one.
      WriteFile(out, "old\n");
      std::string msg;
      if (CopySnapshot(store_, n, out, msg)) {
        EXPECT_EQ(ReadFile(out), text) << "cut at " << cut << ", iteration " << n;
        continue;
      }
      EXPECT_EQ(ReadFile(out), "old\n") << cut;
      // Cut before its "ITERATION" line ends, the store holds no such snapshot.
      if (!msg.empty()) {
        EXPECT_EQ(msg, "The AutoSave snapshot of iteration " + std::to_string(n) +
                           " is not complete (the store was cut short) - nothing was written");
      }
    }
    std::string msg;
    // The first snapshot is whole once its last line is, whatever of the second follows.
    const bool firstWhole = cut >= 12 + at5.size();  // "ITERATION 5\n" and the snapshot
    EXPECT_EQ(CopySnapshot(store_, 5, out, msg), firstWhole) << cut << " " << msg;
    // Nothing follows the second snapshot, so losing even its final byte must make it refused.
    EXPECT_EQ(CopySnapshot(store_, 50, out, msg), cut == whole.size()) << cut;
  }
}

TEST_F(AutoSaveTest, FailedAppendLeavesTheStoreAsItWas) {
  Snapshot(5, 1.0f);
  const std::string before = ReadFile(store_);
  {
    // The store may grow by 100 bytes, less than a snapshot needs, so the append fails after it
    // could have written some of it. Those bytes must be gone again afterwards.
    FileSizeLimit limit(before.size() + 100);
    net_.Iteration = 10;
    EXPECT_FALSE(AppendSnapshot(store_, net_));
  }
  EXPECT_EQ(ReadFile(store_), before);
  // Once the limit is lifted, the next append must follow snapshot 5 directly, with no trace of
  // iteration 10 in the list.
  Snapshot(15, 2.0f);
  EXPECT_EQ(List(), (std::vector<std::string>{"5", "15"}));
  EXPECT_FALSE(AppendSnapshot(dir_.File("nodir/store"), net_));
}

}  // namespace
}  // namespace kova
