// kova-cli's command line: the command, the network file and the options of each command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "graph/PictureWriter.h"

namespace kova::cli {

// The largest width or height --size takes: pixels for a .png or .bmp picture, points for a
// .pdf page (an image of 8192 x 8192 pixels takes 256 MiB).
constexpr int32_t kMaxPictureSide = 8192;
// The resolutions --dpi takes for .pdf and .svg pictures (a page of 8192 points at 2400 dots
// per inch is 273066 dots wide, well inside the 32-bit coordinates of the drawing).
constexpr int32_t kMinPictureDpi = 72, kMaxPictureDpi = 2400;

enum class Command { kHelp, kTrain, kRecall, kExport, kGraph, kReport, kAutoSave, kImport, kNew };

struct CliOptions {
  Command command = Command::kHelp;
  Command helpFor = Command::kHelp;  // --help: the command whose help is asked for (kHelp: all)
  std::string net;                   // the network file, as given
  bool hasIterations = false;        // train, graph: --iterations given
  int32_t iterations = 0;      // train, graph: replaces MaxIterations for this run, at least 0
  std::string save;            // train: where to save; empty = the network file itself
  bool quiet = false;          // train, report, graph: --quiet, no progress line, no figures lines
  int32_t threads = 0;         // train, report: --threads, 1 .. 256; 0 = KOVA_THREADS or every core
  std::string input;           // recall, graph: input data file (graph: recall mode)
  int32_t inputCol = 1;        // recall, graph: one-based column of the first input value
  std::string targets;         // recall: target data file; empty = no targets
  bool hasTargetCol = false;   // recall: --target-col given
  int32_t targetCol = 0;       // recall: one-based column of the first target value
  std::string out;             // recall: the outputs file; export: the code file; graph: the
                               // graph file ("-": standard output); report: the text file
                               // (empty: standard output)
  std::string lang;            // export: "c", "python" or "onnx"
  std::string exportName;      // export: --name, the prefix of the code's names (empty: from NET)
  int32_t graphKind = -1;      // graph: the kind, 0 .. 14
  bool hasNode = false;        // graph: --node given
  int32_t node = 0;            // graph: the node argument of the kind, as typed
  bool hasInputs = false;      // graph: --inputs given
  int32_t inputs[2] = {1, 2};  // graph: the two input nodes of a contour graph, as typed
  std::string graphFormat;     // graph: --format txt, or empty: by --out's ending
  int32_t width = 640;         // graph: --size of a picture, pixels (.png, .bmp) or points
  int32_t height = 480;        //   (.pdf, .svg); unused for .txt
  int32_t dpi = kDefaultPictureDpi;  // graph: --dpi, the resolution .pdf and .svg are drawn at
  std::string report;                // report: the kind ("statistics", "tolerance", ...)
  // report: the texts given for the check prompts (absent: the prompt was not answered).
  std::optional<std::string> tolerance, upper, lower;
  // report classification: the text given for the one-output class threshold.
  std::optional<std::string> threshold;
  // report: recall mode (--input given) rather than training mode.
  bool RecallReport() const { return !input.empty(); }
  std::string keepAutoSave;       // train: the folder that receives the AutoSave store at the end
  std::string autosaveAction;     // autosave: "list", "restore", "best" or "history"
  std::string autosaveDir;        // autosave: the folder a train --keep-autosave filled
  int32_t autosaveIteration = 0;  // autosave restore: the snapshot's iteration
  std::string autosaveBy;         // autosave best: "test-rms", "train-rms", "test-correlation"
  // train, report, graph: --seed, where the random generator starts whenever weights are drawn
  // or a random test set is chosen; absent: from the time, printed on standard error.
  std::optional<uint32_t> seed;
  // import, new: the file named first (import: the CSV file; new: NET, in net) and every option
  // as given, checked by the command itself ("--layers" -> "4,8,3").
  std::string csv;
  std::vector<std::pair<std::string, std::string>> settings;
  bool force = false;  // new: --force, an existing NET may be replaced
  // The value of a setting, or null when it was not given (the last one counts).
  const std::string* Setting(const std::string& name) const {
    for (auto it = settings.rbegin(); it != settings.rend(); ++it)
      if (it->first == name) return &it->second;
    return nullptr;
  }
};

// Parses the arguments after the program name. Returns true with the options filled, or false
// with a one-line reason in error (a usage error).
bool ParseArguments(const std::vector<std::string>& args, CliOptions& options, std::string& error);

}  // namespace kova::cli
