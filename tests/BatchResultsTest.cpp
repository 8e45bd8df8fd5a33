// What the batch mode prints besides the journal: --format csv, latex and markdown, read back
// here by parsers of those forms, and --derive.

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <cmath>
#include <vector>

#include "TestSupport.h"
#include "app/Batch01.h"

namespace {

using Common::TPointXY;
using TestSupport::U;

// The line through (0, 0), (1, 1), (2, 1), (3, 2) with equal weights, worked by hand:
// y = 0,1 + 0,6 x, SE(A0)^2 = 0,07, SE(A1)^2 = 0,02, cov = -0,03, s^2 = 0,1, R^2 = 0,9.
const std::vector<TPointXY> Line = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
// The zero of the line, -A0/A1, with SE^2 = 72,5/324 (see DerivedQuantity01Test).
const double ZeroX = -1.0 / 6.0;
// By error propagation for g = -A0/A1: dg/dA0 = -1/0,6 = -5/3 and dg/dA1 = 0,1/0,36 = 5/18, so
// SE^2 = 25/9 * 0,07 + 25/324 * 0,02 + 2 * (-5/3) * (5/18) * (-0,03) = 0,2238 and SE = 0,473. The
// covariance term is part of it: without it SE^2 would be 0,196.
const double ZeroSe = std::sqrt(72.5 / 324.0);

// Runs a parsed command on points held in memory, without reading a file. The table comes by
// value, so RunTable works on a copy and the shared Line stays as it is for the other tests. A
// command line that did not parse is recorded as a failure but does not stop the helper, which has
// to return a report.
Batch01::TFileReport RunOn(const Batch01::TBatchCommand& command, const QString& file,
                           std::vector<TPointXY> table) {
    EXPECT_TRUE(command.Error.isEmpty()) << command.Error.toStdString();
    Batch01::TFileReport report;
    // The name and the number of points are filled in before the run, because no reading step does
    // it here; the CSV test checks both cells.
    report.File = file;
    report.Points = table.size();
    Batch01::RunTable(command, table, report);
    return report;
}

// Parses the options with one file name added at the end, since a command line without a file is
// an error of its own. The tests never create f.txt: they give their points to RunTable directly.
Batch01::TBatchCommand Command(const QStringList& arguments) {
    return Batch01::ParseBatchCommandLine(arguments + QStringList{QStringLiteral("f.txt")});
}

// RFC 4180 records: fields split at commas outside quotes, "" inside quotes a quote, CR LF
// ending each record.
std::vector<QStringList> ParseCsv(const QString& text) {
    // One pass with a single state, quoted or not. A field collects characters until a comma or CR
    // LF outside quotes moves it to the record, so the text "a, ""b""",1 gives the two fields a,
    // "b" and 1.
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // The doubled quote has to be tried before the closing one, or the first of the pair
            // would end the field. The extra step of i passes over the second quote, so that it is
            // not read again.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.append(field);
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // The LF is looked at together with its CR and then stepped over. A CR with no LF
            // after it is no record end and falls through to the last branch as an ordinary
            // character.
            fields.append(field);
            records.push_back(fields);
            fields.clear();
            field.clear();
            ++i;
        } else {
            EXPECT_NE(c, QLatin1Char('\n')) << "a bare LF ends no record";
            field += c;
        }
    }
    // A record is stored when its CR LF is met, so anything still collected here belongs to a
    // record that was never closed; it is reported and not returned.
    EXPECT_TRUE(fields.isEmpty() && field.isEmpty()) << "the last record ends with CR LF";
    return records;
}

double Read(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    EXPECT_TRUE(ok) << text.toStdString();
    return value;
}

TEST(BatchResults, CsvReadsBackToTheSameNumbers) {
    const Batch01::TBatchCommand command = Command(
        {"--run", "x", "1", "--weights", "equal", "--format", "csv", "--derive", "zero=-A0/A1"});
    ASSERT_EQ(command.Format, Batch01::TFormat::Csv);
    // A name that needs quoting.
    const QString file = U("опыт, \"серия 2\".txt");
    // The comma and the quotes in this name would split or break the record unless the field is
    // quoted and its inner quotes doubled.
    const Batch01::TFileReport report = RunOn(command, file, Line);
    // Header and record are joined as in a saved file and parsed as one text, so two records come
    // out only if both parts end with CR LF.
    const std::vector<QStringList> records =
        ParseCsv(Batch01::CsvHeader(command) + Batch01::CsvRecord(command, report));
    ASSERT_EQ(records.size(), 2u);
    const QStringList header = records[0];
    EXPECT_EQ(header, QStringList({"file", "method", "index", "points", "A0", "A0_se", "A1",
                                   "A1_se", "r2", "r2_adjusted", "residual_sd", "aic", "bic",
                                   "zero", "zero_se", "status"}));
    ASSERT_EQ(records[1].size(), header.size());
    // Finds a cell of the record by its column name. The equal sizes checked above make the
    // header's position valid in the record; a name the header lacks would give -1, which is no
    // position.
    const auto cell = [&](const char* name) { return records[1][header.indexOf(name)]; };
    EXPECT_EQ(cell("file"), file);
    EXPECT_EQ(cell("method"), "x");
    EXPECT_EQ(cell("index"), "1");
    EXPECT_EQ(cell("points"), "4");
    EXPECT_EQ(cell("status"), "0");
    // Every number reads back to the double the run holds.
    const FitReport01::TFitReport& fit = *report.Run.Outcome.Fit;
    const std::vector<double>& a = report.Run.Outcome.LeastSquares.Coeffs;
    EXPECT_EQ(Read(cell("A0")), a[0]);
    EXPECT_EQ(Read(cell("A1")), a[1]);
    EXPECT_EQ(Read(cell("A0_se")), fit.Coefficients[0].StandardError.Value);
    EXPECT_EQ(Read(cell("A1_se")), fit.Coefficients[1].StandardError.Value);
    EXPECT_EQ(Read(cell("residual_sd")), fit.Goodness.ResidualSd.Value);
    EXPECT_EQ(Read(cell("bic")), fit.Goodness.Bic.Value);
    // ... and those are the hand-worked ones.
    EXPECT_NEAR(Read(cell("A1")), 0.6, 1e-15);
    EXPECT_NEAR(Read(cell("A0_se")), std::sqrt(0.07), 1e-15);
    EXPECT_NEAR(Read(cell("r2")), 0.9, 1e-15);
    // From R^2 = 0,9 with 4 points and 2 coefficients: 1 - 0,1 * 3/2 = 0,85.
    EXPECT_NEAR(Read(cell("r2_adjusted")), 0.85, 1e-15);
    EXPECT_NEAR(Read(cell("zero")), ZeroX, 1e-15);
    EXPECT_NEAR(Read(cell("zero_se")), ZeroSe, 1e-10);
}

TEST(BatchResults, CsvColumnsFollowTheCommandNotTheFile) {
    // A Fourier series: B0, A1, B1, ... without standard errors.
    const Batch01::TBatchCommand fourier = Command({"--run", "fourier", "2", "--format", "csv"});
    const std::vector<QStringList> head = ParseCsv(Batch01::CsvHeader(fourier));
    // Columns 0 to 3 are file, method, index and points. Index 2 gives 2 * 2 + 1 = 5 coefficients
    // in columns 4 to 8, so r2 stands in column 9.
    EXPECT_EQ(head.at(0).mid(4, 5), QStringList({"B0", "A1", "B1", "A2", "B2"}));
    EXPECT_EQ(head.at(0).at(9), "r2");
    const std::vector<TPointXY> wave = {{0, 1}, {1, 2}, {2, 0}, {3, 1}, {4, 3}, {5, 1}, {6, 2}};
    const Batch01::TFileReport report = RunOn(fourier, "wave.txt", wave);
    const QStringList row = ParseCsv(Batch01::CsvRecord(fourier, report)).at(0);
    ASSERT_EQ(row.size(), head.at(0).size());
    const std::vector<Common::TFourierTerm>& terms = report.Run.Outcome.Fourier.Terms;
    // Column 4 is B0, kept as the Bn of term 0. An stands in column 3 + 2n, so column 7 is A2, the
    // An of term 2.
    EXPECT_EQ(Read(row[4]), terms[0].Bn);
    EXPECT_EQ(Read(row[7]), terms[2].An);

    // A file that gives no run leaves every figure empty, and says why in its status.
    const Batch01::TBatchCommand line = Command({"--run", "exp", "2", "--format", "csv"});
    const Batch01::TFileReport refused = RunOn(line, "far.txt", {{0, 1}, {30, 2}, {60, 3}});
    const QStringList empty = ParseCsv(Batch01::CsvRecord(line, refused)).at(0);
    // The first four cells and the last one, the status, are outside the loop; what lies between
    // them are the coefficients and the figures of the fit.
    for (qsizetype i = 4; i + 1 < empty.size(); ++i) EXPECT_TRUE(empty[i].isEmpty()) << i;
    EXPECT_EQ(empty.last(), QString::number(Batch01::StatusFailed));
}

// With σ weights the record adds χ² and χ²/ν: the three points (0, 0), (1, 1), (2, 3) with σ 1,
// 1, 0,5 worked by hand give χ² = 4/21 with ν = 1 (see PointSigma01Test).
TEST(BatchResults, CsvWithSigmaWeightsGivesChiSquared) {
    // RunOn is not used here because its report carries no σ. They have to be in the report before
    // RunTable is called, one for each point and in the order of the points.
    const Batch01::TBatchCommand command =
        Command({"--run", "x", "1", "--weights", "sigma", "--format", "csv"});
    Batch01::TFileReport report;
    report.File = QStringLiteral("sigma.txt");
    report.Points = 3;
    report.Sigmas = {1.0, 1.0, 0.5};
    std::vector<TPointXY> table = {{0, 0}, {1, 1}, {2, 3}};
    Batch01::RunTable(command, table, report);
    const std::vector<QStringList> records =
        ParseCsv(Batch01::CsvHeader(command) + Batch01::CsvRecord(command, report));
    ASSERT_EQ(records.size(), 2u);
    const QStringList& header = records[0];
    ASSERT_EQ(records[1].size(), header.size());
    const auto cell = [&](const char* name) { return records[1][header.indexOf(name)]; };
    ASSERT_TRUE(header.contains("chi2") && header.contains("chi2_reduced"));
    EXPECT_EQ(header.indexOf("chi2"), header.indexOf("bic") + 1);
    // The weights are 1, 1, 4 and the line is y = -4/21 + 11/7 x. Its residuals 4/21, -8/21 and
    // 1/21 give (16 + 64 + 4 * 1)/441 = 84/441 = 4/21, and with ν = 1 the reduced value is the
    // same.
    EXPECT_NEAR(Read(cell("chi2")), 4.0 / 21, 1e-15);
    EXPECT_NEAR(Read(cell("chi2_reduced")), 4.0 / 21, 1e-15);
    EXPECT_NEAR(Read(cell("A1")), 11.0 / 7, 1e-14);
    // Without σ weights the columns are not there.
    EXPECT_FALSE(ParseCsv(Batch01::CsvHeader(Command({"--run", "x", "1", "--format", "csv"})))
                     .at(0)
                     .contains("chi2"));
}

// Rows of a LaTeX tabular: the cells of each "... \\" line without the $ signs.
std::vector<QStringList> LatexRows(const QString& text) {
    std::vector<QStringList> rows;
    for (const QString& line : text.split('\n')) {
        // The comment line with the file's name and the \begin and \end lines have no row end, so
        // they drop out here. The heading row has one and stays as row 0.
        if (!line.endsWith(QStringLiteral("\\\\"))) continue;
        QStringList cells = line.chopped(2).split('&');
        for (QString& c : cells) c = c.trimmed().remove('$');
        rows.push_back(cells);
    }
    return rows;
}

// Rows of a Markdown table: the cells of each "| ... |" line, the rule row left out.
std::vector<QStringList> MarkdownRows(const QString& text) {
    std::vector<QStringList> rows;
    for (const QString& line : text.split('\n')) {
        if (!line.startsWith('|') || line.startsWith(QStringLiteral("|---"))) continue;
        // The outer bars are cut off before the split, or each row would get an empty cell at both
        // ends: "| s | 0.316228 |" gives the two cells s and 0.316228.
        QStringList cells = line.mid(1).chopped(1).split('|');
        for (QString& c : cells) c = c.trimmed();
        rows.push_back(cells);
    }
    return rows;
}

TEST(BatchResults, LatexAndMarkdownTablesHoldTheRoundedResults) {
    for (const char* format : {"latex", "markdown"}) {
        const Batch01::TBatchCommand command =
            Command({"--run", "x", "1", "--weights", "equal", "--format", format, "--derive",
                     "zero=-A0/A1"});
        const Batch01::TFileReport report = RunOn(command, "line.txt", Line);
        const QString text = Batch01::ResultTableText(command, report);
        const bool latex = QLatin1String(format) == QLatin1String("latex");
        const std::vector<QStringList> rows = latex ? LatexRows(text) : MarkdownRows(text);
        const QString pm = latex ? QStringLiteral(" \\pm ") : U(" ± ");
        ASSERT_GE(rows.size(), 5u) << text.toStdString();
        // The error is rounded to two digits and the value to the same decimal place: sqrt(0,07) =
        // 0,2646 gives 0.26 and so 0.10, with its last zero kept. Row 0 is the heading, so
        // coefficient k stands in row k + 1 and the derived quantity after them.
        EXPECT_EQ(rows[1], QStringList({latex ? "A_{0}" : "A0", "0.10" + pm + "0.26"}));
        EXPECT_EQ(rows[2], QStringList({latex ? "A_{1}" : "A1", "0.60" + pm + "0.14"}));
        EXPECT_EQ(rows[3], QStringList({"zero", "-0.17" + pm + "0.47"}));
        // s = sqrt(0,1) and R^2 = 0,9 to six digits.
        EXPECT_EQ(rows[4], QStringList({"s", "0.316228"}));
        EXPECT_EQ(rows[5][1], "0.9");
        EXPECT_TRUE(text.contains("line.txt")) << format;
        if (latex) {
            EXPECT_TRUE(text.startsWith(U("% line.txt: МНК, X, n = 1\n"))) << text.toStdString();
            EXPECT_TRUE(text.contains("\\begin{tabular}{ll}"));
            EXPECT_TRUE(text.contains("\\end{tabular}"));
        }
    }
}

TEST(BatchResults, DerivedQuantitiesGoToJsonAndTheJournal) {
    // The journal lines checked below have a decimal comma, which comes from these settings; the
    // JSON texts keep the point under the same settings.
    TestSupport::UseRussianSettings();
    const Batch01::TBatchCommand command =
        Command({"--run", "x", "1", "--weights", "equal", "--format", "json", "--derive",
                 "zero=-A0/A1", "--derive", "far=A5", "--derive", "twice = 2 * A1"});
    // A5 is accepted by the parser although a line has just A0 and A1. That it does not exist is
    // found when the quantity is computed, which is why the command has no error and the second
    // JSON entry has one.
    ASSERT_EQ(command.Derived.size(), 3u);
    const Batch01::TFileReport report = RunOn(command, "line.txt", Line);
    const QJsonArray derived = Batch01::JsonOf(command, report)["derived"].toArray();
    ASSERT_EQ(derived.size(), 3);
    EXPECT_EQ(derived[0]["name"].toString(), "zero");
    EXPECT_EQ(derived[0]["expression"].toString(), "-A0/A1");
    EXPECT_NEAR(derived[0]["value"].toDouble(), ZeroX, 1e-15);
    EXPECT_NEAR(derived[0]["standard_error"].toDouble(), ZeroSe, 1e-10);
    EXPECT_EQ(derived[0]["quoted"].toString(), U("-0.17 ± 0.47"));
    EXPECT_TRUE(derived[0]["error"].isNull());
    // A fault is named and leaves the others as they are.
    EXPECT_TRUE(derived[1]["value"].isNull());
    EXPECT_TRUE(derived[1]["error"].toString().contains("A5"));
    EXPECT_EQ(derived[2]["name"].toString(), "twice");
    EXPECT_NEAR(derived[2]["value"].toDouble(), 1.2, 1e-15);
    // A derived quantity that cannot be computed leaves a message but does not lower the outcome
    // of the fit itself.
    EXPECT_EQ(report.Status, Batch01::StatusCompleted);
    ASSERT_EQ(report.Messages.size(), 1);
    EXPECT_TRUE(report.Messages[0].contains("far")) << report.Messages[0].toStdString();
    // The journal holds a block for each quantity that has a value.
    const QStringList journal = Common::JournalTexts(report.Journal);
    // QStringList::contains compares whole lines, so the texts here have to match a journal line
    // from its first blank to its end.
    EXPECT_TRUE(journal.contains(U("ПРОИЗВОДНАЯ ВЕЛИЧИНА: zero = -A0/A1")));
    EXPECT_TRUE(journal.contains(U(" Для отчета: zero = -0,17 ± 0,47")));
    EXPECT_FALSE(journal.contains(U("ПРОИЗВОДНАЯ ВЕЛИЧИНА: far = A5")));

    // Wrong command lines.
    for (const QStringList& wrong : {QStringList{"--run", "x", "1", "--derive", "2*A1"},
                                     QStringList{"--explore", "x", "--derive", "g=A1"},
                                     QStringList{"--explore", "x", "--format", "csv"}}) {
        // The first line gives an expression without a name and "=", the other two join --explore
        // with options that belong to --run.
        EXPECT_FALSE(Command(wrong).Error.isEmpty()) << wrong.join(' ').toStdString();
    }
}

}  // namespace
