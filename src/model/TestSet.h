// Test-set selection: turns overMeth and testPats into TrainIdx and TestIdx, reading a saved
// random selection from the TESTPATTERNS section when there is one.
#pragma once

#include <cstdio>
#include <string>

#include "model/NetRecord.h"

namespace kova {

// Fills TrainIdx and TestIdx (already sized by the load sequence). Returns 1, or 0 with a
// warning in msg ("Kova setting random test set cases!", "Train set has changed - resetting
// test cases!", "Test set information invalid - resetting test cases!"); the lists are valid
// (a fresh random selection) in every case. Reads net.FileName when overMeth is Random.
int BuildPatternSequence(NetRecord& net, std::string& msg);
int BuildPatternSequence(NetRecord& net, std::FILE* f, std::string& msg);

// Seeds the generator with the time and draws testPats distinct test records.
void RandomSelection(NetRecord& net);

}  // namespace kova
