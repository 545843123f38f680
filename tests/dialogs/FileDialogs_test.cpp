// The two kinds of file dialog: a save dialog asks before replacing a file, an open dialog takes
// only existing files; both hide the read-only box and want an existing directory.
#include "dialogs/FileDialogs.h"

#include <gtest/gtest.h>

namespace kova {
namespace {

TEST(FileDialogs, SaveAsksBeforeReplacingAndOpenTakesOnlyExistingFiles) {
  for (const bool keepDir : {false, true}) {
    const FileDialogSpec save = SaveDialog("Save Network As...", kNetFilter, keepDir);
    EXPECT_EQ(save.title, "Save Network As...");
    EXPECT_EQ(save.filter, "Kova Files (*.net)|*.net|All Files (*.*)|*.*|");
    EXPECT_TRUE(save.overwritePrompt && save.hideReadOnly && save.pathMustExist);
    EXPECT_FALSE(save.fileMustExist);
    EXPECT_EQ(save.noChangeDir, keepDir);

    const FileDialogSpec open = OpenDialog("Select Target Data", kDataFilter, keepDir);
    EXPECT_EQ(open.filter, "All Files (*.*)|*.*|");
    EXPECT_TRUE(open.fileMustExist && open.hideReadOnly && open.pathMustExist);
    EXPECT_FALSE(open.overwritePrompt);
    EXPECT_EQ(open.noChangeDir, keepDir);
    EXPECT_TRUE(open.initialName.empty() && open.initialDir.empty());
  }
}

}  // namespace
}  // namespace kova
