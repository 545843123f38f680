// The code exports of a trained network: the loader that needs no data, and the C and Python
// writers. Both writers walk the layers the way the recall pass does, so that the code they
// write computes what recall computes.
#include "analysis/CodeExport.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "KovaVersion.h"
#include "engine/Storage.h"
#include "engine/Transfer.h"
#include "engine/Weights.h"
#include "model/CFormat.h"
#include "model/DataFile.h"
#include "model/FileCloser.h"
#include "model/NetFile.h"
#include "model/Normalise.h"
#include "model/Paths.h"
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
  // A file that can't be opened counts as having no stored weights, so LoadForExport refuses it
  // with the message for untrained networks.
  UniqueFile f = OpenFile(net.FileName, "r");
  if (!f) return false;
  // Both signs must agree for later versions: the record's flag must not ask for random weights,
  // and the file's own WEIGHTS: entry must say READ.
  if (net.Version != kVersion10)
    return net.RandomWeights != 1 && FindSection(f.get(), "WEIGHTS:") == "READ";
  std::string line;
  // The whole file is searched, since a version-1.0 file has weights here unless some line starts
  // with the marker. A line shorter than six characters compares unequal and is passed over.
  while (GetLine(f.get(), &line, kV10LineSize))
    if (line.compare(0, 6, "RANDOM") == 0) return false;
  return true;
}

// Returns 0, the failure result of LoadForExport, so that each check there can set both texts and
// leave in a single return statement.
int Refuse(std::string& msg, std::string& caption, const char* text, const char* cap) {
  msg = text;
  caption = cap;
  return 0;
}

// ---- what both writers need to know about a layer ----

bool IsRemoved(const LayerRec& L, int32_t j, int32_t k) { return L.Mask[j][k] == 0.0f; }

// Needs i of at least 1, as the sources are the nodes of layer i - 1. Just the n source columns
// are examined, not the bias column at index n. ExportC asks this when it picks the helper
// functions and the tables, and CLayerCall when it writes the call; the answers must agree, or the
// written code would name tables that don't exist.
bool HasRemoved(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  for (int32_t j = 0; j < L.nUnits; ++j)
    for (int32_t k = 0; k < n; ++k)
      if (IsRemoved(L, j, k)) return true;
  return false;
}

// The range test relies on the transfer codes being consecutive from kSigmoid to kSech. ExportC
// also uses a code that passes here as an index into a table of four flags, so a new function
// means enlarging that table, CTransfer and the Python _TRANSFER dictionary together.
bool KnownCode(int32_t code) { return code >= kSigmoid && code <= kSech; }

// "sigmoid", "gaussian", "tanh", "sech": the names of the functions in the written code.
std::string CodeName(int32_t code) {
  std::string name = TransFuncName(code);
  // Setting bit 0x20 turns an ASCII capital into its small letter, such as 'S' (0x53) into 's'
  // (0x73). The result must match the function names written by CTransfer and the keys of
  // _TRANSFER in the Python code.
  for (char& c : name) c = char(c | 0x20);
  return name;
}

int32_t MaxNodes(const NetRecord& net) {
  int32_t widest = 0;
  // The input layer is counted too, because the written C code puts the inputs in the same buffers
  // as the node values. A network with 10 inputs and layers of 4 and 3 nodes needs 10.
  for (int i = 0; i < net.nLayers; ++i) widest = std::max(widest, net.Layers[i].nUnits);
  return widest;
}

// The length of a UTF-8 sequence that starts at text[at] and is whole, or 0.
size_t Utf8Length(const std::string& text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  // The lead byte alone gives the length. Bytes 0x80 to 0xbf only continue a character, and 0xc0,
  // 0xc1 and those above 0xf4 never start one in UTF-8, so they get 0.
  const size_t n = lead >= 0xc2 && lead <= 0xdf   ? 2
                   : lead >= 0xe0 && lead <= 0xef ? 3
                   : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                  : 0;
  // The size test comes before the loop below, which would otherwise read past the end of a
  // character that was cut short.
  if (n == 0 || at + n > text.size()) return 0;
  for (size_t i = at + 1; i < at + n; ++i)
    if ((byte(i) & 0xc0) != 0x80) return 0;
  return n;
}

// A name for a comment or a string: printable ASCII and whole UTF-8 characters (both C comments
// and Python source are read as UTF-8); any other byte becomes '?' (control characters, a
// character cut short at 25 bytes), and the sequences that would end a C comment or a Python
// string are broken up.
std::string Printable(const std::string& text, bool python) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // An ASCII byte gives n = 0 and falls through to the tests below. So does a byte of 0x80 or
    // more that starts no whole character; it then becomes '?' whether char is signed (it is below
    // ' ') or unsigned (it is above '~').
    if (const size_t n = static_cast<unsigned char>(c) >= 0x80 ? Utf8Length(text, i) : 0) {
      out += text.substr(i, n);
      // The loop's own increment supplies the last step: for a two-byte character i moves on by 1
      // here and by 1 there.
      i += n - 1;
    } else if (c < ' ' || c > '~') {
      out += '?';
    } else if (python && (c == '\\' || c == '"')) {
      // Backslash and double quote get a backslash before them, so a label can neither end its
      // string literal nor start an escape sequence.
      out += std::string("\\") + c;
    } else if (!python && c == '/' && !out.empty() && out.back() == '*') {
      out += " /";
    } else {
      out += c;
    }
  }
  return out;
}

// Columns a UTF-8 text takes: one per character.
size_t Columns(const std::string& text) {
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte character adds 1
  // rather than 2.
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  return n;
}

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  // Drops the directory, so that "nets/iris.net" appears in the written comment as "iris.net". A
  // path without a slash is returned whole.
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
    // Six values give two lines: the indent goes before values 0 and 4, and the line ends after
    // values 3 and 5. An empty list gives an empty string.
    if (v % kValuesPerLine == 0) out += indent;
    out += values[v];
    const bool last = v + 1 == values.size();
    if (!last || trailing) out += ',';
    out += last || v % kValuesPerLine == kValuesPerLine - 1 ? "\n" : " ";
  }
  return out;
}

// ---- names, labels and ranges, for both writers ----

// The prefixes of the written names: "iris_net" for functions and tables, "IRIS_NET" for
// macros.
struct Prefix {
  std::string lower, upper;
};

Prefix MakePrefix(const CodeNames& names) {
  Prefix p{names.name, names.name};
  // The cast matters because toupper is undefined for a negative char other than EOF.
  for (char& c : p.upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  return p;
}

// A code template written with the names kova_... and KOVA_..., under the prefix p.
std::string Named(const std::string& code, const Prefix& p) {
  // One pass from left to right that never looks again at text it has put in, so a prefix that
  // itself contains "kova_" is not expanded twice. With the prefix "iris_net", kova_dense becomes
  // iris_net_dense and KOVA_N_INPUTS becomes IRIS_NET_N_INPUTS. The match is case-sensitive, so
  // "Kova" in the templates' comments stays. It also matches in the middle of a word, which is why
  // labels and file names are joined to the output outside this function.
  std::string out;
  for (size_t i = 0; i < code.size();) {
    if (code.compare(i, 5, "kova_") == 0) {
      out += p.lower + "_", i += 5;
    } else if (code.compare(i, 5, "KOVA_") == 0) {
      out += p.upper + "_", i += 5;
    } else {
      out += code[i++];
    }
  }
  return out;
}

std::string Label(const std::vector<std::string>& labels, int32_t k, const char* side) {
  // Covers both an empty list, as ReadCodeLabels leaves when it finds no usable labels, and a
  // single blank label. Numbering starts at 1 for the reader: k = 2 on the input side gives "input
  // 3".
  if (size_t(k) < labels.size() && !labels[size_t(k)].empty()) return labels[size_t(k)];
  return CFormat("%s %d", side, int(k + 1));
}

// A float in decimal as a comment shows it: the shortest text that reads back as that float
// ("0.0028", "1e-30", "-inf").
std::string Decimal(float v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the length must come from r.ptr.
  return std::string(buf, r.ptr);
}

// ---- C ----

// The exact value of a float as a C hexadecimal float literal ("-0x1.8p-3f", "0x0p+0f").
std::string CFloat(float v) { return CFormat("%af", double(v)); }

// One value to a line, each with its decimal value in a comment; with trailing the last value
// gets a comma too.
std::string CFloatLines(const std::vector<float>& values, bool trailing = false) {
  std::string out;
  for (size_t v = 0; v < values.size(); ++v) {
    // The comma goes before the decimal comment, directly after the literal. CDenseTables asks for
    // the trailing one on each row but the last, because its rows are pieces of a single
    // initialiser.
    const bool comma = v + 1 < values.size() || trailing;
    out += "  " + CFloat(values[v]) + (comma ? "," : "") + " /* " + Decimal(values[v]) + " */\n";
  }
  return out;
}

// The size is text, so it can be a number or a macro name such as KOVA_N_INPUTS; it must stand for
// the number of values in v. It is not used when v is empty.
std::string CArray(const char* type, const std::string& name, const std::vector<std::string>& v,
                   const std::string& size) {
  if (v.empty())  // C has no empty arrays: one entry that is never read
    return "static const " + std::string(type) + " " + name + "[1] = {0};\n";
  return "static const " + std::string(type) + " " + name + "[" + size + "] = {\n" +
         ValueLines(v, "  ") + "};\n";
}

// The counterpart of CArray for floats, with exact hexadecimal values one to a line instead of
// four.
std::string CFloatArray(const std::string& name, const std::vector<float>& v,
                        const std::string& size) {
  if (v.empty()) return "static const float " + name + "[1] = {0};\n";
  return "static const float " + name + "[" + size + "] = {\n" + CFloatLines(v) + "};\n";
}

// Copies the first n entries into a vector, the form in which CFloatArray takes its values.
std::vector<float> Floats(const FloatArray& a, int32_t n) {
  std::vector<float> v;
  for (int32_t k = 0; k < n; ++k) v.push_back(a[k]);
  return v;
}

// The middle of a range lands at 0.5: x = 5 with 0 .. 10 gives 0.5 * 0.7 + 0.15. The mix of float
// and double steps is part of the result, because moving a cast changes the rounding. In the wide
// branch the quotient is still rounded to float before the last step, as it is in the normal
// branch.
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

// LDBL_MANT_DIG is 64 for the x87 80-bit type, which Kova's recall computes in on x86-64.
constexpr const char* kCUnscale =
    "/* Back into data units: (y - 0.15) * (1 / 0.7) * (max - min) + min, rounded to float; in\n"
    "   long double where that is the x87 80-bit type (64-bit mantissa, as on x86-64), as Kova\n"
    "   computes it, and in double elsewhere, where long double is slow or another type. */\n"
    "#if LDBL_MANT_DIG == 64\n"
    "static float kova_unscale(float y, float min, float max) {\n"
    "  return (float)(((long double)y - 0.15) * (1.0L / 0.7L) * ((long double)max - min) + min);\n"
    "}\n"
    "#else\n"
    "static float kova_unscale(float y, float min, float max) {\n"
    "  return (float)(((double)y - 0.15) * (1.0 / 0.7) * ((double)max - min) + min);\n"
    "}\n"
    "#endif\n\n";

// The transfer functions, evaluated in double and rounded to float.
const char* CTransfer(int32_t code) {
  // The default case is sech, so a code must pass the range test before it gets here; ExportC asks
  // only for kSigmoid to kSech. The tanh is shifted and halved into 0 .. 1, so a net input of 0
  // gives 0.5, as the sigmoid does.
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

// With bias 0.5, one weight of 2 and a source value of 3, s goes from -0.5 to -6.5 and the net
// input is 6.5. The order of the subtractions decides the float rounding, so summing in another
// order may change the last bits. x and a must be different buffers, since x is read again for
// every node while a is being filled.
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

// The offsets work as in a compressed row format: start = {0, 2, 5} gives the first node terms 0
// and 1 and the second node terms 2 to 4. Equal neighbours mean a node with no terms, whose net
// input is then its bias alone. As in the dense function, x and a must not share a buffer.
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

// Both writers use this text, so the C and Python code describe a layer in the same words. It
// reads layer i - 1 and so can't be called for the input layer.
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
std::string CDenseTables(const NetRecord& net, int i, const Prefix& p) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  std::string out = CFormat("/* %s;\n   row j: the weights of node j, bias last. */\n",
                            LayerComment(net, i).c_str());
  // Each row takes n + 1 entries, so 3 nodes with 4 sources make 15. The written dense function
  // steps through the table by n + 1 and finds the bias at w[n]; the layout here and that loop
  // must change together.
  out +=
      CFormat("static const float %s_w%d[%d] = {\n", p.lower.c_str(), i, int(L.nUnits * (n + 1)));
  for (int32_t j = 0; j < L.nUnits; ++j) {
    std::vector<float> row;
    for (int32_t k = 0; k <= n; ++k) row.push_back(L.W[j][k]);
    out += CFormat("  /* node %d */\n", int(j + 1)) + CFloatLines(row, j + 1 < L.nUnits);
  }
  return out + "};\n\n";
}

// The tables of a layer with removed connections: present terms, biases and removed sources.
std::string CSparseTables(const NetRecord& net, int i, const Prefix& p) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  std::vector<float> w, bias;
  // Both offset lists open with 0 and gain one entry after each node, which makes them one longer
  // than the number of nodes. Two nodes with three sources, where the first lost source index 1,
  // give start {0, 2, 5}, cut {1} and cut_start {0, 1, 1}.
  std::vector<std::string> src, start{"0"}, cut, cutStart{"0"};
  for (int32_t j = 0; j < L.nUnits; ++j) {
    for (int32_t k = 0; k < n; ++k) {
      if (IsRemoved(L, j, k)) {
        cut.push_back(CFormat("%d", int(k)));
      } else {
        w.push_back(L.W[j][k]);
        src.push_back(CFormat("%d", int(k)));
      }
    }
    start.push_back(CFormat("%zu", w.size()));
    cutStart.push_back(CFormat("%zu", cut.size()));
    // The bias sits in column n of W, after the source weights, and is kept whatever the mask of
    // the connections says.
    bias.push_back(L.W[j][n]);
  }
  std::string out = CFormat("/* %s;\n   %zu connection%s removed. */\n",
                            LayerComment(net, i).c_str(), cut.size(), cut.size() == 1 ? "" : "s");
  const std::string id = CFormat("%d", i), name = p.lower + "_";
  // The names built here must be the ones CLayerCall writes through Named, such as kova_w2 and
  // kova_cut_start2 for layer 2. If every connection of the layer is removed, w and src become
  // one-entry arrays, and the offsets, all 0, keep them from being read.
  out += CFloatArray(name + "w" + id, w, CFormat("%zu", w.size()));
  out += CArray("int", name + "src" + id, src, CFormat("%zu", src.size()));
  out += CArray("int", name + "start" + id, start, CFormat("%zu", start.size()));
  out += CFloatArray(name + "bias" + id, bias, CFormat("%zu", bias.size()));
  out += CArray("int", name + "cut" + id, cut, CFormat("%zu", cut.size()));
  out += CArray("int", name + "cut_start" + id, cutStart, CFormat("%zu", cutStart.size()));
  return out + "\n";
}

// The statements of NAME_predict for layer i, from buffer x into buffer y.
std::string CLayerCall(const NetRecord& net, int i, const char* x, const char* y, const Prefix& p) {
  const LayerRec& L = net.Layers[i];
  const int nodes = int(L.nUnits);
  std::string out = CFormat("  /* %s */\n", LayerComment(net, i).c_str());
  // A layer with an unknown transfer code has neither tables nor functions in the written file, as
  // ExportC skips it, so its nodes are set to 0 without a call.
  if (!KnownCode(L.TransFunc))
    return out + CFormat("  for (k = 0; k < %d; ++k) %s[k] = 0.0f;\n", nodes, y);
  if (HasRemoved(net, i))
    out += Named(CFormat("  kova_sparse(kova_w%d, kova_src%d, kova_start%d, kova_bias%d, "
                         "kova_cut%d, kova_cut_start%d,\n              %d, %s, %s);\n",
                         i, i, i, i, i, i, nodes, x, y),
                 p);
  else
    out += Named(CFormat("  kova_dense(kova_w%d, %d, %d, %s, %s);\n", i, nodes,
                         int(net.Layers[i - 1].nUnits), x, y),
                 p);
  // The transfer function is applied in place: y holds the net inputs after the call above and the
  // outputs after this loop.
  return out + Named(CFormat("  for (k = 0; k < %d; ++k) %s[k] = kova_%s(%s[k]);\n", nodes, y,
                             CodeName(L.TransFunc).c_str(), y),
                     p);
}

// " 4.3 .. 7.9" with the node's scaling range, or " (not scaled)".
std::string RangeText(bool on, const FloatArray& min, const FloatArray& max, int32_t k) {
  // The ranges are touched only when scaling is on, which is also the condition under which
  // LoadForExport reads them.
  if (!on) return "(not scaled)";
  return Decimal(min[k]) + " .. " + Decimal(max[k]);
}

// The inputs or the outputs of the opening comment, one line each: "inputs[0]  width  0 .. 1".
std::string CNodeList(const char* array, const std::vector<std::string>& labels, const char* side,
                      int32_t n, bool on, const FloatArray& min, const FloatArray& max) {
  std::vector<std::string> index, label;
  size_t indexWidth = 0, labelWidth = 0;
  for (int32_t k = 0; k < n; ++k) {
    // The first loop builds the texts and finds the widest of each column; the lines can be
    // aligned only after that.
    index.push_back(CFormat("%s[%d]", array, int(k)));
    label.push_back(Printable(Label(labels, k, side), false));
    indexWidth = std::max(indexWidth, index.back().size());
    labelWidth = std::max(labelWidth, Columns(label.back()));
  }
  std::string out;
  for (int32_t k = 0; k < n; ++k) {
    const std::string& text = label[size_t(k)];
    // printf widths count bytes, which would misalign labels with multi-byte characters. The label
    // is therefore written without a width, and an empty string padded to the missing number of
    // columns follows it.
    out +=
        CFormat(" *   %-*s  %s%*s  %s\n", int(indexWidth), index[size_t(k)].c_str(), text.c_str(),
                int(labelWidth - Columns(text)), "", RangeText(on, min, max, k).c_str());
  }
  return out;
}

std::string CHeaderComment(const NetRecord& net, const CodeNames& names, const Prefix& p) {
  const char* fn = p.lower.c_str();
  // The network name, the file name and the labels go through Printable, so none of them can end
  // the comment early. The prefix goes in as it is, and so has to be a plain identifier.
  std::string out = "/* Kova network \"" + Printable(net.NetName, false) + "\"\n";
  out += CFormat(" * as C: %s_predict computes its outputs for one record.\n *\n", fn);
  out += " * Written by kova-cli " KOVA_VERSION " export from " +
         Printable(BaseName(net.FileName), false) + ".\n";
  out += " * C99; needs <math.h> and <float.h> only (link with -lm) and allocates nothing:\n";
  // This figure describes the buf array in the function body that ExportC writes and must change
  // with it.
  out += CFormat(" * %s_predict works in 2 x %s_MAX_NODES floats on the stack. Every name it\n", fn,
                 p.upper.c_str());
  out += CFormat(" * defines begins with %s_ or %s_, so several exported networks can share\n", fn,
                 p.upper.c_str());
  out += " * one program.\n";
  out += " * Inputs and outputs are in data units.\n";
  out += ScalingLines(net, " * ");
  out += " *\n * The inputs, in order, with the data ranges they are scaled from:\n";
  out += CNodeList("inputs", names.inLabels, "input", net.nInputs(), net.pat_norm != 0, net.InMin,
                   net.InMax);
  out += " * The outputs, in order, with the data ranges they are scaled back into:\n";
  out += CNodeList("outputs", names.outLabels, "output", net.nOutputs(), net.targ_norm != 0,
                   net.OutMin, net.OutMax);
  out += CFormat(
      " *\n"
      " * int %s_predict(const float *inputs, float *outputs) returns 0, or k (1 to\n"
      " * %s_N_INPUTS) when inputs[k - 1] is the first input that is not a finite number; the\n"
      " * outputs are written all the same, as kova-cli recall computes them for that record.\n",
      fn, p.upper.c_str());
  out +=
      " *\n"
      " * Compile with -ffp-contract=off and without -ffast-math, where float arithmetic is\n"
      " * plain single precision (FLT_EVAL_METHOD 0, as on x86-64): every sum is then rounded\n"
      " * to float after every step in the order Kova's recall uses, and the outputs are\n"
      " * bit-identical to kova-cli recall on the same machine.\n";
  // Without target scaling the written code has no long double step, so this paragraph would
  // describe nothing.
  if (net.targ_norm)
    out +=
        " * The outputs are scaled back in long double where that is the x87 80-bit type, as\n"
        " * on x86-64, where they match kova-cli recall bit for bit; elsewhere (AArch64, POWER)\n"
        " * in double, and they are then within one float unit in the last place of recall's\n"
        " * on x86-64 (unless an output is almost 0 next to a wide range).\n";
  return out + " */\n";
}

// ---- Python ----

// The exact value of a float as the shortest Python literal of that double ("0.10000000149011612").
std::string PyFloat(float v) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, double(v));
  std::string text(buf, r.ptr);
  // A whole number such as "3" gets ".0" to make it a Python float. The 'e' spares exponent forms
  // such as "1e-30", and the 'n' spares "inf" and "nan", which are dealt with next.
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  // A bare inf or nan is an undefined name in Python, so these values are written as calls such as
  // float("-inf").
  if (text == "inf" || text == "-inf" || text == "nan" || text == "-nan")
    text = "float(\"" + text + "\")";
  return text;
}

// A float as the shortest Python literal that reads back as that float ("0.0028").
std::string PyShort(float v) {
  std::string text = Decimal(v);
  // Infinities and NaN leave here, so the test below needs to look only for a point or an
  // exponent. This short form serves the INPUTS and OUTPUTS listings; the arrays used in computing
  // are written with PyFloat.
  if (!std::isfinite(v)) return "float(\"" + text + "\")";
  return text.find_first_of(".e") == std::string::npos ? text + ".0" : text;
}

// indent is that of the closing bracket, and the values stand four columns further in.
std::string PyVector(const FloatArray& a, int32_t n, const std::string& indent) {
  std::vector<std::string> v;
  for (int32_t k = 0; k < n; ++k) v.push_back(PyFloat(a[k]));
  return "np.array([\n" + ValueLines(v, indent + "    ") + indent + "], dtype=np.float32)";
}

std::string PyRanges(const char* prefix, bool on, const FloatArray& min, const FloatArray& max,
                     int32_t n) {
  // None is the signal that the written predict function tests before it scales inputs or outputs,
  // so both names must be defined even when there is no range.
  if (!on) return CFormat("%s_MIN = None\n%s_MAX = None\n", prefix, prefix);
  return std::string(prefix) + "_MIN = " + PyVector(min, n, "") + "\n" + prefix +
         "_MAX = " + PyVector(max, n, "") + "\n";
}

// INPUTS = (("width", 0.0, 1.0), ...): label, min and max of each node.
std::string PyNodes(const char* tuple, const std::vector<std::string>& labels, const char* side,
                    int32_t n, bool on, const FloatArray& min, const FloatArray& max) {
  std::string out = std::string(tuple) + " = (\n";
  for (int32_t k = 0; k < n; ++k) {
    const std::string range =
        on ? PyShort(min[k]) + ", " + PyShort(max[k]) : std::string("None, None");
    // The comma after each entry matters for a network with one input or output: without it Python
    // would read the outer parentheses as grouping, and INPUTS would be the node itself rather
    // than a tuple of nodes.
    out += "    (\"" + Printable(Label(labels, k, side), true) + "\", " + range + "),\n";
  }
  return out + ")\n";
}

std::string PyLayer(const NetRecord& net, int i) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits;
  // The "zero" entry of _TRANSFER stands for an unknown transfer code. Unlike the C code, the
  // Python code keeps such a layer's weights, computes its net inputs and then replaces them with
  // zeros.
  const std::string name = KnownCode(L.TransFunc) ? CodeName(L.TransFunc) : "zero";
  std::string out = "    # " + LayerComment(net, i) + "\n    (\"" + name + "\",\n     np.array([\n";
  for (int32_t j = 0; j < L.nUnits; ++j) {
    std::vector<std::string> row;
    for (int32_t k = 0; k < n; ++k) row.push_back(PyFloat(L.W[j][k]));
    out += "         [\n" + ValueLines(row, "             ", true) + "         ],\n";
  }
  std::vector<std::string> bias;
  // The bias is column n of W, written as a vector of its own because the Python function takes
  // weights and bias separately. C's dense tables keep it at the end of each row.
  for (int32_t j = 0; j < L.nUnits; ++j) bias.push_back(PyFloat(L.W[j][n]));
  out += "     ], dtype=np.float32),\n     np.array([\n" + ValueLines(bias, "         ") +
         "     ], dtype=np.float32)),\n";
  return out;
}

// This text relies on np, N_INPUTS, the IN_ and OUT_ ranges and LAYERS, which ExportPython writes
// before it. Of its functions only kova_predict carries the prefix that Named replaces; the
// helpers begin with an underscore and keep their names. The threshold _FEW_RECORDS chooses speed,
// not results: both branches start from -bias and subtract the same products in the same order.
// Single records gain an axis at the start and lose it at the end.
constexpr const char* kPyFunctions = R"(

# Up to this many records, the sums of a layer run in one call of subtract.accumulate over all
# its sources (fastest for one record); for more, source by source across all the records at
# once (fastest for a batch). Both round to float32 after every step in the same order, so a
# record gives the same bits either way. (A matrix product would sum in blocks, in another
# order.)
_FEW_RECORDS = 4


def _net_inputs(x, w, bias):
    """Net inputs of the nodes for the records x (records x sources): s = -bias, then
    s -= w * x source by source in float32; the net input is -s."""
    nodes, sources = w.shape
    if x.shape[0] <= _FEW_RECORDS:
        terms = np.empty((x.shape[0], nodes, sources + 1), dtype=np.float32)
        terms[:, :, 0] = -bias
        np.multiply(w, x[:, np.newaxis, :], out=terms[:, :, 1:])
        return -np.subtract.accumulate(terms, axis=2)[:, :, -1]
    s = np.tile(-bias, (x.shape[0], 1))
    for k in range(sources):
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


def kova_predict(inputs):
    """Outputs in data units for inputs in data units, as float32: one record, an array of
    shape (N_INPUTS,), gives shape (N_OUTPUTS,); a batch of shape (n, N_INPUTS) gives
    (n, N_OUTPUTS). A record gives the same outputs alone as in any batch."""
    x = np.asarray(inputs, dtype=np.float32)
    one = x.ndim == 1
    if one:
        x = x[np.newaxis, :]
    if x.ndim != 2 or x.shape[1] != N_INPUTS:
        raise ValueError("kova_predict needs an array of shape (%d,) or (n, %d), not %s"
                         % (N_INPUTS, N_INPUTS, np.shape(inputs)))
    with np.errstate(all="ignore"):
        if IN_MIN is not None:
            x = _scale(x, IN_MIN, IN_MAX)
        for name, w, bias in LAYERS:
            a = _net_inputs(x, w, bias).astype(np.float64)
            x = _TRANSFER[name](a).astype(np.float32)
        if OUT_MIN is not None:
            x = _unscale(x, OUT_MIN, OUT_MAX)
    return x[0] if one else x


predict = kova_predict
)";

std::string PyDocstring(const NetRecord& net, const Prefix& p) {
  // The name may contain quotes, but Printable puts a backslash before each, so it can't close the
  // docstring.
  std::string out = "\"\"\"Kova network \"" + Printable(net.NetName, true) + "\"\n";
  out += "as Python: " + p.lower + "_predict(inputs) (also predict) computes its outputs for one\n";
  out += "record or a batch of records.\n\n";
  out += "Written by kova-cli " KOVA_VERSION " export from " +
         Printable(BaseName(net.FileName), true) + ".\n";
  out += "Needs NumPy only. Inputs and outputs are in data units; INPUTS and OUTPUTS name them.\n";
  out += ScalingLines(net, "");
  out +=
      "The sums run in float32 in the order Kova's recall uses and the transfer functions\n"
      "in float64, so the outputs agree with kova-cli recall to float precision.\n\"\"\"\n";
  return out;
}

}  // namespace

// Returns 1 when net is ready for ExportC or ExportPython, and 0 with msg and caption set
// otherwise. The order is fixed: storage must exist before weights, connections and ranges are
// read into it. A refusal after the first check leaves net changed, with its record counts at 0
// and perhaps partly filled.
int LoadForExport(NetRecord& net, std::string& msg, std::string& caption) {
  if (!HasStoredWeights(net)) return Refuse(msg, caption, kUntrained, "Selection Error");
  // An export handles no records, so the counts go to 0 before storage is allocated.
  net.nPats = net.trainPats = net.testPats = 0;
  if (!AllocateStorage(net))
    return Refuse(msg, caption, "Memory Allocation Error - Out of Memory", "Kova Error 2");
  std::string ignored;
  // The reader's own message goes into ignored; the caller sees the text that names the export
  // instead.
  if (!(net.Version == kVersion10 ? ReadV10Weights(net, ignored) : ReadWeights(net, ignored)))
    return Refuse(msg, caption, "Error reading weights - network not exported", "Kova Weights");
  if (!ReadConnections(net, ignored))
    return Refuse(msg, caption, "Error Reading Connections - network not exported",
                  "Kova Connections");
  // Ranges are required only for a scaled side. The writers look at the same two flags before they
  // use InMin, InMax, OutMin and OutMax, so an unscaled side never needs them.
  if (net.pat_norm && !ReadInputRanges(net))
    return Refuse(msg, caption, "Bad or missing pattern normalization data", "Kova Error");
  if (net.targ_norm && !ReadOutputRanges(net))
    return Refuse(msg, caption, "Bad or missing target normalization data", "Kova Error");
  return 1;
}

// Accepts "iris_net" and "_a1" but refuses an empty name, "2net" and "iris-net". Python keywords
// pass, so they need the separate test of IsPythonKeyword.
bool IsCodeIdentifier(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Turns a file's base name into a usable prefix: "my-net.v2" becomes "my_net_v2", "2layers"
// becomes "kova_2layers" and an empty name becomes "kova". Each byte of 0x80 or more becomes an
// underscore whatever the locale says, so a two-byte letter gives two. Different file names can
// therefore end up with the same prefix.
std::string CodeIdentifierFrom(const std::string& baseName) {
  std::string id = baseName;
  for (char& c : id)
    if (static_cast<unsigned char>(c) >= 0x80 ||
        (!std::isalnum(static_cast<unsigned char>(c)) && c != '_'))
      c = '_';
  if (id.empty()) return "kova";
  return std::isdigit(static_cast<unsigned char>(id[0])) ? "kova_" + id : id;
}

// The comparison is exact in case, as Python's is: "None" is a keyword and "none" is not.
bool IsPythonKeyword(const std::string& word) {
  static const char* const kKeywords[] = {
      "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
      "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
      "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
      "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};
  for (const char* k : kKeywords)
    if (word == k) return true;
  return false;
}

void ReadCodeLabels(const NetRecord& net, CodeNames& names) {
  const DataFiles& files = net.TrainFiles;
  const auto scan = [](const std::string& path, int32_t col, int32_t want,
                       std::vector<std::string>& labels) {
    labels.clear();
    // An empty path or the word "none" means there is no such data file; the labels stay empty,
    // and the writers fall back to names such as "input 1".
    if (path.empty() || path == "none") return;
    // Never a FIFO or a device, where reading could block or consume another program's data.
    UniqueFile f(OpenUnlessSpecial(path, "r"));
    // Labels are taken whole or not at all. If 3 of 4 are found the list is cleared, since a
    // partial list could put labels on the wrong nodes.
    if (!f || ScanLabels(f.get(), col, want, labels) != want) labels.clear();
  };
  scan(files.PatName, files.PatCol, net.nInputs(), names.inLabels);
  scan(files.TargName, files.TargCol, net.nOutputs(), names.outLabels);
}

std::string ExportC(const NetRecord& net, const CodeNames& names) {
  const Prefix p = MakePrefix(names);
  const int last = net.nLayers - 1;
  // The written code needs float.h for LDBL_MANT_DIG, on which the scaling back depends, and
  // math.h for exp, tanh, cosh and the tests for infinite values.
  std::string out = CHeaderComment(net, names, p) + "\n#include <float.h>\n#include <math.h>\n\n";
  out += Named(CFormat("#define KOVA_N_INPUTS %d\n#define KOVA_N_OUTPUTS %d\n", int(net.nInputs()),
                       int(net.nOutputs())),
               p);
  out +=
      Named(CFormat("#define KOVA_N_LAYERS %d /* the input layer, %d hidden, the output layer */\n",
                    int(net.nLayers), int(net.nLayers - 2)),
            p);
  out += Named(
      CFormat("#define KOVA_MAX_NODES %d /* nodes of the widest layer */\n\n", MaxNodes(net)), p);
  out += Named(
      "/* Outputs (KOVA_N_OUTPUTS values) for one record of inputs (KOVA_N_INPUTS values), both\n"
      "   in data units. Returns 0, or k when inputs[k - 1] is the first input that is not\n"
      "   finite. */\n"
      "int kova_predict(const float *inputs, float *outputs);\n\n",
      p);
  // Range tables and the scaling function are written under the same flag that decides below
  // whether the function body calls them, so the two tests must stay alike.
  if (net.pat_norm) {
    out += "/* Scaling range of each input node, in data units. */\n";
    out += Named(CFloatArray("kova_in_min", Floats(net.InMin, net.nInputs()), "KOVA_N_INPUTS"), p);
    out += Named(CFloatArray("kova_in_max", Floats(net.InMax, net.nInputs()), "KOVA_N_INPUTS"), p) +
           "\n" + Named(kCScale, p);
  }
  if (net.targ_norm) {
    out += "/* Scaling range of each output node, in the units of the targets. */\n";
    out +=
        Named(CFloatArray("kova_out_min", Floats(net.OutMin, net.nOutputs()), "KOVA_N_OUTPUTS"), p);
    out += Named(CFloatArray("kova_out_max", Floats(net.OutMax, net.nOutputs()), "KOVA_N_OUTPUTS"),
                 p) +
           "\n" + Named(kCUnscale, p);
  }
  // Notes which helpers the layers call, so that each is written once however many layers share
  // it, and unused ones are left out.
  bool used[4] = {}, dense = false, sparse = false;
  for (int i = 1; i <= last; ++i) {
    const int32_t code = net.Layers[i].TransFunc;
    if (!KnownCode(code)) continue;
    used[code] = true;
    (HasRemoved(net, i) ? sparse : dense) = true;
  }
  for (int32_t code = kSigmoid; code <= kSech; ++code)
    if (used[code]) out += Named(CTransfer(code), p);
  out += "\n";
  if (dense) out += Named(kCDense, p);
  if (sparse) out += Named(kCSparse, p);
  // The tables come before the function that uses them, as C needs. The choice between sparse and
  // dense tables repeats the one in CLayerCall, layer by layer.
  for (int i = 1; i <= last; ++i) {
    if (!KnownCode(net.Layers[i].TransFunc)) continue;
    out += HasRemoved(net, i) ? CSparseTables(net, i, p) : CDenseTables(net, i, p);
  }
  // The check runs from the last input down, so the lowest bad position is the one that remains:
  // with inputs 2 and 5 not finite, bad is first 5 and then 2. The computation goes on regardless.
  out += Named(
      "int kova_predict(const float *inputs, float *outputs) {\n"
      "  float buf[2][KOVA_MAX_NODES];\n"
      "  int k, bad = 0;\n"
      "  for (k = KOVA_N_INPUTS; k > 0; --k)\n"
      "    if (!isfinite(inputs[k - 1])) bad = k;\n",
      p);
  // The inputs are copied or scaled into buf[0] in full before an output is written.
  out += Named(net.pat_norm
                   ? "  for (k = 0; k < KOVA_N_INPUTS; ++k)\n"
                     "    buf[0][k] = kova_scale(inputs[k], kova_in_min[k], kova_in_max[k]);\n"
                   : "  for (k = 0; k < KOVA_N_INPUTS; ++k) buf[0][k] = inputs[k];\n",
               p);
  const char* buffers[2] = {"buf[0]", "buf[1]"};
  // The two buffers swap roles at each layer: layer 1 reads buf[0] and writes buf[1], and layer 2
  // reads buf[1] and writes buf[0]. This keeps the source and target of each call apart. The
  // output layer's values end in buffers[last % 2], so with three layers, where last is 2, they
  // are in buf[0].
  for (int i = 1; i <= last; ++i)
    out += CLayerCall(net, i, buffers[(i - 1) % 2], buffers[i % 2], p);
  out += Named(
      net.targ_norm
          ? CFormat("  for (k = 0; k < KOVA_N_OUTPUTS; ++k)\n"
                    "    outputs[k] = kova_unscale(%s[k], kova_out_min[k], kova_out_max[k]);\n",
                    buffers[last % 2])
          : CFormat("  for (k = 0; k < KOVA_N_OUTPUTS; ++k) outputs[k] = %s[k];\n",
                    buffers[last % 2]),
      p);
  return out + "  return bad;\n}\n";
}

std::string ExportPython(const NetRecord& net, const CodeNames& names) {
  const Prefix p = MakePrefix(names);
  // The import must come first, because the range and layer tables call np.array while the module
  // loads.
  std::string out = PyDocstring(net, p) + "\nimport numpy as np\n\n";
  out += CFormat("N_INPUTS = %d\nN_OUTPUTS = %d\nN_LAYERS = %d\n\n", int(net.nInputs()),
                 int(net.nOutputs()), int(net.nLayers));
  out +=
      "# The inputs and the outputs in order: (label, min, max) of each node, with the data range\n"
      "# it is scaled from or back into (None, None: not scaled).\n";
  out += PyNodes("INPUTS", names.inLabels, "input", net.nInputs(), net.pat_norm != 0, net.InMin,
                 net.InMax);
  out += PyNodes("OUTPUTS", names.outLabels, "output", net.nOutputs(), net.targ_norm != 0,
                 net.OutMin, net.OutMax);
  out +=
      "\n# Scaling ranges of the input nodes and of the output nodes, in data units (None: not "
      "scaled).\n";
  out += PyRanges("IN", net.pat_norm, net.InMin, net.InMax, net.nInputs());
  out += PyRanges("OUT", net.targ_norm, net.OutMin, net.OutMax, net.nOutputs());
  out +=
      "\n# Per layer: the transfer function, the weights (nodes x sources; a removed connection "
      "has\n# weight 0, as in Kova) and the biases.\nLAYERS = [\n";
  // Starts at 1, as the input layer has no weights. Layers with an unknown transfer code are
  // written too, so LAYERS has one entry for each layer after the input.
  for (int i = 1; i < net.nLayers; ++i) out += PyLayer(net, i);
  // Named is applied to the fixed functions alone. Passing the whole text through it would also
  // rewrite a node label that happened to contain "kova_".
  return out + "]\n" + Named(kPyFunctions, p);
}

}  // namespace kova
