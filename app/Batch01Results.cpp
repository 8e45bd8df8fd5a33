// What the batch mode prints of a run besides the journal and JSON: the derived quantities, the
// CSV records and the LaTeX and Markdown tables.

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "app/Batch01.h"
#include "engine/ResultTables01.h"
#include "workspace/MainData.h"

namespace Batch01 {

namespace {

using ResultTables01::CsvField;
using ResultTables01::ShortestText;

// The pointer leads into the report itself, so it holds only while the report lives and its
// outcome is left as it is. It is null when the file did not run, the run did not complete or it
// has no fit.
const FitReport01::TFitReport* CompletedFit(const TFileReport& report) {
    const AproxRun01::TRunResult& run = report.Run;
    return report.Ran && run.Completed && run.Outcome.Fit ? &*run.Outcome.Fit : nullptr;
}

// MethodRow must be the row of an existing method, since the result of MethodAt is dereferenced at
// once.
bool LeastSquaresCommand(const TBatchCommand& command) {
    return AproxMethods01::IsLeastSquares(*AproxMethods01::MethodAt(command.MethodRow));
}

// The highest index of the CSV's coefficient columns.
int CsvHighestIndex(const TBatchCommand& command) {
    // A least-squares command with a larger index gets columns only up to MaxLeastSquaresIndex.
    // The header and the records both take their limit here, so they agree on the number of
    // columns.
    return LeastSquaresCommand(command) ? std::min(command.Index, AproxRun01::MaxLeastSquaresIndex)
                                        : command.Index;
}

// CsvRecord writes its figures in this order, and its count of empty cells is the length of this
// list; a key added here needs its figure added there.
const char* const GoodnessKeys[] = {"r2", "r2_adjusted", "residual_sd", "aic", "bic"};
const char* const SigmaKeys[] = {"chi2", "chi2_reduced"};

// With σ weights the records also give χ² and χ²/ν.
bool SigmaCommand(const TBatchCommand& command) {
    return LeastSquaresCommand(command) &&
           command.Options.Weights == LeastSquares01::TWeights::Sigma;
}

// An undefined figure gives an empty text, so its CSV cell stays in place but blank.
QString FigureText(const FitReport01::TFigure& figure) {
    return figure.Defined() ? ShortestText(figure.Value) : QString();
}

// For the file a.txt the title is "a.txt: legend", or just "a.txt" when the legend is empty.
QString TableTitle(const TFileReport& report, const QString& legend) {
    return report.File + (legend.isEmpty() ? QString() : QStringLiteral(": ") + legend);
}

}  // namespace

// Puts one entry in report.Derived for each request, failures included and in the order of the
// command. DerivedJson, CsvRecord and ResultTableText pair requests and results by position, so
// this has to run before them. A second call replaces the entries but adds its journal lines
// again.
void DeriveQuantities(const TBatchCommand& command, TFileReport& report) {
    report.Derived.clear();
    const FitReport01::TFitReport* fit = CompletedFit(report);
    for (const TDerivedRequest& request : command.Derived) {
        // Without a completed fit the expression is still evaluated, with nothing to refer to, so
        // that the request keeps its place in the list.
        DerivedQuantity01::TDerived derived =
            fit != nullptr ? DerivedQuantity01::DeriveFromReport(request.Expression, *fit)
                           : DerivedQuantity01::Derive(request.Expression, {}, {}, {});
        if (derived.Ok()) {
            const Common::TJournalLines lines =
                DerivedQuantity01::DerivedLines(request.Name, request.Expression, derived);
            report.Journal.insert(report.Journal.end(), lines.begin(), lines.end());
        } else if (report.Ran) {
            // A file that did not run gets no note here; the message stays in the entry and
            // reaches the JSON as its error.
            Note(report, QStringLiteral("производная величина ") + request.Name +
                             QStringLiteral(": ") + derived.Message);
        }
        // The move comes last because the branches above still read the result.
        report.Derived.push_back(std::move(derived));
    }
}

// Gives one object per request with the same keys in each; whatever could not be computed is null,
// so a reader need not test for missing keys.
QJsonArray DerivedJson(const TBatchCommand& command, const TFileReport& report) {
    QJsonArray list;
    for (std::size_t i = 0; i < command.Derived.size(); ++i) {
        const TDerivedRequest& request = command.Derived[i];
        // When the report has fewer results than the command has requests, the remaining objects
        // keep name and expression, and their other values, the error too, are null.
        const DerivedQuantity01::TDerived* derived =
            i < report.Derived.size() ? &report.Derived[i] : nullptr;
        const bool ok = derived != nullptr && derived->Ok();
        const QString quoted = ok ? DerivedQuantity01::QuotedDerived(*derived, QLatin1Char('.'),
                                                                     Common::TPowerForm::Exponent)
                                  : QString();
        list.append(QJsonObject{
            {QStringLiteral("name"), request.Name},
            {QStringLiteral("expression"), request.Expression},
            {QStringLiteral("value"), ok ? QJsonValue(derived->Value) : QJsonValue()},
            {QStringLiteral("standard_error"), ok && derived->StandardError.Defined()
                                                   ? QJsonValue(derived->StandardError.Value)
                                                   : QJsonValue()},
            {QStringLiteral("quoted"), quoted.isEmpty() ? QJsonValue() : QJsonValue(quoted)},
            {QStringLiteral("error"),
             derived != nullptr && !ok ? QJsonValue(derived->Message) : QJsonValue()},
        });
    }
    return list;
}

// Builds the header in the very order in which CsvRecord fills its cells; a change in one must be
// made in the other. With index 2 the coefficient columns are A0,A0_se,A1,A1_se,A2,A2_se for least
// squares and B0,A1,B1,A2,B2 otherwise.
QString CsvHeader(const TBatchCommand& command) {
    QStringList names{QStringLiteral("file"), QStringLiteral("method"), QStringLiteral("index"),
                      QStringLiteral("points")};
    const int n = CsvHighestIndex(command);
    for (int k = 0; k <= n; ++k) {
        if (LeastSquaresCommand(command)) {
            names << QStringLiteral("A%1").arg(k) << QStringLiteral("A%1_se").arg(k);
        } else {
            if (k > 0) names << QStringLiteral("A%1").arg(k);
            names << QStringLiteral("B%1").arg(k);
        }
    }
    for (const char* key : GoodnessKeys) names << QString::fromLatin1(key);
    if (SigmaCommand(command)) {
        for (const char* key : SigmaKeys) names << QString::fromLatin1(key);
    }
    for (const TDerivedRequest& request : command.Derived) {
        // These names come from the command, so they go through CsvField, while the fixed names
        // need no quoting.
        names << CsvField(request.Name) << CsvField(request.Name + QStringLiteral("_se"));
    }
    names << QStringLiteral("status");
    return names.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// The number of cells depends on the command alone, never on how the run went, so records of
// failed files line up with the rest. Least squares with index 2, no sigma weights and no derived
// quantities gives 4 + 6 + 5 + 1 = 16 cells.
QString CsvRecord(const TBatchCommand& command, const TFileReport& report) {
    const AproxRun01::TRunResult& run = report.Run;
    QStringList cells{CsvField(report.File), CsvField(command.MethodName),
                      QString::number(report.Ran ? run.Index : command.Index),
                      QString::number(report.Points)};
    // Coefficients need only a series, whereas errors and goodness figures need a completed fit,
    // so a record may hold the former without the latter.
    const bool series = report.Ran && run.HasSeries;
    const FitReport01::TFitReport* fit = CompletedFit(report);
    const int n = CsvHighestIndex(command);
    for (int k = 0; k <= n; ++k) {
        const auto at = static_cast<std::size_t>(k);
        if (LeastSquaresCommand(command)) {
            const std::vector<double>& coeffs = run.Outcome.LeastSquares.Coeffs;
            // A run with fewer coefficients than the columns of the command leaves the cells past
            // its last one empty.
            const bool has = series && at < coeffs.size();
            cells << (has ? ShortestText(coeffs[at]) : QString());
            cells << (has && fit != nullptr && at < fit->Coefficients.size()
                          ? FigureText(fit->Coefficients[at].StandardError)
                          : QString());
        } else {
            const std::vector<Common::TFourierTerm>& terms = run.Outcome.Fourier.Terms;
            const bool has = series && at < terms.size();
            if (k > 0) cells << (has ? ShortestText(terms[at].An) : QString());
            cells << (has ? ShortestText(terms[at].Bn) : QString());
        }
    }
    if (fit != nullptr) {
        const FitReport01::TGoodness& g = fit->Goodness;
        // The same order as GoodnessKeys.
        for (const FitReport01::TFigure* figure :
             {&g.R2, &g.R2Adjusted, &g.ResidualSd, &g.Aic, &g.Bic}) {
            cells << FigureText(*figure);
        }
    } else {
        for (std::size_t i = 0; i < std::size(GoodnessKeys); ++i) cells << QString();
    }
    if (SigmaCommand(command)) {
        cells << (fit != nullptr ? FigureText(fit->Chi2) : QString());
        cells << (fit != nullptr ? FigureText(fit->Chi2Reduced) : QString());
    }
    for (std::size_t i = 0; i < command.Derived.size(); ++i) {
        const bool ok = i < report.Derived.size() && report.Derived[i].Ok();
        cells << (ok ? ShortestText(report.Derived[i].Value) : QString());
        cells << (ok ? FigureText(report.Derived[i].StandardError) : QString());
    }
    cells << QString::number(report.Status);
    return cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

// A report without a series still gives a short text, a LaTeX comment line or a bold Markdown
// line, so that the file is not silently absent from the output.
QString ResultTableText(const TBatchCommand& command, const TFileReport& report) {
    const bool latex = command.Format == TFormat::Latex;
    if (!report.Ran || !report.Run.HasSeries) {
        const QString title =
            TableTitle(report, QString()) + QStringLiteral(": аппроксимация не выполнена");
        return latex ? QStringLiteral("% ") + title + QStringLiteral("\n\n")
                     : QStringLiteral("**") + title + QStringLiteral("**\n\n");
    }
    ResultTables01::TTable table = ResultTables01::TableOf(report.Run);
    table.Title = TableTitle(report, table.Title);
    // Stops at the shorter list, so a request without a result adds no row.
    for (std::size_t i = 0; i < command.Derived.size() && i < report.Derived.size(); ++i) {
        ResultTables01::AddDerived(table, command.Derived[i].Name, report.Derived[i]);
    }
    return ResultTables01::Format(
               table, latex ? ResultTables01::TForm::Latex : ResultTables01::TForm::Markdown) +
           QLatin1Char('\n');
}

}  // namespace Batch01
