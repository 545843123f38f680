// The whole path of a new network by mouse and keyboard commands: New, the design of a 4-layer
// network with a Tanh and a Sech layer and removed connections, the network view, a data file
// with labels and a test set, the parameters, Save Network Setup, OK, training with the removed
// connections held at 0, Save, and the file read again; then the trained file in recall mode.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QTimer>

#include "app/AppFixture.h"
#include "app/TKovaApp.h"
#include "app/TMain.h"
#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "platform/Frame.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/RecallWindow.h"
#include "windows/TrainWindow.h"

namespace kova {
namespace {

// The design: 3 inputs, hidden layers of 4 (Tanh) and 3 (Sech) nodes, 1 output (Sigmoid).
constexpr int kNodes[] = {3, 4, 3, 1};
// The connections removed: (layer index, node, source node), all zero-based.
const std::vector<RemovedConnection> kRemoved = {{1, 0, 2}, {1, 3, 0}, {2, 1, 1}, {3, 0, 2}};

bool IsRemoved(int layer, int node, int source) {
  for (const RemovedConnection& r : kRemoved)
    if (r.layer == layer && r.node == node && r.source == source) return true;
  return false;
}

class SetupToTraining : public test::AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    SettleProgramPaths(argv0_, "");
    app_ = std::make_unique<TKovaApp>(argc_, argv_);
    app_->InitMainWindow();
    app_->SetSplashStart(NowMs() - 3000);
    app_->IdleAction(0);
    ASSERT_NE(app_->StartupDlg(), nullptr);
    // Twelve records: three inputs and the target, with labels on the comment line.
    std::string text = "# \"speed\" \"load\" \"heat\" \"wear\"\n";
    for (int i = 0; i < 12; ++i)
      text += std::to_string(i % 3) + " " + std::to_string(i % 4) + " " + std::to_string(i % 5) +
              " " + std::to_string((i * 7) % 11) + "\n";
    test::WriteFile(data_, text);
  }
  void TearDown() override {
    app_.reset();
    AppFixture::TearDown();
  }

  // The design dialog's script: the fields, Tanh on hidden row 1 and Sech on hidden row 2, the
  // connections removed in the editor, and the network view.
  void DesignNetwork(Dialog& design) {
    design.SetItemText(kCtlDesignNetName, "four layers");
    design.SetItemText(kCtlDesignLayers, "4");
    design.SetItemText(kCtlDesignInputNodes, std::to_string(kNodes[0]));
    design.SetItemText(kCtlDesignHidden1Nodes, std::to_string(kNodes[1]));
    design.SetItemText(kCtlDesignHidden1Nodes + 1, std::to_string(kNodes[2]));
    design.SetItemText(kCtlDesignOutputNodes, std::to_string(kNodes[3]));
    for (const int radio : {kCtlTransTanh, kCtlTransSech})
      ui_.AnswerDialog([radio](Dialog& d) {
        d.Press(radio);
        d.Press(IDOK);
      });
    design.Press(kCtlDesignHidden1Trans);
    design.Press(kCtlDesignHidden2Trans);
    // In the editor of each layer pair, the removed connections are selected by their entries
    // ("From L1 N3 to L2 N1": layers and nodes counted from 1) and moved with Remove.
    for (int pair = 0; pair < 3; ++pair)
      ui_.AnswerDialog([](Dialog& editor) {
        for (const RemovedConnection& r : kRemoved) {
          const std::string entry =
              CFormat("From L%d N%d to L%d N%d", r.layer, r.source + 1, r.layer + 1, r.node + 1);
          for (int i = 0; i < editor.ListCount(kCtlConnectInList); ++i)
            if (editor.ListString(kCtlConnectInList, i) == entry)
              editor.SetSel(kCtlConnectInList, i, true);
        }
        editor.Press(kCtlConnectRemove);
        editor.Press(IDOK);
      });
    design.Press(kCtlDesignHidden1Cnx);
    design.Press(kCtlDesignHidden1Cnx + 1);
    design.Press(kCtlDesignOutputCnx);
    design.Press(kCtlDesignView);
    design.Press(IDOK);
    ASSERT_TRUE(design.IsClosed());
    for (int layer = 1; layer < 4; ++layer) EXPECT_EQ(app_->Net.Layers[layer].CnxFile, 1);
  }

  // The data dialog's script: one file for inputs (from column 1) and targets (column 4), both
  // normalised, three test cases from the beginning.
  void ChooseData(Dialog& data) {
    ui_.AnswerFile(data_);
    ui_.AnswerFile(data_);
    data.Press(kCtlDataInputFile);
    data.Press(kCtlDataTargetFile);
    data.SetItemText(kCtlDataInputColumn, "1");
    data.SetItemText(kCtlDataTargetColumn, "4");
    data.CheckItem(kCtlDataNormInputs, true);
    data.CheckItem(kCtlDataNormOutputs, true);
    data.SetItemText(kCtlDataTestCases, "3");
    data.Press(kCtlDataBeginning);
    data.Press(IDOK);
    ASSERT_TRUE(data.IsClosed());
  }

  void SetParameters(Dialog& params) {
    params.SetItemText(kCtlParamMaxIterations, "40");
    params.SetItemText(kCtlParamScreenRate, "2");
    params.SetItemText(kCtlParamSaveRate, "0");
    params.SetItemText(kCtlParamLearnRate, "0.25");
    params.SetItemText(kCtlParamMomentum, "0.5");
    params.SetItemText(kCtlParamWeightRate, "4");
    params.SetItemText(kCtlParamTolerance, "0.5");
    params.CheckItem(kCtlParamRandomWeights, true);
    params.Press(IDOK);
    ASSERT_TRUE(params.IsClosed());
  }

  // New, the whole setup, OK, the load, training to completion and Save; returns the file.
  void TrainNewNetwork() {
    ui_.AnswerDialog([this](Dialog& setup) {
      ui_.AnswerDialog([this](Dialog& d) { DesignNetwork(d); });
      setup.Press(kCtlSetupNetworkDesign);
      ui_.AnswerDialog([this](Dialog& d) { ChooseData(d); });
      setup.Press(kCtlSetupTrainingData);
      ui_.AnswerDialog([this](Dialog& d) { SetParameters(d); });
      setup.Press(kCtlSetupTrainingParams);
      ui_.AnswerFile(saved_);
      setup.Press(kCtlSetupSaveSetup);
      setup.Press(IDOK);
    });
    app_->StartupDlg()->Press(kCtlStartNew);
    ASSERT_TRUE(ui_.AllAnswersUsed());
    ASSERT_TRUE(ui_.Messages().empty()) << ui_.Messages()[0].text;
    ASSERT_EQ(app_->StartupDlg()->RunRequested, 1);
    ASSERT_EQ(app_->Net.FileName, saved_);

    app_->IdleAction(0);  // the load, then the training window
    ASSERT_TRUE(ui_.Messages().empty()) << ui_.Messages()[0].text;
    ASSERT_NE(app_->TrainFrame(), nullptr);
    const NetRecord& net = app_->Net;
    EXPECT_EQ(net.InLabelsOK, 1);
    EXPECT_EQ(net.InLabels, (std::vector<std::string>{"speed", "load", "heat"}));
    EXPECT_EQ(net.OutLabels, std::vector<std::string>{"wear"});
    EXPECT_EQ(net.trainPats, 9);
    EXPECT_EQ(net.TestIdx, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_EQ(net.FullConnect, 0);
    for (int l = 1; l < 4; ++l)
      for (int j = 0; j < kNodes[l]; ++j)
        for (int k = 0; k < kNodes[l - 1]; ++k)
          EXPECT_EQ(net.Layers[l].Mask[j][k], IsRemoved(l, j, k) ? 0.0f : 1.0f) << l << j << k;

    QTimer::singleShot(20000, [this] { app_->Run.RunActive = 0; });  // a safety net
    app_->BackgroundWork();
    ASSERT_EQ(net.Iteration, 40);
    for (int l = 1; l < 4; ++l)
      for (int j = 0; j < kNodes[l]; ++j)
        for (int k = 0; k < kNodes[l - 1]; ++k) {
          if (IsRemoved(l, j, k))
            EXPECT_EQ(net.Layers[l].W[j][k], 0.0f) << l << j << k;
          else
            EXPECT_NE(net.Layers[l].W[j][k], 0.0f) << l << j << k;
        }
    trained_ = Weights();
    app_->TrainFrame()->UpdateCommands();
    app_->TrainFrame()->Trigger(kCmdSaveNetwork);
    ASSERT_TRUE(ui_.Messages().empty()) << ui_.Messages()[0].text;
  }

  std::vector<float> Weights() const {
    std::vector<float> w;
    const NetRecord& net = app_->Net;
    for (int l = 1; l < net.nLayers; ++l)
      for (int j = 0; j < net.Layers[l].nUnits; ++j)
        for (int k = 0; k <= net.Layers[l - 1].nUnits; ++k) w.push_back(net.Layers[l].W[j][k]);
    return w;
  }

  ScriptedInteraction ui_;
  int argc_ = 1;
  char arg0_[10] = "app_tests";
  char* argv_[2] = {arg0_, nullptr};
  std::unique_ptr<TKovaApp> app_;
  std::string data_ = scratch_.File("wear.dat");
  std::string saved_ = scratch_.File("four.net");
  std::vector<float> trained_;
};

TEST_F(SetupToTraining, NewNetworkDesignedTrainedSavedAndReadAgain) {
  ASSERT_NO_FATAL_FAILURE(TrainNewNetwork());

  NetRecord reread;
  reread.FileName = saved_;
  std::string msg;
  ASSERT_EQ(ReadHeader(reread, msg), 1) << msg;
  EXPECT_EQ(reread.NetName, "four layers");
  ASSERT_EQ(reread.nLayers, 4);
  for (int l = 0; l < 4; ++l) EXPECT_EQ(reread.Layers[l].nUnits, kNodes[l]) << l;
  EXPECT_EQ(reread.Layers[1].TransFunc, kTanh);
  EXPECT_EQ(reread.Layers[2].TransFunc, kSech);
  EXPECT_EQ(reread.Layers[3].TransFunc, kSigmoid);
  EXPECT_EQ(reread.TrainFiles.PatName, data_);
  EXPECT_EQ(reread.TrainFiles.TargName, data_);
  EXPECT_EQ(reread.TrainFiles.PatCol, 1);
  EXPECT_EQ(reread.TrainFiles.TargCol, 4);
  EXPECT_EQ(reread.pat_norm, 1);
  EXPECT_EQ(reread.targ_norm, 1);
  EXPECT_EQ(reread.testPats, 3);
  EXPECT_EQ(reread.overMeth, kTestBeginning);
  EXPECT_EQ(reread.MaxIterations, 40);
  EXPECT_EQ(reread.ScreenRate, 2);
  EXPECT_EQ(reread.SaveRate, 0);
  EXPECT_EQ(reread.WeightRate, 4);
  EXPECT_EQ(reread.Eta, 0.25f);
  EXPECT_EQ(reread.Alpha, 0.5f);
  EXPECT_EQ(reread.Tolerance, 0.5f);
  EXPECT_EQ(reread.RandomWeights, 0);  // the file now holds the trained weights

  const UniqueFile f = OpenFile(saved_, "r");
  ASSERT_TRUE(f);
  EXPECT_EQ(FindSection(f.get(), "CONNECTIONS:").rfind("READ", 0), 0u);
  std::vector<RemovedConnection> removed;
  ASSERT_TRUE(ReadConnectionList(f.get(), &removed));
  ASSERT_EQ(removed.size(), kRemoved.size());
  for (const RemovedConnection& r : removed) EXPECT_TRUE(IsRemoved(r.layer, r.node, r.source));
  EXPECT_EQ(FindSection(f.get(), "TESTPATTERNS:"), "COMPUTE");  // from the choice, Beginning
}

TEST_F(SetupToTraining, TheTrainedFileInRecallMode) {
  ASSERT_NO_FATAL_FAILURE(TrainNewNetwork());
  app_->TrainFrame()->Trigger(kCmdRestart);
  ASSERT_NE(app_->StartupDlg(), nullptr);
  ui_.ClearLog();

  ui_.AnswerFile(saved_);
  ui_.AnswerDialog([this](Dialog& recall) {
    ui_.AnswerFile(data_);
    ui_.AnswerFile(data_);
    recall.Press(kCtlRecallInputFile);
    recall.Press(kCtlRecallTargetFile);
    recall.SetItemText(kCtlRecallInputColumn, "1");
    recall.SetItemText(kCtlRecallTargetColumn, "4");
    recall.Press(IDOK);
  });
  app_->StartupDlg()->Press(kCtlStartOpen);
  app_->StartupDlg()->Press(kCtlStartRecallMode);
  app_->StartupDlg()->Press(kCtlStartRun);
  ASSERT_EQ(app_->StartupDlg()->RunRequested, 1);
  app_->IdleAction(0);  // the load, the recall pass, the recall window
  ASSERT_TRUE(ui_.Messages().empty()) << ui_.Messages()[0].text;
  ASSERT_NE(app_->RecallFrame(), nullptr);
  const NetRecord& net = app_->Net;
  EXPECT_EQ(net.RunMode, kRecallMode);
  EXPECT_EQ(net.RecTargets, 1);
  EXPECT_EQ(net.nPats, 12);
  EXPECT_EQ(net.Layers[1].TransFunc, kTanh);
  EXPECT_EQ(net.Layers[2].TransFunc, kSech);
  // The weights as saved: the file keeps six decimals.
  const std::vector<float> read = Weights();
  ASSERT_EQ(read.size(), trained_.size());
  for (size_t i = 0; i < read.size(); ++i) EXPECT_NEAR(read[i], trained_[i], 1e-6) << i;
  for (int l = 1; l < 4; ++l)
    for (int j = 0; j < kNodes[l]; ++j)
      for (int k = 0; k < kNodes[l - 1]; ++k)
        EXPECT_EQ(net.Layers[l].Mask[j][k], IsRemoved(l, j, k) ? 0.0f : 1.0f) << l << j << k;
}

// A load that fails after OK (a data file with a text column) brings the start-up window back;
// the next Run opens Training Setup on the setup the user accepted, not on the untitled
// template that was never written, and New starts afresh.
TEST_F(SetupToTraining, AFailedLoadKeepsTheAcceptedSetup) {
  test::WriteFile(data_, "1 2 3 4\n1 two 3 4\n2 3 4 5\n");
  ui_.AnswerDialog([this](Dialog& setup) {
    ui_.AnswerDialog([](Dialog& design) {
      design.SetItemText(kCtlDesignNetName, "kept");
      design.SetItemText(kCtlDesignInputNodes, "3");
      design.SetItemText(kCtlDesignHidden1Nodes, "5");
      design.Press(IDOK);
    });
    setup.Press(kCtlSetupNetworkDesign);
    ui_.AnswerDialog([this](Dialog& d) { ChooseData(d); });
    setup.Press(kCtlSetupTrainingData);
    setup.Press(IDOK);
  });
  app_->StartupDlg()->Press(kCtlStartNew);
  ASSERT_TRUE(ui_.AllAnswersUsed());
  ASSERT_EQ(app_->StartupDlg()->RunRequested, 1);
  app_->IdleAction(0);  // the load fails
  ASSERT_EQ(app_->TrainFrame(), nullptr);
  ASSERT_NE(app_->StartupDlg(), nullptr);
  ASSERT_FALSE(ui_.Messages().empty());
  ui_.ClearLog();

  // What the dialogs show, read from the design and data dialogs of one Run.
  auto shown = [this] {
    std::vector<std::string> texts;
    ui_.AnswerDialog([this, &texts](Dialog& setup) {
      ui_.AnswerDialog([&texts](Dialog& design) {
        for (const int id : {kCtlDesignNetName, kCtlDesignInputNodes, kCtlDesignHidden1Nodes,
                             kCtlDesignOutputNodes})
          texts.push_back(design.GetItemText(id));
        design.Press(IDCANCEL);
      });
      setup.Press(kCtlSetupNetworkDesign);
      ui_.AnswerDialog([&texts](Dialog& data) {
        texts.push_back(data.GetItemText(kCtlDataInputName));
        texts.push_back(data.GetItemText(kCtlDataTestCases));
        data.Press(IDCANCEL);
      });
      setup.Press(kCtlSetupTrainingData);
      setup.Press(IDCANCEL);
    });
    app_->StartupDlg()->Press(kCtlStartRun);
    EXPECT_TRUE(ui_.AllAnswersUsed());
    return texts;
  };
  std::vector<std::string> texts = shown();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "kept");
  EXPECT_EQ(texts[1], "3");
  EXPECT_EQ(texts[2], "5");
  EXPECT_EQ(texts[3], "1");
  EXPECT_NE(texts[4].find("wear.dat"), std::string::npos) << texts[4];
  EXPECT_EQ(texts[5], "3");
  EXPECT_TRUE(ui_.Messages().empty()) << ui_.Messages()[0].text;
  EXPECT_EQ(app_->StartupDlg()->RunRequested, 0);
  // Nothing was written to the network file: it is still the untitled template.
  NetRecord onDisk;
  onDisk.FileName = app_->Net.FileName;
  std::string msg;
  ASSERT_EQ(ReadHeader(onDisk, msg), 1) << msg;
  EXPECT_EQ(onDisk.NetName, "NO NAME");
  // A second opening (after Cancel) still starts from the accepted setup.
  EXPECT_EQ(shown()[2], "5");

  // New drops the accepted setup: its Training Setup shows the template's 2-2-1 network.
  ui_.AnswerDialog([](Dialog& setup) { setup.Press(IDCANCEL); });
  app_->StartupDlg()->Press(kCtlStartNew);
  texts = shown();
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "NO NAME");
  EXPECT_EQ(texts[2], "2");
}

}  // namespace
}  // namespace kova
