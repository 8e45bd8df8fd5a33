#pragma once
// One exploration of the indices on plain data, as the command "Подбор индекса" makes it: the
// checks before it (the table's order and size, the domain of the function type, which may also
// bound the largest index), the computation (IndexExplorer01, on the worker threads), and the
// texts the window and the command line show alike: the cells of the table of figures, the
// suggestion with its reason, and the journal block. Nothing here touches the workspace, the
// journal or a widget.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/AproxMethods01.h"
#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/AproxRun01.h"
#include "engine/IndexExplorer01.h"
#include "engine/Workers01.h"

namespace AproxExplore01 {

// The question the window asks about a table out of ascending X order (Да sorts it, then
// explores).
extern const QString SortQuestionText;

// What is to be explored.
struct TExploreRequest {
    std::vector<Common::TPointXY> Table;
    // The table is flagged as out of ascending X order: the exploration is refused.
    bool Unsorted = false;
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    // The largest index wanted: least squares 20 in the window; a Fourier series the index
    // box's value. Lowered to what the method and the points allow, as a run lowers it, and to
    // what the domain of the function type allows.
    std::int32_t MaxIndex = AproxRun01::MaxLeastSquaresIndex;
    // The weights and the solution of a least-squares run.
    AproxRun01::TRunOptions Options;
    // sigma of the table's points; Sigma weights need a usable one at every point.
    PointSigma01::TSigmas Sigma;
    // The number each point of Table is named by in a refusal; empty: its place in Table.
    std::vector<std::size_t> Numbers;
};

enum class TPreparationStep {
    Silent,    // nothing to explore and nothing said (fewer than 3 points, a largest index below 1)
    Unsorted,  // refused with a warning box: the table is out of order
    Refused,   // the domain of the function type allows no index from 1 on, or a point has no
               // usable sigma for Sigma weights: an error box
    Ready,     // the exploration may start
};
struct TPreparation {
    TPreparationStep Step = TPreparationStep::Silent;
    // Ready: the largest index explored.
    int MaxIndex = -1;
    // Unsorted: the warning; Refused: the text of the error box, as a run would show it.
    QString BoxText;
    // Ready: why the indices above MaxIndex are left out when the function type's domain
    // bounds them (Exp(X), 1/X); empty otherwise.
    QString BoundNote;
};
TPreparation Prepare(const TExploreRequest& request);

// An exploration with what it was made of.
struct TExplored {
    AproxMethods01::TMethod Method = AproxMethods01::TMethod::PowerX;
    AproxRun01::TRunOptions Options;
    std::size_t Points = 0;
    QString BoundNote;
    IndexExplorer01::TExploration Exploration;
};

// The request of the computation, once prepared.
IndexExplorer01::TRequest ExplorerRequest(const TExploreRequest& request,
                                          const TPreparation& preparation);
// The progress total of the computation: the units it adds to its control, at least 1.
std::int64_t ProgressTotal(const TExploreRequest& request, const TPreparation& preparation);
// The computation, under the control when given (its total is to be set by the caller, from
// ProgressTotal). A stop leaves Exploration.Stopped set and no rows.
TExplored Explore(const TExploreRequest& request, const TPreparation& preparation,
                  Workers01::TRunControl* control);

// The columns of the table of figures, in order: ColumnCount of them in every exploration, and
// Chi2Reduced after them in a least-squares exploration with sigma weights.
enum class TColumn {
    Index,
    LargestError,
    Rms,
    R2Adjusted,
    Aic,
    Bic,
    LooRms,
    Digits,
    Chi2Reduced,
};
inline constexpr int ColumnCount = 8;
// Whether the exploration's table has the column chi^2 / nu: least squares with sigma weights.
bool ShowsChi2(const TExplored& explored);
// The number of columns of the exploration's table.
int ColumnsOf(const TExplored& explored);
QString ColumnTitle(TColumn column);
// What the column holds, in a sentence (the window's hint).
QString ColumnHint(TColumn column);

// The figure of a row in a column; none where the figure is undefined, does not apply to the
// method, or the row could not be fitted.
std::optional<double> FigureOf(const IndexExplorer01::TRow& row, TColumn column);
// The cell's text: the figure with that many significant digits (15 is the journal's full
// form), "—" where it has none; a row that could not be fitted says why in the largest error's
// column.
QString CellText(const IndexExplorer01::TRow& row, TColumn column, int digits);
// Why a figure has none, or why the row has no figures; empty when it has its value.
QString MissingReason(const IndexExplorer01::TRow& row, TColumn column);

// The tolerance as typed into "Допустимая погрешность" or given after --tolerance: blanks only
// give none; otherwise a number not below 0 in either decimal form. False when the text is
// neither; the tolerance is then left as it was.
bool ReadTolerance(const QString& text, std::optional<double>& tolerance);

// The reason of a suggestion: "наименьший BIC", "наименьший индекс с погрешностью не более …"
// with the tolerance, or why no index qualifies.
QString ReasonText(const TExplored& explored, std::optional<double> tolerance,
                   const IndexExplorer01::TSuggestion& suggestion);
// The suggestion with its reason, as the dialog and the journal say it.
QString SuggestionText(const TExplored& explored, std::optional<double> tolerance,
                       const IndexExplorer01::TSuggestion& suggestion);

// The lines that describe what was explored: the function type, the points and the indices,
// the weights and the solution (least squares), and a domain bound.
QStringList DescriptionLines(const TExplored& explored);

// The journal block of the exploration: its description, the table of figures with full
// numbers, the tolerance and the suggestion.
Common::TJournalLines JournalLines(const TExplored& explored, std::optional<double> tolerance,
                                   const IndexExplorer01::TSuggestion& suggestion);

}  // namespace AproxExplore01
