// Number scanning: the forms Kova's files accept and refuse.
#include "model/Scan.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace kova {
namespace {

// Each row gives the text, whether it is accepted, the value and how many characters are used. A
// bad tail is left unread: "1e" gives 1 after one character, and "0x10" gives 0 and stops at the
// x. Range errors differ by direction: 1e50 is too large for a float and is refused, while 1e-50
// is accepted as 0 with all five characters used.
TEST(Scan, ParsesDecimalFormsAndRefusesOthers) {
  struct Case {
    const char* text;
    bool ok;
    float value;
    size_t used;
  };
  const Case cases[] = {
      {"1.5", true, 1.5f, 3},   {"-2e3x", true, -2000.0f, 4}, {"+.25", true, 0.25f, 4},
      {"7.", true, 7.0f, 2},    {"1e", true, 1.0f, 1},        {"1e+", true, 1.0f, 1},
      {"inf", false, 0, 0},     {"nan", false, 0, 0},         {"0x10", true, 0.0f, 1},
      {"-", false, 0, 0},       {".", false, 0, 0},           {"1e50", false, 0, 0},
      {"1e-50", true, 0.0f, 5}, {"0.1", true, 0.1f, 3},       {"abc", false, 0, 0},
  };
  for (const Case& c : cases) {
    // No row expects -99, so an accepted text whose value was never stored fails the comparison
    // below.
    float v = -99;
    const char* end = nullptr;
    bool ok = ParseFloat(c.text, &end, &v);
    EXPECT_EQ(ok, c.ok) << c.text;
    // The value and the end pointer are checked only after success; nothing is required of them
    // when the text is refused.
    if (ok) {
      EXPECT_EQ(v, c.value) << c.text;
      EXPECT_EQ(size_t(end - c.text), c.used) << c.text;
    }
  }
}

TEST(Scan, IntegersStopAtTheFirstOtherCharacterAndRefuseOverflow) {
  int32_t v = 0;
  const char* end = nullptr;
  ASSERT_TRUE(ParseInt("5.5", &end, &v));
  EXPECT_EQ(v, 5);
  EXPECT_STREQ(end, ".5");
  EXPECT_FALSE(ParseInt("99999999999", &end, &v));
  // The magnitude is one more than INT32_MAX, so a parser that builds the positive number in 32
  // bits before negating it would fail here.
  ASSERT_TRUE(ParseInt("-2147483648", &end, &v));
  EXPECT_EQ(v, INT32_MIN);
}

// Typed floats read as atof reads them: a leading number or 0.
TEST(Scan, TypedValuesReadTheirLeadingNumberOrZero) {
  const struct {
    const char* text;
    double real;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {" \t+250", 250},
      {"12abc", 12},
      {"-0.75e1x", -7.5},
      {"+-3", 0},
      {"0x1A", 0},
      {"1e400", HUGE_VAL},
      {"-1e400", -HUGE_VAL},
      {"1e-400", 0},
      {"99999999999", 99999999999.0},
      {"-99999999999999999999", -99999999999999999999.0},
  };
  // Infinities compare equal to themselves, so the HUGE_VAL rows can share this exact comparison.
  // NaN does not, which is why 1e99999 is checked separately.
  for (const auto& c : cases) EXPECT_EQ(ReadParamFloat(c.text), c.real) << c.text;
  EXPECT_TRUE(std::isnan(ReadParamFloat("1e99999")));  // beyond long double
}

// Fields and prompts take a whole number as typed, or nothing.
TEST(Scan, WholeNumbersAreTakenAsTypedOrRefused) {
  const struct {
    const char* text;
    // Blanks around the number are allowed, but not inside it. Leading zeros do not count towards
    // overflow: twenty digits ending in 42 still give 42.
    std::optional<int32_t> value;  // in [-5, INT32_MAX]
  } cases[] = {
      {"1e6", std::nullopt},
      {"99999999999", std::nullopt},
      {"-0", 0},
      {" 12 ", 12},
      {"12abc", std::nullopt},
      {"", std::nullopt},
      {" ", std::nullopt},
      {"+7", 7},
      {"-5", -5},
      {"-6", std::nullopt},
      {"1.0", std::nullopt},
      {"2147483647", INT32_MAX},
      {"2147483648", std::nullopt},
      {"\t3\r\n", 3},
      {"+-3", std::nullopt},
      {"1 2", std::nullopt},
      {"00000000000000000042", 42},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadWholeNumber(c.text, -5, INT32_MAX), c.value) << c.text;
  EXPECT_EQ(WholeNumberRefusal("Invalid value for input node count", "1e6", 1, INT32_MAX),
            "Invalid value for input node count: \"1e6\" is not a whole number from 1 to "
            "2147483647");
  // An empty label also drops the colon and the space that would follow it.
  EXPECT_EQ(WholeNumberRefusal("", "x", 0, 9), "\"x\" is not a whole number from 0 to 9");
  // The whole text must be a number here, so "1e" is refused although ParseFloat accepts its
  // leading 1.
  for (const char* text : {"0.5", " -1e3 ", "+.5"}) EXPECT_TRUE(IsNumberText(text)) << text;
  for (const char* text : {"", " ", "abc", "0.5x", "1e", "inf", "1 2"})
    EXPECT_FALSE(IsNumberText(text)) << text;
}

TEST(Scan, StreamScanningReadsAcrossLinesLikeFscanf) {
  std::FILE* f = test::StringStream("  2 3\r\n 1\n0 x");
  int32_t a, b, c, d, e;
  EXPECT_TRUE(ScanInt(f, &a));
  EXPECT_TRUE(ScanInt(f, &b));
  EXPECT_TRUE(ScanInt(f, &c));
  EXPECT_TRUE(ScanInt(f, &d));
  EXPECT_FALSE(ScanInt(f, &e));
  // Packs the four results into one number: 2, 3, 1 and 0 give 2310.
  EXPECT_EQ(a * 1000 + b * 100 + c * 10 + d, 2310);
  std::fclose(f);
}

TEST(Scan, ANumberLongerThan4096CharactersIsOneBadNumber) {
  for (size_t digits : {size_t(4096), size_t(4097), size_t(9000)}) {
    // "0." takes two characters, so the first number is exactly `digits` long: 4096 still fits and
    // 4097 does not.
    const std::string text =
        "0." + std::string(digits - 2, '1') + " 7 " + std::string(digits, '2') + " 8";
    std::FILE* f = test::StringStream(text);
    float v = 0;
    int32_t n = 0;
    EXPECT_EQ(ScanFloat(f, &v), digits <= 4096) << digits;
    ASSERT_TRUE(ScanFloat(f, &v)) << digits;
    EXPECT_EQ(v, 7.0f) << digits;            // the rest of the long number was not read as a number
    EXPECT_FALSE(ScanInt(f, &n)) << digits;  // 4096 or more digits overflow int32 anyway
    // Finding the 8 shows that the refused integer was consumed to its end.
    ASSERT_TRUE(ScanInt(f, &n)) << digits;
    EXPECT_EQ(n, 8) << digits;
    std::fclose(f);
  }
}

TEST(Scan, GetLineSplitsLongLinesAsFgetsDoes) {
  // A size of 4 leaves room for three characters a call, as with fgets. The newline is kept, so
  // "abcdef\n" comes back as "abc", "def" and a lone "\n". The last line has no newline and is
  // still returned before the end is reported.
  std::FILE* f = test::StringStream("abcdef\nxy");
  std::string line;
  ASSERT_TRUE(GetLine(f, &line, 4));
  EXPECT_EQ(line, "abc");
  ASSERT_TRUE(GetLine(f, &line, 4));
  EXPECT_EQ(line, "def");
  ASSERT_TRUE(GetLine(f, &line, 4));
  EXPECT_EQ(line, "\n");
  ASSERT_TRUE(GetLine(f, &line, 4));
  EXPECT_EQ(line, "xy");
  EXPECT_FALSE(GetLine(f, &line, 4));
  std::fclose(f);
}

}  // namespace
}  // namespace kova
