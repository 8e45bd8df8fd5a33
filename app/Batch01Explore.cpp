// The batch mode's "--explore": the exploration of a file's table as "Подбор индекса" makes it,
// printed as its journal block or as one JSON object.

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "app/Batch01.h"
#include "table/TableText01.h"

namespace Batch01 {

namespace {

using AproxExplore01::TColumn;
using IndexExplorer01::TReason;

// The test is on presence, not on the value: a figure of 0 is written as 0, and an empty optional
// becomes null, so the key stays in the object.
QJsonValue NumberOrNull(const std::optional<double>& value) {
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// A row's figures; with sigma weights also chi^2 / nu.
QJsonObject RowObject(const IndexExplorer01::TRow& row, bool sigma) {
    const auto figure = [&](TColumn column) {
        return NumberOrNull(AproxExplore01::FigureOf(row, column));
    };
    // Taken apart from the other figures because it is written as an integer: the cast drops any
    // fraction, while a missing figure still gives null.
    const std::optional<double> digits = AproxExplore01::FigureOf(row, TColumn::Digits);
    QJsonObject object{
        {QStringLiteral("index"), row.Index},
        {QStringLiteral("fitted"), row.Fitted()},
        {QStringLiteral("max_error"), figure(TColumn::LargestError)},
        {QStringLiteral("rms"), figure(TColumn::Rms)},
        {QStringLiteral("r2_adjusted"), figure(TColumn::R2Adjusted)},
        {QStringLiteral("aic"), figure(TColumn::Aic)},
        {QStringLiteral("bic"), figure(TColumn::Bic)},
        {QStringLiteral("loo_rms"), figure(TColumn::LooRms)},
        {QStringLiteral("digits"),
         digits ? QJsonValue(static_cast<int>(*digits)) : QJsonValue(QJsonValue::Null)},
    };
    // Without sigma weights the key is absent rather than null. The flag comes from the whole
    // exploration, so the rows of one object all have it or all lack it.
    if (sigma) object.insert(QStringLiteral("chi2_reduced"), figure(TColumn::Chi2Reduced));
    return object;
}

// Gives the fixed word for programs that read the output; the sentence for people goes to
// "reason_text". NoneQualifies leaves the switch for the last return, which also answers for a
// value outside the listed cases.
QString ReasonName(TReason reason) {
    switch (reason) {
        case TReason::LeastBic:
            return QStringLiteral("least_bic");
        case TReason::SmallestWithinTolerance:
            return QStringLiteral("smallest_within_tolerance");
        case TReason::NoneQualifies:
            break;
    }
    return QStringLiteral("none_qualifies");
}

}  // namespace

// Selects the points, prepares the request, explores under the control, then stores the result
// with its suggestion and journal block. Each early return leaves Explored false, which makes
// ExploreJsonOf write null for the rows, the suggestion and the reason.
void ExploreTable(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
                  TFileReport& report) {
    // Must come before OutOfOrder, which sorts the table in place with --sort. Taken afterwards,
    // the numbers would be those of the sorted table, and --exclude would drop the wrong points.
    const std::vector<std::size_t> numbers = FileNumbers(command, table);
    AproxExplore01::TExploreRequest request;
    request.Unsorted = OutOfOrder(command, table, report);
    const std::optional<FitPoints01::TFitSelection> selection =
        SelectFit(command, table, numbers, report);
    // SelectFit has already raised the status and noted the message.
    if (!selection) return;
    request.Table = selection->Points;
    request.Sigma = FitPoints01::SigmasInFit(report.Sigmas, *selection, table.size());
    request.Numbers = FitPoints01::NumbersInFit(*selection, table.size(), &numbers);
    // Precondition: MethodRow is a row of the method table, since the result is dereferenced
    // directly.
    request.Method = *AproxMethods01::MethodAt(command.MethodRow);
    request.MaxIndex = command.MaxIndex;
    request.Options = command.Options;
    const AproxExplore01::TPreparation preparation = AproxExplore01::Prepare(request);
    // Only Ready goes on to the fits; the other steps end with StatusFailed and differ in their
    // message alone.
    switch (preparation.Step) {
        case AproxExplore01::TPreparationStep::Ready:
            break;
        case AproxExplore01::TPreparationStep::Unsorted:
            return Fail(report, StatusFailed, UnsortedText(AproxExplore01::SortQuestionText));
        case AproxExplore01::TPreparationStep::Refused:
            return Fail(report, StatusFailed, QStringLiteral("ошибка: ") + preparation.BoxText);
        case AproxExplore01::TPreparationStep::Silent:
            return Fail(report, StatusFailed, QStringLiteral("подбор индекса не выполнен."));
    }

    Workers01::TRunControl control;
    control.AddTotal(AproxExplore01::ProgressTotal(request, preparation));
    AproxExplore01::TExplored explored;
    // The work fills a local variable by reference, so the code relies on ComputeUnderControl
    // returning only once the work has ended.
    ComputeUnderControl(report.File, control, [&] {
        explored = AproxExplore01::Explore(request, preparation, &control);
    });
    // Tested before Explored is set, so the rows of a stopped exploration never reach the report.
    if (explored.Exploration.Stopped) {
        // As "Отмена" in the window: nothing is written.
        return Fail(report, StatusInterrupted, QStringLiteral("подбор индекса прерван."));
    }
    report.Explored = true;
    // The local result is moved from here; the suggestion and the journal block below must read
    // the report's copy.
    report.Exploration = std::move(explored);
    report.Suggestion = IndexExplorer01::Suggest(report.Exploration.Exploration, command.Tolerance);
    const Common::TJournalLines block =
        AproxExplore01::JournalLines(report.Exploration, command.Tolerance, report.Suggestion);
    // Appended, so the lines of the load or the import stay ahead of the exploration's block.
    report.Journal.insert(report.Journal.end(), block.begin(), block.end());
    // Not a lost exploration: Explored stays true and the rows are still written, with "suggested"
    // null and the status raised to at least 2.
    if (!report.Suggestion.Index) {
        Fail(report, StatusNoneSuggested,
             QStringLiteral("индекс не предложен: ") +
                 AproxExplore01::ReasonText(report.Exploration, command.Tolerance,
                                            report.Suggestion));
    }
}

// The keys are the same whether or not the exploration was made; what only an exploration can give
// starts as null and is filled when Explored is set. "requested_max" is the command's limit,
// "max_index" the one the exploration reports.
QJsonObject ExploreJsonOf(const TBatchCommand& command, const TFileReport& report) {
    QJsonValue rows = QJsonValue::Null;
    QJsonValue suggested = QJsonValue::Null;
    QJsonValue reason = QJsonValue::Null;
    QJsonValue reasonText = QJsonValue::Null;
    QJsonValue maxIndex = QJsonValue::Null;
    if (report.Explored) {
        QJsonArray array;
        const bool sigma = AproxExplore01::ShowsChi2(report.Exploration);
        for (const IndexExplorer01::TRow& row : report.Exploration.Exploration.Rows) {
            array.append(RowObject(row, sigma));
        }
        rows = array;
        if (report.Suggestion.Index) suggested = *report.Suggestion.Index;
        reason = ReasonName(report.Suggestion.Reason);
        reasonText =
            AproxExplore01::ReasonText(report.Exploration, command.Tolerance, report.Suggestion);
        maxIndex = report.Exploration.Exploration.MaxIndex;
    }
    QJsonObject object{
        {QStringLiteral("file"), report.File},
        {QStringLiteral("description"), DescriptionOf(report)},
        {QStringLiteral("method"), command.MethodName},
        {QStringLiteral("points"), static_cast<qint64>(report.Points)},
        {QStringLiteral("requested_max"), command.MaxIndex},
        {QStringLiteral("max_index"), maxIndex},
        {QStringLiteral("tolerance"), NumberOrNull(command.Tolerance)},
        {QStringLiteral("status"), report.Status},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("suggested"), suggested},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("reason_text"), reasonText},
        {QStringLiteral("journal"),
         QJsonArray::fromStringList(Common::JournalTexts(report.Journal))},
        {QStringLiteral("messages"), QJsonArray::fromStringList(report.Messages)},
    };
    AddFitPoints(report, object);
    return object;
}

}  // namespace Batch01
