// Data files: record counting, the line-buffer size, reading inputs and targets, labels, and
// every message the measuring and reading passes give.
#include "model/DataFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/LoadSequence.h"
#include "engine/Storage.h"
#include "model/DataFileFixture.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::DataPath;
using test::StringStream;
using test::WriteFile;

class DataFileTest : public test::DataFileFixture {};

TEST_F(DataFileTest, CountsOnlyRecordLinesEndedByALineFeed) {
  struct Case {
    const char* text;
    int32_t records;
  };
  // A line counts when it ends in a line feed and is neither blank nor a comment, but a first line
  // without any number is taken as a header. So x 1 is a record, while x y followed by 1 2 gives 1
  // record, not 2.
  const Case cases[] = {
      {"1 2\n3 4\n5 6", 2},                   // last line without a line feed
      {"# c\n\n  \t\n1 2\n  # c\n3 4\n", 2},  // comments and blank lines
      {"1 2\r\n\r\n3 4\r\n", 2},              // CRLF: the blank CRLF line is blank
      {"\v\f\n1 2\n", 1},                     // vertical tab and form feed are white space
      {"x 1\n", 1},                           // a line with a number is a record
      {"x y\n1 2\n", 1},                      // a first line without one is a header
  };
  for (const Case& c : cases) {
    WriteFile(dir_.File("d.dat"), c.text);
    // Target column 3 is beyond the two fields of these records. Measuring counts lines and leaves
    // missing fields for ReadData to report.
    Files(dir_.File("d.dat"), 1, dir_.File("d.dat"), 3);
    EXPECT_EQ(MeasureDataFiles(net_, msg_), c.records) << c.text;
  }
}

TEST_F(DataFileTest, LineBufferIsTheLongestLineOfBothFilesPlusFive) {
  WriteFile(dir_.File("in.dat"), "# a long comment line\n1 2\n");  // 22 characters with LF
  WriteFile(dir_.File("out.dat"), "1\n");
  Files(dir_.File("in.dat"), 1, dir_.File("out.dat"), 1);
  ASSERT_EQ(MeasureDataFiles(net_, msg_), 1) << msg_;
  // The comment is the longest line although it is no record: 21 characters and the line feed make
  // 22, plus 5 is 27.
  EXPECT_EQ(DataLineBufferSize(), 27);
  WriteFile(dir_.File("out.dat"), "1 2 3 4 5 6 7 8 9 10 11 12 13 14\n");  // 33 characters
  ASSERT_EQ(MeasureDataFiles(net_, msg_), 1) << msg_;
  EXPECT_EQ(DataLineBufferSize(), 38);
}

TEST_F(DataFileTest, MeasuringMessages) {
  const std::string in = DataPath("data/Inputs.dat");
  struct Case {
    std::string pat, targ, msg;
  };
  // OnlyComments.dat serves as both files, so the counts agree at 0 and the comparison lets the
  // load get as far as the no-data message.
  const Case cases[] = {
      {dir_.File("missing.dat"), in,
       "Invalid Input Node Training File - " + dir_.File("missing.dat")},
      {dir_.Path(), in, "Invalid Input Node Training File - " + dir_.Path()},  // unreadable
      {in, dir_.File("missing.dat"), "Invalid Target/Output Node Training File"},
      {in, DataPath("data/TargetsOneMore.dat"),
       "Number Inputs and Targets are Not Equal (" + in + ": 3 records, " +
           DataPath("data/TargetsOneMore.dat") + ": 4)"},
      {DataPath("data/OnlyComments.dat"), DataPath("data/OnlyComments.dat"),
       "No data points found in training data files!"},
  };
  for (const Case& c : cases) {
    Files(c.pat, 1, c.targ, 2);
    msg_.clear();
    EXPECT_EQ(MeasureDataFiles(net_, msg_), 0) << c.msg;
    EXPECT_EQ(msg_, c.msg);
  }
}

TEST_F(DataFileTest, TargetFileIsNotMeasuredWhenNoTargetsAreRead) {
  net_.RecTargets = 0;
  // The missing target file would be refused if it were measured, so the count of 3 shows that it
  // is left alone.
  Files(DataPath("data/Inputs.dat"), 1, dir_.File("missing.dat"), 1);
  EXPECT_EQ(MeasureDataFiles(net_, msg_), 3) << msg_;
}

TEST_F(DataFileTest, LineLengthLimitCountsNeitherLineFeedNorCarriageReturn) {
  const std::string atLimit(kMaxDataLine, '1');
  struct Case {
    std::string text;
    bool ok;
  };
  const Case cases[] = {
      {atLimit + "\n", true},
      {atLimit + "\r\n", true},
      {atLimit + "1\n", false},
      {"1\n" + std::string(2000000, '7') + "\n", false},
      {"1\n# " + std::string(2000000, 'c') + "\n", false},  // comment lines count too
      {"1\n" + std::string(2000000, '7'), false},           // and a last line without LF
  };
  for (const Case& c : cases) {
    WriteFile(dir_.File("in.dat"), c.text);
    Files(dir_.File("in.dat"), 1, dir_.File("in.dat"), 2);
    msg_.clear();
    EXPECT_EQ(MeasureDataFiles(net_, msg_) != 0, c.ok) << c.text.size();
    if (c.ok) {
      // At most the longest permitted text, then CR and LF, then the 5 spare characters:
      // kMaxDataLine + 2 + 5.
      EXPECT_LE(DataLineBufferSize(), kMaxDataLine + 7);
    } else {
      EXPECT_EQ(msg_, "Invalid File Format - Input Training Data File");
    }
  }
  WriteFile(dir_.File("out.dat"), "1\n" + std::string(2000000, '7') + "\n");
  WriteFile(dir_.File("in.dat"), "1\n2\n");
  Files(dir_.File("in.dat"), 1, dir_.File("out.dat"), 1);
  EXPECT_EQ(MeasureDataFiles(net_, msg_), 0);
  EXPECT_EQ(msg_, "Invalid File Format - Target Training Data File");
}

TEST_F(DataFileTest, ReadsInputsTargetsAndLabelsFromOneFile) {
  for (const char* name : {"data/Example.dat", "data/ExampleCrLf.dat"}) {
    SCOPED_TRACE(name);
    // Inputs are columns 2 and 3 and the target is column 4; column 1 is skipped.
    Files(DataPath(name), 2, DataPath(name), 4);
    ASSERT_EQ(Load(), 1) << msg_;
    EXPECT_EQ(net_.nPats, 2);
    EXPECT_EQ(In(0, 0), 2.0f);
    EXPECT_EQ(In(0, 1), 3.0f);
    EXPECT_EQ(In(1, 0), 4.0f);  // the comma-separated record reads the same
    EXPECT_EQ(In(1, 1), 1.5f);
    EXPECT_EQ(Targ(0, 0), 6.0f);
    EXPECT_EQ(Targ(1, 0), 6.0f);
    EXPECT_EQ(net_.InLabelsOK, 1);
    EXPECT_EQ(net_.OutLabelsOK, 1);
    EXPECT_EQ(net_.InLabels, (std::vector<std::string>{"width", "height"}));
    EXPECT_EQ(net_.OutLabels, (std::vector<std::string>{"area"}));
    ReleaseStorage(net_);
  }
}

TEST_F(DataFileTest, TargetsInsideTheInputColumnsAreReadInASecondPass) {
  WriteFile(dir_.File("d.dat"), "# \"a\" \"b\" \"c\"\n1 2 3\n4 5 6\n");
  // Column 2 is both the second input and the target, so a reader that has passed it for the
  // inputs must go back. The 5 of the second record turns up as In(1, 1) and as Targ(1, 0).
  Files(dir_.File("d.dat"), 1, dir_.File("d.dat"), 2);
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(In(1, 0), 4.0f);
  EXPECT_EQ(In(1, 1), 5.0f);
  EXPECT_EQ(Targ(0, 0), 2.0f);
  EXPECT_EQ(Targ(1, 0), 5.0f);
  EXPECT_EQ(net_.OutLabels[0], "b");
  EXPECT_EQ(net_.OutLabelsOK, 1);
}

TEST_F(DataFileTest, FieldsBetweenInputsAndTargetsAreSkippedWhateverTheyHold) {
  // Blanks and commas both split, so column 5 is 7e1tail, read as 7e1 = 70. The line holds numbers
  // and is therefore a record, not a header, despite starting with text.
  WriteFile(dir_.File("d.dat"), "id 1 2 junk:x,7e1tail 9\n");
  Files(dir_.File("d.dat"), 2, dir_.File("d.dat"), 5);
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(In(0, 1), 2.0f);
  EXPECT_EQ(Targ(0, 0), 70.0f);  // the number at the start of its field; the rest ignored
}

TEST_F(DataFileTest, ReadsTargetsFromASeparateFile) {
  Files(DataPath("data/Inputs.dat"), 1, DataPath("data/Targets.dat"), 2);
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(In(2, 1), 0.6f);
  EXPECT_EQ(Targ(0, 0), 10.0f);
  EXPECT_EQ(Targ(2, 0), 30.0f);
  EXPECT_EQ(net_.InLabels, (std::vector<std::string>{"x1", "x2"}));
  EXPECT_EQ(net_.OutLabels[0], "y");
  EXPECT_EQ(net_.InLabelsOK + net_.OutLabelsOK, 2);
}

TEST_F(DataFileTest, NoTargetsAreReadInRecallWithoutATargetFile) {
  net_.RecTargets = 0;
  // The target path does not exist, so opening it in either pass would fail the load. The targets
  // stay 0 and get no label.
  Files(DataPath("data/Inputs.dat"), 1, dir_.File("missing.dat"), 1);
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(In(0, 0), 0.1f);
  EXPECT_EQ(Targ(0, 0), 0.0f);
  EXPECT_EQ(net_.OutLabelsOK, 0);
}

TEST_F(DataFileTest, ShortOrUnreadableRecordsNameTheirRecord) {
  struct Case {
    std::string pat, targ;
    int32_t patCol, targCol, inputs;
    std::string msg;
  };
  const std::string in = DataPath("data/Inputs.dat");
  const std::string short7 = DataPath("data/ShortRecord7.dat");
  const std::string targ2 = DataPath("data/TargetShortRecord2.dat");
  const std::string nul = DataPath("data/NulBytes.dat");
  // The first column a record lacks decides the kind of message. Record 7 of the short file has 2
  // fields: inputs in 2 to 3 lack an input, inputs in 1 to 2 with the target in 3 lack the target.
  // One shared file gives the range over all columns, a separate target file its own, 2 to 2. In
  // the NUL file one input gets past record 2 and fails at 3, while two inputs already fail at 2.
  const Case cases[] = {
      {short7, short7, 2, 3, 2,
       "Insufficient input node data - Data record 7 (" + short7 +
           ": the record has 2 fields, columns 2 to 3 are read)"},
      {short7, short7, 1, 3, 2,
       "Insufficient target node data - Data record 7 (" + short7 +
           ": the record has 2 fields, columns 1 to 3 are read)"},
      {in, targ2, 1, 2, 2,
       "Insufficient target node data - Data record 2 (" + targ2 +
           ": the record has 1 fields, columns 2 to 2 are read)"},
      {nul, in, 1, 1, 1,  // a NUL byte is not white space; the message shows it as "?"
       "Insufficient input node data - Data record 3 (" + nul +
           ", column 1: \"??\" is not a number)"},
      {nul, in, 1, 1, 2,
       "Insufficient input node data - Data record 2 (" + nul +
           ": the record has 1 fields, columns 1 to 2 are read)"},
  };
  for (const Case& c : cases) {
    net_.Layers[0].nUnits = c.inputs;
    Files(c.pat, c.patCol, c.targ, c.targCol);
    msg_.clear();
    EXPECT_EQ(Load(), 0) << c.msg;
    EXPECT_EQ(msg_, c.msg);
    ReleaseStorage(net_);
  }
}

TEST_F(DataFileTest, OnlyDecimalNumbersAreValues) {
  struct Case {
    const char* field;
    bool ok;
    float value;
  };
  // The decimal number at the start of the field is taken and the rest ignored: 0x10 is 0, not 16
  // as strtod would read it, and 1e-3x is 0.001. Also unlike strtod, inf and nan are refused, and
  // so is 1e39, since a float ends near 3.4e38.
  const Case cases[] = {
      {"inf", false, 0},   {"nan", false, 0},       {"-inf", false, 0},
      {"1e39", false, 0},  {"abc", false, 0},       {"0x10", true, 0.0f},
      {"+.5", true, 0.5f}, {"1e-3x", true, 0.001f}, {"-2.5e1", true, -25.0f},
  };
  net_.Layers[0].nUnits = 1;
  for (const Case& c : cases) {
    // The field under test starts record 2, behind a valid first record, hence In(1, 0) below and
    // the record number in the message.
    WriteFile(dir_.File("d.dat"), std::string("0.5 1\n") + c.field + " 1\n");
    Files(dir_.File("d.dat"), 1, dir_.File("d.dat"), 2);
    msg_.clear();
    EXPECT_EQ(Load(), c.ok ? 1 : 0) << c.field;
    if (c.ok) {
      EXPECT_EQ(In(1, 0), c.value) << c.field;
    } else {
      EXPECT_EQ(msg_, "Insufficient input node data - Data record 2 (" + dir_.File("d.dat") +
                          ", column 1: \"" + c.field + "\" is not a number)")
          << c.field;
    }
    ReleaseStorage(net_);
  }
}

TEST_F(DataFileTest, BinaryGarbageIsRefusedWithAMessage) {
  Files(DataPath("data/Garbage.bin"), 1, DataPath("data/Garbage.bin"), 3);
  EXPECT_EQ(Load(), 0);
  EXPECT_EQ(msg_.rfind("Insufficient input node data - Data record ", 0), 0u) << msg_;
}

TEST_F(DataFileTest, FileChangedAfterMeasuringGivesAMessageNotAnOverrun) {
  const std::string path = dir_.File("d.dat");
  WriteFile(path, "1 2 3\n4 5 6\n7 8 9\n");
  Files(path, 1, path, 3);
  // Load would measure again and notice the new contents. Measuring and allocating once, then
  // calling ReadData alone, makes the reader meet a file that no longer fits its sizes.
  net_.nPats = MeasureDataFiles(net_, msg_);
  ASSERT_TRUE(Allocate());
  WriteFile(path, "1 2 3\n4 5 6\n");
  EXPECT_EQ(ReadData(net_, msg_), 0);
  // Storage was made for 3 records and the file now has 2. There is no third line to describe, so
  // the message has no part in brackets.
  EXPECT_EQ(msg_, "Insufficient input node data - Data record 3");
  // The measured lines were 5 characters long, so the second line is now far longer than the line
  // buffer. The reader must report this rather than go on with part of a line.
  WriteFile(path, "1 2 3\n4 5 6 " + std::string(100000, '0') + "\n7 8 9\n");
  EXPECT_EQ(ReadData(net_, msg_), 0);
  EXPECT_EQ(msg_, "Invalid File Format - Input Training Data File");
  std::remove(path.c_str());
  EXPECT_EQ(ReadData(net_, msg_), 0);
  EXPECT_EQ(msg_, "Bad Input Training Data File - " + path);
}

TEST_F(DataFileTest, MissingTargetFileAtReadingTime) {
  const std::string targ = dir_.File("t.dat");
  WriteFile(targ, "1\n2\n3\n");
  Files(DataPath("data/Inputs.dat"), 1, targ, 1);
  net_.nPats = MeasureDataFiles(net_, msg_);
  ASSERT_TRUE(Allocate());
  std::remove(targ.c_str());
  EXPECT_EQ(ReadData(net_, msg_), 0);
  EXPECT_EQ(msg_, "Bad Target Training Data File - " + targ);
}

TEST_F(DataFileTest, ReadingNeedsAMeasuredBufferAndStorage) {
  Files(DataPath("data/Inputs.dat"), 1, DataPath("data/Targets.dat"), 2);
  net_.nPats = MeasureDataFiles(net_, msg_);
  EXPECT_EQ(ReadData(net_, msg_), 0);  // no storage yet
  EXPECT_EQ(msg_, "Invalid or Empty Training Data File");
  ASSERT_TRUE(Allocate());
  // Now the storage is there and the buffer size is gone. The message is the same as before, so
  // msg_ is cleared to prove that it was set again.
  ResetDataLineBufferSize();
  msg_.clear();
  EXPECT_EQ(ReadData(net_, msg_), 0);
  EXPECT_EQ(msg_, "Invalid or Empty Training Data File");
}

TEST_F(DataFileTest, TrainingReadsTrainFilesAndScales) {
  net_.RunMode = kTrainingMode;
  net_.RecTargets = 0;  // training reads targets regardless
  net_.RecallFiles = DataFiles{"", "", 1, 1};
  net_.TrainFiles = DataFiles{DataPath("data/Example.dat"), DataPath("data/Example.dat"), 2, 4};
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(net_.pat_norm, 1);  // raw inputs above 1 switch scaling on
  // The first input holds 2 and 4: its smallest value becomes 0.15 and its largest 0.85. The
  // second holds 3 and 1.5, which gives the InMin and InMax below, so each input has its own
  // range.
  EXPECT_FLOAT_EQ(In(0, 0), 0.15f);
  EXPECT_FLOAT_EQ(In(1, 0), 0.85f);
  EXPECT_EQ(net_.InMin[1], 1.5f);
  EXPECT_EQ(net_.InMax[1], 3.0f);
}

// Label scans of a stream, each from the start of the text.
TEST(DataFileLabels, ScanRules) {
  struct Case {
    const char* text;
    int32_t startCol, want, found;
    std::vector<std::string> labels;
  };
  const std::string thirty(30, 'L');
  // Case keeps a bare pointer, so the text needs a named string that outlives the table. The 30
  // letters are cut to a label of 25.
  const std::string withLong = "# \"" + thirty + "\"\n";
  // Numbering runs through consecutive comment lines: a is 1, b and c are 2 and 3, so startCol 2
  // gives b and c. A blank line after labels ends the scan. A string left open makes the result 0
  // even when a was already found, unless the wanted labels were complete before it, as a and b
  // are before the open c.
  const Case cases[] = {
      {"# \"a\" \"b\"\n1 2\n", 2, 2, 1, {"b"}},
      {"# \"a\" \"b\" \"c\"\n", 1, 2, 2, {"a", "b"}},
      {withLong.c_str(), 1, 1, 1, {std::string(25, 'L')}},
      {"# \"a\"\n# \"b\" \"c\"\n", 2, 2, 2, {"b", "c"}},        // numbered across lines
      {"# \"a\"\n\n  # \"b\"\n", 1, 2, 1, {"a"}},               // stops after a labelled line
      {"# none here\n# \"a\" x \"b\"\n", 1, 2, 2, {"a", "b"}},  // text between strings ignored
      {"1 2\n# \"a\"\n", 1, 1, 0, {}},                          // stops at the first record
      {"# \"a\" \"b\n\"\n", 1, 2, 0, {}},                       // a string may not span lines
      {"# \"a\" \"b", 1, 2, 0, {}},                             // nor run to end of file
      {"# \"a\" \"b\" \"c", 1, 2, 2, {"a", "b"}},               // all found before the break
      {"# \"a\"", 1, 2, 1, {"a"}},
      {"# \"\" \"x y,z\"\n", 1, 2, 2, {"", "x y,z"}},
  };
  for (const Case& c : cases) {
    std::FILE* f = StringStream(c.text);
    ASSERT_NE(f, nullptr);
    std::vector<std::string> labels;
    EXPECT_EQ(ScanLabels(f, c.startCol, c.want, labels), c.found) << c.text;
    labels.resize(c.labels.size());
    if (c.found > 0) {
      EXPECT_EQ(labels, c.labels) << c.text;
    }
    std::fclose(f);
  }
}

TEST_F(DataFileTest, PartialLabelsLeaveTheFlagClear) {
  WriteFile(dir_.File("d.dat"), "# \"a\" \"b\"\n1 2 3\n");
  // The inputs are columns 2 and 3, but only two labels exist. The one found is still stored, so a
  // caller must go by InLabelsOK and not by the text.
  Files(dir_.File("d.dat"), 2, dir_.File("d.dat"), 3);
  ASSERT_EQ(Load(), 1) << msg_;
  EXPECT_EQ(net_.InLabels[0], "b");
  EXPECT_EQ(net_.InLabelsOK, 0);
  EXPECT_EQ(net_.OutLabelsOK, 0);
}

}  // namespace
}  // namespace kova
