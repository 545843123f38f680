// The Recall Setup dialog: re-reading the network file, the file buttons, every message of OK
// in its order, the targets switch, the companion information file and the companion program.
#include "dialogs/RecDataDlg.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "model/NetFile.h"
#include "model/ProgramPaths.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::Refused;

using test::DataPath;
using test::FileExists;
using test::ScratchDir;
using test::WriteFile;

constexpr char kInCol[] = "Invalid start column specified for inputs";
constexpr char kInFile[] = "Input node data file not found";
constexpr char kTargFile[] = "Target node data file not found";
constexpr char kTargCol[] = "Invalid start column specified for targets";

class RecDataDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    net.FileName = dir.File("net.net");
    ASSERT_TRUE(WriteNewNetworkTemplate(net.FileName));
    WriteFile(data, "1 2 3\n");
    savedInfo = ThisProgram().CompanionInfoPath;
    savedCompanion = ThisProgram().CompanionPath;
    ThisProgram().CompanionInfoPath = dir.File("VELTAB.DPI");
    ThisProgram().CompanionPath = dir.File("VELTAB");
  }
  void TearDown() override {
    ThisProgram().CompanionInfoPath = savedInfo;
    ThisProgram().CompanionPath = savedCompanion;
  }

  // Runs the dialog with `script` while it is open; the script closes it unless OK does.
  int Run(ScriptedInteraction::DialogScript script) {
    RecDataDlg dlg(nullptr, &runFlag, &net);
    // Queued before Execute, which returns only once the dialog has closed. Because of the Cancel
    // at the end, a refused OK comes back as IDCANCEL instead of leaving the dialog open.
    ui.AnswerDialog([script](Dialog& d) {
      script(d);
      if (!d.IsClosed()) d.Press(IDCANCEL);
    });
    return dlg.Execute();
  }

  std::vector<std::string> MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages()) texts.push_back(m.text);
    return texts;
  }

  ScratchDir dir;
  std::string data = dir.File("recall.dat");
  NetRecord net;
  int32_t runFlag = 0;
  ScriptedInteraction ui;
  std::string savedInfo, savedCompanion;
};

TEST_F(RecDataDlgTest, OpeningShowsTheRecallFiles) {
  // The values are PatName, TargName, PatCol and TargCol. A column of 0 means none is stored, and
  // its field opens empty rather than showing 0.
  net.RecallFiles = {data, "", 3, 0};
  std::string inCol, targCol, inName, targName;
  bool loadEnabled = true;
  Run([&](Dialog& d) {
    inCol = d.GetItemText(kCtlRecallInputColumn);
    targCol = d.GetItemText(kCtlRecallTargetColumn);
    inName = d.GetItemText(kCtlRecallInputName);
    targName = d.GetItemText(kCtlRecallTargetName);
    loadEnabled = d.IsItemEnabled(kCtlRecallLoadInfo);
  });
  EXPECT_EQ(inCol, "3");
  EXPECT_EQ(targCol, "");
  EXPECT_EQ(inName, "Input Node Data File: " + data);
  EXPECT_EQ(targName, "Target File Name:");
  EXPECT_FALSE(loadEnabled);
  EXPECT_EQ(net.NetName, "NO NAME");  // the header was read from the file
}

TEST_F(RecDataDlgTest, UnreadableNetworkFileClosesAsCancelled) {
  net.FileName = DataPath("net/TruncatedHeader.net");
  RecDataDlg dlg(nullptr, &runFlag, &net);
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(runFlag, 0);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Input error reading NET file - LRC!");
  EXPECT_EQ(ui.Messages()[0].caption, "Network Error");
}

TEST_F(RecDataDlgTest, FileButtonsWriteTheRecordAtOnce) {
  const std::string targets = dir.File("targets.dat");
  // Answers are used in the order queued, so the empty one goes to the second press of the input
  // button and must not clear the name chosen by the first.
  ui.AnswerFile(data);
  ui.AnswerFile(targets);
  ui.AnswerFile("");  // a cancelled dialog keeps the name
  std::string inName, targName;
  Run([&](Dialog& d) {
    d.Press(kCtlRecallInputFile);
    d.Press(kCtlRecallTargetFile);
    d.Press(kCtlRecallInputFile);
    inName = d.GetItemText(kCtlRecallInputName);
    targName = d.GetItemText(kCtlRecallTargetName);
  });
  // Run cancels the dialog after the script, so these names show that the buttons store without OK
  // and that Cancel does not take them back.
  EXPECT_EQ(net.RecallFiles.PatName, data);
  EXPECT_EQ(net.RecallFiles.TargName, targets);
  EXPECT_EQ(inName, "Input Node Data File: " + data);
  EXPECT_EQ(targName, "Target Data File: " + targets);
  EXPECT_EQ(runFlag, 0);
  const auto& log = ui.Log();
  EXPECT_EQ(log.at(1).kind, "open");
  EXPECT_EQ(log.at(1).text, "Select Input Node Data");
  EXPECT_EQ(log.at(1).caption, "All Files (*.*)|*.*|");
  EXPECT_EQ(log.at(2).text, "Select Target Data");
}

// No Targets drops the target file; a new input file takes along a target file that was the old
// input file, and keeps a separate one. OK then recalls with or without targets accordingly.
TEST_F(RecDataDlgTest, TargetsAreDroppedOrFollowTheInputNeverSilentlyKept) {
  const std::string other = dir.File("other.dat"), targets = dir.File("targets.dat");
  WriteFile(other, "4 5 6\n");
  WriteFile(targets, "7\n");
  struct Case {
    const char* name;
    std::string storedTargets;
    int button;  // kCtlRecallInputFile (answered with other.dat) or kCtlRecallNoTargets
    std::string targName, targLine;
    int32_t recTargets;
  } cases[] = {
      {"no targets", data, kCtlRecallNoTargets, "", "Target File Name:", 0},
      {"no targets, separate file", targets, kCtlRecallNoTargets, "", "Target File Name:", 0},
      {"input file's targets follow", data, kCtlRecallInputFile, other,
       "Target Data File: " + other, 1},
      {"separate target file kept", targets, kCtlRecallInputFile, targets,
       "Target Data File: " + targets, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.ClearLog();
    net.RecallFiles = {data, c.storedTargets, 1, 3};
    net.RecTargets = 1;
    if (c.button == kCtlRecallInputFile) ui.AnswerFile(other);
    std::string line;
    EXPECT_EQ(Run([&](Dialog& d) {
                d.Press(c.button);
                line = d.GetItemText(kCtlRecallTargetName);
                d.Press(IDOK);
              }),
              IDOK);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(net.RecallFiles.TargName, c.targName);
    EXPECT_EQ(line, c.targLine);
    EXPECT_EQ(net.RecTargets, c.recTargets);
  }
}

struct OkCase {
  const char* name;
  DataFiles stored;            // RecallFiles before the dialog opens ("@" stands for the data file)
  std::string inCol, targCol;  // what the fields hold when OK is pressed
  // Empty when OK should close the dialog; otherwise the dialog must stay open and the three
  // numbers below are not compared.
  std::vector<std::string> messages;
  int32_t patCol, targCol2, recTargets;  // the record afterwards (when no message)
};

class RecDataOkTest : public RecDataDlgTest, public testing::WithParamInterface<OkCase> {};

TEST_P(RecDataOkTest, ChecksInOrder) {
  const OkCase& c = GetParam();
  auto real = [&](const std::string& n) { return n == "@" ? data : n.empty() ? n : dir.File(n); };
  net.RecallFiles = {real(c.stored.PatName), real(c.stored.TargName), c.stored.PatCol,
                     c.stored.TargCol};
  net.RecTargets = 1;
  const int result = Run([&](Dialog& d) {
    d.SetItemText(kCtlRecallInputColumn, c.inCol);
    d.SetItemText(kCtlRecallTargetColumn, c.targCol);
    d.Press(IDOK);
  });
  // A file that is not found is named after the message.
  std::vector<std::string> messages = c.messages;
  for (std::string& m : messages)
    if (m == kInFile || m == kTargFile)
      m += ": " + real(m == kInFile ? c.stored.PatName : c.stored.TargName);
  EXPECT_EQ(MessageTexts(), messages);
  for (const auto& m : ui.Messages()) EXPECT_EQ(m.caption, "Recall Data Error");
  if (c.messages.empty()) {
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(runFlag, 1);
    EXPECT_EQ(net.RecallFiles.PatCol, c.patCol);
    EXPECT_EQ(net.RecallFiles.TargCol, c.targCol2);
    EXPECT_EQ(net.RecTargets, c.recTargets);
  } else {
    EXPECT_EQ(result, IDCANCEL);  // the dialog stayed open until the script cancelled it
    EXPECT_EQ(runFlag, 0);
  }
}

const std::string k39(39, '4');

INSTANTIATE_TEST_SUITE_P(
    RecDataDlg, RecDataOkTest,
    testing::Values(
        OkCase{"EveryCheckFails",
               {"none.dat", "gone.dat", 1, 1},
               "0",
               "2",
               {Refused(kInCol, "0"), kInFile, kTargFile},
               0,
               0,
               0},
        OkCase{"MissingInputOnly", {"none.dat", "", 1, 1}, "1", "", {kInFile}, 0, 0, 0},
        OkCase{"NoDigitsIsRefused", {"@", "", 1, 1}, "abc", "", {Refused(kInCol, "abc")}, 0, 0, 0},
        OkCase{"ExponentIsRefused", {"@", "", 1, 1}, "1e6", "", {Refused(kInCol, "1e6")}, 0, 0, 0},
        OkCase{"TargetColumnEmptyNoneStored",
               {"@", "@", 1, 0},
               "1",
               "",
               {Refused(kTargCol, "")},
               0,
               0,
               0},
        OkCase{"TargetColumnZeroNoneStored",
               {"@", "@", 1, 0},
               "1",
               "0",
               {Refused(kTargCol, "0")},
               0,
               0,
               0},
        OkCase{"TargetColumnNotWholeIsRefused",
               {"@", "@", 1, 4},
               " 2 ",
               "4x",
               {Refused(kTargCol, "4x")},
               0,
               0,
               0},
        OkCase{"TargetColumnZeroKeepsStored", {"@", "@", 1, 4}, "2", "0", {}, 2, 4, 1},
        OkCase{"TargetsTaken", {"@", "@", 1, 1}, "2", "5", {}, 2, 5, 1},
        OkCase{"NoTargetFileIgnoresItsColumn", {"@", "", 1, 0}, "1", "0", {}, 1, 0, 0},
        OkCase{"LongFieldKeepsStoredValue", {"@", "", 3, 1}, k39, k39, {}, 3, 1, 0}),
    [](const testing::TestParamInfo<OkCase>& i) { return std::string(i.param.name); });

TEST_F(RecDataDlgTest, LoadVeltabInfo) {
  struct Case {
    const char* info;  // nullptr: no information file
    std::vector<std::string> messages;
    std::string patName, targName, inCol, targCol;
  };
  const std::string from = dir.File("from-companion.dat");
  const Case cases[] = {
      {nullptr, {"No file saved during Veltab session!"}, "", "keep.dat", "3", "4"},
      {"%s\n0\n", {}, from, "keep.dat", "1", "4"},
      {"%s\r\n7\n", {}, from, from, "1", "7"},
      {"\n7\n", {}, "", "keep.dat", "3", "4"},
  };
  for (const Case& c : cases) {
    ui.ClearLog();
    if (c.info) {
      std::string text = c.info;
      if (text.find("%s") != std::string::npos) text.replace(text.find("%s"), 2, from);
      WriteFile(ThisProgram().CompanionInfoPath, text);
    }
    net.RecallFiles = {"", "keep.dat", 3, 4};
    std::string inCol, targCol;
    bool enabledAfter = true;
    Run([&](Dialog& d) {
      d.EnableItem(kCtlRecallLoadInfo, true);  // as the companion program's return would
      d.Press(kCtlRecallLoadInfo);
      enabledAfter = d.IsItemEnabled(kCtlRecallLoadInfo);
      inCol = d.GetItemText(kCtlRecallInputColumn);
      targCol = d.GetItemText(kCtlRecallTargetColumn);
    });
    SCOPED_TRACE(c.info ? c.info : "no information file");
    EXPECT_EQ(MessageTexts(), c.messages);
    if (!c.messages.empty()) {
      EXPECT_EQ(ui.Messages()[0].caption, "Invalid Kova Request");
    }
    EXPECT_EQ(net.RecallFiles.PatName, c.patName);
    EXPECT_EQ(net.RecallFiles.TargName, c.targName);
    EXPECT_EQ(inCol, c.inCol);
    EXPECT_EQ(targCol, c.targCol);
    EXPECT_FALSE(enabledAfter);
    EXPECT_FALSE(FileExists(ThisProgram().CompanionInfoPath));
  }
}

TEST_F(RecDataDlgTest, VeltabStartsTheCompanionProgramWhenExecutable) {
  const std::string marker = dir.File("started");
  WriteFile(ThisProgram().CompanionPath, "#!/bin/sh\necho started >> '" + marker + "'\n");
  Run([](Dialog& d) { d.Press(kCtlRecallCompanion); });  // not executable yet: nothing happens
  EXPECT_FALSE(FileExists(marker));
  ::chmod(ThisProgram().CompanionPath.c_str(), 0755);
  Run([](Dialog& d) { d.Press(kCtlRecallCompanion); });
  // The program runs on its own, after Press returned: wait for its line. One line in all: the
  // first Press started nothing.
  EXPECT_TRUE(test::WaitUntil([&] { return test::ReadFile(marker).ends_with('\n'); }));
  EXPECT_EQ(test::ReadFile(marker), "started\n");
  EXPECT_TRUE(ui.Messages().empty());
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// The preview shows the recall input file with its input columns; after the target column is
// typed, the target file (here the same file) with both.
TEST_F(RecDataDlgTest, PreviewShowsTheInputFileAndTheTargetColumns) {
  WriteFile(data, "# \"x\" \"y\" \"z\"\n0.1 0.2 0.3\n0.4 0.5 0.6\n");
  net.RecallFiles = {data, "", 1, 0};
  std::vector<std::string> notes;
  std::vector<unsigned> marks;
  Run([&](Dialog& d) {
    EXPECT_EQ(d.TableRowCount(kCtlRecallPreview), 2);
    EXPECT_EQ(d.TableHead(kCtlRecallPreview, 2), "3\nz");
    notes.push_back(d.GetItemText(kCtlRecallPreviewNote));
    ui.AnswerFile(data);
    d.Press(kCtlRecallTargetFile);
    d.SetItemText(kCtlRecallTargetColumn, "3");
    notes.push_back(d.GetItemText(kCtlRecallPreviewNote));
    for (int c = 0; c < 3; ++c) marks.push_back(d.TableColumnMarks(kCtlRecallPreview, c));
  });
  EXPECT_EQ(notes,
            (std::vector<std::string>{
                "recall.dat: inputs in columns 1 to 2 (blue)",
                "recall.dat: inputs in columns 1 to 2 (blue), targets in column 3 (orange)"}));
  EXPECT_EQ(marks, (std::vector<unsigned>{kColumnInput, kColumnInput, kColumnTarget}));
}

}  // namespace
}  // namespace kova
