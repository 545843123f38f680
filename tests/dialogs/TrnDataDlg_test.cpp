// The Training/Test Data dialog: the fields as opened, the file buttons (names held until OK),
// every message of OK in its order with what reaches the record, Cancel, and the companion
// information file in its training form.
#include "dialogs/TrnDataDlg.h"

#include <sys/stat.h>

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "model/CFormat.h"
#include "model/ProgramPaths.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::Refused;

using test::FileExists;
using test::ScratchDir;
using test::WriteFile;

constexpr char kInCol[] = "Invalid start column specified for inputs";
constexpr char kTargCol[] = "Invalid start column specified for targets";
constexpr char kInFile[] = "Input node data file not found";
constexpr char kTargFile[] = "Target node data file not found";
// Unlike the other messages this one does not refuse OK: the count becomes 0 and the checks go on.
constexpr char kTestCases[] = "Invalid number of test cases - set to ZERO";

// The data choices of a record in one line.
std::string DataOf(const NetRecord& n) {
  // For the start record this gives the two paths, then 1 3 1 0 4 and the method code. Comparing
  // one string makes a failure show all these fields at once; a field not listed here is not
  // compared.
  const DataFiles& f = n.TrainFiles;
  return f.PatName + "|" + f.TargName +
         CFormat("|%d %d %d %d %d %d", f.PatCol, f.TargCol, n.pat_norm, n.targ_norm, n.testPats,
                 n.overMeth);
}

class TrnDataDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteFile(in, "1 2 3\n");
    WriteFile(targ, "4\n");
    net = StartRecord();
    saved = ThisProgram();
    ThisProgram().CompanionInfoPath = dir.File("VELTAB.DPI");
    ThisProgram().CompanionPath = dir.File("VELTAB");
  }
  void TearDown() override { ThisProgram() = saved; }

  // Both files exist; inputs from column 1, targets from column 3, inputs normalised, 4 test
  // cases taken from the beginning.
  NetRecord StartRecord() const {
    NetRecord n;
    n.TrainFiles = {in, targ, 1, 3};
    n.testPats = 4;
    n.overMeth = kTestBeginning;
    n.pat_norm = 1;
    n.targ_norm = 0;
    return n;
  }
  // Scripts that leave the dialog open, for instance after a refused OK, get a Cancel so that
  // Execute returns; what OK stored before that stays in net.
  int Run(ScriptedInteraction::DialogScript script) {
    TrnDataDlg dlg(nullptr, &net);
    ui.AnswerDialog([script](Dialog& d) {
      script(d);
      if (!d.IsClosed()) d.Press(IDCANCEL);
    });
    return dlg.Execute();
  }
  // Checks the icon of each message on the way. The caption is left to the tests, because the load
  // button uses another one than OK.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages()) {
      EXPECT_EQ(m.icon, Icon::Exclamation);
      texts.push_back(m.text);
    }
    return texts;
  }

  ScratchDir dir;
  std::string in = dir.File("in.dat"), targ = dir.File("targ.dat");
  NetRecord net;
  ScriptedInteraction ui;
  ProgramPaths saved;
};

TEST_F(TrnDataDlgTest, OpeningShowsTheChoices) {
  std::map<int, std::string> shown;
  std::vector<int> checked;
  bool loadEnabled = true;
  Run([&](Dialog& d) {
    for (int id : {kCtlDataTestCases, kCtlDataInputColumn, kCtlDataTargetColumn, kCtlDataInputName,
                   kCtlDataTargetName})
      shown[id] = d.GetItemText(id);
    // Collects everything that is on in this id range, so an extra button that opens checked fails
    // the test as well as a missing one.
    for (int id = 103; id <= 110; ++id)
      if (d.IsItemChecked(id)) checked.push_back(id);
    loadEnabled = d.IsItemEnabled(kCtlDataLoadInfo);
  });
  EXPECT_EQ(shown[kCtlDataTestCases], "4");
  EXPECT_EQ(shown[kCtlDataInputColumn], "1");
  EXPECT_EQ(shown[kCtlDataTargetColumn], "3");
  EXPECT_EQ(shown[kCtlDataInputName], "Input Node Data File: " + in);
  EXPECT_EQ(shown[kCtlDataTargetName], "Target Data File: " + targ);
  EXPECT_EQ(checked, (std::vector<int>{kCtlDataBeginning, kCtlDataNormInputs}));
  EXPECT_FALSE(loadEnabled);

  // Every inclusion method code selects its button; another code selects none.
  const std::pair<int32_t, int> methods[] = {
      {kTestNone, kCtlDataNone}, {kTestEnd, kCtlDataEnd}, {kTestRandom, kCtlDataRandom}, {9, -1}};
  for (const auto& [code, id] : methods) {
    net.overMeth = code;
    std::vector<int> on;
    Run([&](Dialog& d) {
      // Relies on the method buttons having ids within the range from kCtlDataRandom to
      // kCtlDataNone.
      for (int b = kCtlDataRandom; b <= kCtlDataNone; ++b)
        if (d.IsItemChecked(b)) on.push_back(b);
    });
    EXPECT_EQ(on, id == -1 ? std::vector<int>{} : std::vector<int>{id}) << code;
  }
}

TEST_F(TrnDataDlgTest, OkChecksInOrderAndStoresWhatIsValid) {
  const std::string gone = dir.File("gone.dat");
  // An existing file whose path (254 characters) a network file's header line cannot hold.
  const std::string tooLong = dir.File(std::string(254 - dir.Path().size() - 1, 'l'));
  WriteFile(tooLong, "1 2 3\n");
  struct Case {
    const char* what;
    std::map<int, std::string> fields;
    std::vector<int> press;          // buttons pressed before OK
    std::vector<std::string> files;  // answers of the file dialogs
    std::vector<std::string> messages;
    bool closes;
    std::function<void(NetRecord&)> expect;
  };
  const Case cases[] = {
      {"new files, columns, switches and a method",
       {{kCtlDataTestCases, "2"}, {kCtlDataInputColumn, "2"}, {kCtlDataTargetColumn, "5"}},
       {kCtlDataInputFile, kCtlDataTargetFile, kCtlDataNormInputs, kCtlDataNormOutputs,
        kCtlDataRandom},
       {targ, in},
       {},
       true,
       [&](NetRecord& n) {
         n.TrainFiles = {targ, in, 2, 5};
         n.testPats = 2;
         n.pat_norm = 0;
         n.targ_norm = 1;
         n.overMeth = kTestRandom;
       }},
      {"negative test cases are set to zero and the dialog closes",
       {{kCtlDataTestCases, "-3"}},
       {kCtlDataEnd},
       {},
       {kTestCases},
       true,
       [](NetRecord& n) {
         n.testPats = 0;
         n.overMeth = kTestEnd;
       }},
      {"every check fails, in order",
       {{kCtlDataTestCases, "-1"}, {kCtlDataInputColumn, "0"}, {kCtlDataTargetColumn, ""}},
       {kCtlDataInputFile, kCtlDataTargetFile, kCtlDataNone},
       {gone, dir.File("also-gone.dat")},
       {kTestCases, Refused(kInCol, "0"), Refused(kTargCol, ""), kInFile, kTargFile},
       false,
       [](NetRecord& n) {
         n.testPats = 0;
         n.overMeth = kTestNone;
       }},
      {"one missing file for inputs and targets is reported once",
       {{kCtlDataTestCases, "1"}},
       {kCtlDataInputFile, kCtlDataTargetFile},
       {gone, gone},
       {kInFile},
       false,
       [](NetRecord& n) { n.testPats = 1; }},
      {"a missing target file alone; the input file is taken",
       {},
       {kCtlDataInputFile, kCtlDataTargetFile},
       {targ, gone},
       {kTargFile},
       false,
       [&](NetRecord& n) { n.TrainFiles.PatName = targ; }},
      {"a name longer than the network file holds is the field's error",
       {},
       {kCtlDataInputFile, kCtlDataTargetFile},
       {tooLong, targ},
       {kInFile},
       false,
       [&](NetRecord& n) { n.TrainFiles.TargName = targ; }},
      {"texts over 38 characters are not taken",
       {{kCtlDataTestCases, std::string(39, '1')},
        {kCtlDataInputColumn, "0" + std::string(38, ' ')}},
       {},
       {},
       {},
       true,
       [](NetRecord&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net = StartRecord();
    ui.ClearLog();
    for (const std::string& f : c.files) ui.AnswerFile(f);
    bool closed = false;
    Run([&](Dialog& d) {
      for (const auto& [id, text] : c.fields) d.SetItemText(id, text);
      for (int id : c.press) d.Press(id);
      d.Press(IDOK);
      closed = d.IsClosed();
    });
    for (const auto& m : ui.Messages()) EXPECT_EQ(m.caption, "Training Data Error");
    // A file that is not found is named after the message (input file first, then target).
    std::vector<std::string> messages = c.messages;
    for (std::string& m : messages)
      if (m == kInFile || m == kTargFile) m += ": " + c.files[m == kInFile ? 0 : 1];
    EXPECT_EQ(Texts(), messages);
    EXPECT_EQ(closed, c.closes);
    NetRecord expected = StartRecord();
    c.expect(expected);
    EXPECT_EQ(DataOf(net), DataOf(expected));
  }
}

TEST_F(TrnDataDlgTest, NoMethodSelectedStoresEnd) {
  Run([](Dialog& d) {
    // With no method button on, OK falls back to kTestEnd rather than keeping the stored
    // kTestBeginning.
    d.CheckItem(kCtlDataBeginning, false);
    d.Press(IDOK);
  });
  EXPECT_EQ(net.overMeth, kTestEnd);
}

TEST_F(TrnDataDlgTest, CancelLeavesTheRecordAndTheFileDialogsAreForData) {
  const std::string before = DataOf(net);
  ui.AnswerFile(targ);
  ui.AnswerFile("");  // the target dialog cancelled: its name stays
  std::string inShown, targShown;
  Run([&](Dialog& d) {
    // The names appear in the dialog as soon as they are chosen but reach the record only through
    // OK, unlike in the Recall dialog, whose buttons write at once.
    d.Press(kCtlDataInputFile);
    d.Press(kCtlDataTargetFile);
    inShown = d.GetItemText(kCtlDataInputName);
    targShown = d.GetItemText(kCtlDataTargetName);
    d.SetItemText(kCtlDataTestCases, "9");
    d.Press(kCtlDataNormOutputs);
    d.Press(kCtlDataRandom);
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(DataOf(net), before);
  EXPECT_EQ(inShown, "Input Node Data File: " + targ);
  EXPECT_EQ(targShown, "Target Data File: " + targ);
  ASSERT_EQ(ui.Log().size(), 3u);
  EXPECT_EQ(ui.Log()[1].kind, "open");
  EXPECT_EQ(ui.Log()[1].text, "Select Input Node Data");
  EXPECT_EQ(ui.Log()[1].caption, "All Files (*.*)|*.*|");
  EXPECT_EQ(ui.Log()[2].text, "Select Target Data");
}

TEST_F(TrnDataDlgTest, LoadVeltabInfoSetsBothFilesOnce) {
  const std::string from = dir.File("from-companion.dat");
  WriteFile(from, "1 2 0.5\n");
  WriteFile(ThisProgram().CompanionInfoPath, from + "\n0\n");
  std::map<int, std::string> shown;
  bool enabledAfter = true;
  Run([&](Dialog& d) {
    d.EnableItem(kCtlDataLoadInfo, true);  // as the companion program's return would
    d.Press(kCtlDataLoadInfo);
    enabledAfter = d.IsItemEnabled(kCtlDataLoadInfo);
    for (int id :
         {kCtlDataInputColumn, kCtlDataTargetColumn, kCtlDataInputName, kCtlDataTargetName})
      shown[id] = d.GetItemText(id);
    d.Press(IDOK);  // a target column of 0 is refused
  });
  EXPECT_FALSE(enabledAfter);
  EXPECT_FALSE(FileExists(ThisProgram().CompanionInfoPath));
  EXPECT_EQ(shown[kCtlDataInputColumn], "1");
  EXPECT_EQ(shown[kCtlDataTargetColumn], "0");
  EXPECT_EQ(shown[kCtlDataInputName], "Input Node Data File: " + from);
  EXPECT_EQ(shown[kCtlDataTargetName], "Target Data File: " + from);
  EXPECT_EQ(Texts(), std::vector<std::string>{Refused(kTargCol, "0")});
  EXPECT_EQ(net.TrainFiles.PatName, from);
  EXPECT_EQ(net.TrainFiles.TargName, from);

  ui.ClearLog();
  Run([&](Dialog& d) {
    d.EnableItem(kCtlDataLoadInfo, true);
    d.Press(kCtlDataLoadInfo);  // the file was deleted after reading
    enabledAfter = d.IsItemEnabled(kCtlDataLoadInfo);
  });
  ASSERT_EQ(Texts(), std::vector<std::string>{"No file saved during Veltab session!"});
  EXPECT_EQ(ui.Messages()[0].caption, "Invalid Kova Request");
  EXPECT_FALSE(enabledAfter);
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// The preview: the chosen file's labels and first ten records in numbered columns, the input
// and target columns shaded and moving with the column fields, the target file once it is
// chosen, and why a file that does not read shows nothing.
TEST_F(TrnDataDlgTest, PreviewShowsTheChosenFileAndFollowsTheColumns) {
  std::string iris = "# \"id\" \"sepal\" \"petal\" \"class\"\n";
  for (int i = 1; i <= 12; ++i) iris += CFormat("%d 5.%d 1.%d %d\n", i, i, i, i % 3);
  WriteFile(in, iris);
  net.nLayers = 3;
  net.Layers[0].nUnits = 2;
  net.Layers[2].nUnits = 1;
  net.TrainFiles = {in, in, 2, 4};
  std::vector<std::string> notes;
  Run([&](Dialog& d) {
    ASSERT_EQ(d.TableRowCount(kCtlDataPreview), 10);
    ASSERT_EQ(d.TableColumnCount(kCtlDataPreview), 4);
    EXPECT_EQ(d.TableHead(kCtlDataPreview, 0), "1\nid");
    EXPECT_EQ(d.TableHead(kCtlDataPreview, 3), "4\nclass");
    EXPECT_EQ(d.TableText(kCtlDataPreview, 9, 1), "5.10");
    const auto marks = [&d] {
      std::vector<unsigned> m;
      for (int c = 0; c < d.TableColumnCount(kCtlDataPreview); ++c)
        m.push_back(d.TableColumnMarks(kCtlDataPreview, c));
      return m;
    };
    EXPECT_EQ(marks(), (std::vector<unsigned>{0, kColumnInput, kColumnInput, kColumnTarget}));
    notes.push_back(d.GetItemText(kCtlDataPreviewNote));

    d.SetItemText(kCtlDataInputColumn, "1");  // typed: the marks follow at once
    EXPECT_EQ(marks(), (std::vector<unsigned>{kColumnInput, kColumnInput, 0, kColumnTarget}));
    d.SetItemText(kCtlDataTargetColumn, "2");
    EXPECT_EQ(marks(), (std::vector<unsigned>{kColumnInput, kColumnInput | kColumnTarget, 0, 0}));
    d.SetItemText(kCtlDataTargetColumn, "6");  // past the records: the table widens
    EXPECT_EQ(d.TableColumnCount(kCtlDataPreview), 6);
    notes.push_back(d.GetItemText(kCtlDataPreviewNote));
    d.SetItemText(kCtlDataInputColumn, "1e6");  // not a column: nothing marked for inputs
    EXPECT_EQ(d.TableColumnMarks(kCtlDataPreview, 0), 0u);

    // Another target file: the preview shows it with its target column only.
    ui.AnswerFile(targ);
    d.Press(kCtlDataTargetFile);
    EXPECT_EQ(d.TableRowCount(kCtlDataPreview), 1);
    notes.push_back(d.GetItemText(kCtlDataPreviewNote));
    // A file that does not read: why, and no table.
    WriteFile(dir.File("empty.dat"), "# nothing\n");
    ui.AnswerFile(dir.File("empty.dat"));
    d.Press(kCtlDataInputFile);
    EXPECT_EQ(d.TableRowCount(kCtlDataPreview), 0);
    notes.push_back(d.GetItemText(kCtlDataPreviewNote));
  });
  EXPECT_EQ(notes, (std::vector<std::string>{
                       "in.dat: inputs in columns 2 to 3 (blue), targets in column 4 (orange)",
                       "in.dat: inputs in columns 1 to 2 (blue), targets in column 6 (orange) - "
                       "the records have only 4 columns",
                       "targ.dat: targets in column 6 (orange) - the records have only 1 column",
                       "No records in " + dir.File("empty.dat") + ": only comments and blank lines",
                   }));
}

}  // namespace
}  // namespace kova

namespace kova {
namespace {

// The Veltab button is offered only when the companion program is installed; otherwise it is
// disabled and its tooltip says why.
TEST_F(TrnDataDlgTest, CompanionButtonNeedsTheCompanionProgram) {
  const std::string path = ThisProgram().CompanionPath;
  std::vector<std::pair<bool, std::string>> shown;
  const auto look = [&](Dialog& d) {
    shown.emplace_back(d.IsItemEnabled(kCtlDataCompanion), d.ItemTip(kCtlDataCompanion));
  };
  Run(look);  // not there
  WriteFile(path, "#!/bin/sh\n");
  Run(look);  // there but not executable
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
  Run(look);
  const std::string tip = "The companion data program is not installed (looked for " + path + ")";
  EXPECT_EQ(shown,
            (std::vector<std::pair<bool, std::string>>{{false, tip}, {false, tip}, {true, ""}}));
}

}  // namespace
}  // namespace kova
