/*
 * Picks the range of series indices worth trying for a table, hands the search to IndexExplorer01,
 * and words the outcome for a results table and the journal. Prepare comes first: a Ready result
 * carries the largest index, which ProgressTotal and Explore then use through the same
 * ExplorerRequest, so the announced amount of work matches the run. Explore copies the method,
 * options, point count and bound note next to the rows found, and the text functions need only
 * that record, not the request. Cells, hints and journal lines share one column order. Nothing is
 * kept between calls except constant texts.
 */
#include "engine/AproxExplore01.h"

#include <algorithm>
#include <array>
#include <utility>

#include "common/NumberText.h"

namespace AproxExplore01 {

const QString SortQuestionText = QStringLiteral("Отсортировать таблицу по X и подобрать индекс?");

namespace {

using Common::TJournalLineKind;
using FitReport01::TUndefined;
using IndexExplorer01::TReason;
using IndexExplorer01::TRow;
using IndexExplorer01::TRowState;

const QString HeadLeastSquares =
    QStringLiteral("ПОДБОР ИНДЕКСА РЯДА. МЕТОД НАИМЕНЬШИХ КВАДРАТОВ");
const QString HeadFourier = QStringLiteral("ПОДБОР ИНДЕКСА РЯДА. МЕТОД ФУРЬЕ");
const QString EndText = QStringLiteral("ПОДБОР ИНДЕКСА ЗАВЕРШЕН");
// Stands in a cell whose figure has no value; MissingReason words why.
const QString NoFigure = QStringLiteral("—");
// Between two columns of the journal's table.
const QString ColumnGap = QStringLiteral("  ");

bool IsFourier(const TExplored& explored) {
    return !AproxMethods01::IsLeastSquares(explored.Method);
}

// The first line of a box text, without its blanks, beginning in lower case.
QString FirstLineOf(const QString& boxText) {
    // value(0) gives an empty string when the text has no lines, and the check below keeps line[0]
    // from being read then. The lower case is needed because the result continues a sentence after
    // a colon in the bound note.
    QString line = Common::TextLines(boxText).value(0).trimmed();
    if (!line.isEmpty()) line[0] = line[0].toLower();
    return line;
}

// The largest index from `largest` down that the refusal lets through; 0 when none from 1 on.
template <typename TRefusal>
int LargestAllowed(int largest, const TRefusal& refusal) {
    // The search stops at the first index let through, and smaller ones are not tested, so the
    // refusal must be one that only gets stricter as the index grows.
    int index = largest;
    while (index >= 1 && !refusal(index).isEmpty()) --index;
    return index;
}

// The bound note stays empty unless the range was cut below what the method and the number of
// points permit.
TPreparation Ready(int maxIndex, QString boundNote = {}) {
    return {TPreparationStep::Ready, maxIndex, {}, std::move(boundNote)};
}

// The index -1 marks that there is no range at all; 0 would read as a range holding just the
// constant term.
TPreparation Refused(const QString& boxText) {
    return {TPreparationStep::Refused, -1, boxText, {}};
}

// The least-squares range bounded by the domain of the function type.
TPreparation PrepareLeastSquares(const TExploreRequest& request, int largest) {
    const std::vector<Common::TPointXY>& table = request.Table;
    // Turns a refusal that depends on the index into a range. Say largest is 10 and the refusal
    // rejects 7 and above: LargestAllowed returns 6, and the result is Ready(6) with a note built
    // from note(7), the first index rejected. If 10 itself passes there is no note.
    const auto bounded = [&](auto refusal, auto note) {
        const int allowed = LargestAllowed(largest, refusal);
        // Index 0 alone is not worth a search, so a table that rejects even index 1 is refused as
        // a whole, with the box text for index 1 as the explanation.
        if (allowed < 1) return Refused(refusal(1));
        if (allowed == largest) return Ready(largest);
        // The number is put in by arg before the note is joined on, so a percent sign in the note
        // could not be taken for a placeholder.
        return Ready(allowed,
                     QStringLiteral("Индексы выше %1 не подбираются: ").arg(allowed) +
                         note(allowed + 1));
    };
    switch (AproxMethods01::FuncTypeOf(request.Method)) {
        case 1:
            return Ready(largest);
        case 2: {
            // The refusal is named because it is used twice: to find the limit, and to give the
            // text whose first line becomes the note.
            const auto refusal = [&](int n) { return AproxRun01::InverseDomainRefusal(table, n); };
            return bounded(refusal, [&](int n) { return FirstLineOf(refusal(n)) + QLatin1Char('.'); });
        }
        case 3:
            return bounded([&](int n) { return AproxRun01::ExpRangeRefusal(table, n); },
                           [&](int) {
                               // The note quotes the last point's X, which is the largest one
                               // because Prepare turns unsorted tables away before this. By the
                               // limit it states, a last X of 30 leaves n = 3 (90) and rules out n
                               // = 4 (120).
                               return QStringLiteral("n * X ( X = ") +
                                      Common::NumberToText(table.back().X) +
                                      QStringLiteral(" ) не должно превышать 100.");
                           });
        case 4: {
            // This refusal depends on the table alone, not on the index, so the answer is the
            // whole range or nothing and no bound note arises.
            const QString refusal = AproxRun01::LnDomainRefusal(table);
            return refusal.isEmpty() ? Ready(largest) : Refused(refusal);
        }
        default:
            return {};
    }
}

QString WeightsText(LeastSquares01::TWeights weights) {
    if (weights == LeastSquares01::TWeights::Sigma) return AproxRun01::SigmaWeightsName();
    return weights == LeastSquares01::TWeights::Equal
               ? AproxRun01::EqualWeightsName()
               : QStringLiteral("первая и последняя 1/2, остальные 1");
}

// The texts of the table's rows in columns as wide as their widest text, the titles first.
QStringList TableLines(const TExplored& explored) {
    // Titles and cells go into one list so that both count towards the column widths; the texts
    // are made once, measured, then padded.
    std::vector<QStringList> rows;
    QStringList titles;
    const int columns = ColumnsOf(explored);
    for (int c = 0; c < columns; ++c) titles.append(ColumnTitle(static_cast<TColumn>(c)));
    rows.push_back(titles);
    for (const TRow& row : explored.Exploration.Rows) {
        QStringList cells;
        for (int c = 0; c < columns; ++c) cells.append(CellText(row, static_cast<TColumn>(c), 15));
        rows.push_back(cells);
    }
    // One place more than ColumnCount, for the chi-square column that ColumnsOf adds with Sigma
    // weights.
    std::array<qsizetype, ColumnCount + 1> widths{};
    for (const QStringList& cells : rows) {
        for (int c = 0; c < columns; ++c) widths[c] = std::max(widths[c], cells[c].size());
    }
    QStringList lines;
    // Each line starts with one blank, and columns are two blanks apart. With widths 2 and 9, the
    // second column starts after 1 + 2 + 2 = 5 characters in every line, whatever the length of
    // the first cell.
    for (const QStringList& cells : rows) {
        QString line = QStringLiteral(" ");
        for (int c = 0; c < columns; ++c) {
            if (c > 0) line += ColumnGap;
            line += cells[c].leftJustified(widths[c]);
        }
        // A line ends with its last text.
        while (line.endsWith(QLatin1Char(' '))) line.chop(1);
        lines.append(line);
    }
    return lines;
}

}  // namespace

// The checks run from the cheapest and most general to those needing the table's values. Sort
// order comes first since the later domain checks read the last point as the largest X. Too few
// points or a limit below 1 yields a default-made result without any text.
TPreparation Prepare(const TExploreRequest& request) {
    if (request.Unsorted) return {TPreparationStep::Unsorted, -1, AproxRun01::SortText, {}};
    const std::size_t points = request.Table.size();
    if (points < static_cast<std::size_t>(AproxRun01::MinPoints) || request.MaxIndex < 1) return {};
    const int largest = IndexExplorer01::LargestIndex(request.Method, points, request.MaxIndex);
    if (AproxMethods01::IsLeastSquares(request.Method)) {
        // Sigmas are checked here, before any range is worked out, because ExplorerRequest later
        // turns them into weights without checking again. A Fourier run ignores them, so unusable
        // sigmas do not stop it.
        if (request.Options.Weights == LeastSquares01::TWeights::Sigma) {
            const PointSigma01::TSigmaCheck check = PointSigma01::CheckSigmas(request.Sigma, points);
            if (!check.Usable()) {
                return {TPreparationStep::Refused, -1,
                        PointSigma01::RefusalText(check, request.Sigma, request.Numbers), {}};
            }
        }
        return PrepareLeastSquares(request, largest);
    }
    // The Fourier method has no function domain to respect, so the method's own limit stands.
    return Ready(largest);
}

// Expects a Ready preparation made from the same request: its MaxIndex is taken over as it is, and
// the sigmas are assumed to have passed Prepare.
IndexExplorer01::TRequest ExplorerRequest(const TExploreRequest& request,
                                          const TPreparation& preparation) {
    IndexExplorer01::TRequest explorer;
    explorer.Method = request.Method;
    explorer.MaxIndex = preparation.MaxIndex;
    explorer.Weights = request.Options.Weights;
    explorer.Solution = request.Options.Solution;
    explorer.Table = request.Table;
    // Point weights are filled in only for a least-squares run with Sigma weights; in every other
    // case they stay as the request was created with.
    if (explorer.Weights == LeastSquares01::TWeights::Sigma &&
        AproxMethods01::IsLeastSquares(request.Method)) {
        explorer.PointWeights = PointSigma01::WeightsOf(request.Sigma, request.Table.size());
    }
    return explorer;
}

// At least 1, so that a progress display never gets an empty range or divides by zero.
std::int64_t ProgressTotal(const TExploreRequest& request, const TPreparation& preparation) {
    return std::max<std::int64_t>(IndexExplorer01::WorkUnits(ExplorerRequest(request, preparation)),
                                  1);
}

// The bound note travels with the result because the rows alone cannot tell why the indices end
// where they do.
TExplored Explore(const TExploreRequest& request, const TPreparation& preparation,
                  Workers01::TRunControl* control) {
    TExplored explored;
    explored.Method = request.Method;
    explored.Options = request.Options;
    explored.Points = request.Table.size();
    explored.BoundNote = preparation.BoundNote;
    explored.Exploration =
        IndexExplorer01::Explore(ExplorerRequest(request, preparation), control);
    return explored;
}

QString ColumnTitle(TColumn column) {
    switch (column) {
        case TColumn::Index:
            return QStringLiteral("n");
        case TColumn::LargestError:
            return QStringLiteral("Макс. |ошибка|");
        case TColumn::Rms:
            return QStringLiteral("СКО");
        case TColumn::R2Adjusted:
            return QStringLiteral("R2 испр.");
        case TColumn::Aic:
            return QStringLiteral("AIC");
        case TColumn::Bic:
            return QStringLiteral("BIC");
        case TColumn::LooRms:
            return QStringLiteral("СКО LOO");
        case TColumn::Digits:
            return QStringLiteral("Цифр");
        case TColumn::Chi2Reduced:
            return QStringLiteral("χ²/ν");
    }
    return {};
}

bool ShowsChi2(const TExplored& explored) {
    return explored.Options.Weights == LeastSquares01::TWeights::Sigma &&
           AproxMethods01::IsLeastSquares(explored.Method);
}

// The optional column is reached by counting one further, so Chi2Reduced must follow directly
// after the ColumnCount regular columns in TColumn.
int ColumnsOf(const TExplored& explored) {
    return ColumnCount + (ShowsChi2(explored) ? 1 : 0);
}

QString ColumnHint(TColumn column) {
    switch (column) {
        case TColumn::Index:
            return QStringLiteral("Индекс ( степень ) ряда n");
        case TColumn::LargestError:
            return QStringLiteral("Наибольшая по точкам абсолютная ошибка |Y - F ( X )|");
        case TColumn::Rms:
            return QStringLiteral("Среднеквадратичная ошибка: корень из RSS / N");
        case TColumn::R2Adjusted:
            return QStringLiteral("Исправленный коэффициент детерминации");
        case TColumn::Aic:
            return QStringLiteral("Информационный критерий Акаике: N * ln ( RSS / N ) + 2p");
        case TColumn::Bic:
            return QStringLiteral("Байесовский информационный критерий: N * ln ( RSS / N ) + "
                                  "p * ln N");
        case TColumn::LooRms:
            return QStringLiteral("Среднеквадратичная ошибка скользящего контроля: каждая точка "
                                  "по очереди исключается из подбора ( МНК )");
        case TColumn::Digits:
            return QStringLiteral("Значащих цифр, которые сохраняют коэффициенты ряда ( МНК )");
        case TColumn::Chi2Reduced:
            return QStringLiteral("Приведенный хи-квадрат: Σ ( r / σ )² / ( N - p ), около 1 при "
                                  "верных погрешностях σ");
    }
    return {};
}

// The index is known for every row, even one whose fit failed, so it is answered before the fitted
// check. Other figures need a fitted row and, LargestError excepted, must also be defined in
// themselves.
std::optional<double> FigureOf(const TRow& row, TColumn column) {
    if (column == TColumn::Index) return row.Index;
    if (!row.Fitted()) return std::nullopt;
    const auto value = [](const FitReport01::TFigure& figure) -> std::optional<double> {
        if (!figure.Defined()) return std::nullopt;
        return figure.Value;
    };
    switch (column) {
        case TColumn::LargestError:
            return row.LargestError;
        case TColumn::Rms:
            return value(row.Rms);
        case TColumn::R2Adjusted:
            return value(row.R2Adjusted);
        case TColumn::Aic:
            return value(row.Aic);
        case TColumn::Bic:
            return value(row.Bic);
        case TColumn::LooRms:
            return value(row.LooRms);
        case TColumn::Digits:
            return value(row.Digits);
        case TColumn::Chi2Reduced:
            return value(row.Chi2Reduced);
        case TColumn::Index:
            break;
    }
    return std::nullopt;
}

QString CellText(const TRow& row, TColumn column, int digits) {
    // A failed row says so once, in the largest-error column; its other figures show the dash. A
    // state that is neither fitted nor Fault reads as unsolvable.
    if (column == TColumn::LargestError && !row.Fitted()) {
        return row.State == TRowState::Fault ? QStringLiteral("переполнение")
                                             : QStringLiteral("не решается");
    }
    const std::optional<double> figure = FigureOf(row, column);
    if (!figure) return NoFigure;
    // Both are whole numbers held as double, so 7.0 is shown as 7 and the digits argument does not
    // apply to them.
    if (column == TColumn::Index || column == TColumn::Digits) {
        return QString::number(static_cast<long long>(*figure));
    }
    return Common::NumberToShortText(*figure, digits);
}

// Empty when the cell shows a value, so a caller can use the text directly as a hint. In a row
// that was not fitted, every column except the index gives the same reason.
QString MissingReason(const TRow& row, TColumn column) {
    if (column == TColumn::Index) return {};
    if (!row.Fitted()) {
        return row.State == TRowState::Fault
                   ? QStringLiteral("Значения вышли за пределы диапазона чисел: "
                                    "аппроксимация с этим индексом прервалась бы сбоем")
                   : QStringLiteral("Система уравнений не решается: аппроксимация с этим "
                                    "индексом завершилась бы с ошибками");
    }
    const FitReport01::TFigure* figure = nullptr;
    switch (column) {
        case TColumn::Rms:
            figure = &row.Rms;
            break;
        case TColumn::R2Adjusted:
            figure = &row.R2Adjusted;
            break;
        case TColumn::Aic:
            figure = &row.Aic;
            break;
        case TColumn::Bic:
            figure = &row.Bic;
            break;
        case TColumn::LooRms:
            figure = &row.LooRms;
            break;
        case TColumn::Digits:
            figure = &row.Digits;
            break;
        case TColumn::Chi2Reduced:
            figure = &row.Chi2Reduced;
            break;
        // The largest error of a fitted row lands here: it carries no undefined state, so there is
        // nothing to explain. Past this switch the pointer is set.
        default:
            return {};
    }
    switch (figure->Undefined) {
        case TUndefined::None:
            return {};
        case TUndefined::NoDegreesOfFreedom:
            return QStringLiteral("Не определено: точек не больше, чем коэффициентов ( N <= p )");
        case TUndefined::ExactFit:
            return QStringLiteral("Не определено: ряд проходит через все точки ( RSS = 0 )");
        case TUndefined::ConstantY:
            return QStringLiteral("Не определено: все Y одинаковы");
        case TUndefined::NotAssessed:
            return QStringLiteral("Не определено: задача вырождена");
        case TUndefined::BeyondRange:
            return QStringLiteral("Не определено: значение вне диапазона чисел");
        case TUndefined::NotApplicable:
            return QStringLiteral("Не относится к ряду Фурье");
        case TUndefined::FullLeverage:
            return QStringLiteral("Не определено: одна точка сама определяет часть ряда");
    }
    return {};
}

// Blank text is valid and means no tolerance, which differs from a tolerance of 0. On false the
// caller's tolerance is left as it was.
bool ReadTolerance(const QString& text, std::optional<double>& tolerance) {
    if (text.trimmed().isEmpty()) {
        tolerance.reset();
        return true;
    }
    double value = 0.0;
    // Written as a negated comparison so that NaN, which fails every comparison, is turned away
    // along with negative numbers.
    if (!Common::FileTextToNumber(text, value) || !(value >= 0.0)) return false;
    // -0 is 0.
    tolerance = value + 0.0;
    return true;
}

// The suggestion must have been made with this same tolerance, since the wording takes the number
// from the argument and not from the suggestion.
QString ReasonText(const TExplored& explored, std::optional<double> tolerance,
                   const IndexExplorer01::TSuggestion& suggestion) {
    const QString within =
        tolerance ? QStringLiteral("погрешностью не более ") + Common::NumberToText(*tolerance)
                  : QString();
    switch (suggestion.Reason) {
        case TReason::LeastBic:
            return QStringLiteral("наименьший BIC");
        case TReason::SmallestWithinTolerance:
            return QStringLiteral("наименьший индекс с ") + within;
        case TReason::NoneQualifies:
            break;
    }
    const QString digits =
        QStringLiteral("коэффициентами, сохраняющими не менее %1 значащих цифр")
            .arg(IndexExplorer01::TrustedDigits);
    // Without a tolerance the text names the condition N >= 2p: with 10 points p may be at most 5,
    // which for least squares, with n + 1 coefficients, means n up to 4. With a tolerance that
    // condition is not mentioned. The digits are named only for least squares, as the figure does
    // not apply to a Fourier series.
    QString why;
    if (tolerance) {
        why = IsFourier(explored) ? QStringLiteral("нет индекса с ") + within
                                  : QStringLiteral("нет индекса с ") + within +
                                        QStringLiteral(" и ") + digits;
    } else {
        why = IsFourier(explored)
                  ? QStringLiteral("нет подобранного индекса с N >= 2p")
                  : QStringLiteral("нет индекса с N >= 2p и ") + digits;
    }
    return QStringLiteral("ни один индекс не подходит: ") + why;
}

QString SuggestionText(const TExplored& explored, std::optional<double> tolerance,
                       const IndexExplorer01::TSuggestion& suggestion) {
    const QString reason = ReasonText(explored, tolerance, suggestion);
    if (!suggestion.Index) return QStringLiteral("Индекс не предложен: ") + reason;
    return QStringLiteral("Предлагаемый индекс: n = %1 ( ").arg(*suggestion.Index) + reason +
           QStringLiteral(" )");
}

QStringList DescriptionLines(const TExplored& explored) {
    QStringList lines;
    lines.append(QStringLiteral("ВИД ФУНКЦИЙ РЯДА : ") +
                 AproxMethods01::RowOf(explored.Method).TermForm);
    lines.append(QStringLiteral("Точек: N = %1. Индексы: n = 0 ... %2.")
                     .arg(explored.Points)
                     .arg(explored.Exploration.MaxIndex));
    if (!IsFourier(explored)) {
        lines.append(QStringLiteral("Веса точек: ") + WeightsText(explored.Options.Weights) +
                     QStringLiteral(". Решение: ") + AproxRun01::SolutionName(explored.Options.Solution) +
                     QLatin1Char('.'));
    }
    // Present only when Prepare cut the range, and placed last so it explains the index limit
    // given above.
    if (!explored.BoundNote.isEmpty()) lines.append(explored.BoundNote);
    return lines;
}

// Head and End lines enclose the block. Description lines get their leading blank here, while the
// table lines already have one from TableLines.
Common::TJournalLines JournalLines(const TExplored& explored, std::optional<double> tolerance,
                                   const IndexExplorer01::TSuggestion& suggestion) {
    Common::TJournalLines lines;
    const auto add = [&](TJournalLineKind kind, const QString& text) {
        lines.push_back({kind, text});
    };
    add(TJournalLineKind::Head, IsFourier(explored) ? HeadFourier : HeadLeastSquares);
    for (const QString& line : DescriptionLines(explored)) {
        add(TJournalLineKind::Result, QLatin1Char(' ') + line);
    }
    for (const QString& line : TableLines(explored)) add(TJournalLineKind::Result, line);
    add(TJournalLineKind::Result,
        QStringLiteral(" Допустимая погрешность: ") +
            (tolerance ? Common::NumberToText(*tolerance) : QStringLiteral("не задана")));
    // Without a suggested index the line goes out as a Message instead of a Result, so the journal
    // can tell the two outcomes apart by kind.
    add(suggestion.Index ? TJournalLineKind::Result : TJournalLineKind::Message,
        QLatin1Char(' ') + SuggestionText(explored, tolerance, suggestion));
    add(TJournalLineKind::End, EndText);
    return lines;
}

}  // namespace AproxExplore01
