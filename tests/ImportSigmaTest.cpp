// The import of a σ column: each point's σ read beside it, a line without that column giving a
// point without σ, a σ that is no number or not above 0 reported and its line skipped, and sorting that moves
// each σ with its point.

#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "table/TableText01.h"

namespace {

using Common::TPointXY;

// The points as pairs, to compare.
std::vector<std::pair<double, double>> Pairs(const std::vector<TPointXY>& points) {
    std::vector<std::pair<double, double>> pairs;
    for (const TPointXY& p : points) pairs.emplace_back(p.X, p.Y);
    return pairs;
}
using TPairs = std::vector<std::pair<double, double>>;

TEST(ImportSigmaTest, TheSigmaColumnIsReadBesideEachPoint) {
    TableText01::TImportLayout layout;
    layout.Item = TableText01::BlanksItem;
    layout.ColumnSigma = 3;
    const QStringList lines{"1 2 0.1", "2 3",    "# a comment", "3 4 x",
                            "4 5 -1",  "6 7 0", "5 6 0.2 9"};
    const TableText01::TImportReading reading = TableText01::ReadImport(lines, layout);
    EXPECT_EQ(Pairs(reading.Points), (TPairs{{1, 2}, {2, 3}, {5, 6}}));
    const PointSigma01::TSigmas sigmas{0.1, std::nullopt, 0.2};
    EXPECT_EQ(reading.Sigmas, sigmas);
    EXPECT_EQ(reading.Skipped, 3);
    // A σ of 0 or below is refused as a typed one is, and the journal says why.
    ASSERT_EQ(reading.NotNumbers.size(), 3U);
    EXPECT_EQ(reading.NotNumbers[0].XLine, 3);
    EXPECT_FALSE(reading.NotNumbers[0].SigmaNotPositive);
    EXPECT_TRUE(reading.NotNumbers[1].SigmaNotPositive);
    QStringList journal;
    for (const Common::TJournalLine& line : TableText01::ImportLines(layout, reading))
        journal.append(line.Text);
    EXPECT_TRUE(journal.contains(
        "СОБЫТИЕ: Погрешность σ [-1] не больше нуля. ДЕЙСТВИЕ: Строка файла № 4 пропущена."))
        << journal.join('\n').toStdString();
    EXPECT_TRUE(journal.contains(
        "СОБЫТИЕ: Погрешность σ [0] не больше нуля. ДЕЙСТВИЕ: Строка файла № 5 пропущена."));

    // The σ column may come before X and Y; without one no σ is read.
    layout.Item = TableText01::SemicolonItem;
    layout.ColumnSigma = 1;
    layout.ColumnX = 2;
    layout.ColumnY = 3;
    EXPECT_EQ(TableText01::ReadImport({"0.5;1;2", "0.25;2;3", "0.125;3;5"}, layout).Sigmas,
              (PointSigma01::TSigmas{0.5, 0.25, 0.125}));
    layout.ColumnSigma = 0;
    EXPECT_TRUE(TableText01::ReadImport({"0.5;1;2", "0.25;2;3", "0.125;3;5"}, layout).Sigmas.empty());
}

TEST(ImportSigmaTest, SortingMovesEachSigmaWithItsPointAndKeepsEqualXInOrder) {
    std::vector<TPointXY> points{{3, 30}, {1, 10}, {2, 20}, {1, 11}};
    PointSigma01::TSigmas sigmas{0.3, 0.1, std::nullopt, 0.11};
    TableText01::SortByX(points, sigmas);
    EXPECT_EQ(Pairs(points), (TPairs{{1, 10}, {1, 11}, {2, 20}, {3, 30}}));
    EXPECT_EQ(sigmas, (PointSigma01::TSigmas{0.1, 0.11, std::nullopt, 0.3}));
}

}  // namespace
