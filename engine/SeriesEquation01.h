#pragma once
// The equation of a least-squares series for a figure's legend, each coefficient as a report
// quotes it: "Y = (1,44 ± 0,17) − (0,775 ± 0,076)·X + (0,0312 ± 0,0051)·X²". A coefficient
// without a standard error is written to six significant digits. Plain data in, text out.

#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "engine/FitReport01.h"

namespace SeriesEquation01 {

// The terms "Y = (1,44 ± 0,17)", "− (0,775 ± 0,076)·X", ... of the series of the function type
// (1 X, 2 1/X, 3 Exp(X), 4 Ln(X)) with the coefficients and, when given (one per coefficient),
// their standard errors; numbers with the separator. Empty for another type or no coefficient.
QStringList EquationTerms(std::int16_t funcType, const std::vector<double>& coeffs,
                          const std::vector<FitReport01::TCoefficient>* errors, QChar separator);

// The terms as lines of at most termsPerLine terms, at most maxLines of them. A longer
// equation is abridged: its last line ends with "+ …" and one more line says how many terms
// were left out ("… не показано членов ряда: 7").
QStringList EquationLines(const QStringList& terms, int termsPerLine, int maxLines);

// The equation as a figure's legend shows it: two terms a line, at most four lines.
inline constexpr int LegendTermsPerLine = 2;
inline constexpr int LegendMaxLines = 4;
QStringList LegendEquation(std::int16_t funcType, const std::vector<double>& coeffs,
                           const std::vector<FitReport01::TCoefficient>* errors, QChar separator);

}  // namespace SeriesEquation01
