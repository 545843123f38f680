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
  kCmdExportNetwork = 170,  // Export Network: C, Python or ONNX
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
  kCmdLiveCurves = 171,  // Live Error Curves: a window that follows the run as it trains
  kCmdGraphBothErrorHistories = 153,  // the training and test RMS error histories together
  // Training window: Info
  kCmdOutputsReport = 123,
  kCmdWeightsReport = 124,
  kCmdStatistics = 125,
  kCmdToleranceCheck = 126,
  kCmdThresholdCheck = 127,
  kCmdDivergence = 128,
  kCmdNetworkInfo = 133,
  kCmdClassification = 152,  // Classification Report
  // Training window: Training
  kCmdStop = 134,
  kCmdStart = 135,
  // Information browser
  kCmdBrowserSaveAs = 136,
  kCmdBrowserPrint = 137,
  kCmdBrowserExit = 143,
  // NetGraph window (Save As, Print and Exit share their ids and hints with the browser's)
  kCmdGraphSaveAs = 136,
  kCmdGraphPrint = 137,
  kCmdGraphCopy = 138,
  kCmdGraphLegendToggle = 139,
  kCmdGraphZoom = 140,
  kCmdGraphResetZoom = 141,
  kCmdGraphExit = 143,
  kCmdGraphSnapshots = 150,         // View: the AutoSave snapshots marked on a history curve
  kCmdGraphSaveBestSnapshot = 151,  // File: the snapshot with the lowest test error
  kCmdGraphSaveData = 154,          // File: the graph's numbers as text or CSV tables
  // Live Curves window (Save As, Print, Copy and Exit are the NetGraph window's): Curves
  kCmdLiveRms = 172,
  kCmdLiveCorrelation = 173,
  kCmdLiveTolerance = 174,
  // Recall window
  kCmdRecallSaveOutputs = 202,
  kCmdRecallExportNetwork = 270,  // Export Network: C, Python or ONNX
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
  kCmdRecallClassification = 252,  // Classification Report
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
  kCtlStartRecent = 111,  // the recent networks list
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
  // Network design "NDESIGN_DLG": the name, layer-count and node-count edits; per hidden row k
  // (1..8) a "Transfer Functions..." and a "Connections..." button, and the output row's pair
  kCtlDesignLayers = 101,
  kCtlDesignInputNodes = 102,
  kCtlDesignHidden1Nodes = 103,  // hidden layer k: 102 + k
  kCtlDesignOutputNodes = 111,
  kCtlDesignHidden1Trans = 113,  // hidden layer 1; 2 is 112, 3..8 are 111 + k
  kCtlDesignHidden2Trans = 112,
  kCtlDesignHidden3Trans = 114,
  kCtlDesignOutputTrans = 120,
  kCtlDesignHidden1Cnx = 139,  // hidden layer k: 138 + k
  kCtlDesignOutputCnx = 147,
  kCtlDesignNetName = 148,
  kCtlDesignView = 149,
  kCtlDesignHidden1Func = 150,  // the function shown beside hidden layer k's button: 149 + k
  kCtlDesignOutputFunc = 158,
  kCtlDesignHidden1Label = 160,  // the label of hidden layer k's row: 159 + k
  // Transfer functions "TRANSFER_DLG"
  kCtlTransSigmoid = 10,
  kCtlTransGaussian = 11,
  kCtlTransTanh = 12,
  kCtlTransSech = 13,
  // Training parameters "TPARAM_DLG"
  kCtlParamMaxIterations = 101,
  kCtlParamLrcStart = 102,
  kCtlParamSaveRate = 103,
  kCtlParamScreenRate = 104,
  kCtlParamLearnRate = 105,
  kCtlParamEtaMin = 106,
  kCtlParamEtaMax = 107,
  kCtlParamMomentum = 108,
  kCtlParamDoraZodu = 109,
  kCtlParamWeightRate = 110,
  kCtlParamRandomWeights = 111,
  kCtlParamTolerance = 112,
  // Training/test data "TDATA_DLG"
  kCtlDataInputFile = 101,
  kCtlDataTargetFile = 102,
  kCtlDataRandom = 103,
  kCtlDataBeginning = 104,
  kCtlDataEnd = 105,
  kCtlDataNone = 106,
  kCtlDataTestCases = 107,
  kCtlDataNormInputs = 109,
  kCtlDataNormOutputs = 110,
  kCtlDataInputColumn = 111,
  kCtlDataTargetColumn = 112,
  kCtlDataInputName = 113,
  kCtlDataTargetName = 114,
  kCtlDataCompanion = 115,
  kCtlDataLoadInfo = 116,
  kCtlDataPreview = 120,      // the preview of the data file
  kCtlDataPreviewNote = 121,  // what the preview shows, or why it shows nothing
  // Recall setup "RDATA_DLG"
  kCtlRecallInputFile = 101,
  kCtlRecallTargetFile = 102,
  kCtlRecallLoadInfo = 103,
  kCtlRecallInputColumn = 111,
  kCtlRecallTargetColumn = 112,
  kCtlRecallInputName = 113,
  kCtlRecallTargetName = 114,
  kCtlRecallCompanion = 115,
  kCtlRecallNoTargets = 116,
  kCtlRecallPreview = 120,      // the preview of the data file
  kCtlRecallPreviewNote = 121,  // what the preview shows, or why it shows nothing
  // One-value prompt "DATAENT_DLG"
  kCtlEntryEdit = 101,
  kCtlEntryLabel = 102,
  // Load status "STATUS_DLG"
  kCtlStatusText = 101,
  // Progress of a long analysis "PROGRESS_DLG"
  kCtlProgressText = 101,
  kCtlProgressBar = 102,
  // AutoSave iteration selection "AUTOSAVE_DLG"
  kCtlAutoSaveList = 101,
  // Connection editor "TCONNECT_DLG"
  kCtlConnectInList = 101,   // "Connections in Network"
  kCtlConnectOutList = 102,  // "Connections Removed"
  kCtlConnectRemove = 103,
  kCtlConnectAdd = 104,
  // Network view: its one button, "Exit", has the Cancel id, so Escape is Exit as well
  kCtlViewExit = 2,
};

}  // namespace kova
