#pragma once
// A quantity derived from the coefficients of a least-squares series, such as g = 2*A2 or
// sqrt(A0/A2): its value, its standard error by linear propagation with the full covariance of
// the coefficients, its 95 % interval and the rounded form a report quotes.
//
// The expression is parsed by muparser with only these names: the coefficients A0..An of the
// series, pi, the functions sqrt, ln, exp, sin and cos, and the operators + - * / ^ (the power
// binds right to left and tighter than a sign). A Cyrillic "А" is read as the Latin A.
//
// The gradient g of the expression at the coefficients is taken numerically, term by term, by
// the five-point central difference (f(a-2h) - 8f(a-h) + 8f(a+h) - f(a+2h)) / 12h with
// h = 1e-3 * max(|A_k|, SE_k): its truncation error is of order h^4, far below the two digits
// an error is quoted to. Then SE^2 = g' Cov g over every pair of coefficients the expression
// uses, formed in extended precision.
//
// Plain data in and out: no workspace, journal or widget.

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/JournalLines.h"
#include "common/QuotedValue.h"
#include "engine/FitReport01.h"

namespace DerivedQuantity01 {

enum class TFault : std::uint8_t {
    None,
    Empty,              // no expression
    Syntax,             // the expression is not well formed
    UnknownName,        // a name that is neither a coefficient, pi nor an allowed function
    BeyondSeries,       // a coefficient above the series' highest index
    DivisionByZero,     // a division by zero on the way
    NotFinite,          // the value is no finite number (sqrt of a negative, ln 0, overflow)
    NotDifferentiable,  // the value exists but its gradient does not (sqrt(A0) at A0 = 0)
    NoCoefficients,     // there is no least-squares series to derive from
};

struct TDerived {
    TFault Fault = TFault::None;
    // The fault in words, naming what is wrong ("Неизвестное имя «x» ...").
    QString Message;
    double Value = 0.0;
    // The standard error; undefined when the coefficients have no covariance.
    FitReport01::TFigure StandardError;
    // The 95 % interval, value -+ t0.975(N - p) * SE.
    FitReport01::TFigure Lower;
    FitReport01::TFigure Upper;

    bool Ok() const { return Fault == TFault::None; }
};

// The covariance of the coefficients of a report, p x p row by row, from the standard errors
// and correlations it publishes: Cov_jk = r_jk * SE_j * SE_k. Empty when any of them does not
// exist (a Fourier report, no degrees of freedom, a degenerate problem).
std::vector<double> CovarianceOf(const FitReport01::TFitReport& report);

// The expression at the coefficients. covariance: p x p as CovarianceOf gives it, or empty
// (the value alone); t: Student's quantile for the interval.
TDerived Derive(const QString& expression, const std::vector<double>& coeffs,
                const std::vector<double>& covariance, const FitReport01::TFigure& t);

// The same with the coefficients, covariance and quantile of a least-squares report.
TDerived DeriveFromReport(const QString& expression, const FitReport01::TFitReport& report);

// "value ± error" rounded for a report; empty without a standard error (or with one of 0).
QString QuotedDerived(const TDerived& derived, QChar separator, Common::TPowerForm form);

// "NAME=EXPRESSION" split at its first "=": false when there is no "=" or no name before it, or
// the name is not a word of letters, digits and "_".
bool SplitNamed(const QString& text, QString& name, QString& expression);

// The journal block of a derived quantity: its head with the name and the expression, the
// value, the standard error, the interval and the rounded line; numbers with that separator.
Common::TJournalLines DerivedLines(const QString& name, const QString& expression,
                                   const TDerived& derived);

}  // namespace DerivedQuantity01
