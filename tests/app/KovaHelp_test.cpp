// KOVA.HLP has a page for every help context the program's windows ask for.
#include <string>

#include <gtest/gtest.h>

#include "platform/HelpFile.h"

namespace kova {
namespace {

TEST(KovaHelpFile, HasAPageForEveryHelpContext) {
  HelpFile help;
  ASSERT_TRUE(ReadHelpFile(std::string(KOVA_TEST_DATA) + "/../../resources/KOVA.HLP", &help));
  for (int context : {4, 13, 25, 39, 40, 61, 62, 63, 64, 65, 67, 70}) {
    const HelpSection* page = help.Find(context);
    ASSERT_NE(page, nullptr) << context;
    EXPECT_FALSE(page->title.empty()) << context;
    EXPECT_GT(page->text.size(), 200u) << context;
  }
}

}  // namespace
}  // namespace kova
