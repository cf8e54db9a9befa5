#pragma once
// Conversions between text and numbers by the user's locale (rt::UserLocale).
#include <QString>

#include <cstdint>

namespace LocaleNumber {

// Text to number: blanks around the number, a sign, the locale's decimal and grouping
// separators and a decimal exponent are accepted. Raises type mismatch (13) for any other text.
double toDouble(const QString& text);

// To a 16-bit (integer) or 32-bit (long) whole number, rounding half to even (2.5 gives 2, 3.5
// gives 4). Raises overflow (6) when the rounded value is outside the range; the text forms
// raise type mismatch (13) first when the text is no number.
std::int16_t toInteger(double value);
std::int16_t toInteger(const QString& text);
std::int32_t toLong(double value);
std::int32_t toLong(const QString& text);

// Number to text: the locale's decimal separator, at most 15 significant digits, no grouping;
// very large and very small magnitudes are written with an exponent ("1E+15", "1E-05").
QString toText(double value);

// The value as 15 significant digits may write it: a magnitude that those digits would round
// past the largest double (a text that reads back as no number) is taken down to the largest
// magnitude they write, 1.79769313486231E+308. Every writer of 15 digits goes through it.
double writableInFifteenDigits(double value);

} // namespace LocaleNumber
