set(KOVA_TESTS_WINDOWS
  InfoBrowser_test.cpp
  RecallWindow_test.cpp
  ReportCommands_test.cpp
  StatusPanels_test.cpp
  TrainWindow_test.cpp
)
