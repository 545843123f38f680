// kova-cli's entry: the command line, the private temporary directory and the dispatch to the
// train and recall commands.
#include "cli/CliApp.h"

#include <string>
#include <vector>

#include "KovaVersion.h"
#include "cli/CliCommands.h"
#include "cli/CliHosts.h"
#include "cli/CliOptions.h"
#include "model/Paths.h"

namespace kova::cli {

namespace {

// The private temporary directory lives exactly as long as a command runs.
class PrivateTempDir {
 public:
  // Tied to an object's lifetime so that each return from RunCli after this point, whichever
  // command it came from, goes through the removal below.
  PrivateTempDir() { MakePrivateTempDir(); }
  ~PrivateTempDir() { RemovePrivateTempDir(); }
  // Copying is deleted because a second object would run the removal again, possibly while the
  // first owner's command still needs the directory.
  PrivateTempDir(const PrivateTempDir&) = delete;
  PrivateTempDir& operator=(const PrivateTempDir&) = delete;
};

// The command word of the arguments when it names a command, for the pointer to its help.
int UsageError(const std::string& reason, const std::vector<std::string>& args, std::FILE* err) {
  static const char* const kWords[] = {"train", "recall",   "export", "report",
                                       "graph", "autosave", "import", "new"};
  std::string help = "kova-cli --help";
  for (const char* w : kWords)
    if (!args.empty() && args[0] == w) help = std::string("kova-cli ") + w + " --help";
  std::fprintf(err, "kova-cli: %s\nTry '%s'.\n", reason.c_str(), help.c_str());
  return kExitUsage;
}

int RunCommand(const CliOptions& options, const CliStreams& io) {
  switch (options.command) {
    case Command::kTrain:
      return RunTrain(options, io);
    case Command::kRecall:
      return RunRecall(options, io);
    case Command::kExport:
      return RunExport(options, io);
    case Command::kGraph:
      return RunGraph(options, io);
    case Command::kAutoSave:
      return RunAutoSave(options, io);
    case Command::kImport:
      return RunImport(options, io);
    case Command::kNew:
      return RunNew(options, io);
    default:
      return RunReport(options, io);
  }
}

}  // namespace

int RunCli(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  if (args.size() == 1 && args[0] == "--version") {
    std::fputs("kova-cli " KOVA_VERSION "\n", out);
    return kExitOk;
  }
  CliOptions options;
  std::string error;
  if (!ParseArguments(args, options, error)) return UsageError(error, args, err);
  if (options.command == Command::kHelp) {
    std::fputs(UsageText(options.helpFor).c_str(), out);
    return kExitOk;
  }
  if (!DestinationsWritable(options, err)) return kExitFailed;
  PrivateTempDir tempDir;
  UseRandomSeed(options.seed, err);
  InterruptGuard interrupts;  // so that an interrupt still removes the temporary directory
  CliStreams io{out, err};
  // --out - is standard output (a report writes there without --out). When the results go to
  // standard output, what a command says about them (panel, "Wrote ...") goes to standard
  // error, so the results can be piped. import handles "-" itself.
  if (options.command != Command::kImport && options.command != Command::kNew) {
    if (options.out == "-") options.out = options.command == Command::kReport ? "" : "/dev/stdout";
    if (options.command != Command::kReport && IsStandardOutput(options.out)) io.out = err;
  }
  const int status = RunCommand(options, io);
  // An interrupt that ended a blocked write (a FIFO without a reader) is what ended the command.
  if (status != kExitFailed || !InterruptGuard::Interrupted()) return status;
  std::fputs("kova-cli: interrupted\n", err);
  return kExitInterrupted;
}

}  // namespace kova::cli
