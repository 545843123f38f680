// Shared pieces of the training- and recall-window tests: a small network file with its data
// written into a scratch directory, loaded into the application's record the way the start-up
// flow does, and an application object per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/TKovaApp.h"
#include "engine/Hosts.h"
#include "engine/LoadSequence.h"
#include "model/CFormat.h"
#include "model/NetFile.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"
#include "windows/RecallWindow.h"
#include "windows/TrainWindow.h"

namespace kova::test {

struct NetShape {
  std::vector<int> units = {2, 3, 1};
  std::vector<int> funcs = {kSigmoid, kSigmoid};  // layers 1 .. nLayers-1
  int nPats = 8;
  int testPats = 0;  // held out at the end of the data
  int maxIterations = 10000;
  int lrc = 100;
  int screenRate = 1;
  int saveRate = 0;
  int weightRate = 0;
  float eta = 0.1f;
  float tolerance = 0;
  std::string file = "net.net";
};

// Writes the network of that shape (random weights, full connection, no scaling) and its data file, values
// in the 0.15 .. 0.85 band; returns the network file's path.
inline std::string WriteNetwork(const ScratchDir& dir, const NetShape& shape) {
  const int nIn = shape.units.front(), nOut = shape.units.back();
  const std::string data = dir.File("data.dat");
  std::string rows;
  for (int r = 0; r < shape.nPats; ++r) {
    for (int k = 0; k < nIn + nOut; ++k)
      rows += CFormat("%f ", 0.15 + 0.7 * ((r * 7 + k * 3) % 11) / 10.0);
    rows += "\n";
  }
  WriteFile(data, rows);
  std::string net = "KOVAV2.1\nTest network\n" + std::to_string(shape.units.size()) + "\n";
  for (int u : shape.units) net += std::to_string(u) + " ";
  for (int f : shape.funcs) net += std::to_string(f) + " ";
  net += "\n" + CFormat("%f %f %f %f %f %f\n", 0.0, shape.eta, 0.001, 0.3, 0.8, shape.tolerance);
  net += CFormat("%d\n%d %d\n%d %d\n", shape.maxIterations, shape.lrc, shape.screenRate,
                 shape.saveRate, shape.weightRate);
  net += data + "\n1\n0 0\n" + data + "\n" + std::to_string(nIn + 1) + "\n";
  net += CFormat("%d %d\n", shape.testPats > 0 ? kTestEnd : kTestNone, shape.testPats);
  net += "WEIGHTS:RANDOM\nCONNECTIONS:FULL\nTESTPATTERNS:COMPUTE\nNORMALIZE:NONE\n";
  const std::string path = dir.File(shape.file);
  WriteFile(path, net);
  return path;
}

class QuietLoadHost : public LoadHost {
 public:
  void ShowMessage(const std::string& text, const std::string& caption) override {
    messages.push_back(caption + ": " + text);
  }
  std::vector<std::string> messages;
};

// Reads the header and runs the load sequence in training mode, or in recall mode on the same
// data file (with or without its targets).
inline bool LoadNetwork(NetRecord& net, const std::string& path, int32_t mode,
                        bool recallTargets = true) {
  net.FileName = path;
  std::string msg;
  if (!ReadHeader(net, msg)) {
    ADD_FAILURE() << msg;
    return false;
  }
  net.RunMode = mode;
  net.RecTargets = mode == kTrainingMode || recallTargets ? 1 : 0;
  if (mode == kRecallMode) {
    net.RecallFiles = net.TrainFiles;
    if (!recallTargets) net.RecallFiles.TargName = "";
  }
  QuietLoadHost host;
  const bool loaded = Load(net, host) == 1;
  EXPECT_TRUE(loaded) << (host.messages.empty() ? "" : host.messages.front());
  return loaded;
}

// An application object per test (the test main made the QApplication) with a scratch
// directory and a scripted interaction.
class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { app_ = std::make_unique<TKovaApp>(argc_, argv_); }
  void TearDown() override { app_.reset(); }

  int argc_ = 1;
  char arg0_[8] = "kova";
  char* argvStore_[2] = {arg0_, nullptr};
  char** argv_ = argvStore_;
  ScratchDir dir_;
  ScriptedInteraction script_;
  std::unique_ptr<TKovaApp> app_;
};

}  // namespace kova::test
