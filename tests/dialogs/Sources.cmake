set(KOVA_TESTS_DIALOGS
  AutoSaveDlg_test.cpp
  DataEntDlg_test.cpp
  NetDesignDlg_test.cpp
  RecDataDlg_test.cpp
  StatusDlg_test.cpp
  TrnSetupDlg_test.cpp
)
