#pragma once
// The text forms of numbers shown to the user and written to files. All of them use the
// decimal separator of the regional settings.

#include <QString>

namespace Common {

// General form: 15 significant digits, fixed notation for 0.0001 <= |v| < 1e15,
// otherwise scientific (1E-5, 1,5E20).
QString NumberToText(double value);

// The general form with at most `digits` (1..15) significant digits, for figures shown side by
// side: fixed notation for 0.0001 <= |v| < 10^digits, otherwise scientific (1,23457E-5,
// 1,5E20).
QString NumberToShortText(double value, int digits);

// Reads a number written as blanks, sign, mantissa with at most one separator, exponent, blanks.
// Returns false and leaves `value` alone when the text is not such a number or does not fit
// a 64-bit float. Values too small for a double round to the nearest one (possibly 0). The
// largest double written by NumberToText, 1,79769313486232E308, lies above that double: a text
// up to this value reads as the largest double, with its sign, so that every value written
// reads back.
bool TextToNumber(const QString& text, double& value);

// Reads a number from a file (a table file or a text import), the clipboard or a grid cell,
// which may have been written under the other decimal separator: a text that TextToNumber
// refuses but that is a number with "." in place of "," (or "," in place of ".") is read with
// that separator. On success regionalText, when given, receives the text spelled with the
// regional separator.
bool FileTextToNumber(const QString& text, double& value, QString* regionalText = nullptr);

// Exactly 7 decimals, at most 14 significant digits (0,5000000; -12,3456789).
QString NumberToFixedText(double value);

// Six significant digits in scientific form with a signed exponent (1,23450E+3).
QString NumberToExpText(double value);

}  // namespace Common
