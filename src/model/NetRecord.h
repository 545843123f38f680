// The one network record: definition, training parameters, data-file names, scaling ranges,
// test-set choice, latest training figures and the run-time arrays. Plain data; the readers,
// the load sequence and the engine fill it. Node and record numbers are zero-based in memory
// and in the network file's lists, and shown from 1 in messages and reports.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/FloatMatrix.h"

namespace kova {

constexpr int kMaxLayers = 10;  // input + up to 8 hidden + output
constexpr int kMinLayers = 3;
constexpr int kLabelChars = 25;  // a node label keeps at most 25 characters
constexpr int kNameChars = 255;  // file names and the network name hold at most 255 characters

enum LayerTypeCode : int32_t { kInputLayer = 0, kHiddenLayer = 1, kOutputLayer = 2 };
enum TransFuncCode : int32_t { kSigmoid = 0, kGaussian = 1, kTanh = 2, kSech = 3 };
enum RunModeCode : int32_t { kTrainingMode = 1, kRecallMode = 2, kNoMode = 3 };
enum OverMethCode : int32_t { kTestNone = 0, kTestBeginning = 1, kTestEnd = 2, kTestRandom = 3 };
// Version codes of a network file, chosen from its first line.
enum FileVersionCode : int32_t {
  kVersion10 = 0,  // "KOVAV1.0": no transfer functions, no tolerance, test set as a record range
  kVersion15 = 1,  // "KOVAV1.5": no patterns per weight update, no tolerance
  kVersion2x = 2,  // "KOVAV2." other than "KOVAV2.1": no tolerance
  kVersion21 = 3,  // "KOVAV2.1": every header field, the form the writer writes
};

// The two data files of a mode and the one-based columns where their values start.
struct DataFiles {
  std::string PatName = "none";   // input data file path
  std::string TargName = "none";  // target data file path; may equal PatName
  int32_t PatCol = 1;             // one-based column of the first input value
  int32_t TargCol = 1;            // one-based column of the first target value
};

struct LayerRec {
  int32_t LayerType = kInputLayer;  // from the layer's position, never from a file
  int32_t nUnits = 0;               // nodes, at least 1
  int32_t TransFunc = kSigmoid;     // TransFuncCode; unused for the input layer
  int32_t CnxFile = 0;              // nonzero while "~kova%d.cnx" holds pending connection edits

  // Run-time arrays (empty until the load sequence allocates them). m = nPrev + 1 columns,
  // the bias at column nPrev. Rows of W, dW, Mask and Grad are padded (FloatMatrix::Stride).
  FloatMatrix Out;      // nPats rows x nUnits: activations; for layer 0 the scaled input data
  FloatArray Deriv;     // nUnits: transfer-function derivatives of the last training pass
  FloatArray Delta;     // nUnits: error terms of the last backward pass; all zero for layer 0
  FloatMatrix dW;       // nUnits rows x m: last weight change (momentum memory); layers >= 1
  FloatMatrix W;        // nUnits rows x m: weights from the previous layer, bias last
  FloatMatrix Mask;     // nUnits rows x m: 1.0 present, 0.0 removed; bias column always 1.0
  FloatMatrix Grad;     // nUnits rows x m: gradient summed over the patterns of one update
  FloatArray BiasGrad;  // nUnits: bias gradient summed over the same patterns
};

struct NetRecord {
  int32_t Version = kVersion21;  // a FileVersionCode
  std::string NetName = "NO NAME";
  int32_t InLabelsOK = 0;   // 1 when the input file labelled every input node
  int32_t OutLabelsOK = 0;  // 1 when the target file labelled every output node
  int32_t RandomWeights = 0;
  // 1 when the file stored weights (or may have: an I/O error) that could not be read, so the
  // random weights that replaced them must never be saved over the file unasked.
  int32_t StoredWeightsLost = 0;
  std::vector<std::string> InLabels;   // nInputs labels of at most 25 characters
  std::vector<std::string> OutLabels;  // nOutputs labels
  int32_t StorageReady = 0;
  int32_t ScreenRate = 5;  // iterations between panel refreshes and test evaluations
  int32_t MaxIterations = 10000;
  int32_t LRC = 100;       // iteration from which learn-rate control applies
  int32_t WeightRate = 0;  // patterns per weight update; 0 = all training patterns
  int32_t nPats = 0;
  int32_t trainPats = 0;
  int32_t testPats = 0;
  int32_t overMeth = kTestNone;
  std::vector<int32_t> TrainIdx;  // trainPats zero-based record numbers, ascending
  std::vector<int32_t> TestIdx;   // testPats zero-based record numbers, ascending
  float Eta = 0.01f;              // learn rate, (0, 1]
  float Alpha = 0.8f;             // momentum, [0, 1]
  float EtaMin = 0.001f;          // [0, 1]
  float EtaMax = 0.3f;            // (0, 1]
  float FastProp = 0.0f;          // DORA-Zodu coefficient, [0, 3]; 0 = off
  int32_t Iteration = 0;          // completed iterations
  int32_t RunMode = kNoMode;
  int32_t RecTargets = 0;  // targets present (always in training)
  int32_t FullConnect = 1;
  int32_t nLayers = 3;
  float RmsTrain = 0, RmsTest = 0, CorrTrain = 0, CorrTest = 0;
  float Tolerance = 0;              // in target units; 0 = tolerance monitor off
  float TolTrain = 0, TolTest = 0;  // percent, 0 to 100
  int32_t pat_norm = 1;
  FloatArray InMin, InMax;  // nInputs, data units
  int32_t targ_norm = 1;
  FloatArray OutMin, OutMax;  // nOutputs, data units
  LayerRec Layers[kMaxLayers];
  int32_t SaveRate = 500;  // AutoSave interval; 0 = off
  int32_t NetSize = 0;     // bytes of run-time storage as counted by the load sequence
  DataFiles TrainFiles;
  DataFiles RecallFiles{"", "", 1, 1};
  FloatMatrix Targets;   // nPats rows x nOutputs, scaled when targ_norm is set
  std::string FileName;  // path of the network file

  int32_t nInputs() const { return Layers[0].nUnits; }
  int32_t nOutputs() const { return Layers[nLayers - 1].nUnits; }
  LayerRec& OutputLayer() { return Layers[nLayers - 1]; }
  const LayerRec& OutputLayer() const { return Layers[nLayers - 1]; }
  // The data files the reader uses: TrainFiles in training mode, RecallFiles otherwise.
  DataFiles& ActiveFiles() { return RunMode == kTrainingMode ? TrainFiles : RecallFiles; }
  const DataFiles& ActiveFiles() const {
    return RunMode == kTrainingMode ? TrainFiles : RecallFiles;
  }
  // Targets are read and shown: always in training, in recall when a target file was named.
  bool HasTargets() const { return RunMode == kTrainingMode || RecTargets != 0; }
};

}  // namespace kova
