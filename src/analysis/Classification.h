// Outputs read as classes: each record's true class (from its targets) and predicted class (from
// the network's outputs), the confusion matrix of a data set, its accuracy and the precision,
// recall and F1 of each class. The classification report and kova-cli train's accuracy columns
// are built on these.
//
// The rule, on outputs and targets in data units alike:
// - two or more output nodes: the class is the node with the largest value, the first of them
//   when several share it;
// - one output node: class 1 ("above") when the value is above the threshold, else class 0
//   ("below").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/NetRecord.h"

namespace kova {

// The classes of one network: nOutputs of them, or 2 for a single output node.
struct ClassRule {
  int32_t classes = 0;
  bool oneOutput = false;
  float threshold = 0;  // one output node: the class boundary in data units
};

// The rule for the network; threshold is used only when it has one output node.
ClassRule MakeClassRule(const NetRecord& net, float threshold);

// The default threshold of a one-output network: the midpoint of the smallest and largest target
// (data units) of the training set (training with a test set) or of every record, formed in
// double and rounded to float. 0 when there is no record.
float MidpointThreshold(const NetRecord& net);

// Class c's name: "below" and "above" for one output node; otherwise the output node's label when
// the target file labelled every node, else "Output c+1".
std::string ClassName(const NetRecord& net, const ClassRule& rule, int32_t c);

// The class of record r by its targets and by the outputs its last forward pass left in Out.
int32_t TrueClass(const NetRecord& net, const ClassRule& rule, int32_t r);
int32_t PredictedClass(const NetRecord& net, const ClassRule& rule, int32_t r);

// Record counts of one data set by true class (row) and predicted class (column).
struct Confusion {
  int32_t classes = 0;
  std::vector<int32_t> counts;  // classes x classes, row-major: counts[t * classes + p]

  int32_t At(int32_t t, int32_t p) const { return counts[size_t(t) * size_t(classes) + size_t(p)]; }
  int32_t Records() const;                  // every record of the data set
  int32_t Correct() const;                  // the diagonal
  int32_t TrueCount(int32_t t) const;       // records of true class t (a row)
  int32_t PredictedCount(int32_t p) const;  // records predicted as p (a column)
};

// Adds the records at positions 0 .. count-1 of idx (null: records 0 .. count-1) into conf, whose
// counts hold rule.classes squared entries.
void Tally(const NetRecord& net, const ClassRule& rule, const int32_t* idx, int32_t count,
           Confusion& conf);

// 100 x correct / records, 0 for no records.
double AccuracyPercent(const Confusion& conf);

// Precision TP / (TP + FP), recall TP / (TP + FN) and F1 2PR / (P + R) of class c, each 0 when its
// denominator is 0.
struct ClassFigures {
  double precision = 0, recall = 0, f1 = 0;
};
ClassFigures FiguresOf(const Confusion& conf, int32_t c);

// Whether the network is read as a classifier by kova-cli train: two or more output nodes and
// every target of every record 0 or 1 in data units.
bool IsClassifier(const NetRecord& net);

// The accuracy in percent of the records at positions 0 .. count-1 of idx by the largest-output
// rule (0 for no records), from the outputs their last forward pass left in Out.
double LargestOutputAccuracy(const NetRecord& net, const int32_t* idx, int32_t count);

}  // namespace kova
