// The batch mode with measurement uncertainties: a sigma column read by --columns X,Y,S, the
// weights 1/sigma^2, the two readings of the sigma, the refusal of a point without a usable
// sigma, and the explorer with the same weights.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>
#include <optional>

#include "SvgDrawing.h"

#include "table/ProjectFile01.h"

namespace {

struct TOutcome {
    int Status = -1;
    QJsonObject Json;
    QString Errors;
};

// The program as a script starts it, with one file of text lines; the first JSON line.
TOutcome RunFile(const QStringList& options, const QString& text,
                 const QString& name = QStringLiteral("points.dat")) {
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(TABLIX_PROGRAM),
                  options + QStringList{QStringLiteral("--format"), QStringLiteral("json"), path});
    EXPECT_TRUE(program.waitForFinished(120000));
    TOutcome outcome;
    outcome.Status = program.exitCode();
    const QByteArray out = program.readAllStandardOutput();
    outcome.Json = QJsonDocument::fromJson(out.split('\n').value(0)).object();
    outcome.Errors = QString::fromUtf8(program.readAllStandardError());
    return outcome;
}

// The three points worked by hand (see PointSigma01Test): a = -4/21, b = 11/7, chi^2 = 4/21
// with nu = 1, P = erfc(sqrt(chi^2/2)), Var a = 17/21, Var b = 6/21. The σ column comes third;
// the fourth line's σ is no number, so the line gives no point, and a skipped line gives status 1.
const QString HandWorked = QStringLiteral("# x y sigma\n0 0 1\n1 1 1\n1.5 2 n/a\n2 3 0.5\n");

TEST(BatchSigmaTest, TheSigmaColumnWeighsThePointsAndTheJsonCarriesChiSquared) {
    const double chi2 = 4.0 / 21;
    for (const bool scaled : {false, true}) {
        QStringList options{"--run", "x", "1", "--columns", "1,2,3", "--weights", "sigma"};
        if (scaled) options << "--sigma" << "scaled";
        const TOutcome run = RunFile(options, HandWorked);
        SCOPED_TRACE(scaled);
        EXPECT_EQ(run.Status, 1) << run.Errors.toStdString();
        const QJsonObject& json = run.Json;
        EXPECT_TRUE(json["completed"].toBool());
        EXPECT_EQ(json["points"].toInt(), 3);
        EXPECT_EQ(json["weights"].toString(), QStringLiteral("sigma"));
        EXPECT_EQ(json["sigma_scale"].toString(),
                  scaled ? QStringLiteral("scaled") : QStringLiteral("absolute"));
        EXPECT_NEAR(json["coefficients"][1].toDouble(), 11.0 / 7, 1e-14);
        EXPECT_NEAR(json["chi2"].toDouble(), chi2, 1e-15);
        EXPECT_NEAR(json["chi2_reduced"].toDouble(), chi2, 1e-15);
        EXPECT_NEAR(json["chi2_p"].toDouble(), std::erfc(std::sqrt(chi2 / 2)), 1e-14);
        const double factor = scaled ? std::sqrt(chi2) : 1.0;
        EXPECT_NEAR(json["standard_errors"][0].toDouble(), std::sqrt(17.0 / 21) * factor, 1e-14);
        EXPECT_NEAR(json["standard_errors"][1].toDouble(), std::sqrt(6.0 / 21) * factor, 1e-14);
        // The σ that is no number is a finding of the import, named by its line.
        const QString journal = json["journal"].toVariant().toStringList().join('\n');
        EXPECT_TRUE(journal.contains(QStringLiteral("n/a"))) << journal.toStdString();
        EXPECT_TRUE(journal.contains(QStringLiteral("Столбец σ Y = 3")));
        EXPECT_TRUE(journal.contains(QStringLiteral("Хи-квадрат χ²")));
    }
}

// A project file gives the σ, the points left out and its choices of the fit; an option given
// on the command line stands over the file's choice.
TEST(BatchSigmaTest, AProjectFileGivesItsSigmaExclusionsAndChoices) {
    ProjectFile01::TProject project;
    project.Description = QStringLiteral("Три точки \"вручную\"");
    // The hand-worked points, and between them one left out of the fit.
    project.Points = {{0, 0}, {1, 1}, {1.5, 9}, {2, 3}};
    project.Sigmas = {1.0, 1.0, std::nullopt, 0.5};
    project.Excluded = {0, 0, 1, 0};
    project.Fit.Weights = LeastSquares01::TWeights::Sigma;
    project.Fit.SigmaScale = PointSigma01::TSigmaScale::Scaled;
    project.Fit.Method = AproxMethods01::TMethod::Fourier;
    const QString text = QString::fromUtf8(ProjectFile01::ProjectBytes(project));
    const QString file = QStringLiteral("lab.tfp");

    const TOutcome run = RunFile({"--run", "x", "1"}, text, file);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Json["description"].toString(), project.Description);
    EXPECT_EQ(run.Json["method"].toString(), QStringLiteral("x"));
    EXPECT_EQ(run.Json["weights"].toString(), QStringLiteral("sigma"));
    EXPECT_EQ(run.Json["sigma_scale"].toString(), QStringLiteral("scaled"));
    EXPECT_EQ(run.Json["points"].toInt(), 3);
    EXPECT_EQ(run.Json["table_points"].toInt(), 4);
    EXPECT_EQ(run.Json["excluded"][0]["point"].toInt(), 2);
    EXPECT_NEAR(run.Json["coefficients"][1].toDouble(), 11.0 / 7, 1e-14);
    EXPECT_NEAR(run.Json["chi2"].toDouble(), 4.0 / 21, 1e-15);

    // The options given replace the file's weights and points left out.
    const TOutcome given =
        RunFile({"--run", "x", "1", "--weights", "equal", "--exclude", "3"}, text, file);
    EXPECT_EQ(given.Json["weights"].toString(), QStringLiteral("equal"));
    EXPECT_EQ(given.Json["excluded"][0]["point"].toInt(), 3);

    // A damaged project gives no table, with the reason on standard error.
    const TOutcome damaged = RunFile({"--run", "x", "1"},
                                     QString(text).replace(QStringLiteral("tablix-project"),
                                                           QStringLiteral("other")),
                                     file);
    EXPECT_EQ(damaged.Status, 65);
    EXPECT_TRUE(damaged.Errors.contains(QStringLiteral("не является проектом Табликс")))
        << damaged.Errors.toStdString();
}

TEST(BatchSigmaTest, WithoutSigmaWeightsTheChiSquaredKeysAreNull) {
    const TOutcome run = RunFile({"--run", "x", "1", "--columns", "1,2,3"}, HandWorked);
    EXPECT_EQ(run.Status, 1);
    EXPECT_TRUE(run.Json["completed"].toBool());
    EXPECT_EQ(run.Json["weights"].toString(), QStringLiteral("ends"));
    for (const char* key : {"sigma_scale", "chi2", "chi2_reduced", "chi2_p"}) {
        EXPECT_TRUE(run.Json[QLatin1String(key)].isNull()) << key;
    }
}

// --sort moves each σ with its point: the reversed file gives the same fit.
TEST(BatchSigmaTest, SortingKeepsEachSigmaWithItsPoint) {
    const TOutcome run = RunFile({"--run", "x", "1", "--columns", "1,2,3", "--weights", "sigma", "--sort"},
                             QStringLiteral("2 3 0.5\n1 1 1\n0 0 1\n"));
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_NEAR(run.Json["chi2"].toDouble(), 4.0 / 21, 1e-15);
}

TEST(BatchSigmaTest, APointWithoutAUsableSigmaRefusesTheRunWithStatus1) {
    struct TCase {
        QString Text;
        QStringList Columns;
        const char* Words;
    };
    const TCase cases[] = {
        {QStringLiteral("0 0 1\n1 1\n2 3 0.5\n"), {"--columns", "1,2,3"}, "У точки № 1 погрешность σ не задана"},
        {QStringLiteral("0 0\n1 1\n2 3\n"), {}, "У точки № 0 погрешность σ не задана"},
        // Named by the file's numbering, past the points left out and before sorting.
        {QStringLiteral("0 0 1\n1 1 1\n2 3\n3 5 1\n"), {"--columns", "1,2,3", "--exclude", "0"},
         "У точки № 2 погрешность σ не задана"},
        {QStringLiteral("3 5 1\n2 3\n1 1 1\n0 0 1\n"), {"--columns", "1,2,3", "--sort"},
         "У точки № 1 погрешность σ не задана"},
        // A σ of 0 or below is no σ: the import skips its line and says so.
        {QStringLiteral("0 0 1\n1 1 0\n2 3 0.5\n3 4 1\n"), {"--columns", "1,2,3"},
         "Погрешность σ [0] не больше нуля"},
        {QStringLiteral("0 0 1\n1 1 1\n2 3 -2\n3 4 1\n"), {"--columns", "1,2,3"},
         "Погрешность σ [-2] не больше нуля"},
    };
    for (const TCase& c : cases) {
        for (const char* verb : {"--run", "--explore"}) {
            QStringList options{QLatin1String(verb), "x"};
            if (QLatin1String(verb) == QLatin1String("--run")) options << "1";
            const TOutcome run = RunFile(options + c.Columns + QStringList{"--weights", "sigma"}, c.Text);
            SCOPED_TRACE(std::string(verb) + " " + c.Words);
            EXPECT_EQ(run.Status, 1);
            EXPECT_TRUE(run.Errors.contains(QString::fromUtf8(c.Words))) << run.Errors.toStdString();
        }
    }
}

TEST(BatchSigmaTest, WrongSigmaOptionsAreUsageErrors) {
    for (const QStringList& options :
         {QStringList{"--run", "x", "1", "--sigma", "relative"},
          QStringList{"--run", "x", "1", "--columns", "1,2,3,4"},
          QStringList{"--run", "x", "1", "--columns", "1,2,0"},
          QStringList{"--run", "x", "1", "--weights", "sigmas"}}) {
        EXPECT_EQ(RunFile(options, HandWorked).Status, 64) << options.join(' ').toStdString();
    }
}

// The explorer weighs by σ too, and its rows tell chi^2/nu: the straight line's is the hand-worked
// 4/21 over nu = 1.
TEST(BatchSigmaTest, TheExplorerWithSigmaWeightsTellsChiSquaredOverNu) {
    const TOutcome run =
        RunFile({"--explore", "x", "--max", "1", "--columns", "1,2,3", "--weights", "sigma"}, HandWorked);
    EXPECT_NE(run.Status, 64) << run.Errors.toStdString();
    const QJsonArray rows = run.Json["rows"].toArray();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_NEAR(rows[1]["chi2_reduced"].toDouble(), 4.0 / 21, 1e-14);
    // A constant through w = 1, 1, 4: its mean 13/6, chi^2 = TSS = 53/6 over nu = 2.
    EXPECT_NEAR(rows[0]["chi2_reduced"].toDouble(), 53.0 / 12, 1e-14);
    const QString journal = run.Json["journal"].toVariant().toStringList().join('\n');
    EXPECT_TRUE(journal.contains(QStringLiteral("χ²/ν"))) << journal.toStdString();
    const TOutcome plain = RunFile({"--explore", "x", "--max", "1"}, HandWorked);
    EXPECT_FALSE(plain.Json["rows"][0].toObject().contains(QStringLiteral("chi2_reduced")));
}

}  // namespace

// A point left out of the fit takes its σ with it: the others keep their own, and the fit is
// the hand-worked one of the three points that stay.
TEST(BatchSigmaTest, APointLeftOutTakesItsSigmaWithIt) {
    const QString withOutlier = QStringLiteral("0 0 1\n1 1 1\n1.5 7 2\n2 3 0.5\n");
    const TOutcome run = RunFile(
        {"--run", "x", "1", "--columns", "1,2,3", "--weights", "sigma", "--exclude", "2"},
        withOutlier);
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    EXPECT_EQ(run.Json["points"].toInt(), 3);
    EXPECT_EQ(run.Json["table_points"].toInt(), 4);
    EXPECT_NEAR(run.Json["coefficients"][0].toDouble(), -4.0 / 21, 1e-14);
    EXPECT_NEAR(run.Json["coefficients"][1].toDouble(), 11.0 / 7, 1e-14);
    EXPECT_NEAR(run.Json["chi2"].toDouble(), 4.0 / 21, 1e-15);
}

// --plot draws the error bars as the window does: a file of four points, the second without σ,
// gives three bars, each centred on its marker and as long as 2σ on the one scale.
TEST(BatchSigmaTest, ThePlotOfAFileWithSigmaHasTheErrorBars) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("lab.svg"));
    const TOutcome run = RunFile({"--run", "x", "1", "--columns", "1,2,3", "--plot", picture},
                                 QStringLiteral("# x y sigma\n1 2 0.5\n2 4\n3 5 0.25\n4 8 1\n"));
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();

    using TestSupport::TSvgLine;
    const TestSupport::TSvgDrawing svg = TestSupport::ReadSvg(picture);
    const QString black = QStringLiteral("#000000");
    const double sigmas[] = {0.5, 0, 0.25, 1};
    ASSERT_EQ(svg.Circles.size(), 4u);
    std::optional<double> scale;
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QPointF marker = svg.Circles[i].Centre;
        std::vector<TSvgLine> bars;
        for (const TSvgLine& line : svg.Lines) {
            if (line.Upright() && line.Colour == black && std::fabs(line.A.x() - marker.x()) < 0.01 &&
                TestSupport::CapsAt(svg, black, QPointF(marker.x(), line.Top()), 3) == 1) {
                bars.push_back(line);
            }
        }
        if (sigmas[i] == 0) {
            EXPECT_TRUE(bars.empty());
            continue;
        }
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_NEAR((bars[0].Top() + bars[0].Bottom()) / 2, marker.y(), 0.01);
        const double perSigma = (bars[0].Bottom() - bars[0].Top()) / (2 * sigmas[i]);
        if (!scale) scale = perSigma;
        EXPECT_NEAR(perSigma, *scale, 0.05);
    }
}
