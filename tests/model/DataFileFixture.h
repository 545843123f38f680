// The data-file tests' fixture: a small network whose data files are measured and read as the
// load sequence does.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/Storage.h"
#include "model/DataFile.h"
#include "support/TestSupport.h"

namespace kova::test {

// A 3-layer network reading raw values in recall mode with targets (nothing is scaled), unless
// a test switches to training.
class DataFileFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    net_.nLayers = 3;
    net_.Layers[0].nUnits = 2;
    net_.Layers[1].nUnits = 2;
    net_.Layers[2].nUnits = 1;
    net_.RunMode = kRecallMode;
    net_.RecTargets = 1;
    net_.pat_norm = net_.targ_norm = 0;
  }
  void TearDown() override { ReleaseStorage(net_); }

  void Files(const std::string& pat, int32_t patCol, const std::string& targ, int32_t targCol) {
    net_.ActiveFiles() = DataFiles{pat, targ, patCol, targCol};
  }
  // Measures, allocates and reads as the load sequence does; returns the reader's result.
  int Load() {
    net_.nPats = MeasureDataFiles(net_, msg_);
    if (net_.nPats == 0) return 0;
    return Allocate() ? ReadData(net_, msg_) : 0;
  }
  bool Allocate() {
    net_.trainPats = net_.testPats = net_.nPats;
    return AllocateStorage(net_) == 1;
  }
  float In(int r, int k) { return net_.Layers[0].Out[r][k]; }
  float Targ(int r, int k) { return net_.Targets[r][k]; }

  NetRecord net_;
  std::string msg_;
  ScratchDir dir_;
};

}  // namespace kova::test
