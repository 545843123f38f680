// Every command and control id of Kova's windows, one name each: the resource tables, menus,
// tool bars, hints, command tables, enabling rules and tests all use these names. Commands are
// kCmd..., controls kCtl<Dialog>...; a tool bar's bitmap id is its command id.
#pragma once

namespace kova {

enum CommandId : int {
  // Training window: File
  kCmdSaveNetwork = 101,
  kCmdSaveOutputs = 102,
  kCmdSaveErrorHistory = 103,
  kCmdSaveAutoSave = 104,
  kCmdSaveNetworkAs = 112,
  kCmdRestart = 129,
  kCmdExit = 130,
  // Training window: Options
  kCmdLrcToggle = 105,
  kCmdLearnRate = 106,
  kCmdEtaMin = 107,
  kCmdEtaMax = 108,
  kCmdMomentum = 109,
  kCmdDoraZodu = 110,
  kCmdMaxIterations = 111,
  kCmdSaveRate = 113,
  kCmdScreenRate = 114,
  kCmdResetWeights = 115,
  kCmdWeightRate = 142,
  kCmdTolerance = 147,
  // Training window: NetGraph
  kCmdGraphErrorHistory = 116,
  kCmdGraphLearnRate = 117,
  kCmdGraphTargetsVsOutputs = 118,
  kCmdGraphOutputsVsSequence = 119,
  kCmdGraphErrorVsSequence = 120,
  kCmdGraphTestErrorHistory = 121,
  kCmdGraphInputsVsSequence = 122,
  kCmdInputInterrogator = 131,
  kCmdHiddenNodeAnalyzer = 132,
  kCmdGraphCorrelationHistory = 144,
  kCmdGraphTestCorrelationHistory = 145,
  kCmdColorContours = 146,
  kCmdGraphToleranceHistory = 148,
  kCmdGraphTestToleranceHistory = 149,
  // Training window: Info
  kCmdOutputsReport = 123,
  kCmdWeightsReport = 124,
  kCmdStatistics = 125,
  kCmdToleranceCheck = 126,
  kCmdThresholdCheck = 127,
  kCmdDivergence = 128,
  kCmdNetworkInfo = 133,
  // Training window: Training
  kCmdStop = 134,
  kCmdStart = 135,
  // Information browser
  kCmdBrowserSaveAs = 136,
  kCmdBrowserPrint = 137,
  kCmdBrowserExit = 143,
  // Recall window
  kCmdRecallSaveOutputs = 202,
  kCmdRecallGraphTargetsVsOutputs = 218,
  kCmdRecallGraphOutputsVsSequence = 219,
  kCmdRecallGraphErrorVsSequence = 220,
  kCmdRecallGraphInputsVsSequence = 222,
  kCmdRecallOutputsReport = 223,
  kCmdRecallStatistics = 225,
  kCmdRecallToleranceCheck = 226,
  kCmdRecallThresholdCheck = 227,
  kCmdRecallRestart = 229,
  kCmdRecallExit = 230,
  kCmdRecallNetworkInfo = 233,
  // Every main window and the browser
  kCmdHelp = 24341,
  kCmdAbout = 24346,
};

// A tool bar's separator in a list of tool-bar command ids.
constexpr int kToolSeparator = 0;

enum ControlId : int {
  // Start-up dialog "KOVA"
  kCtlStartNew = 101,
  kCtlStartTrainMode = 102,
  kCtlStartOpen = 103,
  kCtlStartRun = 105,
  kCtlStartRecallMode = 106,
  kCtlStartHelp = 108,
  kCtlStartAbout = 109,
  kCtlStartExit = 110,
  // Training status panel "TRAIN_DLG": definition, controls, results
  kCtlTrainNetName = 101,
  kCtlTrainLayers = 102,
  kCtlTrainInputNodes = 104,
  kCtlTrainOutputNodes = 105,
  kCtlTrainHiddenNodes = 106,
  kCtlTrainConnections = 107,
  kCtlTrainPatterns = 108,
  kCtlTrainTestPatterns = 109,
  kCtlTrainNetSize = 111,
  kCtlTrainTransfer = 130,
  kCtlTrainMaxIterations = 112,
  kCtlTrainLrcStart = 113,
  kCtlTrainLearnRate = 127,
  kCtlTrainLearnRateMax = 115,
  kCtlTrainLearnRateMin = 116,
  kCtlTrainMomentum = 117,
  kCtlTrainPatsPerUpdate = 103,
  kCtlTrainDoraZodu = 118,
  kCtlTrainScreenRate = 110,
  kCtlTrainSaveRate = 136,
  kCtlTrainTolerance = 129,
  kCtlTrainIteration = 120,
  kCtlTrainPercent = 125,
  kCtlTrainSpeed = 123,
  kCtlTrainTimeLeft = 124,
  kCtlTrainRms = 121,
  kCtlTrainCorrelation = 119,
  kCtlTrainTolCorrect = 114,
  kCtlTestRms = 122,
  kCtlTestCorrelation = 126,
  kCtlTestTolCorrect = 128,
  // Recall status panel "RECALL_DLG"
  kCtlRecallNetName = 101,
  kCtlRecallLayers = 102,
  kCtlRecallInputNodes = 104,
  kCtlRecallOutputNodes = 105,
  kCtlRecallHiddenNodes = 106,
  kCtlRecallConnections = 107,
  kCtlRecallPatterns = 108,
  // Training setup "TSETUP_DLG"
  kCtlSetupNetworkDesign = 101,
  kCtlSetupTrainingData = 102,
  kCtlSetupTrainingParams = 103,
  kCtlSetupSaveSetup = 104,
  // Recall setup "RDATA_DLG"
  kCtlRecallInputFile = 101,
  kCtlRecallTargetFile = 102,
  kCtlRecallLoadInfo = 103,
  kCtlRecallInputColumn = 111,
  kCtlRecallTargetColumn = 112,
  kCtlRecallInputName = 113,
  kCtlRecallTargetName = 114,
  kCtlRecallCompanion = 115,
  // One-value prompt "DATAENT_DLG"
  kCtlEntryEdit = 101,
  kCtlEntryLabel = 102,
  // Load status "STATUS_DLG"
  kCtlStatusText = 101,
  // AutoSave iteration selection "AUTOSAVE_DLG"
  kCtlAutoSaveList = 101,
};

}  // namespace kova
