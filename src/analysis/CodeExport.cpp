// The code exports of a trained network: the loader that needs no data, and the C and Python
// writers. Both writers walk the layers the way the recall pass does, so that the code they
// write computes what recall computes.
#include "analysis/CodeExport.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/Storage.h"
#include "engine/Transfer.h"
#include "engine/Weights.h"
#include "model/CFormat.h"
#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/Normalise.h"
#include "model/Scan.h"

namespace kova {

namespace {

constexpr const char* kUntrained = "Untrained Networks Cannot be Exported!";
// Values per line in the arrays of the written code.
constexpr int kValuesPerLine = 4;
// Version-1.0 files mark random weights with a line beginning "RANDOM"; lines are read with 511
// characters as the version-1.0 weight reader reads them.
constexpr int kV10LineSize = 512;

// True when the network file stores weights rather than asking for random ones.
bool HasStoredWeights(const NetRecord& net) {
  UniqueFile f = OpenFile(net.FileName, "r");
  if (!f) return false;
  if (net.Version != kVersion10)
    return net.RandomWeights != 1 && FindSection(f.get(), "WEIGHTS:") == "READ";
  std::string line;
  while (GetLine(f.get(), &line, kV10LineSize))
    if (line.compare(0, 6, "RANDOM") == 0) return false;
  return true;
}

int Refuse(std::string& msg, std::string& caption, const char* text, const char* cap) {
  msg = text;
  caption = cap;
  return 0;
}

// ---- what both writers need to know about a layer ----

bool IsRemoved(const LayerRec& L, int32_t j, int32_t k) { return L.Mask[j][k] == 0.0f; }

bool HasRemoved(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  for (int32_t j = 0; j < L.nUnits; ++j)
    for (int32_t k = 0; k < n; ++k)
      if (IsRemoved(L, j, k)) return true;
  return false;
}

bool KnownCode(int32_t code) { return code >= kSigmoid && code <= kSech; }

// "sigmoid", "gaussian", "tanh", "sech": the names of the functions in the written code.
std::string CodeName(int32_t code) {
  std::string name = TransFuncName(code);
  for (char& c : name) c = char(c | 0x20);
  return name;
}

int32_t MaxNodes(const NetRecord& net) {
  int32_t widest = 0;
  for (int i = 0; i < net.nLayers; ++i) widest = std::max(widest, net.Layers[i].nUnits);
  return widest;
}

// Printable ASCII of a name for a comment or a string: anything else becomes '?', and the
// sequences that would end a C comment or a Python string are broken up.
std::string Printable(const std::string& text, bool python) {
  std::string out;
  for (char c : text) {
    const bool plain = c >= ' ' && c <= '~';
    if (!plain)
      out += '?';
    else if (python && (c == '\\' || c == '"'))
      out += std::string("\\") + c;
    else if (!python && c == '/' && !out.empty() && out.back() == '*')
      out += " /";
    else
      out += c;
  }
  return out;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The two lines of the written code's opening comment that say how inputs and outputs are
// scaled, each after prefix.
std::string ScalingLines(const NetRecord& net, const std::string& prefix) {
  const char* in =
      net.pat_norm ? "The inputs are scaled into 0.15 .. 0.85 with the ranges of the training data."
                   : "The inputs go to the network as they are.";
  const char* out = net.targ_norm ? "The outputs are scaled back into the units of the targets."
                                  : "The outputs are the network's own.";
  return prefix + in + "\n" + prefix + out + "\n";
}

// Joins values with commas, kValuesPerLine to a line, each line indented by indent; with
// trailing the last value gets a comma too.
std::string ValueLines(const std::vector<std::string>& values, const std::string& indent,
                       bool trailing = false) {
  std::string out;
  for (size_t v = 0; v < values.size(); ++v) {
    if (v % kValuesPerLine == 0) out += indent;
    out += values[v];
    const bool last = v + 1 == values.size();
    if (!last || trailing) out += ',';
    out += last || v % kValuesPerLine == kValuesPerLine - 1 ? "\n" : " ";
  }
  return out;
}

// ---- C ----

// The exact value of a float as a C hexadecimal float literal ("-0x1.8p-3f", "0x0p+0f").
std::string CFloat(float v) { return CFormat("%af", double(v)); }

std::string CArray(const char* type, const std::string& name, const std::vector<std::string>& v,
                   const std::string& size) {
  if (v.empty())  // C has no empty arrays: one entry that is never read
    return "static const " + std::string(type) + " " + name + "[1] = {0};\n";
  return "static const " + std::string(type) + " " + name + "[" + size + "] = {\n" +
         ValueLines(v, "  ") + "};\n";
}

std::string CFloatArray(const std::string& name, const FloatArray& a, int32_t n,
                        const std::string& size) {
  std::vector<std::string> v;
  for (int32_t k = 0; k < n; ++k) v.push_back(CFloat(a[k]));
  return CArray("float", name, v, size);
}

constexpr const char* kCScale =
    "/* Into the band 0.15 .. 0.85: (x - min) / (max - min) in float, the rest in double. A range\n"
    "   wider than the largest float has an infinite float span; its quotient is formed in "
    "double. */\n"
    "static float kova_scale(float x, float min, float max) {\n"
    "  float span = max - min;\n"
    "  if (isinf(span)) {\n"
    "    double q = ((double)x - (double)min) / ((double)max - (double)min);\n"
    "    return (float)((double)(float)q * 0.7 + 0.15);\n"
    "  }\n"
    "  return (float)((double)((x - min) / span) * 0.7 + 0.15);\n"
    "}\n\n";

constexpr const char* kCUnscale =
    "/* Back into data units, wholly in long double: (y - 0.15) * (1 / 0.7) * (max - min) + min,\n"
    "   rounded to float. */\n"
    "static float kova_unscale(float y, float min, float max) {\n"
    "  return (float)(((long double)y - 0.15) * (1.0L / 0.7L) * ((long double)max - min) + min);\n"
    "}\n\n";

// The transfer functions, evaluated in double and rounded to float.
const char* CTransfer(int32_t code) {
  switch (code) {
    case kSigmoid:
      return "static float kova_sigmoid(float a) { return (float)(1.0 / (1.0 + exp(-(double)a))); "
             "}\n";
    case kGaussian:
      return "static float kova_gaussian(float a) {\n"
             "  double x = a;\n"
             "  return (float)exp(-(x * x));\n"
             "}\n";
    case kTanh:
      return "static float kova_tanh(float a) { return (float)((tanh((double)a) + 1.0) * 0.5); }\n";
    default:
      return "/* 0 where cosh overflows. */\n"
             "static float kova_sech(float a) {\n"
             "  double c = cosh((double)a);\n"
             "  return isinf(c) ? 0.0f : (float)(1.0 / c);\n"
             "}\n";
  }
}

constexpr const char* kCDense =
    "/* Net inputs of nodes that see every source: row j of w holds the n weights of node j and\n"
    "   its bias last; s = -bias, then s -= w * x source by source, and the net input is -s. */\n"
    "static void kova_dense(const float *w, int nodes, int n, const float *x, float *a) {\n"
    "  int j, k;\n"
    "  for (j = 0; j < nodes; ++j, w += n + 1) {\n"
    "    float s = -w[n];\n"
    "    for (k = 0; k < n; ++k) s -= w[k] * x[k];\n"
    "    a[j] = -s;\n"
    "  }\n"
    "}\n\n";

constexpr const char* kCSparse =
    "/* Net inputs of a layer with removed connections. Node j's terms are w[t] * x[src[t]] for t\n"
    "   from start[j] to start[j + 1] - 1, in source order; its removed sources are cut[t] for t\n"
    "   from cut_start[j] to cut_start[j + 1] - 1. A removed connection's term is 0 * x, which\n"
    "   for a finite x changes the sum at most from -0 to +0 (no transfer function tells them\n"
    "   apart), so it is left out; an infinite or NaN x makes it NaN, and the sum NaN wherever\n"
    "   it enters, so for such an x alone the term is kept. */\n"
    "static void kova_sparse(const float *w, const int *src, const int *start, const float *bias,\n"
    "                        const int *cut, const int *cut_start, int nodes, const float *x,\n"
    "                        float *a) {\n"
    "  int j, t;\n"
    "  for (j = 0; j < nodes; ++j) {\n"
    "    float s = -bias[j];\n"
    "    for (t = start[j]; t < start[j + 1]; ++t) s -= w[t] * x[src[t]];\n"
    "    for (t = cut_start[j]; t < cut_start[j + 1]; ++t)\n"
    "      if (!isfinite(x[cut[t]])) s -= 0.0f * x[cut[t]];\n"
    "    a[j] = -s;\n"
    "  }\n"
    "}\n\n";

std::string LayerComment(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const std::string kind = KnownCode(L.TransFunc)
                               ? std::string(TransFuncName(L.TransFunc))
                               : CFormat("transfer code %d: outputs 0", int(L.TransFunc));
  const int nodes = int(L.nUnits), sources = int(net.Layers[i - 1].nUnits);
  return CFormat("Layer %d: %d node%s (%s) from the %d node%s of layer %d", i, nodes,
                 nodes == 1 ? "" : "s", kind.c_str(), sources, sources == 1 ? "" : "s", i - 1);
}

// The weight tables of layer i: one row per node, bias last.
std::string CDenseTables(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  std::string out = CFormat("/* %s;\n   row j: the weights of node j, bias last. */\n",
                            LayerComment(net, i).c_str());
  out += CFormat("static const float kova_w%d[%d] = {\n", i, int(L.nUnits * (n + 1)));
  for (int32_t j = 0; j < L.nUnits; ++j) {
    std::vector<std::string> row;
    for (int32_t k = 0; k <= n; ++k) row.push_back(CFloat(L.W[j][k]));
    out += ValueLines(row, "  ", j + 1 < L.nUnits);
  }
  return out + "};\n\n";
}

// The tables of a layer with removed connections: present terms, biases and removed sources.
std::string CSparseTables(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  std::vector<std::string> w, src, start{"0"}, bias, cut, cutStart{"0"};
  for (int32_t j = 0; j < L.nUnits; ++j) {
    for (int32_t k = 0; k < n; ++k) {
      if (IsRemoved(L, j, k)) {
        cut.push_back(CFormat("%d", int(k)));
      } else {
        w.push_back(CFloat(L.W[j][k]));
        src.push_back(CFormat("%d", int(k)));
      }
    }
    start.push_back(CFormat("%zu", w.size()));
    cutStart.push_back(CFormat("%zu", cut.size()));
    bias.push_back(CFloat(L.W[j][n]));
  }
  std::string out = CFormat("/* %s;\n   %zu connection%s removed. */\n",
                            LayerComment(net, i).c_str(), cut.size(), cut.size() == 1 ? "" : "s");
  const std::string id = CFormat("%d", i);
  out += CArray("float", "kova_w" + id, w, CFormat("%zu", w.size()));
  out += CArray("int", "kova_src" + id, src, CFormat("%zu", src.size()));
  out += CArray("int", "kova_start" + id, start, CFormat("%zu", start.size()));
  out += CArray("float", "kova_bias" + id, bias, CFormat("%zu", bias.size()));
  out += CArray("int", "kova_cut" + id, cut, CFormat("%zu", cut.size()));
  out += CArray("int", "kova_cut_start" + id, cutStart, CFormat("%zu", cutStart.size()));
  return out + "\n";
}

// The statements of kova_predict for layer i, from buffer x into buffer y.
std::string CLayerCall(const NetRecord& net, int i, const char* x, const char* y) {
  const LayerRec& L = net.Layers[i];
  const int nodes = int(L.nUnits);
  std::string out = CFormat("  /* %s */\n", LayerComment(net, i).c_str());
  if (!KnownCode(L.TransFunc))
    return out + CFormat("  for (k = 0; k < %d; ++k) %s[k] = 0.0f;\n", nodes, y);
  if (HasRemoved(net, i))
    out += CFormat(
        "  kova_sparse(kova_w%d, kova_src%d, kova_start%d, kova_bias%d, kova_cut%d, "
        "kova_cut_start%d,\n              %d, %s, %s);\n",
        i, i, i, i, i, i, nodes, x, y);
  else
    out += CFormat("  kova_dense(kova_w%d, %d, %d, %s, %s);\n", i, nodes,
                   int(net.Layers[i - 1].nUnits), x, y);
  return out + CFormat("  for (k = 0; k < %d; ++k) %s[k] = kova_%s(%s[k]);\n", nodes, y,
                       CodeName(L.TransFunc).c_str(), y);
}

std::string CHeaderComment(const NetRecord& net) {
  std::string out = "/* Kova network \"" + Printable(net.NetName, false) + "\"\n";
  out += " * as C: kova_predict computes its outputs for one record.\n *\n";
  out += " * Written by kova-cli export from " + Printable(BaseName(net.FileName), false) + ".\n";
  out += " * C99; needs <math.h> only (link with -lm) and allocates nothing: kova_predict\n";
  out += " * works in 2 x KOVA_MAX_NODES floats on the stack.\n";
  out += " * Inputs and outputs are in data units.\n";
  out += ScalingLines(net, " * ");
  out +=
      " *\n"
      " * Compile with -ffp-contract=off and without -ffast-math, where float arithmetic is\n"
      " * plain single precision (FLT_EVAL_METHOD 0, as on x86-64): every sum is then rounded\n"
      " * to float after every step in the order Kova's recall uses, and the outputs are\n"
      " * bit-identical to kova-cli recall on the same machine.\n"
      " */\n";
  return out;
}

// ---- Python ----

// The exact value of a float as the shortest Python literal of that double ("0.10000000149011612").
std::string PyFloat(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, double(v));
  std::string text(buf, r.ptr);
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return text;
}

std::string PyVector(const FloatArray& a, int32_t n, const std::string& indent) {
  std::vector<std::string> v;
  for (int32_t k = 0; k < n; ++k) v.push_back(PyFloat(a[k]));
  return "np.array([\n" + ValueLines(v, indent + "    ") + indent + "], dtype=np.float32)";
}

std::string PyRanges(const char* prefix, bool on, const FloatArray& min, const FloatArray& max,
                     int32_t n) {
  if (!on) return CFormat("%s_MIN = None\n%s_MAX = None\n", prefix, prefix);
  return std::string(prefix) + "_MIN = " + PyVector(min, n, "") + "\n" + prefix +
         "_MAX = " + PyVector(max, n, "") + "\n";
}

std::string PyLayer(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  const std::string name = KnownCode(L.TransFunc) ? CodeName(L.TransFunc) : "zero";
  std::string out = "    # " + LayerComment(net, i) + "\n    (\"" + name + "\",\n     np.array([\n";
  for (int32_t j = 0; j < L.nUnits; ++j) {
    std::vector<std::string> row;
    for (int32_t k = 0; k < n; ++k) row.push_back(PyFloat(L.W[j][k]));
    out += "         [\n" + ValueLines(row, "             ", true) + "         ],\n";
  }
  std::vector<std::string> bias;
  for (int32_t j = 0; j < L.nUnits; ++j) bias.push_back(PyFloat(L.W[j][n]));
  out += "     ], dtype=np.float32),\n     np.array([\n" + ValueLines(bias, "         ") +
         "     ], dtype=np.float32)),\n";
  return out;
}

constexpr const char* kPyFunctions = R"(

def _net_inputs(x, w, bias):
    """s = -bias, then s -= w * x source by source in float32; the net input is -s."""
    s = np.tile(-bias, (x.shape[0], 1))
    for k in range(w.shape[1]):
        s -= w[:, k] * x[:, k:k + 1]
    return -s


def _sech(a):
    return 1.0 / np.cosh(a)  # 0 where cosh overflows


_TRANSFER = {
    "sigmoid": lambda a: 1.0 / (1.0 + np.exp(-a)),
    "gaussian": lambda a: np.exp(-(a * a)),
    "tanh": lambda a: (np.tanh(a) + 1.0) * 0.5,
    "sech": _sech,
    "zero": lambda a: np.zeros_like(a),
}


def _scale(x, lo, hi):
    """Into 0.15 .. 0.85: (x - min) / (max - min) in float32, the rest in float64. A range
    wider than the largest float32 has an infinite span; its quotient is formed in float64."""
    span = hi - lo
    q = ((x - lo) / span).astype(np.float64)
    wide = np.isinf(span)
    if wide.any():
        x64, lo64, hi64 = x.astype(np.float64), lo.astype(np.float64), hi.astype(np.float64)
        q64 = ((x64 - lo64) / (hi64 - lo64)).astype(np.float32).astype(np.float64)
        q = np.where(wide, q64, q)
    return (q * 0.7 + 0.15).astype(np.float32)


_LD = np.longdouble
_ONE_BY_0_7 = _LD(1) / _LD("0.7")


def _unscale(y, lo, hi):
    """Back into data units in long double: (y - 0.15) * (1 / 0.7) * (max - min) + min."""
    lo_ld = lo.astype(_LD)
    return ((y.astype(_LD) - 0.15) * _ONE_BY_0_7 * (hi.astype(_LD) - lo_ld) + lo_ld).astype(
        np.float32)


def predict(inputs):
    """Outputs in data units, an (n, N_OUTPUTS) float32 array, for inputs in data units, an
    array of shape (n, N_INPUTS)."""
    x = np.asarray(inputs, dtype=np.float32)
    if x.ndim != 2 or x.shape[1] != N_INPUTS:
        raise ValueError("predict needs an array of shape (n, %d), not %s" % (N_INPUTS, x.shape))
    with np.errstate(all="ignore"):
        if IN_MIN is not None:
            x = _scale(x, IN_MIN, IN_MAX)
        for name, w, bias in LAYERS:
            a = _net_inputs(x, w, bias).astype(np.float64)
            x = _TRANSFER[name](a).astype(np.float32)
        if OUT_MIN is not None:
            x = _unscale(x, OUT_MIN, OUT_MAX)
    return x
)";

std::string PyDocstring(const NetRecord& net) {
  std::string out = "\"\"\"Kova network \"" + Printable(net.NetName, true) + "\"\n";
  out += "as Python: predict(inputs) computes its outputs.\n\n";
  out += "Written by kova-cli export from " + Printable(BaseName(net.FileName), true) + ".\n";
  out += "Needs NumPy only. Inputs and outputs are in data units.\n";
  out += ScalingLines(net, "");
  out +=
      "The sums run in float32 in the order Kova's recall uses and the transfer functions\n"
      "in float64, so the outputs agree with kova-cli recall to float precision.\n\"\"\"\n";
  return out;
}

}  // namespace

int LoadForExport(NetRecord& net, std::string& msg, std::string& caption) {
  if (!HasStoredWeights(net)) return Refuse(msg, caption, kUntrained, "Selection Error");
  net.nPats = net.trainPats = net.testPats = 0;
  if (!AllocateStorage(net))
    return Refuse(msg, caption, "Memory Allocation Error - Out of Memory", "Kova Error 2");
  std::string ignored;
  if (!(net.Version == kVersion10 ? ReadV10Weights(net, ignored) : ReadWeights(net, ignored)))
    return Refuse(msg, caption, "Error reading weights - network not exported", "Kova Weights");
  if (!ReadConnections(net, ignored))
    return Refuse(msg, caption, "Error Reading Connections - network not exported",
                  "Kova Connections");
  if (net.pat_norm && !ReadInputRanges(net))
    return Refuse(msg, caption, "Bad or missing pattern normalization data", "Kova Error");
  if (net.targ_norm && !ReadOutputRanges(net))
    return Refuse(msg, caption, "Bad or missing target normalization data", "Kova Error");
  return 1;
}

std::string ExportC(const NetRecord& net) {
  const int last = net.nLayers - 1;
  std::string out = CHeaderComment(net) + "\n#include <math.h>\n\n";
  out += CFormat("#define KOVA_N_INPUTS %d\n#define KOVA_N_OUTPUTS %d\n", int(net.nInputs()),
                 int(net.nOutputs()));
  out += CFormat("#define KOVA_N_LAYERS %d /* the input layer, %d hidden, the output layer */\n",
                 int(net.nLayers), int(net.nLayers - 2));
  out += CFormat("#define KOVA_MAX_NODES %d /* nodes of the widest layer */\n\n", MaxNodes(net));
  out +=
      "/* Outputs (KOVA_N_OUTPUTS values) for one record of inputs (KOVA_N_INPUTS values), both\n"
      "   in data units. Returns 0. */\n"
      "int kova_predict(const float *inputs, float *outputs);\n\n";
  if (net.pat_norm) {
    out += "/* Scaling range of each input node, in data units. */\n";
    out += CFloatArray("kova_in_min", net.InMin, net.nInputs(), "KOVA_N_INPUTS");
    out += CFloatArray("kova_in_max", net.InMax, net.nInputs(), "KOVA_N_INPUTS") + "\n" + kCScale;
  }
  if (net.targ_norm) {
    out += "/* Scaling range of each output node, in the units of the targets. */\n";
    out += CFloatArray("kova_out_min", net.OutMin, net.nOutputs(), "KOVA_N_OUTPUTS");
    out += CFloatArray("kova_out_max", net.OutMax, net.nOutputs(), "KOVA_N_OUTPUTS") + "\n" +
           kCUnscale;
  }
  bool used[4] = {}, dense = false, sparse = false;
  for (int i = 1; i <= last; ++i) {
    const int32_t code = net.Layers[i].TransFunc;
    if (!KnownCode(code)) continue;
    used[code] = true;
    (HasRemoved(net, i) ? sparse : dense) = true;
  }
  for (int32_t code = kSigmoid; code <= kSech; ++code)
    if (used[code]) out += CTransfer(code);
  out += "\n";
  if (dense) out += kCDense;
  if (sparse) out += kCSparse;
  for (int i = 1; i <= last; ++i) {
    if (!KnownCode(net.Layers[i].TransFunc)) continue;
    out += HasRemoved(net, i) ? CSparseTables(net, i) : CDenseTables(net, i);
  }
  out +=
      "int kova_predict(const float *inputs, float *outputs) {\n"
      "  float buf[2][KOVA_MAX_NODES];\n"
      "  int k;\n";
  out += net.pat_norm ? "  for (k = 0; k < KOVA_N_INPUTS; ++k)\n"
                        "    buf[0][k] = kova_scale(inputs[k], kova_in_min[k], kova_in_max[k]);\n"
                      : "  for (k = 0; k < KOVA_N_INPUTS; ++k) buf[0][k] = inputs[k];\n";
  const char* names[2] = {"buf[0]", "buf[1]"};
  for (int i = 1; i <= last; ++i) out += CLayerCall(net, i, names[(i - 1) % 2], names[i % 2]);
  out += net.targ_norm
             ? CFormat(
                   "  for (k = 0; k < KOVA_N_OUTPUTS; ++k)\n"
                   "    outputs[k] = kova_unscale(%s[k], kova_out_min[k], kova_out_max[k]);\n",
                   names[last % 2])
             : CFormat("  for (k = 0; k < KOVA_N_OUTPUTS; ++k) outputs[k] = %s[k];\n",
                       names[last % 2]);
  return out + "  return 0;\n}\n";
}

std::string ExportPython(const NetRecord& net) {
  std::string out = PyDocstring(net) + "\nimport numpy as np\n\n";
  out += CFormat("N_INPUTS = %d\nN_OUTPUTS = %d\nN_LAYERS = %d\n\n", int(net.nInputs()),
                 int(net.nOutputs()), int(net.nLayers));
  out +=
      "# Scaling ranges of the input nodes and of the output nodes, in data units (None: not "
      "scaled).\n";
  out += PyRanges("IN", net.pat_norm, net.InMin, net.InMax, net.nInputs());
  out += PyRanges("OUT", net.targ_norm, net.OutMin, net.OutMax, net.nOutputs());
  out +=
      "\n# Per layer: the transfer function, the weights (nodes x sources; a removed connection "
      "has\n# weight 0, as in Kova) and the biases.\nLAYERS = [\n";
  for (int i = 1; i < net.nLayers; ++i) out += PyLayer(net, i);
  return out + "]\n" + kPyFunctions;
}

}  // namespace kova
