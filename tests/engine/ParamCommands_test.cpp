// The Options-menu value commands: range rules of every field, the cancelled prompt (an empty
// answer), the six-decimal proposal, and the side effects on tolerance and batch size.
#include "engine/ParamCommands.h"

#include <gtest/gtest.h>

#include <limits>

#include <climits>
#include <string>

namespace kova {
namespace {

// Drives typed option values through ApplyParamEntry and checks the field that was set, the error
// texts and the figures derived in the run state. The fixture tests start from a network with
// known in-range values, enter a text, then read the result back from net_ and run_. The range
// test takes its inputs from rows of Entry, while the table tests query FindParamCommand and need
// no network. The last test goes the other way: it writes values straight into a record and
// expects StoredParamWarnings to name the bad ones.
struct Entry {
  ParamId id;
  const char* text;
  bool accepted;
  double stored;  // the field afterwards (unchanged value when rejected)
};

class ParamCommandsTest : public ::testing::Test {
 protected:
  // The fractions are exact in binary, so a float field left unchanged equals the double literal
  // in its Entry row. WeightRate starts below trainPats, where settling the batch size leaves it
  // as it is.
  void SetUp() override {
    net_.trainPats = 10;
    net_.Eta = 0.25f;
    net_.EtaMin = 0.125f;
    net_.EtaMax = 0.5f;
    net_.Alpha = 0.75f;
    net_.FastProp = 1.5f;
    net_.Tolerance = 0.5f;
    net_.WeightRate = 4;
    net_.MaxIterations = 1000;
    net_.SaveRate = 50;
    net_.ScreenRate = 5;
  }
  // Widening to double lets one expected column serve float and integer fields without loss,
  // INT_MAX included. It is also why inexact expectations carry an f suffix: 0.001f widened
  // differs from the double 0.001.
  double Field(ParamId id) const {
    switch (id) {
      case ParamId::LearnRate:
        return net_.Eta;
      case ParamId::EtaMin:
        return net_.EtaMin;
      case ParamId::EtaMax:
        return net_.EtaMax;
      case ParamId::Momentum:
        return net_.Alpha;
      case ParamId::DoraZodu:
        return net_.FastProp;
      case ParamId::Tolerance:
        return net_.Tolerance;
      case ParamId::WeightRate:
        return net_.WeightRate;
      case ParamId::MaxIterations:
        return net_.MaxIterations;
      case ParamId::SaveRate:
        return net_.SaveRate;
      case ParamId::ScreenRate:
        return net_.ScreenRate;
    }
    return 0;
  }
  NetRecord net_;
  RunState run_;
};

// A float text without a number ("") reads as 0; an integer field takes only a whole number.
TEST_F(ParamCommandsTest, Ranges) {
  // Rows sit on or just past the limits. For Tolerance, 3e38 fits in a float, whose largest value
  // is about 3.4e38, while 3.5e38 does not; 1e-400 underflows to 0 and is accepted. WeightRate has
  // only rejected rows here, because an accepted entry may be cut to trainPats;
  // PatternsPerIterationSettlesTheBatch covers those.
  const Entry cases[] = {
      {ParamId::LearnRate, "1.5", false, 0.25},
      {ParamId::LearnRate, "", false, 0.25},
      {ParamId::LearnRate, "1", true, 1.0},
      {ParamId::LearnRate, "1e-3", true, 0.001f},
      {ParamId::EtaMax, "", false, 0.5},
      {ParamId::EtaMax, "0.9", true, 0.9f},
      {ParamId::EtaMin, "", true, 0.0},
      {ParamId::EtaMin, "1.01", false, 0.125},
      {ParamId::Momentum, "", true, 0.0},
      {ParamId::Momentum, "-0.1", false, 0.75},
      {ParamId::DoraZodu, "3", true, 3.0},
      {ParamId::DoraZodu, "3.01", false, 1.5},
      {ParamId::DoraZodu, "", true, 0.0},
      {ParamId::Tolerance, "", true, 0.0},
      {ParamId::Tolerance, "-1", false, 0.5},
      {ParamId::Tolerance, "nan", false, 0.5},
      // Not finite as a float: out of range.
      {ParamId::Tolerance, "1e39", false, 0.5},
      {ParamId::Tolerance, "3.5e38", false, 0.5},
      {ParamId::Tolerance, "inf", false, 0.5},
      {ParamId::Tolerance, "1e400", false, 0.5},
      {ParamId::Tolerance, "1e99999", false, 0.5},
      {ParamId::Tolerance, "3e38", true, 3e38f},
      {ParamId::Tolerance, "1e-400", true, 0.0},
      {ParamId::DoraZodu, "inf", false, 1.5},
      // Integer fields take a whole number in range, nothing else.
      {ParamId::WeightRate, "", false, 4},
      {ParamId::WeightRate, "-1", false, 4},
      {ParamId::MaxIterations, "", false, 1000},
      {ParamId::MaxIterations, " +250", true, 250},
      {ParamId::MaxIterations, "12abc", false, 1000},
      {ParamId::MaxIterations, "1e6", false, 1000},
      {ParamId::MaxIterations, "99999999999", false, 1000},
      {ParamId::MaxIterations, "-0", true, 0},
      {ParamId::MaxIterations, " 12 ", true, 12},
      {ParamId::MaxIterations, "2147483647", true, INT_MAX},
      {ParamId::SaveRate, "0", true, 0.0},
      {ParamId::SaveRate, "-5", false, 50},
      {ParamId::ScreenRate, "0", false, 5},
      {ParamId::ScreenRate, "", false, 5},
      {ParamId::ScreenRate, "1", true, 1},
  };
  for (const Entry& c : cases) {
    // GoogleTest calls SetUp once per test, not per row. Without this call the accepted empty
    // EtaMin would leave 0 behind, and the next row, the rejected "1.01", would not find 0.125.
    SetUp();
    const ParamOutcome out = ApplyParamEntry(net_, run_, c.id, c.text);
    SCOPED_TRACE(std::to_string(int(c.id)) + " '" + c.text + "'");
    EXPECT_EQ(out.accepted, c.accepted);
    EXPECT_EQ(Field(c.id), c.stored);
    // The expected message is built from AcceptedText itself, so this checks only how the message
    // is put together; the literal wording is pinned in AcceptedTextsFollowTheRanges.
    if (!c.accepted) {
      EXPECT_EQ(out.errorText,
                "\"" + std::string(c.text) + "\" is not " + AcceptedText(FindParamCommand(c.id)));
      EXPECT_EQ(out.errorCaption, FindParamCommand(c.id).errorCaption);
    }
  }
}

// Every parameter has its own row, naming the one field of its kind that it sets.
TEST(ParamCommandTable, OneRowPerParameterWithItsField) {
  // The list is written by hand, so a new ParamId is checked only once it is added here.
  for (ParamId id : {ParamId::LearnRate, ParamId::EtaMin, ParamId::EtaMax, ParamId::Momentum,
                     ParamId::DoraZodu, ParamId::MaxIterations, ParamId::SaveRate,
                     ParamId::ScreenRate, ParamId::WeightRate, ParamId::Tolerance}) {
    const ParamCommand& cmd = FindParamCommand(id);
    SCOPED_TRACE(cmd.title);
    EXPECT_EQ(cmd.id, id);
    // Together the two checks require exactly one non-null field pointer, of the kind isFloat
    // tells.
    EXPECT_EQ(cmd.floatField != nullptr, cmd.isFloat);
    EXPECT_EQ(cmd.intField != nullptr, !cmd.isFloat);
  }
}

// The rejection box says what each command accepts.
TEST(ParamCommandTable, AcceptedTextsFollowTheRanges) {
  // "above 0" excludes zero and "from 0" includes it. The Tolerance text names no upper limit,
  // although Ranges shows that values not finite as a float are refused.
  const std::pair<ParamId, const char*> cases[] = {
      {ParamId::LearnRate, "a number above 0 and at most 1"},
      {ParamId::EtaMin, "a number from 0 to 1"},
      {ParamId::EtaMax, "a number above 0 and at most 1"},
      {ParamId::Momentum, "a number from 0 to 1"},
      {ParamId::DoraZodu, "a number from 0 to 3"},
      {ParamId::Tolerance, "a number of 0 or more"},
      {ParamId::WeightRate, "a whole number from 0 to 2147483647"},
      {ParamId::MaxIterations, "a whole number from 0 to 2147483647"},
      {ParamId::SaveRate, "a whole number from 0 to 2147483647"},
      {ParamId::ScreenRate, "a whole number from 1 to 2147483647"},
  };
  for (const auto& [id, text] : cases) EXPECT_EQ(AcceptedText(FindParamCommand(id)), text);
}

TEST_F(ParamCommandsTest, RejectedLearnRateNamesTheTextAndTheCaption) {
  const ParamOutcome out = ApplyParamEntry(net_, run_, ParamId::LearnRate, "1.5");
  EXPECT_EQ(out.errorText, "\"1.5\" is not a number above 0 and at most 1");
  EXPECT_EQ(out.errorCaption, "Learn Rate Eta Invalid");
  const ParamOutcome screen = ApplyParamEntry(net_, run_, ParamId::ScreenRate, "0");
  EXPECT_EQ(screen.errorText, "\"0\" is not a whole number from 1 to 2147483647");
  EXPECT_EQ(screen.errorCaption, "Screen Update Rate Invalid");
  // An accepted learn rate asks for the results to be redrawn, an accepted momentum does not.
  EXPECT_TRUE(ApplyParamEntry(net_, run_, ParamId::LearnRate, "0.5").refreshResults);
  EXPECT_FALSE(ApplyParamEntry(net_, run_, ParamId::Momentum, "0.5").refreshResults);
}

TEST_F(ParamCommandsTest, UnchangedProposalComesBackRoundedToSixDecimals) {
  net_.Eta = 0.0123456f;
  const std::string proposal = ParamProposal(net_, ParamId::LearnRate);
  EXPECT_EQ(proposal, "0.012346");
  ASSERT_TRUE(ApplyParamEntry(net_, run_, ParamId::LearnRate, proposal).accepted);
  // Accepting the prompt untouched still changes the field: 0.0123456 is proposed as 0.012346, and
  // that text is what gets parsed and stored.
  EXPECT_EQ(net_.Eta, 0.012346f);
  EXPECT_EQ(ParamProposal(net_, ParamId::SaveRate), "50");
}

TEST_F(ParamCommandsTest, ToleranceSwitchesTheMonitorAndRescales) {
  // Starting from 0 makes the first entry a real switch from no tolerance to a positive one.
  net_.Tolerance = 0;
  net_.targ_norm = 1;
  net_.OutMin.Allocate(1);
  net_.OutMax.Allocate(1);
  net_.OutMax[0] = 7;
  ASSERT_TRUE(ApplyParamEntry(net_, run_, ParamId::Tolerance, "0.1").accepted);
  EXPECT_EQ(run_.TolMonitor, 1);
  // The expected figure fits 0.1 * 0.7 / 7, the tolerance scaled by an output range of 7. The
  // comparison allows for float rounding.
  EXPECT_FLOAT_EQ(run_.ScaledTolerance, 0.01f);
  ASSERT_TRUE(ApplyParamEntry(net_, run_, ParamId::Tolerance, "0").accepted);
  EXPECT_EQ(run_.TolMonitor, 0);
}

TEST_F(ParamCommandsTest, PatternsPerIterationSettlesTheBatch) {
  // With trainPats at 10, "25" is cut to 10 in both places, while "0" stays stored as 0 and yet
  // gives a batch of all 10 patterns.
  const struct {
    const char* text;
    int32_t weightRate, patsPerUpdate;
  } cases[] = {{"4", 4, 4}, {"0", 0, 10}, {"25", 10, 10}, {"10", 10, 10}};
  for (const auto& c : cases) {
    ASSERT_TRUE(ApplyParamEntry(net_, run_, ParamId::WeightRate, c.text).accepted) << c.text;
    EXPECT_EQ(net_.WeightRate, c.weightRate) << c.text;
    EXPECT_EQ(run_.PatsPerUpdate, c.patsPerUpdate) << c.text;
  }
}

TEST_F(ParamCommandsTest, LearnRateControlToggledTwiceIsOffForGood) {
  // Switching on moves LRC from 100 to 1. Switching off sets it to MaxIterations + 1, here 1001,
  // an iteration the run does not reach, so control cannot start again by itself.
  net_.LRC = 100;
  ToggleLearnRateControl(net_, run_);
  EXPECT_EQ(run_.LrcOn, 1);
  EXPECT_EQ(net_.LRC, 1);
  ToggleLearnRateControl(net_, run_);
  EXPECT_EQ(run_.LrcOn, 0);
  EXPECT_EQ(net_.LRC, 1001);
  net_.MaxIterations = INT_MAX;  // + 1 would overflow
  // The flag is set by hand so that the next toggle takes the switching-off path, where LRC must
  // stop at INT_MAX.
  run_.LrcOn = 1;
  ToggleLearnRateControl(net_, run_);
  EXPECT_EQ(net_.LRC, INT_MAX);
}

// A file may store values the Options commands would refuse; loading it warns about each.
TEST(StoredParamWarnings, ValuesOutsideTheCommandRangesAreNamed) {
  NetRecord net;
  EXPECT_TRUE(StoredParamWarnings(net).empty());
  net.Eta = 50;
  net.EtaMin = -0.5f;
  net.EtaMax = 1;
  net.Alpha = 1;
  net.FastProp = 3.5f;
  // EtaMax and Alpha at exactly 1 are within range and give no entry. The vectors are compared
  // whole, so the order of the warnings counts too.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Eta (between 0. and 1.): 50.000000 is out of range", "Learn Rate Eta Invalid"},
      {"Eta Min (between 0. and 1.): -0.500000 is out of range", "LRC Min Eta Invalid"},
      {"Coefficient (between 0. and 3.): 3.500000 is out of range", "Dora-Zodu Coef Invalid"},
  };
  EXPECT_EQ(StoredParamWarnings(net), expected);
  // A fresh record drops the earlier bad values, so the two warnings below come from Eta and the
  // infinite Alpha alone.
  net = NetRecord();
  net.Eta = 0;  // the learn rate must be above 0
  net.Alpha = std::numeric_limits<float>::infinity();
  EXPECT_EQ(StoredParamWarnings(net).size(), 2u);
}

}  // namespace
}  // namespace kova
