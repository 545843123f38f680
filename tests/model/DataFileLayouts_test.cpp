// Data files as users and scripts write them today: header rows, quoted header fields, empty
// CSV fields, text that is not a number, ragged records, a last line without a line feed and
// CRLF line ends, with the records, labels, messages and warnings each gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/LoadSequence.h"
#include "engine/Storage.h"
#include "model/DataFile.h"
#include "model/DataFileFixture.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::WriteFile;

struct Case {
  const char* name;
  std::string text;
  // Columns count from 1 and the inputs take patCol and patCol + 1. With 2 and 4, the record 7 1 2
  // 3 gives inputs 1 and 2 and target 3.
  int32_t patCol, targCol;          // two inputs, one target, in the same file
  int32_t records;                  // 0: the load is refused with `message`
  std::vector<float> first;         // the first record's inputs and target
  std::vector<std::string> labels;  // input labels then the output label; empty: flags clear
  std::string message;  // the refusal after "Insufficient ...": FILE stands for the file
  std::vector<std::string> warnings;  // FILE stands for the file
};

std::string WithFile(std::string text, const std::string& file) {
  // The search goes on behind the inserted path, so a path that itself holds FILE is not replaced
  // again and the loop ends.
  for (size_t at = text.find("FILE"); at != std::string::npos;
       at = text.find("FILE", at + file.size()))
    text.replace(at, 4, file);
  return text;
}

class DataFileLayoutsTest : public test::DataFileFixture {
 protected:
  // Writes the text to one file that serves for inputs and target, loads it and compares the
  // outcome. The file name is reused, so a case overwrites the data of the one before, and the
  // refused and the loaded path both release the storage so that the next case allocates its own.
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.File("d.dat");
    WriteFile(file, c.text);
    Files(file, c.patCol, file, c.targCol);
    const int ok = Load();
    std::vector<std::string> warnings;
    for (const std::string& w : c.warnings) warnings.push_back(WithFile(w, file));
    // Warnings are taken before the branch because a refused load can leave some too, as the
    // single line without a line feed does. Taking them also empties the list, so none reach the
    // next case.
    EXPECT_EQ(TakeDataWarnings(), warnings);
    if (c.records == 0) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(msg_, WithFile(c.message, file));
      ReleaseStorage(net_);
      return;
    }
    // A failed load must stop here, since the checks below index outputs, targets and labels that
    // a successful load fills. TearDown then releases the storage.
    ASSERT_EQ(ok, 1) << msg_;
    EXPECT_EQ(net_.nPats, c.records);
    EXPECT_EQ((std::vector<float>{net_.Layers[0].Out[0][0], net_.Layers[0].Out[0][1],
                                  net_.Targets[0][0]}),
              c.first);
    if (c.labels.empty()) {
      EXPECT_EQ(net_.InLabelsOK + net_.OutLabelsOK, 0);
    } else {
      EXPECT_EQ(net_.InLabelsOK, 1);
      EXPECT_EQ(net_.OutLabelsOK, 1);
      EXPECT_EQ((std::vector<std::string>{net_.InLabels[0], net_.InLabels[1], net_.OutLabels[0]}),
                c.labels);
    }
    ReleaseStorage(net_);
  }
};

// Which of the two starts a message depends on the column that fails: an input column gives the
// first, the target column the second. The record number follows directly.
const char* const kIn = "Insufficient input node data - Data record ";
const char* const kTarg = "Insufficient target node data - Data record ";

TEST_F(DataFileLayoutsTest, HeadersEmptyFieldsAndReasons) {
  // Copied into strings because + cannot join two character pointers.
  const std::string in = kIn, targ = kTarg;
  const Case cases[] = {
      {"header row", "a,b,c\n1,2,3\n4,5,6\n", 1, 3, 2, {1, 2, 3}, {"a", "b", "c"}, "", {}},
      {"header row after a comment, columns from 2",
       "# made by a script\nid x y z\n7 1 2 3\n",
       2,
       4,
       1,
       {1, 2, 3},
       {"x", "y", "z"},
       "",
       {}},
      {"quoted header fields hold blanks and commas",
       "\"sepal length\",\"a, b\",\"say \"\"hi\"\"\"\n1,2,3\n",
       1,
       3,
       1,
       {1, 2, 3},
       {"sepal length", "a, b", "say \"hi\""},
       "",
       {}},
      {"a label keeps 25 characters",
       "abcdefghijklmnopqrstuvwxyz0123,b,c\n1,2,3\n",
       1,
       3,
       1,
       {1, 2, 3},
       {"abcdefghijklmnopqrstuvwxy", "b", "c"},
       "",
       {}},
      {"quoted labels of a comment line come first",
       "# \"p\" \"q\" \"r\"\na,b,c\n1,2,3\n",
       1,
       3,
       1,
       {1, 2, 3},
       {"p", "q", "r"},
       "",
       {}},
      {"only the first record line can be a header",
       "1,2,3\na,b,c\n",
       1,
       3,
       0,
       {},
       {},
       in + "2 (FILE, column 1: \"a\" is not a number)",
       {}},
      {"a header with too few fields labels nothing", "a\n1,2,3\n", 1, 3, 1, {1, 2, 3}, {}, "", {}},
      {"CRLF header and records",
       "a,b,c\r\n1,2,3\r\n",
       1,
       3,
       1,
       {1, 2, 3},
       {"a", "b", "c"},
       "",
       {}},
      {"empty field in the middle",
       "1,2,3\n7.2,,6.1\n",
       1,
       3,
       0,
       {},
       {},
       in + "2 (FILE, column 2 is empty)",
       {}},
      {"blanks between two commas",
       "1, ,3\n",
       1,
       3,
       0,
       {},
       {},
       in + "1 (FILE, column 2 is empty)",
       {}},
      {"comma first on the line",
       ",1,2,3\n",
       2,
       4,
       0,
       {},
       {},
       in + "1 (FILE, column 1 is empty)",
       {}},
      {"empty target column",
       "1,2,,4\n",
       1,
       3,
       0,
       {},
       {},
       targ + "1 (FILE, column 3 is empty)",
       {}},
      {"empty field after the last column read", "1,2,3,,5\n", 1, 3, 1, {1, 2, 3}, {}, "", {}},
      {"a trailing comma is no empty field", "1,2,3,\n", 1, 3, 1, {1, 2, 3}, {}, "", {}},
      {"NA",
       "1 2 3\nNA 2 3\n",
       1,
       3,
       0,
       {},
       {},
       in + "2 (FILE, column 1: \"NA\" is not a number)",
       {}},
      {"a long text is cut at 20 characters",
       "1 abcdefghijklmnopqrstuvwxyz 3\n",
       1,
       3,
       0,
       {},
       {},
       in + "1 (FILE, column 2: \"abcdefghijklmnopqrst\" is not a number)",
       {}},
      {"a target that is not a number",
       "x,y,z\n1,2,zero\n",
       1,
       3,
       0,
       {},
       {},
       targ + "1 (FILE, column 3: \"zero\" is not a number)",
       {}},
      {"too few fields",
       "1 2 3\n1 2\n",
       1,
       3,
       0,
       {},
       {},
       targ + "2 (FILE: the record has 2 fields, columns 1 to 3 are read)",
       {}},
      {"ragged records warn once",
       "1 2 3\n4 5 6 7\n8 9 10 11 12\n",
       1,
       3,
       3,
       {1, 2, 3},
       {},
       "",
       {"FILE: record 2 has 4 fields where record 1 has 3"}},
      {"empty fields count as fields",
       "1,2,3,,\n4,5,6\n",
       1,
       3,
       2,
       {1, 2, 3},
       {},
       "",
       {"FILE: record 2 has 3 fields where record 1 has 4"}},
      {"no final line feed",
       "a b c\n1 2 3\n4 5 6",
       1,
       3,
       1,
       {1, 2, 3},
       {"a", "b", "c"},
       "",
       {"FILE: the last line has no line feed and is not read"}},
      {"a final comment without a line feed is no loss",
       "1 2 3\n# end",
       1,
       3,
       1,
       {1, 2, 3},
       {},
       "",
       {}},
      {"a single line without a line feed",
       "1 2 3",
       1,
       3,
       0,
       {},
       {},
       "No data points found in training data files!",
       {"FILE: the last line has no line feed and is not read"}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(DataFileLayoutsTest, EachFileHasItsOwnHeaderAndWarnings) {
  const std::string in = dir_.File("in.dat"), targ = dir_.File("targ.dat");
  // The header takes the first line and 5,6 has no line feed, which leaves 2 records. The target
  // file also has 2 after its header; unequal counts would be refused by the measuring pass.
  WriteFile(in, "x,y\n1,2\n3,4\n5,6");
  WriteFile(targ, "\"z value\"\n0.5\n0.25 9\n");
  net_.ActiveFiles() = DataFiles{in, targ, 1, 1};
  std::string msg;
  // The same steps as the fixture's Load, in the order they depend on each other: the count from
  // measuring sizes the storage, and reading fills it.
  net_.nPats = MeasureDataFiles(net_, msg);
  ASSERT_EQ(net_.nPats, 2) << msg;
  net_.trainPats = net_.testPats = net_.nPats;
  ASSERT_EQ(AllocateStorage(net_), 1);
  ASSERT_EQ(ReadData(net_, msg), 1) << msg;
  // One list collects the warnings of both files, the input file's first, each starting with its
  // own path.
  EXPECT_EQ(TakeDataWarnings(),
            (std::vector<std::string>{in + ": the last line has no line feed and is not read",
                                      targ + ": record 2 has 2 fields where record 1 has 1"}));
  // The extra field 9 in this record causes only the warning; column 1 is still read.
  EXPECT_EQ(net_.Targets[1][0], 0.25f);
  EXPECT_EQ(net_.InLabels[1], "y");
  EXPECT_EQ(net_.OutLabels[0], "z value");
  EXPECT_EQ(net_.OutLabelsOK, 1);
  EXPECT_TRUE(TakeDataWarnings().empty());  // handed over once
}

}  // namespace
}  // namespace kova
