#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The invariant number form every text of the game is written and read in: a decimal
// point, no grouping unless asked for, a leading "-" for negatives. Nothing here reads
// the process locale.
struct NumberText {
  // Exactly `decimals` decimals (clamped to 0..9), trailing zeros kept, at least one digit
  // before the point. The exact binary value is rounded to nearest, ties to even. A value
  // that prints as zero has no sign ("0.00", never "-0.00"). NaN and infinities write
  // "NaN", "Infinity" and "-Infinity", which the parsers refuse.
  static std::string Fixed(double value, int decimals);

  // Rounded to `decimals` decimals (clamped to 0..9) with ties to even, then written in
  // the shortest plain form: no exponent, no trailing zeros, no point for a whole number
  // (12.0 gives "12", -3.25 at one decimal "-3.2"). With 0 decimals it is the whole-number
  // text of a value rounded half to even (62.5 gives "62", 63.5 "64").
  static std::string Rounded(double value, int decimals);

  // The shortest digits that read back to the same value, in plain decimal when the
  // decimal exponent e satisfies -5 < e < max(digit count, P), P being 15 for double and
  // 7 for float; otherwise d.dddE+XX with at least two exponent digits ("1E+20",
  // "1.5E-07"). So 0.0001 is "0.0001" and 0.00001 is "1E-05"; 1e14 is plain and 1e15
  // "1E+15". Negative zero writes "0".
  static std::string Shortest(double value);
  static std::string Shortest(float value);

  static std::string Int(int64_t value);

  // The "#,#" custom format: thousands separated by ",", and 0 written as nothing at all.
  static std::string Grouped(int64_t value);

  // The "{0:00}" format: at least two digits, the sign before them ("05", "-05", "123").
  static std::string TwoDigits(int value);

  // Strict whole-field parsing. ASCII white space (blank, tab, CR, LF, VT, FF) may surround
  // the number; a leading "+" or "-" is allowed. Integers are decimal digits only and must
  // fit the type. Floats are digits with an optional "." and an optional exponent ("1.5",
  // ".5", "2.", "-1e-3"); NaN, infinities, hexadecimal, grouping, trailing text, empty
  // fields and values beyond the type's range are refused. A value too small for the type
  // reads as a zero of its sign.
  static std::optional<int32_t> ParseInt(std::string_view text);
  static std::optional<uint32_t> ParseUInt(std::string_view text);
  static std::optional<int64_t> ParseInt64(std::string_view text);
  static std::optional<float> ParseFloat(std::string_view text);
  static std::optional<double> ParseDouble(std::string_view text);
};
