// kova-cli's commands and the steps they share. Each returns the process exit status.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/TrainPanel.h"
#include "cli/CliOptions.h"
#include "engine/RunState.h"
#include "graph/PictureWriter.h"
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

// graph KIND NET [--iterations N | --input FILE ...] [--node N] [--inputs A B] [--size WxH]
// --out FILE: trains NET as train does (nothing saved), or with --input recalls it as recall
// does, then writes the graphs the NetGraph command of KIND opens: as text blocks in one
// FILE.txt, or one picture per graph (FILE.png, .bmp or .pdf for the first, FILE-2.png ... for
// the others) through the installed picture writer.
int RunGraph(const CliOptions& options, const CliStreams& io);

// report KIND NET ...: trains (or, with --input, recalls) as train and recall do, then writes
// the report as the browser's Save As would to standard output or --out.
int RunReport(const CliOptions& options, const CliStreams& io);

// Reads NET for training (ReadNetworkForTraining) and runs the load sequence; --iterations
// replaces MaxIterations, whose value in the file is kept in fileMaxIterations. Messages on err.
// False also when an interrupt ended the load.
bool LoadForTraining(const CliOptions& options, NetRecord& net, int32_t& fileMaxIterations,
                     std::FILE* err);
// Training mode with --iterations 0 (report, graph): the network as saved.
bool EvaluatesStoredNetwork(const CliOptions& options);
// Loads NET as train does, refuses a network without stored weights, and without training runs
// one forward pass over every training and test record, with the training and test figures of
// those passes (Iteration stays 0, MaxIterations is the file's). Messages on err; false when the load failed or was refused.
bool LoadStoredNetwork(const CliOptions& options, NetRecord& net, RunState& run, std::FILE* err);

// Save Network As onto destination; when it fails, the message on err and the trained network
// written to its recovery file (WriteRecoveryFile).
bool SaveNetwork(NetRecord& net, const std::string& destination, std::FILE* err);
// The same after a training run: a save that finds no room deletes the run's temporary stores
// (saying so on err) and is tried once more.
bool SaveNetwork(NetRecord& net, RunState& run, const std::string& destination, std::FILE* err);

// Whether path names what standard output is (/dev/stdout, or any name of the same file).
bool IsStandardOutput(const std::string& path);

// Checks every file the command will write before anything is loaded or trained (train: --save
// or NET itself; report: --save and --out; graph, export, autosave restore and best: --out): its
// folder exists and is writable, an existing file is writable, a folder is no destination
// (export --out FOLDER: the folder is writable).
// Otherwise "kova-cli: cannot write PATH (OPTION): REASON; nothing was done" on err and false.
bool DestinationsWritable(const CliOptions& options, std::FILE* err);
// Where a trained network goes when its save failed: RecoveryFileName(destination)'s name in
// $TMPDIR (or /tmp), e.g. "/tmp/iris.recovered.net" for "/data/iris.net"; when that exists,
// "/tmp/iris.recovered-2.net", "-3" ... (an earlier recovery file is never replaced).
std::string RecoveryPath(const std::string& destination);
// Writes the network there and says where on err ("kova-cli: the trained network was written to
// PATH instead"); false (with a message) when that fails too.
bool WriteRecoveryFile(const NetRecord& net, const std::string& destination, std::FILE* err);

// Makes the writer of graph pictures; kova-cli built with the desktop program installs the
// platform's before it runs a command. With none installed, graph refuses .png, .bmp and .pdf
// (exit status 2). The writer is made only when a picture is asked for.
using PictureWriterFactory = std::unique_ptr<PictureWriter> (*)();
void SetPictureWriterFactory(PictureWriterFactory factory);

// import CSV --out DATA [--class-col COL] [--targets COLS]: the RFC 4180 CSV file (header row
// required) as a Kova data file: one comment line of quoted labels (inputs, then targets), then
// one record per row, values separated by one blank as the CSV gives them. --class-col expands
// a class column into one 0/1 target column per class (in order of first appearance);
// --targets names numeric target columns; every other column is an input. Prints
// "DATA: R records, N inputs (columns 1-N), M targets (columns N+1-N+M)" and, with a class
// column, "classes: A B C". A row with an empty field, a non-number in a numeric column, another
// field count than the header, or an unknown column name: exit 1, nothing written.
int RunImport(const CliOptions& options, const CliStreams& io);
// new NET --layers N,N,N --data FILE [...]: writes a new, untrained network file from the
// options and the new-network template, checked as the setup dialogs check them; an existing
// NET only with --force. Then loads it as train would and prints the panel's network figures.
int RunNew(const CliOptions& options, const CliStreams& io);

// autosave list DIR / autosave restore DIR ITERATION --out FILE.
int RunAutoSave(const CliOptions& options, const CliStreams& io);

// What train --keep-autosave DIR leaves in DIR: the AutoSave store as the run wrote it, and one
// line "iteration rms_train rms_test" ("%d %g %g") per snapshot.
constexpr const char* kKeptStoreName = "autosave.store";
constexpr const char* kKeptFiguresName = "autosave.figures";
// The run's history store (32-byte records, one per screen update), from which autosave best
// judges the snapshots.
constexpr const char* kKeptHistoryName = "history.store";
// The kept folder's stamp, written last: the run stamp that the store, figures and history of
// one run share (see KeepAutoSave).
constexpr const char* kKeptStampName = "autosave.stamp";
// Copies the run's AutoSave store and figures into dir (made when missing). False with a
// message on err.
bool KeepAutoSave(const RunState& run, const std::string& dir, std::FILE* err);

// The kept AutoSave folder that path (through any link) is a file of: one of the kept names in
// a folder holding a kept store or stamp. Empty when it is none.
std::string KeptAutoSaveFolderOf(const std::string& path);

// A destination that would overwrite one of the run's own input files (the same file through
// any path or link): "kova-cli: OPTION names the WHAT FILE; choose another file" on err, and
// true. inputs: (what, path) pairs such as ("network file", path). A file of a kept AutoSave
// folder is refused too: "kova-cli: OPTION names a file of the kept AutoSave folder DIR; choose
// another file".
bool RefusedDestination(const std::string& destination, const char* option,
                        const std::vector<std::pair<std::string, std::string>>& inputs,
                        std::FILE* err);
// The training data files of a loaded network as RefusedDestination's inputs: ("data file",
// name) for its input and target files, named relative to its folder (current once it is
// loaded).
std::vector<std::pair<std::string, std::string>> TrainingDataFiles(const NetRecord& net);

// The start-up dialog's check of a network file (ProbeNetworkFile), its message on err. On
// success net.FileName is the path and trained tells whether the network has stored weights.
bool OpenNetworkFile(const std::string& path, NetRecord& net, bool& trained, std::FILE* err);
// Start-up check, training mode, the header (setup reads it and drops pending connection
// edits). Messages as the start-up and training setup dialogs show them.
bool ReadNetworkForTraining(const std::string& path, NetRecord& net, std::FILE* err);

// Start-up check (stored weights needed), recall mode, the header, the recall setup's checks of
// --input, --targets and their columns, and the load sequence. Messages on err. False also when
// an interrupt ended the load or the stored weights could not be read (nothing is left loaded).
bool LoadForRecall(const CliOptions& options, NetRecord& net, std::FILE* err);

// Closes the network (stores deleted, storage released) however the command ends.
class TrainingSession {
 public:
  TrainingSession(NetRecord& net, RunState& run) : net_(net), run_(run) {}
  ~TrainingSession();
  TrainingSession(const TrainingSession&) = delete;
  TrainingSession& operator=(const TrainingSession&) = delete;

 private:
  NetRecord& net_;
  RunState& run_;
};

// "Cannot write SHOWN (REASON)", REASON the system's text for errno (EIO when errno is 0).
std::string CannotWrite(const std::string& shown);
// Makes every seeding of the random generator (weights drawn, a random test set) start from
// seed; without one, from the calendar time of the first seeding, which is then printed on err
// once as "kova-cli: random seed N (repeat with --seed N)" and used for every later seeding.
void UseRandomSeed(std::optional<uint32_t> seed, std::FILE* err);

// Shows each message on err as "caption: text"; true when there was none.
bool ShowAll(const std::vector<SessionMessage>& messages, std::FILE* err);
// Prints "label text" for each field, one per line: a colon follows the results table's row and
// column names ("Training Set, RMS Error: 0.123456"); the unlabelled name field is its text.
void PrintFields(std::FILE* out, const std::vector<PanelField>& fields);

}  // namespace kova::cli
