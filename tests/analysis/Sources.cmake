set(KOVA_TESTS_ANALYSIS
  Classification_test.cpp
  Exports_test.cpp
  Recall_test.cpp
  ReportFile_test.cpp
  Reports_test.cpp
  TrainPanel_test.cpp
)
