// The ONNX export, written through the message classes protoc generated from Debian's
// onnx.proto (libonnx-dev) and serialized by the protobuf library.
#include "analysis/OnnxExport.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "KovaVersion.h"
#include "engine/Transfer.h"
#include "model/CFormat.h"
#include "model/Normalise.h"

#if KOVA_HAVE_ONNX
#include <onnx/onnx_pb.h>
#endif

namespace kova {

#if KOVA_HAVE_ONNX

namespace {

// The opset whose operators the graph uses (Split, MatMul, Sigmoid, Tanh, Cosh, Reciprocal,
// Exp, Neg, Sub, Div, Mul, Add) and the IR version that goes with it.
constexpr int kOpset = 13;
constexpr int kIrVersion = 7;
// The largest message protobuf serializes.
constexpr size_t kMaxModelBytes = size_t(2047) << 20;

// A label that a protobuf string field holds: whole UTF-8 characters (Python reads the fields
// as UTF-8); control characters and bytes of a broken sequence become '?'.
std::string Utf8Text(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(i);
    size_t n = lead < 0x80                    ? 1
               : lead >= 0xc2 && lead <= 0xdf ? 2
               : lead >= 0xe0 && lead <= 0xef ? 3
               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                              : 0;
    if (n > 1 && i + n > text.size()) n = 0;
    for (size_t k = 1; k < n; ++k)
      if ((byte(i + k) & 0xc0) != 0x80) n = 0;
    if (n == 0 || (n == 1 && (lead < ' ' || lead == 0x7f))) {
      out += '?';
    } else {
      out += text.substr(i, n);
      i += n - 1;
    }
  }
  return out;
}

std::string NodeLabel(const std::vector<std::string>& labels, int32_t k, const char* side) {
  if (size_t(k) < labels.size() && !labels[size_t(k)].empty()) return Utf8Text(labels[size_t(k)]);
  return CFormat("%s %d", side, int(k + 1));
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\')
      out += std::string("\\") + c;
    else
      out += c;  // Utf8Text left no control character
  }
  return out + "\"";
}

// A float as the shortest decimal that reads back as it; JSON has no infinity or NaN, so
// those are null.
std::string JsonNumber(float v) {
  if (!std::isfinite(v)) return "null";
  std::string text = CFormat("%.9g", double(v));
  for (int digits = 1; digits < 9; ++digits) {
    const std::string shorter = CFormat("%.*g", digits, double(v));
    if (std::strtof(shorter.c_str(), nullptr) == v) return shorter;
  }
  return text;
}

// One side's nodes: labels and scaling ranges, as doc-string lines and as JSON.
struct Side {
  std::string doc, json;
};

Side DescribeSide(const std::vector<std::string>& labels, const char* side, int32_t n, bool on,
                  const FloatArray& min, const FloatArray& max) {
  Side s;
  s.json = "[";
  for (int32_t k = 0; k < n; ++k) {
    const std::string label = NodeLabel(labels, k, side);
    const std::string lo = on ? JsonNumber(min[k]) : "null", hi = on ? JsonNumber(max[k]) : "null";
    s.doc += CFormat("  %d %s", int(k + 1), label.c_str());
    s.doc += on ? ": " + lo + " .. " + hi + "\n" : std::string(" (not scaled)\n");
    s.json += std::string(k ? ", " : "") + "{\"label\": " + JsonString(label) + ", \"min\": " + lo +
              ", \"max\": " + hi + "}";
  }
  s.json += "]";
  return s;
}

std::string DocString(const NetRecord& net, const Side& in, const Side& out) {
  std::string doc = CFormat("Kova network \"%s\", exported by kova %s: %d layers (%s).\n",
                            Utf8Text(net.NetName).c_str(), KOVA_VERSION, int(net.nLayers),
                            TransSummary(net).c_str());
  doc += net.pat_norm ? "Inputs, in data units, scaled into 0.15 .. 0.85 from these ranges:\n"
                      : "Inputs, as the network takes them:\n";
  doc += in.doc;
  doc += net.targ_norm ? "Outputs, scaled back into data units from 0.15 .. 0.85 with these "
                         "ranges:\n"
                       : "Outputs, as the network gives them:\n";
  return doc + out.doc;
}

// Adds the graph's nodes and constants; each step names its result after the step.
class GraphBuilder {
 public:
  explicit GraphBuilder(onnx::GraphProto& graph) : graph_(graph) {}

  // A constant of the graph; one that is there already is used again.
  std::string Constant(const std::string& name, const std::vector<float>& values,
                       const std::vector<int64_t>& dims) {
    for (const onnx::TensorProto& t : graph_.initializer())
      if (t.name() == name) return name;
    onnx::TensorProto* t = graph_.add_initializer();
    t->set_name(name);
    t->set_data_type(onnx::TensorProto::FLOAT);
    for (int64_t d : dims) t->add_dims(d);
    for (float v : values) t->add_float_data(v);
    return name;
  }
  std::string Scalar(const std::string& name, float v) { return Constant(name, {v}, {1}); }

  onnx::NodeProto& Op(const char* type, const std::vector<std::string>& inputs,
                      const std::string& output) {
    onnx::NodeProto* node = graph_.add_node();
    node->set_op_type(type);
    node->set_name(output);
    for (const std::string& in : inputs) node->add_input(in);
    node->add_output(output);
    last_ = node;
    return *node;
  }
  // The last node's result gets the name out (the graph's output).
  void RenameLast(const std::string& out) { last_->set_output(0, out); }

 private:
  onnx::GraphProto& graph_;
  onnx::NodeProto* last_ = nullptr;
};

void AddValueInfo(onnx::ValueInfoProto* info, const char* name, int32_t nodes) {
  info->set_name(name);
  onnx::TypeProto_Tensor* tensor = info->mutable_type()->mutable_tensor_type();
  tensor->set_elem_type(onnx::TensorProto::FLOAT);
  onnx::TensorShapeProto* shape = tensor->mutable_shape();
  shape->add_dim()->set_dim_param("N");
  shape->add_dim()->set_dim_value(nodes);
}

std::vector<float> Values(const FloatArray& a, int32_t n) {
  std::vector<float> v;
  for (int32_t k = 0; k < n; ++k) v.push_back(a[k]);
  return v;
}

// (x - min) / (max - min) * 0.7 + 0.15, the quotient in float as recall forms it.
std::string ScaleInputs(const NetRecord& net, GraphBuilder& g, const std::string& x) {
  const int32_t n = net.nInputs();
  std::vector<float> span;
  for (int32_t k = 0; k < n; ++k) span.push_back(net.InMax[k] - net.InMin[k]);
  g.Op("Sub", {x, g.Constant("in_min", Values(net.InMin, n), {n})}, "in_shifted");
  g.Op("Div", {"in_shifted", g.Constant("in_span", span, {n})}, "in_quotient");
  g.Op("Mul", {"in_quotient", g.Scalar("band_width", float(kBandWidth))}, "in_band");
  return g.Op("Add", {"in_band", g.Scalar("band_low", float(kBandLow))}, "scaled_input").output(0);
}

// (y - 0.15) * ((max - min) / 0.7) + min; the factor formed in long double as recall's.
std::string UnscaleOutputs(const NetRecord& net, GraphBuilder& g, const std::string& y) {
  const int32_t n = net.nOutputs();
  std::vector<float> factor;
  for (int32_t k = 0; k < n; ++k)
    factor.push_back(float(((long double)net.OutMax[k] - net.OutMin[k]) / kBandWidthExtended));
  g.Op("Sub", {y, g.Scalar("band_low", float(kBandLow))}, "out_band");
  g.Op("Mul", {"out_band", g.Constant("out_factor", factor, {n})}, "out_scaled");
  return g
      .Op("Add", {"out_scaled", g.Constant("out_min", Values(net.OutMin, n), {n})},
          "unscaled_output")
      .output(0);
}

// The net inputs of layer i from x, summed as recall sums them: u = bias + w1 x1, then
// u += wk xk source by source, every product and sum rounded to float (recall's s = -bias,
// s -= wk xk, net input -s gives the same bits, as negation rounds symmetrically). A product is
// a MatMul of the source's column [N, 1] by the weights of its connections [1, nodes], which
// has one term; a removed connection's weight is 0, as in recall's masked sum.
std::string NetInputs(const NetRecord& net, int i, GraphBuilder& g, const std::string& x,
                      const std::string& id) {
  const LayerRec& L = net.Layers[i];
  const int32_t n = net.Layers[i - 1].nUnits, nodes = L.nUnits;
  std::vector<std::string> columns;
  onnx::NodeProto* split = n > 1 ? &g.Op("Split", {x}, id + "_source1") : nullptr;
  for (int32_t k = 0; k < n; ++k) {
    columns.push_back(n > 1 ? CFormat("%s_source%d", id.c_str(), int(k + 1)) : x);
    if (split && k > 0) split->add_output(columns.back());
  }
  if (split) {
    onnx::AttributeProto* axis = split->add_attribute();
    axis->set_name("axis");
    axis->set_type(onnx::AttributeProto::INT);
    axis->set_i(1);
  }
  std::vector<float> bias;
  for (int32_t j = 0; j < nodes; ++j) bias.push_back(L.W[j][n]);
  std::string sum;
  for (int32_t k = 0; k < n; ++k) {
    std::vector<float> w;
    for (int32_t j = 0; j < nodes; ++j) w.push_back(L.Mask[j][k] == 0.0f ? 0.0f : L.W[j][k]);
    const std::string term = CFormat("%s_term%d", id.c_str(), int(k + 1));
    g.Op("MatMul",
         {columns[size_t(k)], g.Constant(CFormat("%s_w%d", id.c_str(), int(k + 1)), w, {1, nodes})},
         term);
    const std::string next = CFormat("%s_sum%d", id.c_str(), int(k + 1));
    g.Op("Add", {k == 0 ? term : sum, k == 0 ? g.Constant(id + "_bias", bias, {nodes}) : term},
         next);
    sum = next;
  }
  return sum;
}

// Layer i from x: its net inputs, then the transfer function. Returns its result.
std::string AddLayer(const NetRecord& net, int i, GraphBuilder& g, const std::string& x) {
  const LayerRec& L = net.Layers[i];
  const std::string id = CFormat("layer%d", i);
  const std::string a = NetInputs(net, i, g, x, id);
  switch (L.TransFunc) {
    case kSigmoid:
      return g.Op("Sigmoid", {a}, id).output(0);
    case kGaussian:
      g.Op("Mul", {a, a}, id + "_square");
      g.Op("Neg", {id + "_square"}, id + "_exponent");
      return g.Op("Exp", {id + "_exponent"}, id).output(0);
    case kTanh:
      g.Op("Tanh", {a}, id + "_tanh");
      g.Op("Add", {id + "_tanh", g.Scalar("one", 1.0f)}, id + "_shifted");
      return g.Op("Mul", {id + "_shifted", g.Scalar("half", 0.5f)}, id).output(0);
    case kSech:
      g.Op("Cosh", {a}, id + "_cosh");
      return g.Op("Reciprocal", {id + "_cosh"}, id).output(0);
    default:
      // A transfer code Kova does not know: recall gives 0 (Sigmoid keeps it finite).
      g.Op("Sigmoid", {a}, id + "_finite");
      return g.Op("Mul", {id + "_finite", g.Scalar("zero", 0.0f)}, id).output(0);
  }
}

void AddMetadata(onnx::ModelProto& model, const char* key, const std::string& value) {
  onnx::StringStringEntryProto* entry = model.add_metadata_props();
  entry->set_key(key);
  entry->set_value(value);
}

void BuildModel(const NetRecord& net, const CodeNames& names, onnx::ModelProto& model) {
  const Side in =
      DescribeSide(names.inLabels, "input", net.nInputs(), net.pat_norm != 0, net.InMin, net.InMax);
  const Side out = DescribeSide(names.outLabels, "output", net.nOutputs(), net.targ_norm != 0,
                                net.OutMin, net.OutMax);
  model.set_ir_version(kIrVersion);
  onnx::OperatorSetIdProto* opset = model.add_opset_import();
  opset->set_domain("");
  opset->set_version(kOpset);
  model.set_producer_name("kova");
  model.set_producer_version(KOVA_VERSION);
  model.set_doc_string(DocString(net, in, out));
  AddMetadata(model, "network", Utf8Text(net.NetName));
  AddMetadata(model, "inputs", in.json);
  AddMetadata(model, "outputs", out.json);

  onnx::GraphProto& graph = *model.mutable_graph();
  graph.set_name(Utf8Text(net.NetName));
  AddValueInfo(graph.add_input(), "input", net.nInputs());
  AddValueInfo(graph.add_output(), "output", net.nOutputs());
  GraphBuilder g(graph);
  std::string x = net.pat_norm ? ScaleInputs(net, g, "input") : std::string("input");
  for (int i = 1; i < net.nLayers; ++i) x = AddLayer(net, i, g, x);
  if (net.targ_norm) UnscaleOutputs(net, g, x);
  g.RenameLast("output");
}

}  // namespace

bool OnnxExportAvailable() { return true; }

bool ExportOnnx(const NetRecord& net, const CodeNames& names, std::string& model,
                std::string& error) {
  onnx::ModelProto proto;
  BuildModel(net, names, proto);
  if (proto.ByteSizeLong() > kMaxModelBytes || !proto.SerializeToString(&model)) {
    error = "the network is too large for an ONNX file (at most 2 GiB)";
    return false;
  }
  return true;
}

#else

bool OnnxExportAvailable() { return false; }

bool ExportOnnx(const NetRecord&, const CodeNames&, std::string&, std::string& error) {
  error =
      "this Kova was built without ONNX (install libonnx-dev and libprotobuf-dev, then build "
      "it again)";
  return false;
}

#endif

}  // namespace kova
