// The batch mode, "tablix --run": the same numbers and journal texts as the window for the same
// file and run, its exit statuses, its JSON numbers, its plots, standard input and Ctrl+C. The
// program runs as a script starts it: without a display and without QT_QPA_PLATFORM.

#include <signal.h>
#include <unistd.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QThread>
#include <QXmlStreamReader>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "NistData.h"
#include "NoisyTables.h"
#include "TestSupport.h"
#include "WindowFixture.h"
#include "app/Application.h"
#include "app/Batch01.h"
#include "app/IndexExplorerDialog01.h"
#include "common/NumberText.h"
#include "journal/Report01.h"
#include "plot/GraphXYv02.h"
#include "plot/ShowGraph01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using TestSupport::Dateless;
using TestSupport::U;

using namespace TestSupport::MethodRows;

struct TProgramRun {
    // Stays -1, which is no exit status of a program, until a run has filled it in.
    int Status = -1;
    QByteArray Out;
    QString Errors;
};

// The program as a script starts it: no display, no platform chosen, the Russian locale (whose
// decimal separator the tests' window uses too). before(program) may redirect its channels;
// feed(program) writes its standard input, which is closed after it.
TProgramRun RunProgramWith(const QStringList& arguments,
                           const std::function<void(QProcess&)>& before,
                           const std::function<void(QProcess&)>& feed,
                           const QString& executable = QStringLiteral(TABLIX_PROGRAM)) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child would inherit these from the test, which has a window of its own to show; with
    // them left in, a batch mode that needs a display could pass unnoticed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QLatin1String(name));
    }
    // LC_ALL stands over LANG and the single LC_ variables, so the locale is this one on any
    // machine the tests run on.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("ru_RU.UTF-8"));
    program.setProcessEnvironment(environment);
    // A redirection of a channel takes effect when the process starts, so this call has to come
    // before start; feed needs a running process and comes after it.
    if (before) before(program);
    program.start(executable, arguments);
    // The checks in this helper are EXPECT and not ASSERT because it returns a value, and ASSERT
    // can stand only in a function that returns nothing.
    EXPECT_TRUE(program.waitForStarted(30000));
    if (feed) feed(program);
    // Gives the program the end of its input once what was written has gone out. It is done
    // without a feed as well: a program reading "-" would otherwise wait for more until the time
    // below runs out.
    program.closeWriteChannel();
    EXPECT_TRUE(program.waitForFinished(120000));
    // After a crash the exit code means nothing, so the way the program ended is checked apart
    // from the code.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    return {program.exitCode(), program.readAllStandardOutput(),
            QString::fromUtf8(program.readAllStandardError())};
}

// The usual call: arguments and, if there is any, the whole standard input at once. The lambda may
// hold input by reference because it is called and finished before RunProgramWith returns.
TProgramRun RunProgram(const QStringList& arguments, const QByteArray& input = {}) {
    return RunProgramWith(arguments, nullptr, [&](QProcess& program) {
        if (!input.isEmpty()) program.write(input);
    });
}

// The JSON objects of the output, one per line.
std::vector<QJsonObject> JsonLines(const QByteArray& out) {
    std::vector<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n')) {
        // The output ends with a line break, so the split gives an empty last piece that is no
        // object.
        if (line.isEmpty()) continue;
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(line, &error);
        // A line that does not parse is reported and still adds an empty object, so the positions
        // of the other objects keep matching the files on the command line.
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects.push_back(document.object());
    }
    return objects;
}

// A null or missing value gives an empty list, and an item that is no string an empty text;
// comparing with the expected list then fails without a check of the types here.
QStringList Strings(const QJsonValue& value) {
    QStringList strings;
    for (const QJsonValue& item : value.toArray()) strings.append(item.toString());
    return strings;
}

using TestSupport::SameBits;

// count points from x0 in steps of step, Y = f(X).
std::vector<TPointXY> Points(int count, double x0, double step, double (*f)(double)) {
    std::vector<TPointXY> points;
    // X is computed from i each time and not by adding step over and over, so rounding does not
    // build up along the table.
    for (int i = 0; i < count; ++i) points.push_back({x0 + step * i, f(x0 + step * i)});
    return points;
}

QStringList TF1(const std::vector<TPointXY>& points) {
    QStringList lines{QStringLiteral("PROGRAMM=TABLIX02"), U("PROJECT=опыт")};
    for (std::size_t n = 0; n < points.size(); ++n) {
        lines << QStringLiteral("X%1=").arg(n) + Common::NumberToText(points[n].X)
              << QStringLiteral("Y%1=").arg(n) + Common::NumberToText(points[n].Y);
    }
    return lines;
}

// Lets a test do one job twice: RunProgram starts the batch program as a process of its own, while
// OpenInWindow and RunInWindow drive the window living in the test's process. The two share
// nothing but the file, so equal results come from equal computations.
class BatchTest : public TestSupport::TWindowTest {
protected:
    // Writes the lines in Windows-1251 with CR LF, the last line ended too. A test that needs
    // other bytes, such as UTF-8, goes past this and writes them itself.
    QString Write(const QString& name, const QStringList& lines) const {
        const QString path = TempPath(name);
        TestSupport::WriteBytes(path, TestSupport::Encode1251(lines.join(QStringLiteral("\r\n")) +
                                                              QStringLiteral("\r\n")));
        return path;
    }

    // Opens the file as the window does: a .tf1 loads, a text file goes through the import
    // dialog with the layout.
    void OpenInWindow(const QString& path, const ImportDialog01::TImportLayout& layout) {
        // The hook has to be in place before the file is opened, since the import dialog is shown
        // and answered within that call. It is taken away afterwards because its cast holds for
        // the import dialog alone, and a later dialog of another type would be treated as one.
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            auto& import = static_cast<ImportDialog01::TOKBottomDlg&>(dialog);
            import.SetLayout(layout);
            import.findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        form_->OpenGivenFile(path);
        Platform::Script::SetFormHook(nullptr);
    }

    // "Аппроксимировать" with the method and the index; pressed again after the window lowered
    // the index.
    void RunInWindow(int row, int index) {
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(row);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user,
        // so the signal is sent by hand for the window to take the method over.
        Q_EMIT methods->activated(row);
        auto* indexBox = Find<QLineEdit>("EdAproxMaxInd");
        indexBox->setText(QString::number(index));
        Find<QPushButton>("BtnRunAprox")->click();
        // The index box is compared with what was typed: a different text means that the first
        // press lowered the index, and the second press then runs with the lowered one.
        if (indexBox->text() != QString::number(index)) Find<QPushButton>("BtnRunAprox")->click();
    }
};

// ---------------------------------------------------------------------------------------------
// One computation, two faces

struct TFacesCase {
    const char* Name;
    QString File;  // under the test's folder
    QStringList Lines;
    // The place of the method in the window's list. Method is the word for the same choice on the
    // command line, so the two have to be changed together.
    int Row;
    const char* Method;
    // The index asked for, which can be higher than the table allows; both sides then lower it by
    // themselves.
    int Index;
    // Options the program gets besides the method and the index. Whatever they choose has to be
    // repeated for the window in Layout and SortFirst, or the two sides work on different tables.
    QStringList Options;
    ImportDialog01::TImportLayout Layout;  // the window's import choice
    bool SortFirst;
    int Status;
};

// For each case the program runs first and prints JSON, then the window opens the same file and
// runs the same method. The journal, the messages, the coefficients and the statistics are
// compared, the numbers bit for bit and not within a tolerance, because both are meant to do one
// computation.
TEST_F(BatchTest, TheBatchPrintsTheWindowsJournalAndNumbers) {
    using ImportDialog01::TImportLayout;
    const TImportLayout blanks{ImportDialog01::BlanksItem, QStringLiteral("&"), 1, 2};
    // Index, Y, X: the columns 3 and 2.
    QStringList columns;
    // The first line is 0, sqrt(1,5) and 0,5, separated by tabs. X goes from 0,5 to 5,75 and so
    // never meets 0, where 1/X has no value.
    for (int i = 0; i < 8; ++i) {
        columns << QStringLiteral("%1\t%2\t%3").arg(i).arg(std::sqrt(i + 1.5)).arg(0.5 + i * 0.75);
    }
    // A blank line between two pairs, a value that is no number, and a last X without its Y; the
    // point the walk does not reach stays (0, 0) at the end, which keeps these X in order.
    QStringList skipped = TF1(Points(6, -7, 1, [](double x) { return x * x - 3; }));
    // The X2 line is number 6, so the blank line falls between Y1 and X2 and moves the lines after
    // it down by one: Y3 goes from 9 to 10, the line replaced next. X runs from -7 to -2, which is
    // why a last point of (0, 0) is still in order.
    skipped.insert(6, QString());
    skipped[10] = QStringLiteral("Y3=abc");
    skipped.append(QStringLiteral("X6=9"));
    const std::vector<TPointXY> unsorted = {{2, 5}, {1, 2}, {3, 10}, {4, 17}, {5, 26}};

    const TFacesCase cases[] = {
        {"power series of X",
         "x.tf1",
         TF1(Points(9, 0, 0.5, [](double x) { return std::sin(x); })),
         RowX,
         "x",
         3,
         {},
         blanks,
         false,
         0},
        {"1/X on an import with columns",
         "inverse.txt",
         columns,
         RowInverse,
         "1/x",
         2,
         {"--layout", "tab", "--columns", "3,2"},
         TImportLayout{ImportDialog01::TabItem, QStringLiteral("&"), 3, 2},
         false,
         0},
        {"Exp(X)",
         "exp.tf1",
         TF1(Points(13, 0, 0.25, [](double x) { return 1 / (1 + x); })),
         RowExp,
         "exp",
         4,
         {},
         blanks,
         false,
         0},
        {"Ln(X) on a semicolon import",
         "ln.csv",
         {"1;0", "2;0.7", "3;1.1", "4;1.4", "5;1.6", "6;1.8", "7;1.95"},
         RowLn,
         "ln",
         2,
         {"--layout", "semicolon"},
         TImportLayout{ImportDialog01::SemicolonItem, "&", 1, 2},
         false,
         0},
        {"Fourier with an index the window lowers",
         "fourier.tf1",
         TF1(Points(9, 0, 1, [](double x) { return std::cos(x) + 0.1 * x; })),
         RowFourier,
         "fourier",
         6,
         {},
         blanks,
         false,
         0},
        {"least squares with an index the window lowers",
         "lowered.tf1",
         TF1(Points(5, 1, 1, [](double x) { return std::exp(-x); })),
         RowX,
         "x",
         7,
         {},
         blanks,
         false,
         0},
        {"a run that fails: equal X",
         "equal.tf1",
         TF1({{0, 1}, {0, 2}, {1, 3}}),
         RowX,
         "x",
         2,
         {},
         blanks,
         false,
         1},
        // Lines skipped and a value read as 0: the run completes on data that is not the file's.
        {"a .tf1 with skipped lines", "skipped.tf1", skipped, RowX, "x", 2, {}, blanks, false, 1},
        {"coefficients that keep 5 digits",
         "digits.tf1",
         TF1(Points(41, 40, 0.5, [](double x) { return std::pow(x - 50, 5) + 1; })),
         RowX,
         "x",
         5,
         {},
         blanks,
         false,
         3},
        {"a table out of order", "unsorted.tf1", TF1(unsorted), RowX, "x", 2, {}, blanks, false, 1},
        {"a table sorted first",
         "sorted.tf1",
         TF1(unsorted),
         RowX,
         "x",
         2,
         {"--sort"},
         blanks,
         true,
         0},
    };
    for (const TFacesCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write(c.File, c.Lines);
        const TProgramRun batch = RunProgram(
            QStringList{"--run", c.Method, QString::number(c.Index), "--format", "json"} +
            c.Options + QStringList{path});
        EXPECT_EQ(batch.Status, c.Status) << batch.Errors.toStdString();
        const std::vector<QJsonObject> objects = JsonLines(batch.Out);
        // A single file gives a single object, also when its run fails; the checks below read that
        // object.
        ASSERT_EQ(objects.size(), 1u);
        const QJsonObject& json = objects[0];
        EXPECT_EQ(json["file"].toString(), path);
        EXPECT_EQ(json["status"].toInt(), c.Status);

        Platform::Script::Reset();
        // The journal goes on growing from case to case. Its size before this case marks where the
        // lines to compare begin.
        const qsizetype mark = Report01::JournalLines().size();
        OpenInWindow(path, c.Layout);
        // The window's counterpart of --sort; it has to come after the file is opened and before
        // the run.
        if (c.SortFirst) Find<QAction>("N15")->trigger();
        RunInWindow(c.Row, c.Index);
        const QStringList window = Dateless(Report01::JournalLines().mid(mark));
        EXPECT_EQ(Strings(json["journal"]), window);
        // TabFun, the coefficients and AproxStat are shared data that the window has just filled.
        // They belong to this case until the next file is opened.
        EXPECT_EQ(json["points"].toInt(), static_cast<int>(MainData::TabFun.size()));
        EXPECT_EQ(json["completed"].toBool(),
                  window.contains(U("АППРОКСИМАЦИЯ УСПЕШНО ЗАВЕРШЕНА")));

        // What the window's boxes said, the batch said on standard error.
        const QString messages = Strings(json["messages"]).join(QLatin1Char('\n'));
        // Each box is looked for by its first line, up to the first CR LF, among the batch's
        // messages. The check goes one way: the batch may have messages for which the window
        // showed no box.
        for (const Platform::Script::TShownMessage& box : Platform::Script::Messages()) {
            EXPECT_TRUE(messages.contains(box.Text.split(QStringLiteral("\r\n"))[0].trimmed()))
                << box.Text.toStdString();
        }
        // A run that failed prints null here and has no numbers to compare; its journal and its
        // status have been checked above.
        if (json["coefficients"].isNull()) continue;
        const QJsonArray coefficients = json["coefficients"].toArray();
        // Fourier coefficients are objects with a, b, amplitude and phase, one for each term, and
        // the period comes with them. The other methods print a plain list of numbers.
        if (c.Row == RowFourier) {
            ASSERT_EQ(coefficients.size(), static_cast<qsizetype>(MainData::FourierCoeffs.size()));
            for (qsizetype k = 0; k < coefficients.size(); ++k) {
                const QJsonObject term = coefficients[k].toObject();
                const Common::TFourierTerm& shown = MainData::FourierCoeffs[k];
                // Equal bits are a fair demand although the number went through text: the JSON
                // holds enough digits to read back to the same double.
                EXPECT_TRUE(SameBits(term["a"].toDouble(), shown.An)) << k;
                EXPECT_TRUE(SameBits(term["b"].toDouble(), shown.Bn)) << k;
                EXPECT_TRUE(SameBits(term["amplitude"].toDouble(), shown.Cn)) << k;
                EXPECT_TRUE(SameBits(term["phase"].toDouble(), shown.Pn)) << k;
            }
            EXPECT_TRUE(SameBits(json["period"].toDouble(), MainData::FourierPeriod));
        } else {
            ASSERT_EQ(coefficients.size(), static_cast<qsizetype>(MainData::PowerCoeffs.size()));
            for (qsizetype k = 0; k < coefficients.size(); ++k) {
                EXPECT_TRUE(SameBits(coefficients[k].toDouble(), MainData::PowerCoeffs[k])) << k;
            }
        }
        const QJsonObject statistics = json["statistics"].toObject();
        const MainData::TAproxStat& stat = MainData::AproxStat;
        EXPECT_TRUE(SameBits(statistics["max_error"].toDouble(), stat.MaxAbsError));
        EXPECT_TRUE(SameBits(statistics["min_error"].toDouble(), stat.MinAbsError));
        EXPECT_TRUE(SameBits(statistics["area_table"].toDouble(), stat.TabFunArea));
        EXPECT_TRUE(SameBits(statistics["area_series"].toDouble(), stat.AproxArea));
        EXPECT_TRUE(SameBits(statistics["area_error"].toDouble(), stat.ErrorArea));
        EXPECT_TRUE(SameBits(statistics["relative_error_percent"].toDouble(), stat.RelativError));
    }
}

// The text form prints, file after file, what the window's journal holds for them.
TEST_F(BatchTest, TheTextFormIsTheWindowsJournalFileAfterFile) {
    const QString first = Write("first.tf1", TF1(Points(7, 0, 1, [](double x) { return x * x; })));
    const QString second = Write("second.txt", {"1 2", "2 3.5", "x y", "3 6", "4 8.5"});
    const TProgramRun batch = RunProgram({"--run", "x", "2", first, second});
    // The line "x y" is skipped: the status tells that the second table is not the file's whole.
    EXPECT_EQ(batch.Status, 1) << batch.Errors.toStdString();

    // One mark for both files: the window's journal collects the two blocks one after the other,
    // as the program prints them.
    const qsizetype mark = Report01::JournalLines().size();
    const ImportDialog01::TImportLayout blanks{ImportDialog01::BlanksItem, "&", 1, 2};
    for (const QString& path : {first, second}) {
        OpenInWindow(path, blanks);
        RunInWindow(RowX, 2);
    }
    // The lines are joined by LF and the last one is ended as well, so an extra or a missing line
    // break at the end of the output fails here.
    EXPECT_EQ(
        QString::fromUtf8(batch.Out),
        Dateless(Report01::JournalLines().mid(mark)).join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

// ---------------------------------------------------------------------------------------------
// The fit report

// The line through (0, 0), (1, 1), (2, 1), (3, 2) with equal weights, worked by hand:
// y = 0,1 + 0,6 x, RSS = 0,2, s^2 = 0,1 on 2 degrees of freedom, Sxx = 5, mean X 1,5, TSS = 2.
TEST_F(BatchTest, TheJsonCarriesTheFitReport) {
    const QString line = Write("line.txt", {"0 0", "1 1", "2 1", "3 2"});
    const TProgramRun batch = RunProgram(
        {"--run", "x", "1", "--weights", "equal", "--solve", "accurate", "--format", "json", line});
    EXPECT_EQ(batch.Status, 0) << batch.Errors.toStdString();
    const std::vector<QJsonObject> objects = JsonLines(batch.Out);
    ASSERT_EQ(objects.size(), 1u);
    const QJsonObject& json = objects[0];
    EXPECT_EQ(json["weights"].toString(), "equal");
    EXPECT_EQ(json["solve"].toString(), "accurate");
    EXPECT_EQ(json["dof"].toInt(), 2);
    const double t = 4.302652729749464;  // Student's quantile 0,975 on 2 degrees of freedom
    // SE(A0)^2 = s^2 (1/n + mean^2/Sxx) = 0,1 * (0,25 + 2,25/5) = 0,07 and SE(A1)^2 = s^2/Sxx =
    // 0,1/5 = 0,02.
    const double se[] = {std::sqrt(0.07), std::sqrt(0.02)};
    const double a[] = {0.1, 0.6};
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(json["coefficients"][k].toDouble(), a[k], 1e-15) << k;
        EXPECT_NEAR(json["standard_errors"][k].toDouble(), se[k], 1e-15) << k;
        // For A0 this is 0,1 - 4,3027 * 0,2646 = -1,04, and the upper end is 1,24. With 2 degrees
        // of freedom the quantile is more than twice the 1,96 of the normal distribution, so using
        // that one would show at once.
        EXPECT_NEAR(json["confidence_95"][k][0].toDouble(), a[k] - t * se[k], 1e-13) << k;
        EXPECT_NEAR(json["confidence_95"][k][1].toDouble(), a[k] + t * se[k], 1e-13) << k;
    }
    // 0,1 ± 0,2646 and 0,6 ± 0,1414 as a report quotes them, with "." whatever the locale.
    EXPECT_EQ(json["quoted"][0].toString(), U("0.10 ± 0.26"));
    EXPECT_EQ(json["quoted"][1].toString(), U("0.60 ± 0.14"));
    EXPECT_EQ(json["correlation"][0][0].toDouble(), 1.0);
    // The covariance is -mean * s^2/Sxx = -1,5 * 0,02 = -0,03, so the correlation is
    // -0,03/sqrt(0,07 * 0,02) = -0,80.
    EXPECT_NEAR(json["correlation"][0][1].toDouble(), -0.03 / (se[0] * se[1]), 1e-14);
    EXPECT_NEAR(json["residual_sd"].toDouble(), std::sqrt(0.1), 1e-15);
    EXPECT_NEAR(json["r2"].toDouble(), 0.9, 1e-15);
    EXPECT_NEAR(json["r2_adjusted"].toDouble(), 0.85, 1e-15);
    // n ln(RSS/n) + 2k with n = 4, k = 2 and RSS/n = 0,2/4 = 0,05. The BIC in the next line puts k
    // ln n in place of 2k.
    EXPECT_NEAR(json["aic"].toDouble(), 4 * std::log(0.05) + 4, 1e-13);
    EXPECT_NEAR(json["bic"].toDouble(), 4 * std::log(0.05) + 2 * std::log(4.0), 1e-13);

    // An exact parabola through three points: nothing beyond the coefficients exists.
    const QString three = Write("three.txt", {"0 1", "1 3", "2 2"});
    const QJsonObject exact =
        JsonLines(RunProgram({"--run", "x", "2", "--format", "json", three}).Out).at(0);
    // Three points less three coefficients leave 0 degrees of freedom. The figures that divide by
    // that number do not exist, and the JSON gives them as null with their keys still there.
    EXPECT_EQ(exact["dof"].toInt(), 0);
    for (const char* name : {"residual_sd", "r2_adjusted", "aic", "bic"}) {
        EXPECT_TRUE(exact[name].isNull()) << name;
    }
    EXPECT_TRUE(exact["standard_errors"][0].isNull());
    EXPECT_TRUE(exact["quoted"][0].isNull());

    // A Fourier series: the figures that apply to it, no standard errors.
    const QString wave = Write("wave.txt", {"0 1", "1 2", "2 0", "3 1", "4 3", "5 1", "6 2"});
    const QJsonObject fourier =
        JsonLines(RunProgram({"--run", "fourier", "1", "--format", "json", wave}).Out).at(0);
    // Index 1 has the three coefficients B0, A1 and B1, so 7 points leave 4 degrees of freedom.
    EXPECT_EQ(fourier["dof"].toInt(), 4);
    EXPECT_TRUE(fourier["r2"].isDouble());
    // Here the keys are left out altogether, unlike the exact parabola, whose standard errors are
    // there as null.
    EXPECT_FALSE(fourier.contains("standard_errors"));
    EXPECT_FALSE(fourier.contains("quoted"));

    // Choices the batch mode does not know.
    for (const QStringList& wrong : {QStringList{"--weights", "half"}, {"--solve", "qr"}}) {
        EXPECT_EQ(RunProgram(QStringList{"--run", "x", "1"} + wrong + QStringList{line}).Status,
                  64)
            << wrong.join(' ').toStdString();
    }
}

// NIST's Filip (degree 10, equal weights): the normal equations keep no digit and say that the
// accurate solution exists; the accurate solution meets the certified values.
TEST_F(BatchTest, FilipByTheAccurateSolutionMeetsTheCertifiedValues) {
    QStringList lines;
    // The data holds y before x while the file needs X first, so the pair is turned round. 17
    // significant digits read back to the same double, so no accuracy is lost on the way through
    // the file.
    for (const auto& [y, x] : NistData::FilipData) {
        lines.append(QString::number(x, 'g', 17) + ' ' + QString::number(y, 'g', 17));
    }
    const QString filip = Write("filip.txt", lines);
    const TProgramRun normal =
        RunProgram({"--run", "x", "10", "--sort", "--weights", "equal", "--format", "json", filip});
    // The run by the normal equations counts as failed although its arguments are right; what to
    // do instead is told in its journal.
    EXPECT_EQ(normal.Status, 1);
    EXPECT_TRUE(Strings(JsonLines(normal.Out).at(0)["journal"])
                    .contains(U("РЕКОМЕНДАЦИЯ: или выберите решение «Точное (QR)»: оно обходится "
                                "без нормальных уравнений.")));

    const TProgramRun accurate = RunProgram(
        {"--run", "x", "10", "--sort", "--weights", "equal", "--solve", "accurate", "--format",
         "json", filip});
    EXPECT_EQ(accurate.Status, 0) << accurate.Errors.toStdString();
    const QJsonObject json = JsonLines(accurate.Out).at(0);
    // Significant digits of a value against the certified one.
    const auto digits = [](double value, double certified) {
        // Minus the decimal logarithm of the relative error: an error of 1e-7 of the value counts
        // as 7 digits. A value equal to the certified one gives infinity, which passes a check for
        // "at least".
        return -std::log10(std::fabs(value - certified) / std::fabs(certified));
    };
    for (std::size_t k = 0; k < NistData::FilipCertified.size(); ++k) {
        const auto i = static_cast<qsizetype>(k);
        EXPECT_GE(digits(json["coefficients"][i].toDouble(), NistData::FilipCertified[k]), 7)
            << k;
        // The standard errors are asked for 5 digits and the coefficients for 7, so the two limits
        // are separate and a change of one does not touch the other.
        EXPECT_GE(digits(json["standard_errors"][i].toDouble(), NistData::FilipCertifiedSd[k]), 5)
            << k;
    }
    EXPECT_GE(digits(json["residual_sd"].toDouble(), NistData::FilipResidualSd), 5);
    EXPECT_GE(digits(json["r2"].toDouble(), NistData::FilipR2), 7);
    // Its digits line tells at least 7.
    const QStringList journal = Strings(json["journal"]);
    const QString head = U(" Точность коэффициентов ряда - около ");
    const auto line = std::find_if(journal.cbegin(), journal.cend(),
                                   [&](const QString& l) { return l.startsWith(head); });
    // The line has to be found before it is read below, since the end of the list is no line.
    ASSERT_NE(line, journal.cend());
    // What follows the heading begins with the number, so the text up to the next blank is taken
    // as an integer.
    EXPECT_GE(line->mid(head.size()).section(QLatin1Char(' '), 0, 0).toInt(), 7);
}

// ---------------------------------------------------------------------------------------------
// Exit statuses

TEST_F(BatchTest, EachOutcomeHasItsExitStatusAndSeveralFilesTheLargest) {
    const QString good = Write("good.tf1", TF1(Points(6, 0, 1, [](double x) { return 2 * x; })));
    const QString equal = Write("equal.tf1", TF1({{0, 1}, {0, 2}, {1, 3}}));
    const QString unsorted = Write("unsorted.tf1", TF1({{2, 5}, {1, 2}, {3, 10}}));
    const QString digits = Write(
        "digits.tf1", TF1(Points(41, 40, 0.5, [](double x) { return std::pow(x - 50, 5) + 1; })));
    QStringList sevenLines = TF1({{1, 1}, {2, 2}, {3, 3}});
    // Three points make 2 + 6 = 8 lines. Without the last one X2 has no Y2, and seven lines are
    // what the loader refuses.
    sevenLines.removeLast();
    const QString refused = Write("refused.tf1", sevenLines);
    const QString twoPoints = Write("two.txt", {"1 2", "2 3"});
    const QString missing = TempPath("missing.tf1");
    const QString folder = TempPath("folder.txt");
    // A folder with a name like a text file: the path exists, but there is nothing in it to read
    // as a file, so it ends like a missing one.
    ASSERT_TRUE(QDir().mkpath(folder));
    // The folders on this path are never made, so the run itself completes and the writing of its
    // picture fails.
    const QString noFolder = TempPath("no/such/plot.png");
    // Two files of one name in two folders, and a text file named as a picture.
    ASSERT_TRUE(QDir().mkpath(TempPath("a")) && QDir().mkpath(TempPath("b")));
    const QStringList points{"1 2", "2 4", "3 6", "4 8"};
    const QString aFile = Write("a/t.txt", points);
    const QString bFile = Write("b/t.txt", points);
    const QString picture = Write("picture.png", points);
    // {name} stands for the file's name without its folder and extension. a/t.txt and b/t.txt
    // would both be drawn to t.png, which is refused before anything runs; the same file given
    // twice asks for one and the same picture and is allowed.
    const QString byName = TempPath("{name}.png");

    // In the rows with several files the largest status wins: 0 and 1 give 1, 3 and 0 give 3, and
    // 65, 66 and 0 give 66, wherever the file stands in the list.
    struct TCase {
        const char* Name;
        QStringList Arguments;
        int Status;
    } const cases[] = {
        {"completed", {"--run", "x", "2", good}, 0},
        {"a run that fails", {"--run", "x", "2", equal}, 1},
        {"a table out of order", {"--run", "x", "2", unsorted}, 1},
        {"coefficients of 5 digits", {"--run", "x", "5", digits}, 3},
        {"an unknown option", {"--run", "x", "2", "--fast", good}, 64},
        {"an unknown method", {"--run", "sqrt", "2", good}, 64},
        {"an index that is no whole number", {"--run", "x", "2.5", good}, 64},
        {"an index below 1", {"--run", "x", "0", good}, 64},
        {"no file", {"--run", "x", "2"}, 64},
        {"an unknown layout", {"--run", "x", "2", "--layout", "commas", good}, 64},
        {"columns that are no pair", {"--run", "x", "2", "--columns", "3", good}, 64},
        {"an unknown format", {"--run", "x", "2", "--format", "xml", good}, 64},
        {"a plot of no known format", {"--run", "x", "2", "--plot", "a.gif", good}, 64},
        {"one plot for two files", {"--run", "x", "2", "--plot", "a.png", good, good}, 64},
        {"two files, one picture by name", {"--run", "x", "2", "--plot", byName, aFile, bFile}, 64},
        {"the picture over its input", {"--run", "x", "2", "--plot", picture, picture}, 64},
        {"one file twice, one picture", {"--run", "x", "2", "--plot", byName, aFile, aFile}, 0},
        {"a .tf1 that does not load", {"--run", "x", "2", refused}, 65},
        {"fewer than 3 points", {"--run", "x", "2", twoPoints}, 65},
        {"a missing file", {"--run", "x", "2", missing}, 66},
        {"a folder", {"--run", "x", "2", folder}, 66},
        {"a plot that cannot be written", {"--run", "x", "2", "--plot", noFolder, good}, 73},
        {"completed and failed", {"--run", "x", "2", good, equal}, 1},
        {"few digits and completed", {"--run", "x", "5", digits, good}, 3},
        {"no table, missing, completed", {"--run", "x", "2", twoPoints, missing, good}, 66},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The bytes are taken before each run and compared after it. This is for the case whose
        // picture would replace its own input: the refusal has to come before the file is opened
        // for writing.
        const QByteArray input = TestSupport::ReadBytes(picture);
        const TProgramRun run = RunProgram(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Errors.toStdString();
        EXPECT_EQ(TestSupport::ReadBytes(picture), input);
        if (c.Status == 0) {
            // Nothing to say, and no progress: standard error is no terminal.
            EXPECT_TRUE(run.Errors.isEmpty()) << run.Errors.toStdString();
        } else {
            EXPECT_FALSE(run.Errors.isEmpty());
        }
        if (c.Status == 64) {
            // The reason and one line of usage; nothing on standard output.
            EXPECT_EQ(run.Errors.count(QLatin1Char('\n')), 2) << run.Errors.toStdString();
            EXPECT_TRUE(run.Errors.contains(U("Использование: tablix --run")));
            EXPECT_TRUE(run.Out.isEmpty());
        }
    }
    // Every file is run, also after one that fails; the block of a file that cannot be read
    // closes as refused.
    const TProgramRun mixed =
        RunProgram({"--run", "x", "2", "--format", "json", twoPoints, missing, good});
    // The first two files have no table, with the statuses 65 and 66, yet each has its object, and
    // the third is run and completes.
    const std::vector<QJsonObject> objects = JsonLines(mixed.Out);
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects[0]["status"].toInt(), 65);
    EXPECT_EQ(Strings(objects[1]["journal"]),
              (QStringList{" ", U("ЗАГРУЗКА ФАЙЛА: ") + missing,
                           U("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ")}));
    EXPECT_EQ(Strings(objects[1]["messages"]),
              QStringList{U("Не удалось прочитать файл \"") + missing + U("\". Файл не найден.")});
    EXPECT_TRUE(objects[2]["completed"].toBool());
    EXPECT_EQ(objects[2]["digits"].toInt(), 15);
}

// Ctrl+C stops the run as "Отмена" does: its block closes as cancelled, and the program ends
// with 130 without going on to the next file.
TEST_F(BatchTest, CtrlCStopsTheRunAndEndsWith130) {
    QStringList lines;
    for (int i = 0; i < 20000; ++i) {
        // X goes from 0 to exactly 10, at i = 19999. So many points with an index of 5000 keep the
        // program busy long enough to be interrupted.
        const double x = 10.0 * i / 19999;
        lines << QStringLiteral("%1 %2").arg(x, 0, 'g', 17).arg(std::sin(3 * x), 0, 'g', 17);
    }
    const QString path = Write("long.txt", lines);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    program.setProcessEnvironment(environment);
    // The file is given twice so that there is a next one to go on to; the single import heading
    // checked below shows that it was not begun.
    program.start(QStringLiteral(TABLIX_PROGRAM), {"--run", "fourier", "5000", path, path});
    ASSERT_TRUE(program.waitForStarted(30000));
    // The run of many seconds is under way once its worker threads are (on a machine of more
    // than one core; elsewhere after a while).
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(program.processId()));
    // Looks every 50 ms for at most 20 s. Running out of time is no failure by itself, because
    // with one core there may be no second thread to see.
    for (int waited = 0;
         waited < 20000 && tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() < 2;
         waited += 50) {
        QThread::msleep(50);
    }
    QThread::msleep(200);
    // If the program had ended already, the signal would reach nothing and the statuses below
    // would tell nothing about Ctrl+C.
    ASSERT_EQ(program.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(program.processId()), SIGINT);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 130);
    const QStringList out = QString::fromUtf8(program.readAllStandardOutput()).split('\n');
    EXPECT_EQ(out.count(U("ИМПОРТ ФАЙЛА: ") + path), 1);
    // Guards the mid below, which counts back from the end. The output ends with a line break, so
    // the last of the three pieces is empty.
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(out.mid(out.size() - 3), (QStringList{U("ВЫПОЛНЕНИЕ ПРЕРВАНО ПОЛЬЗОВАТЕЛЕМ"),
                                                    U("АППРОКСИМАЦИЯ ОТМЕНЕНА"), ""}));
}

// ---------------------------------------------------------------------------------------------
// Numbers, input, plots, help

// The JSON numbers are the shortest texts that read back to the same double.
TEST(BatchJsonTest, NumbersReadBackToTheSameDouble) {
    // The list takes in the edges of a double: its largest value, the smallest normal and the
    // smallest of all. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it is
    // 9007199254740992 already here and prints so. 0.30000000000000004 needs all its 17 digits to
    // differ from 0.3.
    const double values[] = {0.1,
                             1.0 / 3,
                             0.30000000000000004,
                             -2.5e-7,
                             1e300,
                             1.7976931348623157e308,
                             5e-324,
                             2.2250738585072014e-308,
                             123456789.125,
                             9007199254740993.0,
                             2.0};
    QJsonArray array;
    for (const double value : values) array.append(value);
    const QByteArray line = Batch01::JsonLine(QJsonObject{{"v", array}});
    // The text is compared as a whole, so the form is fixed as well: no blanks, 2.0 as 2, and one
    // LF at the end, which keeps one object to a line.
    EXPECT_EQ(line,
              QByteArray("{\"v\":[0.1,0.3333333333333333,0.30000000000000004,-2.5e-07,1e+300,"
                         "1.7976931348623157e+308,5e-324,2.2250738585072014e-308,123456789.125,"
                         "9007199254740992,2]}\n"));
    const QJsonArray back = QJsonDocument::fromJson(line).object()["v"].toArray();
    ASSERT_EQ(back.size(), static_cast<qsizetype>(std::size(values)));
    for (qsizetype i = 0; i < back.size(); ++i) {
        EXPECT_TRUE(SameBits(back[i].toDouble(), values[i])) << i;
    }
}

// "-" reads the points from standard input under the layout, as a file of the same text.
TEST_F(BatchTest, StandardInputReadsAsAFileOfTheSameText) {
    // The semicolon separates the columns, which leaves the comma free as the decimal sign in 3,9
    // and 6,1. The first line is a comment and gives no point, hence four points.
    const QStringList lines{"// x;y", "1;2", "2;3,9", "3;6,1", "4;8"};
    const QString path = Write("same.csv", lines);
    // The input is joined by LF while the file was written with CR LF, so equal results also show
    // that the line ends make no difference.
    const TProgramRun run =
        RunProgram({"--run", "x", "1", "--layout", "semicolon", "--format", "json", "-", path},
                   TestSupport::Encode1251(lines.join("\n")));
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    const std::vector<QJsonObject> objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["file"].toString(), "-");
    EXPECT_EQ(objects[0]["points"].toInt(), 4);
    // The block opens with a blank line at position 0; the two lines after it name the source,
    // where "-" stands in place of a path.
    EXPECT_EQ(Strings(objects[0]["journal"]).mid(1, 2),
              (QStringList{
                  U("ИМПОРТ ФАЙЛА: -"),
                  U("Разделитель между X и Y: Точка с запятой. Столбец X = 1, Столбец Y = 2.")}));
    // Both sources went through one process, so their JSON values can be compared as they are,
    // with no tolerance.
    EXPECT_EQ(objects[0]["coefficients"], objects[1]["coefficients"]);
    EXPECT_EQ(objects[0]["statistics"], objects[1]["statistics"]);
}

// --plot saves the series page of each file as the window saves it: a PNG of 300 dpi at the
// size of the window's picture, SVG, PDF and JPEG; without a display.
TEST_F(BatchTest, PlotsAreSavedPerFileInTheFormatOfTheirName) {
    const QString a = Write("a.tf1", TF1(Points(8, 0, 1, [](double x) { return x * x; })));
    const QString b = Write("b.txt", {"1 1", "2 4", "3 9", "4 16"});
    const QString folder = TempPath("plots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const TProgramRun png = RunProgram({"--run", "x", "2", "--plot", folder + "/{name}.png", a, b});
    EXPECT_EQ(png.Status, 0) << png.Errors.toStdString();
    // The size comes from the graph of the window in this process, counted at 96 dots to the inch;
    // the program, which has no window, has to arrive at the same one.
    const QSize shown = ShowGraph01::GraphFunc->PictureSize();
    for (const char* name : {"a.png", "b.png"}) {
        SCOPED_TRACE(name);
        const QImage picture(QDir(folder).filePath(name));
        ASSERT_FALSE(picture.isNull());
        // A width of 960 would become 960 * 300/96 = 3000 dots. Width and height are rounded each
        // on its own.
        EXPECT_EQ(picture.size(),
                  QSize(qRound(shown.width() * 300 / 96.0), qRound(shown.height() * 300 / 96.0)));
        // PNG keeps its resolution in dots per metre: 300/0,0254 = 11811.
        EXPECT_EQ(picture.dotsPerMeterX(), qRound(300 / 0.0254));
    }
    const struct {
        const char* Name;
        // The first bytes by which each format is known. They show that the ending of the name
        // chose the format written and not just the name of the file.
        QByteArray Start;
    } vectors[] = {{"a.svg", "<?xml"}, {"a.pdf", "%PDF"}, {"a.jpg", "\xFF\xD8\xFF"}};
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.Name);
        const QString path = QDir(folder).filePath(v.Name);
        EXPECT_EQ(RunProgram({"--run", "x", "2", "--plot", path, a}).Status, 0);
        EXPECT_TRUE(TestSupport::ReadBytes(path).startsWith(v.Start));
    }
}

// The words of a PDF page as pdftotext reads them, blanks and line breaks folded into one blank.
QString PdfText(const QString& pdf) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // An empty text comes back when pdftotext cannot be started or does not finish within a
    // minute, so these tests need that tool installed.
    if (!pdftotext.waitForFinished(60000)) return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

TEST_F(BatchTest, AReportFigureCarriesItsTitlesAndLegend) {
    const QString a = Write("fig.tf1", TF1(Points(8, 0, 1, [](double x) { return x * x; })));
    const QString b = Write("imported.txt", {"1 1", "2 4", "3 9", "4 16"});
    const QString folder = TempPath("figures");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The title and the axis titles as given, the legend naming the points and the run.
    const TProgramRun given =
        RunProgram({"--run", "x", "2", "--plot", folder + "/{name}.pdf", "--figure", "report",
                    "--title", U("Путь тела"), "--xlabel", U("t, с"), "--ylabel", U("s, м"), a});
    // The PDF is read next, so the test stops here if it was not made. The same holds for the
    // later runs, which write over the same names in this folder.
    ASSERT_EQ(given.Status, 0) << given.Errors.toStdString();
    const QString text = PdfText(QDir(folder).filePath("fig.pdf"));
    for (const QString& expected : {U("Путь тела"), U("t, с"), U("s, м"), U("Точки таблицы"),
                                    U("МНК, X, n = 2")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in " << text.toStdString();
    }
    // Without --title the figure takes the table's description; an imported table, whose
    // description is the import's, the file's name.
    ASSERT_EQ(RunProgram({"--run", "fourier", "1", "--plot", folder + "/{name}.pdf", "--figure",
                          "report", a, b})
                  .Status,
              0);
    // fig.pdf now comes from the second run, without --title. The word looked for is the
    // description TF1 writes after PROJECT=.
    const QString loaded = PdfText(QDir(folder).filePath("fig.pdf"));
    EXPECT_TRUE(loaded.contains(U("опыт"))) << loaded.toStdString();
    EXPECT_TRUE(loaded.contains(U("Фурье, n = 1"))) << loaded.toStdString();
    const QString imported = PdfText(QDir(folder).filePath("imported.pdf"));
    // The title is the first text on the page, and PdfText has folded the break after it into one
    // blank, so the file's name has to stand at the very beginning.
    EXPECT_TRUE(imported.startsWith(QStringLiteral("imported "))) << imported.toStdString();
    EXPECT_FALSE(imported.contains(U("ИМПОРТИРОВАННЫЙ")));
    // {name} in --title is the file's name, as in --plot.
    ASSERT_EQ(RunProgram({"--run", "x", "1", "--plot", folder + "/{name}.pdf", "--figure",
                          "report", "--title", U("Опыт {name}"), b})
                  .Status,
              0);
    EXPECT_TRUE(PdfText(QDir(folder).filePath("imported.pdf")).contains(U("Опыт imported")));
    // The plain figure has no legend, and an unknown layout is a wrong command line.
    ASSERT_EQ(RunProgram({"--run", "x", "2", "--plot", folder + "/plain.pdf", a}).Status, 0);
    EXPECT_FALSE(PdfText(QDir(folder).filePath("plain.pdf")).contains(U("Точки таблицы")));
    EXPECT_EQ(RunProgram({"--run", "x", "2", "--plot", folder + "/x.pdf", "--figure", "poster", a})
                  .Status,
              64);
}

// A UTF-8 file with its header line, read as UTF-8 unless told otherwise.
TEST_F(BatchTest, ATextFileIsReadInItsEncoding) {
    const QString path = TempPath("utf8.csv");
    // Written as bytes because Write would turn the text into Windows-1251, and the test needs a
    // file that is UTF-8.
    TestSupport::WriteBytes(path, U("t, с;h, м\n0;1\n1;3\n2;5\n3;7\n").toUtf8());
    // Runs the file with some more options and returns its journal. An output without an object
    // gives an empty list, which then fails the checks on its lines.
    const auto journalOf = [&](const QStringList& options) {
        const TProgramRun run = RunProgram(QStringList{"--run", "x", "1", "--layout", "semicolon",
                                                       "--format", "json"} +
                                           options + QStringList{path});
        EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
        const std::vector<QJsonObject> objects = JsonLines(run.Out);
        return objects.empty() ? QStringList() : Strings(objects[0][QStringLiteral("journal")]);
    };
    const QStringList found = journalOf({});
    EXPECT_TRUE(found.contains(U("Кодировка файла: UTF-8."))) << found.join('\n').toStdString();
    EXPECT_TRUE(found.contains(U("Первая строка файла - заголовок столбцов: [t, с;h, м]")));
    EXPECT_TRUE(found.contains(U("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА")));
    // Naming the encoding that would be found anyway changes nothing, not even a journal line.
    EXPECT_EQ(journalOf({"--encoding", "utf-8"}), found);
    // Taken as Windows-1251, as asked: the same header, mis-spelled.
    const QStringList asked = journalOf({"--encoding", "cp1251"});
    EXPECT_TRUE(asked.contains(U("Первая строка файла - заголовок столбцов: [t, СЃ;h, Рј]")));
    EXPECT_EQ(RunProgram({"--run", "x", "1", "--encoding", "koi8-r", path}).Status, 64);
}

TEST_F(BatchTest, APlotGetsTheSizeAskedFor) {
    const QString path = Write("sized.txt", {"0 1", "1 3", "2 5", "3 7"});
    // 8 x 5 cm at 300 dpi: 8 / 2,54 * 300 = 944,9 and 5 / 2,54 * 300 = 590,6 dots.
    const QString png = TempPath("sized.png");
    ASSERT_EQ(RunProgram({"--run", "x", "1", "--plot", png, "--size", "8x5", path}).Status, 0);
    EXPECT_EQ(QImage(png).size(), QSize(945, 591));
    // A height that is missing, a width of 1 cm, a third part and a part that is no number; each
    // is refused as a wrong command line and not replaced by a usual size.
    for (const char* wrong : {"8", "1x5", "8x5x2", "8xa"}) {
        EXPECT_EQ(RunProgram({"--run", "x", "1", "--plot", png, "--size", wrong, path}).Status, 64)
            << wrong;
    }
}

TEST(BatchHelpTest, TheHelpListsTheBatchOptions) {
    const TProgramRun run = RunProgram({"--help"});
    EXPECT_EQ(run.Status, 0);
    const QString help = QString::fromUtf8(run.Out);
    for (const char* option :
         {"--run", "--layout", "--columns", "--sort", "--format", "--plot", "--figure", "--title",
          "--xlabel", "--ylabel", "--explore", "--max", "--tolerance", "--encoding", "--size"}) {
        EXPECT_TRUE(help.contains(QLatin1String(option))) << option;
    }
    // --help is answered even where --run still lacks its method, index and file, and with the
    // same text.
    EXPECT_EQ(RunProgram({"--run", "--help"}).Out, run.Out);
}

// ---------------------------------------------------------------------------------------------
// "--explore": the window's "Подбор индекса" without a window

// The points as a text file of two blank-separated columns, each number with the digits that
// read back to the same double.
QStringList Columns(const std::vector<TPointXY>& points) {
    QStringList lines;
    for (const TPointXY& p : points) {
        // 17 significant digits are enough for any double. With fewer, the program and the window
        // would still agree, but on points that are not those of the table.
        lines << QString::number(p.X, 'g', 17) + QLatin1Char(' ') + QString::number(p.Y, 'g', 17);
    }
    return lines;
}

// The rows, the suggestion and the journal block equal those of the window's dialog for the
// same file: the numbers bit for bit, the texts line for line.
TEST_F(BatchTest, AnExplorationPrintsTheWindowsTableAndSuggestion) {
    using AproxExplore01::TColumn;
    const ImportDialog01::TImportLayout blanks{ImportDialog01::BlanksItem, QStringLiteral("&"), 1,
                                               2};
    struct TCase {
        const char* Name;
        QString File;
        std::vector<TPointXY> Points;
        int Row;
        const char* Method;
        int Max;
    } const cases[] = {
        {"least squares", "cubic.txt", TestSupport::NoisyCubic(), RowX, "x", 20},
        {"Fourier", "wave.txt", TestSupport::NoisyWave(), RowFourier, "fourier", 100},
    };
    // The JSON keys in the order of the dialog's columns: entry col belongs to column col, so a
    // column added or moved there has to be added or moved here.
    const char* const fields[] = {"index", "max_error", "rms",     "r2_adjusted",
                                  "aic",   "bic",       "loo_rms", "digits"};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString path = Write(c.File, Columns(c.Points));
        const QStringList arguments = {"--explore", c.Method, "--max", QString::number(c.Max)};
        // The exploration is run twice, once for the numbers in JSON and once for the plain text;
        // both are held against the one journal block of the window.
        const TProgramRun json = RunProgram(arguments + QStringList{"--format", "json", path});
        EXPECT_EQ(json.Status, 0) << json.Errors.toStdString();
        const std::vector<QJsonObject> objects = JsonLines(json.Out);
        ASSERT_EQ(objects.size(), 1u);
        const QJsonObject& object = objects[0];
        const TProgramRun text = RunProgram(arguments + QStringList{path});
        EXPECT_EQ(text.Status, 0);

        const qsizetype mark = Report01::JournalLines().size();
        OpenInWindow(path, blanks);
        auto* methods = Find<QComboBox>("CBoxAproxSelect");
        methods->setCurrentIndex(c.Row);
        Q_EMIT methods->activated(c.Row);
        Find<QLineEdit>("EdAproxMaxInd")->setText(QString::number(c.Max));
        // The checks of the table sit in a hook that runs only if the dialog opens. Without this
        // flag a dialog that never came would leave them unrun and the case would look passed.
        bool seen = false;
        // Set before the button is pressed, since the dialog opens, is checked and is answered
        // within that click.
        Platform::Script::SetFormHook([&](QDialog& dialog) {
            seen = true;
            auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("SGExplorer"));
            const QJsonArray rows = object["rows"].toArray();
            // The sizes have to agree before rows are read by position. An ASSERT here leaves just
            // the hook, not the test.
            ASSERT_EQ(rows.size(), table->rowCount());
            for (int r = 0; r < table->rowCount(); ++r) {
                const QJsonObject row = rows[r].toObject();
                for (int col = 0; col < AproxExplore01::ColumnCount; ++col) {
                    // The cell keeps the full number under UserRole, while its text is rounded for
                    // reading; the comparison of bits needs the former.
                    const QVariant shown = table->item(r, col)->data(Qt::UserRole);
                    const QJsonValue printed = row[QLatin1String(fields[col])];
                    // A figure that an index does not have is an invalid value in the dialog and
                    // null in the JSON, and the two have to be missing in the same places.
                    ASSERT_EQ(printed.isNull(), !shown.isValid()) << r << " " << fields[col];
                    if (shown.isValid()) {
                        EXPECT_TRUE(SameBits(printed.toDouble(), shown.toDouble()))
                            << r << " " << fields[col];
                    }
                }
            }
            // The dialog writes its block to the journal on this button; without the press there
            // would be nothing to compare with the program's journal.
            dialog.findChild<QPushButton*>(QStringLiteral("BtnToJournal"))->click();
        });
        Find<QPushButton>("BtnExploreIndex")->click();
        Platform::Script::SetFormHook(nullptr);
        ASSERT_TRUE(seen);
        // Index 0 of least squares, the weighted mean, explains nothing of the spread: its
        // adjusted R2 is 0 exactly, here and (the same bits) in the window's dialog.
        if (c.Row == RowX) {
            const QJsonObject first = object["rows"].toArray()[0].toObject();
            EXPECT_TRUE(SameBits(first["r2_adjusted"].toDouble(), 0.0));
        }
        const QStringList window = Dateless(Report01::JournalLines().mid(mark));
        EXPECT_EQ(Strings(object["journal"]), window);
        EXPECT_EQ(QString::fromUtf8(text.Out), window.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        // Both tables are expected to lead to index 3, although one is searched up to 20 and the
        // other up to 100.
        EXPECT_EQ(object["suggested"].toInt(), 3);
        EXPECT_EQ(object["reason"].toString(), QStringLiteral("least_bic"));
        EXPECT_EQ(object["reason_text"].toString(), U("наименьший BIC"));
        EXPECT_EQ(object["max_index"].toInt(), c.Max);
        EXPECT_TRUE(object["tolerance"].isNull());
        EXPECT_EQ(object["points"].toInt(), 200);
    }
}

TEST_F(BatchTest, AnExplorationEndsWithItsStatus) {
    const QString cubic = Write("cubic.txt", Columns(TestSupport::NoisyCubic()));
    const QString unsorted = Write("unsorted.tf1", TF1({{2, 5}, {1, 2}, {3, 10}, {4, 17}}));
    // The X values reach 150, and for Exp(X) no index at all is allowed on this table, so it is
    // refused before there are rows.
    const QString beyond = Write("beyond.tf1", TF1({{0, 1}, {50, 2}, {150, 3}}));
    struct TCase {
        const char* Name;
        QStringList Arguments;
        int Status;
    } const cases[] = {
        {"suggested", {"--explore", "x", cubic}, 0},
        {"suggested within a tolerance", {"--explore", "x", "--tolerance", "0,5", cubic}, 0},
        {"no index qualifies", {"--explore", "x", "--tolerance", "1e-20", cubic}, 2},
        {"a table out of order", {"--explore", "x", unsorted}, 1},
        {"a table sorted first", {"--explore", "x", "--sort", unsorted}, 0},
        {"a domain that allows no index", {"--explore", "exp", beyond}, 1},
        {"none qualifies and refused", {"--explore", "x", "--tolerance", "1e-20", cubic, beyond},
         2},
        {"a largest index below 1", {"--explore", "x", "--max", "0", cubic}, 64},
        {"a largest index that is no number", {"--explore", "x", "--max", "x", cubic}, 64},
        {"a tolerance below 0", {"--explore", "x", "--tolerance", "-1", cubic}, 64},
        {"a tolerance that is no number", {"--explore", "x", "--tolerance", "abc", cubic}, 64},
        {"a plot", {"--explore", "x", "--plot", "a.png", cubic}, 64},
        {"no file", {"--explore", "x"}, 64},
        {"both verbs", {"--explore", "x", "--run", cubic}, 64},
        {"a tolerance with --run", {"--run", "x", "2", "--tolerance", "1", cubic}, 64},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TProgramRun run = RunProgram(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << run.Errors.toStdString();
        // Standard error is empty exactly when the status is 0; any other outcome has to give its
        // reason there, also the status 2 of a table without a suggestion.
        EXPECT_EQ(run.Errors.isEmpty(), c.Status == 0) << run.Errors.toStdString();
        if (c.Status == 64) {
            EXPECT_EQ(run.Errors.count(QLatin1Char('\n')), 2) << run.Errors.toStdString();
            EXPECT_TRUE(run.Out.isEmpty());
        }
    }
    EXPECT_TRUE(RunProgram({"--explore", "x", "--max", "0", cubic})
                    .Errors.contains(U("Использование: tablix --explore")));

    // No index: the block says why, standard error too, and the object has no suggestion.
    const TProgramRun none =
        RunProgram({"--explore", "x", "--tolerance", "1e-20", "--format", "json", cubic});
    const QJsonObject object = JsonLines(none.Out).at(0);
    const QString why = U("ни один индекс не подходит: нет индекса с погрешностью не более 1E-20 и "
                          "коэффициентами, сохраняющими не менее 6 значащих цифр");
    EXPECT_TRUE(object["suggested"].isNull());
    EXPECT_EQ(object["reason"].toString(), QStringLiteral("none_qualifies"));
    EXPECT_EQ(object["reason_text"].toString(), why);
    // The tolerance asked for is given back in the JSON, where a search without one has null.
    EXPECT_EQ(object["tolerance"].toDouble(), 1e-20);
    EXPECT_EQ(Strings(object["messages"]), QStringList{U("индекс не предложен: ") + why});
    // The reason stands in the last line but one of the block, just before its closing line.
    EXPECT_EQ(Strings(object["journal"]).value(Strings(object["journal"]).size() - 2),
              U(" Индекс не предложен: ") + why);
    // A refused table has no rows.
    const QJsonObject refused =
        JsonLines(RunProgram({"--explore", "exp", "--format", "json", beyond}).Out).at(0);
    // null and not an empty list: the table was refused, so no index was tried.
    EXPECT_TRUE(refused["rows"].isNull());
    EXPECT_EQ(refused["status"].toInt(), 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Nothing lost or cut short ends as a success

// Standard input is read to its end, however its writer pauses, under the limits of a named
// file: 64 MB and 2,000,000 lines, found out while reading.
TEST_F(BatchTest, StandardInputIsReadToItsEndUnderTheLimitsOfAFile) {
    QByteArray first;
    QByteArray rest;
    // The first 3000 lines go to one part and the other 17000 to the second, so a reader that
    // takes a pause for the end would report 3000 points.
    for (int i = 0; i < 20000; ++i) {
        (i < 3000 ? first : rest) += QByteArray::number(i) + ' ' + QByteArray::number(2 * i) + '\n';
    }
    const TProgramRun paused =
        RunProgramWith({"--run", "x", "1", "--format", "json", "-"}, nullptr, [&](QProcess& p) {
            p.write(first);
            // QProcess keeps written data until it gets a chance to send it, so the first part is
            // pushed into the pipe here. Without this, both parts could arrive together after the
            // pause.
            p.waitForBytesWritten(10000);
            QThread::msleep(700);
            p.write(rest);
        });
    EXPECT_EQ(paused.Status, 0) << paused.Errors.toStdString();
    const std::vector<QJsonObject> objects = JsonLines(paused.Out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["points"].toInt(), 20000);

    // Each input goes over one limit and stays under the other: the line ends are about 4 MB, and
    // the blanks hold no line end at all.
    const struct {
        const char* Name;
        QByteArray Input;
        const char* Reason;
    } refused[] = {
        {"2,000,001 lines", QByteArray(2'000'001 * 2, '\n'),
         "Слишком много строк (больше 2000000)."},
        {"64 MB and a byte", QByteArray(64 * 1024 * 1024 + 1, ' '),
         "Данных слишком много (больше 64 МБ)."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        const TProgramRun run = RunProgram({"--run", "x", "1", "-"}, c.Input);
        EXPECT_EQ(run.Status, 66);
        EXPECT_EQ(run.Errors,
                  U("tablix: -: Не удалось прочитать стандартный ввод. ") + U(c.Reason) + "\n");
    }
}

// Whatever a title, an axis title or a table's description holds, a saved SVG file is XML whose
// title is the text given, control characters dropped; the window saves through the same page.
TEST_F(BatchTest, SvgFiguresStayXmlWhateverTheirTexts) {
    // Reads the SVG with an XML parser and returns its title and the texts drawn. The reader stops
    // at the end or at the first fault in the XML, so the error check after the loop is what tells
    // the two apart.
    const auto svgTexts = [](const QString& path) {
        QXmlStreamReader xml(TestSupport::ReadBytes(path));
        QString title;
        QStringList texts;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) continue;
            if (xml.name() == QLatin1String("title")) title = xml.readElementText();
            if (xml.name() == QLatin1String("text")) {
                // A text element may hold child elements; their text is taken as part of it
                // instead of being an error.
                texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return std::pair{title, texts};
    };
    QStringList lines = TF1(Points(6, 0, 1, [](double x) { return x * x; }));
    lines[1] = U("PROJECT=Cu & Ni, T < 300 K");
    const QString described = Write("described.tf1", lines);
    const QString svg = TempPath("figure.svg");

    const TProgramRun byDescription =
        RunProgram({"--run", "x", "2", "--figure", "report", "--plot", svg, described});
    EXPECT_EQ(byDescription.Status, 0) << byDescription.Errors.toStdString();
    EXPECT_EQ(svgTexts(svg).first, U("Cu & Ni, T < 300 K"));

    const TProgramRun byOptions =
        RunProgram({"--run", "x", "2", "--figure", "report", "--title", "a & b <c> \"d\"\x01\x7f",
                    "--xlabel", "x<\x02y", "--ylabel", "y>&z", "--plot", svg, described});
    EXPECT_EQ(byOptions.Status, 0) << byOptions.Errors.toStdString();
    const auto [title, texts] = svgTexts(svg);
    // The \x01 and \x7f at the end of the given title are gone, while &, <, > and the quotes come
    // back as typed.
    EXPECT_EQ(title, "a & b <c> \"d\"");
    EXPECT_TRUE(texts.contains("x<y")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("y>&z")) << texts.join('|').toStdString();

    GraphXYv02::TGraphXY& plot = *ShowGraph01::GraphFunc;
    // The layout is set on the window's own graph, whose title has a control character too, so the
    // same dropping is checked without the program.
    plot.SetReportLayout({true, "Cu & Ni\x03 <", "X & 1", "Y"});
    const QString window = TempPath("window.svg");
    plot.SavePicture(window, GraphXYv02::TPictureFormat::Svg);
    EXPECT_EQ(svgTexts(window).first, "Cu & Ni <");
}

// A write to standard output that fails ends the program with 74 and says why; nothing is
// taken for printed.
TEST_F(BatchTest, AFailedWriteOfTheOutputEndsWith74) {
    const QString good = Write("good.tf1", TF1(Points(6, 0, 1, [](double x) { return 2 * x; })));
    // JSON, the journal, an exploration and the help: each way the program writes to standard
    // output. The first has two files, yet the message below is expected once.
    const QStringList cases[] = {
        {"--run", "x", "2", "--format", "json", good, good},
        {"--run", "x", "2", good},
        {"--explore", "x", good},
        {"--run", "--help"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        // /dev/full is a Linux device that can be opened but answers each write with "no space
        // left", which is the reason the message gives. The redirection has to be set before the
        // program starts.
        const TProgramRun run = RunProgramWith(
            arguments, [](QProcess& p) { p.setStandardOutputFile(QStringLiteral("/dev/full")); },
            nullptr);
        EXPECT_EQ(run.Status, 74);
        EXPECT_EQ(run.Errors, U("tablix: не удалось записать стандартный вывод. Нет свободного "
                                "места на диске.\n"));
    }
}

// Values read as 0 and lines skipped as unreadable change the table: the run goes on, but the
// status is at least 1 and the messages name each finding and the block's closing line.
// Comments and blank lines are no findings.
TEST_F(BatchTest, DataAlteredInReadingIsNoSuccess) {
    const auto tf1 = [&](const char* name, const QString& y2, const QString& y3) {
        QStringList lines = TF1(Points(6, 0, 1, [](double x) { return 3 * x + 1; }));
        lines[7] = "Y2=" + y2;
        lines[9] = "Y3=" + y3;
        return Write(name, lines);
    };
    const QString loadEnd = U("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");
    const QString zeroY2 =
        U("СОБЫТИЕ: Текст [%1] не является цифрой. ДЕЙСТВИЕ: Для точки 2 "
          "присвоено значение Y равное НОЛЬ.");
    const QString zeroY3 =
        U("СОБЫТИЕ: Текст [%1] не является цифрой. ДЕЙСТВИЕ: Для точки 3 "
          "присвоено значение Y равное НОЛЬ.");
    // The number filled in is that of all findings in the file: 1 with nan alone, 2 with inf and
    // 1e400.
    const QString loadErrors =
        U("ОБНАРУЖЕНЫ ОШИБКИ В ТЕКСТЕ ЗНАЧЕНИЙ X ИЛИ Y.  Общее число "
          "ошибок = %1");
    const struct {
        const char* Name;
        QString File;
        int Status;
        QStringList Messages;
    } cases[] = {
        {"a .tf1 with nan",
         tf1("nan.tf1", "nan", "10"),
         1,
         {zeroY2.arg("nan"), loadErrors.arg(1), loadEnd}},
        {"a .tf1 with inf and 1e400",
         tf1("inf.tf1", "inf", "1e400"),
         1,
         {zeroY2.arg("inf"), zeroY3.arg("1e400"), loadErrors.arg(2), loadEnd}},
        {"a text with a NaN line",
         Write("nan.txt", {"0 1", "1 4", "2 NaN", "3 10", "4 13"}),
         1,
         {U("СОБЫТИЕ: Текст [NaN] не является цифрой. ДЕЙСТВИЕ: Строка файла № 2 пропущена."),
          U("В процессе импорта нераспознаны и пропущены строки файла в количестве равном = 1"),
          U("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ")}},
        {"a text with comments and blank lines",
         Write("comments.txt", {"// X Y", "0 1", "", "1 4", "# the third", "2 7", "3 10"}),
         0,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TProgramRun run = RunProgram({"--run", "x", "1", "--format", "json", c.File});
        EXPECT_EQ(run.Status, c.Status);
        const std::vector<QJsonObject> objects = JsonLines(run.Out);
        ASSERT_EQ(objects.size(), 1u);
        // The run completes in all the cases: the status speaks of the data that was read, not of
        // the fit.
        EXPECT_TRUE(objects[0]["completed"].toBool());
        EXPECT_EQ(objects[0]["status"].toInt(), c.Status);
        // The whole list is compared, so the order counts: the findings in the order of the file,
        // then their number, then the closing line.
        EXPECT_EQ(Strings(objects[0]["messages"]), c.Messages);
        QString errors;
        // Standard error holds the same messages in the same order, each on its own line after the
        // program's name and the file's.
        for (const QString& message : c.Messages) {
            errors += "tablix: " + c.File + ": " + message + "\n";
        }
        EXPECT_EQ(run.Errors, errors);
    }
    // With coefficients of few digits the larger status stands.
    const QString digits =
        Write("digits.txt", QStringList{"40 x"} + Columns(Points(41, 40, 0.5, [](double x) {
                                return std::pow(x - 50, 5) + 1;
                            })));
    // The line "40 x" is skipped, which alone would give 1; the few digits of the coefficients
    // give 3, and the larger one stays.
    EXPECT_EQ(RunProgram({"--run", "x", "5", digits}).Status, 3);
}

// A file name that is no UTF-8 is opened by the bytes the system gave; it shows with the
// replacement character, and its picture takes the same bytes.
TEST_F(BatchTest, AFileNameThatIsNoUtf8OpensByItsBytes) {
    const QByteArray folder = QFile::encodeName(TempPath(""));
    // The bytes FF and FE occur nowhere in UTF-8, so this name cannot be turned into text and back
    // without loss.
    const QByteArray name = folder + "/bad\xff\xfe.txt";
    // The C functions take the name as bytes. A QString on the way would already have changed it.
    std::FILE* file = std::fopen(name.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("1 2\n2 4\n3 6\n4 8\n", file);
    std::fclose(file);
    // Arguments as bytes: through the shell, which passes them on as they are.
    const TProgramRun run = RunProgramWith(
        {"-c",
         "exec \"$0\" --run x 1 --format json --plot \"$1/{name}.png\" \"$1/$(printf "
         "'bad\\377\\376.txt')\"",
         QStringLiteral(TABLIX_PROGRAM), QFile::decodeName(folder)},
        nullptr, nullptr, QStringLiteral("/bin/sh"));
    // The shell replaces itself by the program through exec, so this is the program's own status.
    // $0 is the program, $1 the folder, and printf makes the bytes FF and FE from the octal 377
    // and 376.
    EXPECT_EQ(run.Status, 0) << run.Errors.toStdString();
    const std::vector<QJsonObject> objects = JsonLines(run.Out);
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0]["points"].toInt(), 4);
    // Each of the two bytes shows as one replacement character, since the JSON has to be valid
    // text.
    EXPECT_TRUE(objects[0]["file"].toString().endsWith(U("/bad\uFFFD\uFFFD.txt")));
    // Looked for by bytes as well: a picture named from the shown text would have the replacement
    // characters in its name and would not be found here.
    EXPECT_EQ(::access((folder + "/bad\xff\xfe.png").constData(), F_OK), 0);
    // The test's folder is removed by names read as text, which these are not.
    ::unlink(name.constData());
    ::unlink((folder + "/bad\xff\xfe.png").constData());
}

// Each JSON object carries the table's description: a .tf1 file's own, none for an import.
TEST_F(BatchTest, TheJsonCarriesTheDescription) {
    const QString tf1 = Write("d.tf1", TF1(Points(5, 0, 1, [](double x) { return x; })));
    const QString text = Write("d.txt", {"1 1", "2 2", "3 3"});
    for (const char* verb : {"--run", "--explore"}) {
        SCOPED_TRACE(verb);
        QStringList arguments{verb, "x"};
        // --run needs an index after the method and --explore takes none.
        if (QLatin1String(verb) == QLatin1String("--run")) arguments << "1";
        const TProgramRun run = RunProgram(arguments << "--format"
                                                     << "json" << tf1 << text);
        const std::vector<QJsonObject> objects = JsonLines(run.Out);
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[0]["description"], QJsonValue(U("опыт")));
        // Compared with null itself, so the key has to be there; a missing one would be undefined,
        // which is not equal to null.
        EXPECT_EQ(objects[1]["description"], QJsonValue(QJsonValue::Null));
    }
}

// Ctrl+C while the program waits for a named pipe's writer ends it with 130, and it says the
// reading was interrupted.
TEST_F(BatchTest, AnInterruptedReadSaysSoAndEndsWith130) {
    const QString pipe = TempPath("pipe.txt");
    // Opening a named pipe for reading waits until someone opens it for writing, and no one does
    // here, so the program stays in the reading step until the signal comes.
    TestSupport::MakeNamedPipe(pipe);
    const TProgramRun run =
        RunProgramWith({"--run", "x", "1", pipe, pipe}, nullptr, [](QProcess& p) {
            // Gives the program half a second to reach the pipe, so that the signal meets it while
            // it waits.
            QThread::msleep(500);
            ::kill(static_cast<pid_t>(p.processId()), SIGINT);
        });
    EXPECT_EQ(run.Status, 130);
    EXPECT_EQ(run.Errors, U("tablix: ") + pipe + U(": Не удалось прочитать файл \"") + pipe +
                              U("\". Чтение прервано.\n"));
    // The pipe was given twice; one heading shows that the second was not begun after the
    // interruption.
    EXPECT_EQ(run.Out.count(U("ИМПОРТ ФАЙЛА: ").toUtf8()), 1);
}
