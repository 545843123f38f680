set(KOVA_TESTS_CLI
  CliRun.cpp
  KovaCli_test.cpp
  KovaCliFaults_test.cpp
)
