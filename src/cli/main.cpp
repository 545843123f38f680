// kova-cli: Kova's core without windows (the logic lives in kova_cli_lib).
#include <cstdio>

#include "cli/CliApp.h"

int main(int argc, char** argv) { return kova::cli::RunCli(argc, argv, stdout, stderr); }
