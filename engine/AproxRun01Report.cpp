// The journal block of a fit report: what a lab quotes of a series besides its coefficients.

#include <QStringList>
#include <cmath>

#include "common/NumberText.h"
#include "common/QuotedValue.h"
#include "common/Regional.h"
#include "engine/AproxRun01.h"

namespace AproxRun01 {

namespace {

using Common::NumberToText;
using Common::TJournalLineKind;
using FitReport01::TFigure;
using FitReport01::TUndefined;

// FitReportLines writes this line first and ReportEnd last, with no return between them, so the
// block it gives is always closed.
const QString ReportHead = QStringLiteral("ПОКАЗАТЕЛИ ПОДГОНКИ РЯДА К ТАБЛИЧНОЙ ФУНКЦИИ");
const QString ReportEnd = QStringLiteral("ПОКАЗАТЕЛИ ПОДГОНКИ РАССЧИТАНЫ");
// Also the text for any least-squares weights that are neither Sigma nor Equal, since
// FitReportLines picks it as the remaining case.
const QString HalfAtEndsText =
    QStringLiteral(" Веса точек: 1/2 у первой и последней точек, 1 у остальных");
const QString FourierWeightsText = QStringLiteral(" Веса точек: равные (ряд Фурье)");
const QString FourierErrorsText = QStringLiteral(
    " Стандартные ошибки коэффициентов не вычисляются: коэффициенты ряда Фурье - интегралы по "
    "таблице (формула трапеций), а не решение задачи наименьших квадратов.");

// "name = value", or "name: не определено (why)".
QString FigureLine(const QString& name, const TFigure& figure) {
    // Value is read only behind Defined(); an undefined figure shows its reason instead, so a
    // meaningless number cannot reach the journal.
    if (figure.Defined()) return name + QStringLiteral(" = ") + NumberToText(figure.Value);
    return name + QStringLiteral(": не определено (") + UndefinedReason(figure.Undefined) +
           QLatin1Char(')');
}

// The line stops at the first thing that does not exist: the value alone with a reason, then the
// value with its standard error and a reason for the interval, then all of it. The value itself is
// printed in every case.
QString CoefficientLine(std::size_t k, const FitReport01::TCoefficient& c) {
    QString line = QStringLiteral(" A") + QString::number(k) + QStringLiteral(" = ") +
                   NumberToText(c.Value);
    if (!c.StandardError.Defined()) {
        return line + QStringLiteral("   стандартная ошибка не определена (") +
               UndefinedReason(c.StandardError.Undefined) + QLatin1Char(')');
    }
    line += QStringLiteral(" ± ") + NumberToText(c.StandardError.Value);
    if (!c.Lower.Defined() || !c.Upper.Defined()) {
        // One reason is enough for the whole interval. That of the lower bound comes first; that
        // of the upper bound is taken only when the lower one exists.
        const TUndefined why = c.Lower.Defined() ? c.Upper.Undefined : c.Lower.Undefined;
        return line + QStringLiteral("   95 %: не определен (") + UndefinedReason(why) +
               QLatin1Char(')');
    }
    return line + QStringLiteral("   95 %: от ") + NumberToText(c.Lower.Value) +
           QStringLiteral(" до ") + NumberToText(c.Upper.Value);
}

// The correlation matrix as rows of tab-separated cells below a row of the coefficients'
// names; one line when no entry exists.
void AddCorrelation(const FitReport01::TFitReport& report, Common::TJournalLines& lines) {
    // Correlation is read row by row as a p by p matrix, entry (j, k) at j * p + k: with p = 3,
    // row 1 and column 2 are at index 5. Its size is not checked here, so a matrix with a defined
    // entry must hold all p * p of them.
    const std::size_t p = report.Coefficients.size();
    const auto add = [&](const QString& text) { lines.push_back({TJournalLineKind::Result, text}); };
    bool any = false;
    for (const TFigure& entry : report.Correlation) any = any || entry.Defined();
    if (!any) {
        // An empty matrix has no entry to take a reason from, so it counts as not assessed; the
        // test also guards the access to entry 0. Otherwise the reason of the first entry speaks
        // for the whole matrix.
        const TUndefined why =
            report.Correlation.empty() ? TUndefined::NotAssessed : report.Correlation[0].Undefined;
        add(QStringLiteral("КОРРЕЛЯЦИОННАЯ МАТРИЦА КОЭФФИЦИЕНТОВ: не определена (") +
            UndefinedReason(why) + QLatin1Char(')'));
        return;
    }
    add(QStringLiteral("КОРРЕЛЯЦИОННАЯ МАТРИЦА КОЭФФИЦИЕНТОВ:"));
    QStringList names;
    for (std::size_t k = 0; k < p; ++k) names.append(QStringLiteral("A") + QString::number(k));
    // The leading tab leaves the corner cell empty, so each name stands above its column: for p =
    // 2 the header is an empty cell, A0, A1, and the next row is A0 and two values.
    add(QLatin1Char('\t') + names.join(QLatin1Char('\t')));
    for (std::size_t j = 0; j < p; ++j) {
        QStringList cells{names[static_cast<qsizetype>(j)]};
        for (std::size_t k = 0; k < p; ++k) {
            const TFigure& entry = report.Correlation[j * p + k];
            // An undefined entry still fills its cell; leaving it out would shift the rest of the
            // row under the wrong names.
            cells.append(entry.Defined() ? NumberToText(entry.Value)
                                         : QStringLiteral("не определен"));
        }
        add(cells.join(QLatin1Char('\t')));
    }
}

// How the sigma are read, and the factor sqrt(chi^2 / nu) the other reading would apply to the
// standard errors.
QString SigmaScaleLine(const FitReport01::TFitReport& report) {
    const TFigure& reduced = report.Chi2Reduced;
    // The root is taken only of a defined figure. One factor serves both readings: with χ²/ν =
    // 2.25 it is 1.5, by which scaled errors are divided to get the absolute ones, and absolute
    // errors multiplied to get the scaled ones.
    const QString factor =
        reduced.Defined() ? QStringLiteral("√(χ²/ν) = ") + NumberToText(std::sqrt(reduced.Value))
                          : QStringLiteral("√(χ²/ν) не определен (") +
                                UndefinedReason(reduced.Undefined) + QLatin1Char(')');
    if (report.SigmaScale == PointSigma01::TSigmaScale::Scaled) {
        return QStringLiteral(" Погрешности σ: масштабированы на √(χ²/ν), интервалы по "
                              "распределению Стьюдента; абсолютные σ дали бы стандартные ошибки, "
                              "деленные на ") +
               factor;
    }
    return QStringLiteral(" Погрешности σ: абсолютные, интервалы по нормальному распределению; "
                          "масштабирование умножило бы стандартные ошибки на ") +
           factor;
}

}  // namespace

QString QuotedCoefficient(const FitReport01::TCoefficient& coefficient, QChar separator,
                          Common::TPowerForm form) {
    // An empty string tells FitReportLines to write no quotation for this coefficient. Only an
    // undefined error is handled here; a defined one, even 0, goes on to QuoteValue.
    if (!coefficient.StandardError.Defined()) return QString();
    return Common::QuoteValue(coefficient.Value, coefficient.StandardError.Value, separator, form);
}

QString EqualWeightsName() {
    return QStringLiteral("равные (вес каждой точки 1)");
}

QString SigmaWeightsName() {
    return QStringLiteral("по погрешностям (1/σ²)");
}

QString SolutionName(AproxAccuracy01::TSolution solution) {
    // Any solution other than Accurate gets the name of the normal equations, so a new enumerator
    // needs its own branch here.
    return solution == AproxAccuracy01::TSolution::Accurate
               ? QStringLiteral("точное (QR-разложение)")
               : QStringLiteral("система нормальных уравнений");
}

// The texts are fragments that the callers put in parentheses. The switch has no default, which
// lets a compiler warn about an enumerator without a text; None gives an empty string.
QString UndefinedReason(TUndefined reason) {
    switch (reason) {
        case TUndefined::NoDegreesOfFreedom:
            // N - p divides the residual sum in the variance estimate: 4 points and 4 parameters
            // leave 0, and nothing to estimate the scatter from.
            return QStringLiteral("точек не больше, чем параметров ряда: N <= p");
        case TUndefined::ExactFit:
            return QStringLiteral("ряд проходит через все точки: RSS = 0");
        case TUndefined::ConstantY:
            // The spread of Y about its mean is then 0, and R^2 would divide by it.
            return QStringLiteral("все Y таблицы равны");
        case TUndefined::NotAssessed:
            return QStringLiteral("задача наименьших квадратов вырождена");
        case TUndefined::BeyondRange:
            return QStringLiteral("значение вне диапазона чисел");
        case TUndefined::NotApplicable:
            return QStringLiteral("не применяется к этому методу");
        case TUndefined::FullLeverage:
            return QStringLiteral("одна точка целиком определяет подгонку");
        case TUndefined::None:
            break;
    }
    return QString();
}

// The solution is named only for least squares; for a Fourier series the argument is ignored, and
// a fixed sentence replaces the coefficient section.
Common::TJournalLines FitReportLines(const FitReport01::TFitReport& report,
                                     const QString& series, AproxAccuracy01::TSolution solution) {
    Common::TJournalLines lines;
    const auto add = [&](const QString& text) { lines.push_back({TJournalLineKind::Result, text}); };
    const bool leastSquares = report.LeastSquares;
    lines.push_back({TJournalLineKind::Head, ReportHead});
    add(QStringLiteral(" Ряд: ") + series);
    const bool sigma = report.Weights == LeastSquares01::TWeights::Sigma;
    if (leastSquares) {
        if (sigma) {
            add(QStringLiteral(" Веса точек: ") + SigmaWeightsName());
        } else {
            add(report.Weights == LeastSquares01::TWeights::Equal
                    ? QStringLiteral(" Веса точек: ") + EqualWeightsName()
                    : HalfAtEndsText);
        }
        add(QStringLiteral(" Решение: ") + SolutionName(solution));
        // Only sigma weights have two readings, so other weights get no such line.
        if (sigma) add(SigmaScaleLine(report));
    } else {
        add(FourierWeightsText);
    }
    add(QStringLiteral(" Число точек N = ") + QString::number(report.Points) +
        QStringLiteral(", параметров ряда p = ") + QString::number(report.Parameters) +
        QStringLiteral(", степеней свободы N - p = ") + QString::number(report.DegreesOfFreedom));

    if (leastSquares) {
        const TFigure& t = report.Quantile;
        // The letter must match the distribution behind the intervals: normal for absolute sigma,
        // Student's in the other cases. The difference matters for few points: at 95 % z is about
        // 1.960, while t with 5 degrees of freedom is about 2.571.
        const QString q = sigma && report.SigmaScale == PointSigma01::TSigmaScale::Absolute
                              ? QStringLiteral("z")
                              : QStringLiteral("t");
        add(QStringLiteral("КОЭФФИЦИЕНТЫ ± СТАНДАРТНАЯ ОШИБКА, 95 %-НЫЙ ДОВЕРИТЕЛЬНЫЙ ИНТЕРВАЛ (") +
            (t.Defined() ? q + QStringLiteral(" = ") + NumberToText(t.Value)
                         : q + QStringLiteral(" не определено")) +
            QStringLiteral("):"));
        for (std::size_t k = 0; k < report.Coefficients.size(); ++k) {
            add(CoefficientLine(k, report.Coefficients[k]));
        }
        // A second pass keeps the rounded quotations together below the full values. Coefficients
        // without a quotation are skipped but k still counts them, so the numbers may have gaps.
        for (std::size_t k = 0; k < report.Coefficients.size(); ++k) {
            const QString quoted = QuotedCoefficient(
                report.Coefficients[k], Common::DecimalSeparator(), Common::TPowerForm::Caret);
            if (!quoted.isEmpty()) {
                add(QStringLiteral(" Для отчета: A") + QString::number(k) + QStringLiteral(" = ") +
                    quoted);
            }
        }
        AddCorrelation(report, lines);
    } else {
        add(FourierErrorsText);
    }

    const FitReport01::TGoodness& g = report.Goodness;
    add(QStringLiteral("КАЧЕСТВО ПОДГОНКИ:"));
    add(FigureLine(QStringLiteral(" Остаточное стандартное отклонение s"), g.ResidualSd));
    // Half weights at the ends make the sum a weighted one too: residuals 2, 1, 2 give 2 + 1 + 2 =
    // 5 instead of 9. Only equal weights get the plain name.
    add(FigureLine(report.Weights != LeastSquares01::TWeights::Equal
                       ? QStringLiteral(" Взвешенная сумма квадратов остатков RSS")
                       : QStringLiteral(" Сумма квадратов остатков RSS"),
                   report.Rss));
    // Chi-squared measures residuals in units of sigma, so these figures are written only when
    // sigma were the weights.
    if (sigma) {
        add(FigureLine(QStringLiteral(" Хи-квадрат χ² = Σ(r/σ)²"), report.Chi2));
        add(FigureLine(QStringLiteral(" Приведенный хи-квадрат χ²/ν"), report.Chi2Reduced));
        add(FigureLine(QStringLiteral(" Вероятность P(χ²_ν ≥ χ²)"), report.Chi2P));
    }
    add(FigureLine(QStringLiteral(" Коэффициент детерминации R^2"), g.R2));
    add(FigureLine(QStringLiteral(" Скорректированный R^2"), g.R2Adjusted));
    add(FigureLine(QStringLiteral(" Информационный критерий Акаике AIC"), g.Aic));
    add(FigureLine(QStringLiteral(" Байесовский информационный критерий BIC"), g.Bic));
    lines.push_back({TJournalLineKind::End, ReportEnd});
    return lines;
}

}  // namespace AproxRun01
