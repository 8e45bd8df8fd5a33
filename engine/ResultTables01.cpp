/*
 * Gathers the coefficients of a fit, with its goodness figures when a report exists, into one
 * table and writes that table as tab-separated text, CSV, LaTeX or Markdown. TableOf builds the
 * rows, AddDerived can append further values, and Format then hands the table to one writer. Each
 * row carries its own key, plain label and LaTeX label, so the writers need not know the fitting
 * method. ExplorationAs is a separate path that writes rows of the index exploration directly,
 * sharing the shortest-number helper.
 */
#include "engine/ResultTables01.h"

#include <QStringList>
#include <charconv>
#include <cmath>

#include "common/NumberText.h"
#include "common/QuotedValue.h"
#include "engine/AproxExplore01.h"

namespace ResultTables01 {

namespace {

using FitReport01::TFigure;

// Letter A with k = 10 gives the key and plain label A10 and the LaTeX label A_{10}; without the
// braces LaTeX would lower the 1 alone.
TRow CoefficientRow(QChar letter, std::size_t k, double value, TFigure error) {
    const QString index = QString::number(k);
    return {letter + index, letter + index, letter + QStringLiteral("_{") + index + '}', value,
            error};
}

// The 0.0 is a filler: the writers ask Defined() before they read an error's value.
const TFigure NoError{0.0, FitReport01::TUndefined::NotApplicable};

// A goodness figure to six significant digits, for the tables a reader reads.
QString ShortFigure(double value) {
    // 0.98765432 becomes 0.987654, and 1234567 becomes 1.23457e+06, which is why the LaTeX writer
    // passes the result through LatexNumber.
    return QString::number(value, 'g', 6);
}

// Prefers the value quoted with its error, already in the requested power notation. Without a
// defined error, or when QuoteValue returns an empty text, it falls back to the shortest digits,
// which need converting for LaTeX.
QString QuotedOrValue(const TRow& row, Common::TPowerForm form) {
    if (row.Error.Defined()) {
        const QString quoted =
            Common::QuoteValue(row.Value, row.Error.Value, QLatin1Char('.'), form);
        if (!quoted.isEmpty()) return quoted;
    }
    const QString value = ShortestText(row.Value);
    return form == Common::TPowerForm::Latex ? LatexNumber(value) : value;
}

QString TextForm(const TTable& table) {
    QStringList lines;
    lines.append(QStringLiteral("\tЗначение\tСтандартная ошибка"));
    for (const TRow& row : table.Values) {
        // An undefined error leaves its cell empty but keeps the tab before it, so every line has
        // three columns; the goodness lines end in a tab for the same reason.
        lines.append(row.Plain + '\t' + Common::NumberToText(row.Value) + '\t' +
                     (row.Error.Defined() ? Common::NumberToText(row.Error.Value) : QString()));
    }
    for (const TRow& row : table.Goodness) {
        lines.append(row.Plain + '\t' + Common::NumberToText(row.Value) + '\t');
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString CsvForm(const TTable& table) {
    QString text = QStringLiteral("name,value,standard_error,quoted\r\n");
    // Both groups share one header; goodness rows made by TableOf have no error, so their last two
    // fields stay empty.
    for (const std::vector<TRow>* rows : {&table.Values, &table.Goodness}) {
        for (const TRow& row : *rows) {
            const QString quoted =
                row.Error.Defined()
                    ? Common::QuoteValue(row.Value, row.Error.Value, QLatin1Char('.'),
                                         Common::TPowerForm::Exponent)
                    : QString();
            // The numbers go in unquoted because ShortestText writes a decimal point and never a
            // comma; the key can be a caller's name, so it passes through CsvField.
            text += CsvField(row.Key) + ',' + ShortestText(row.Value) + ',' +
                    (row.Error.Defined() ? ShortestText(row.Error.Value) : QString()) + ',' +
                    CsvField(quoted) + QStringLiteral("\r\n");
        }
    }
    return text;
}

QString LatexForm(const TTable& table) {
    // The title lands in a LaTeX comment, so it must stay on one line or its remainder would be
    // typeset.
    QString text =
        QStringLiteral("% %1\n\\begin{tabular}{ll}\n\\hline\n & Значение \\\\\n\\hline\n")
            .arg(table.Title);
    for (const TRow& row : table.Values) {
        // Label and value are each set in math mode, so row.Latex must be valid there and must not
        // bring its own dollar signs.
        text += QLatin1Char('$') + row.Latex + QStringLiteral("$ & $") +
                QuotedOrValue(row, Common::TPowerForm::Latex) + QStringLiteral("$ \\\\\n");
    }
    // The rule separates the two groups; drawn without goodness rows it would double the closing
    // one.
    if (!table.Goodness.empty()) text += QStringLiteral("\\hline\n");
    for (const TRow& row : table.Goodness) {
        text += QLatin1Char('$') + row.Latex + QStringLiteral("$ & $") +
                LatexNumber(ShortFigure(row.Value)) + QStringLiteral("$ \\\\\n");
    }
    return text + QStringLiteral("\\hline\n\\end{tabular}\n");
}

QString MarkdownForm(const TTable& table) {
    QString text = QStringLiteral("**%1**\n\n| | Значение |\n|---|---|\n").arg(table.Title);
    for (const TRow& row : table.Values) {
        text += QStringLiteral("| ") + row.Plain + QStringLiteral(" | ") +
                QuotedOrValue(row, Common::TPowerForm::Exponent) + QStringLiteral(" |\n");
    }
    for (const TRow& row : table.Goodness) {
        text += QStringLiteral("| ") + row.Plain + QStringLiteral(" | ") + ShortFigure(row.Value) +
                QStringLiteral(" |\n");
    }
    return text;
}

}  // namespace

// The method decides which list is read: coeffs for least squares, terms otherwise; the other one
// is ignored. The legend takes a number of terms, so highest index 3 is passed as 4.
TTable TableOf(AproxMethods01::TMethod method, std::size_t highestIndex,
               const std::vector<double>& coeffs, const std::vector<Common::TFourierTerm>& terms,
               const FitReport01::TFitReport* report) {
    TTable table;
    table.Title = AproxRun01::SeriesLegend(method, highestIndex + 1);
    if (AproxMethods01::IsLeastSquares(method)) {
        for (std::size_t k = 0; k < coeffs.size(); ++k) {
            // A report may be absent or cover fewer coefficients than the series has; those beyond
            // it get NoError instead of an out-of-range read.
            const bool known = report != nullptr && k < report->Coefficients.size();
            table.Values.push_back(
                CoefficientRow(QLatin1Char('A'), k, coeffs[k],
                               known ? report->Coefficients[k].StandardError : NoError));
        }
    } else {
        for (std::size_t k = 0; k < terms.size(); ++k) {
            // The term at k = 0 contributes B0 alone, so three terms give the rows B0, A1, B1, A2,
            // B2.
            if (k > 0)
                table.Values.push_back(CoefficientRow(QLatin1Char('A'), k, terms[k].An, NoError));
            table.Values.push_back(CoefficientRow(QLatin1Char('B'), k, terms[k].Bn, NoError));
        }
    }
    if (report != nullptr) {
        const FitReport01::TGoodness& g = report->Goodness;
        // Figure refers into the report, which outlives this local list; the values are copied
        // into the table below.
        const struct {
            const char* Key;
            const char* Plain;
            const char* Latex;
            const TFigure& Figure;
        } figures[] = {
            {"residual_sd", "s", "s", g.ResidualSd},
            {"r2", "R²", "R^2", g.R2},
            {"r2_adjusted", "R² испр.", "R^2_{\\text{испр}}", g.R2Adjusted},
            {"aic", "AIC", "\\mathrm{AIC}", g.Aic},
            {"bic", "BIC", "\\mathrm{BIC}", g.Bic},
        };
        for (const auto& f : figures) {
            // An undefined figure gets no row at all, so readers should look rows up by Key, not
            // by position.
            if (!f.Figure.Defined()) continue;
            table.Goodness.push_back({QString::fromUtf8(f.Key), QString::fromUtf8(f.Plain),
                                      QString::fromUtf8(f.Latex), f.Figure.Value, NoError});
        }
    }
    return table;
}

TTable TableOf(const AproxRun01::TRunResult& run) {
    if (!run.HasSeries) return {};
    // The report is passed only for a run marked Completed that has a Fit; otherwise the series is
    // still tabulated, without errors or goodness figures. The pointer is borrowed from run for
    // the duration of the call.
    return TableOf(run.Method, static_cast<std::size_t>(run.Index),
                   run.Outcome.LeastSquares.Coeffs, run.Outcome.Fourier.Terms,
                   run.Completed && run.Outcome.Fit ? &*run.Outcome.Fit : nullptr);
}

// A failed quantity leaves the table unchanged. A good one joins Values, so it is written after
// the coefficients and before the goodness rows, with the one name serving as key and both labels.
void AddDerived(TTable& table, const QString& name, const DerivedQuantity01::TDerived& derived) {
    if (!derived.Ok()) return;
    table.Values.push_back({name, name, name, derived.Value, derived.StandardError});
}

QString Format(const TTable& table, TForm form) {
    switch (form) {
        case TForm::Text:
            return TextForm(table);
        case TForm::Csv:
            return CsvForm(table);
        case TForm::Latex:
            return LatexForm(table);
        case TForm::Markdown:
            return MarkdownForm(table);
    }
    // Reached only by a form value outside the four cases.
    return QString();
}

QString ExplorationAs(const std::vector<IndexExplorer01::TRow>& rows, TForm form, bool chi2) {
    using AproxExplore01::TColumn;
    // The order must follow the values of TColumn, since one number c picks both the key and the
    // column. chi2_reduced stands last so that the loops can drop it by stopping one column
    // earlier.
    static const char* const Keys[AproxExplore01::ColumnCount + 1] = {
        "index", "max_error", "rms",    "r2_adjusted", "aic",
        "bic",   "loo_rms",   "digits", "chi2_reduced"};
    // The exploration has no LaTeX or Markdown form; asking for one gives an empty text.
    if (form != TForm::Text && form != TForm::Csv) return QString();
    const bool csv = form == TForm::Csv;
    const QString end = csv ? QStringLiteral("\r\n") : QStringLiteral("\n");
    const int columns = AproxExplore01::ColumnCount + (chi2 ? 1 : 0);
    QStringList cells;
    for (int c = 0; c < columns; ++c) {
        cells.append(csv ? QString::fromLatin1(Keys[c])
                         : AproxExplore01::ColumnTitle(static_cast<TColumn>(c)));
    }
    // The CSV cells are joined without CsvField because these keys and the shortest numbers
    // contain no comma, quote or line break.
    QString text = cells.join(csv ? QLatin1Char(',') : QLatin1Char('\t')) + end;
    for (const IndexExplorer01::TRow& row : rows) {
        cells.clear();
        for (int c = 0; c < columns; ++c) {
            const auto column = static_cast<TColumn>(c);
            if (!csv) {
                cells.append(AproxExplore01::CellText(row, column, 15));
            } else if (const std::optional<double> figure = AproxExplore01::FigureOf(row, column)) {
                cells.append(ShortestText(*figure));
            } else {
                // A missing figure still takes its cell, or later figures would slide under the
                // wrong heading.
                cells.append(QString());
            }
        }
        text += cells.join(csv ? QLatin1Char(',') : QLatin1Char('\t')) + end;
    }
    return text;
}

QString ShortestText(double value) {
    char buffer[64];
    // Without a format or precision, to_chars writes the fewest digits that read back as the same
    // double, whatever the locale: 0.1 stays 0.1. At most 24 characters are needed, so the buffer
    // cannot run out; no terminator is written, hence the explicit length below.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, written.ptr - buffer);
}

QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    // Inner quotes are doubled before the field is wrapped: a"b,c becomes "a""b,c". The
    // replacement works on a copy because it changes the string in place.
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString LatexNumber(const QString& shortest) {
    const qsizetype e = shortest.indexOf(QLatin1Char('e'));
    if (e < 0) return shortest;
    // Converting the exponent to an integer drops its plus sign and leading zeros: 1.5e-07 gets
    // the power -7, and 1.23457e+06 the power 6.
    return shortest.left(e) + QStringLiteral("\\cdot 10^{") +
           QString::number(shortest.mid(e + 1).toInt()) + QLatin1Char('}');
}

}  // namespace ResultTables01
