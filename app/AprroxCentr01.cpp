#include "app/AprroxCentr01.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "app/AproxWorkspace01.h"
#include "common/AproxMethods01.h"
#include "common/NumberText.h"
#include "common/QuotedValue.h"
#include "common/Regional.h"
#include "engine/AproxExplore01.h"
#include "engine/AproxJob01.h"
#include "engine/AproxRun01.h"
#include "engine/AproxStatistics01.h"
#include "engine/FitPoints01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "engine/SeriesEquation01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "platform/Settings.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "workspace/MainData.h"

namespace AprroxCentr01 {

namespace {

// The split of the workspace's table into the points in the fit and those left out.
FitPoints01::TFitSelection FitSelection() {
    return FitPoints01::Select(MainData::TabFun, MainData::TabFunExcluded, MainData::FitRange);
}

using Common::NumberToExpText;
using Common::NumberToText;
using Common::TPointXY;

QPointer<QComboBox> MethodList;
QPointer<QLineEdit> IndexBox;
QPointer<QLabel> TermFormText;
QPointer<Platform::TStringGrid> CoeffGrid;
QPointer<QLabel> RelativeErrorText;
QPointer<QTreeWidget> BasisList;
// The table's sort, when the window has handed it over.
std::function<void()> SortTable;

// The choices of the approximation page that shape a least-squares run, and their boxes.
AproxRun01::TRunOptions ChosenOptions;
QPointer<QComboBox> WeightsBox;
QPointer<QComboBox> SolutionBox;
QPointer<QComboBox> SigmaScaleBox;

// How the choices are kept between sessions, and how the boxes name them (in the order of the
// values).
const QString WeightsKey = QStringLiteral("Approximation/PointWeights");
const QString SolutionKey = QStringLiteral("Approximation/Solution");
const QString SigmaScaleKey = QStringLiteral("Approximation/SigmaScale");
const QStringList WeightsItems = {QStringLiteral("½ на концах"), QStringLiteral("Равные"),
                                  QStringLiteral("По погрешностям (1/σ²)")};
const QStringList SigmaScaleItems = {QStringLiteral("абсолютные"),
                                     QStringLiteral("масштабировать на √(χ²/ν)")};
const QStringList SolutionItems = {QStringLiteral("Нормальные уравнения"),
                                   QStringLiteral("Точное (QR)")};

// The fit report of the last run that completed.
std::optional<FitReport01::TFitReport> LastFit;
// The sigma of the points of the last run with sigma weights, parallel to its residuals
// (MainData::ErrorFun); empty after a run with other weights.
PointSigma01::TSigmas LastRunSigmas;

// The term form of the row chosen for the run under way.
QString CurrentTermForm;

const std::array<QString, 6> KoeffTitles = {QStringLiteral(" n"),  QStringLiteral(" An"),
                                            QStringLiteral(" Bn"), QStringLiteral(" Cn"),
                                            QStringLiteral(" Pn"), QStringLiteral(" ± σ")};
// The column of the standard errors: the last one, shown beside An.
constexpr int ErrorColumn = 5;
// What the column shows for a standard error that does not exist.
const QString NoErrorText = QStringLiteral("не определена");
// The grid shows the least-squares coefficients rounded for a report («для отчета»).
bool KoeffForReport = false;

using AproxMethods01::TMethod;
using AproxRun01::MinPoints;
using AproxRun01::TPreparation;
using AproxRun01::TPreparationStep;
using AproxRun01::TRunResult;

const QString ProgressCaption = QStringLiteral("Аппроксимация");

// Shows the busy cursor while it lives and puts the previous cursor back when it goes, also
// when a fault ends the run.
class TBusyCursor {
public:
    TBusyCursor() : previous_(Platform::ScreenCursor()) {
        Platform::SetScreenCursor(Platform::TCursorKind::HourGlass);
    }
    ~TBusyCursor() { Platform::SetScreenCursor(previous_); }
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

void ShowSpectrumOfRun() {
    ShowGraph01::ShowSpectrum(MainData::Spectrum.data(),
                              static_cast<int>(MainData::Spectrum.size()), MainData::AproxColor,
                              LastSeriesLegend());
}

// The rows of the coefficient grid below the header, one per term.
void SetKoeffRows(std::size_t terms) {
    CoeffGrid->SetRowCount(static_cast<int>(terms) + 1);
}

void AddBasisItem(std::size_t k, const QStringList& coefficients) {
    QStringList texts{QString::number(k)};
    texts += coefficients;
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    BasisList->addTopLevelItem(item);
}

// Does the work on worker threads while the window waits, with the progress window under the
// caption when it takes long; the work adds up to the control's total, whose stop request
// "Отмена" sets.
void ComputeWithProgress(const QString& caption, Workers01::TRunControl& control,
                         const std::function<void()>& work) {
    Platform::TBackgroundRun run;
    run.Caption = caption;
    run.Work = work;
    run.Permille = [&] { return static_cast<int>(control.Done() * 1000 / control.Total()); };
    run.Stop = [&] { control.RequestStop(); };
    Platform::RunInBackground(run);
}

// The table's order as a command checks it before it computes: a table flagged as unsorted is
// refused with the warning, or, with the table's sort bound, sorted when the user answers Да to
// the question.
bool TableInOrder(const QString& question) {
    if (MainData::NeedSortFlag == 0) return true;
    if (!SortTable) {
        Platform::ShowWarning(AproxRun01::SortText);
        return false;
    }
    if (!Platform::AskWarningYesNo(question)) return false;
    SortTable();
    return MainData::NeedSortFlag == 0;
}

// A run that ended without a valid result leaves none of an earlier result on screen: the
// results are discarded as on a change of method.
void DiscardShownResults() {
    MainData::ResetAproxResults();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
}

// The fit report of the last least-squares series while it stands.
const FitReport01::TFitReport* LastLeastSquaresFit() {
    const FitReport01::TFitReport* report = LastFitReport();
    return report != nullptr && report->LeastSquares ? report : nullptr;
}

// The series curve on the function plot, with the bands the series page asks for when the
// series has them.
void ShowSeriesCurve(const std::vector<TPointXY>& curve) {
    const int count = static_cast<int>(curve.size());
    const ShowGraph01::TBandChoice chosen = ShowGraph01::ChosenBands();
    const FitReport01::TFitReport* report = LastLeastSquaresFit();
    if (report == nullptr || curve.empty() || (!chosen.Confidence && !chosen.Prediction)) {
        ShowGraph01::ShowAproxCurve(curve.data(), count, LastSeriesLegend(), LastSeriesEquation());
        return;
    }
    std::vector<double> xs;
    xs.reserve(curve.size());
    for (const TPointXY& sample : curve) xs.push_back(sample.X);
    const std::vector<FitReport01::TBandWidths> widths = FitReport01::CalcBands(*report, xs);
    std::vector<TPointXY> confidence;
    std::vector<TPointXY> prediction;
    if (chosen.Confidence) confidence = FitReport01::BandOutline(curve, widths, false);
    if (chosen.Prediction) prediction = FitReport01::BandOutline(curve, widths, true);
    ShowGraph01::ShowAproxCurveWithBands(curve.data(), count, LastSeriesLegend(), confidence.data(),
                                         static_cast<int>(confidence.size()), prediction.data(),
                                         static_cast<int>(prediction.size()), LastSeriesEquation());
}

// The boxes of the choices show them, and take them only for a least-squares method.
void ShowRunOptions() {
    const std::optional<TMethod> method =
        AproxMethods01::MethodAt(MethodList ? MethodList->currentIndex() : -1);
    const bool leastSquares = method && AproxMethods01::IsLeastSquares(*method);
    const auto show = [leastSquares](QComboBox* box, int item) {
        if (box == nullptr) return;
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(item);
        box->setEnabled(leastSquares);
    };
    show(WeightsBox, static_cast<int>(ChosenOptions.Weights));
    show(SolutionBox, ChosenOptions.Solution == AproxAccuracy01::TSolution::Accurate ? 1 : 0);
    show(SigmaScaleBox, ChosenOptions.SigmaScale == PointSigma01::TSigmaScale::Scaled ? 1 : 0);
}

// A run's or an exploration's points: those in the fit, with their sigma and table numbers when
// the run weighs them by sigma.
template <typename Request>
void TakeFitPoints(Request& request) {
    FitPoints01::TFitSelection selection = FitSelection();
    if (request.Options.Weights == LeastSquares01::TWeights::Sigma) {
        request.Sigma =
            FitPoints01::SigmasInFit(MainData::TabFunSigma, selection, MainData::TabFun.size());
        request.Numbers = FitPoints01::NumbersInFit(selection, MainData::TabFun.size());
    }
    request.Table = std::move(selection.Points);
}

// The request of a run of the table with the chosen row's term form. The command has checked the
// table's order before.
AproxRun01::TRunRequest RequestOf(TMethod method, std::int32_t index) {
    AproxRun01::TRunRequest request;
    request.Method = method;
    request.Index = index;
    request.Options = ChosenRunOptions();
    TakeFitPoints(request);
    return request;
}

// With points left out, fewer than 3 in the fit refuse the run with a warning box.
bool FitPointsEnough() {
    if (MainData::TabFun.size() < MinPoints) return true;
    const QString refusal = FitPoints01::TooFewText(FitSelection());
    if (refusal.isEmpty()) return true;
    Platform::ShowWarning(refusal);
    return false;
}

// What the checks before a run decided, as the window shows it; true when the run may start.
bool ShowPreparation(const TPreparation& preparation) {
    switch (preparation.Step) {
        case TPreparationStep::Lowered:
            // The run is not started; the user starts it again with the lowered index.
            WriteIndexBox(preparation.Index);
            Platform::ShowWarning(preparation.BoxText);
            return false;
        case TPreparationStep::Unsorted:
            Platform::ShowWarning(preparation.BoxText);
            return false;
        case TPreparationStep::Refused:
            Platform::ShowError(preparation.BoxText);
            return false;
        case TPreparationStep::Ready:
            return true;
        case TPreparationStep::Silent:
            break;
    }
    return false;
}

// The statistics of the new series in the workspace and on the page. When a floating-point fault
// ended them, the screen still shows the new coefficients the workspace holds, and none of the
// earlier run's pictures and relative error; then the fault ends the command.
void PublishStatistics(const AproxJob01::TOutcome& outcome, std::int16_t methodKind) {
    if (outcome.Statistics) {
        AproxStatistics01::KeepStatistics(*outcome.Statistics);
        ShowRelativeError();
        return;
    }
    FillKoeffGrid(methodKind);
    FillBasisList(methodKind);
    if (RelativeErrorText) RelativeErrorText->clear();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
    if (outcome.StatisticsFault) std::rethrow_exception(outcome.StatisticsFault);
}

// Shows the result of a run whose head the journal has already: its lines, and when it has a new
// series, the series in the workspace, the term form, the statistics, the coefficient grid, the
// basis list, the curve and the spectrum, then the closing line.
void Publish(const TRunResult& result) {
    const bool leastSquares = AproxMethods01::IsLeastSquares(result.Method);
    // The workspace's numbers of the method.
    const std::int16_t kind = AproxMethods01::KindOf(result.Method);
    Common::TJournalLines lines(result.Journal.begin() + 1, result.Journal.end());
    // A stopped run leaves everything as it was.
    if (result.Stopped) return Report01::AddJournalLines(lines);
    if (leastSquares) {
        if (result.Computed) LeastSquares01::NormalSet = result.Outcome.LeastSquares.Solved;
        // A failed run keeps the previous result.
        if (!result.HasSeries) return Report01::AddJournalLines(lines);
    } else {
        // The previous result is gone from here on, whatever this run yields.
        MainData::LastMethodKind = -1;
        MainData::LastFuncType = -1;
        try {
            Fourier01::StoreFourier(result.Outcome.Fourier);
        } catch (...) {
            DiscardShownResults();
            throw;
        }
        if (!result.HasSeries) {
            DiscardShownResults();
            return Report01::AddJournalLines(lines);
        }
    }

    // The closing line comes once everything is shown.
    std::optional<Common::TJournalLine> closing;
    if (!result.Fault && !lines.empty() && lines.back().Kind == Common::TJournalLineKind::End) {
        closing = lines.back();
        lines.pop_back();
    }
    MainData::LastMethodKind = -1;
    MainData::LastFuncType = -1;
    Report01::AddJournalLines(lines);
    ShowTermForm();
    if (leastSquares) {
        MainData::PowerCoeffs = result.Outcome.LeastSquares.Coeffs;
        MainData::Spectrum = MainData::PowerCoeffs;
    } else {
        const std::vector<Common::TFourierTerm>& terms = MainData::FourierCoeffs;
        MainData::Spectrum.resize(terms.size());
        for (std::size_t k = 0; k < terms.size(); ++k) MainData::Spectrum[k] = terms[k].Cn;
    }
    MainData::LastMethodKind = kind;
    MainData::LastFuncType = AproxMethods01::FuncTypeOf(result.Method);
    MainData::ResultsTabFun = MainData::TabFun;

    // The report describes a run that completed; an earlier one no longer stands.
    LastFit.reset();
    if (result.Completed && result.Outcome.Fit) LastFit = result.Outcome.Fit;
    PublishStatistics(result.Outcome, kind);
    FillKoeffGrid(kind);
    FillBasisList(kind);
    if (result.Outcome.CurveFault) std::rethrow_exception(result.Outcome.CurveFault);
    ShowSeriesCurve(result.Outcome.Curve);
    ShowSpectrumOfRun();
    PlotResiduals();
    if (closing) Report01::AddJournalLines({*closing});
    if (!result.FitJournal.empty()) {
        Report01::AddJournalLines(result.FitJournal);
        // The message panel still tells how the run ended.
        if (closing) Report01::ShowInMessagePanel(closing->Text);
    }
}

// A run of the method from its checks on: what the checks decided, or the run's head, its
// computation on worker threads (with the progress window when it takes long) and its result
// shown.
void RunAndPublish(TMethod method, std::int32_t index) {
    std::optional<TBusyCursor> busy;
    AproxRun01::TRunHooks hooks;
    hooks.Started = [&](const AproxRun01::TRunRequest& started) {
        busy.emplace();
        Report01::AddOperationHead(AproxRun01::HeadText(started.Method));
    };
    hooks.Watch = [](Workers01::TRunControl& control, const std::function<void()>& work) {
        ComputeWithProgress(ProgressCaption, control, work);
    };
    AproxRun01::TRunRequest request = RequestOf(method, index);
    PointSigma01::TSigmas sigmas =
        AproxMethods01::IsLeastSquares(method) ? request.Sigma : PointSigma01::TSigmas();
    TRunResult result = AproxRun01::Run(std::move(request), hooks);
    if (!result.Ran) {
        ShowPreparation(result.Preparation);
        return;
    }
    FitPoints01::CompleteRun(result, MainData::TabFun, FitSelection());
    // The residuals of a new series are those of its points, in their order.
    if (result.HasSeries) LastRunSigmas = std::move(sigmas);
    Publish(result);
}

}  // namespace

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
    LastFit.reset();
    InitKoeffGrid();
}

void InitKoeffGrid() {
    if (!CoeffGrid) return;
    CoeffGrid->SetColCount(static_cast<int>(KoeffTitles.size()));
    CoeffGrid->SetRowCount(2);
    CoeffGrid->SetFixedCols(1);
    CoeffGrid->SetFixedRows(1);
    for (int col = 0; col < static_cast<int>(KoeffTitles.size()); ++col) {
        CoeffGrid->SetCell(col, 0, KoeffTitles[static_cast<std::size_t>(col)]);
    }
    // The standard errors stand beside the coefficients, and only a least-squares result has
    // them.
    CoeffGrid->MoveColAfter(ErrorColumn, 1);
    CoeffGrid->SetColHidden(ErrorColumn, true);
}

QLabel* RelativErrorText() {
    return RelativeErrorText.data();
}

void ShowRelativeError() {
    if (!RelativeErrorText) return;
    // The text on the page is short: the journal line says why.
    RelativeErrorText->setText(QStringLiteral("  ") +
                               (AproxStatistics01::RelativErrorDefined()
                                    ? NumberToText(MainData::AproxStat.RelativError)
                                    : QStringLiteral("не определена")));
}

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
        magnitude = std::min(magnitude * 10 + (text[at].unicode() - u'0'), Beyond);
        ++digits;
        ++at;
    }
    while (at < end && text[at] == QLatin1Char(' ')) ++at;
    if (digits == 0 || at != end) return false;
    const std::int64_t value = negative ? -magnitude : magnitude;
    index = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    return true;
}

AproxRun01::TRunOptions ChosenRunOptions() {
    return ChosenOptions;
}

void SetChosenRunOptions(const AproxRun01::TRunOptions& options) {
    ChosenOptions = options;
    QSettings& settings = Platform::Settings();
    // The names the project file and the command line give the choices.
    settings.setValue(WeightsKey, ProjectFile01::WeightsName(options.Weights));
    settings.setValue(SigmaScaleKey, ProjectFile01::SigmaScaleName(options.SigmaScale));
    settings.setValue(SolutionKey, ProjectFile01::SolutionName(options.Solution));
    ShowRunOptions();
}

void BindRunOptionControls(QComboBox* weightsBox, QComboBox* solutionBox,
                           QComboBox* sigmaScaleBox) {
    WeightsBox = weightsBox;
    SolutionBox = solutionBox;
    SigmaScaleBox = sigmaScaleBox;
    for (const auto& [box, items] :
         {std::pair{weightsBox, WeightsItems}, std::pair{solutionBox, SolutionItems},
          std::pair{sigmaScaleBox, SigmaScaleItems}}) {
        if (box == nullptr) continue;
        const QSignalBlocker quiet(box);
        box->clear();
        box->addItems(items);
    }
    // A kept name that is none of ours leaves the specified choice.
    const QSettings& settings = Platform::Settings();
    ChosenOptions = {};
    const auto keep = [&settings](const QString& key, const auto& named, auto& chosen) {
        if (const auto value = named(settings.value(key).toString())) chosen = *value;
    };
    keep(WeightsKey, ProjectFile01::WeightsNamed, ChosenOptions.Weights);
    keep(SigmaScaleKey, ProjectFile01::SigmaScaleNamed, ChosenOptions.SigmaScale);
    keep(SolutionKey, ProjectFile01::SolutionNamed, ChosenOptions.Solution);
    ShowRunOptions();
}

void RunOptionsChosen() {
    AproxRun01::TRunOptions options = ChosenOptions;
    if (WeightsBox) {
        const int item = WeightsBox->currentIndex();
        options.Weights = item >= 0 && item < WeightsItems.size()
                              ? static_cast<LeastSquares01::TWeights>(item)
                              : LeastSquares01::TWeights::HalfAtEnds;
    }
    if (SolutionBox) {
        options.Solution = SolutionBox->currentIndex() == 1
                               ? AproxAccuracy01::TSolution::Accurate
                               : AproxAccuracy01::TSolution::NormalEquations;
    }
    if (SigmaScaleBox) {
        options.SigmaScale = SigmaScaleBox->currentIndex() == 1
                                 ? PointSigma01::TSigmaScale::Scaled
                                 : PointSigma01::TSigmaScale::Absolute;
    }
    SetChosenRunOptions(options);
}

ProjectFile01::TProjectFit ChosenFit() {
    ProjectFile01::TProjectFit fit;
    if (MethodList) fit.Method = AproxMethods01::MethodAt(MethodList->currentIndex());
    std::int32_t index = 0;
    if (IndexBox && TextToIndex(IndexBox->text(), index) && index >= 1) fit.Index = index;
    fit.Weights = ChosenOptions.Weights;
    fit.Solution = ChosenOptions.Solution;
    fit.SigmaScale = ChosenOptions.SigmaScale;
    return fit;
}

void SetChosenFit(const ProjectFile01::TProjectFit& fit) {
    if (fit.Method && MethodList) {
        MethodList->setCurrentIndex(static_cast<int>(*fit.Method));
        CBoxAproxSelectChange();
    }
    if (fit.Index) WriteIndexBox(*fit.Index);
    AproxRun01::TRunOptions options = ChosenOptions;
    if (fit.Weights) options.Weights = *fit.Weights;
    if (fit.Solution) options.Solution = *fit.Solution;
    if (fit.SigmaScale) options.SigmaScale = *fit.SigmaScale;
    SetChosenRunOptions(options);
}

const FitReport01::TFitReport* LastFitReport() {
    const std::optional<TMethod> last =
        AproxMethods01::MethodOf(static_cast<std::int16_t>(MainData::LastMethodKind),
                                 static_cast<std::int16_t>(MainData::LastFuncType));
    if (!LastFit || !last || AproxMethods01::IsLeastSquares(*last) != LastFit->LeastSquares) {
        return nullptr;
    }
    // The workspace still holds the series the report was made for.
    if (LastFit->LeastSquares) {
        const std::vector<double>& coeffs = MainData::PowerCoeffs;
        if (coeffs.size() != LastFit->Coefficients.size()) return nullptr;
        for (std::size_t k = 0; k < coeffs.size(); ++k) {
            if (std::bit_cast<std::uint64_t>(coeffs[k]) !=
                std::bit_cast<std::uint64_t>(LastFit->Coefficients[k].Value)) {
                return nullptr;
            }
        }
    } else if (MainData::FourierCoeffs.empty() ||
               static_cast<int>(2 * MainData::FourierCoeffs.size() - 1) != LastFit->Parameters) {
        return nullptr;
    }
    return &*LastFit;
}

void PlotResiduals() {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const std::vector<TPointXY>& errors = MainData::ErrorFun;
    std::optional<double> s;
    const FitReport01::TFitReport* report = LastFitReport();
    if (report != nullptr && report->Goodness.ResidualSd.Defined()) {
        s = report->Goodness.ResidualSd.Value;
    }
    const AproxStatistics01::TSeries series =
        AproxStatistics01::LastSeries(static_cast<std::int16_t>(MainData::LastMethodKind),
                                      static_cast<std::int16_t>(MainData::LastFuncType));
    // A run with sigma weights shows r/sigma: its points by the sigma it was given, the points
    // left out by the sigma of the table.
    if (!LastRunSigmas.empty() && LastRunSigmas.size() == errors.size()) {
        const std::vector<TPointXY> normalised =
            FitPoints01::NormalisedResiduals(errors, LastRunSigmas);
        ShowGraph01::ShowResiduals(
            normalised.data(), static_cast<int>(normalised.size()), std::nullopt,
            LastSeriesLegend(),
            FitPoints01::ResidualsAt(MainData::TabFun, MainData::LeftOutMarks(), series,
                                     &MainData::TabFunSigma),
            true);
        return;
    }
    ShowGraph01::ShowResiduals(
        errors.data(), static_cast<int>(errors.size()), s, LastSeriesLegend(),
        FitPoints01::ResidualsAt(MainData::TabFun, MainData::LeftOutMarks(), series));
}

void BindTableSort(std::function<void()> sortTable) {
    SortTable = std::move(sortTable);
}

void RunAproximation() {
    if (!TableInOrder(AproxRun01::SortQuestionText)) return;
    if (!FitPointsEnough()) return;
    std::int32_t index = 0;
    if (!IndexBox || !TextToIndex(IndexBox->text(), index) || index <= 0) return;
    if (!MethodList) return;
    const std::optional<TMethod> method = AproxMethods01::MethodAt(MethodList->currentIndex());
    if (!method) return;

    CurrentTermForm = AproxMethods01::RowOf(*method).TermForm;
    if (AproxMethods01::IsLeastSquares(*method)) {
        PrepareLeastSquares(AproxMethods01::FuncTypeOf(*method), index);
    } else {
        PrepareFourier(AproxMethods01::FuncTypeOf(*method), index);
    }
}

void PrepareLeastSquares(std::int16_t funcType, std::int32_t index) {
    const std::optional<TMethod> method = AproxMethods01::MethodOf(1, funcType);
    if (method) RunAndPublish(*method, index);
}

void PrepareFourier(std::int16_t funcType, std::int32_t index) {
    const std::optional<TMethod> method = AproxMethods01::MethodOf(2, funcType);
    if (method) RunAndPublish(*method, index);
}

namespace {

// A domain check with its error box.
bool PassesCheck(const QString& refusal) {
    if (MainData::TabFun.empty()) return false;
    if (refusal.isEmpty()) return true;
    Platform::ShowError(refusal);
    return false;
}

}  // namespace

bool CheckExpRange(std::int32_t index) {
    return PassesCheck(AproxRun01::ExpRangeRefusal(MainData::TabFun, index));
}

bool CheckInverseDomain(std::int32_t index) {
    return PassesCheck(AproxRun01::InverseDomainRefusal(MainData::TabFun, index));
}

bool CheckLnDomain() {
    return PassesCheck(AproxRun01::LnDomainRefusal(MainData::TabFun));
}

void RunLeastSquares(std::int16_t funcType, std::uint8_t index) {
    PrepareLeastSquares(funcType, index);
}

void RunFourier(std::int32_t index) {
    PrepareFourier(AproxMethods01::FuncTypeOf(TMethod::Fourier), index);
}

void FillKoeffGrid(std::int16_t methodKind) {
    if (!CoeffGrid) return;
    if (methodKind == 1) {
        const std::vector<double>& coeffs = MainData::PowerCoeffs;
        const FitReport01::TFitReport* report = LastLeastSquaresFit();
        CoeffGrid->BeginUpdate();
        SetKoeffRows(coeffs.size());
        for (std::size_t k = 0; k < coeffs.size(); ++k) {
            const int row = static_cast<int>(k) + 1;
            CoeffGrid->SetCell(0, row, QString::number(k));
            QString value = NumberToText(coeffs[k]);
            for (int col = 2; col <= 4; ++col) CoeffGrid->SetCell(col, row, QStringLiteral(" "));
            QString error = QStringLiteral(" ");
            if (report != nullptr) {
                const FitReport01::TFigure& se = report->Coefficients[k].StandardError;
                error = se.Defined() ? NumberToText(se.Value) : NoErrorText;
                const Common::TQuotedParts quoted =
                    se.Defined() ? Common::QuoteParts(coeffs[k], se.Value) : Common::TQuotedParts{};
                if (KoeffForReport && quoted.Quoted) {
                    value =
                        Common::QuotedPartText(quoted.Value, quoted, Common::DecimalSeparator());
                    error =
                        Common::QuotedPartText(quoted.Error, quoted, Common::DecimalSeparator());
                }
            }
            CoeffGrid->SetCell(1, row, value);
            CoeffGrid->SetCell(ErrorColumn, row, error);
        }
        CoeffGrid->EndUpdate();
        CoeffGrid->SetColHidden(ErrorColumn, false);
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
            CoeffGrid->SetCell(ErrorColumn, row, QStringLiteral(" "));
        }
        CoeffGrid->EndUpdate();
        CoeffGrid->SetColHidden(ErrorColumn, true);
    }
}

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
    ShowRunOptions();
    const int row = MethodList->currentIndex();
    if (row == MainData::SelectedMethod) return;
    MainData::SelectedMethod = row;
    MainData::ResetAproxResults();
    ShowGraph01::ClearSpectrGraph();
    ShowGraph01::ClearBasisGraph();
}

void PlotAproxSeries(std::uint16_t sampleCount, std::int16_t methodKind, std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const std::vector<TPointXY> samples = AproxJob01::SampleSeries(
        MainData::TabFun, sampleCount, AproxStatistics01::LastSeries(methodKind, funcType));
    if (samples.empty()) return;
    ShowSeriesCurve(samples);
}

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

void PlotBasisSeries(int mode, std::uint16_t sampleCount, std::int16_t methodKind,
                     std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    const std::vector<TPointXY> samples = AproxJob01::SampleSeries(
        MainData::TabFun, sampleCount,
        [=](double x) { return CalcSeriesValue(mode, methodKind, funcType, x); });
    ShowGraph01::ShowBasisSeries(samples.data(), static_cast<int>(samples.size()),
                                 LastSeriesLegend(mode == 1));
}

QStringList LastSeriesEquation() {
    if (MainData::LastMethodKind != 1 || MainData::LastFuncType <= 0) return {};
    const FitReport01::TFitReport* report = LastLeastSquaresFit();
    return SeriesEquation01::LegendEquation(
        static_cast<std::int16_t>(MainData::LastFuncType), MainData::PowerCoeffs,
        report != nullptr ? &report->Coefficients : nullptr, Common::DecimalSeparator());
}

QString LastSeriesLegend(bool ticked) {
    const std::optional<TMethod> method =
        AproxMethods01::MethodOf(static_cast<std::int16_t>(MainData::LastMethodKind),
                                 static_cast<std::int16_t>(MainData::LastFuncType));
    if (!method) return QString();
    const std::size_t terms = AproxMethods01::IsLeastSquares(*method)
                                  ? MainData::PowerCoeffs.size()
                                  : MainData::FourierCoeffs.size();
    QString text = AproxRun01::SeriesLegend(*method, terms);
    // The ticked terms count as the series computes them: while at least one is ticked and
    // the list has one tick per term.
    const std::vector<bool>& selection = MainData::BasisSelection;
    if (ticked && !text.isEmpty() && selection.size() == terms &&
        std::find(selection.begin(), selection.end(), true) != selection.end()) {
        QStringList numbers;
        for (std::size_t k = 0; k < terms; ++k) {
            if (selection[k]) numbers.append(QString::number(k));
        }
        text += QStringLiteral(", члены ") + numbers.join(QStringLiteral(", "));
    }
    return text;
}

void SetKoeffForReport(bool forReport) {
    if (KoeffForReport == forReport) return;
    KoeffForReport = forReport;
    if (MainData::LastMethodKind == 1) FillKoeffGrid(1);
}

bool KoeffShownForReport() {
    return KoeffForReport;
}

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

// ---------------------------------------------------------------------------------------------
// "Подбор индекса"

namespace {

const QString ExploreCaption = QStringLiteral("Подбор индекса");

}  // namespace

std::optional<AproxExplore01::TExplored> ExploreIndices() {
    if (!TableInOrder(AproxExplore01::SortQuestionText)) return std::nullopt;
    if (!MethodList || !IndexBox) return std::nullopt;
    const std::optional<TMethod> method = AproxMethods01::MethodAt(MethodList->currentIndex());
    if (!method) return std::nullopt;
    if (!FitPointsEnough()) return std::nullopt;
    AproxExplore01::TExploreRequest request;
    request.Method = *method;
    request.Options = ChosenRunOptions();
    TakeFitPoints(request);
    if (!AproxMethods01::IsLeastSquares(request.Method)) {
        // A Fourier series up to the index typed, which must be one a run takes.
        if (!TextToIndex(IndexBox->text(), request.MaxIndex) || request.MaxIndex <= 0) {
            return std::nullopt;
        }
    }
    const AproxExplore01::TPreparation preparation = AproxExplore01::Prepare(request);
    switch (preparation.Step) {
        case AproxExplore01::TPreparationStep::Ready:
            break;
        case AproxExplore01::TPreparationStep::Unsorted:
            Platform::ShowWarning(preparation.BoxText);
            return std::nullopt;
        case AproxExplore01::TPreparationStep::Refused:
            Platform::ShowError(preparation.BoxText);
            return std::nullopt;
        case AproxExplore01::TPreparationStep::Silent:
            return std::nullopt;
    }
    const TBusyCursor busy;
    AproxExplore01::TExplored explored;
    Workers01::TRunControl control;
    control.AddTotal(AproxExplore01::ProgressTotal(request, preparation));
    ComputeWithProgress(ExploreCaption, control, [&] {
        explored = AproxExplore01::Explore(request, preparation, &control);
    });
    if (explored.Exploration.Stopped) return std::nullopt;
    return explored;
}

void ApplyIndex(std::int32_t index) {
    WriteIndexBox(index);
    RunAproximation();
}

}  // namespace AprroxCentr01
