/*
 * Turns the coefficients of a series into the text of its equation, first as separate terms and
 * then as lines. EquationTerms joins a sign, the number from Magnitude and the function text from
 * Basis for each coefficient, while EquationLines only groups finished terms and cuts a long list.
 * LegendEquation chains the two with the legend's limits, so an unsupported function type gives no
 * terms and hence no lines.
 */
#include "engine/SeriesEquation01.h"

#include <cmath>

#include "common/NumberText.h"
#include "common/QuotedValue.h"
#include "common/Regional.h"

namespace SeriesEquation01 {

namespace {

// The basis function of term k (k >= 1) after its coefficient.
QString Basis(std::int16_t funcType, std::size_t k) {
    // Types 1, 2 and 4 take the superscript, while type 3 writes k inside the exponent: k = 2
    // gives ·X², /X², ·exp(2X) and ·ln²(X).
    const QString power = k > 1 ? Common::SuperscriptNumber(static_cast<int>(k)) : QString();
    switch (funcType) {
        case 1:
            return QStringLiteral("·X") + power;
        case 2:
            return QStringLiteral("/X") + power;
        case 3:
            return k > 1 ? QStringLiteral("·exp(%1X)").arg(k) : QStringLiteral("·exp(X)");
        case 4:
            return QStringLiteral("·ln") + power + QStringLiteral("(X)");
        default:
            return QString();
    }
}

// |value| with its error as a report quotes it, in parentheses; six digits without one.
QString Magnitude(double value, const FitReport01::TCoefficient* error, QChar separator) {
    if (error != nullptr && error->StandardError.Defined()) {
        const QString quoted = Common::QuoteValue(std::fabs(value), error->StandardError.Value,
                                                  separator, Common::TPowerForm::Superscript);
        if (!quoted.isEmpty()) {
            // A quote that already opens with a parenthesis is kept as it is, not wrapped twice.
            return quoted.startsWith(QLatin1Char('(')) ? quoted : QLatin1Char('(') + quoted + ')';
        }
    }
    QString text = Common::NumberToShortText(std::fabs(value), 6);
    if (separator != Common::DecimalSeparator()) {
        text.replace(Common::DecimalSeparator(), separator);
    }
    return text;
}

}  // namespace

QStringList EquationTerms(std::int16_t funcType, const std::vector<double>& coeffs,
                          const std::vector<FitReport01::TCoefficient>* errors, QChar separator) {
    QStringList terms;
    if (funcType < 1 || funcType > 4) return terms;
    for (std::size_t k = 0; k < coeffs.size(); ++k) {
        // A list shorter than the coefficients leaves the later ones without an error instead of
        // being read past its end.
        const FitReport01::TCoefficient* error =
            errors != nullptr && k < errors->size() ? &(*errors)[k] : nullptr;
        // Magnitude drops the sign, so it is kept here to serve as the operator before the term.
        const bool negative = coeffs[k] < 0.0;
        const QString body =
            Magnitude(coeffs[k], error, separator) + (k > 0 ? Basis(funcType, k) : QString());
        if (k == 0) {
            terms.append(QStringLiteral("Y = ") + (negative ? QStringLiteral("−") : QString()) +
                         body);
        } else {
            terms.append((negative ? QStringLiteral("− ") : QStringLiteral("+ ")) + body);
        }
    }
    return terms;
}

QStringList EquationLines(const QStringList& terms, int termsPerLine, int maxLines) {
    QStringList lines;
    if (terms.isEmpty() || termsPerLine < 1 || maxLines < 1) return lines;
    const qsizetype room = static_cast<qsizetype>(termsPerLine) * maxLines;
    // For the legend the room is 2 · 4 = 8: ten terms show seven on four lines, the last ending in
    // the mark, and the extra line reports 3.
    const bool abridged = terms.size() > room;
    // The room of the shown terms: one term less when "+ …" takes its place.
    const qsizetype shown = abridged ? room - 1 : terms.size();
    for (qsizetype i = 0; i < shown; i += termsPerLine) {
        lines.append(terms.mid(i, std::min<qsizetype>(termsPerLine, shown - i)).join(' '));
    }
    if (abridged) {
        lines.last() += QStringLiteral(" + …");
        lines.append(QStringLiteral("… не показано членов ряда: %1").arg(terms.size() - shown));
    }
    return lines;
}

QStringList LegendEquation(std::int16_t funcType, const std::vector<double>& coeffs,
                           const std::vector<FitReport01::TCoefficient>* errors, QChar separator) {
    return EquationLines(EquationTerms(funcType, coeffs, errors, separator), LegendTermsPerLine,
                         LegendMaxLines);
}

}  // namespace SeriesEquation01
