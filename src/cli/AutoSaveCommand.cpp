// kova-cli's AutoSave store outside the run: train --keep-autosave DIR keeps the store (with the
// run's figures at each snapshot and its history store) in DIR; autosave list DIR lists its
// snapshots, autosave restore DIR ITERATION --out FILE writes one as a network file, as the
// desktop program's Save AutoSave Network does, and autosave best DIR --out FILE writes the one
// with the best recorded figures, as the graph window's Save Best Snapshot does; autosave
// history DIR [--out FILE] writes the kept history store as CSV.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "engine/HistoryStore.h"
#include "engine/SnapshotChoice.h"
#include "model/AutoSave.h"
#include "model/CFormat.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::string StorePath(const std::string& dir) { return dir + "/" + kKeptStoreName; }
std::string FiguresPath(const std::string& dir) { return dir + "/" + kKeptFiguresName; }
std::string HistoryPath(const std::string& dir) { return dir + "/" + kKeptHistoryName; }

bool CopyFileTo(const std::string& from, const std::string& to) {
  FilePtr in(std::fopen(from.c_str(), "rb"), std::fclose);
  if (!in) return false;
  SafeFileWriter writer(to);
  std::FILE* out = writer.Open();
  if (!out) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0)
    if (std::fwrite(buf, 1, n, out) != n) return false;
  return !std::ferror(in.get()) && writer.Commit();
}

bool WriteFigures(const RunState& run, const std::string& path) {
  SafeFileWriter writer(path);
  std::FILE* out = writer.Open();
  if (!out) return false;
  for (const SnapshotFigures& s : run.Snapshots)
    if (CPrintf(out, "%d %g %g\n", s.Iteration, double(s.RmsTrain), double(s.RmsTest)) < 0)
      return false;
  return writer.Commit();
}

// The figures kept beside the store, by iteration text ("500" -> "0.12 0.15").
std::vector<std::pair<std::string, std::string>> ReadFigures(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> figures;
  FilePtr f(std::fopen(FiguresPath(dir).c_str(), "r"), std::fclose);
  std::string line;
  while (f && GetLine(f.get(), &line, 512)) {
    StripLineEnd(&line);
    const size_t blank = line.find(' ');
    if (blank != std::string::npos)
      figures.emplace_back(line.substr(0, blank), line.substr(blank + 1));
  }
  return figures;
}

}  // namespace

bool KeepAutoSave(const RunState& run, const std::string& dir, std::FILE* err) {
  if (run.AutoSaveName.empty()) {
    std::fputs("kova-cli: there is no AutoSave store to keep\n", err);
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(err, "kova-cli: cannot make the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return false;
  }
  // The run's stream of the history store may still hold records not yet written.
  if (run.History) std::fflush(run.History);
  if (CopyFileTo(run.AutoSaveName, StorePath(dir)) && WriteFigures(run, FiguresPath(dir)) &&
      (run.HistoryName.empty() || CopyFileTo(run.HistoryName, HistoryPath(dir))))
    return true;
  std::fprintf(err, "kova-cli: cannot keep the AutoSave store in %s: %s\n", dir.c_str(),
               std::strerror(errno != 0 ? errno : EIO));
  return false;
}

namespace {

// A run without a test set records 0 for every test figure.
bool HasTestFigures(const std::vector<HistoryRecord>& history) {
  for (const HistoryRecord& r : history)
    if (r.RmsTest != 0 || r.TolTest != 0 || r.CorrTest != 0) return true;
  return false;
}

// autosave best: the snapshot whose record (at or before its iteration) has the lowest test
// RMS error (--by test-rms, the default; train-rms when the run had no test set), the lowest
// training RMS error (train-rms) or the highest test correlation (test-correlation).
int RunBest(const CliOptions& options, const std::string& dir, const std::string& out,
            const CliStreams& io) {
  std::vector<std::string> texts;
  std::string msg;
  if (!ListSnapshots(StorePath(dir), texts, msg)) {
    ShowOnStream(io.err, msg, "AutoSave Error");
    return kExitFailed;
  }
  FilePtr f(std::fopen(HistoryPath(dir).c_str(), "rb"), std::fclose);
  if (!f) {
    std::fprintf(io.err,
                 "kova-cli: %s holds no history store (%s): keep one with train "
                 "--keep-autosave\n",
                 dir.c_str(), kKeptHistoryName);
    return kExitFailed;
  }
  const std::vector<HistoryRecord> history = ReadHistory(f.get());
  const bool testSet = HasTestFigures(history);
  SnapshotCriterion by = DefaultCriterion(testSet);
  if (!options.autosaveBy.empty()) CriterionFromText(options.autosaveBy, by);
  if (!testSet && by != SnapshotCriterion::TrainRms) {
    std::fprintf(io.err,
                 "kova-cli: the run had no test set; --by %s has nothing to compare "
                 "(use --by train-rms)\n",
                 CriterionName(by));
    return kExitFailed;
  }
  std::vector<int32_t> snapshots;
  for (const std::string& t : texts) snapshots.push_back(int32_t(std::atol(t.c_str())));
  const std::optional<SnapshotChoice> best = ChooseBestSnapshot(snapshots, history, by);
  if (!best) {
    std::fputs("kova-cli: no AutoSave snapshot has recorded figures to choose by\n", io.err);
    return kExitFailed;
  }
  if (!CopySnapshot(StorePath(dir), best->Iteration, out, msg)) {
    ShowOnStream(io.err, msg.empty() ? "File Not Saved" : msg,
                 msg.empty() ? "Network AutoSave Aborted" : "AutoSave Error");
    return kExitFailed;
  }
  OutputWatch watch(io.out);
  std::fprintf(io.out, "iteration %d (%s %.9g, recorded at iteration %d)\n", int(best->Iteration),
               CriterionName(by), double(CriterionFigure(best->Record, by)),
               int(best->Record.Iteration));
  return watch.Finish(kExitOk, io.err);
}

// Why restore found no snapshot: the folder and the snapshots it holds, as the first, the last
// and their interval ("DIR holds no snapshot of iteration 7; its 4 snapshots are iterations 10
// to 40, every 10").
std::string MissingSnapshot(const std::string& shown, int32_t iteration, const std::string& dir) {
  std::vector<std::string> its;
  std::string msg;
  const std::string head =
      shown + " holds no snapshot of iteration " + std::to_string(iteration) + "; ";
  if (!ListSnapshots(StorePath(dir), its, msg) || its.empty()) return head + "it holds none";
  if (its.size() == 1) return head + "its one snapshot is iteration " + its[0];
  std::string text = head + "its " + std::to_string(its.size()) + " snapshots are iterations " +
                     its.front() + " to " + its.back();
  const long step = std::atol(its[1].c_str()) - std::atol(its[0].c_str());
  bool even = true;
  for (size_t i = 1; i < its.size(); ++i)
    even = even && std::atol(its[i].c_str()) - std::atol(its[i - 1].c_str()) == step;
  return text + (even ? ", every " + std::to_string(step) : "");
}

// The header of autosave history's CSV: the columns of train's screen-update lines.
constexpr const char* kHistoryHeader =
    "iteration,rms_train,rms_test,corr_train,corr_test,tol_train,tol_test,eta\n";

bool WriteHistoryCsv(std::FILE* out, const std::vector<HistoryRecord>& history) {
  if (std::fputs(kHistoryHeader, out) < 0) return false;
  for (const HistoryRecord& r : history)
    if (CPrintf(out, "%d,%g,%g,%g,%g,%g,%g,%g\n", int(r.Iteration), double(r.RmsTrain),
                double(r.RmsTest), double(r.CorrTrain), double(r.CorrTest), double(r.TolTrain),
                double(r.TolTest), double(r.Eta)) < 0)
      return false;
  return true;
}

// autosave history: one row per record of the kept history store (one per screen update), with
// the figures as train printed them, to standard output or --out.
int RunHistory(const CliOptions& options, const std::string& dir, const CliStreams& io) {
  const std::string out = options.out.empty() ? "" : AbsolutePath(options.out);
  if (!out.empty() && SameFile(out, HistoryPath(dir))) {
    std::fputs("kova-cli: --out names the history store itself; choose another file\n", io.err);
    return kExitUsage;
  }
  FilePtr f(std::fopen(HistoryPath(dir).c_str(), "rb"), std::fclose);
  if (!f) {
    std::fprintf(io.err,
                 "kova-cli: %s holds no history store (%s): keep one with train "
                 "--keep-autosave\n",
                 dir.c_str(), kKeptHistoryName);
    return kExitFailed;
  }
  const std::vector<HistoryRecord> history = ReadHistory(f.get());
  if (out.empty()) {
    OutputWatch watch(io.out);
    WriteHistoryCsv(io.out, history);
    return watch.Finish(kExitOk, io.err);
  }
  SafeFileWriter writer(out);
  std::FILE* file = writer.Open();
  if (file && WriteHistoryCsv(file, history) && writer.Commit()) return kExitOk;
  std::fprintf(io.err, "kova-cli: cannot write %s: %s\n", options.out.c_str(),
               std::strerror(errno != 0 ? errno : EIO));
  return kExitFailed;
}

}  // namespace

int RunAutoSave(const CliOptions& options, const CliStreams& io) {
  const std::string dir = AbsolutePath(options.autosaveDir);
  if (options.autosaveAction == "list") {
    std::vector<std::string> iterations;
    std::string msg;
    if (!ListSnapshots(StorePath(dir), iterations, msg)) {
      ShowOnStream(io.err, msg, "AutoSave Error");
      return kExitFailed;
    }
    const auto figures = ReadFigures(dir);
    OutputWatch watch(io.out);
    std::fprintf(io.out, "iteration rms_train rms_test\n");
    for (const std::string& it : iterations) {
      std::string rms = "- -";  // a store kept without its figures
      for (const auto& [iteration, values] : figures)
        if (iteration == it) rms = values;
      std::fprintf(io.out, "%s %s\n", it.c_str(), rms.c_str());
    }
    return watch.Finish(kExitOk, io.err);
  }
  if (options.autosaveAction == "history") return RunHistory(options, dir, io);
  const std::string out = AbsolutePath(options.out);
  if (SameFile(out, StorePath(dir))) {
    std::fputs("kova-cli: --out names the AutoSave store itself; choose another file\n", io.err);
    return kExitUsage;
  }
  if (options.autosaveAction == "best") return RunBest(options, dir, out, io);
  std::string msg;
  if (CopySnapshot(StorePath(dir), options.autosaveIteration, out, msg)) return kExitOk;
  if (!msg.empty()) {
    ShowOnStream(io.err, msg, "AutoSave Error");
  } else {
    ShowOnStream(io.err, "File Not Saved", "Network AutoSave Aborted");
    std::fprintf(io.err, "kova-cli: %s\n",
                 MissingSnapshot(options.autosaveDir, options.autosaveIteration, dir).c_str());
  }
  return kExitFailed;
}

}  // namespace kova::cli
