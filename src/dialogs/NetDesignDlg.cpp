// The Network Design dialog. It edits the record's design fields and the per-layer pending
// connection flags only; weights are set up for the design when the network is loaded.
#include "dialogs/NetDesignDlg.h"

#include "dialogs/FieldText.h"
#include "dialogs/NetConnectDlg.h"
#include "dialogs/NetViewDlg.h"
#include "dialogs/TransDlg.h"
#include "engine/Transfer.h"
#include "model/CFormat.h"
#include "model/ProgramPaths.h"
#include "model/Scan.h"
#include "platform/Application.h"
#include "platform/Interaction.h"
#include "resources/Ids.h"
#include "resources/Resources.h"

namespace kova {

namespace {
constexpr int kHelpContext = 62;
// Each field is read as one line of at most 78 characters; a longer text is not taken.
constexpr size_t kFieldChars = 78;
constexpr char kDesignError[] = "Network Design Error";
constexpr char kLayerCountMessage[] = "Set number of network layers between 3 and 10";
constexpr int kHiddenRows = kMaxLayers - 2;  // hidden layers 1..8

// The node-count edit of hidden layer k (1..8).
int HiddenNodesId(int k) { return kCtlDesignHidden1Nodes + k - 1; }

// The hidden row (1..8) of a "Transfer Functions..." button, or 0.
int TransferRow(int id) {
  if (id == kCtlDesignHidden1Trans) return 1;
  if (id == kCtlDesignHidden2Trans) return 2;
  if (id >= kCtlDesignHidden3Trans && id <= kCtlDesignHidden3Trans + 5) return id - 111;
  return 0;
}

// The layer count as typed when it is a whole number from 3 to 10, else 0.
int32_t TypedLayerCount(const std::string& text) {
  return ReadWholeNumber(text, kMinLayers, kMaxLayers).value_or(0);
}
}  // namespace

NetDesignDlg::NetDesignDlg(Window* parent, NetRecord* net)
    : Dialog(parent, res::NDESIGN_DLG()), net_(net), design_(std::make_unique<NetRecord>()) {
  for (int i = 1; i < net_->nLayers && i < kMaxLayers; ++i)
    cnxPending_[i] = net_->Layers[i].CnxFile;
}

NetDesignDlg::~NetDesignDlg() {
  if (view_) view_->Destroy();
}

void NetDesignDlg::SetupWindow() {
  const NetRecord& net = *net_;
  SetItemText(kCtlDesignNetName, net.NetName);
  SetItemText(kCtlDesignLayers, CFormat("%d", net.nLayers));
  SetItemText(kCtlDesignInputNodes, CFormat("%d", net.Layers[0].nUnits));
  SetItemText(kCtlDesignOutputNodes, CFormat("%d", net.OutputLayer().nUnits));
  for (int i = 1; i <= net.nLayers - 2; ++i)
    SetItemText(HiddenNodesId(i), CFormat("%d", net.Layers[i].nUnits));
  design_->nLayers = net.nLayers;
  for (int i = 1; i < kMaxLayers; ++i)
    design_->Layers[i].TransFunc = i < net.nLayers ? net.Layers[i].TransFunc : kSigmoid;
  FocusItem(kCtlDesignNetName);
  rowsCount_ = net.nLayers;
  WatchItem(kCtlDesignLayers);
  UpdateRows();
}

void NetDesignDlg::UpdateRows() {
  const int32_t typed = TypedLayerCount(GetItemText(kCtlDesignLayers));
  if (typed) rowsCount_ = typed;
  const int32_t n = rowsCount_;
  if (n < kMinLayers || n > kMaxLayers) return;
  for (int k = 1; k <= kHiddenRows; ++k) {
    const bool used = k <= n - 2;
    for (int id : {kCtlDesignHidden1Label + k - 1, HiddenNodesId(k), kCtlDesignHidden1Cnx + k - 1,
                   kCtlDesignHidden1Func + k - 1})
      EnableItem(id, used);
    const int trans = k == 1 ? kCtlDesignHidden1Trans : k == 2 ? kCtlDesignHidden2Trans : 111 + k;
    EnableItem(trans, used);
    SetItemText(kCtlDesignHidden1Func + k - 1, TransFuncName(design_->Layers[k].TransFunc));
  }
  SetItemText(kCtlDesignOutputFunc, TransFuncName(design_->Layers[n - 1].TransFunc));
}

bool NetDesignDlg::ReadDesign(NetRecord& target) {
  bool ok = true;
  auto fail = [&](const std::string& text) {
    ShowMessage(this, text, kDesignError);
    ok = false;
  };
  // The whole number of an edit in [lo, hi]; anything else is refused with message, the typed
  // text and the range. A field that is too long is not taken (nothing is shown).
  auto number = [&](int id, int32_t lo, int32_t hi,
                    const std::string& message) -> std::optional<int32_t> {
    const std::optional<std::string> text = FieldText(*this, id, kFieldChars);
    if (!text) return std::nullopt;
    const std::optional<int32_t> n = ReadWholeNumber(*text, lo, hi);
    if (!n) fail(WholeNumberRefusal(message, *text, lo, hi));
    return n;
  };
  const auto count = [&](int id, const std::string& message, int32_t* field) {
    if (const auto n = number(id, 1, INT32_MAX, message)) *field = *n;
  };

  if (const auto name = FieldText(*this, kCtlDesignNetName, kFieldChars)) target.NetName = *name;
  if (FieldText(*this, kCtlDesignLayers, kFieldChars)) {
    if (const auto n = number(kCtlDesignLayers, kMinLayers, kMaxLayers, kLayerCountMessage))
      target.nLayers = *n;
    else
      target.nLayers = kMinLayers;
  }
  count(kCtlDesignInputNodes, "Invalid value for input node count", &target.Layers[0].nUnits);
  count(kCtlDesignOutputNodes, "Invalid value for output node count", &target.OutputLayer().nUnits);
  for (int i = 1; i <= target.nLayers - 2; ++i)
    count(HiddenNodesId(i), CFormat("Hidden layer %d has an invalid node count", i),
          &target.Layers[i].nUnits);
  for (int i = 1; i < target.nLayers; ++i)
    target.Layers[i].TransFunc = design_->Layers[i].TransFunc;
  return ok;
}

void NetDesignDlg::Command(int id) {
  if (const int row = TransferRow(id)) {
    ChooseTransfer(&design_->Layers[row].TransFunc,
                   CFormat("Transfer Function - Hidden Layer %d", row));
  } else if (id == kCtlDesignLayers) {  // the layer count changed
    UpdateRows();
  } else if (id >= kCtlDesignHidden1Cnx && id < kCtlDesignHidden1Cnx + kHiddenRows) {
    EditConnections(id - kCtlDesignHidden1Cnx + 1);
  } else if (id == kCtlDesignOutputCnx) {
    EditConnections(0);
  } else if (id == kCtlDesignOutputTrans) {
    OutputTransfer();
  } else if (id == kCtlDesignView) {
    ViewNetwork();
  } else if (id == IDHELP) {
    ShowHelp(ThisProgram().HelpPath, kHelpContext);
  } else {
    Dialog::Command(id);
  }
}

void NetDesignDlg::Ok() {
  if (!ReadDesign(*net_)) return;
  for (int i = 1; i < net_->nLayers; ++i) net_->Layers[i].CnxFile = cnxPending_[i] != 0;
  CloseDialog(IDOK);
}

void NetDesignDlg::ChooseTransfer(int32_t* value, const std::string& caption) {
  TransDlg dlg(this, value, caption);
  dlg.Execute();
  UpdateRows();
}

// The output layer's transfer function is kept at the output layer's index for the layer count
// typed at this moment.
void NetDesignDlg::OutputTransfer() {
  if (const auto text = FieldText(*this, kCtlDesignLayers, kFieldChars)) {
    const std::optional<int32_t> n = ReadWholeNumber(*text, kMinLayers, kMaxLayers);
    if (!n) {
      ShowMessage(this, WholeNumberRefusal(kLayerCountMessage, *text, kMinLayers, kMaxLayers),
                  kDesignError);
      return;
    }
    design_->nLayers = *n;
  }
  ChooseTransfer(&design_->Layers[design_->nLayers - 1].TransFunc,
                 "Transfer Function - Output Layer");
}

void NetDesignDlg::EditConnections(int hiddenRow) {
  auto scratch = std::make_unique<NetRecord>();
  if (!ReadDesign(*scratch)) return;
  scratch->FileName = net_->FileName;
  // Hidden row k edits the connections into layer k + 1 (counted from 1), which a network of
  // fewer than k + 2 layers does not have.
  if (hiddenRow != 0 && scratch->nLayers < hiddenRow + 2) {
    ShowMessage(this, "Insufficient layers for this option", "Error");
    return;
  }
  const int index = hiddenRow != 0 ? hiddenRow : scratch->nLayers - 1;
  // The editor sets the layer's pending flag when it writes an edited table.
  NetConnectDlg editor(this, scratch.get(), index + 1, &cnxPending_[index]);
  editor.Execute();
}

void NetDesignDlg::ViewNetwork() {
  if (!ReadDesign(*design_)) return;
  if (view_) view_->Destroy();
  design_->FileName = net_->FileName;
  for (int i = 1; i < design_->nLayers; ++i) design_->Layers[i].CnxFile = cnxPending_[i];
  view_ = std::make_unique<NetViewDlg>(this, design_.get());
  view_->Open();  // modeless, maximised
}

}  // namespace kova
