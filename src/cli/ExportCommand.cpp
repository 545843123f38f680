// kova-cli export: a trained network as a C99 file or a Python module, with its scaling built
// in, every name it defines under one prefix (--name, default: from the network file's name).
// Needs only the network file; the training data files, where they are there, give the labels.
#include <sys/stat.h>

#include "cli/CliCommands.h"

#include "analysis/CodeExport.h"
#include "analysis/OnnxExport.h"
#include "cli/CliHosts.h"
#include "engine/Storage.h"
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

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "iris-net.net" -> "iris-net"; a leading dot is part of the name.
std::string WithoutEnding(const std::string& name) {
  const size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return !path.empty() &&
         (path.back() == '/' || (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)));
}

// True for a file name ending in ".py" that Python cannot import by its name ("iris-net.py",
// "class.py"). Other endings are left alone: such a file is loaded by its path, if at all.
bool UnimportableModule(const std::string& file) {
  const std::string base = BaseName(file);
  if (base.size() < 3 || base.compare(base.size() - 3, 3, ".py") != 0) return false;
  const std::string stem = base.substr(0, base.size() - 3);
  return !IsCodeIdentifier(stem) || IsPythonKeyword(stem);
}

// A Python file that cannot be imported by its name is refused, with the name it could have:
// another file name, or (when --out is a folder, where the file is NAME.py) another --name.
bool RefusedModuleName(const std::string& out, const std::string& name, bool inFolder,
                       std::FILE* err) {
  if (IsSpecialFile(out) || !UnimportableModule(out)) return false;
  std::string stem = CodeIdentifierFrom(WithoutEnding(BaseName(out)));
  if (IsPythonKeyword(stem)) stem += "_";
  std::string way = "name it " + stem + ".py";
  if (inFolder)
    way = "give --name another name, such as " + stem;
  else if (!IsPythonKeyword(name))
    way += ", or give --out a folder to write " + name + ".py there";
  std::fprintf(err,
               "kova-cli: Python cannot import %s (a module's name is letters, digits and _, not "
               "beginning with a digit, and no keyword); %s\n",
               BaseName(out).c_str(), way.c_str());
  return true;
}

bool WriteText(const std::string& path, const std::string& text) {
  return WriteFileSafely(path, text.data(), text.size());
}

// "c" -> ".c", "python" -> ".py", "onnx" -> ".onnx": the ending of NAME in a folder.
const char* Ending(const std::string& lang) {
  return lang == "c" ? ".c" : lang == "python" ? ".py" : ".onnx";
}

const char* LanguageName(const std::string& lang) {
  return lang == "c" ? "C" : lang == "python" ? "Python" : "ONNX";
}

}  // namespace

int RunExport(const CliOptions& options, const CliStreams& io) {
  const bool c = options.lang == "c", onnx = options.lang == "onnx";
  if (onnx && !OnnxExportAvailable()) {
    std::string why, unused;
    ExportOnnx(NetRecord(), CodeNames(), unused, why);
    std::fprintf(io.err, "kova-cli: %s\n", why.c_str());
    return kExitFailed;
  }
  CodeNames names;
  names.name = options.exportName.empty() ? CodeIdentifierFrom(WithoutEnding(BaseName(options.net)))
                                          : options.exportName;
  // --out a folder: NAME.c or NAME.py in it.
  const bool inFolder = IsFolder(options.out);
  const std::string out = inFolder ? options.out + (options.out.back() == '/' ? "" : "/") +
                                         names.name + Ending(options.lang)
                                   : options.out;
  if (options.lang == "python" && RefusedModuleName(out, names.name, inFolder, io.err))
    return kExitUsage;
  // The header reader makes the network's directory current: the output path is fixed first.
  const std::string outPath = AbsolutePath(out);
  const std::string netPath = AbsolutePath(options.net);
  if (RefusedDestination(outPath, "--out", {{"network file", netPath}}, io.err)) return kExitUsage;
  NetRecord net;
  if (!ReadNetworkForExport(netPath, net, io.err)) return kExitFailed;
  // The labels come from the training data files, which the code must not replace.
  if (RefusedDestination(outPath, "--out", TrainingDataFiles(net), io.err)) return kExitUsage;
  std::string msg, caption;
  if (!LoadForExport(net, msg, caption)) {
    ReleaseStorage(net);
    ShowOnStream(io.err, msg, caption);
    return kExitFailed;
  }
  ReadCodeLabels(net, names);
  std::string code, why;
  const bool made = !onnx ? (code = c ? ExportC(net, names) : ExportPython(net, names), true)
                          : ExportOnnx(net, names, code, why);
  ReleaseStorage(net);
  if (!made) {
    std::fprintf(io.err, "kova-cli: %s\n", why.c_str());
    return kExitFailed;
  }
  if (!WriteText(outPath, code)) {
    ShowOnStream(io.err, CannotWrite(out), "Export Aborted");
    return kExitFailed;
  }
  if (onnx)
    std::fprintf(io.out, "Wrote %s: %s as ONNX (input \"input\", output \"output\")\n", out.c_str(),
                 options.net.c_str());
  else
    std::fprintf(io.out, "Wrote %s: %s as %s (%s_predict)\n", out.c_str(), options.net.c_str(),
                 LanguageName(options.lang), names.name.c_str());
  return kExitOk;
}

}  // namespace kova::cli
