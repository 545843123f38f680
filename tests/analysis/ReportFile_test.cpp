// Report files: the fixed-width line writer, reading a record by its number, and saving a report
// as plain text.
#include "analysis/ReportFile.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "model/Paths.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::ScratchDir;

// Writes the lines into a new report file of the given width and returns its path.
std::string MakeReport(int width, const std::vector<std::string>& lines) {
  ReportFile report(width);
  EXPECT_TRUE(report.ok());
  for (const std::string& line : lines) EXPECT_TRUE(report.Line(line));
  EXPECT_TRUE(report.Close());
  return report.Path();
}

TEST(ReportFileTest, WritesFixedWidthRecordsInTheTempDirectory) {
  const std::string path = MakeReport(6, {" ab", " abcdefgh", "", " full!"});
  const std::string dir = TempDir() + "/";
  ASSERT_EQ(path.compare(0, dir.size(), dir), 0) << path;
  EXPECT_EQ(path.compare(dir.size(), 4, "Kova"), 0) << path;
  // Padded to 6, cut at 6, an empty text is six spaces, an exact fit stays as it is.
  EXPECT_EQ(ReadFile(path),
            " ab   "
            " abcde"
            "      "
            " full!");
  std::remove(path.c_str());
}

TEST(ReportFileTest, EachReportGetsItsOwnFile) {
  ReportFile a(10), b(10);
  ASSERT_TRUE(a.ok() && b.ok());
  EXPECT_NE(a.Path(), b.Path());
  a.Close();
  b.Close();
  std::remove(a.Path().c_str());
  std::remove(b.Path().c_str());
}

TEST(ReportFileTest, ReadsRecordsByNumberAndCountsWholeRecords) {
  // A stray partial record at the end does not count as a line.
  std::FILE* f = test::StringStream("line0line1line2li");
  EXPECT_EQ(ReportLineCount(f, 5), 3);
  std::string text;
  EXPECT_TRUE(ReadReportLine(f, 5, 2, 5, &text));
  EXPECT_EQ(text, "line2");
  EXPECT_TRUE(ReadReportLine(f, 5, 0, 4, &text));  // at most maxChars characters
  EXPECT_EQ(text, "line");
  EXPECT_TRUE(ReadReportLine(f, 5, 1, 99, &text));  // never more than one record
  EXPECT_EQ(text, "line1");
  EXPECT_FALSE(ReadReportLine(f, 5, 3, 5, &text));  // the partial record
  EXPECT_FALSE(ReadReportLine(f, 5, -1, 5, &text));
  EXPECT_EQ(ReportLineCount(f, 0), 0);
  std::fclose(f);
}

TEST(ReportFileTest, SavesAsTextWithoutTrailingSpaces) {
  ScratchDir dir;
  const std::string report = MakeReport(8, {" Title", "", "        ", " a  b", " 1234567890", "x"});
  std::FILE* f = std::fopen(report.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  ASSERT_TRUE(SaveReportAsText(f, 8, dir.File("out.txt")));
  // An empty line and a line of spaces both keep one space; inner spaces stay.
  EXPECT_EQ(ReadFile(dir.File("out.txt")), " Title\n \n \n a  b\n 1234567\nx\n");
  // Saving again replaces the file.
  ASSERT_TRUE(SaveReportAsText(f, 8, dir.File("out.txt")));
  EXPECT_EQ(ReadFile(dir.File("out.txt")), " Title\n \n \n a  b\n 1234567\nx\n");
  std::fclose(f);
  std::remove(report.c_str());
}

TEST(ReportFileTest, EmptyReportSavesAnEmptyFile) {
  ScratchDir dir;
  const std::string report = MakeReport(80, {});
  std::FILE* f = std::fopen(report.c_str(), "rb");
  EXPECT_EQ(ReportLineCount(f, 80), 0);
  ASSERT_TRUE(SaveReportAsText(f, 80, dir.File("empty.txt")));
  EXPECT_EQ(ReadFile(dir.File("empty.txt")), "");
  std::fclose(f);
  std::remove(report.c_str());
}

TEST(ReportFileTest, SaveToAnUnwritablePlaceWritesNothing) {
  ScratchDir dir;
  const std::string report = MakeReport(4, {" a"});
  std::FILE* f = std::fopen(report.c_str(), "rb");
  EXPECT_FALSE(SaveReportAsText(f, 4, dir.File("missing/out.txt")));
  EXPECT_FALSE(FileExists(dir.File("missing/out.txt")));
  std::fclose(f);
  std::remove(report.c_str());
}

}  // namespace
}  // namespace kova
