/*
 * Checks the conversions between numbers and text in NumberText. Fixed, Rounded, Shortest and the
 * integer writers are compared with exact strings; the parsers return an optional that is empty
 * for refused text. Random bit patterns then go out through Shortest and back through the parsers,
 * which ties the two halves together. The last tests switch the C++ and C locales to a decimal
 * comma and run one shared set of expectations, putting the earlier locale back afterwards.
 */
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <random>
#include <string>

#include "engine/core/NumberText.h"

TEST(NumberText, FixedRoundsTheExactBinaryValueHalfToEvenAndKeepsTrailingZeros) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // 0.125 and 0.375 are exact in binary, so they are true ties and go to the even digit: 0.12 and
  // 0.38. -1.005 is stored slightly nearer zero, so it gives -1.00. A negative that rounds to zero
  // loses its sign, a negative count of decimals acts as 0 here, and asking for 12 decimals of 0.1
  // writes nine.
  const Case cases[] = {
      {1.5f, 2, "1.50"},     {2.5f, 0, "2"},        {3.5f, 0, "4"},
      {0.5, 0, "0"},         {0.125, 2, "0.12"},    {0.375, 2, "0.38"},
      {-1.005, 2, "-1.00"},  {1.0, 3, "1.000"},     {-2.0, 1, "-2.0"},
      {0.25, 1, "0.2"},      {1234567.0, 0, "1234567"},
      {-0.0, 2, "0.00"},     {-0.001, 2, "0.00"},   {-0.4, 0, "0"},
      {2.7, -1, "3"},        {0.1, 12, "0.100000000"},
      {std::nan(""), 2, "NaN"}, {-INFINITY, 1, "-Infinity"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText::Fixed(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberText, RoundedWritesThePlainShortestFormOfTheRoundedValue) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Unlike Fixed, trailing zeros are dropped and 1e20 is written out without an exponent. 12.345f
  // is stored a little above 12.345, so it is no tie and goes up to 12.35, while -3.25 is a tie
  // and goes to -3.2.
  const Case cases[] = {
      {12.0, 1, "12"},    {0.5, 1, "0.5"},     {-3.25, 1, "-3.2"}, {62.5, 0, "62"},
      {63.5, 0, "64"},    {-0.04, 1, "0"},     {12.345f, 2, "12.35"}, {10.04f, 0, "10"},
      {-7.96f, 0, "-8"},  {359.5, 1, "359.5"}, {-101.0, 2, "-101"},
      {1e20, 2, "100000000000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NumberText::Rounded(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
}

TEST(NumberText, ShortestSwitchesToExponentFormOutsideThePlainRange) {
  struct Case {
    double value;
    const char* text;
  };
  // Size alone does not decide the form: 1e15 becomes 1E+15, but 1234567890123456 has sixteen
  // significant digits and stays plain. At the small end 0.0001 is plain and 1.5e-5 is not.
  // Exponents carry a sign and at least two digits, and 0.1 + 0.2 needs all 17 digits to be told
  // apart from 0.3.
  const Case doubles[] = {
      {0.1, "0.1"},          {3.0, "3"},           {-2.5, "-2.5"},
      {1e20, "1E+20"},       {1e-7, "1E-07"},      {1.5e-5, "1.5E-05"},
      {0.0001, "0.0001"},    {1e14, "100000000000000"}, {1e15, "1E+15"},
      {1234567890123456.0, "1234567890123456"},
      {0.1 + 0.2, "0.30000000000000004"},  {-0.0, "0"},
      {1e300, "1E+300"},
  };
  for (const Case& c : doubles) EXPECT_EQ(NumberText::Shortest(c.value), c.text) << c.value;

  // The same switch comes earlier for floats, at 1e7, and again 16777216 stays plain because its
  // digits are significant.
  const Case floats[] = {
      {0.1f, "0.1"},         {1.25f, "1.25"},      {1e7f, "1E+07"},
      {1234567.f, "1234567"}, {16777216.f, "16777216"}, {1e-5f, "1E-05"},
      {3.4028235e38f, "3.4028235E+38"},
  };
  // The table holds doubles, so the cast is what selects the float form. Without it, 0.1f would be
  // written with the digits of its widened value, 0.10000000149011612.
  for (const Case& c : floats)
    EXPECT_EQ(NumberText::Shortest(static_cast<float>(c.value)), c.text) << c.value;
}

TEST(NumberText, ShortestReadsBackToTheSameBits) {
  // The fixed seed repeats the same patterns on each run. The float takes the low 32 bits of a
  // draw and the double all 64, so sizes from subnormal to huge can turn up.
  std::mt19937_64 random(12345);
  for (int i = 0; i < 20000; ++i) {
    const uint64_t bits = random();
    const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
    const double d = std::bit_cast<double>(bits);
    // NaN and infinity are skipped because the parsers refuse them. Zero is skipped because
    // Shortest writes -0 as plain 0, which would lose the sign bit.
    if (std::isfinite(f) && f != 0) {
      const auto back = NumberText::ParseFloat(NumberText::Shortest(f));
      ASSERT_TRUE(back) << NumberText::Shortest(f);
      EXPECT_EQ(std::bit_cast<uint32_t>(*back), std::bit_cast<uint32_t>(f)) << NumberText::Shortest(f);
    }
    if (std::isfinite(d) && d != 0) {
      const auto back = NumberText::ParseDouble(NumberText::Shortest(d));
      ASSERT_TRUE(back) << NumberText::Shortest(d);
      EXPECT_EQ(std::bit_cast<uint64_t>(*back), bits) << NumberText::Shortest(d);
    }
  }
}

TEST(NumberText, IntegerTextsGroupPadAndWriteNothingForZeroInGroupedForm) {
  // Zero gives an empty text in grouped form, unlike Int(0) below; code that shows the result must
  // expect nothing there.
  EXPECT_EQ(NumberText::Grouped(0), "");
  EXPECT_EQ(NumberText::Grouped(7), "7");
  EXPECT_EQ(NumberText::Grouped(999), "999");
  EXPECT_EQ(NumberText::Grouped(1000), "1,000");
  EXPECT_EQ(NumberText::Grouped(1234567), "1,234,567");
  EXPECT_EQ(NumberText::Grouped(-123456), "-123,456");
  // The smallest int64 has no positive counterpart, so negating it to get at the digits would
  // overflow.
  EXPECT_EQ(NumberText::Grouped(std::numeric_limits<int64_t>::min()), "-9,223,372,036,854,775,808");

  EXPECT_EQ(NumberText::TwoDigits(0), "00");
  EXPECT_EQ(NumberText::TwoDigits(5), "05");
  EXPECT_EQ(NumberText::TwoDigits(59), "59");
  EXPECT_EQ(NumberText::TwoDigits(123), "123");
  // The padding counts digits and not the sign, so -5 becomes -05. Longer numbers such as 123 are
  // not cut.
  EXPECT_EQ(NumberText::TwoDigits(-5), "-05");
  EXPECT_EQ(NumberText::TwoDigits(std::numeric_limits<int>::min()), "-2147483648");

  EXPECT_EQ(NumberText::Int(0), "0");
  EXPECT_EQ(NumberText::Int(-42), "-42");
  EXPECT_EQ(NumberText::Int(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
}

TEST(NumberText, IntegerParsingTakesTheWholeFieldWithinRange) {
  // One text with the result expected from each of the three parsers; an empty optional means
  // refusal. All are held as int64_t, which is wide enough for the int and unsigned results too.
  struct Case {
    const char* text;
    std::optional<int64_t> asInt;
    std::optional<int64_t> asUInt;
    std::optional<int64_t> asInt64;
  };
  const auto none = std::nullopt;
  // Blanks around the number are skipped, but anything left over inside or after it refuses the
  // whole text. The limits are tested on both sides: 2147483648 is too big for ParseInt yet fits
  // ParseUInt. ParseUInt refuses -3 but takes -0, whose value is in range.
  const Case cases[] = {
      {"42", 42, 42, 42},
      {" 7 ", 7, 7, 7},
      {"\t-3\r\n", -3, none, -3},
      {"+3", 3, 3, 3},
      {"-0", 0, 0, 0},
      {"007", 7, 7, 7},
      {"2147483647", 2147483647, 2147483647, 2147483647},
      {"2147483648", none, 2147483648, 2147483648},
      {"-2147483648", -2147483648LL, none, -2147483648LL},
      {"-2147483649", none, none, -2147483649LL},
      {"4294967296", none, none, 4294967296},
      {"9223372036854775807", none, none, std::numeric_limits<int64_t>::max()},
      {"-9223372036854775808", none, none, std::numeric_limits<int64_t>::min()},
      {"9223372036854775808", none, none, none},
      {"99999999999999999999999", none, none, none},
      {"", none, none, none},
      {"   ", none, none, none},
      {"-", none, none, none},
      {"+-1", none, none, none},
      {"12abc", none, none, none},
      {"1 2", none, none, none},
      {"1,000", none, none, none},
      {"1.0", none, none, none},
      {"1e3", none, none, none},
      {"0x10", none, none, none},
      {"\xEF\xBC\x91", none, none, none},
  };
  for (const Case& c : cases) {
    const auto i = NumberText::ParseInt(c.text);
    const auto u = NumberText::ParseUInt(c.text);
    const auto l = NumberText::ParseInt64(c.text);
    // The narrower results are widened before comparing, so that a refusal and a value can be
    // checked in one expression.
    EXPECT_EQ(i ? std::optional<int64_t>(*i) : std::nullopt, c.asInt) << '"' << c.text << '"';
    EXPECT_EQ(u ? std::optional<int64_t>(*u) : std::nullopt, c.asUInt) << '"' << c.text << '"';
    EXPECT_EQ(l, c.asInt64) << '"' << c.text << '"';
  }
}

TEST(NumberText, FloatParsingIsStrictAndRefusesNonFiniteValues) {
  struct Case {
    const char* text;
    std::optional<double> asFloat;
    std::optional<double> asDouble;
  };
  const auto none = std::nullopt;
  // 3.5e38 is above the largest float, about 3.4028235e38, but fits a double, so only ParseFloat
  // refuses it. Overflow is refused while underflow is accepted: 1e999 gives nothing and 1e-999
  // gives 0. A point may lack digits on one side, not on both.
  const Case cases[] = {
      {"1.5", 1.5, 1.5},
      {" 7 ", 7, 7},
      {"+3", 3, 3},
      {"-2.25", -2.25, -2.25},
      {".5", 0.5, 0.5},
      {"2.", 2, 2},
      {"1e3", 1000, 1000},
      {"1E+20", 1e20f, 1e20},
      {"-1.5e-3", -1.5e-3f, -1.5e-3},
      {"3.5e38", none, 3.5e38},
      {"1e999", none, none},
      {"-1e999", none, none},
      {"1e-999", 0, 0},
      {"nan", none, none},
      {"NaN", none, none},
      {"inf", none, none},
      {"-Infinity", none, none},
      {"0x1p3", none, none},
      {"12abc", none, none},
      {"1,5", none, none},
      {"1,000.5", none, none},
      {"", none, none},
      {" ", none, none},
      {".", none, none},
      {"e5", none, none},
      {"1e", none, none},
      {"1e+", none, none},
      {"--1", none, none},
      {"1..2", none, none},
      {"1.5 2", none, none},
  };
  for (const Case& c : cases) {
    const auto f = NumberText::ParseFloat(c.text);
    const auto d = NumberText::ParseDouble(c.text);
    // The expected value is narrowed to float and widened again, so both sides have gone through
    // the same rounding.
    EXPECT_EQ(f ? std::optional<double>(*f) : std::nullopt,
              c.asFloat ? std::optional<double>(static_cast<float>(*c.asFloat)) : std::nullopt)
        << '"' << c.text << '"';
    EXPECT_EQ(d, c.asDouble) << '"' << c.text << '"';
  }
  // The table cannot show this, since -0 == 0 holds; the sign bit must survive underflow.
  EXPECT_TRUE(std::signbit(*NumberText::ParseFloat("-1e-999")));
}

// A decimal-comma numpunct facet, always available even when no such system locale is installed.
struct CommaNumpunct : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Each char is a group size rather than a digit, so \3 means groups of three, and the last size
  // repeats.
  std::string do_grouping() const override { return "\3"; }
};

// Shared by both locale tests, so the decimal point and the grouping comma must stay the same
// under either. The text 1,5 must still be refused, although a comma locale would read it as one
// and a half.
static void ExpectInvariantTexts() {
  EXPECT_EQ(NumberText::Fixed(1234.5, 2), "1234.50");
  EXPECT_EQ(NumberText::Rounded(-3.25, 1), "-3.2");
  EXPECT_EQ(NumberText::Shortest(0.5f), "0.5");
  EXPECT_EQ(NumberText::Shortest(1.5e-7), "1.5E-07");
  EXPECT_EQ(NumberText::Grouped(1234567), "1,234,567");
  EXPECT_EQ(NumberText::ParseFloat("1.5"), 1.5f);
  EXPECT_EQ(NumberText::ParseDouble("-2.5e3"), -2500.0);
  EXPECT_EQ(NumberText::ParseDouble("1,5"), std::nullopt);
  EXPECT_EQ(NumberText::ParseInt("1.000"), std::nullopt);
}

TEST(NumberText, TextsDoNotFollowTheGlobalCppLocale) {
  // The locale takes ownership of the facet and deletes it. A locale built from a facet has no
  // name, so making it global leaves the C locale alone; the next test covers that one.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
  ExpectInvariantTexts();
  std::locale::global(previous);
}

TEST(NumberText, TextsDoNotFollowTheCLocale) {
  // Copied into a string because later setlocale calls may overwrite the buffer that the returned
  // pointer refers to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  const char* chosen = nullptr;
  // The spelling of locale names differs between systems. setlocale returns null and changes
  // nothing when a name is not available, so skipping below leaves nothing to restore.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if ((chosen = std::setlocale(LC_ALL, name))) break;
  if (!chosen) GTEST_SKIP() << "no C locale with a decimal comma is installed";
  ExpectInvariantTexts();
  std::setlocale(LC_ALL, previous.c_str());
}
