// A trained network as an ONNX model: the input scaling, every layer and the output unscaling
// in one graph, so that the model takes and gives data units as recall does. Built only when
// Debian's ONNX protobuf definitions and the protobuf library are there (KOVA_HAVE_ONNX); this
// header needs neither, so the commands that offer the export include it either way.
//
// The graph, opset 13 (IR version 7), input "input" and output "output", float32 [N, nodes]
// with the symbolic batch dimension N:
//   inputs, when pat_norm is set:  Sub min, Div (max - min), Mul 0.7, Add 0.15
//   every layer i = 1 .. nLayers-1: the net inputs in recall's order of sums: Split the sources
//     into columns, MatMul each column [N, 1] by its weights [1, nodes] (removed connections
//     as zero weights), Add the bias to the first term and every later term in turn; then
//     Sigmoid  Sigmoid
//     Gaussian Mul (a * a), Neg, Exp             exp(-a^2)
//     Tanh     Tanh, Add 1, Mul 0.5              (tanh a + 1) / 2, Kova's Tanh node
//     Sech     Cosh, Reciprocal                  1 / cosh a (0 where cosh overflows)
//     any other code: Sigmoid, Mul 0             0, as recall gives
//   outputs, when targ_norm is set: Sub 0.15, Mul ((max - min) / 0.7), Add min
// A layer's sum in any other order (one Gemm) can differ from recall's by far more than float
// rounding where its terms cancel; in recall's order the sums are the same floats, and only
// the transfer functions (float here, double rounded to float in recall) and the scaling
// steps round differently, so outputs agree with recall within 1e-5 relative (the tests' networks
// stay within half of that).
#pragma once

#include <string>

#include "analysis/CodeExport.h"
#include "model/NetRecord.h"

namespace kova {

// True when this build can write ONNX models.
bool OnnxExportAvailable();

// The serialized ModelProto of the loaded net (LoadForExport): graph name net.NetName,
// producer "kova" and Kova's version, the labels and scaling ranges of every input and output
// node (names.inLabels / outLabels, else "input k" / "output k") in the model's doc string and
// in its metadata properties "network", "inputs" and "outputs" (JSON: a list of
// {"label", "min", "max"}, min and max null when the side is not scaled). Returns true with
// the bytes in model, or false with a reason in error: no ONNX in this build, or a network too
// large for one protobuf message (2 GiB).
bool ExportOnnx(const NetRecord& net, const CodeNames& names, std::string& model,
                std::string& error);

}  // namespace kova
