// The help file format: sections by context number.
#include "platform/HelpFile.h"

#include <sstream>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

// Parses help text into numbered sections and looks them up by number, first from a stream and
// then from a file on disk. Text before the first valid context line belongs to no section.
TEST(HelpFile, SectionsRunToTheNextContextLine) {
  std::istringstream in(
      "Preamble for editors\n"
      "@context 1 Contents  \r\n"
      "\n"
      "Welcome to Kova.\r\n"
      "  Indented line.\n"
      "@@context is not a section line\n"
      "\n"
      "@context 120 Training Window\n"
      "The training window.\n"
      "@contextual 7 not a section\n"
      "@context x Bad number\n"
      "@context -5\n"
      "@context 1 Duplicate\n"
      "ignored\n");
  HelpFile file = ParseHelp(in);
  // The sections are 1, 120 and -5; the second 1 is dropped with its text, so the first one holds.
  ASSERT_EQ(file.sections.size(), 3u);
  const HelpSection* s = file.Find(1);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title, "Contents");
  // Carriage returns and outer blank lines go, indents stay, and @@ at the start of a line gives a
  // plain @.
  EXPECT_EQ(s->text, "Welcome to Kova.\n  Indented line.\n@context is not a section line");
  s = file.Find(120);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->text, "The training window.\n@contextual 7 not a section\n@context x Bad number");
  s = file.Find(-5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title, "");
  EXPECT_EQ(s->text, "");
  EXPECT_EQ(file.Find(2), nullptr);
}

TEST(HelpFile, MissingFileIsReported) {
  test::ScratchDir dir;
  HelpFile file;
  EXPECT_FALSE(ReadHelpFile(dir.File("KOVA.HLP"), &file));
  test::WriteFile(dir.File("KOVA.HLP"), "@context 3 Three\nthree\n");
  // The same path now succeeds, so the earlier failure came from the missing file.
  ASSERT_TRUE(ReadHelpFile(dir.File("KOVA.HLP"), &file));
  ASSERT_NE(file.Find(3), nullptr);
  EXPECT_EQ(file.Find(3)->text, "three");
}

}  // namespace
}  // namespace kova
