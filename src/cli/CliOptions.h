// kova-cli's command line: the command, the network file and the options of each command.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kova::cli {

enum class Command { kHelp, kTrain, kRecall, kExport, kAutoSave };

struct CliOptions {
  Command command = Command::kHelp;
  std::string net;             // the network file, as given
  bool hasIterations = false;  // train: --iterations given
  int32_t iterations = 0;      // train: replaces MaxIterations for this run, at least 0
  std::string save;            // train: where to save; empty = the network file itself
  std::string input;           // recall: input data file
  int32_t inputCol = 1;        // recall: one-based column of the first input value
  std::string targets;         // recall: target data file; empty = no targets
  bool hasTargetCol = false;   // recall: --target-col given
  int32_t targetCol = 0;       // recall: one-based column of the first target value
  std::string
      out;  // recall: the outputs file; export: the code file; autosave restore: the network
  std::string lang;               // export: "c" or "python"
  std::string keepAutoSave;       // train: the folder that receives the AutoSave store at the end
  std::string autosaveAction;     // autosave: "list" or "restore"
  std::string autosaveDir;        // autosave: the folder a train --keep-autosave filled
  int32_t autosaveIteration = 0;  // autosave restore: the snapshot's iteration
};

// Parses the arguments after the program name. Returns true with the options filled, or false
// with a one-line reason in error (a usage error).
bool ParseArguments(const std::vector<std::string>& args, CliOptions& options, std::string& error);

}  // namespace kova::cli
