/*
 * Evaluates a formula written over the coefficients of a fitted series and carries their errors
 * through to the result. DeriveFromReport takes coefficients, covariance and quantile out of a
 * report and hands them to Derive, which checks the names, evaluates, then shifts one coefficient
 * at a time to get the gradient for the error. The parser reads the coefficients through pointers
 * into Derive's local copy, so writing to that copy and evaluating again is all a shift takes. Bad
 * formulas come back as a TDerived with a fault and a message. The other functions split a named
 * formula and format the outcome.
 */
#include "engine/DerivedQuantity01.h"

#include <muParser.h>

#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/NumberText.h"
#include "common/Regional.h"
#include "engine/AproxRun01.h"

namespace DerivedQuantity01 {

namespace {

using FitReport01::FigureOf;
using FitReport01::TFigure;
using FitReport01::TUndefined;

// %1 is the highest coefficient index, p - 1, filled in by Derive: a series of 3 coefficients
// shows "A0 … A2".
const QString AllowedText = QStringLiteral(
    "допустимы коэффициенты ряда A0 … A%1, pi, функции sqrt, ln, exp, sin, cos и "
    "знаки + - * / ^");

// Raised by the division when its divisor is 0; muparser lets it pass through its evaluation.
struct EDivisionByZero {};

double Add(double a, double b) {
    return a + b;
}
double Subtract(double a, double b) {
    return a - b;
}
double Multiply(double a, double b) {
    return a * b;
}
double Divide(double a, double b) {
    // Throwing here catches a zero divisor even where the final value would look finite: 1/(1/A1)
    // at A1 = 0 would otherwise give 1/inf = 0 and pass the isfinite check.
    if (b == 0.0) throw EDivisionByZero{};
    return a / b;
}
double Power(double a, double b) {
    // A negative base with a fractional power gives NaN and 0^-1 gives infinity; neither throws,
    // so they are caught only if the final value is not finite.
    return std::pow(a, b);
}
double SquareRoot(double a) {
    return std::sqrt(a);
}
double NaturalLog(double a) {
    return std::log(a);
}
double Exponent(double a) {
    return std::exp(a);
}
double Sine(double a) {
    return std::sin(a);
}
double Cosine(double a) {
    return std::cos(a);
}

// The index k of a name "Ak" (A0, A12; no leading zeros), -1 for any other name.
int CoefficientIndex(const std::string& name) {
    // At most nine digits are accepted, so toInt cannot overflow. "A12" gives 12, while "A01" and
    // a ten-digit index give -1 and are then treated as unknown names.
    static const QRegularExpression Pattern(QStringLiteral("^A(0|[1-9][0-9]{0,8})$"));
    const QRegularExpressionMatch match = Pattern.match(QString::fromStdString(name));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Value keeps its default 0 here, so a caller must test Ok() before using it.
TDerived Failed(TFault fault, const QString& message) {
    TDerived derived;
    derived.Fault = fault;
    derived.Message = message;
    return derived;
}

// The parser of one expression over the coefficients, which it reads from `values`.
class TExpression {
public:
    // The parser keeps the addresses of the elements, so the vector must outlive this object and
    // must not be resized while it is in use.
    explicit TExpression(std::vector<double>& values) {
        // With the built-in operators on, muparser refuses to redefine + - * / ^, and would also
        // accept comparisons and assignments; an assignment such as A0=1 would write into the
        // coefficients.
        parser_.EnableBuiltInOprt(false);
        parser_.DefineOprt("+", Add, mu::prADD_SUB);
        parser_.DefineOprt("-", Subtract, mu::prADD_SUB);
        parser_.DefineOprt("*", Multiply, mu::prMUL_DIV);
        parser_.DefineOprt("/", Divide, mu::prMUL_DIV);
        // Right associativity makes 2^3^2 equal 2^9 = 512, not 8^2 = 64.
        parser_.DefineOprt("^", Power, mu::prPOW, mu::oaRIGHT);
        // Drops the functions muparser defines by default, so that only the five below can be
        // called.
        parser_.ClearFun();
        parser_.DefineFun("sqrt", SquareRoot);
        parser_.DefineFun("ln", NaturalLog);
        parser_.DefineFun("exp", Exponent);
        parser_.DefineFun("sin", Sine);
        parser_.DefineFun("cos", Cosine);
        // Drops muparser's own _pi and _e; the constant is offered under the plain name pi.
        parser_.ClearConst();
        parser_.DefineConst("pi", 3.14159265358979323846);
        for (std::size_t k = 0; k < values.size(); ++k) {
            parser_.DefineVar("A" + std::to_string(k), &values[k]);
        }
    }

    // The reference is valid only as long as this TExpression lives.
    mu::Parser& Parser() { return parser_; }

private:
    mu::Parser parser_;
};

// The parser counts bytes of the UTF-8 text from 0, while the message counts characters from 1.
// Converting the part before the error gives that count: after "§+", which is 3 bytes but 2
// characters, the error is at sign 3. The clamp keeps a position outside the text from reading
// past it.
QString SyntaxMessage(const mu::ParserError& error, const std::string& text) {
    const int bytes = std::clamp(error.GetPos(), 0, static_cast<int>(text.size()));
    const qsizetype position = QString::fromUtf8(text.data(), bytes).size() + 1;
    QString what;
    switch (error.GetCode()) {
        case mu::ecUNEXPECTED_EOF:
            what = QStringLiteral("выражение оборвано");
            break;
        case mu::ecUNEXPECTED_PARENS:
        case mu::ecMISSING_PARENS:
            what = QStringLiteral("скобки не парные");
            break;
        default: {
            const QString token = QString::fromStdString(error.GetToken()).trimmed();
            what = token.isEmpty()
                       ? QStringLiteral("недопустимая запись")
                       : QStringLiteral("недопустимая запись «") + token + QStringLiteral("»");
        }
    }
    return QStringLiteral("Ошибка в записи выражения (знак %1): ").arg(position) + what + '.';
}

// The expression at `values`; false when it has no finite value there.
bool ValueAt(mu::Parser& parser, double& value) {
    try {
        value = parser.Eval();
    } catch (const EDivisionByZero&) {
        // A shifted coefficient can land on a zero divisor even though the formula has a value at
        // the unshifted ones.
        return false;
    } catch (const mu::ParserError&) {
        return false;
    }
    return std::isfinite(value);
}

}  // namespace

std::vector<double> CovarianceOf(const FitReport01::TFitReport& report) {
    const std::size_t p = report.Coefficients.size();
    // The size check comes before any indexing below; a report whose correlation matrix does not
    // match its coefficients yields no covariance.
    if (p == 0 || report.Correlation.size() != p * p) return {};
    std::vector<double> covariance(p * p);
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t k = 0; k < p; ++k) {
            const TFigure& sj = report.Coefficients[j].StandardError;
            const TFigure& sk = report.Coefficients[k].StandardError;
            const TFigure& r = report.Correlation[j * p + k];
            // One undefined figure empties the whole result, so Derive gets either a full matrix
            // or none, and never a partly filled one.
            if (!sj.Defined() || !sk.Defined() || !r.Defined()) return {};
            // For example, errors 0.2 and 0.5 with r = -0.9 give -0.09; on the diagonal r = 1
            // leaves the squared error.
            covariance[j * p + k] = r.Value * sj.Value * sk.Value;
        }
    }
    return covariance;
}

TDerived Derive(const QString& expression, const std::vector<double>& coeffs,
                const std::vector<double>& covariance, const TFigure& t) {
    const std::size_t p = coeffs.size();
    // This must come first: p is unsigned, so p - 1 below would wrap round to a huge index for an
    // empty series.
    if (p == 0) {
        return Failed(TFault::NoCoefficients,
                      QStringLiteral("Нет коэффициентов ряда МНК: сначала выполните "
                                     "аппроксимацию методом наименьших квадратов."));
    }
    const QString allowed = AllowedText.arg(p - 1);
    // Positions in syntax messages count from the first non-blank character, because the parser is
    // given this trimmed text.
    QString written = expression.trimmed();
    written.replace(QChar(0x0410), QLatin1Char('A'));  // the Cyrillic А looks the same
    if (written.isEmpty()) return Failed(TFault::Empty, QStringLiteral("Выражение не задано."));
    const std::string text = written.toStdString();

    // The names in use, before parsing, so that a name the parser does not know is named as
    // such wherever it stands (not as the syntax error it also makes).
    static const QRegularExpression Name(QStringLiteral("(?<![0-9.\\w])[^\\W\\d]\\w*"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    // The pattern skips letters that follow a digit or a dot, so the e of 1e5 is not taken for a
    // name.
    static const QStringList Known = {QStringLiteral("pi"),  QStringLiteral("sqrt"),
                                      QStringLiteral("ln"),  QStringLiteral("exp"),
                                      QStringLiteral("sin"), QStringLiteral("cos")};
    std::vector<std::size_t> used;
    for (const QRegularExpressionMatch& match : Name.globalMatch(written)) {
        const QString name = match.captured();
        const int k = CoefficientIndex(name.toStdString());
        // With p = 3, A7 is a well-formed coefficient name but has no value in the series, so it
        // gets its own fault instead of the unknown-name one.
        if (k >= 0 && static_cast<std::size_t>(k) >= p) {
            return Failed(TFault::BeyondSeries,
                          QStringLiteral("Коэффициента A%1 нет в ряду: ряд имеет коэффициенты "
                                         "A0 … A%2.")
                              .arg(k)
                              .arg(p - 1));
        }
        if (k >= 0) {
            used.push_back(static_cast<std::size_t>(k));
        } else if (!Known.contains(name)) {
            return Failed(TFault::UnknownName, QStringLiteral("Неизвестное имя «") + name +
                                                   QStringLiteral("»: ") + allowed + '.');
        }
    }
    // A2*A2 + A0 collects 2, 2, 0 and becomes 0, 2, so each coefficient is shifted only once in
    // the gradient loop.
    std::sort(used.begin(), used.end());
    used.erase(std::unique(used.begin(), used.end()), used.end());

    // A copy, because the gradient loop overwrites it while coeffs stays the point of expansion.
    // It is declared before the parser that points into it and so outlives it.
    std::vector<double> values = coeffs;
    TExpression parsed(values);
    mu::Parser& parser = parsed.Parser();
    try {
        parser.SetExpr(text);
    } catch (const mu::ParserError& error) {
        return Failed(TFault::Syntax, SyntaxMessage(error, text));
    }

    TDerived derived;
    try {
        // muparser builds its bytecode at the first evaluation, so syntax errors surface here as
        // well as in SetExpr; both places map them to the same fault.
        derived.Value = parser.Eval();
        // A comma list such as "A0, A1" evaluates without error to its last value. The number of
        // results is known only after Eval, hence the check at this point.
        if (parser.GetNumResults() != 1) {
            return Failed(TFault::Syntax, QStringLiteral("Ошибка в записи выражения: запятая "
                                                         "делит его на несколько значений."));
        }
    } catch (const EDivisionByZero&) {
        return Failed(TFault::DivisionByZero,
                      QStringLiteral("Деление на ноль при значениях коэффициентов ряда."));
    } catch (const mu::ParserError& error) {
        return Failed(TFault::Syntax, SyntaxMessage(error, text));
    }
    if (!std::isfinite(derived.Value)) {
        return Failed(TFault::NotFinite,
                      QStringLiteral("Значение выражения не является конечным числом (корень "
                                     "отрицательного числа, логарифм числа не больше нуля или "
                                     "переполнение)."));
    }

    // Any size other than p x p means no covariance. The value still stands and the result is Ok,
    // only its error and interval are undefined.
    if (covariance.size() != p * p) {
        derived.StandardError = FitReport01::Undefined(TUndefined::NotAssessed);
        derived.Lower = derived.Upper = derived.StandardError;
        return derived;
    }
    // The gradient over the coefficients in use, by the five-point central difference.
    std::vector<long double> gradient(p, 0.0L);
    for (const std::size_t k : used) {
        // The variance is clamped at 0 so that a slightly negative diagonal cannot turn the step
        // into NaN.
        const double se = std::sqrt(std::max(0.0, covariance[k * p + k]));
        // The larger of value and error sets the scale: 9.8 with error 0.05 gives h = 0.0098,
        // while a coefficient of exactly 0 still gets a step from its error.
        const double h = 1e-3 * std::max(std::fabs(coeffs[k]), se);
        if (!(h > 0.0)) continue;  // neither value nor error: the term adds nothing
        std::array<double, 4> f{};
        const std::array<double, 4> steps{-2.0, -1.0, 1.0, 2.0};
        for (std::size_t i = 0; i < steps.size(); ++i) {
            values[k] = coeffs[k] + steps[i] * h;
            // sqrt(A0) at A0 = 0 with error 0.1 has h = 1e-4, and the first shift to -2e-4 already
            // gives NaN. The value then survives only in the message text.
            if (!ValueAt(parser, f[i])) {
                return Failed(TFault::NotDifferentiable,
                              QStringLiteral("Значение выражения равно %1, но его погрешность не "
                                             "определяется: выражение не дифференцируемо при "
                                             "значениях коэффициентов ряда.")
                                  .arg(Common::NumberToText(derived.Value)));
            }
        }
        // Restored before the next coefficient is shifted; otherwise its derivative would be taken
        // at a displaced point.
        values[k] = coeffs[k];
        // For A0^2 at A0 = 3 with h = 0.003 the values are 8.964036, 8.982009, 9.018009 and
        // 9.036036; the sum is 0.216, and divided by 0.036 it gives the exact slope 6.
        gradient[k] =
            (static_cast<long double>(f[0]) - 8.0L * f[1] + 8.0L * f[2] - f[3]) / (12.0L * h);
    }
    long double variance = 0.0L;
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t k = 0; k < p; ++k) {
            // The off-diagonal terms matter: for A0 + A1 with errors 0.3 and 0.4 and r = -1 the
            // sum is 0.09 + 0.16 - 0.24 = 0.01, an error of 0.1, where ignoring the correlation
            // would give 0.5.
            variance += gradient[j] * covariance[j * p + k] * gradient[k];
        }
    }
    // Rounding can leave a sum that should be 0 slightly negative, so it is clamped before the
    // root.
    derived.StandardError = FigureOf(std::sqrt(std::max(variance, 0.0L)));
    if (derived.StandardError.Defined() && t.Defined()) {
        const long double half = static_cast<long double>(t.Value) * derived.StandardError.Value;
        derived.Lower = FigureOf(derived.Value - half);
        derived.Upper = FigureOf(derived.Value + half);
    } else {
        // The reason is that of the missing error if there is none, else that of the missing
        // quantile; in the second case the error itself is kept.
        const TUndefined why =
            derived.StandardError.Defined() ? t.Undefined : derived.StandardError.Undefined;
        derived.Lower = derived.Upper = FitReport01::Undefined(why);
    }
    return derived;
}

TDerived DeriveFromReport(const QString& expression, const FitReport01::TFitReport& report) {
    std::vector<double> coeffs;
    // For a report of another kind coeffs stays empty and Derive answers with NoCoefficients.
    if (report.LeastSquares) {
        for (const FitReport01::TCoefficient& c : report.Coefficients) coeffs.push_back(c.Value);
    }
    TDerived derived = Derive(expression, coeffs, CovarianceOf(report), report.StudentT);
    // Derive knows only that the covariance was absent. The reason comes from the coefficients'
    // own errors, the last undefined one winning; NotAssessed stays if all of them are defined.
    if (derived.Ok() && !derived.StandardError.Defined()) {
        // Say why the coefficients have no covariance.
        TUndefined why = TUndefined::NotAssessed;
        for (const FitReport01::TCoefficient& c : report.Coefficients) {
            if (!c.StandardError.Defined()) why = c.StandardError.Undefined;
        }
        derived.StandardError = derived.Lower = derived.Upper = FitReport01::Undefined(why);
    }
    return derived;
}

QString QuotedDerived(const TDerived& derived, QChar separator, Common::TPowerForm form) {
    if (!derived.Ok() || !derived.StandardError.Defined()) return QString();
    return Common::QuoteValue(derived.Value, derived.StandardError.Value, separator, form);
}

bool SplitNamed(const QString& text, QString& name, QString& expression) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0) return false;
    static const QRegularExpression Word(QStringLiteral("^[^\\W\\d]\\w*$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    const QString left = text.left(equals).trimmed();
    // "g = 2*A2" gives "g" and "2*A2", while "2g=A0" is refused because a name cannot start with a
    // digit. On refusal both outputs are left untouched. An empty right side is accepted here and
    // becomes the Empty fault in Derive.
    if (!Word.match(left).hasMatch()) return false;
    name = left;
    expression = text.mid(equals + 1).trimmed();
    return true;
}

// Fault is not looked at, so this is meant for a result that is Ok(); a failed one would be
// printed with the value 0.
Common::TJournalLines DerivedLines(const QString& name, const QString& expression,
                                   const TDerived& derived) {
    using Common::NumberToText;
    using Common::TJournalLineKind;
    Common::TJournalLines lines;
    const auto add = [&](const QString& text) {
        lines.push_back({TJournalLineKind::Result, text});
    };
    lines.push_back({TJournalLineKind::Head, QStringLiteral("ПРОИЗВОДНАЯ ВЕЛИЧИНА: ") + name +
                                                 QStringLiteral(" = ") + expression});
    add(QStringLiteral(" Значение ") + name + QStringLiteral(" = ") + NumberToText(derived.Value));
    const TFigure& se = derived.StandardError;
    if (se.Defined()) {
        add(QStringLiteral(" Стандартная ошибка (линейный перенос с полной ковариацией "
                           "коэффициентов) = ") +
            NumberToText(se.Value));
    } else {
        add(QStringLiteral(" Стандартная ошибка не определена (") +
            AproxRun01::UndefinedReason(se.Undefined) + QLatin1Char(')'));
    }
    if (derived.Lower.Defined() && derived.Upper.Defined()) {
        add(QStringLiteral(" 95 %: от ") + NumberToText(derived.Lower.Value) +
            QStringLiteral(" до ") + NumberToText(derived.Upper.Value));
    }
    const QString quoted =
        QuotedDerived(derived, Common::DecimalSeparator(), Common::TPowerForm::Caret);
    // The rounded line is left out when there is nothing to quote, as with an undefined standard
    // error.
    if (!quoted.isEmpty())
        add(QStringLiteral(" Для отчета: ") + name + QStringLiteral(" = ") + quoted);
    lines.push_back({TJournalLineKind::End, QStringLiteral("ПРОИЗВОДНАЯ ВЕЛИЧИНА ВЫЧИСЛЕНА")});
    return lines;
}

}  // namespace DerivedQuantity01
