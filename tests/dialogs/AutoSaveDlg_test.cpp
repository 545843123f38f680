// The AutoSave iteration selection: the listed iterations, writing the chosen snapshot, the
// missing store, and leaving without writing.
#include "dialogs/AutoSaveDlg.h"

#include <cstdio>

#include <gtest/gtest.h>

#include "engine/HistoryStore.h"
#include "model/NetFile.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

// Runs the AutoSave selection dialog against a small store file in a scratch directory and checks
// what comes back by three routes: the result integer, the output file and the messages logged by
// the scripted interaction. The two snapshots come from one template and differ only in the
// network name, so the bytes of the output file tell which one was copied. A script has to be
// queued on the interaction before the dialog is executed, because it is what selects an entry and
// presses a button while the dialog is up.
class AutoSaveDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteNewNetworkTemplate(dir.File("template.net")));
    const std::string net = ReadFile(dir.File("template.net"));
    // Two snapshots told apart by their network name (second line).
    snap5 = net;
    // The placeholder has seven characters and must be present, since replace throws when find
    // returns npos. "AT FIVE" keeps the template's length, while "AT FIFTY" makes the other
    // snapshot one byte longer.
    snap5.replace(snap5.find("NO NAME"), 7, "AT FIVE");
    snap50 = net;
    snap50.replace(snap50.find("NO NAME"), 7, "AT FIFTY");
    WriteStore();
  }
  // No separator is added after snap5, so the second ITERATION marker starts a line only if the
  // template ends with a newline.
  void WriteStore() { WriteFile(store, "ITERATION 5\n" + snap5 + "ITERATION 50\n" + snap50); }

  // Runs the dialog; the script chooses list entry `index` (-1: none) and presses `button`.
  // (A drop-down list shows its first entry chosen until the user picks another.)
  int Run(const std::string& storePath, int index, int button, std::vector<std::string>* list) {
    // Starting from -1 lets the check before Execute prove that the constructor itself sets the
    // result to 0.
    int32_t result = -1;
    AutoSaveDlg dlg(nullptr, storePath, out, &result);
    EXPECT_EQ(result, 0);
    ui.AnswerDialog([&](Dialog& d) {
      for (int i = 0; i < d.ListCount(kCtlAutoSaveList); ++i)
        list->push_back(d.ListString(kCtlAutoSaveList, i));
      if (index >= 0) d.SetSelIndex(kCtlAutoSaveList, index);
      d.Press(button);
    });
    dlg.Execute();
    return result;
  }

  ScratchDir dir;
  // The paths are built from dir, so dir must stay declared ahead of them: members are initialised
  // in declaration order.
  std::string store = dir.File("Kova-store");
  std::string out = dir.File("chosen.net");
  std::string snap5, snap50;
  ScriptedInteraction ui;
};

TEST_F(AutoSaveDlgTest, ChosenIterationWritesOnlyItsSnapshot) {
  // Both passes write to the same output path, so the second also shows that an existing file is
  // replaced completely: snap5 first, then snap50.
  for (int index : {0, 1}) {
    std::vector<std::string> list;
    EXPECT_EQ(Run(store, index, IDOK, &list), index == 0 ? 5 : 50);
    EXPECT_EQ(list, (std::vector<std::string>{"5", "50"}));
    EXPECT_EQ(ReadFile(out), index == 0 ? snap5 : snap50);
  }
  EXPECT_TRUE(ui.Messages().empty());
}

// With the history store, each entry shows the training and test RMS error of the record at or
// before its iteration; the entry still chooses its snapshot.
TEST_F(AutoSaveDlgTest, EntriesShowEachSnapshotsErrors) {
  std::FILE* h = std::fopen(dir.File("history").c_str(), "wb");
  ASSERT_NE(h, nullptr);
  HistoryRecord r;
  // The two records carry different errors, so the figures expected for iteration 50 (0.125 and
  // 0.375) can only come from the second record, not from the one at 10.
  r.Iteration = 10;
  r.RmsTrain = 0.25f;
  r.RmsTest = 0.5f;
  ASSERT_TRUE(AppendHistory(h, r));
  r.Iteration = 50;
  r.RmsTrain = 0.125f;
  r.RmsTest = 0.375f;
  ASSERT_TRUE(AppendHistory(h, r));
  // Closing flushes the buffered records to disk before the dialog reads the file by name.
  std::fclose(h);
  for (const bool test : {true, false}) {
    int32_t result = 0;
    std::vector<std::string> list;
    AutoSaveDlg dlg(nullptr, store, out, &result);
    dlg.ShowFigures(dir.File("history"), test);
    ui.AnswerDialog([&](Dialog& d) {
      for (int i = 0; i < d.ListCount(kCtlAutoSaveList); ++i)
        list.push_back(d.ListString(kCtlAutoSaveList, i));
      d.SetSelIndex(kCtlAutoSaveList, 1);
      d.Press(IDOK);
    });
    dlg.Execute();
    // Iteration 5 comes before every record: no figures.
    EXPECT_EQ(list,
              (std::vector<std::string>{"5", test ? "50 - training RMS 0.125000, test RMS 0.375000"
                                                  : "50 - training RMS 0.125000"}));
    EXPECT_EQ(result, 50);
    EXPECT_EQ(ReadFile(out), snap50);
  }
}

TEST_F(AutoSaveDlgTest, WrittenSnapshotIsANetworkFile) {
  std::vector<std::string> list;
  ASSERT_EQ(Run(store, 1, IDOK, &list), 50);
  NetRecord net;
  net.FileName = out;
  std::string msg;
  ASSERT_EQ(ReadHeader(net, msg), 1) << msg;
  EXPECT_EQ(net.NetName, "AT FIFTY");
}

TEST_F(AutoSaveDlgTest, MissingStoreIsReportedAndClosesTheDialog) {
  int32_t result = -1;
  AutoSaveDlg dlg(nullptr, dir.File("no-such-store"), out, &result);
  // No script is queued here: the dialog is expected to end by itself, without a button press.
  EXPECT_NE(dlg.Execute(), IDOK);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "AutoSave File Not Found");
  EXPECT_EQ(ui.Messages()[0].caption, "AutoSave Error");
  EXPECT_EQ(ui.Messages()[0].icon, Icon::Exclamation);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(FileExists(out));
}

TEST_F(AutoSaveDlgTest, FailedCopyIsReportedWithResultZero) {
  struct Case {
    bool removeStore;
    std::string outPath, text;
  };
  // In the first case the store vanishes after the list was filled, so only the copy fails; in the
  // second the store stays readable but the output's directory does not exist.
  for (const Case& c : {Case{true, out, "AutoSave File Not Found"},
                        Case{false, dir.File("missing/dir.net"), "Error Writing Network File"}}) {
    // Each pass expects exactly one message, so the log is emptied, and the store is written again
    // because the first case deletes it.
    ui.ClearLog();
    WriteStore();
    int32_t result = -1;
    AutoSaveDlg dlg(nullptr, store, c.outPath, &result);
    ui.AnswerDialog([&](Dialog& d) {
      d.SetSelIndex(kCtlAutoSaveList, 0);
      if (c.removeStore) std::remove(store.c_str());
      d.Press(IDOK);
    });
    dlg.Execute();
    EXPECT_EQ(result, 0) << c.text;
    ASSERT_EQ(ui.Messages().size(), 1u) << c.text;
    EXPECT_EQ(ui.Messages()[0].text, c.text);
    EXPECT_EQ(ui.Messages()[0].caption, "AutoSave Error");
    EXPECT_FALSE(FileExists(c.outPath));
  }
}

TEST_F(AutoSaveDlgTest, CancelWritesNothing) {
  // The output file is never created beforehand, so its absence after each pass shows that Cancel
  // wrote nothing, with or without a selection.
  for (int index : {0, 1, -1}) {
    std::vector<std::string> list;
    EXPECT_EQ(Run(store, index, IDCANCEL, &list), 0);
    EXPECT_FALSE(FileExists(out));
  }
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AutoSaveDlgTest, IterationMissingFromTheStoreWritesNothing) {
  // The store changed under the open dialog: the listed iteration is gone.
  int32_t result = -1;
  AutoSaveDlg dlg(nullptr, store, out, &result);
  ui.AnswerDialog([&](Dialog& d) {
    d.SetSelIndex(kCtlAutoSaveList, 1);
    WriteFile(store, "ITERATION 5\n" + snap5);
    d.Press(IDOK);
  });
  dlg.Execute();
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(FileExists(out));
  // A store that has disappeared is reported, but a listed iteration that has disappeared from a
  // readable store ends silently with result 0.
  EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(AutoSaveDlgTest, EmptyStoreListsNothing) {
  WriteFile(store, "");
  std::vector<std::string> list;
  // OK with nothing to choose yields 0 and, unlike a missing store, no message.
  EXPECT_EQ(Run(store, -1, IDOK, &list), 0);
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace kova
