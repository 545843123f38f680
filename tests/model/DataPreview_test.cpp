// The data preview: labels and the first records as the data reader sees them, and why a file
// shows none.
#include "model/DataPreview.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kova {
namespace {

using Fields = std::vector<std::string>;

TEST(DataPreview, LabelsAndTheFirstRecordsSplitAtBlanksAndCommas) {
  test::ScratchDir dir;
  // The quoted strings of the first comment lines become labels; "later" stands after a blank line
  // and is left out.
  std::string text = "# iris\n# \"id\" \"sepal length\" \"width\"\n\n  # \"later\"\n";
  for (int i = 1; i <= 12; ++i)
    text += std::to_string(i) + ", 5." + std::to_string(i) + "\t3.5,,x\n";
  text += "99 no line feed";
  test::WriteFile(dir.File("d.dat"), text);
  DataPreview p;
  std::string why;
  ASSERT_TRUE(ReadDataPreview(dir.File("d.dat"), 10, &p, &why)) << why;
  EXPECT_EQ(p.labels, (Fields{"id", "sepal length", "width"}));
  ASSERT_EQ(p.records.size(), 10u);
  // The first record line is 1, 5.1, a tab and 3.5,,x. A run of blanks and commas acts as one
  // separator here, so the doubled comma gives no empty field and 4 columns remain.
  EXPECT_EQ(p.records[0], (Fields{"1", "5.1", "3.5", "x"}));
  EXPECT_EQ(p.records[9][0], "10");
  EXPECT_EQ(p.columns, 4);

  // Fewer records than asked for; the last line without a line feed is none.
  ASSERT_TRUE(ReadDataPreview(dir.File("d.dat"), 20, &p, &why));
  // All 12 complete lines and not 22: the second call replaces what p held.
  EXPECT_EQ(p.records.size(), 12u);
}

TEST(DataPreview, SaysWhyAFileShowsNothing) {
  test::ScratchDir dir;
  test::WriteFile(dir.File("comments.dat"), "# \"a\"\n\n# only\n");
  test::WriteFile(dir.File("long.dat"), "1 2\n" + std::string(1000001, '7') + "\n");
  // A plain open of a FIFO for reading waits until something opens it for writing, so the preview
  // has to recognise it beforehand, or this test would hang.
  ASSERT_EQ(::mkfifo(dir.File("fifo").c_str(), 0600), 0);
  const struct {
    std::string path, why;
  } cases[] = {
      {"", "No data file chosen"},
      {dir.File("gone.dat"), "Cannot open " + dir.File("gone.dat") + ": No such file or directory"},
      {dir.Path(), dir.Path() + " is a folder, not a data file"},
      {dir.File("fifo"), dir.File("fifo") + " is not a plain file: no preview"},
      {dir.File("comments.dat"),
       "No records in " + dir.File("comments.dat") + ": only comments and blank lines"},
      {dir.File("long.dat"), "Line 2 is longer than 999999 characters"},
  };
  for (const auto& c : cases) {
    DataPreview p;
    std::string why;
    EXPECT_FALSE(ReadDataPreview(c.path, 10, &p, &why)) << c.path;
    EXPECT_EQ(why, c.why);
    // This holds for long.dat too, although its first line is a good record: a refusal hands back
    // no partial preview.
    EXPECT_TRUE(p.records.empty());
  }
}

}  // namespace
}  // namespace kova
