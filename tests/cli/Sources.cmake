set(KOVA_TESTS_CLI
  CliRun.cpp
  CodeExport_test.cpp
  GraphCli_test.cpp
  KovaCli_test.cpp
  KovaCliFaults_test.cpp
)
