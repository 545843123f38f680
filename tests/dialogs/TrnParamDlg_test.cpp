// The Training Parameters dialog: the fields as opened, every message of OK in its order with
// what reaches the record (the "set to" rows correct the value and let the dialog close), and
// Cancel.
#include "dialogs/TrnParamDlg.h"

#include <functional>
#include <map>

#include <gtest/gtest.h>

#include "model/CFormat.h"
#include "resources/Ids.h"
#include "support/ScriptedInteraction.h"
#include "support/TestSupport.h"

namespace kova {
namespace {

using test::Refused;

// The training controls of a record in one line.
std::string ParamsOf(const NetRecord& n) {
  // Nine significant digits tell any two different floats apart, so equal lines mean equal values.
  // With the twelve controls in one string, a field that was stored by mistake also breaks the
  // comparison.
  return CFormat("%d %d %d %d %d %.9g %.9g %.9g %.9g %.9g %.9g %d", n.MaxIterations, n.LRC,
                 n.SaveRate, n.ScreenRate, n.WeightRate, n.Eta, n.EtaMin, n.EtaMax, n.Alpha,
                 n.FastProp, n.Tolerance, n.RandomWeights);
}

// GoogleTest builds a new fixture for each test, so net starts with NetRecord's defaults. Loops
// inside a test have to reset it themselves.
class TrnParamDlgTest : public testing::Test {
 protected:
  // The script is queued before Execute, which runs it against the open dialog. If the script
  // leaves the dialog open, as after a refused OK, Cancel ends it. What OK had already stored by
  // then stays in net, and the refused cases below rely on that.
  int Run(ScriptedInteraction::DialogScript script) {
    TrnParamDlg dlg(nullptr, &net);
    ui.AnswerDialog([script](Dialog& d) {
      script(d);
      if (!d.IsClosed()) d.Press(IDCANCEL);
    });
    return dlg.Execute();
  }
  NetRecord net;
  ScriptedInteraction ui;
};

TEST_F(TrnParamDlgTest, OpeningShowsEveryControl) {
  // Only these two fields are set by hand. The other texts expected below are the defaults of
  // NetRecord, so changing a default there means changing this test too.
  net.Tolerance = 0.05f;
  net.RandomWeights = 1;
  std::map<int, std::string> shown;
  bool checked = false;
  Run([&](Dialog& d) {
    // The text fields are looked up by id in this range. An id outside it would read as an empty
    // string from the map and fail its check.
    for (int id = 101; id <= 112; ++id) shown[id] = d.GetItemText(id);
    checked = d.IsItemChecked(kCtlParamRandomWeights);
  });
  EXPECT_EQ(shown[kCtlParamMaxIterations], "10000");
  EXPECT_EQ(shown[kCtlParamLrcStart], "100");
  EXPECT_EQ(shown[kCtlParamSaveRate], "500");
  EXPECT_EQ(shown[kCtlParamScreenRate], "5");
  EXPECT_EQ(shown[kCtlParamLearnRate], "0.010000");
  EXPECT_EQ(shown[kCtlParamEtaMin], "0.001000");
  EXPECT_EQ(shown[kCtlParamEtaMax], "0.300000");
  EXPECT_EQ(shown[kCtlParamMomentum], "0.800000");
  EXPECT_EQ(shown[kCtlParamDoraZodu], "0.000000");
  EXPECT_EQ(shown[kCtlParamWeightRate], "0");
  EXPECT_EQ(shown[kCtlParamTolerance], "0.050000");
  EXPECT_TRUE(checked);
}

TEST_F(TrnParamDlgTest, OkChecksEveryRowInOrder) {
  // Fields missing from the map keep the text the dialog opened with. The map sorts by control id,
  // so the order of the messages comes from OK and not from the order in which a case lists its
  // fields.
  struct Case {
    const char* what;
    std::map<int, std::string> fields;
    std::vector<std::string> messages;
    bool closes;
    std::function<void(NetRecord&)> expect;
  };
  // One character over the limit of 38. The Dora-Zodu and learn rate texts in that case are also
  // 39 long: the first two fields keep their old values without a message, while the learn rate
  // still reads as 0.5.
  const std::string tooLong(39, '4');
  const Case cases[] = {
      {"the limits are accepted",
       {{kCtlParamDoraZodu, "3"},
        {kCtlParamMomentum, "1"},
        {kCtlParamLearnRate, "1"},
        {kCtlParamEtaMin, "0.5"},
        {kCtlParamEtaMax, "0.1"},
        {kCtlParamSaveRate, "0"},
        {kCtlParamWeightRate, "7"},
        {kCtlParamMaxIterations, " +20"},
        {kCtlParamLrcStart, "1"}},
       {},
       true,
       [](NetRecord& n) {
         n.FastProp = 3;
         n.Alpha = 1;
         n.Eta = 1;
         // The minimum may exceed the maximum: 0.5 and 0.1 are each checked against the range
         // above 0 to 1, not against each other.
         n.EtaMin = 0.5f;
         n.EtaMax = 0.1f;
         n.SaveRate = 0;
         n.WeightRate = 7;
         // A leading blank and a plus sign are accepted, so " +20" reads as 20.
         n.MaxIterations = 20;
         n.LRC = 1;
       }},
      {"every failing row, in order",
       {{kCtlParamDoraZodu, "3.0001"},
        {kCtlParamWeightRate, "-5"},
        {kCtlParamMomentum, "1.0001"},
        {kCtlParamEtaMax, "0"},
        {kCtlParamEtaMin, "-1"},
        {kCtlParamLearnRate, "0"},
        {kCtlParamScreenRate, "0"},
        {kCtlParamSaveRate, "-1"},
        {kCtlParamLrcStart, "0"},
        {kCtlParamMaxIterations, ""},
        {kCtlParamTolerance, "-0.5"}},
       {"Dora-Zodu coefficient range is 0. to 3.",
        Refused("Invalid number of patterns per weight update", "-5", 0),
        "Momentum factor range is 0. to 1.", "Learn rate maximum range is >0. to 1.",
        "Learn rate minimum range is >0. to 1.", "Learn rate range is >0. to 1.",
        "Screen update rate out of range; set to 1", "AutoSave rate out of range; feature disabled",
        Refused("Learn rate control out of range (>0)", "0"),
        Refused("Maximum iterations out of range (>0)", "")},
       false,
       [](NetRecord& n) {
         // Corrected values reach the record even though other rows keep the dialog open. The
         // refused rows leave their fields at the defaults.
         n.ScreenRate = 1;
         n.SaveRate = 0;
         n.Tolerance = 0;  // a negative tolerance switches the monitor off
       }},
      {"the corrected rows alone let the dialog close",
       {{kCtlParamScreenRate, "0"}, {kCtlParamTolerance, "0"}, {kCtlParamDoraZodu, "2.5"}},
       {"Screen update rate out of range; set to 1"},
       true,
       [](NetRecord& n) {
         n.ScreenRate = 1;
         n.FastProp = 2.5f;
         n.Tolerance = 0;
       }},
      {"a valid row is stored before a later one fails",
       {{kCtlParamMomentum, "0.25"}, {kCtlParamMaxIterations, "0"}, {kCtlParamTolerance, "0.1"}},
       {Refused("Maximum iterations out of range (>0)", "0")},
       false,
       [](NetRecord& n) {
         // OK stores row by row and does not roll back: 0.25 and 0.1 stay in the record although
         // the iterations of 0 are refused and the dialog is then cancelled.
         n.Alpha = 0.25f;
         n.Tolerance = 0.1f;
       }},
      {"texts over 38 characters are not taken, but the learn rate is cut and read",
       {{kCtlParamMaxIterations, tooLong},
        {kCtlParamDoraZodu, "9" + std::string(38, '0')},
        {kCtlParamLearnRate, "0.5" + std::string(35, '0') + "9"}},
       {},
       true,
       [](NetRecord& n) { n.Eta = 0.5f; }},
      {"floats read like atof, integers only whole",
       {{kCtlParamLearnRate, "0.2abc"},
        {kCtlParamEtaMax, "5e-1"},
        {kCtlParamSaveRate, "12.9"},
        {kCtlParamTolerance, "1e39"},
        {kCtlParamMomentum, "nan"}},
       {"Momentum factor range is 0. to 1.", Refused("Invalid AutoSave rate", "12.9", 0)},
       false,
       [](NetRecord& n) {
         // The float stops at the first character that does not fit, so "0.2abc" gives 0.2,
         // whereas the integer "12.9" is refused whole. "nan" fails the momentum range, and both
         // refused fields keep their defaults.
         n.Eta = 0.2f;
         n.EtaMax = 0.5f;
         n.Tolerance = 0;  // beyond float: the monitor off, never an infinite tolerance
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A refused OK may have changed the record, so each case starts afresh. Tolerance and
    // RandomWeights start nonzero so that storing a 0 shows up in the comparison.
    net = NetRecord();
    net.Tolerance = 0.3f;
    net.RandomWeights = 1;
    ui.ClearLog();
    bool closed = false;
    Run([&](Dialog& d) {
      for (const auto& [id, text] : c.fields) d.SetItemText(id, text);
      d.Press(kCtlParamRandomWeights);  // unchecked
      d.Press(IDOK);
      // Read here because Run cancels a dialog that is still open, after which it would count as
      // closed in every case.
      closed = d.IsClosed();
    });
    std::vector<std::string> texts;
    for (const auto& m : ui.Messages()) {
      EXPECT_EQ(m.caption, "Training Parameter Error");
      EXPECT_EQ(m.icon, Icon::Exclamation);
      texts.push_back(m.text);
    }
    EXPECT_EQ(texts, c.messages);
    EXPECT_EQ(closed, c.closes);
    NetRecord expected;
    expected.Tolerance = 0.3f;
    // The unchecked box is expected in every case, so it must be stored even when OK refuses
    // another row.
    expected.RandomWeights = 0;
    c.expect(expected);
    EXPECT_EQ(ParamsOf(net), ParamsOf(expected));
  }
}

TEST_F(TrnParamDlgTest, CancelLeavesTheRecord) {
  const std::string before = ParamsOf(net);
  EXPECT_EQ(Run([](Dialog& d) {
              d.SetItemText(kCtlParamMaxIterations, "5");
              // Both typed values are valid, so only Cancel can keep them out of the record.
              d.SetItemText(kCtlParamLearnRate, "0.9");
              d.Press(kCtlParamRandomWeights);
              d.Press(IDCANCEL);
            }),
            IDCANCEL);
  EXPECT_EQ(ParamsOf(net), before);
  EXPECT_TRUE(ui.Messages().empty());
}

// Max Iterations as typed: a whole number from 1, or refused with the text and the range (the
// run never ends after one iteration because "1e6" read as 1).
TEST_F(TrnParamDlgTest, MaxIterationsTakesOnlyAWholeNumber) {
  const struct {
    const char* text;
    // Zero can serve as the mark for refusal because the smallest valid count is 1. "-0" is a
    // whole number but falls below that range, 99999999999 does not fit in 32 bits, and blanks
    // around 12 are ignored.
    int32_t stored;  // 0: refused, the dialog stays open
  } cases[] = {{"1e6", 0}, {"99999999999", 0}, {"-0", 0}, {" 12 ", 12}, {"12abc", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    net = NetRecord();
    const int32_t before = net.MaxIterations;
    ui.ClearLog();
    bool closed = false;
    Run([&](Dialog& d) {
      d.SetItemText(kCtlParamMaxIterations, c.text);
      d.Press(IDOK);
      closed = d.IsClosed();
    });
    EXPECT_EQ(closed, c.stored != 0);
    // A refused text must leave the earlier count in place, not a zero or a partly read number.
    EXPECT_EQ(net.MaxIterations, c.stored ? c.stored : before);
    if (c.stored) {
      EXPECT_TRUE(ui.Messages().empty());
    } else {
      // ASSERT leaves the test at once on a mismatch, so the next line never indexes an empty
      // list.
      ASSERT_EQ(ui.Messages().size(), 1u);
      EXPECT_EQ(ui.Messages()[0].text, Refused("Maximum iterations out of range (>0)", c.text));
    }
  }
}

}  // namespace
}  // namespace kova
