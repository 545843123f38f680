// kova-cli: Kova's core without windows, for scripts and servers.
#pragma once

#include <cstdio>
#include <string>

#include "cli/CliOptions.h"

namespace kova::cli {

// Runs kova-cli on its arguments (argv[0] is the program name). Results go to out, messages to
// err as "caption: text". Makes the private temporary directory first and removes it before
// returning. Returns the exit status: 0 success, 1 a failed load, recall or save, 2 a usage
// error, 130 training interrupted.
int RunCli(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// The text of kova-cli --help (command kHelp), or of kova-cli COMMAND --help: the
// introduction, the command's section and the notes.
std::string UsageText(Command command = Command::kHelp);

}  // namespace kova::cli
