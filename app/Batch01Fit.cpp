// The points of a file's table in the fit: --exclude and --range, and what the output says of
// the points left out.

#include <QJsonArray>
#include <QRegularExpression>
#include <algorithm>
#include <numeric>

#include "app/Batch01.h"
#include "common/NumberText.h"

namespace Batch01 {

// "0,6-7" gives the pairs (0, 0) and (6, 7). An empty text splits into one empty part, which does
// not match, so it is refused. After false the list may hold the pairs read before the bad part.
bool ParseExcludeList(const QString& text, std::vector<std::pair<int, int>>& list) {
    // At most nine digits, so toInt cannot overflow: 999999999 fits in a 32-bit int.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:-\\s*(\\d{1,9})\\s*)?$"));
    list.clear();
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch match = item.match(part);
        if (!match.hasMatch()) return false;
        const int first = match.captured(1).toInt();
        const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt();
        if (last < first) return false;
        list.emplace_back(first, last);
    }
    return !list.empty();
}

// "2:" sets only From, and ":" sets neither end and is accepted. Without exactly one colon the
// range is left as it was; past that check it is reset first, so no earlier end survives.
bool ParseFitRange(const QString& text, FitPoints01::TFitRange& range) {
    const QStringList sides = text.split(QLatin1Char(':'));
    if (sides.size() != 2) return false;
    range = {};
    std::optional<double>* ends[] = {&range.From, &range.To};
    for (int k = 0; k < 2; ++k) {
        const QString side = sides[k].trimmed();
        if (side.isEmpty()) continue;
        double value = 0.0;
        if (!Common::FileTextToNumber(side, value, nullptr)) return false;
        *ends[k] = value;
    }
    // Equal ends pass: "5:5" is a range of one X value.
    return !(range.From && range.To && *range.From > *range.To);
}

// Element i is the file number of the point at place i of the run's order. Call it while the table
// is still in the file's order: X of 3, 1, 2 with --sort gives 1, 2, 0.
std::vector<std::size_t> FileNumbers(const TBatchCommand& command,
                                     const std::vector<Common::TPointXY>& table) {
    std::vector<std::size_t> numbers(table.size());
    std::iota(numbers.begin(), numbers.end(), std::size_t{0});
    // The order TableText01::SortByX gives: a stable sort on X.
    if (command.Sort) {
        // Stability matters for equal X: 2, 1, 1 must give 1, 2, 0, or the numbers of the two
        // equal points could be swapped against the sorted table.
        std::stable_sort(numbers.begin(), numbers.end(),
                         [&table](std::size_t a, std::size_t b) { return table[a].X < table[b].X; });
    }
    return numbers;
}

// Works with two orders: the command's ranges use file numbers, the table and the selection use
// the run's order, and numbers translates between them.
std::optional<FitPoints01::TFitSelection> SelectFit(const TBatchCommand& command,
                                                    const std::vector<Common::TPointXY>& table,
                                                    const std::vector<std::size_t>& numbers,
                                                    TFileReport& report) {
    report.TablePoints = table.size();
    std::vector<char> byFile(table.size(), 0);
    for (const auto& [first, last] : command.Exclude) {
        // Checking last is enough, as the parser keeps first <= last. The message names the first
        // number that is given and missing: with 5 points, "3-9" names 9 and "6-9" names 6.
        if (static_cast<std::size_t>(last) >= table.size()) {
            const int beyond = static_cast<std::size_t>(first) >= table.size() ? first : last;
            Fail(report, StatusFailed,
                 QStringLiteral("ошибка: точки %1 нет в таблице (точки пронумерованы от 0 до %2).")
                     .arg(beyond)
                     .arg(static_cast<qint64>(table.size()) - 1));
            return std::nullopt;
        }
        std::fill(byFile.begin() + first, byFile.begin() + last + 1, 1);
    }
    std::vector<char> marks(table.size(), 0);
    // Carries the marks to the run's order: with numbers 1, 2, 0, excluding file point 0 marks
    // place 2.
    for (std::size_t i = 0; i < table.size() && i < numbers.size(); ++i)
        marks[i] = byFile[numbers[i]];
    FitPoints01::TFitSelection selection = FitPoints01::Select(table, marks, command.Range);
    report.Points = selection.Points.size();
    const QString tooFew = FitPoints01::TooFewText(selection);
    // A table that itself has fewer than 3 points is not refused here, since the message is about
    // points left out; its selection is returned.
    if (!tooFew.isEmpty() && table.size() >= 3) {
        Fail(report, StatusFailed,
             QStringLiteral("ошибка: в расчете осталось точек: %1 из %2, а нужно не меньше 3.")
                 .arg(static_cast<qint64>(selection.Points.size()))
                 .arg(static_cast<qint64>(table.size())));
        return std::nullopt;
    }
    // LeftOut follows the run's order, whereas Excluded below holds file numbers.
    report.LeftOut.assign(table.size(), 0);
    for (const std::size_t i : selection.Excluded) report.LeftOut[i] = 1;
    for (const std::size_t i : selection.Excluded)
        report.Excluded.push_back({numbers[i], table[i].X, table[i].Y, std::nullopt});
    // The selection follows the run's order, so after --sort the file numbers can come out mixed;
    // the output lists them ascending.
    std::sort(report.Excluded.begin(), report.Excluded.end(),
              [](const auto& a, const auto& b) { return a.Point < b.Point; });
    return selection;
}

// "excluded" is an empty array when no point was left out, and a residual is null until a run has
// given one.
void AddFitPoints(const TFileReport& report, QJsonObject& object) {
    object.insert(QStringLiteral("table_points"), static_cast<qint64>(report.TablePoints));
    QJsonArray excluded;
    for (const FitPoints01::TExcludedPoint& point : report.Excluded) {
        excluded.append(QJsonObject{
            {QStringLiteral("point"), static_cast<qint64>(point.Point)},
            {QStringLiteral("x"), point.X},
            {QStringLiteral("y"), point.Y},
            {QStringLiteral("residual"),
             point.Residual ? QJsonValue(*point.Residual) : QJsonValue(QJsonValue::Null)},
        });
    }
    object.insert(QStringLiteral("excluded"), excluded);
}

}  // namespace Batch01
