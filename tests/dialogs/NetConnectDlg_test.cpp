// The connection editor: the entries of both lists and their order, moving entries, what OK
// writes to the pending file and flag (and what Cancel leaves alone), where the table comes
// from, its failures, and use by keyboard alone.
#include "dialogs/NetConnectDlg.h"

#include <cstdio>
#include <optional>

#include <gtest/gtest.h>

#include "model/NetFile.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace kova {
namespace {

using test::FileExists;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

using Table = std::vector<int32_t>;

void WritePending(int layer, const Table& table) {
  std::string bytes;
  for (int32_t v : table)
    for (int i = 0; i < 4; ++i) bytes += char((uint32_t(v) >> (8 * i)) & 0xff);
  WriteFile(PendingConnectionPath(layer), bytes);
}

// The pending file of layer as int32 values; nothing when there is none.
std::optional<Table> ReadPending(int layer) {
  if (!FileExists(PendingConnectionPath(layer))) return std::nullopt;
  const std::string bytes = ReadFile(PendingConnectionPath(layer));
  Table out;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    out.push_back(int32_t(uint32_t(uint8_t(bytes[i])) | uint32_t(uint8_t(bytes[i + 1])) << 8 |
                          uint32_t(uint8_t(bytes[i + 2])) << 16 |
                          uint32_t(uint8_t(bytes[i + 3])) << 24));
  return out;
}

std::vector<std::string> Entries(const Dialog& d, int list) {
  std::vector<std::string> out;
  for (int i = 0; i < d.ListCount(list); ++i) out.push_back(d.ListString(list, i));
  return out;
}

class NetConnectDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    // The scratch design: 2 inputs, 3 hidden nodes, 1 output.
    scratch.nLayers = 3;
    scratch.Layers[0].nUnits = 2;
    scratch.Layers[1].nUnits = 3;
    scratch.Layers[2].nUnits = 1;
    scratch.FileName = dir.File("net.net");
    SetConnections("CONNECTIONS:FULL\n");
    for (int i = 0; i < kMaxLayers; ++i) std::remove(PendingConnectionPath(i).c_str());
  }
  void TearDown() override {
    for (int i = 0; i < kMaxLayers; ++i) std::remove(PendingConnectionPath(i).c_str());
  }
  // The network file: the new-network template with this CONNECTIONS section.
  void SetConnections(const std::string& section) {
    ASSERT_TRUE(WriteNewNetworkTemplate(scratch.FileName));
    std::string text = ReadFile(scratch.FileName);
    text.replace(text.find("CONNECTIONS:FULL\n"), 17, section);
    WriteFile(scratch.FileName, text);
  }
  int Run(int layer, int32_t* flag, ScriptedInteraction::DialogScript script) {
    NetConnectDlg dlg(nullptr, &scratch, layer, flag);
    ui.AnswerDialog(std::move(script));
    return dlg.Execute();
  }

  ScratchDir dir;
  NetRecord scratch;
  ScriptedInteraction ui;
};

TEST_F(NetConnectDlgTest, ListsShowThePairInTableOrderUnderItsCaption) {
  std::string caption;
  std::vector<std::string> in, out;
  int32_t flag = 0;
  Run(2, &flag, [&](Dialog& d) {
    caption = d.Caption();
    in = Entries(d, kCtlConnectInList);
    out = Entries(d, kCtlConnectOutList);
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(caption, "Connection Editor: From Layer 1 to Layer 2");
  EXPECT_EQ(in, (std::vector<std::string>{"From L1 N1 to L2 N1", "From L1 N2 to L2 N1",
                                          "From L1 N1 to L2 N2", "From L1 N2 to L2 N2",
                                          "From L1 N1 to L2 N3", "From L1 N2 to L2 N3"}));
  EXPECT_TRUE(out.empty());
  ASSERT_EQ(ui.Log().size(), 1u);
  EXPECT_EQ(ui.Log()[0].caption, "TCONNECT_DLG");
}

// Moves entries: Remove the entries at these positions of "Connections in Network", or Add
// those of "Connections Removed".
struct Move {
  int button;
  std::vector<int> positions;
};

struct EditCase {
  const char* name;
  int layer;                    // counted from 1
  std::string connections;      // the network file's CONNECTIONS section
  std::optional<Table> before;  // a pending file (and a set flag) before the editor opens
  Table shown;                  // the table as the lists show it on opening
  std::vector<Move> moves;
  int button;
  Table table;                // the table after the moves
  std::optional<Table> file;  // the pending file afterwards
  int32_t flag;
};

constexpr char kFull[] = "CONNECTIONS:FULL\n";
// Removes L1 N2 -> L2 N1 (entry 1) and L1 N1 -> L2 N3 (entry 4), and lists one connection into
// a fourth hidden node that the scratch design does not have.
constexpr char kListed[] = "CONNECTIONS:READ\n3\n1 0 1\n1 2 0\n1 3 0\nCONNECTIONS:STOP\n";

const EditCase kEditCases[] = {
    {"RemoveThenOk",
     2,
     kFull,
     {},
     {1, 1, 1, 1, 1, 1},
     {{kCtlConnectRemove, {1, 4}}},
     IDOK,
     {1, 0, 1, 1, 0, 1},
     Table{1, 0, 1, 1, 0, 1},
     1},
    {"RemoveThenCancel",
     2,
     kFull,
     {},
     {1, 1, 1, 1, 1, 1},
     {{kCtlConnectRemove, {0}}},
     IDCANCEL,
     {0, 1, 1, 1, 1, 1},
     std::nullopt,
     0},
    {"CancelKeepsTheEarlierEdit",
     2,
     kFull,
     Table{0, 1, 1, 1, 1, 0},
     {0, 1, 1, 1, 1, 0},
     {{kCtlConnectRemove, {0, 1, 2, 3}}},
     IDCANCEL,
     {0, 0, 0, 0, 0, 0},
     Table{0, 1, 1, 1, 1, 0},
     1},
    {"EarlierEditShownAndChangedAgain",
     2,
     kListed,
     Table{0, 1, 1, 1, 1, 0},
     {0, 1, 1, 1, 1, 0},
     {{kCtlConnectAdd, {1}}},
     IDOK,
     {0, 1, 1, 1, 1, 1},
     Table{0, 1, 1, 1, 1, 1},
     1},
    {"FileListWithinTheNodeCounts",
     2,
     kListed,
     {},
     {1, 0, 1, 1, 0, 1},
     {{kCtlConnectAdd, {0}}},
     IDOK,
     {1, 1, 1, 1, 0, 1},
     Table{1, 1, 1, 1, 0, 1},
     1},
    {"OkWithoutChangeWritesNothing",
     2,
     kListed,
     {},
     {1, 0, 1, 1, 0, 1},
     {},
     IDOK,
     {1, 0, 1, 1, 0, 1},
     std::nullopt,
     0},
    {"NoSelectionIsNoChange",
     2,
     kFull,
     {},
     {1, 1, 1, 1, 1, 1},
     {{kCtlConnectRemove, {}}, {kCtlConnectAdd, {}}},
     IDOK,
     {1, 1, 1, 1, 1, 1},
     std::nullopt,
     0},
    {"EveryConnectionRemoved",
     2,
     kFull,
     {},
     {1, 1, 1, 1, 1, 1},
     {{kCtlConnectRemove, {0, 1, 2, 3, 4, 5}}},
     IDOK,
     {0, 0, 0, 0, 0, 0},
     Table{0, 0, 0, 0, 0, 0},
     1},
    {"UndoneEditIsStillWritten",
     2,
     kFull,
     {},
     {1, 1, 1, 1, 1, 1},
     {{kCtlConnectRemove, {2}}, {kCtlConnectAdd, {0}}},
     IDOK,
     {1, 1, 1, 1, 1, 1},
     Table{1, 1, 1, 1, 1, 1},
     1},
    {"OutputLayer",
     3,
     kFull,
     {},
     {1, 1, 1},
     {{kCtlConnectRemove, {2}}},
     IDOK,
     {1, 1, 0},
     Table{1, 1, 0},
     1},
};

class NetConnectEditTest : public NetConnectDlgTest,
                           public testing::WithParamInterface<EditCase> {};

TEST_P(NetConnectEditTest, WhatReachesThePendingFileAndFlag) {
  const EditCase& c = GetParam();
  const int index = c.layer - 1;
  SetConnections(c.connections);
  int32_t flag = 0;
  if (c.before) {
    WritePending(index, *c.before);
    flag = 1;
  }
  Table shown, table;
  size_t inAfter = 0, outAfter = 0;
  NetConnectDlg dlg(nullptr, &scratch, c.layer, &flag);
  // Yes to every "Remove every connection into ..." question.
  for (size_t k = 0; k < c.moves.size(); ++k) ui.AnswerMessage(IDYES);
  ui.AnswerDialog([&](Dialog& d) {
    shown = dlg.Table();
    EXPECT_EQ(size_t(d.ListCount(kCtlConnectInList)), std::count(shown.begin(), shown.end(), 1));
    for (const Move& m : c.moves) {
      const int list = m.button == kCtlConnectRemove ? kCtlConnectInList : kCtlConnectOutList;
      for (int p : m.positions) d.SetSel(list, p, true);
      d.Press(m.button);
      EXPECT_TRUE(d.GetSelIndices(list).empty());
    }
    table = dlg.Table();
    inAfter = d.ListCount(kCtlConnectInList);
    outAfter = d.ListCount(kCtlConnectOutList);
    d.Press(c.button);
  });
  EXPECT_EQ(dlg.Execute(), c.button);
  EXPECT_EQ(shown, c.shown);
  EXPECT_EQ(table, c.table);
  EXPECT_EQ(inAfter, size_t(std::count(c.table.begin(), c.table.end(), 1)));
  EXPECT_EQ(outAfter, c.table.size() - inAfter);
  EXPECT_EQ(ReadPending(index), c.file);
  EXPECT_EQ(flag, c.flag);
  for (const auto& m : ui.Messages()) EXPECT_EQ(m.caption, "Connection Editor");
}

// Removing the last connections into a node asks first; No leaves the lists as they were.
TEST_F(NetConnectDlgTest, RemovingEveryConnectionIntoANodeAsksFirst) {
  int32_t flag = 0;
  std::vector<std::string> questions;
  Table table;
  Run(2, &flag, [&](Dialog& d) {
    d.SetSel(kCtlConnectInList, 0, true);  // L1 N1 -> L2 N1: node 1 keeps N2
    d.Press(kCtlConnectRemove);
    EXPECT_TRUE(ui.Messages().empty());
    d.SetSel(kCtlConnectInList, 0, true);  // L1 N2 -> L2 N1, its last one
    ui.AnswerMessage(IDNO);
    d.Press(kCtlConnectRemove);
    EXPECT_EQ(d.ListCount(kCtlConnectInList), 5);
    for (int p : {0, 1, 2, 3, 4}) d.SetSel(kCtlConnectInList, p, true);  // every one left
    ui.AnswerMessage(IDYES);
    d.Press(kCtlConnectRemove);
    EXPECT_EQ(d.ListCount(kCtlConnectInList), 0);
    table = static_cast<NetConnectDlg&>(d).Table();
    for (const auto& m : ui.Messages()) {
      EXPECT_EQ(m.caption, "Connection Editor");
      EXPECT_EQ(m.icon, Icon::Question);
      EXPECT_EQ(m.buttons, Buttons::YesNo);
      questions.push_back(m.text);
    }
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(questions,
            (std::vector<std::string>{
                "Remove every connection into node 1 of layer 2?\nIt would then take nothing from "
                "layer 1.",
                "Remove every connection into nodes 1, 2 and 3 of layer 2?\nThey would then take "
                "nothing from layer 1."}));
  EXPECT_EQ(table, (Table{0, 0, 0, 0, 0, 0}));
}

// The editor can be made larger; the lists share the extra width and take the extra height.
TEST_F(NetConnectDlgTest, ListsGrowWithTheEditor) {
  int32_t flag = 0;
  Run(2, &flag, [&](Dialog& d) {
    QWidget* in = d.Widget()->findChildren<QListWidget*>().value(0);
    QWidget* ok = nullptr;
    for (auto* b : d.Widget()->findChildren<QPushButton*>())
      if (b->text() == "OK") ok = b;
    ASSERT_TRUE(in && ok);
    d.Widget()->show();
    const QRect list = in->geometry(), button = ok->geometry();
    EXPECT_LT(d.Widget()->minimumWidth(), d.Widget()->maximumWidth());
    d.Widget()->resize(d.Widget()->width() + 200, d.Widget()->height() + 100);
    EXPECT_EQ(in->geometry().width(), list.width() + 100);
    EXPECT_EQ(in->geometry().height(), list.height() + 100);
    EXPECT_EQ(ok->geometry().x(), button.x() + 200);
    d.Press(IDCANCEL);
  });
}

INSTANTIATE_TEST_SUITE_P(NetConnectDlg, NetConnectEditTest, testing::ValuesIn(kEditCases),
                         [](const testing::TestParamInfo<EditCase>& i) {
                           return std::string(i.param.name);
                         });

// Both lists keep table order whichever entries moved.
TEST_F(NetConnectDlgTest, MovedEntriesKeepTableOrder) {
  std::vector<std::string> in, out;
  int32_t flag = 0;
  Run(2, &flag, [&](Dialog& d) {
    d.SetSel(kCtlConnectInList, 4, true);
    d.Press(kCtlConnectRemove);
    d.SetSel(kCtlConnectInList, 0, true);
    d.SetSel(kCtlConnectInList, 2, true);
    d.Press(kCtlConnectRemove);
    in = Entries(d, kCtlConnectInList);
    out = Entries(d, kCtlConnectOutList);
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(in, (std::vector<std::string>{"From L1 N2 to L2 N1", "From L1 N2 to L2 N2",
                                          "From L1 N2 to L2 N3"}));
  EXPECT_EQ(out, (std::vector<std::string>{"From L1 N1 to L2 N1", "From L1 N1 to L2 N2",
                                           "From L1 N1 to L2 N3"}));
}

TEST_F(NetConnectDlgTest, TableThatCannotBeHadClosesAsCancelled) {
  // 100000 x 100000 entries are beyond what a table may hold.
  scratch.Layers[0].nUnits = 100000;
  scratch.Layers[1].nUnits = 100000;
  int32_t flag = 0;
  EXPECT_EQ(Run(2, &flag, [](Dialog& d) { d.Press(IDOK); }), IDCANCEL);
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].text, "Memory insufficient for allocation of connections");
  EXPECT_EQ(ui.Messages()[0].caption, "Error");
  EXPECT_EQ(ui.Messages()[0].icon, Icon::Exclamation);
  EXPECT_EQ(flag, 0);
  EXPECT_FALSE(ReadPending(1));
}

TEST_F(NetConnectDlgTest, FailedWriteIsReportedAndChangesNothing) {
  for (bool earlier : {false, true}) {
    ui.ClearLog();
    std::remove(PendingConnectionPath(1).c_str());
    int32_t flag = 0;
    if (earlier) {
      WritePending(1, {0, 1, 1, 1, 1, 1});
      flag = 1;
    }
    bool stayedOpen = false;
    {
      test::FileSizeLimit noRoom(0);
      Run(2, &flag, [&](Dialog& d) {
        d.SetSel(kCtlConnectInList, earlier ? 4 : 0, true);
        d.Press(kCtlConnectRemove);
        d.Press(IDOK);
        stayedOpen = !d.IsClosed();
        d.Press(IDCANCEL);
      });
    }
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text,
              "Unable to write the connection file - connections not changed");
    EXPECT_EQ(ui.Messages()[0].caption, "Error");
    EXPECT_EQ(flag, earlier ? 1 : 0);
    EXPECT_EQ(ReadPending(1),
              earlier ? std::optional<Table>(Table{0, 1, 1, 1, 1, 1}) : std::nullopt);
  }
}

// The real modal run driven by keys alone: arrows select in the list (Shift extends, Control
// moves the caret alone, Control+Space toggles), Tab reaches Remove, Space presses it, the list
// has the focus again, and Return is OK.
TEST_F(NetConnectDlgTest, UsableByKeyboardAlone) {
  int32_t flag = 0;
  NetConnectDlg dlg(nullptr, &scratch, 2, &flag);
  int firstFocus = -1, focusAfterRemove = -1;
  // A real Space key carries its text, which a list also uses for its type-ahead search.
  auto send = [](QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QCoreApplication::sendEvent(w, &release);
  };
  // Keys go where the focus is, as the window system would send them.
  auto focus = [&] {
    QWidget* w = dlg.Widget()->focusWidget();
    return w ? w : dlg.Widget();
  };
  QTimer::singleShot(0, [&] {
    firstFocus = dlg.FocusedItem();
    send(focus(), Qt::Key_Down);                     // caret and selection on entry 2
    send(focus(), Qt::Key_Down, Qt::ShiftModifier);  // entries 2 and 3
    send(focus(), Qt::Key_Down, Qt::ControlModifier);
    send(focus(), Qt::Key_Down, Qt::ControlModifier);
    send(focus(), Qt::Key_Space, Qt::ControlModifier);  // and entry 5, apart from them
    send(focus(), Qt::Key_Tab);
    send(focus(), Qt::Key_Space);
    focusAfterRemove = dlg.FocusedItem();
    send(focus(), Qt::Key_Return);
    if (!dlg.IsClosed()) dlg.Press(IDCANCEL);
  });
  EXPECT_EQ(dlg.RunModal(), IDOK);
  EXPECT_EQ(firstFocus, kCtlConnectInList);
  EXPECT_EQ(focusAfterRemove, kCtlConnectInList);
  EXPECT_EQ(ReadPending(1), (Table{1, 0, 0, 1, 0, 1}));
  EXPECT_EQ(flag, 1);
}

}  // namespace
}  // namespace kova
