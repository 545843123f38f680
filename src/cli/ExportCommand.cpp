// kova-cli export: a trained network as a C99 file or a Python module, with its scaling built
// in. Needs only the network file, no data.
#include "cli/CliCommands.h"

#include "analysis/CodeExport.h"
#include "cli/CliHosts.h"
#include "engine/LoadSequence.h"
#include "model/Paths.h"
#include "model/Session.h"

namespace kova::cli {

namespace {

// The start-up check (the file must hold stored weights), then the header in recall mode.
bool ReadNetworkForExport(const std::string& path, NetRecord& net, std::FILE* err) {
  bool trained = false;
  if (!OpenNetworkFile(path, net, trained, err)) return false;
  if (!trained) {
    ShowOnStream(err, "Untrained Networks Cannot be Exported!", "Selection Error");
    return false;
  }
  // The header as recall reads it, with the same message on failure.
  net.RunMode = kRecallMode;
  if (const auto failed = kova::ReadNetworkForRecall(net)) {
    ShowOnStream(err, failed->text, failed->caption);
    return false;
  }
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileSafely(path, text.data(), text.size());
}

}  // namespace

int RunExport(const CliOptions& options, const CliStreams& io) {
  // The header reader makes the network's directory current: the output path is fixed first.
  const std::string outPath = AbsolutePath(options.out);
  const std::string netPath = AbsolutePath(options.net);
  if (RefusedDestination(outPath, "--out", {{"network file", netPath}}, io.err)) return kExitUsage;
  NetRecord net;
  if (!ReadNetworkForExport(netPath, net, io.err)) return kExitFailed;
  std::string msg, caption;
  if (!LoadForExport(net, msg, caption)) {
    ReleaseStorage(net);
    ShowOnStream(io.err, msg, caption);
    return kExitFailed;
  }
  const bool c = options.lang == "c";
  const std::string code = c ? ExportC(net) : ExportPython(net);
  ReleaseStorage(net);
  if (!WriteText(outPath, code)) {
    ShowOnStream(io.err, CannotWrite(options.out), "Export Aborted");
    return kExitFailed;
  }
  std::fprintf(io.out, "Wrote %s: %s as %s\n", options.out.c_str(), options.net.c_str(),
               c ? "C (kova_predict)" : "Python (predict)");
  return kExitOk;
}

}  // namespace kova::cli
