// The help viewer: the asked-for section with a link to the contents, a contents page that
// links every section, Escape, a missing file or context, and its place over a modal dialog.
#include "platform/HelpViewer.h"

#include "platform/Application.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

namespace kova {
namespace {

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(path_,
                    "@context 4 Start\nThe start-up window.\n"
                    "@context 39 Recall Setup\nRecall files.\n"
                    "@context 67 Training\nThe training window.\n");
  }
  void TearDown() override { delete CurrentHelpViewer(); }
  test::ScratchDir dir_;
  const std::string path_ = dir_.File("KOVA.HLP");
};

TEST_F(HelpViewerTest, SectionsAndTheContentsLinkEachOther) {
  ShowHelp(path_, 39);
  HelpViewer* v = CurrentHelpViewer();
  ASSERT_NE(v, nullptr);
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->Title(), "Recall Setup");
  EXPECT_TRUE(v->Browser()->toPlainText().contains("Recall files."));
  EXPECT_EQ(v->Links(), QStringList{"#contents"});
  v->FollowLink("#contents");
  EXPECT_EQ(v->Title(), "Contents");
  EXPECT_EQ(v->Links(), (QStringList{"#4", "#39", "#67"}));
  for (const char* title : {"Start", "Recall Setup", "Training"})
    EXPECT_TRUE(v->Browser()->toPlainText().contains(title)) << title;
  v->FollowLink("#67");
  EXPECT_EQ(v->Title(), "Training");

  ShowHelp(path_, 5);  // no such context: a notice that still leads to the contents
  EXPECT_EQ(CurrentHelpViewer(), v);
  EXPECT_EQ(v->Title(), "Help not available");
  EXPECT_EQ(v->Links(), QStringList{"#contents"});
  ShowHelp(dir_.File("missing.hlp"), 4);
  EXPECT_EQ(v->Title(), "Help not available");
  EXPECT_TRUE(v->Browser()->toPlainText().contains("could not be opened"));
}

TEST_F(HelpViewerTest, EscapeClosesTheViewer) {
  ShowHelp(path_, 4);
  HelpViewer* v = CurrentHelpViewer();
  ASSERT_NE(v, nullptr);
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  QTest::keyClick(v->Browser(), Qt::Key_Escape);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CurrentHelpViewer(), nullptr);
}

// Help asked for from a modal dialog opens as that dialog's own window, which the dialog's
// modality does not block, and gets the focus; after the dialog the viewer stands alone again.
TEST_F(HelpViewerTest, OverAModalDialogTheViewerIsTheDialogsWindow) {
  QDialog dialog;
  bool checked = false;
  QTimer::singleShot(0, [&] {
    ShowHelp(path_, 39);
    HelpViewer* v = CurrentHelpViewer();
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parentWidget(), &dialog);
    EXPECT_TRUE(v->isWindow());
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(dialog.isVisible());  // the dialog stays open
    checked = true;
    dialog.reject();
  });
  dialog.exec();
  EXPECT_TRUE(checked);
  ShowHelp(path_, 4);
  ASSERT_NE(CurrentHelpViewer(), nullptr);
  EXPECT_EQ(CurrentHelpViewer()->parentWidget(), nullptr);
  EXPECT_EQ(CurrentHelpViewer()->Title(), "Start");
}

}  // namespace
}  // namespace kova
