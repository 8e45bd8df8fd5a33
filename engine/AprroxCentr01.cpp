/*
 * Runs a least-squares or Fourier approximation of the table in MainData and shows the result in
 * the journal, the coefficient grid, the basis list and the plots. BindAproxControls has to hand
 * over the controls first. RunAproximation checks the input and goes through PrepareLeastSquares
 * or PrepareFourier to RunLeastSquares or RunFourier; these compute in the background, put the
 * coefficients into MainData and refill the views from there. LastMethodKind and LastFuncType in
 * MainData are the shared sign of a usable result: both are -1 while the coefficients are
 * replaced, and the legend and plotting methods yield nothing until they are positive again.
 */
#include "engine/AprroxCentr01.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "common/NumberText.h"
#include "engine/AproxJob01.h"
#include "engine/AproxStatistics01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace AprroxCentr01 {

namespace {

using Common::NumberToExpText;
using Common::NumberToText;
using Common::TPointXY;

// The controls belong to the window, not to this code. A QPointer turns null when Qt destroys its
// widget, so each use tests it first or relies on a caller that did.
QPointer<QComboBox> MethodList;
QPointer<QLineEdit> IndexBox;
QPointer<QLabel> TermFormText;
QPointer<Platform::TStringGrid> CoeffGrid;
QPointer<QLabel> RelativeErrorText;
QPointer<QTreeWidget> BasisList;

// The term form of the row chosen for the run under way.
QString CurrentTermForm;

// One title for each of the five columns InitKoeffGrid sets up; FillKoeffGrid writes its values in
// the same order. A least-squares run has values only for the first two.
const std::array<QString, 5> KoeffTitles = {QStringLiteral(" n"), QStringLiteral(" An"),
                                            QStringLiteral(" Bn"), QStringLiteral(" Cn"),
                                            QStringLiteral(" Pn")};

// Limits of a run.
constexpr int MinPoints = 3;
// Also keeps the index within the 8 bits PrepareLeastSquares narrows it to.
constexpr int MaxLeastSquaresIndex = 20;
// Upper bound of n * X for the Exp(X) series, tested by CheckExpRange; exp(100) is about 2.7e43.
constexpr long double ExpRangeLimit = 100.0L;
// Lower bound of n * log10(|X|) for the 1/X series: the decimal exponent of X^n, and with its sign
// turned, that of (1/X)^n.
constexpr long double InverseClosenessLimit = -150.0L;
// An X at or below this is refused for the Ln(X) series.
constexpr long double LnClosenessLimit = 1e-300L;
// Number of samples a run's own computation takes for the curve that ShowCurveOfRun draws.
constexpr std::uint16_t CurveSamples = 200;

// In the domain texts the X is the Cyrillic Ha; in the others it is the Latin X.
const QString SortText = QStringLiteral(
    " Для выполнения аппроксимации необходимо\r\n отсортировать исходную табличную функцию");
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
const QString ProgressCaption = QStringLiteral("Аппроксимация");

// Below this many significant digits the coefficients of a least-squares run carry a warning;
// with none at all the run counts as failed.
constexpr int TrustedDigits = 6;
const QString RecommendationText = QStringLiteral(
    "РЕКОМЕНДАЦИЯ: понизьте порядок ряда или перенесите начало отсчета X ближе к середине "
    "таблицы.");
const QString PeriodNote = QStringLiteral("   где: Period = ( X кон - X нач )");

// Shows the busy cursor while it lives and puts the previous cursor back when it goes, also
// when a fault ends the run.
class TBusyCursor {
public:
    // The previous cursor has to be read before the hourglass is set, otherwise the destructor
    // would put the hourglass back.
    TBusyCursor() : previous_(Platform::ScreenCursor()) {
        Platform::SetScreenCursor(Platform::TCursorKind::HourGlass);
    }
    ~TBusyCursor() { Platform::SetScreenCursor(previous_); }
    // A copy would restore the cursor a second time, possibly while the run is still going on.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;

private:
    Platform::TCursorKind previous_;
};

void WriteIndexBox(std::int32_t index) {
    if (IndexBox) IndexBox->setText(QString::number(index));
}

void ShowTermForm() {
    if (TermFormText) TermFormText->setText(CurrentTermForm);
}

// Reads the spectrum and the legend from MainData, so it must come after the run has stored its
// coefficients and set LastMethodKind and LastFuncType; before that the legend would be empty.
void ShowSpectrumOfRun() {
    ShowGraph01::ShowSpectrum(MainData::Spectrum.data(),
                              static_cast<int>(MainData::Spectrum.size()), MainData::AproxColor,
                              LastSeriesLegend());
}

// The rows of the coefficient grid below the header, one per term.
void SetKoeffRows(std::size_t terms) {
    // One more row than terms because row 0 holds the titles: 4 terms give 5 rows. The caller has
    // already made sure that the grid exists.
    CoeffGrid->SetRowCount(static_cast<int>(terms) + 1);
}

// Adds the row of term k: its number with a tick box in the first column, then the given
// coefficients. The box starts unticked to match the false entry FillBasisList puts into
// BasisSelection. The caller has checked that the list exists.
void AddBasisItem(std::size_t k, const QStringList& coefficients) {
    QStringList texts{QString::number(k)};
    texts += coefficients;
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    // Set while the item is still outside the tree, so the tree sends no change signal for it.
    item->setCheckState(0, Qt::Unchecked);
    // The tree takes ownership of the item here and deletes it when the list is cleared.
    BasisList->addTopLevelItem(item);
}

// Computes the run on worker threads while the window waits, with its progress window when
// the run takes long. An outcome marked Stopped means the user stopped it.
AproxJob01::TOutcome ComputeRun(const AproxJob01::TJob& job) {
    // The three callbacks below hold references to the job, control and outcome of this call, so
    // they may be used only until RunInBackground returns. The outcome is read only after that.
    Workers01::TRunControl control;
    // A total of at least 1 keeps the division in Permille defined when the job counts no work
    // units.
    control.AddTotal(std::max<std::int64_t>(AproxJob01::WorkUnits(job), 1));
    AproxJob01::TOutcome outcome;
    Platform::TBackgroundRun run;
    run.Caption = ProgressCaption;
    run.Work = [&] { outcome = AproxJob01::Compute(job, control); };
    // Multiplied before dividing, as the integer quotient alone would stay 0 until the end: 3 of 8
    // units give 3000 / 8 = 375 per mille.
    run.Permille = [&] { return static_cast<int>(control.Done() * 1000 / control.Total()); };
    // Only asks the computation to end; the callers learn of the stop from the Stopped mark of the
    // outcome.
    run.Stop = [&] { control.RequestStop(); };
    Platform::RunInBackground(run);
    return outcome;
}

// The block of a run the user stopped: nothing else has changed.
void ReportStopped() {
    // Closes the journal block that the run opened with its heading. The callers come here before
    // they touch any result in MainData, so an earlier result stays valid and on screen.
    Report01::AddMessageLine(StoppedText);
    Report01::AddOperationEnd(CancelledText);
}

// A run that ended without a valid result leaves none of an earlier result on screen: the
// results are discarded as on a change of method.
void DiscardShownResults() {
    MainData::ResetAproxResults();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
}

// Stores and reports the statistics of the new series. When a floating-point fault ended
// them, the screen still shows the new coefficients the workspace holds, and none of the
// earlier run's pictures and relative error; then the fault ends the command.
void StoreStatisticsOfRun(const AproxJob01::TOutcome& outcome, std::int16_t methodKind) {
    if (outcome.Statistics) {
        AproxStatistics01::StoreStatistics(*outcome.Statistics);
        return;
    }
    // The coefficients are already in MainData at this point, so the grid and the list can be
    // filled from it before the fault leaves the run and skips the caller's own filling.
    FillKoeffGrid(methodKind);
    FillBasisList(methodKind);
    if (RelativeErrorText) RelativeErrorText->clear();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
    if (outcome.StatisticsFault) std::rethrow_exception(outcome.StatisticsFault);
}

// The warning when the coefficients of a least-squares run keep few significant digits.
void ReportAccuracy(const AproxAccuracy01::TAproxAccuracy& accuracy) {
    // Silent when the accuracy was not assessed or reaches TrustedDigits: 6 digits give no
    // warning, 5 or fewer do. With 0 digits the warning appears too, and RunLeastSquares also ends
    // the block as failed.
    if (!accuracy.Assessed() || accuracy.Digits >= TrustedDigits) return;
    Report01::AddMessageLine(QStringLiteral("ВНИМАНИЕ: Точность коэффициентов ряда - около ") +
                             QString::number(accuracy.Digits) +
                             QStringLiteral(" значащих цифр (система нормальных уравнений плохо "
                                            "обусловлена)."));
    Report01::AddMessageLine(RecommendationText);
}

// The series curve of the run on the function plot, sampled by the run's computation.
void ShowCurveOfRun(const AproxJob01::TOutcome& outcome) {
    // A fault met while sampling is kept in the outcome and raised only here, after the
    // coefficients and statistics have been stored and shown. The spectrum that follows in the
    // callers is then not drawn.
    if (outcome.CurveFault) std::rethrow_exception(outcome.CurveFault);
    ShowGraph01::ShowAproxCurve(outcome.Curve.data(), static_cast<int>(outcome.Curve.size()),
                                LastSeriesLegend());
}

}  // namespace

// Takes over the controls of the window and resets the state tied to them. It has to run before
// the commands: without the index box or the method list RunAproximation returns without a word.
void BindAproxControls(QComboBox* methodList, QLineEdit* indexBox, QLabel* termFormText,
                       Platform::TStringGrid* coeffGrid, QLabel* relativeErrorText,
                       QTreeWidget* basisList) {
    MethodList = methodList;
    IndexBox = indexBox;
    TermFormText = termFormText;
    CoeffGrid = coeffGrid;
    RelativeErrorText = relativeErrorText;
    BasisList = basisList;
    MainData::BindRelativeErrorText(relativeErrorText);
    CurrentTermForm.clear();
    // Comes after CoeffGrid is set, since it works on that pointer and does nothing while it is
    // null.
    InitKoeffGrid();
}

void InitKoeffGrid() {
    if (!CoeffGrid) return;
    CoeffGrid->SetColCount(5);
    // The title row and one row below it; FillKoeffGrid sets the real number of rows once there is
    // a result.
    CoeffGrid->SetRowCount(2);
    CoeffGrid->SetFixedCols(1);
    CoeffGrid->SetFixedRows(1);
    for (int col = 0; col < static_cast<int>(KoeffTitles.size()); ++col) {
        CoeffGrid->SetCell(col, 0, KoeffTitles[static_cast<std::size_t>(col)]);
    }
}

// Null before the controls are bound and after the label has been destroyed, so callers have to
// test it.
QLabel* RelativErrorText() {
    return RelativeErrorText.data();
}

// Reads a whole decimal number with an optional sign and spaces around it: " +12 " gives 12, while
// an empty text, a lone sign, "1 2" and "3.5" give false and leave index as it was. Numbers beyond
// 32 bits are not refused but clamped to the nearest limit, so a huge index still reaches the code
// that lowers it.
bool TextToIndex(const QString& text, std::int32_t& index) {
    qsizetype at = 0;
    const qsizetype end = text.size();
    while (at < end && text[at] == QLatin1Char(' ')) ++at;
    bool negative = false;
    if (at < end && (text[at] == QLatin1Char('+') || text[at] == QLatin1Char('-'))) {
        negative = text[at] == QLatin1Char('-');
        ++at;
    }
    // Digits are summed up to just past the 32-bit range; further digits keep it there.
    constexpr std::int64_t Beyond = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 2;
    std::int64_t magnitude = 0;
    qsizetype digits = 0;
    while (at < end && text[at] >= QLatin1Char('0') && text[at] <= QLatin1Char('9')) {
        // The cap applies after every digit, so magnitude never exceeds 2147483649 and the next
        // step, times ten plus nine, stays far inside 64 bits however long the text is.
        magnitude = std::min(magnitude * 10 + (text[at].unicode() - u'0'), Beyond);
        ++digits;
        ++at;
    }
    while (at < end && text[at] == QLatin1Char(' ')) ++at;
    // Characters left over after the trailing spaces make the whole text invalid; there is no
    // partial reading.
    if (digits == 0 || at != end) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The cap lies beyond both limits, so "-99999999999" becomes -2147483649 and is clamped to
    // -2147483648, and its positive counterpart to 2147483647.
    index = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return true;
}

// Starts the run for the chosen method row and the index typed by the user. An unsorted table
// gives a warning; an unreadable, zero or negative index, or no valid row, ends the command
// silently.
void RunAproximation() {
    // The domain checks take the first and the last X of the table as its smallest and largest,
    // which holds only for a sorted table.
    if (MainData::NeedSortFlag != 0) {
        Platform::ShowWarning(SortText);
        return;
    }
    std::int32_t index = 0;
    if (!IndexBox || !TextToIndex(IndexBox->text(), index) || index <= 0) return;
    if (!MethodList) return;
    const int row = MethodList->currentIndex();
    if (row < 0 || row >= static_cast<int>(MainData::SelectorTable.size())) return;

    const MainData::TSelectorData& method = MainData::SelectorTable[static_cast<std::size_t>(row)];
    // Set before the run starts, because both the journal lines and ShowTermForm take the form
    // from here.
    CurrentTermForm = method.TermForm;
    if (method.MethodKind == 1) {
        PrepareLeastSquares(method.FuncType, index);
    } else if (method.MethodKind == 2) {
        PrepareFourier(method.FuncType, index);
    }
}

// Lowers an index the method cannot carry, or checks the domain for the function type and starts
// the run. A lowered index does not start one: the new value goes into the box with a warning, and
// the user has to repeat the command.
void PrepareLeastSquares(std::int16_t funcType, std::int32_t index) {
    const std::size_t points = MainData::TabFun.size();
    if (index < 0 || points < MinPoints) return;
    std::int64_t allowed = std::min<std::int64_t>(index, MaxLeastSquaresIndex);
    // A series up to index n has n + 1 coefficients and needs at least that many points. With 5
    // points a request for 7 is lowered to 4; with 50 points a request for 30 is lowered to 20 by
    // the limit above.
    allowed = std::min<std::int64_t>(allowed, static_cast<std::int64_t>(points) - 1);
    if (allowed != index) {
        WriteIndexBox(static_cast<std::int32_t>(allowed));
        Platform::ShowWarning(LeastSquaresLoweredText);
        return;
    }
    // Here index equals allowed, so it is at most 20 and the narrowing loses nothing.
    const auto n = static_cast<std::uint8_t>(index);
    switch (funcType) {
        case 1:
            RunLeastSquares(1, n);
            break;
        case 2:
            if (CheckInverseDomain(index)) RunLeastSquares(2, n);
            break;
        case 3:
            if (CheckExpRange(index)) RunLeastSquares(3, n);
            break;
        case 4:
            if (CheckLnDomain()) RunLeastSquares(4, n);
            break;
        default:
            break;
    }
}

// Works like PrepareLeastSquares but limits the index to half the number of points, rounded down:
// with 9 points a request for 6 puts 4 into the box, warns and returns. Only function type 101
// leads to a run.
void PrepareFourier(std::int16_t funcType, std::int32_t index) {
    const std::size_t points = MainData::TabFun.size();
    if (index < 0 || points < MinPoints) return;
    const std::int64_t allowed =
        std::min<std::int64_t>(index, static_cast<std::int64_t>(points / 2));
    if (allowed != index) {
        WriteIndexBox(static_cast<std::int32_t>(allowed));
        Platform::ShowWarning(FourierLoweredText);
        return;
    }
    if (funcType == 101) RunFourier(index);
}

// Refuses an Exp(X) series whose largest exponent n * X would pass ExpRangeLimit. The last X is
// enough for this, being the largest of a sorted table. For n = 5 a last X of 20 gives exactly 100
// and passes, while 20.5 gives 102.5 and is refused; a negative last X passes for any positive n.
bool CheckExpRange(std::int32_t index) {
    const std::vector<TPointXY>& table = MainData::TabFun;
    if (table.empty()) return false;
    const double last = table.back().X;
    if (static_cast<long double>(last) * index > ExpRangeLimit) {
        Platform::ShowError(
            QStringLiteral(" Слишком большие значения аргумента табличной функции ( X = ") +
            NumberToText(last) + QStringLiteral(" ) ") + QStringLiteral("\r\n") +
            QStringLiteral(" или значение максимального индекса ряда ( n = ") +
            QString::number(index) + QStringLiteral(" )") + QStringLiteral("\r\n") +
            QStringLiteral(" Необходимо понизить индекс до ограничения ( n * X < ") +
            QStringLiteral("100") + QStringLiteral(" )"));
        return false;
    }
    return true;
}

namespace {

// The range test shared by the 1/X and Ln(X) checks: a sorted table whose range holds or
// touches 0 cannot be approximated by them.
bool RangeAvoidsZero(const std::vector<TPointXY>& table) {
    // Both ends are compared strictly, so a table that starts or ends at 0 fails as well. The
    // table must not be empty, which both callers test first.
    return table.front().X > 0 || table.back().X < 0;
}

void ShowClosenessError(std::size_t point) {
    Platform::ShowError(QStringLiteral(" Значение X в точке ( № = ") + QString::number(point) +
                        QStringLiteral(" ) слишком приближается к нулю") + QStringLiteral("\r\n") +
                        QStringLiteral(" Для выполнения аппроксимации необходимо либо") +
                        QStringLiteral("\r\n") +
                        QStringLiteral(" понизить индекс ряда, либо удалить эту точку."));
}

}  // namespace

// Refuses a 1/X series when the range of the table includes 0 or when a point lies so near to 0
// that its highest power would grow too large. The error names the point by its index, counted
// from 0.
bool CheckInverseDomain(std::int32_t index) {
    const std::vector<TPointXY>& table = MainData::TabFun;
    if (table.empty()) return false;
    if (!RangeAvoidsZero(table)) {
        Platform::ShowError(InverseDomainText);
        return false;
    }
    // The point nearest to 0; the first of equal distances wins.
    std::size_t nearest = 0;
    // The search needs the absolute value because a table wholly below 0 is allowed here; its
    // nearest point is then the last one, not the first.
    double smallest = std::fabs(table[0].X);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (std::fabs(table[i].X) < smallest) {
            smallest = std::fabs(table[i].X);
            nearest = i;
        }
    }
    // (1 / smallest)^n would pass 1e150.
    if (index * std::log10(static_cast<long double>(smallest)) < InverseClosenessLimit) {
        ShowClosenessError(nearest);
        return false;
    }
    return true;
}

// Refuses an Ln(X) series unless the X of the table are positive and not too near to 0.
bool CheckLnDomain() {
    const std::vector<TPointXY>& table = MainData::TabFun;
    if (table.empty()) return false;
    if (!RangeAvoidsZero(table)) {
        Platform::ShowError(LnDomainText);
        return false;
    }
    // The first X of a sorted table is its smallest, so testing it covers the others. A table
    // wholly below 0 gets past the range test and is stopped here.
    if (table.front().X <= LnClosenessLimit) {
        ShowClosenessError(0);
        return false;
    }
    return true;
}

// Carries out one least-squares run: prepares the block, computes in the background, stores and
// reports the coefficients, then shows statistics, grid, list, curve and spectrum. Until the
// coefficients are accepted nothing in MainData is changed here, so a stopped or failed run keeps
// the earlier result. The domain checks are left to PrepareLeastSquares.
void RunLeastSquares(std::int16_t funcType, std::uint8_t index) {
    if (MainData::TabFun.size() < MinPoints) return;
    const TBusyCursor busy;

    LeastSquares01::TAproxCB block;
    block.PTabFun = &MainData::TabFun;
    block.RqExp = index;
    Report01::AddOperationHead(LeastSquaresHead);
    AproxJob01::TOutcome outcome;
    // When the preparation refuses the table, the computation is skipped and outcome keeps its
    // initial state; the test below then ends the run with the message of the block.
    if (LeastSquares01::TestAndPrepare(block)) {
        AproxJob01::TJob job;
        job.MethodKind = 1;
        job.FuncType = funcType;
        // The degree comes from the prepared block, not from the index passed in, and the journal
        // reports the same value.
        job.NExp = block.NExp;
        job.Table = MainData::TabFun;
        job.CurveSamples = CurveSamples;
        outcome = ComputeRun(job);
        if (outcome.Stopped) {
            ReportStopped();
            return;
        }
        LeastSquares01::StoreLeastSquares(outcome.LeastSquares, block);
    }
    if (block.Coeffs.empty() || block.ErrorKind != 0) {
        // The previous result stays as it was.
        Report01::AddMessageLine(block.MsgText);
        Report01::AddOperationEnd(FailureText);
        return;
    }

    // Marks the stored result as unusable while it is being replaced, so that a fault on the way
    // leaves no legend or plot of half-changed data.
    MainData::LastMethodKind = -1;
    MainData::LastFuncType = -1;
    Report01::AddResultLine(QStringLiteral(" Максимальная степень n = ") +
                            QString::number(block.NExp));
    Report01::AddResultLine(QStringLiteral("ВИД ФУНКЦИЙ РЯДА : ") + CurrentTermForm);
    Report01::AddResultLine(QStringLiteral("КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ РЯДА : "));
    ShowTermForm();
    MainData::PowerCoeffs = block.Coeffs;
    // For this method the spectrum is simply the coefficients, one value per term.
    MainData::Spectrum = block.Coeffs;
    for (std::size_t k = 0; k < block.Coeffs.size(); ++k) {
        Report01::AddResultLine(QStringLiteral(" A") + QString::number(k) + QStringLiteral(" = ") +
                                NumberToText(block.Coeffs[k]));
    }
    ReportAccuracy(outcome.Accuracy);
    // Set only now that the coefficients are complete. The statistics, legend and plots below
    // belong to this series, and if one of them faults the coefficients still count as the current
    // result.
    MainData::LastMethodKind = 1;
    MainData::LastFuncType = funcType;

    StoreStatisticsOfRun(outcome, 1);
    FillKoeffGrid(1);
    FillBasisList(1);
    ShowCurveOfRun(outcome);
    ShowSpectrumOfRun();
    // Coefficients without a single trustworthy digit are shown, but the run has failed.
    const bool worthless = outcome.Accuracy.Assessed() && outcome.Accuracy.Digits == 0;
    // Zero assessed digits close the block as failed although everything has been shown; a run
    // that was not assessed counts as successful.
    Report01::AddOperationEnd(worthless ? FailureText : SuccessText);
}

// Carries out one Fourier run in the same order as RunLeastSquares, but with no domain check and
// with two forms of the series in the journal: An with Bn, and Cn with Pn. Unlike there, a run
// that yields no terms also discards the earlier result.
void RunFourier(std::int32_t index) {
    if (MainData::TabFun.size() < MinPoints) return;
    const TBusyCursor busy;

    Report01::AddOperationHead(FourierHead);
    AproxJob01::TJob job;
    job.MethodKind = 2;
    job.FuncType = 101;
    job.NMax = static_cast<std::uint16_t>(index);
    job.Table = MainData::TabFun;
    job.CurveSamples = CurveSamples;
    const AproxJob01::TOutcome outcome = ComputeRun(job);
    // Tested before anything is stored or marked, so a stopped run leaves the earlier series
    // usable.
    if (outcome.Stopped) {
        ReportStopped();
        return;
    }

    // The previous result is gone from here on, whatever this run yields.
    MainData::LastMethodKind = -1;
    MainData::LastFuncType = -1;
    try {
        Fourier01::StoreFourier(outcome.Fourier);
    } catch (...) {
        // The earlier result is already marked as gone, so its pictures must not stay on screen
        // when the storing fails; the fault then goes on to the caller.
        DiscardShownResults();
        throw;
    }
    // A reference to the terms in the workspace, so the loops below report the stored values.
    const std::vector<Common::TFourierTerm>& terms = MainData::FourierCoeffs;
    if (terms.empty()) {
        // No period to expand over: the block is closed as a failed run.
        DiscardShownResults();
        Report01::AddOperationEnd(FailureText);
        return;
    }

    Report01::AddResultLine(QStringLiteral("    1. ВИД ФУНКЦИЙ РЯДА : ") + CurrentTermForm +
                            PeriodNote);
    Report01::AddResultLine(QStringLiteral("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-1 :"));
    ShowTermForm();
    MainData::Spectrum.assign(terms.size(), 0.0);
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const QString n = QString::number(k);
        Report01::AddResultLine(QStringLiteral(" A") + n + QStringLiteral(" = ") +
                                Common::NumberToFixedText(terms[k].An) + QStringLiteral("\t B") +
                                n + QStringLiteral(" = ") + NumberToText(terms[k].Bn));
    }
    Report01::AddResultLine(
        QStringLiteral("    2. ВИД ФУНКЦИЙ РЯДА : Un = Cn * SIN( n * ( 2 * Pi / Period )* X  + "
                       "Pn )") +
        PeriodNote);
    Report01::AddResultLine(QStringLiteral("    КОЭФФИЦИЕНТЫ ПРИ ФУНКЦИЯХ ВИДА-2 :"));
    for (std::size_t k = 0; k < terms.size(); ++k) {
        const QString n = QString::number(k);
        Report01::AddResultLine(QStringLiteral(" C") + n + QStringLiteral(" = ") +
                                Common::NumberToFixedText(terms[k].Cn) + QStringLiteral("\t P") +
                                n + QStringLiteral(" = ") + NumberToText(terms[k].Pn));
        // The spectrum takes Cn, the single amplitude of harmonic k, where An and Bn would need
        // two bars.
        MainData::Spectrum[k] = terms[k].Cn;
    }
    MainData::LastMethodKind = 2;
    MainData::LastFuncType = 101;

    StoreStatisticsOfRun(outcome, 2);
    FillKoeffGrid(2);
    FillBasisList(2);
    ShowCurveOfRun(outcome);
    ShowSpectrumOfRun();
    Report01::AddOperationEnd(SuccessText);
}

// Fills the grid from the coefficients in MainData, so these have to be stored first. Any kind
// other than 1 and 2 leaves the grid as it is. Each BeginUpdate needs its EndUpdate at the end of
// the same branch.
void FillKoeffGrid(std::int16_t methodKind) {
    if (!CoeffGrid) return;
    if (methodKind == 1) {
        const std::vector<double>& coeffs = MainData::PowerCoeffs;
        CoeffGrid->BeginUpdate();
        SetKoeffRows(coeffs.size());
        for (std::size_t k = 0; k < coeffs.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            CoeffGrid->SetCell(0, row, QString::number(k));
            CoeffGrid->SetCell(1, row, NumberToText(coeffs[k]));
            // Blanks the columns this method has no values for; otherwise the Bn, Cn and Pn of an
            // earlier Fourier run would remain beside the new coefficients.
            for (int col = 2; col <= 4; ++col) CoeffGrid->SetCell(col, row, QStringLiteral(" "));
        }
        CoeffGrid->EndUpdate();
    } else if (methodKind == 2) {
        const std::vector<Common::TFourierTerm>& terms = MainData::FourierCoeffs;
        CoeffGrid->BeginUpdate();
        SetKoeffRows(terms.size());
        for (std::size_t k = 0; k < terms.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            CoeffGrid->SetCell(0, row, QString::number(k));
            CoeffGrid->SetCell(1, row, NumberToText(terms[k].An));
            CoeffGrid->SetCell(2, row, NumberToText(terms[k].Bn));
            CoeffGrid->SetCell(3, row, NumberToText(terms[k].Cn));
            CoeffGrid->SetCell(4, row, NumberToText(terms[k].Pn));
        }
        CoeffGrid->EndUpdate();
    }
}

// Rebuilds the list of terms and clears all ticks. BasisSelection gets exactly one false entry per
// term, the match in size that LastSeriesLegend requires before it names ticked terms. Without
// coefficients the list is only emptied.
void FillBasisList(std::int16_t methodKind) {
    if (!BasisList) return;
    BasisList->clear();
    if (methodKind == 1 && !MainData::PowerCoeffs.empty()) {
        const std::vector<double>& coeffs = MainData::PowerCoeffs;
        MainData::BasisSelection.assign(coeffs.size(), false);
        for (std::size_t k = 0; k < coeffs.size(); ++k) {
            AddBasisItem(k, {NumberToExpText(coeffs[k])});
        }
    } else if (methodKind == 2 && !MainData::FourierCoeffs.empty()) {
        const std::vector<Common::TFourierTerm>& terms = MainData::FourierCoeffs;
        MainData::BasisSelection.assign(terms.size(), false);
        for (std::size_t k = 0; k < terms.size(); ++k) {
            AddBasisItem(k, {NumberToExpText(terms[k].An), NumberToExpText(terms[k].Bn)});
        }
    }
}

void CBoxAproxSelectChange() {
    if (!MethodList) return;
    const int row = MethodList->currentIndex();
    // Choosing the same row again must not throw away the results on screen.
    if (row == MainData::SelectedMethod) return;
    MainData::SelectedMethod = row;
    // The results belong to the method chosen before, so they go together with their spectrum and
    // basis plots.
    MainData::ResetAproxResults();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
}

// Samples the stored series again over the table and redraws its curve, without a new run. Does
// nothing while no valid result is marked or when there are no samples.
void PlotAproxSeries(std::uint16_t sampleCount, std::int16_t methodKind, std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const std::vector<TPointXY> samples = AproxJob01::SampleSeries(
        MainData::TabFun, sampleCount, AproxStatistics01::LastSeries(methodKind, funcType));
    if (samples.empty()) return;
    ShowGraph01::ShowAproxCurve(samples.data(), static_cast<int>(samples.size()),
                                LastSeriesLegend());
}

// The value of the stored series at x. Mode 1 hands the choice of ticked terms to the method's own
// evaluation, any other mode asks for the series without it. A kind or type that is not supported
// gives 0.
double CalcSeriesValue(int mode, std::int16_t methodKind, std::int16_t funcType, double x) {
    const bool useSelection = mode == 1;
    if (methodKind == 1) {
        return LeastSquares01::CalcPolinomSelected(useSelection, funcType, MainData::PowerCoeffs,
                                                   x);
    }
    if (methodKind == 2 && funcType == 101) {
        return Fourier01::CalcFourierFuncABSelected(useSelection, x);
    }
    return 0.0;
}

// Draws the stored series as the ticked terms make it up in mode 1. The legend is asked for with
// the same condition, so that it names the terms the curve was computed from.
void PlotBasisSeries(int mode, std::uint16_t sampleCount, std::int16_t methodKind,
                     std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const std::vector<TPointXY> samples = AproxJob01::SampleSeries(
        MainData::TabFun, sampleCount,
        [=](double x) { return CalcSeriesValue(mode, methodKind, funcType, x); });
    ShowGraph01::ShowBasisSeries(samples.data(), static_cast<int>(samples.size()),
                                 LastSeriesLegend(mode == 1));
}

// Builds the legend from the last result in MainData, and an empty text when there is none. A 1/X
// least-squares series of 4 coefficients gives "МНК, 1/X, n = 3"; with terms 0 and 2 ticked, ",
// члены 0, 2" follows.
QString LastSeriesLegend(bool ticked) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return QString();
    std::size_t terms = 0;
    QString text;
    if (MainData::LastMethodKind == 1) {
        static const std::array<const char*, 4> Types = {"X", "1/X", "Exp(X)", "Ln(X)"};
        const int type = MainData::LastFuncType;
        // Has to precede the table lookup, where types 1 to 4 become positions 0 to 3.
        if (type < 1 || type > 4) return QString();
        terms = MainData::PowerCoeffs.size();
        text = QStringLiteral("МНК, ") + QLatin1String(Types[static_cast<std::size_t>(type - 1)]);
    } else if (MainData::LastMethodKind == 2) {
        terms = MainData::FourierCoeffs.size();
        text = QStringLiteral("Фурье");
    }
    // Without this test terms - 1 would wrap round to a huge unsigned number. The last index is
    // one less than the count because the terms start at 0.
    if (terms == 0) return QString();
    text += QStringLiteral(", n = ") + QString::number(terms - 1);
    // The ticked terms count as the series computes them: while at least one is ticked and
    // the list has one tick per term.
    const std::vector<bool>& selection = MainData::BasisSelection;
    if (ticked && selection.size() == terms &&
        std::find(selection.begin(), selection.end(), true) != selection.end()) {
        QStringList numbers;
        for (std::size_t k = 0; k < terms; ++k) {
            if (selection[k]) numbers.append(QString::number(k));
        }
        text += QStringLiteral(", члены ") + numbers.join(QStringLiteral(", "));
    }
    return text;
}

// Copies the selected rows of the grid to the clipboard, or every row below the titles when none
// is selected. An empty text leaves the clipboard as it was.
void CopyKoeffGrid() {
    if (!CoeffGrid) return;
    std::vector<int> rows = CoeffGrid->SelectedRows();
    if (rows.empty()) {
        for (int row = CoeffGrid->FixedRows(); row < CoeffGrid->RowCount(); ++row) {
            rows.push_back(row);
        }
    }
    const QString text = CoeffGrid->RowsText(rows);
    if (!text.isEmpty()) Platform::SetClipboardText(text);
}

}  // namespace AprroxCentr01
