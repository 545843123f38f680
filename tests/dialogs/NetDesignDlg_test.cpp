// The Network Design dialog and its Transfer Functions dialog: every validation message of OK in
// field order with what reaches the record (also after a failed OK and Cancel), the transfer
// functions chosen per row, the layer check of the connection buttons, and the keyboard.
#include "dialogs/NetDesignDlg.h"

#include <cstdio>
#include <map>

#include <gtest/gtest.h>

#include "dialogs/NetViewDlg.h"
#include "dialogs/TransDlg.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace kova {
namespace {

constexpr char kLayers[] = "Set number of network layers between 3 and 10";
constexpr char kInput[] = "Invalid value for input node count";
constexpr char kOutput[] = "Invalid value for output node count";
constexpr char kHidden2[] = "Hidden layer 2 has an invalid node count";

using test::Refused;
std::string LayersRefused(const std::string& text) { return Refused(kLayers, text, 3, 10); }

// The design fields of a record in one line: name, layer count, then per layer index the node
// count, transfer function and pending-connection flag.
std::string DesignOf(const NetRecord& net) {
  std::string s = net.NetName + CFormat("|%d|", net.nLayers);
  for (const LayerRec& l : net.Layers) s += CFormat("%d,%d,%d;", l.nUnits, l.TransFunc, l.CnxFile);
  return s;
}

// A 3-layer record 2-2-1 as a new network has, with a Tanh hidden layer.
NetRecord StartRecord() {
  NetRecord net;
  net.NetName = "xor";
  net.nLayers = 3;
  net.Layers[0].nUnits = 2;
  net.Layers[1].nUnits = 2;
  net.Layers[1].TransFunc = kTanh;
  net.Layers[2].nUnits = 1;
  net.Layers[2].TransFunc = kGaussian;
  return net;
}

class NetDesignDlgTest : public testing::Test {
 protected:
  // Runs the dialog with `script` while it is open; the script closes it, or Cancel does.
  int Run(ScriptedInteraction::DialogScript script) {
    NetDesignDlg dlg(nullptr, &net);
    ui.AnswerDialog([script](Dialog& d) {
      script(d);
      if (!d.IsClosed()) d.Press(IDCANCEL);
    });
    return dlg.Execute();
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages()) {
      EXPECT_EQ(m.caption,
                m.text == "Insufficient layers for this option" ? "Error" : "Network Design Error");
      EXPECT_EQ(m.icon, Icon::Exclamation);
      texts.push_back(m.text);
    }
    return texts;
  }
  // Queues a Transfer Functions dialog that picks radio button id and presses OK.
  void AnswerTransfer(int id) {
    ui.AnswerDialog([id](Dialog& d) {
      d.Press(id);
      d.Press(IDOK);
    });
  }

  NetRecord net = StartRecord();
  ScriptedInteraction ui;
};

TEST_F(NetDesignDlgTest, OpeningShowsTheDesign) {
  net.nLayers = 4;
  net.Layers[2].nUnits = 5;
  net.Layers[3].nUnits = 3;
  net.Layers[4].nUnits = 9;  // beyond the layer count: not shown
  std::map<int, std::string> shown;
  Run([&](Dialog& d) {
    for (int id = 101; id <= 111; ++id) shown[id] = d.GetItemText(id);
    shown[kCtlDesignNetName] = d.GetItemText(kCtlDesignNetName);
  });
  EXPECT_EQ(shown[kCtlDesignNetName], "xor");
  EXPECT_EQ(shown[kCtlDesignLayers], "4");
  EXPECT_EQ(shown[kCtlDesignInputNodes], "2");
  EXPECT_EQ(shown[kCtlDesignHidden1Nodes], "2");
  EXPECT_EQ(shown[kCtlDesignHidden1Nodes + 1], "5");
  for (int id = kCtlDesignHidden1Nodes + 2; id < kCtlDesignOutputNodes; ++id)
    EXPECT_EQ(shown[id], "") << id;
  EXPECT_EQ(shown[kCtlDesignOutputNodes], "3");
}

TEST_F(NetDesignDlgTest, OkChecksEveryFieldInOrderAndStoresWhatIsValid) {
  const std::string longText(79, '7');
  struct Case {
    const char* what;
    std::map<int, std::string> fields;  // on top of the fields as opened
    std::vector<std::string> messages;
    bool closes;
    std::function<void(NetRecord&)> expect;  // the start record changed as OK changes it
  };
  const Case cases[] = {
      {"four layers",
       {{kCtlDesignNetName, "four"},
        {kCtlDesignLayers, "4"},
        {kCtlDesignInputNodes, "3"},
        {kCtlDesignHidden1Nodes, "6"},
        {kCtlDesignHidden1Nodes + 1, "4"},
        {kCtlDesignOutputNodes, "2"}},
       {},
       true,
       [](NetRecord& n) {
         n.NetName = "four";
         n.nLayers = 4;
         n.Layers[0].nUnits = 3;
         n.Layers[1].nUnits = 6;
         n.Layers[2].nUnits = 4;
         n.Layers[2].TransFunc = kGaussian;  // the working copy's value at that index
         n.Layers[3].nUnits = 2;
         n.Layers[3].TransFunc = kSigmoid;
       }},
      {"empty layer count is refused and stores 3",
       {{kCtlDesignLayers, ""}, {kCtlDesignOutputNodes, "4"}},
       {LayersRefused("")},
       false,
       [](NetRecord& n) { n.Layers[2].nUnits = 4; }},
      {"eleven layers",
       {{kCtlDesignLayers, "11"}, {kCtlDesignInputNodes, "0"}},
       {LayersRefused("11"), Refused(kInput, "0")},
       false,
       [](NetRecord&) {}},
      {"every node count wrong, in field order",
       {{kCtlDesignLayers, "5"},
        {kCtlDesignInputNodes, "-1"},
        {kCtlDesignOutputNodes, "x"},
        {kCtlDesignHidden1Nodes, "3"},
        {kCtlDesignHidden1Nodes + 1, "0"}},
       {Refused(kInput, "-1"), Refused(kOutput, "x"), Refused(kHidden2, "0"),
        Refused("Hidden layer 3 has an invalid node count", "")},
       false,
       [](NetRecord& n) {
         n.nLayers = 5;
         n.Layers[1].nUnits = 3;
         n.Layers[2].TransFunc = kGaussian;
         n.Layers[4].TransFunc = kSigmoid;
       }},
      {"three layers read only hidden layer 1",
       {{kCtlDesignHidden1Nodes, "8"},
        {kCtlDesignHidden1Nodes + 1, "0"},
        {kCtlDesignHidden1Nodes + 7, "-4"}},
       {},
       true,
       [](NetRecord& n) { n.Layers[1].nUnits = 8; }},
      {"ten layers need every hidden row",
       {{kCtlDesignLayers, "10"}},
       {Refused(kHidden2, ""), Refused("Hidden layer 3 has an invalid node count", ""),
        Refused("Hidden layer 4 has an invalid node count", ""),
        Refused("Hidden layer 5 has an invalid node count", ""),
        Refused("Hidden layer 6 has an invalid node count", ""),
        Refused("Hidden layer 7 has an invalid node count", ""),
        Refused("Hidden layer 8 has an invalid node count", "")},
       false,
       [](NetRecord& n) {
         n.nLayers = 10;
         n.Layers[9].nUnits = 1;
       }},
      {"fields longer than 78 characters are not taken",
       {{kCtlDesignNetName, std::string(79, 'n')},
        {kCtlDesignInputNodes, longText},
        {kCtlDesignLayers, "  4" + std::string(75, ' ')},
        {kCtlDesignNetName, std::string(78, 'n')}},
       {Refused(kHidden2, "")},
       false,
       [](NetRecord& n) {
         n.nLayers = 4;
         n.Layers[3].nUnits = 1;
         n.Layers[3].TransFunc = kSigmoid;
         n.Layers[2].TransFunc = kGaussian;
       }},
      {"a too long layer count keeps the stored count",
       {{kCtlDesignLayers, std::string(79, '5')}, {kCtlDesignNetName, ""}},
       {},
       true,
       [](NetRecord& n) { n.NetName = ""; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    net = StartRecord();
    ui.ClearLog();
    bool closed = false;
    const int result = Run([&](Dialog& d) {
      for (const auto& [id, text] : c.fields) d.SetItemText(id, text);
      d.Press(IDOK);
      closed = d.IsClosed();
    });
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(result, c.closes ? IDOK : IDCANCEL);
    // A failed OK has stored the valid fields, and the Cancel after it keeps them.
    NetRecord expected = StartRecord();
    c.expect(expected);
    EXPECT_EQ(DesignOf(net), DesignOf(expected));
  }
}

// The edits take no more characters than OK reads (78), so nothing typed is dropped at OK.
TEST_F(NetDesignDlgTest, TypingStopsAtTheFieldLength) {
  std::string shown;
  Run([&](Dialog& d) {
    d.SetItemText(kCtlDesignNetName, "");
    d.FocusItem(kCtlDesignNetName);
    QWidget* edit = d.Widget()->focusWidget();
    ASSERT_NE(edit, nullptr);
    for (int i = 0; i < 100; ++i) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
      QApplication::sendEvent(edit, &key);
    }
    shown = d.GetItemText(kCtlDesignNetName);
    d.Press(IDOK);
  });
  EXPECT_EQ(shown, std::string(78, 'a'));
  EXPECT_EQ(net.NetName, std::string(78, 'a'));
}

TEST_F(NetDesignDlgTest, CancelLeavesTheRecord) {
  const std::string before = DesignOf(net);
  Run([this](Dialog& d) {
    AnswerTransfer(kCtlTransSech);
    d.SetItemText(kCtlDesignLayers, "6");
    d.SetItemText(kCtlDesignNetName, "changed");
    d.Press(kCtlDesignHidden1Trans);
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(DesignOf(net), before);
  EXPECT_TRUE(ui.AllAnswersUsed());
}

TEST_F(NetDesignDlgTest, TransferFunctionsPerRow) {
  // Four layers: hidden 1 Tanh (button 113), hidden 2 Sech (button 112), the output Gaussian;
  // hidden row 5 is set too (while the count read 7) but the network has no hidden layer 5.
  Run([this](Dialog& d) {
    AnswerTransfer(kCtlTransSigmoid);   // 113: hidden 1, first Sigmoid ...
    AnswerTransfer(kCtlTransTanh);      // ... then Tanh
    AnswerTransfer(kCtlTransSech);      // 112: hidden 2
    AnswerTransfer(kCtlTransGaussian);  // 120: the output layer for the count typed, 4
    AnswerTransfer(kCtlTransTanh);      // 116: hidden 5
    d.SetItemText(kCtlDesignLayers, "4");
    d.SetItemText(kCtlDesignHidden1Nodes + 1, "3");
    d.Press(kCtlDesignHidden1Trans);
    d.Press(kCtlDesignHidden1Trans);
    d.Press(kCtlDesignHidden2Trans);
    d.Press(kCtlDesignOutputTrans);
    d.SetItemText(kCtlDesignLayers, "7");
    d.Press(116);
    d.SetItemText(kCtlDesignLayers, "4");
    d.Press(IDOK);
  });
  EXPECT_TRUE(ui.AllAnswersUsed());
  EXPECT_TRUE(ui.Messages().empty());
  ASSERT_EQ(net.nLayers, 4);
  EXPECT_EQ(net.Layers[1].TransFunc, kTanh);
  EXPECT_EQ(net.Layers[2].TransFunc, kSech);
  EXPECT_EQ(net.Layers[3].TransFunc, kGaussian);
  EXPECT_EQ(net.Layers[5].TransFunc, kSigmoid);  // not written for a 4-layer network

  // Raised to 7 before OK, the hidden row 5 choice applies, and the new output layer (index 6)
  // takes the working copy's value there: Sigmoid.
  Run([this](Dialog& d) {
    AnswerTransfer(kCtlTransTanh);
    d.SetItemText(kCtlDesignLayers, "7");
    for (int k = 3; k <= 5; ++k) d.SetItemText(kCtlDesignHidden1Nodes + k - 1, "2");
    d.Press(116);
    d.Press(IDOK);
  });
  ASSERT_EQ(net.nLayers, 7);
  EXPECT_EQ(net.Layers[1].TransFunc, kTanh);
  EXPECT_EQ(net.Layers[3].TransFunc, kGaussian);  // the output's old choice, now hidden 3
  EXPECT_EQ(net.Layers[5].TransFunc, kTanh);
  EXPECT_EQ(net.Layers[6].TransFunc, kSigmoid);
}

// Each row names its layer's function beside its buttons; the rows the layer count leaves out
// are disabled as it is typed; the Transfer Functions dialog's caption names its layer; the
// focus comes back to the button that opened it.
TEST_F(NetDesignDlgTest, RowsFollowTheLayerCountAndNameTheirFunctions) {
  std::vector<std::string> captions;
  Run([&](Dialog& d) {
    // The start record: 3 layers, hidden 1 Tanh, output Gaussian.
    EXPECT_EQ(d.GetItemText(kCtlDesignHidden1Func), "Tanh");
    EXPECT_EQ(d.GetItemText(kCtlDesignOutputFunc), "Gaussian");
    EXPECT_TRUE(d.IsItemEnabled(kCtlDesignHidden1Nodes));
    for (int id : std::vector<int>{kCtlDesignHidden1Nodes + 1, kCtlDesignHidden2Trans,
                                   kCtlDesignHidden1Cnx + 1, kCtlDesignHidden1Label + 1,
                                   kCtlDesignHidden1Func + 1, kCtlDesignHidden1Nodes + 7})
      EXPECT_FALSE(d.IsItemEnabled(id)) << id;
    d.SetItemText(kCtlDesignLayers, "5");
    EXPECT_TRUE(d.IsItemEnabled(kCtlDesignHidden1Nodes + 2));
    EXPECT_FALSE(d.IsItemEnabled(kCtlDesignHidden1Nodes + 3));
    // The output row names the function at the output index of the count typed (4: Sigmoid).
    EXPECT_EQ(d.GetItemText(kCtlDesignOutputFunc), "Sigmoid");
    d.SetItemText(kCtlDesignLayers, "1");  // not a count: the rows stay
    EXPECT_TRUE(d.IsItemEnabled(kCtlDesignHidden1Nodes + 2));
    d.SetItemText(kCtlDesignLayers, "5");

    for (const int button : {kCtlDesignHidden2Trans, kCtlDesignOutputTrans}) {
      ui.AnswerDialog([&](Dialog& t) {
        captions.push_back(t.Caption());
        t.CheckItem(kCtlTransSigmoid, false);
        t.CheckItem(kCtlTransSech, true);
        t.Press(IDOK);
      });
      d.FocusItem(kCtlDesignNetName);
      d.Press(button);
      EXPECT_EQ(d.FocusedItem(), button);
    }
    EXPECT_EQ(d.GetItemText(kCtlDesignHidden1Func + 1), "Sech");
    EXPECT_EQ(d.GetItemText(kCtlDesignOutputFunc), "Sech");
  });
  EXPECT_EQ(captions, (std::vector<std::string>{"Transfer Function - Hidden Layer 2",
                                                "Transfer Function - Output Layer"}));
}

TEST_F(NetDesignDlgTest, OutputTransferNeedsAValidLayerCount) {
  Run([](Dialog& d) {
    d.SetItemText(kCtlDesignLayers, "2");
    d.Press(kCtlDesignOutputTrans);  // refused before the Transfer Functions dialog
  });
  EXPECT_EQ(Texts(), std::vector<std::string>{LayersRefused("2")});
  EXPECT_EQ(ui.Log().size(), 2u);  // the design dialog and the message only
}

TEST_F(NetDesignDlgTest, ConnectionButtonsOpenTheEditorOfTheirLayerPair) {
  struct Case {
    std::string layers;
    int button;
    std::vector<std::string> messages;
    std::string editor;  // the editor's caption, empty when it does not open
  };
  const Case cases[] = {
      // Rows beyond the layer count are disabled: their buttons do nothing.
      {"9", kCtlDesignHidden1Cnx + 7, {}, ""},
      {"3", kCtlDesignHidden1Cnx + 1, {}, ""},
      {"3", kCtlDesignHidden1Cnx, {}, "Connection Editor: From Layer 1 to Layer 2"},
      {"5", kCtlDesignHidden1Cnx + 2, {}, "Connection Editor: From Layer 3 to Layer 4"},
      {"10", kCtlDesignHidden1Cnx + 7, {}, "Connection Editor: From Layer 8 to Layer 9"},
      {"10", kCtlDesignOutputCnx, {}, "Connection Editor: From Layer 9 to Layer 10"},
      {"4", kCtlDesignOutputCnx, {}, "Connection Editor: From Layer 3 to Layer 4"},
      // The design is read first: its messages come instead.
      {"12", kCtlDesignOutputCnx, {LayersRefused("12")}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers + CFormat(" layers, button %d", c.button));
    net = StartRecord();
    ui.ClearLog();
    std::string editor;
    Run([&](Dialog& d) {
      d.SetItemText(kCtlDesignLayers, c.layers);
      for (int k = 2; k <= 8; ++k) d.SetItemText(kCtlDesignHidden1Nodes + k - 1, "2");
      if (!c.editor.empty())
        ui.AnswerDialog([&](Dialog& e) {
          editor = e.Caption();
          e.Press(IDCANCEL);
        });
      d.Press(c.button);
    });
    EXPECT_TRUE(ui.AllAnswersUsed());
    EXPECT_EQ(Texts(), c.messages);
    EXPECT_EQ(editor, c.editor);
    EXPECT_EQ(DesignOf(net), DesignOf(StartRecord()));  // the scratch record only was read
  }
}

TEST_F(NetDesignDlgTest, EditedConnectionsReachTheRecordOnlyThroughOk) {
  // Removes the first connection into the output layer in the editor.
  auto removeOne = [this](Dialog& d) {
    ui.AnswerDialog([](Dialog& e) {
      e.SetSel(kCtlConnectInList, 0, true);
      e.Press(kCtlConnectRemove);
      e.Press(IDOK);
    });
    d.Press(kCtlDesignOutputCnx);
  };
  net.Layers[1].CnxFile = 1;  // an earlier edit of hidden layer 1 is still pending
  Run([&](Dialog& d) {
    removeOne(d);
    d.Press(IDCANCEL);
  });
  EXPECT_EQ(net.Layers[2].CnxFile, 0);
  EXPECT_EQ(net.Layers[1].CnxFile, 1);

  Run([&](Dialog& d) {
    removeOne(d);
    d.Press(IDOK);
  });
  EXPECT_TRUE(ui.AllAnswersUsed());
  EXPECT_EQ(net.Layers[1].CnxFile, 1);
  EXPECT_EQ(net.Layers[2].CnxFile, 1);
  std::remove(PendingConnectionPath(2).c_str());
}

TEST_F(NetDesignDlgTest, ViewNetworkShowsTheDesignAsTyped) {
  auto visibleWindows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) n += w->isVisible();
    return n;
  };
  const int before = visibleWindows();
  net.Layers[2].CnxFile = 1;  // a pending edit of the output layer
  bool refused = true, replaced = false;
  int32_t viewLayers = 0, viewUnits = 0, viewPending = 0;
  Run([&](Dialog& d) {
    auto& design = static_cast<NetDesignDlg&>(d);
    d.SetItemText(kCtlDesignLayers, "2");
    d.Press(kCtlDesignView);  // the design is read first, and refused
    refused = design.View() == nullptr;
    d.SetItemText(kCtlDesignLayers, "3");
    d.SetItemText(kCtlDesignHidden1Nodes, "6");
    d.Press(kCtlDesignView);
    ASSERT_NE(design.View(), nullptr);
    EXPECT_TRUE(design.View()->IsVisible());
    const NetViewDlg* first = design.View();
    d.SetItemText(kCtlDesignHidden1Nodes, "7");
    d.Press(kCtlDesignView);  // pressed again: a new view of the new design
    replaced = design.View() != first && design.View()->IsVisible();
    viewLayers = design.Design().nLayers;
    viewUnits = design.Design().Layers[1].nUnits;
    viewPending = design.Design().Layers[2].CnxFile;
  });
  EXPECT_TRUE(refused);
  EXPECT_TRUE(replaced);
  EXPECT_EQ(viewLayers, 3);
  EXPECT_EQ(viewUnits, 7);
  EXPECT_EQ(viewPending, 1);
  EXPECT_EQ(Texts(), std::vector<std::string>{LayersRefused("2")});
  EXPECT_EQ(visibleWindows(), before);  // the design dialog took its view along
  EXPECT_EQ(net.Layers[1].nUnits, 2);   // the view reads the working copy only
}

TEST(TransDlg, OpensOnTheCurrentCodeAndOkStoresTheSelection) {
  struct Case {
    int32_t start;
    int checked;  // the radio button selected on opening, -1 none
    int press;    // the radio button pressed before OK, -1 none
    int32_t stored;
  };
  const Case cases[] = {
      {kSigmoid, kCtlTransSigmoid, kCtlTransTanh, kTanh},
      {kGaussian, kCtlTransGaussian, -1, kGaussian},
      {kTanh, kCtlTransTanh, kCtlTransSech, kSech},
      {kSech, kCtlTransSech, kCtlTransSigmoid, kSigmoid},
      {7, -1, -1, 7},  // nothing selected: the value stays
      {-1, -1, kCtlTransGaussian, kGaussian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ScriptedInteraction ui;
    int32_t value = c.start;
    std::vector<int> checked;
    ui.AnswerDialog([&](Dialog& d) {
      for (int id = kCtlTransSigmoid; id <= kCtlTransSech; ++id)
        if (d.IsItemChecked(id)) checked.push_back(id);
      if (c.press != -1) d.Press(c.press);
      d.Press(IDOK);
    });
    TransDlg dlg(nullptr, &value);
    EXPECT_EQ(dlg.Execute(), IDOK);
    EXPECT_EQ(checked, c.checked == -1 ? std::vector<int>{} : std::vector<int>{c.checked});
    EXPECT_EQ(value, c.stored);
  }
  ScriptedInteraction ui;
  int32_t value = kSech;
  ui.AnswerDialog([](Dialog& d) {
    d.Press(kCtlTransGaussian);
    d.Press(IDCANCEL);
  });
  TransDlg dlg(nullptr, &value);
  EXPECT_EQ(dlg.Execute(), IDCANCEL);
  EXPECT_EQ(value, kSech);
}

// The controls that take the focus, in tab order, by id (-1 for none).
std::vector<int> TabOrder(Dialog& d) {
  std::vector<int> ids;
  QWidget* first = d.Widget()->nextInFocusChain();
  QWidget* w = first;
  do {
    if (w->focusPolicy() & Qt::TabFocus) ids.push_back(w->property("kovaId").toInt());
    w = w->nextInFocusChain();
  } while (w != first && w != d.Widget());
  return ids;
}

TEST_F(NetDesignDlgTest, TabOrderRunsAlongTheRowsAndLabelsLeadToTheirEdits) {
  std::vector<int> order;
  std::map<std::string, int> buddies;
  Run([&](Dialog& d) {
    order = TabOrder(d);
    for (QLabel* l : d.Widget()->findChildren<QLabel*>())
      if (l->buddy()) buddies[l->text().toStdString()] = l->buddy()->property("kovaId").toInt();
  });
  std::vector<int> expected = {kCtlDesignNetName, kCtlDesignLayers, kCtlDesignInputNodes};
  const int trans[] = {113, 112, 114, 115, 116, 117, 118, 119};
  for (int k = 1; k <= 8; ++k)
    expected.insert(expected.end(),
                    {kCtlDesignHidden1Nodes + k - 1, trans[k - 1], kCtlDesignHidden1Cnx + k - 1});
  expected.insert(expected.end(), {kCtlDesignOutputNodes, kCtlDesignOutputTrans,
                                   kCtlDesignOutputCnx, kCtlDesignView, IDOK, IDCANCEL, IDHELP});
  EXPECT_EQ(order, expected);
  EXPECT_EQ(buddies["Network &Name:"], kCtlDesignNetName);
  EXPECT_EQ(buddies["Number of Network &Layers:"], kCtlDesignLayers);
  EXPECT_EQ(buddies["Hidden Layer &8 Nodes:"], kCtlDesignHidden1Nodes + 7);
  EXPECT_EQ(buddies["Number of &Output Nodes:"], kCtlDesignOutputNodes);
  EXPECT_EQ(buddies.size(), 12u);
}

}  // namespace
}  // namespace kova
