set(KOVA_TESTS_APP
  Caption_test.cpp
  KovaHelp_test.cpp
  SetupToTraining_test.cpp
  Smoke_test.cpp
  TKovaApp_test.cpp
  TMain_test.cpp
)
