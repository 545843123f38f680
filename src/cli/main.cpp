// kova-cli: Kova's core without windows (the logic lives in kova_cli_lib). Built with the
// desktop program, it draws graph pictures with the platform's picture writer.
#include <cstdio>

#include "cli/CliApp.h"
#include "cli/CliCommands.h"
#if KOVA_CLI_PICTURES
#include "platform/GraphPictures.h"
#endif

int main(int argc, char** argv) {
#if KOVA_CLI_PICTURES
  kova::cli::SetPictureWriterFactory(&kova::MakePictureWriter);
#endif
  return kova::cli::RunCli(argc, argv, stdout, stderr);
}
