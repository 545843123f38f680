// The start-up dialog: opening network files (versions, refusals, Trained), New, Open..., Run
// and its messages, About; and the splash window's picture with its margin.
#include "app/TMain.h"

#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QListWidget>
#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/AppFixture.h"
#include "model/ProgramPaths.h"
#include "platform/Frame.h"
#include "platform/HelpViewer.h"
#include "resources/Ids.h"
#include "resources/Resources.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::WriteFile;

// Tests the start-up dialog in two ways: a bare TMain on which OpenNetworkFile is called directly,
// and a framed one from Show() whose controls are pressed as a user would. Both work on the shared
// net_ record, which the dialog holds by pointer, so a test sets net_ before creating the dialog
// and reads the outcome there afterwards. File choices, nested dialogs and messages run through
// ui_, whose answers are queued before the press that needs them and whose log shows what came up
// and in which order. The splash test at the end stands alone, without this fixture.
class StartupDialog : public test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    // Registered before a dialog is built; the splash test, having no fixture, makes the same call
    // itself.
    res::RegisterAll();
    SettleProgramPaths(argv0_, "");
  }
  // The dialog as the application shows it: the client of a frame that carries its caption.
  TMain& Show() {
    auto dlg = std::make_unique<TMain>(&net_);
    // Taken before the move below empties dlg. The frame owns the dialog from then on, so the
    // reference Show() returns is good only as long as frame_ lives.
    TMain* d = dlg.get();
    frame_ = std::make_unique<FrameWindow>(nullptr, "", std::move(dlg), true);
    // The frame needs its client at construction, so the dialog can be told of its frame only
    // afterwards.
    d->AttachFrame(frame_.get());
    frame_->Create();
    return *d;
  }
  std::string Network(const std::string& name, const std::string& text) {
    const std::string path = scratch_.File(name);
    WriteFile(path, text);
    return path;
  }

  ScriptedInteraction ui_;
  // Declared before frame_ and so destroyed after it: the dialog inside the frame points to this
  // record.
  NetRecord net_;
  std::unique_ptr<FrameWindow> frame_;
};

TEST_F(StartupDialog, OpenNetworkFileTakesTheVersionFromTheFirstLine) {
  struct Case {
    const char* firstLine;
    bool accepted;
    int version;
  };
  // V1 and V1.0 give 0, V1.5 gives 1, and V2.0 and V2.1 both give 2, even with text after the
  // number. The prefix is case-sensitive. In the refused rows the version is only a filler that is
  // not checked.
  const Case cases[] = {
      {"KOVAV1.0", true, 0}, {"KOVAV1.5", true, 1},  {"KOVAV1", true, 0},
      {"KOVAV2.0", true, 2}, {"KOVAV2.1", true, 2},  {"KOVAV2.1 trailing", true, 2},
      {"KOVAV3", false, 0},  {"kovav2.1", false, 0}, {"", false, 0},
  };
  TMain dlg(&net_);
  for (const Case& c : cases) {
    ui_.ClearLog();
    const std::string path = Network("v.net", std::string(c.firstLine) + "\nNAME\n");
    // Values that no row expects: an accepted file has to replace both, while a refused one has to
    // leave the name alone.
    net_.FileName = "before";
    net_.Version = 9;
    EXPECT_EQ(dlg.OpenNetworkFile(path), c.accepted) << c.firstLine;
    if (c.accepted) {
      EXPECT_EQ(net_.Version, c.version) << c.firstLine;
      EXPECT_EQ(net_.FileName, path);
      EXPECT_TRUE(ui_.Messages().empty());
    } else {
      EXPECT_EQ(net_.FileName, "before");
      ASSERT_EQ(ui_.Messages().size(), 1u) << c.firstLine;
      EXPECT_EQ(ui_.Last().text, "Not a valid Kova Network Definition File!");
      EXPECT_EQ(ui_.Last().caption, path);
      EXPECT_EQ(ui_.Last().icon, Icon::Exclamation);
      EXPECT_EQ(ui_.Last().buttons, Buttons::Ok);
    }
  }
}

TEST_F(StartupDialog, OpenNetworkFileMissingFileAndUntitledName) {
  TMain dlg(&net_);
  const std::string missing = scratch_.File("nope.net");
  EXPECT_FALSE(dlg.OpenNetworkFile(missing));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "File Not Found!");
  EXPECT_EQ(ui_.Last().caption, missing);

  // The untitled network is refused silently, whatever the case of its name.
  ui_.ClearLog();
  // The first line is a valid one, so only the file's name can be the reason for the refusal.
  const std::string untitled = Network("Untitled.NE_", "KOVAV2.1\n");
  EXPECT_FALSE(dlg.OpenNetworkFile(untitled));
  EXPECT_TRUE(ui_.Log().empty());
}

TEST_F(StartupDialog, OpenNetworkFileFollowsTheFileAndNotesStoredWeights) {
  std::filesystem::create_directories(scratch_.File("sub"));
  // Resolved, because current_path() reports the directory without links and is compared as text
  // below.
  const std::string sub = std::filesystem::canonical(scratch_.File("sub")).string();
  TMain dlg(&net_);
  const std::string trained = Network("sub/t.net", "KOVAV2.1\nx\nWEIGHTS:READ\n1 2\n");
  ASSERT_TRUE(dlg.OpenNetworkFile(trained));
  // Comes from the WEIGHTS:READ line; the random network below has WEIGHTS:RANDOM and gives 0.
  EXPECT_EQ(dlg.Trained, 1);
  // Opening a file also moves the working directory to the file's folder.
  EXPECT_EQ(std::filesystem::current_path().string(), sub);

  const std::string random = Network("sub/r.net", "KOVAV2.1\nx\nWEIGHTS:RANDOM\n");
  ASSERT_TRUE(dlg.OpenNetworkFile(random));
  // Back to 0: the result of the file opened before is not carried over.
  EXPECT_EQ(dlg.Trained, 0);

  // A relative name is kept as a full path, so it still names the file after the change of
  // directory.
  ASSERT_TRUE(dlg.OpenNetworkFile("t.net"));
  EXPECT_EQ(net_.FileName, sub + "/t.net");
  EXPECT_EQ(dlg.Trained, 1);
}

TEST_F(StartupDialog, NewDeletesTheUntitledNetworkAndOpensTrainingSetup) {
  const std::string untitled = UntitledNetworkPath();
  WriteFile(untitled, "KOVAV2.1\nold untitled network\n");
  // Set before Show(), since the dialog takes up the named network as it is created. It is a
  // trained one, so Trained has to drop to 0 when New is pressed.
  net_.FileName = Network("t.net", "KOVAV2.1\nx\nWEIGHTS:READ\n");
  TMain& dlg = Show();
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", net_.FileName)) << frame_->Caption();
  std::string setupName;
  // Runs while the press of New is still under way, with the setup dialog open; the captured name
  // is checked once that press returns.
  ui_.AnswerDialog([&](Dialog& setup) {
    setupName = setup.Template().name;
    setup.Press(IDCANCEL);
  });
  // Recall is chosen first, so that the switch to training made by New can be seen.
  dlg.Press(kCtlStartRecallMode);
  dlg.Press(kCtlStartNew);
  EXPECT_EQ(setupName, "TSETUP_DLG");
  EXPECT_EQ(net_.FileName, untitled);
  EXPECT_EQ(frame_->Caption(), "Kova - UNTITLED");
  EXPECT_EQ(net_.RunMode, kTrainingMode);
  EXPECT_EQ(net_.RecTargets, 1);
  EXPECT_EQ(dlg.Trained, 0);
  EXPECT_TRUE(dlg.IsItemChecked(kCtlStartTrainMode));
  EXPECT_EQ(dlg.RunRequested, 0);  // cancelled setup: nothing to load
  // The old file is gone; the setup dialog wrote the new-network template in its place.
  ASSERT_TRUE(FileExists(untitled));
  EXPECT_EQ(test::ReadFile(untitled).find("old untitled network"), std::string::npos);
  EXPECT_TRUE(ui_.Messages().empty());
}

TEST_F(StartupDialog, SetupOkRequestsTheRun) {
  TMain& dlg = Show();
  ui_.AnswerDialog([](Dialog& setup) { setup.Press(IDOK); });
  dlg.Press(kCtlStartRun);
  // OK in the setup only raises the request. The load belongs to the application, at its idle
  // time, so nothing is loaded here.
  EXPECT_EQ(dlg.RunRequested, 1);
  EXPECT_EQ(net_.RunMode, kTrainingMode);
}

TEST_F(StartupDialog, OpenUsesTheNetworkFileDialogAndFallsBackToNew) {
  TMain& dlg = Show();
  const std::string good = Network("good.net", "KOVAV2.1\nx\n");
  ui_.AnswerFile(good);
  dlg.Press(kCtlStartOpen);
  ASSERT_FALSE(ui_.Log().empty());
  EXPECT_EQ(ui_.Log()[0].kind, "open");
  EXPECT_EQ(ui_.Log()[0].text, "Open Kova Network");
  // For a file dialog the log keeps the title as text and the filter as caption, in pairs of label
  // and pattern.
  EXPECT_EQ(ui_.Log()[0].caption, "Kova Files (*.net)|*.net|All Files (*.*)|*.*|");
  EXPECT_EQ(net_.FileName, good);
  EXPECT_TRUE(test::CaptionShows(frame_->Caption(), "Kova - ", good)) << frame_->Caption();
  EXPECT_EQ(dlg.FocusedItem(), kCtlStartOpen);

  // Choosing the untitled network starts a new one with Training Setup, without a message.
  ui_.ClearLog();
  ui_.AnswerFile(UntitledNetworkPath());
  ui_.AnswerDialog([](Dialog& setup) { setup.Press(IDCANCEL); });
  dlg.Press(kCtlStartOpen);
  // The file dialog and the setup, with no message between them.
  ASSERT_EQ(ui_.Log().size(), 2u);
  EXPECT_EQ(ui_.Log()[1].kind, "dialog");
  EXPECT_EQ(ui_.Log()[1].caption, "TSETUP_DLG");
  EXPECT_EQ(frame_->Caption(), "Kova - UNTITLED");

  // A refused file: its message, then the same new network.
  ui_.ClearLog();
  ui_.AnswerFile(Network("bad.net", "hello\n"));
  dlg.Press(kCtlStartOpen);
  // The file dialog, the refusal and the setup. No answer was queued for the setup this time; it
  // is only checked that it came up.
  ASSERT_EQ(ui_.Log().size(), 3u);
  EXPECT_EQ(ui_.Log()[1].text, "Not a valid Kova Network Definition File!");
  EXPECT_EQ(ui_.Log()[2].caption, "TSETUP_DLG");

  // Cancelled: nothing changes.
  ui_.ClearLog();
  // With no file queued, the file dialog counts as cancelled.
  dlg.Press(kCtlStartOpen);
  EXPECT_EQ(ui_.Log().size(), 1u);
  EXPECT_EQ(frame_->Caption(), "Kova - UNTITLED");
}

TEST_F(StartupDialog, RecallNeedsAStoredWeightsSection) {
  net_.FileName = Network("r.net", "KOVAV2.1\nx\nWEIGHTS:RANDOM\n");
  TMain& dlg = Show();
  dlg.Press(kCtlStartRecallMode);
  dlg.Press(kCtlStartRun);
  // The message is the only entry, so the recall data dialog did not come up.
  ASSERT_EQ(ui_.Log().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "Untrained Networks Cannot be used for Recall!");
  EXPECT_EQ(ui_.Last().caption, "Selection Error");
  EXPECT_EQ(ui_.Last().icon, Icon::Exclamation);
  EXPECT_NE(net_.RunMode, kRecallMode);

  ui_.ClearLog();
  ui_.AnswerFile(CopyFixture("load/Trained.net", "t.net"));
  dlg.Press(kCtlStartOpen);
  dlg.Press(kCtlStartRecallMode);
  dlg.Press(kCtlStartRun);
  // The file dialog, then the recall data dialog; no message this time, as the fixture network is
  // trained.
  ASSERT_EQ(ui_.Log().size(), 2u);
  EXPECT_EQ(ui_.Last().kind, "dialog");
  EXPECT_EQ(ui_.Last().caption, "RDATA_DLG");
  EXPECT_EQ(net_.RunMode, kRecallMode);
}

TEST_F(StartupDialog, RunWithNoModeSelectedAsksForOne) {
  TMain& dlg = Show();
  dlg.CheckItem(kCtlStartTrainMode, false);
  dlg.CheckItem(kCtlStartRecallMode, false);
  // A radio group that refuses to be cleared makes the state under test unreachable, so the test
  // is skipped instead of failed.
  if (dlg.IsItemChecked(kCtlStartTrainMode) || dlg.IsItemChecked(kCtlStartRecallMode)) {
    GTEST_SKIP() << "the radio group keeps one button selected";
  }
  dlg.Press(kCtlStartRun);
  ASSERT_EQ(ui_.Log().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "Select Recall or Training Execution Mode!");
  EXPECT_EQ(ui_.Last().caption, "Select Mode");
}

TEST_F(StartupDialog, RefusedNetworkFromBeforeGivesWayToANewOne) {
  net_.FileName = Network("notes.txt", "not a network\n");
  // The constructor itself tries the network named in the record: the message is there before any
  // control is pressed, and the untitled name has taken the place of the refused one.
  TMain dlg(&net_);
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "Not a valid Kova Network Definition File!");
  EXPECT_EQ(net_.FileName, UntitledNetworkPath());
}

TEST_F(StartupDialog, AboutShowsTheAboutBox) {
  TMain& dlg = Show();
  std::string title;
  ui_.AnswerDialog([&](Dialog& about) {
    title = about.Template().title;
    about.Press(IDOK);
  });
  dlg.Press(kCtlStartAbout);
  // For a dialog the log's caption is the template's name, so the window title has to be fetched
  // in the answer above, while the box is open.
  ASSERT_EQ(ui_.Log().size(), 1u);
  EXPECT_EQ(ui_.Last().caption, "ABOUT_DLG");
  EXPECT_EQ(title, "Kova for Linux");
}

// The recent networks: listed newest first; a click or Return chooses one as Open... would,
// one that no longer opens is reported and dropped, and Open... puts its file at the top.
TEST_F(StartupDialog, RecentNetworksAreChosenWithOneClickOrTheKeyboard) {
  const std::string a = Network("a.net", "KOVAV2.1\nA\n"), b = Network("b.net", "KOVAV2.1\nB\n");
  const std::string gone = scratch_.File("gone.net");
  // Filled before Show(), because the dialog lists these when it is created. The file gone.net is
  // never written.
  ThisProgram().RecentNetworks = {a, gone, b};
  TMain& dlg = Show();
  frame_->Show();
  auto* list = dlg.Widget()->findChild<QListWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(dlg.ListCount(kCtlStartRecent), 3);
  EXPECT_EQ(dlg.ListString(kCtlStartRecent, 0), TMain::RecentEntryText(a));
  // The file name comes first, then its folder, so long paths do not hide the name.
  EXPECT_EQ(TMain::RecentEntryText("/srv/nets/x.net"), "x.net - /srv/nets");

  // One click.
  emit list->itemClicked(list->item(2));  // no selection yet: nothing happens
  list->setCurrentRow(2);
  emit list->itemClicked(list->item(2));
  EXPECT_EQ(net_.FileName, b);
  EXPECT_TRUE(ui_.Messages().empty());

  // The keyboard: Up twice, then Return.
  list->setFocus();
  // Choosing b did not move it up the list: from row 2, Up twice reaches row 0, which is a.
  for (int key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Return}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(list, &press);
  }
  EXPECT_EQ(net_.FileName, a);

  // A file that is gone: "File Not Found!", the network stays, the entry goes.
  list->setCurrentRow(1);
  emit list->itemClicked(list->item(1));
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_EQ(ui_.Last().text, "File Not Found!");
  EXPECT_EQ(net_.FileName, a);
  EXPECT_EQ(dlg.ListCount(kCtlStartRecent), 2);
  // The entry is dropped from the program's own list as well as from the one on screen.
  EXPECT_EQ(ThisProgram().RecentNetworks, (std::vector<std::string>{a, b}));

  // Open... notes its file first.
  ui_.AnswerFile(b);
  dlg.Press(kCtlStartOpen);
  // Unlike a click in the list, Open... moves its file: b stood second and is now first.
  EXPECT_EQ(dlg.ListString(kCtlStartRecent, 0), TMain::RecentEntryText(b));
}

TEST_F(StartupDialog, F1OpensTheStartupPage) {
  ThisProgram().HelpPath = std::string(KOVA_TEST_DATA) + "/../../resources/KOVA.HLP";
  TMain& dlg = Show();
  frame_->Show();
  dlg.FocusItem(kCtlStartRun);
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // Sent to the focused Run button and not to the dialog, so help has to work from whichever
  // control holds the focus.
  QCoreApplication::sendEvent(dlg.Widget()->focusWidget(), &f1);
  HelpViewer* viewer = CurrentHelpViewer();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Title(), "The start-up window");
  // The test disposes of the viewer itself, so that it does not stay open beyond this test.
  delete viewer;
}

TEST(SplashWindow, DrawsThePictureInsideAOnePixelMargin) {
  res::RegisterAll();
  FrameWindow frame(nullptr, "", std::make_unique<TSplashWindow>(), true);
  auto* splash = static_cast<TSplashWindow*>(frame.Client());
  frame.Create();
  ASSERT_EQ(splash->PictureWidth(), 293);
  ASSERT_EQ(splash->PictureHeight(), 271);
  // One pixel on each side: 293 + 2 = 295 wide and 271 + 2 = 273 high.
  EXPECT_EQ(splash->ClientRect().w, 295);
  EXPECT_EQ(splash->ClientRect().h, 273);
  const QImage shot = splash->Widget()->grab().toImage();
  // Checked first, since the pixels below are addressed by position and column 294 is the last
  // one.
  ASSERT_EQ(shot.width(), 295);
  // The margin is one dark pixel wide; inside it, the picture's own gradient starts lighter.
  const QRgb margin = shot.pixel(0, 0);
  // Halfway down the left edge; together with the two opposite corners it shows one colour around
  // the border.
  EXPECT_EQ(shot.pixel(0, 136), margin);
  EXPECT_EQ(shot.pixel(294, 272), margin);
  // The first pixel inside the margin, which is the picture's own top left corner.
  EXPECT_NE(shot.pixel(1, 1), margin);
  EXPECT_EQ(qRed(margin), 0x0B);
  EXPECT_EQ(qBlue(margin), 0x30);
}

}  // namespace
}  // namespace kova
