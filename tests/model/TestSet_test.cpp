// Test-set selection: the fixed methods, saved random selections and their three warnings,
// and the random draw itself.
#include "model/TestSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "model/KovaRandom.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::DataPath;
using test::StringStream;

// Checks how the records of a data set are divided into training and test lists. Counts prepares a
// NetRecord, then BuildPatternSequence fills the lists by a fixed rule, from a selection saved in
// the network file, or through RandomSelection when no usable one is saved. It returns 1 normally
// and 0 when it had to warn through the message. The random draw is seeded from a replaceable
// clock, which these tests tie to g_clockValue, so equal clock values and counts give equal lists.
uint32_t g_clockValue = 1;
uint32_t TestClock() { return g_clockValue; }

// The end is exclusive: Range(3, 10) gives 3 to 9, and equal bounds give an empty list. first must
// not exceed end, because the difference becomes an unsigned size.
std::vector<int32_t> Range(int32_t first, int32_t end) {
  std::vector<int32_t> v(size_t(end - first));
  std::iota(v.begin(), v.end(), first);
  return v;
}

class TestSetTest : public ::testing::Test {
 protected:
  // The value is set back to 1 for each test, since one test changes it and the expected draws
  // belong to clock 1.
  void SetUp() override {
    g_clockValue = 1;
    SetRandomClock(TestClock);
  }
  // The clock setting is global and outlives the fixture, so it is cleared for whatever runs next.
  void TearDown() override { SetRandomClock(nullptr); }

  // In training the records are shared out: 10 with 3 for testing leaves 7 for training. In any
  // other mode both lists cover every record, so testPats is overridden: 4 with 2 becomes 4 and 4.
  static void Counts(NetRecord& net, int runMode, int32_t overMeth, int32_t nPats,
                     int32_t testPats) {
    net.RunMode = runMode;
    net.overMeth = overMeth;
    net.nPats = nPats;
    net.testPats = testPats;
    net.trainPats = runMode == kTrainingMode ? nPats - testPats : nPats;
    if (runMode != kTrainingMode) net.testPats = nPats;
    // -1 is no record number, so an entry the code under test failed to fill shows up in the
    // comparison.
    net.TrainIdx.assign(size_t(net.trainPats), -1);
    net.TestIdx.assign(size_t(net.testPats), -1);
  }
  // The lists a fresh random selection gives for the same counts and clock.
  static void ExpectFreshSelection(const NetRecord& net) {
    // Uses a separate record that has never seen a file, so leftovers of a half-read saved
    // selection in net would make the lists differ.
    NetRecord fresh;
    Counts(fresh, kTrainingMode, kTestRandom, net.nPats, net.testPats);
    RandomSelection(fresh);
    EXPECT_EQ(net.TestIdx, fresh.TestIdx);
    EXPECT_EQ(net.TrainIdx, fresh.TrainIdx);
  }

  NetRecord net_;
  std::string msg_;
};

TEST_F(TestSetTest, FixedMethodsAndRecall) {
  struct Case {
    int runMode;
    int32_t overMeth, nPats, testPats;
    std::vector<int32_t> train, test;
    int32_t overMethAfter;
  };
  const Case cases[] = {
      {kTrainingMode, kTestBeginning, 10, 3, Range(3, 10), {0, 1, 2}, kTestBeginning},
      {kTrainingMode, kTestEnd, 10, 3, Range(0, 7), {7, 8, 9}, kTestEnd},
      {kTrainingMode, 7, 10, 3, Range(0, 7), {7, 8, 9}, kTestEnd},  // unknown: End, stored 2
      {kTrainingMode, -1, 10, 2, Range(0, 8), {8, 9}, kTestEnd},
      {kTrainingMode, kTestNone, 5, 0, Range(0, 5), {}, kTestNone},
      {kTrainingMode, kTestBeginning, 5, 0, Range(0, 5), {}, kTestBeginning},
      {kRecallMode, kTestRandom, 4, 2, Range(0, 4), Range(0, 4), kTestRandom},
  };
  for (const Case& c : cases) {
    Counts(net_, c.runMode, c.overMeth, c.nPats, c.testPats);
    net_.FileName = DataPath("net/testsets/UnknownValue.net");  // never read here
    msg_.clear();
    EXPECT_EQ(BuildPatternSequence(net_, msg_), 1) << c.overMeth;
    // The named file would cause a warning if it were consulted, as the fallback test below shows,
    // so an empty message also proves that it was not.
    EXPECT_EQ(msg_, "");
    EXPECT_EQ(net_.TrainIdx, c.train) << c.overMeth;
    EXPECT_EQ(net_.TestIdx, c.test) << c.overMeth;
    EXPECT_EQ(net_.overMeth, c.overMethAfter);
  }
}

TEST_F(TestSetTest, SavedRandomSelectionIsReadBack) {
  Counts(net_, kTrainingMode, kTestRandom, 10, 3);
  net_.FileName = DataPath("net/testsets/Saved10.net");
  ASSERT_EQ(BuildPatternSequence(net_, msg_), 1) << msg_;
  // Seven training and three test records that together cover 0 to 9 once each.
  EXPECT_EQ(net_.TrainIdx, (std::vector<int32_t>{0, 1, 2, 4, 5, 6, 8}));
  EXPECT_EQ(net_.TestIdx, (std::vector<int32_t>{3, 7, 9}));
}

TEST_F(TestSetTest, UnusableSavedSelectionsFallBackToAFreshOne) {
  struct Case {
    std::string file;
    int32_t nPats;
    int result;
    std::string msg;
  };
  // A file that does not exist counts as nothing saved: result 1 and no message. The other files
  // give 0 and a warning, but the lists are still filled by a fresh draw.
  const Case cases[] = {
      {"net/testsets/Changed100.net", 101, 0, "Train set has changed - resetting test cases!"},
      {"net/testsets/Saved10.net", 11, 0, "Train set has changed - resetting test cases!"},
      {"net/testsets/IndexOutOfRange.net", 10, 0,
       "Test set information invalid - resetting test cases!"},
      {"net/testsets/UnknownValue.net", 10, 0, "Kova setting random test set cases!"},
      {"net/testsets/NoSuchFile.net", 10, 1, ""},
      // A file that opens but cannot be read (a directory here) is said as such.
      {"net/testsets", 10, 0,
       "Cannot read the network file (Is a directory) - resetting test cases!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Counts(net_, kTrainingMode, kTestRandom, c.nPats, 3);
    net_.FileName = DataPath(c.file);
    msg_.clear();
    EXPECT_EQ(BuildPatternSequence(net_, msg_), c.result);
    EXPECT_EQ(msg_, c.msg);
    ExpectFreshSelection(net_);
  }
}

// Sections after a 14-line header, read through the stream form.
TEST_F(TestSetTest, SavedSectionForms) {
  std::string header;
  for (int i = 0; i < 14; ++i) header += "h\n";
  struct Case {
    std::string section;
    int result;
    std::string msg;
    bool stored;
  };
  const std::string changed = "Train set has changed - resetting test cases!";
  const std::string invalid = "Test set information invalid - resetting test cases!";
  // The first three numbers are the total, training and test counts, followed by the two lists;
  // line breaks between them do not matter. "5 2 3" is refused as changed because the record holds
  // 3 training and 2 test patterns. A section that is absent or says COMPUTE leads to a fresh draw
  // without a warning.
  const Case cases[] = {
      {"TESTPATTERNS:READ\r\n5 3 2\r\n0 2 4\r\n1 3\r\n", 1, "", true},
      {"TESTPATTERNS:READ\n5 3 2 0 2 4 1 3\n", 1, "", true},
      {"TESTPATTERNS:COMPUTE\n", 1, "", false},
      {"WEIGHTS:RANDOM\n", 1, "", false},
      {"TESTPATTERNS:\n", 0, "Kova setting random test set cases!", false},
      {"TESTPATTERNS:READ\n5 3\n", 0, changed, false},
      {"TESTPATTERNS:READ\n5 2 3\n0 2 4\n1 3\n", 0, changed, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 2 4\n1\n", 0, invalid, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 -2 4\n1 3\n", 0, invalid, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 2 4\n1 x\n", 0, invalid, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 4 2\n1 3\n", 0, invalid, false},  // not ascending
      {"TESTPATTERNS:READ\n5 3 2\n0 2 4\n3 1\n", 0, invalid, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 2 2\n1 3\n", 0, invalid, false},  // a record twice
      {"TESTPATTERNS:READ\n5 3 2\n0 2 4\n3 3\n", 0, invalid, false},
      {"TESTPATTERNS:READ\n5 3 2\n0 2 4\n2 3\n", 0, invalid, false},  // in both lists
      {"TESTPATTERNS:READ\n5 3 2\n1 2 4\n0 4\n", 0, invalid, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Counts(net_, kTrainingMode, kTestRandom, 5, 2);
    std::FILE* f = StringStream(header + c.section);
    ASSERT_NE(f, nullptr);
    msg_.clear();
    EXPECT_EQ(BuildPatternSequence(net_, f, msg_), c.result);
    // The stream form leaves the file open, so the caller closes it.
    std::fclose(f);
    EXPECT_EQ(msg_, c.msg);
    if (c.stored) {
      EXPECT_EQ(net_.TrainIdx, (std::vector<int32_t>{0, 2, 4}));
      EXPECT_EQ(net_.TestIdx, (std::vector<int32_t>{1, 3}));
    } else {
      ExpectFreshSelection(net_);
    }
  }
}

TEST_F(TestSetTest, RandomSelectionDrawsDistinctRecordsFromTheSeededGenerator) {
  // Clock 1 draws 6 0 2 0 6 7 5 5 8 (mod 10): repeats are drawn again.
  Counts(net_, kTrainingMode, kTestRandom, 10, 6);
  RandomSelection(net_);
  // The distinct draws are 6, 0, 2, 7, 5 and 8, and the list is stored in ascending order; the
  // training list gets the remaining records.
  EXPECT_EQ(net_.TestIdx, (std::vector<int32_t>{0, 2, 5, 6, 7, 8}));
  EXPECT_EQ(net_.TrainIdx, (std::vector<int32_t>{1, 3, 4, 9}));

  std::vector<int32_t> first = net_.TestIdx;
  g_clockValue = 2;  // a load in another second picks another set
  RandomSelection(net_);
  EXPECT_NE(net_.TestIdx, first);
  g_clockValue = 1;
  // Going back to clock 1 must repeat the first set, so nothing of the draw in between may carry
  // over.
  RandomSelection(net_);
  EXPECT_EQ(net_.TestIdx, first);
}

TEST_F(TestSetTest, LargeDataDrawsTestRecordsOnlyFromTheFirst32767) {
  Counts(net_, kTrainingMode, kTestRandom, 50000, 19660);
  RandomSelection(net_);
  ASSERT_EQ(net_.TestIdx.size(), 19660u);
  EXPECT_TRUE(std::is_sorted(net_.TestIdx.begin(), net_.TestIdx.end()));
  // In a sorted list equal values are neighbours, so finding no equal pair means no record was
  // drawn twice.
  EXPECT_EQ(std::adjacent_find(net_.TestIdx.begin(), net_.TestIdx.end()), net_.TestIdx.end());
  EXPECT_GE(net_.TestIdx.front(), 0);
  EXPECT_LE(net_.TestIdx.back(), 32766);
  // 32767 - 19660 = 13107 records not drawn, plus the 17233 from 32767 upwards, make 30340.
  ASSERT_EQ(net_.TrainIdx.size(), 30340u);
  std::vector<int32_t> all = net_.TrainIdx;
  all.insert(all.end(), net_.TestIdx.begin(), net_.TestIdx.end());
  std::sort(all.begin(), all.end());
  // Sorted together, the two lists must give each record exactly once.
  EXPECT_EQ(all, Range(0, 50000));
}

TEST_F(TestSetTest, RequestBeyondTheDrawableRecordsIsCutInsteadOfLoopingForever) {
  Counts(net_, kTrainingMode, kTestRandom, 4, 3);
  // Raised after Counts, so the lists are still sized for 3 and 1. Five distinct records cannot
  // come from four, and drawing repeats again would never end; the selection lowers the request to
  // 4 and resizes both lists.
  net_.testPats = 5;
  RandomSelection(net_);
  EXPECT_EQ(net_.testPats, 4);
  EXPECT_EQ(net_.trainPats, 0);
  EXPECT_EQ(net_.TestIdx, Range(0, 4));
  EXPECT_TRUE(net_.TrainIdx.empty());
}

}  // namespace
}  // namespace kova
