// kova-cli's two commands and the steps they share. Each returns the process exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "analysis/TrainPanel.h"
#include "cli/CliOptions.h"
#include "engine/RunState.h"
#include "model/NetRecord.h"
#include "model/Session.h"

namespace kova::cli {

// Exit statuses of kova-cli.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;         // a load, recall, save or export failed; message on err
constexpr int kExitUsage = 2;          // the command line is wrong
constexpr int kExitInterrupted = 130;  // SIGINT or SIGTERM: nothing saved (128 + SIGINT)

struct CliStreams {
  std::FILE* out;  // results
  std::FILE* err;  // messages, "caption: text"
};

// train NET [--iterations N] [--save OUT]: loads NET in training mode, runs the training run,
// prints every screen update and then the training panel, saves the network.
int RunTrain(const CliOptions& options, const CliStreams& io);
// recall NET --input FILE ... --out OUT: loads NET in recall mode, runs the recall pass,
// prints the recall panel, writes the outputs file.
int RunRecall(const CliOptions& options, const CliStreams& io);
// export NET --lang c|python --out FILE: loads the trained NET (no data needed) and writes it as
// a C99 file with kova_predict or a Python module with predict; says which file it wrote.
int RunExport(const CliOptions& options, const CliStreams& io);

// autosave list DIR / autosave restore DIR ITERATION --out FILE.
int RunAutoSave(const CliOptions& options, const CliStreams& io);

// What train --keep-autosave DIR leaves in DIR: the AutoSave store as the run wrote it, and one
// line "iteration rms_train rms_test" ("%d %g %g") per snapshot.
constexpr const char* kKeptStoreName = "autosave.store";
constexpr const char* kKeptFiguresName = "autosave.figures";
// Copies the run's AutoSave store and figures into dir (made when missing). False with a
// message on err.
bool KeepAutoSave(const RunState& run, const std::string& dir, std::FILE* err);

// A destination that would overwrite one of the run's own input files (the same file through
// any path or link): "kova-cli: OPTION names the WHAT FILE; choose another file" on err, and
// true. inputs: (what, path) pairs such as ("network file", path).
bool RefusedDestination(const std::string& destination, const char* option,
                        const std::vector<std::pair<std::string, std::string>>& inputs,
                        std::FILE* err);

// The start-up dialog's check of a network file (ProbeNetworkFile), its message on err. On
// success net.FileName is the path and trained tells whether the network has stored weights.
bool OpenNetworkFile(const std::string& path, NetRecord& net, bool& trained, std::FILE* err);
// Shows each message on err as "caption: text"; true when there was none.
bool ShowAll(const std::vector<SessionMessage>& messages, std::FILE* err);
// Prints "label text" for each field, one per line: a colon follows the results table's row and
// column names ("Training Set, RMS Error: 0.123456"); the unlabelled name field is its text.
void PrintFields(std::FILE* out, const std::vector<PanelField>& fields);

}  // namespace kova::cli
