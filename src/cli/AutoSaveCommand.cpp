// kova-cli's AutoSave store outside the run: train --keep-autosave DIR keeps the store (and the
// run's figures at each snapshot) in DIR; autosave list DIR lists its snapshots and autosave
// restore DIR ITERATION --out FILE writes one as a network file, as the desktop program's Save
// AutoSave Network does.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "model/AutoSave.h"
#include "model/CFormat.h"
#include "model/Paths.h"
#include "model/Scan.h"

namespace kova::cli {

namespace {

using FilePtr = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

// Both path helpers only join names and touch no disk, so writing and reading agree on the two
// file names through the shared constants. With dir "runs/a" the store path is "runs/a/" followed
// by kKeptStoreName.
std::string StorePath(const std::string& dir) { return dir + "/" + kKeptStoreName; }
std::string FiguresPath(const std::string& dir) { return dir + "/" + kKeptFiguresName; }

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

bool KeepAutoSave(const RunState& run, const std::string& dir, std::FILE* err) {
  // Tested before mkdir, so a run without a store leaves no empty folder behind.
  if (run.AutoSaveName.empty()) {
    std::fputs("kova-cli: there is no AutoSave store to keep\n", err);
    return false;
  }
  // EEXIST lets an existing folder be reused. mkdir makes only the last part of the path, so a
  // missing parent folder ends here with its message.
  if (::mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(err, "kova-cli: cannot make the folder %s: %s\n", dir.c_str(),
                 std::strerror(errno));
    return false;
  }
  // The store goes first and the figures follow only if it was copied; when the figures fail, the
  // store is already in place although the result is false.
  if (CopyFileTo(run.AutoSaveName, StorePath(dir)) && WriteFigures(run, FiguresPath(dir)))
    return true;
  std::fprintf(err, "kova-cli: cannot keep the AutoSave store in %s: %s\n", dir.c_str(),
               std::strerror(errno != 0 ? errno : EIO));
  return false;
}

// The list action returns from inside its own branch; the code after it writes one snapshot to
// options.out.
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
      // Iterations are compared as text, and the loop does not stop at a match, so the last of
      // several lines for one iteration wins.
      for (const auto& [iteration, values] : figures)
        if (iteration == it) rms = values;
      std::fprintf(io.out, "%s %s\n", it.c_str(), rms.c_str());
    }
    return watch.Finish(kExitOk, io.err);
  }
  const std::string out = AbsolutePath(options.out);
  // Checked before CopySnapshot, because the output would otherwise replace the store that the
  // snapshot is read from.
  if (SameFile(out, StorePath(dir))) {
    std::fputs("kova-cli: --out names the AutoSave store itself; choose another file\n", io.err);
    return kExitUsage;
  }
  std::string msg;
  if (CopySnapshot(StorePath(dir), options.autosaveIteration, out, msg)) return kExitOk;
  // CopySnapshot can fail with an empty msg; the general text below then ensures that a failed
  // restore still says something.
  if (!msg.empty())
    ShowOnStream(io.err, msg, "AutoSave Error");
  else
    ShowOnStream(io.err, "File Not Saved", "Network AutoSave Aborted");
  return kExitFailed;
}

}  // namespace kova::cli
