// The Training Setup dialog: every opening re-reads the network file (creating the untitled
// one), an unreadable file cancels, Save Network Setup writes and re-reads the new file, and
// only OK sets the run flag.
#include "dialogs/TrnSetupDlg.h"

#include <gtest/gtest.h>

#include "model/CFormat.h"
#include "model/NetFile.h"
#include "model/Paths.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::DataPath;
using test::FileExists;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// Fixture whose record, run flag and scripted user outlive each dialog. The dialog works on the
// record and flag through pointers, so a test can change the record while the dialog is open and
// inspect both after it closes.
class TrnSetupDlgTest : public testing::Test {
 protected:
  // Runs the dialog; `script` (if any) runs while it is open and must close it.
  int Run(Window* parent, ScriptedInteraction::DialogScript script = nullptr) {
    // A new dialog is built for each call, but it gets the same record and flag, so a second call
    // starts from whatever the first one left in them.
    TrnSetupDlg dlg(parent, &runFlag, &net);
    // The script has to be queued before Execute, which returns only once the dialog has closed.
    // Without a script the dialog must close by itself.
    if (script) ui.AnswerDialog(std::move(script));
    return dlg.Execute();
  }

  ScratchDir dir;
  NetRecord net;
  // Starts at -1, neither of the values the tests expect (0 and 1), so a dialog that never writes
  // the flag is caught.
  int32_t runFlag = -1;
  ScriptedInteraction ui;
};

TEST_F(TrnSetupDlgTest, NewNetworkIsCreatedAndEveryOpeningRereadsTheFile) {
  net.FileName = dir.File("untitled.ne_");
  // Leaves three temporary files behind, ~kova0.cnx to ~kova2.cnx; opening the dialog is expected
  // to delete them.
  for (int i = 0; i < 3; ++i) WriteFile(TempFilePath(CFormat("~kova%d.cnx", i)), "pending\n");

  Run(nullptr, [](Dialog& d) { d.Press(IDCANCEL); });
  ASSERT_TRUE(FileExists(net.FileName));
  ASSERT_TRUE(ui.Messages().empty());
  ASSERT_EQ(net.nLayers, 3);
  EXPECT_EQ(net.Layers[0].nUnits, 2);
  EXPECT_EQ(net.Layers[1].nUnits, 2);
  EXPECT_EQ(net.Layers[2].nUnits, 1);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(FileExists(TempFilePath(CFormat("~kova%d.cnx", i))));

  // Edits left in the record by a cancelled setup are dropped by the next opening.
  net.Layers[1].nUnits = 7;
  // Neither edit reaches the file, so the second opening must bring back 2 units and 10000
  // iterations from disk.
  net.MaxIterations = 42;
  Run(nullptr, [](Dialog& d) { d.Press(IDCANCEL); });
  EXPECT_EQ(net.Layers[1].nUnits, 2);
  EXPECT_EQ(net.MaxIterations, 10000);
}

TEST_F(TrnSetupDlgTest, UnreadableFileClosesAsCancelled) {
  struct Case {
    std::string file, text;
  };
  for (const Case& c :
       {Case{dir.File("gone/net.net"), "Kova Network File Not Found"},
        Case{DataPath("net/TruncatedHeader.net"), "Input error reading NET file - LRC!"}}) {
    // Both cases share one interaction log; without clearing it the second pass would count two
    // messages instead of one.
    ui.ClearLog();
    net.FileName = c.file;
    // No script is passed: the dialog must report the error and return IDCANCEL without a button
    // press.
    EXPECT_EQ(Run(nullptr), IDCANCEL);
    EXPECT_EQ(runFlag, 0);
    ASSERT_EQ(ui.Messages().size(), 1u) << c.file;
    EXPECT_EQ(ui.Messages()[0].text, c.text);
    EXPECT_EQ(ui.Messages()[0].caption, "Network Error");
    EXPECT_EQ(ui.Messages()[0].icon, Icon::Exclamation);
  }
  EXPECT_FALSE(FileExists(dir.File("gone/net.net")));
}

TEST_F(TrnSetupDlgTest, OnlyOkSetsTheRunFlag) {
  net.FileName = dir.File("untitled.ne_");
  EXPECT_EQ(Run(nullptr, [](Dialog& d) { d.Press(IDOK); }), IDOK);
  EXPECT_EQ(runFlag, 1);
  // Runs after OK on purpose: the flag is 1 at this point, so reading 0 afterwards proves that
  // Cancel resets it rather than leaving it alone.
  EXPECT_EQ(Run(nullptr, [](Dialog& d) { d.Press(IDCANCEL); }), IDCANCEL);
  EXPECT_EQ(runFlag, 0);
}

TEST_F(TrnSetupDlgTest, SaveNetworkSetupWritesMergesAndRereads) {
  net.FileName = dir.File("old.net");
  ASSERT_TRUE(WriteNewNetworkTemplate(net.FileName));
  // The start-up frame whose client (the start-up dialog's place) is the parent.
  auto* client = new Window(nullptr);
  // The frame takes ownership of the client, so the raw pointer must not be deleted here and is
  // valid only while the frame lives.
  FrameWindow frame(nullptr, "", std::unique_ptr<Window>(client), false);
  frame.Create();
  const std::string saved = dir.File("new.net");
  ui.AnswerFile(saved);
  Run(client, [&](Dialog& d) {
    // The edit is made while the dialog is open, because opening re-reads the file and would
    // overwrite an earlier one.
    net.MaxIterations = 1234;  // as a sub-dialog would leave it
    net.RandomWeights = 0;     // only a re-read of the file's weights line sets it again
    d.Press(kCtlSetupSaveSetup);
    EXPECT_EQ(net.FileName, saved);
    EXPECT_EQ(net.RandomWeights, 1);
    // 1234 survives the re-read only because it was written to the new file first.
    EXPECT_EQ(net.MaxIterations, 1234);
    d.Press(IDCANCEL);
  });
  ASSERT_TRUE(ui.Messages().empty()) << ui.Messages()[0].text;
  // Entry 0 of the log is the setup dialog itself, so the save dialog is entry 1.
  const auto& shown = ui.Log().at(1);
  EXPECT_EQ(shown.kind, "save");
  EXPECT_EQ(shown.text, "Save Network As...");
  EXPECT_EQ(shown.caption, "Kova Files (*.net)|*.net|All Files (*.*)|*.*|");

  // Reading into a fresh record shows what is on disk, not what the dialog left in memory.
  NetRecord reread;
  reread.FileName = saved;
  std::string msg;
  ASSERT_EQ(ReadHeader(reread, msg), 1) << msg;
  EXPECT_EQ(reread.MaxIterations, 1234);
  EXPECT_NE(ReadFile(saved).find("WEIGHTS:RANDOM"), std::string::npos);
  // The old file must keep its 10000. The newlines on both sides make the search match a whole
  // line, not digits inside a longer number.
  EXPECT_NE(ReadFile(dir.File("old.net")).find("\n10000\n"), std::string::npos);
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(frame.Caption().rfind("Kova - ", 0), 0u) << frame.Caption();
  EXPECT_NE(frame.Caption().find("new.net"), std::string::npos) << frame.Caption();
  EXPECT_EQ(runFlag, 0);
}

TEST_F(TrnSetupDlgTest, SaveOntoTheOpenFileReplacesIt) {
  net.FileName = dir.File("net.net");
  ASSERT_TRUE(WriteNewNetworkTemplate(net.FileName));
  ui.AnswerFile(net.FileName);
  Run(nullptr, [&](Dialog& d) {
    net.MaxIterations = 777;
    d.Press(kCtlSetupSaveSetup);
    d.Press(IDCANCEL);
  });
  EXPECT_TRUE(ui.Messages().empty());
  NetRecord reread;
  reread.FileName = dir.File("net.net");
  std::string msg;
  ASSERT_EQ(ReadHeader(reread, msg), 1) << msg;
  EXPECT_EQ(reread.MaxIterations, 777);
  // Source and target are the same file here, so emptying the target before its contents were read
  // would lose this section.
  EXPECT_NE(ReadFile(reread.FileName).find("TESTPATTERNS:"), std::string::npos);
}

TEST_F(TrnSetupDlgTest, FailedOrCancelledSaveKeepsTheOldFile) {
  net.FileName = dir.File("old.net");
  ASSERT_TRUE(WriteNewNetworkTemplate(net.FileName));
  const std::string before = ReadFile(net.FileName);
  // The two answers are used in order, one for each press of the save button below.
  ui.AnswerFile("");                           // the save dialog cancelled
  ui.AnswerFile(dir.File("missing/new.net"));  // a directory that does not exist
  Run(nullptr, [&](Dialog& d) {
    d.Press(kCtlSetupSaveSetup);
    // Checked between the presses, so the single message counted later must come from the failed
    // write, not from the cancelled save dialog.
    EXPECT_TRUE(ui.Messages().empty());
    d.Press(kCtlSetupSaveSetup);
    d.Press(IDCANCEL);
  });
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Error writing network file - save aborted");
  EXPECT_EQ(ui.Messages()[0].caption, "Network Error");
  EXPECT_EQ(net.FileName, dir.File("old.net"));
  EXPECT_EQ(ReadFile(net.FileName), before);
  EXPECT_FALSE(FileExists(dir.File("missing/new.net")));
}

TEST_F(TrnSetupDlgTest, ButtonsOpenTheDesignDataAndParameterDialogsOnTheRecord) {
  net.FileName = dir.File("untitled.ne_");
  // The three sub-dialog scripts are queued first and must be in the order of the presses that
  // open them: design, data, parameters.
  Run(nullptr, [&](Dialog& d) {
    ui.AnswerDialog([](Dialog& design) {
      design.SetItemText(kCtlDesignInputNodes, "6");
      design.Press(IDOK);
    });
    ui.AnswerDialog([](Dialog& data) { data.Press(IDCANCEL); });
    ui.AnswerDialog([](Dialog& params) {
      params.SetItemText(kCtlParamMaxIterations, "321");
      params.Press(IDOK);
    });
    d.Press(kCtlSetupNetworkDesign);
    d.Press(kCtlSetupTrainingData);
    d.Press(kCtlSetupTrainingParams);
    // The design and parameter dialogs changed the record, so Cancel asks before closing and needs
    // this answer.
    ui.AnswerMessage(IDYES);
    d.Press(IDCANCEL);
  });
  std::vector<std::string> shown;
  for (const auto& s : ui.Log()) shown.push_back(s.kind + " " + s.caption);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"dialog TSETUP_DLG", "dialog NDESIGN_DLG", "dialog TDATA_DLG",
                                      "dialog TPARAM_DLG", "message Training Setup"}));
  // Discarding closes the dialog but does not roll the record back: the edits stay in it until the
  // next opening re-reads the file.
  EXPECT_EQ(net.Layers[0].nUnits, 6);
  EXPECT_EQ(net.MaxIterations, 321);
}

// Cancel after changes made in a sub-dialog asks first: No keeps the dialog open, Yes closes it
// cancelled. Sub-dialogs closed without a change, or a setup just saved, close at once.
TEST_F(TrnSetupDlgTest, CancelAfterChangesAsksToDiscardThem) {
  net.FileName = dir.File("untitled.ne_");
  // Only queues the answer; the sub-dialog opens at the later press. The inner lambda copies the
  // pointer because it runs after this helper has returned.
  const auto params = [this](const char* maxIterations) {
    ui.AnswerDialog([maxIterations](Dialog& p) {
      p.SetItemText(kCtlParamMaxIterations, maxIterations);
      p.Press(IDOK);
    });
  };
  EXPECT_EQ(Run(nullptr,
                [&](Dialog& d) {
                  params("321");
                  d.Press(kCtlSetupTrainingParams);
                  ui.AnswerMessage(IDNO);
                  d.Press(IDCANCEL);  // No: the dialog stays open
                  ui.AnswerMessage(IDYES);
                  d.Press(IDCANCEL);
                }),
            IDCANCEL);
  ASSERT_EQ(ui.Messages().size(), 2u);
  for (const auto& m : ui.Messages()) {
    EXPECT_EQ(m.text, "Discard the changes to the network setup?");
    EXPECT_EQ(m.caption, "Training Setup");
    EXPECT_EQ(m.icon, Icon::Question);
    EXPECT_EQ(m.buttons, Buttons::YesNo);
  }
  EXPECT_EQ(runFlag, 0);

  // No keeps every change: OK then runs the changed setup.
  ui.ClearLog();
  // This opening re-reads 10000 from the file, so 555 counts as a change even though the previous
  // run ended with 321 in the record.
  EXPECT_EQ(Run(nullptr,
                [&](Dialog& d) {
                  params("555");
                  d.Press(kCtlSetupTrainingParams);
                  ui.AnswerMessage(IDNO);
                  d.Press(IDCANCEL);
                  d.Press(IDOK);
                }),
            IDOK);
  EXPECT_EQ(net.MaxIterations, 555);
  EXPECT_EQ(runFlag, 1);

  // Unchanged values, or changes just saved: no question.
  for (bool save : {false, true}) {
    ui.ClearLog();
    EXPECT_EQ(Run(nullptr,
                  [&](Dialog& d) {
                    // Entering 10000 again and pressing OK is no change, since it equals the
                    // file's value. The unsaved pass must come first: saving 777 moves the record
                    // to saved.net, where 10000 would be a change.
                    params(save ? "777" : "10000");
                    d.Press(kCtlSetupTrainingParams);
                    if (save) {
                      ui.AnswerFile(dir.File("saved.net"));
                      d.Press(kCtlSetupSaveSetup);
                    }
                    d.Press(IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_TRUE(ui.Messages().empty()) << save;
  }
}

}  // namespace
}  // namespace kova
