// kova-cli's AutoSave store outside the run: train --keep-autosave DIR keeps the store (with the
// run's figures at each snapshot and its history store) in DIR; autosave list DIR lists its
// snapshots, autosave restore DIR ITERATION --out FILE writes one as a network file, as the
// desktop program's Save AutoSave Network does, and autosave best DIR --out FILE writes the one
// with the best recorded figures, as the graph window's Save Best Snapshot does; autosave
// history DIR [--out FILE] writes the kept history store as CSV.
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
std::string StampPath(const std::string& dir) { return dir + "/" + kKeptStampName; }

// The files of the kept folder dir, which --out must not name.
std::vector<std::pair<std::string, std::string>> KeptFiles(const std::string& dir) {
  return {{"AutoSave store", StorePath(dir)},
          {"figures file", FiguresPath(dir)},
          {"history store", HistoryPath(dir)},
          {"stamp file", StampPath(dir)}};
}

// Copies in blocks of up to 65536 bytes and commits only after the whole source was read and
// written. Every earlier return leaves the writer uncommitted; the source is closed by its FilePtr
// on all paths.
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
  // fread returns 0 both at the end of the file and on a read error, so ferror must be asked
  // before Commit, or a truncated copy would be committed as complete.
  return !std::ferror(in.get()) && writer.Commit();
}

// Writes the lines that ReadFigures later splits: iteration 500 with errors 0.12 and 0.15 becomes
// "500 0.12 0.15". %g keeps six significant digits, so the kept figures are rounded.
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
  // A figures file that cannot be opened leaves f null, so the loop is skipped and the result is
  // empty rather than an error.
  while (f && GetLine(f.get(), &line, 512)) {
    StripLineEnd(&line);
    // Only the first blank splits the line, which keeps both errors together as one text. A line
    // without a blank is skipped.
    const size_t blank = line.find(' ');
    if (blank != std::string::npos)
      figures.emplace_back(line.substr(0, blank), line.substr(blank + 1));
  }
  return figures;
}

}  // namespace

namespace {

// The kept folder's stamp, written after the other files: its first line, the run's stamp, then
// one line "NAME SIZE DIGEST" (FNV-1a, 64 bits, in hex) for each file the run kept.
constexpr const char* kStampHeader = "KOVA AUTOSAVE STAMP 1";
constexpr int kMaxStampLines = 8;

// The size and FNV-1a digest of a regular file's bytes.
bool Digest(const std::string& path, long long& size, unsigned long long& digest) {
  FilePtr f(OpenUnlessSpecial(path, "rb"), std::fclose);
  if (!f) return false;
  size = 0;
  digest = 14695981039346656037ull;  // the FNV-1a offset basis
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) {
    for (size_t i = 0; i < n; ++i) digest = (digest ^ (unsigned char)buf[i]) * 1099511628211ull;
    size += (long long)n;
  }
  return !std::ferror(f.get());
}

std::string DigestLine(const std::string& dir, const char* name) {
  long long size = 0;
  unsigned long long digest = 0;
  if (!Digest(dir + "/" + name, size, digest)) return "";
  return CFormat("%s %lld %016llx", name, size, digest);
}

bool WriteStamp(const std::string& dir, bool history) {
  struct timespec now = {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  std::string text =
      std::string(kStampHeader) + "\n" +
      CFormat("run %lld.%09ld-%d\n", (long long)now.tv_sec, now.tv_nsec, int(::getpid()));
  std::vector<const char*> names = {kKeptStoreName, kKeptFiguresName};
  if (history) names.push_back(kKeptHistoryName);
  for (const char* name : names) {
    const std::string line = DigestLine(dir, name);
    if (line.empty()) return false;
    text += line + "\n";
  }
  return WriteFileSafely(StampPath(dir), text.data(), text.size());
}

// The first kept file of dir that exists and is not a regular file (after links), or "".
std::string SpecialKeptFile(const std::string& dir) {
  for (const auto& [what, path] : KeptFiles(dir))
    if (IsSpecialFile(path)) return path;
  return "";
}

// What the stamp of dir says does not hold: the name of the first file that differs from the
// one the run kept; nothing when every file present is (or the folder has no stamp, as folders
// kept before runs were stamped).
std::optional<std::string> StampMismatch(const std::string& dir) {
  FilePtr f(OpenUnlessSpecial(StampPath(dir), "r"), std::fclose);
  if (!f) {
    if (errno == ENOENT) return std::nullopt;
    return std::string(kKeptStampName);
  }
  std::string line;
  std::vector<std::string> lines;
  while (int(lines.size()) <= kMaxStampLines && GetLine(f.get(), &line, 512)) {
    StripLineEnd(&line);
    lines.push_back(line);
  }
  if (lines.size() < 4 || lines[0] != kStampHeader || lines[1].compare(0, 4, "run ") != 0)
    return std::string(kKeptStampName);
  bool history = false;
  for (size_t i = 2; i < lines.size(); ++i) {
    const std::string name = lines[i].substr(0, lines[i].find(' '));
    history = history || name == kKeptHistoryName;
    // A file gone since is no other run's: the command that needs it says it is missing.
    if (::access((dir + "/" + name).c_str(), F_OK) != 0 && errno == ENOENT) continue;
    if (DigestLine(dir, name.c_str()) != lines[i]) return name;
  }
  // A history store beside a stamp that lists none is another run's.
  if (!history && ::access(HistoryPath(dir).c_str(), F_OK) == 0)
    return std::string(kKeptHistoryName);
  return std::nullopt;
}

}  // namespace

bool KeepAutoSave(const RunState& run, const std::string& dir, std::FILE* err) {
  if (run.AutoSaveName.empty()) {
    std::fputs("kova-cli: there is no AutoSave store to keep\n", err);
    return false;
  }
  // A run interrupted before its first snapshot leaves a kept folder as it was.
  if (run.Snapshots.empty() && InterruptGuard::Interrupted()) {
    std::fprintf(err, "kova-cli: the run made no AutoSave snapshot; %s was left as it was\n",
                 dir.c_str());
    return false;
  }
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(err, "kova-cli: cannot make the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return false;
  }
  if (const std::string special = SpecialKeptFile(dir); !special.empty()) {
    std::fprintf(err,
                 "kova-cli: %s is not a regular file; a kept AutoSave folder holds only the "
                 "files Kova wrote\n",
                 special.c_str());
    return false;
  }
  // The run's stream of the history store may still hold records not yet written.
  if (run.History) std::fflush(run.History);
  const bool history = !run.HistoryName.empty();
  // The stamp comes last: until it is written, the folder's old stamp tells that the files are
  // no longer those of one run.
  errno = 0;
  if (CopyFileTo(run.AutoSaveName, StorePath(dir)) && WriteFigures(run, FiguresPath(dir)) &&
      (history ? CopyFileTo(run.HistoryName, HistoryPath(dir))
               : ::unlink(HistoryPath(dir).c_str()) == 0 || errno == ENOENT) &&
      WriteStamp(dir, history))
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

// The history store kept in dir, read whole. A store that is missing or not a regular file (a
// folder, a FIFO) gives false and "kova-cli: DIR holds no history store (history.store): keep
// one with train --keep-autosave" on err.
bool ReadKeptHistory(const std::string& dir, std::vector<HistoryRecord>& history, std::FILE* err) {
  std::error_code ec;
  const std::string path = HistoryPath(dir);
  FilePtr f(std::filesystem::is_regular_file(path, ec) ? std::fopen(path.c_str(), "rb") : nullptr,
            std::fclose);
  if (!f) {
    std::fprintf(err,
                 "kova-cli: %s holds no history store (%s): keep one with train "
                 "--keep-autosave\n",
                 dir.c_str(), kKeptHistoryName);
    return false;
  }
  history = ReadHistory(f.get());
  return true;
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
  std::vector<HistoryRecord> history;
  if (!ReadKeptHistory(dir, history, io.err)) return kExitFailed;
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
  std::vector<HistoryRecord> history;
  if (!ReadKeptHistory(dir, history, io.err)) return kExitFailed;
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

namespace {

// A kept folder holds only what one run of Kova wrote: no device, FIFO or socket (nor a link
// to one), and files that match its stamp. The message on err when it does not.
bool KeptFolderSound(const std::string& dir, std::FILE* err) {
  if (const std::string special = SpecialKeptFile(dir); !special.empty()) {
    std::fprintf(err,
                 "kova-cli: %s is not a regular file; a kept AutoSave folder holds only the "
                 "files Kova wrote\n",
                 special.c_str());
    return false;
  }
  if (const auto mismatch = StampMismatch(dir)) {
    std::fprintf(err,
                 "kova-cli: the files in %s are not those of one run (%s differs from what the "
                 "run that kept the folder wrote); keep the folder again with train "
                 "--keep-autosave\n",
                 dir.c_str(), mismatch->c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunAutoSave(const CliOptions& options, const CliStreams& io) {
  const std::string dir = AbsolutePath(options.autosaveDir);
  if (!KeptFolderSound(dir, io.err)) return kExitFailed;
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
  if (RefusedDestination(out, "--out", KeptFiles(dir), io.err)) return kExitUsage;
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
