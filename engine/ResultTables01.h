#pragma once
// The results of a run as a table a lab report takes: the coefficients with their standard
// errors (and any derived quantities), then the goodness-of-fit figures, written as
// tab-separated text at full precision, as CSV (RFC 4180), as a LaTeX tabular or as a Markdown
// table. Plain data in, text out.

#include <QChar>
#include <QString>
#include <vector>

#include "common/AproxMethods01.h"
#include "engine/AproxRun01.h"
#include "engine/DerivedQuantity01.h"
#include "engine/FitReport01.h"
#include "engine/IndexExplorer01.h"

namespace ResultTables01 {

struct TRow {
    QString Key;    // the machine name: "A0", "B1", "g", "r2_adjusted"
    QString Plain;  // as a reader sees it: "A0", "R² испр."
    QString Latex;  // inside $...$: "A_{0}", "R^2_{\text{испр}}"
    double Value = 0.0;
    // The standard error; NotApplicable where the figure has none.
    FitReport01::TFigure Error{0.0, FitReport01::TUndefined::NotApplicable};
};

struct TTable {
    QString Title;               // how a legend names the series: "МНК, X, n = 2"
    std::vector<TRow> Values;    // the coefficients, then derived quantities
    std::vector<TRow> Goodness;  // s, R², adjusted R², AIC, BIC: those that exist
};

// The table of a series of the method with that highest index: a least-squares series A0..An with the standard
// errors of its fit report when given, a Fourier series B0, A1, B1, ..., An, Bn (A0 is 0 by its
// form) without them; the goodness figures of the report that exist. The title names the
// series as a legend does.
TTable TableOf(AproxMethods01::TMethod method, std::size_t highestIndex,
               const std::vector<double>& coeffs, const std::vector<Common::TFourierTerm>& terms,
               const FitReport01::TFitReport* fit);
// The same of a run; empty without a series. The report counts only after a run that completed.
TTable TableOf(const AproxRun01::TRunResult& run);
// A derived quantity that has a value, as one more row.
void AddDerived(TTable& table, const QString& name, const DerivedQuantity01::TDerived& derived);

enum class TForm { Text, Csv, Latex, Markdown };
// The table in that form. Text: "name<TAB>value<TAB>error" at full precision with the
// regional separator, as the grids copy; CSV: name,value,standard_error,quoted
// with "." and the shortest form that reads back; LaTeX and Markdown: the rounded "v ± e".
// Every line ends with CR LF in CSV, with LF otherwise.
QString Format(const TTable& table, TForm form);

// The table of «Подбор индекса», one line per index. Text: the column titles and the cells as
// the window writes them at full precision, tab-separated ("—" where a figure is missing);
// CSV: index,max_error,rms,r2_adjusted,aic,bic,loo_rms,digits with "." and the shortest
// numbers, empty where a figure is missing. Other forms give nothing. With chi2, a last column
// χ²/ν (chi2_reduced in CSV), as an exploration with sigma weights shows it.
QString ExplorationAs(const std::vector<IndexExplorer01::TRow>& rows, TForm form,
                      bool chi2 = false);

// The shortest text with "." that reads back to the same double ("0.1", "1e-05").
QString ShortestText(double value);
// A field of a CSV record: quoted, with its quotes doubled, when it holds a comma, a quote or a
// line break.
QString CsvField(const QString& text);
// A value without error for LaTeX: "1.5", "1.2\cdot 10^{-5}".
QString LatexNumber(const QString& shortest);

}  // namespace ResultTables01
