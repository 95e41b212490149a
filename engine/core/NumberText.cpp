/*
 * Turns integers and floating-point values into text and back through std::to_chars and
 * std::from_chars. On the way out, integers are split into a sign and an unsigned magnitude, while
 * Shortest takes the digits and exponent of a scientific form and lays them out again. On the way
 * in, TakeSign strips the space and sign, and the rest must pass a strict grammar check before
 * conversion, because from_chars alone would accept "inf" or just the valid start of a longer
 * text. Parsing failures come back as an empty optional.
 */
#include "engine/core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

static std::string NonFiniteText(double value) {
  if (std::isnan(value)) return "NaN";
  return value > 0 ? "Infinity" : "-Infinity";
}

static bool IsAsciiSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

static std::string_view TrimSpace(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

static std::string UnsignedDigits(uint64_t magnitude) {
  // The largest 64-bit value has 20 digits, so the conversion can't run out of room. to_chars
  // writes no terminator, which is why the string is built up to result.ptr.
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
  return std::string(buffer, result.ptr);
}

static uint64_t Magnitude(int64_t value) {
  // The negation is done in unsigned arithmetic because the most negative int64_t has no positive
  // counterpart: -9223372036854775808 gives 9223372036854775808 without signed overflow.
  return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

std::string NumberText::Fixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  decimals = std::clamp(decimals, 0, 9);
  // Room for the 309 integer digits of the largest double, the point, nine decimals and a sign.
  char buffer[336];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  // The printed text is tested, not the value: -0.004 is below zero but prints as "-0.00" at two
  // decimals, and only then must the sign go.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string NumberText::Rounded(double value, int decimals) {
  std::string text = Fixed(value, decimals);
  // Without a point the trailing zeros are part of the number; stripping them would turn "100"
  // into "1".
  if (!std::isfinite(value) || text.find('.') == std::string::npos) return text;
  // The point itself stops the search, so integer zeros survive: "10.00" becomes "10." here and
  // "10" after the next step.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// Lays out the shortest round-trip digits the way a C#-like runtime's default text does;
// `precision` is the digit count below which whole numbers stay plain.
template <typename T>
static std::string ShortestText(T value, int precision) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
  // From here the number is held as a digit string and a decimal exponent: 1234.5 is written
  // "1.2345e+03" and becomes digits "12345" with exponent 3. The sign is added back separately.
  const size_t e = scientific.find('e');
  std::string digits;
  for (const char c : scientific.substr(0, e))
    if (IsDigit(c)) digits += c;
  int exponent = 0;
  const std::string_view exponentText = scientific.substr(e + 1);
  // from_chars takes a leading minus but not a plus, so the plus is stepped over.
  std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                  exponentText.data() + exponentText.size(), exponent);

  std::string text = value < 0 ? "-" : "";
  const int count = static_cast<int>(digits.size());
  // The digit count can widen the plain range: 1234567890123456 has exponent 15 and 16 digits, so
  // it stays plain although the precision for double is 15.
  if (exponent > -5 && exponent < std::max(count, precision)) {
    if (exponent < 0) {
      text += "0.";
      // For 0.00012 the exponent is -4, so three zeros come between the point and "12".
      text.append(static_cast<size_t>(-exponent - 1), '0');
      text += digits;
    } else if (count <= exponent + 1) {
      text += digits;
      // Whole numbers get back the zeros that the shortest digits left out: 1200 is "12" with
      // exponent 3, so two are added.
      text.append(static_cast<size_t>(exponent + 1 - count), '0');
    } else {
      // The point falls after exponent + 1 digits: "12345" with exponent 3 splits into "1234" and
      // "5".
      text.append(digits, 0, static_cast<size_t>(exponent + 1));
      text += '.';
      text.append(digits, static_cast<size_t>(exponent + 1));
    }
    return text;
  }
  text += digits[0];
  if (count > 1) {
    text += '.';
    text.append(digits, 1);
  }
  text += exponent < 0 ? "E-" : "E+";
  const std::string exponentDigits = UnsignedDigits(static_cast<uint64_t>(std::abs(exponent)));
  // Reading the exponent as an integer dropped its leading zero, so 7 is padded to "07" again.
  if (exponentDigits.size() < 2) text += '0';
  text += exponentDigits;
  return text;
}

std::string NumberText::Shortest(double value) { return ShortestText(value, 15); }

// The value must stay a float: 0.1f has the shortest digits "0.1", but widened to double it would
// need many more.
std::string NumberText::Shortest(float value) { return ShortestText(value, 7); }

std::string NumberText::Int(int64_t value) {
  return (value < 0 ? "-" : "") + UnsignedDigits(Magnitude(value));
}

std::string NumberText::Grouped(int64_t value) {
  if (value == 0) return "";
  const std::string digits = UnsignedDigits(Magnitude(value));
  std::string text = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits remains: 1234567 gets one before the 2
    // and one before the 5. The i > 0 test keeps "123456" from starting with a comma.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return text;
}

std::string NumberText::TwoDigits(int value) {
  const std::string digits = UnsignedDigits(Magnitude(value));
  return (value < 0 ? "-" : "") + (digits.size() < 2 ? "0" + digits : digits);
}

// Drops the surrounding white space and one leading sign; true for "-".
static bool TakeSign(std::string_view& text) {
  text = TrimSpace(text);
  const bool negative = !text.empty() && text.front() == '-';
  // Only one sign is taken and the space after it stays, so "+-5" and "- 5" both fail the digit
  // checks that follow.
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  return negative;
}

template <typename T>
static std::optional<T> ParseInteger(std::string_view text) {
  const bool negative = TakeSign(text);
  if (text.empty() || !std::all_of(text.begin(), text.end(), IsDigit)) return std::nullopt;
  uint64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  // Catches digit strings too long even for 64 bits; the limits of T are checked below.
  if (result.ec != std::errc{}) return std::nullopt;
  const uint64_t largest = static_cast<uint64_t>(std::numeric_limits<T>::max());
  if (!negative) {
    if (magnitude > largest) return std::nullopt;
    return static_cast<T>(magnitude);
  }
  // The most negative value has one more step than the largest; unsigned types take only -0.
  const uint64_t mostNegative = std::numeric_limits<T>::is_signed ? largest + 1 : 0;
  if (magnitude > mostNegative) return std::nullopt;
  // The subtraction wraps and the cast keeps the low bits: for int32_t, magnitude 2147483648
  // becomes -2147483648.
  return static_cast<T>(0 - magnitude);
}

std::optional<int32_t> NumberText::ParseInt(std::string_view text) {
  return ParseInteger<int32_t>(text);
}

std::optional<uint32_t> NumberText::ParseUInt(std::string_view text) {
  return ParseInteger<uint32_t>(text);
}

std::optional<int64_t> NumberText::ParseInt64(std::string_view text) {
  return ParseInteger<int64_t>(text);
}

// Checks the grammar digits [. digits] [e [sign] digits] (the number needing at least one
// digit) and reports whether a value that is out of range is too small rather than too large.
static bool IsDecimalNumber(std::string_view text, bool& tiny) {
  size_t i = 0;
  // Moves i past a run of digits and returns the run, which may be empty; the grammar below is
  // read by this one cursor.
  const auto digitRun = [&] {
    const size_t start = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    return text.substr(start, i - start);
  };
  const std::string_view whole = digitRun();
  std::string_view fraction;
  if (i < text.size() && text[i] == '.') {
    ++i;
    fraction = digitRun();
  }
  if (whole.empty() && fraction.empty()) return false;
  int64_t exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::string_view digits = digitRun();
    if (digits.empty()) return false;
    // Capping at each step keeps an exponent of any length from overflowing.
    for (const char c : digits) exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
    if (negative) exponent = -exponent;
  }
  if (i != text.size()) return false;
  const size_t firstWhole = whole.find_first_not_of('0');
  // The power of ten of the first nonzero digit: 2 for "123", -3 for "0.005". When every digit is
  // zero, the search result is clipped to the fraction's length.
  const int64_t leadingPlace =
      firstWhole != std::string_view::npos
          ? static_cast<int64_t>(whole.size() - firstWhole) - 1
          : -static_cast<int64_t>(std::min(fraction.find_first_not_of('0'), fraction.size())) - 1;
  // The test is only whether the value is below one. That is enough because the caller asks only
  // after a range error: "1e-400" must then be too small and "1e400" too large.
  tiny = leadingPlace + exponent < 0;
  return true;
}

template <typename T>
static std::optional<T> ParseFloating(std::string_view text) {
  const bool negative = TakeSign(text);
  bool tiny = false;
  if (!IsDecimalNumber(text, tiny)) return std::nullopt;
  T value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::general);
  // from_chars leaves the value alone on a range error, so underflow has to be stored as zero
  // here; the final negation then makes "-1e-400" a negative zero.
  if (result.ec == std::errc::result_out_of_range && tiny) value = 0;
  else if (result.ec != std::errc{} || result.ptr != text.data() + text.size() ||
           !std::isfinite(value))
    return std::nullopt;
  return negative ? -value : value;
}

std::optional<float> NumberText::ParseFloat(std::string_view text) {
  return ParseFloating<float>(text);
}

std::optional<double> NumberText::ParseDouble(std::string_view text) {
  return ParseFloating<double>(text);
}
