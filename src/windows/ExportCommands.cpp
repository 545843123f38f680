// The desktop's Export Network command over the core's code and ONNX exports.
#include "windows/ExportCommands.h"

#include <cctype>

#include "analysis/CodeExport.h"
#include "analysis/OnnxExport.h"
#include "dialogs/FileDialogs.h"
#include "engine/Weights.h"
#include "model/Paths.h"
#include "platform/Window.h"

namespace kova {

namespace {

constexpr const char* kExportFilter =
    "C Source File (*.c)|*.c|Python Module (*.py)|*.py|ONNX Model (*.onnx)|*.onnx|";
constexpr const char* kCaption = "Export Aborted";

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "iris-net.py" -> "iris-net"; a leading dot is part of the name.
std::string Stem(const std::string& path) {
  const std::string base = BaseName(path);
  const size_t dot = base.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// The training files' labels, else the ones the window's data gave.
CodeNames NamesFor(const NetRecord& net, const std::string& path) {
  CodeNames names;
  names.name = CodeIdentifierFrom(Stem(path));
  ReadCodeLabels(net, names);
  if (names.inLabels.empty() && net.InLabelsOK) names.inLabels = net.InLabels;
  if (names.outLabels.empty() && net.OutLabelsOK) names.outLabels = net.OutLabels;
  return names;
}

bool WriteBytes(const std::string& path, const std::string& bytes) {
  SafeFileWriter writer(path);
  std::FILE* f = writer.Open();
  return f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && writer.Commit();
}

// Why the network cannot go into a file of lang at path; empty when it can.
std::string Refusal(const NetRecord& net, const std::string& lang, const std::string& path) {
  if (lang.empty())
    return "Name the file with the ending of its kind: .c (C), .py (Python) or .onnx (ONNX)";
  const std::string stem = Stem(path);
  if (lang == "python" && (!IsCodeIdentifier(stem) || IsPythonKeyword(stem)))
    return "Python cannot import " + BaseName(path) + "; name it " + CodeIdentifierFrom(stem) +
           (IsPythonKeyword(stem) ? "_" : "") + ".py";
  if (!WeightsFinite(net)) return "The weights are not finite numbers; nothing was exported";
  return "";
}

}  // namespace

std::string ExportLanguageOf(const std::string& path) {
  const std::string base = BaseName(path);
  const size_t dot = base.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return "";
  std::string ending = base.substr(dot);
  for (char& c : ending) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".c" ? "c" : ending == ".py" ? "python" : ending == ".onnx" ? "onnx" : "";
}

bool ExportNetwork(Window* owner, const NetRecord& net) {
  std::string path;
  FileDialogSpec dialog = SaveDialog("Export Network...", kExportFilter, true);
  // A name typed without an ending gets the chosen filter's: ".c" until another is chosen.
  dialog.defaultSuffix = "c";
  if (!Interaction::Current().SaveFile(owner, dialog, &path) || path.empty()) return false;
  path = WithSuffix(path, dialog.defaultSuffix);
  const std::string lang = ExportLanguageOf(path);
  if (const std::string why = Refusal(net, lang, path); !why.empty()) {
    ShowMessage(owner, why, kCaption);
    return false;
  }
  const CodeNames names = NamesFor(net, path);
  std::string bytes, why;
  if (lang == "onnx" && !ExportOnnx(net, names, bytes, why)) {
    ShowMessage(owner, why, kCaption);
    return false;
  }
  if (lang != "onnx") bytes = lang == "c" ? ExportC(net, names) : ExportPython(net, names);
  SetWaitCursor(true);
  const bool written = WriteBytes(path, bytes);
  SetWaitCursor(false);
  if (!written) ShowMessage(owner, "Cannot write " + path, kCaption);
  return written;
}

}  // namespace kova
