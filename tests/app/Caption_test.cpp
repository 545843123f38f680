// The caption rule for long network paths.
#include "dialogs/Caption.h"

#include <string>

#include <gtest/gtest.h>

namespace kova {
namespace {

// One pixel per character: a caption of n characters is n pixels wide.
int CharCount(const std::string& text, const void*) { return int(text.size()); }

struct CaptionCase {
  const char* path;
  int windowWidth;
  const char* expected;
};

TEST(MakeCaption, ShortensLongPathsByTheirLastSeparator) {
  const CaptionCase cases[] = {
      // Wide enough: the path as given, case kept.
      {"/home/Ann/Nets/XOR.net", 1000, "Kova - /home/Ann/Nets/XOR.net"},
      // Too narrow: first character, "...", the name from its last "/".
      {"/srv/x/n.net", 10, "Kova - /.../n.net"},
      {"nets/deep/b.net", 10, "Kova - n.../b.net"},
      // Names with a drive letter keep it and split at backslashes.
      {"C:\\A\\B\\net1.net", 10, "Kova - C:\\...\\net1.net"},
      // No separator at all: the whole name follows "...".
      {"plain.net", 10, "Kova - p...plain.net"},
      // The untitled network, whatever its case, in any directory.
      {"/home/ann/.config/kova/untitled.ne_", 1000, "Kova - UNTITLED"},
      {"/X/UNTITLED.NE_", 1000, "Kova - UNTITLED"},
  };
  for (const CaptionCase& c : cases) {
    EXPECT_EQ(MakeCaption(c.windowWidth, CharCount, nullptr, "Kova - ", c.path), c.expected)
        << c.path;
  }
}

TEST(MakeCaption, ShortensOnlyWhenWiderThanEightTenthsOfTheWindow) {
  const std::string path = "/a/b/c.net";  // "Kova - /a/b/c.net" is 17 characters
  // 22 * 8 / 10 = 17 (integer): fits exactly; 21 * 8 / 10 = 16: too wide.
  EXPECT_EQ(MakeCaption(22, CharCount, nullptr, "Kova - ", path), "Kova - /a/b/c.net");
  EXPECT_EQ(MakeCaption(21, CharCount, nullptr, "Kova - ", path), "Kova - /.../c.net");
}

}  // namespace
}  // namespace kova
