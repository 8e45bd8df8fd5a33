/*
 * Takes one approximation run from request to journal: the request is checked, turned into a plain
 * job, computed, and its outcome written out as journal lines. Prepare must come first, because
 * JobOf and Finish narrow the index and read the table on the strength of its checks. Run chains
 * the steps for a caller that wants them in one call, with hooks for lowering the index, for the
 * start and for watching the work; JobOf, ProgressTotal and Finish can also be called separately
 * around AproxJob01::Compute. The TRunResult carries the state: Computed, HasSeries and Completed
 * are set one after another as the report advances, so an early return leaves the later ones
 * unset. A floating-point fault goes into Fault instead of being thrown on.
 */
#include "engine/AproxRun01.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "common/NumberText.h"
#include "engine/AproxStatistics01.h"
#include "engine/LeastSquares01.h"

namespace AproxRun01 {

const QString SortText = QStringLiteral(
    " Для выполнения аппроксимации необходимо\r\n отсортировать исходную табличную функцию");
const QString SortQuestionText = QStringLiteral("Отсортировать таблицу по X и аппроксимировать?");

namespace {

using Common::NumberToText;
using Common::TJournalLineKind;
using Common::TPointXY;

// Largest n * X accepted for the exponential functions. With a last X of 10, index 10 gives 100
// and passes, while index 11 gives 110 and is refused.
constexpr long double ExpRangeLimit = 100.0L;
// Bound on n * log10(|X|) for the point nearest to 0. With |X| = 1e-10, index 14 gives -140 and
// passes; index 16 gives -160 and is refused.
constexpr long double InverseClosenessLimit = -150.0L;
// Unlike the 1/X bound this one does not depend on the index: it is compared with the first X
// alone.
constexpr long double LnClosenessLimit = 1e-300L;

// In the domain texts the X is the Cyrillic Ha; in the others it is the Latin X.
const QString LeastSquaresLoweredText = QStringLiteral(
    " Запрошенный индекс ряда понижен в связи с\r\n ограничениями метода или "
    "недостатком точек\r\n в исходной табличной функции.");
const QString FourierLoweredText = QStringLiteral(
    " Запрошенный индекс ряда понижен до уровня\r\n интерполяции (см. теорему Котельникова).\r\n"
    " Чтобы повысить индекс добавьте точки\r\n в исходную табличную функциию.");
const QString InverseDomainText = QStringLiteral(
    " Область определения табличной функции содерхит значение\r\n Х = 0, что абсолютно "
    "недопустимо для функций вида 1 / Х\r\n Заказанная аппроксимация является невыполнимой.");
const QString LnDomainText = QStringLiteral(
    " Область определения табличной функции содерхит значение\r\n Х = 0, что абсолютно "
    "недопустимо для функций вида Ln ( Х )\r\n Заказанная аппроксимация является невыполнимой.");

const QString LeastSquaresHead = QStringLiteral(
    "АППРОКСИМАЦИЯ. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ. РЯД ВИДА:  F ( X ) = U0 ( X ) + U1 ( X ) + ... + "
    "Un ( X )");
const QString FourierHead = QStringLiteral(
    "АППРОКСИМАЦИЯ. МЕТОД ФУРЬЕ. РЯД ВИДА:  F ( X ) = U0 ( X ) + U1 ( X ) + ... + Un ( X )");
const QString SuccessText = QStringLiteral("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА");
const QString FailureText = QStringLiteral("АППРОКСИМАЦИЯ ЗАВЕРШЕНА С ОШИБКАМИ");
const QString StoppedText = QStringLiteral("ВЫПОЛНЕНИЕ ПРЕРВАНО ПОЛЬЗОВАТЕЛЕМ");
const QString CancelledText = QStringLiteral("АППРОКСИМАЦИЯ ОТМЕНЕНА");
const QString RecommendationText = QStringLiteral(
    "РЕКОМЕНДАЦИЯ: понизьте порядок ряда или перенесите начало отсчета X ближе к середине "
    "таблицы.");
const QString PeriodNote = QStringLiteral("   где: Period = ( X кон - X нач )");
// The choices of a least-squares run other than the specified ones, and the hint at the
// accurate solution when the normal equations lost digits.
const QString AccurateSolutionText =
    QStringLiteral(" Решение: точное (QR-разложение, без нормальных уравнений)");
const QString AccurateHintText = QStringLiteral(
    "РЕКОМЕНДАЦИЯ: или выберите решение «Точное (QR)»: оно обходится без нормальных уравнений.");

// The range test shared by the 1/X and Ln(X) checks: a sorted table whose range holds or
// touches 0 cannot be approximated by them.
bool RangeAvoidsZero(const std::vector<TPointXY>& table) {
    // Needs a table that is not empty and is in ascending order, since only the two ends are
    // looked at; callers test for empty first and Prepare refuses unsorted tables before getting
    // here. An end lying exactly on 0 fails the test. A wholly negative range passes, so the Ln
    // check has to deal with it separately.
    return table.front().X > 0 || table.back().X < 0;
}

// The number is printed as passed in; both callers give the zero-based position in the table.
QString ClosenessText(std::size_t point) {
    return QStringLiteral(" Значение X в точке ( № = ") + QString::number(point) +
           QStringLiteral(" ) слишком приближается к нулю") + QStringLiteral("\r\n") +
           QStringLiteral(" Для выполнения аппроксимации необходимо либо") +
           QStringLiteral("\r\n") +
           QStringLiteral(" понизить индекс ряда, либо удалить эту точку.");
}

TPreparation Lowered(std::int64_t index, const QString& text) {
    return {TPreparationStep::Lowered, static_cast<std::int32_t>(index), text};
}

// An empty refusal is the domain checks' way of saying that the index is acceptable, so their
// results can be passed straight in.
TPreparation ReadyUnless(const QString& refusal, std::int32_t index) {
    if (!refusal.isEmpty()) return {TPreparationStep::Refused, index, refusal};
    return {TPreparationStep::Ready, index, {}};
}

// The index is bounded by MaxLeastSquaresIndex and by points - 1, since n + 1 coefficients need at
// least as many points: 5 points with index 10 give 4. Expects a non-negative index and the
// minimum number of points, both tested by Prepare.
TPreparation PrepareLeastSquares(const TRunRequest& request) {
    const std::int32_t n = request.Index;
    const auto points = static_cast<std::int64_t>(request.Table.size());
    std::int64_t allowed = std::min<std::int64_t>(n, MaxLeastSquaresIndex);
    allowed = std::min<std::int64_t>(allowed, points - 1);
    // Lowering is reported before any domain check. The domain must therefore be tested by a
    // second Prepare with the lowered index, as Run does; a Lowered answer says nothing about
    // whether the function type suits the table.
    if (allowed != n) return Lowered(allowed, LeastSquaresLoweredText);
    switch (AproxMethods01::FuncTypeOf(request.Method)) {
        case 1:
            return ReadyUnless({}, n);
        case 2:
            return ReadyUnless(InverseDomainRefusal(request.Table, n), n);
        case 3:
            return ReadyUnless(ExpRangeRefusal(request.Table, n), n);
        case 4:
            return ReadyUnless(LnDomainRefusal(request.Table), n);
        default:
            return {};
    }
}

TPreparation PrepareFourier(const TRunRequest& request) {
    const std::int32_t n = request.Index;
    // Integer division: 9 points allow index 4, and so do 8.
    const std::int64_t allowed =
        std::min<std::int64_t>(n, static_cast<std::int64_t>(request.Table.size() / 2));
    if (allowed != n) return Lowered(allowed, FourierLoweredText);
    return ReadyUnless({}, n);
}

// Collects the journal lines of a run.
class TLines {
public:
    // Keeps a reference and appends directly, so the journal must outlive this object and lines
    // already added stay there when a report ends early.
    explicit TLines(Common::TJournalLines& lines) : lines_(lines) {}
    void Add(TJournalLineKind kind, const QString& text) { lines_.push_back({kind, text}); }
    void Result(const QString& text) { Add(TJournalLineKind::Result, text); }
    void Message(const QString& text) { Add(TJournalLineKind::Message, text); }
    void End(const QString& text) { Add(TJournalLineKind::End, text); }
    void Append(const Common::TJournalLines& more) {
        lines_.insert(lines_.end(), more.begin(), more.end());
    }

private:
    Common::TJournalLines& lines_;
};

// The warning when the coefficients of a least-squares run keep few significant digits. The
// accurate solution always tells its digits, which are measured against the solution refined
// once more.
void ReportAccuracy(const AproxAccuracy01::TAproxAccuracy& accuracy,
                    AproxAccuracy01::TSolution solution, TLines& lines) {
    // Without an assessment there are no digits to speak of, so nothing is written for either
    // solution.
    if (!accuracy.Assessed()) return;
    const bool few = accuracy.Digits < TrustedDigits;
    const QString digits = QString::number(accuracy.Digits);
    if (solution == AproxAccuracy01::TSolution::Accurate) {
        lines.Message((few ? QStringLiteral("ВНИМАНИЕ: Точность") : QStringLiteral(" Точность")) +
                      QStringLiteral(" коэффициентов ряда - около ") + digits +
                      QStringLiteral(" значащих цифр (по сравнению с решением, уточненным "
                                     "итерацией)."));
        if (few) lines.Message(RecommendationText);
        return;
    }
    // The normal equations stay silent while the digits suffice; only the accurate solution
    // reports its digits in every assessed case.
    if (!few) return;
    lines.Message(QStringLiteral("ВНИМАНИЕ: Точность коэффициентов ряда - около ") + digits +
                  QStringLiteral(" значащих цифр (система нормальных уравнений плохо "
                                 "обусловлена)."));
    lines.Message(RecommendationText);
    lines.Message(AccurateHintText);
}

// The statistics block of the new series, then the curve: false when a floating-point fault
// ended either, which then ends the run.
bool ReportStatistics(TRunResult& result, TLines& lines) {
    // The outcome holds either statistics or the fault that ended them. On a fault the caller
    // returns at once, so the journal gets no End line and Completed stays unset; the exception
    // waits in result.Fault for whoever receives the result.
    const AproxJob01::TOutcome& outcome = result.Outcome;
    if (!outcome.Statistics && outcome.StatisticsFault) {
        result.Fault = outcome.StatisticsFault;
        return false;
    }
    if (outcome.Statistics) {
        lines.Append(AproxStatistics01::StatisticsLines(outcome.Statistics->Stat,
                                                        outcome.Statistics->RelativErrorKnown));
    }
    // Checked after the statistics are written: a fault in sampling the curve still leaves the
    // statistics block in the journal.
    if (outcome.CurveFault) {
        result.Fault = outcome.CurveFault;
        return false;
    }
    return true;
}

// The block of a run the user stopped.
void ReportStopped(TRunResult& result, TLines& lines) {
    result.Stopped = true;
    lines.Message(StoppedText);
    lines.End(CancelledText);
}

// Writes the choices that differ from the default weights and solution, then either an ending
// (stopped or failed) or the series with its accuracy and statistics. The index must be the one
// given to JobOf, because it is settled here again and the coefficients are then read against that
// result.
void FinishLeastSquares(const TRunRequest& request, std::int32_t index, TRunResult& result,
                        TLines& lines) {
    if (request.Options.Weights == LeastSquares01::TWeights::Equal) {
        lines.Result(QStringLiteral(" Веса точек: ") + EqualWeightsName());
    } else if (request.Options.Weights == LeastSquares01::TWeights::Sigma) {
        lines.Result(QStringLiteral(" Веса точек: ") + SigmaWeightsName());
    }
    if (request.Options.Solution == AproxAccuracy01::TSolution::Accurate) {
        lines.Result(AccurateSolutionText);
    }
    LeastSquares01::TAproxCB block;
    block.PTabFun = &request.Table;
    // The narrowing relies on Prepare having bounded the index; an unchecked 256 would become 0.
    block.RqExp = static_cast<std::uint8_t>(index);
    const bool settled = LeastSquares01::SettleIndex(block);
    // Stop and outcome matter only for a settled index. Otherwise the block keeps the error from
    // SettleIndex and falls through to the failure report below.
    if (settled) {
        if (result.Outcome.Stopped) return ReportStopped(result, lines);
        result.Computed = true;
        LeastSquares01::TakeOutcome(result.Outcome.LeastSquares, block);
    }
    if (block.Coeffs.empty() || block.ErrorKind != 0) {
        // A table without points and an unsolvable system are fatal: an error box.
        if (block.ErrorKind == 2 || block.ErrorKind == 3) {
            // The same text is then added again as a Message, so a fatal error appears under both
            // kinds, while the other errors give the Message alone.
            lines.Add(TJournalLineKind::Error, block.MsgText);
        }
        lines.Message(block.MsgText);
        lines.End(FailureText);
        return;
    }

    // Set before the statistics are reported, so that a fault there still leaves a result with a
    // series, though not a completed one.
    result.HasSeries = true;
    // From here on the index is the settled one, which replaces the index Finish stored.
    result.Index = block.NExp;
    lines.Result(QStringLiteral(" Максимальная степень n = ") + QString::number(block.NExp));
    lines.Result(QStringLiteral("ВИД ФУНКЦИЙ РЯДА : ") +
                 AproxMethods01::RowOf(request.Method).TermForm);
    lines.Result(QStringLiteral("КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ РЯДА : "));
    for (std::size_t k = 0; k < block.Coeffs.size(); ++k) {
        lines.Result(QStringLiteral(" A") + QString::number(k) + QStringLiteral(" = ") +
                     NumberToText(block.Coeffs[k]));
    }
    const AproxAccuracy01::TAproxAccuracy& accuracy = result.Outcome.Accuracy;
    ReportAccuracy(accuracy, request.Options.Solution, lines);
    if (!ReportStatistics(result, lines)) return;
    // Coefficients without a single trustworthy digit are shown, but the run has failed.
    const bool worthless = accuracy.Assessed() && accuracy.Digits == 0;
    // A worthless run keeps HasSeries but not Completed, and for that reason Finish adds no fit
    // report to it.
    result.Completed = !worthless;
    lines.End(worthless ? FailureText : SuccessText);
}

// The order of the tests matters: a stopped outcome is reset to its defaults, so its terms are
// empty too and it would otherwise be reported as a failure. A fault returns without an End line,
// as in ReportStatistics.
void FinishFourier(const TRunRequest& request, TRunResult& result, TLines& lines) {
    const AproxJob01::TOutcome& outcome = result.Outcome;
    if (outcome.Stopped) return ReportStopped(result, lines);
    result.Computed = true;
    if (outcome.Fourier.Fault) {
        result.Fault = outcome.Fourier.Fault;
        return;
    }
    const std::vector<Common::TFourierTerm>& terms = outcome.Fourier.Terms;
    if (terms.empty()) {
        // No period to expand over: the block is closed as a failed run.
        lines.End(FailureText);
        return;
    }

    result.HasSeries = true;
    lines.Result(QStringLiteral("    1. ВИД ФУНКЦИЙ РЯДА : ") +
                 AproxMethods01::RowOf(request.Method).TermForm + PeriodNote);
    lines.Result(QStringLiteral("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-1 :"));
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const QString n = QString::number(k);
        lines.Result(QStringLiteral(" A") + n + QStringLiteral(" = ") +
                     Common::NumberToFixedText(terms[k].An) + QStringLiteral("\t B") + n +
                     QStringLiteral(" = ") + NumberToText(terms[k].Bn));
    }
    lines.Result(
        QStringLiteral("    2. ВИД ФУНКЦИЙ РЯДА : Un = Cn * SIN( n * ( 2 * Pi / Period )* X  + "
                       "Pn )") +
        PeriodNote);
    lines.Result(QStringLiteral("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-2 :"));
    // The same terms once more, now as amplitude and phase, read from Cn and Pn stored beside An
    // and Bn.
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const QString n = QString::number(k);
        lines.Result(QStringLiteral(" C") + n + QStringLiteral(" = ") +
                     Common::NumberToFixedText(terms[k].Cn) + QStringLiteral("\t P") + n +
                     QStringLiteral(" = ") + NumberToText(terms[k].Pn));
    }
    if (!ReportStatistics(result, lines)) return;
    result.Completed = true;
    lines.End(SuccessText);
}

}  // namespace

// The order test comes first because the domain checks read the table's ends as its smallest and
// largest X. Unusable sigmas are refused before the index is looked at, so that refusal takes
// precedence over a lowering. A negative index or too few points gives a default TPreparation
// without a text.
TPreparation Prepare(const TRunRequest& request) {
    if (request.Unsorted) return {TPreparationStep::Unsorted, request.Index, SortText};
    if (request.Index < 0 || request.Table.size() < static_cast<std::size_t>(MinPoints)) return {};
    if (!AproxMethods01::IsLeastSquares(request.Method)) return PrepareFourier(request);
    if (request.Options.Weights == LeastSquares01::TWeights::Sigma) {
        const PointSigma01::TSigmaCheck check =
            PointSigma01::CheckSigmas(request.Sigma, request.Table.size());
        if (!check.Usable()) {
            return {TPreparationStep::Refused, request.Index,
                    PointSigma01::RefusalText(check, request.Sigma, request.Numbers)};
        }
    }
    return PrepareLeastSquares(request);
}

QString ExpRangeRefusal(const std::vector<TPointXY>& table, std::int32_t index) {
    if (table.empty()) return {};
    const double last = table.back().X;
    // In a sorted table the last X gives the largest product n * X, so one comparison covers every
    // point. A last X of 0 or below passes with any non-negative index.
    if (static_cast<long double>(last) * index <= ExpRangeLimit) return {};
    return QStringLiteral(" Слишком большие значения аргумента табличной функции ( X = ") +
           NumberToText(last) + QStringLiteral(" ) ") + QStringLiteral("\r\n") +
           QStringLiteral(" или значение максимального индекса ряда ( n = ") +
           QString::number(index) + QStringLiteral(" )") + QStringLiteral("\r\n") +
           QStringLiteral(" Необходимо понизить индекс до ограничения ( n * X < ") +
           QStringLiteral("100") + QStringLiteral(" )");
}

QString InverseDomainRefusal(const std::vector<TPointXY>& table, std::int32_t index) {
    if (table.empty()) return {};
    // Passing this test also means that no X is 0 in a sorted table, so the logarithm taken below
    // is finite.
    if (!RangeAvoidsZero(table)) return InverseDomainText;
    // The point nearest to 0; the first of equal distances wins.
    std::size_t nearest = 0;
    double smallest = std::fabs(table[0].X);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (std::fabs(table[i].X) < smallest) {
            smallest = std::fabs(table[i].X);
            nearest = i;
        }
    }
    // (1 / smallest)^n would pass 1e150.
    if (index * std::log10(static_cast<long double>(smallest)) < InverseClosenessLimit) {
        return ClosenessText(nearest);
    }
    return {};
}

QString LnDomainRefusal(const std::vector<TPointXY>& table) {
    if (table.empty()) return {};
    if (!RangeAvoidsZero(table)) return LnDomainText;
    // Point 0 has the smallest X of a sorted table. This comparison also refuses a wholly negative
    // table, which the range test lets through.
    if (table.front().X <= LnClosenessLimit) return ClosenessText(0);
    return {};
}

QString SeriesLegend(AproxMethods01::TMethod method, std::size_t terms) {
    // The highest index is one less than the number of terms; with 0 terms the unsigned
    // subtraction would wrap to a huge number.
    if (terms == 0) return QString();
    return AproxMethods01::RowOf(method).LegendName + QStringLiteral(", n = ") +
           QString::number(terms - 1);
}

QString HeadText(AproxMethods01::TMethod method) {
    return AproxMethods01::IsLeastSquares(method) ? LeastSquaresHead : FourierHead;
}

// Expects the index of a Ready preparation. The table is copied, so the job does not depend on the
// request while it is computed; the request is only pointed to by the local block while the index
// is settled.
AproxJob01::TJob JobOf(const TRunRequest& request, std::int32_t index) {
    AproxJob01::TJob job;
    job.Method = request.Method;
    job.Table = request.Table;
    job.CurveSamples = CurveSamples;
    if (AproxMethods01::IsLeastSquares(job.Method)) {
        job.Weights = request.Options.Weights;
        job.Solution = request.Options.Solution;
        if (job.Weights == LeastSquares01::TWeights::Sigma) {
            // PointWeights stay empty for the other kinds of weights; only Sigma weights need a
            // value per point.
            job.PointWeights = PointSigma01::WeightsOf(request.Sigma, request.Table.size());
            job.SigmaScale = request.Options.SigmaScale;
        }
        LeastSquares01::TAproxCB block;
        block.PTabFun = &request.Table;
        block.RqExp = static_cast<std::uint8_t>(index);
        // The return value is not needed here: FinishLeastSquares settles the same index on the
        // same table again and reports a failure from there.
        LeastSquares01::SettleIndex(block);
        job.NExp = block.NExp;
    } else {
        job.NMax = static_cast<std::uint16_t>(index);
    }
    return job;
}

// Takes over the outcome and moves it into the result before reporting, since the report functions
// and SeriesTerms read it from there.
TRunResult Finish(const TRunRequest& request, std::int32_t index, AproxJob01::TOutcome outcome) {
    TRunResult result;
    result.Preparation = {TPreparationStep::Ready, index, {}};
    result.Ran = true;
    result.Method = request.Method;
    result.Index = index;
    result.Outcome = std::move(outcome);
    TLines lines(result.Journal);
    lines.Add(TJournalLineKind::Head, HeadText(request.Method));
    if (AproxMethods01::IsLeastSquares(request.Method)) {
        FinishLeastSquares(request, index, result, lines);
    } else {
        FinishFourier(request, result, lines);
    }
    // Comes after the report because Completed and the legend's number of terms are known only
    // then. A stopped, failed or faulted run gets no fit journal, even if the outcome holds a fit.
    if (result.Completed && result.Outcome.Fit) {
        result.FitJournal =
            FitReportLines(*result.Outcome.Fit, RunLegend(result), request.Options.Solution);
    }
    return result;
}

std::size_t SeriesTerms(const TRunResult& result) {
    if (!result.HasSeries) return 0;
    return AproxMethods01::IsLeastSquares(result.Method) ? result.Outcome.LeastSquares.Coeffs.size()
                                                         : result.Outcome.Fourier.Terms.size();
}

QString RunLegend(const TRunResult& result) {
    return SeriesLegend(result.Method, SeriesTerms(result));
}

std::int64_t ProgressTotal(const AproxJob01::TJob& job) {
    // The floor of 1 keeps the total positive even for a job that counts no units.
    return std::max<std::int64_t>(AproxJob01::WorkUnits(job), 1);
}

// A lowered index goes on only when GoOnLowered is given; without that hook the Lowered
// preparation is returned as a result that did not run. The hook returns nothing that is
// consulted, so being called does not let it hold the run back except by throwing.
TRunResult Run(const TRunRequest& request, const TRunHooks& hooks) {
    TPreparation preparation = Prepare(request);
    // Declared outside the branch because used may point to it until the end of the function.
    TRunRequest taken;
    const TRunRequest* used = &request;
    if (preparation.Step == TPreparationStep::Lowered && hooks.GoOnLowered) {
        hooks.GoOnLowered(preparation);
        taken = request;
        taken.Index = preparation.Index;
        used = &taken;
        // The second call tests the domain with the lowered index. It cannot lower again, as the
        // index already meets the limits: 5 points and a least-squares index of 10 give 4, and 4
        // stays 4.
        preparation = Prepare(taken);
    }
    if (preparation.Step != TPreparationStep::Ready) {
        TRunResult refused;
        refused.Preparation = preparation;
        refused.Method = request.Method;
        refused.Index = preparation.Index;
        return refused;
    }
    if (hooks.Started) hooks.Started(*used);
    const AproxJob01::TJob job = JobOf(*used, preparation.Index);
    Workers01::TRunControl control;
    control.AddTotal(ProgressTotal(job));
    AproxJob01::TOutcome outcome;
    const std::function<void()> work = [&] { outcome = AproxJob01::Compute(job, control); };
    if (hooks.Watch) {
        // Watch must have run work to its end before it returns: work writes to the local outcome
        // through a reference, and the outcome is moved away directly afterwards. The control is
        // handed over so that progress can be followed and a stop requested.
        hooks.Watch(control, work);
    } else {
        work();
    }
    TRunResult result = Finish(*used, preparation.Index, std::move(outcome));
    result.Preparation = preparation;
    return result;
}

}  // namespace AproxRun01
