set(KOVA_TESTS_WINDOWS
  GraphCommands_test.cpp
  InfoBrowser_test.cpp
  NetGraph_test.cpp
  RecallWindow_test.cpp
  StatusPanels_test.cpp
  TrainWindow_test.cpp
)
