// The project file (.tfp) on plain data: what is written reads back bit for bit, and a damaged
// file is refused whole with its reason.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <limits>

#include "TestSupport.h"
#include "table/ProjectFile01.h"

namespace {

using ProjectFile01::ReadProject;
using ProjectFile01::TProject;

// Comparing through the bits is stricter than ==, which takes -0.0 and 0.0 as equal, and than
// EXPECT_DOUBLE_EQ, which lets doubles a few steps apart pass.
std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// A valid file around the points' JSON and the fit's.
QByteArray File(const char* points, const char* rest = "") {
    // Both arguments are spliced in as they stand, so the points need not be an array or even
    // valid, and rest must bring its own leading comma, as in R"(, "fit": [])".
    return QByteArray(R"({"format": "tablix-project", "version": 1, "points": )") + points + rest +
           "}";
}
// Three points are the fewest a project may hold, so a case built on them is refused for what it
// adds or cuts off and not for the size of its table.
const char* const ThreePoints = R"([{"x": 1, "y": 2}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])";

TEST(ProjectFileTest, AProjectReadsBackBitForBit) {
    // A decimal form of this value rounded up, such as 1.8e308, would overflow on reading, so it
    // shows whether enough digits are written.
    constexpr double max = std::numeric_limits<double>::max();
    TProject project;
    // Values whose shortest decimal forms are long, and the extremes of a double.
    project.Points = {{0.1, 1.0 / 3},
                      {5e-324, max},
                      {-max, 2.2250738585072014e-308},
                      {123456789012345680.0, -1e-310},
                      {0.30000000000000004, 9007199254740993.0}};
    // Sigmas and Excluded run parallel to Points: entry i belongs to point i. Point 1 has no sigma
    // here, so set and unset entries are mixed in one file.
    project.Sigmas = {0.1, std::nullopt, 1.0 / 3, 5e-324, max};
    project.Excluded = {0, 1, 0, 0, 1};
    // Quotes, a backslash and a tab must be escaped in JSON, and the Cyrillic letters and the
    // check mark lie outside ASCII; each has to survive both ways.
    project.Description = QStringLiteral("Маятник: \"длина\" \\ период\tпо 5 точкам ✓");
    project.Fit.Method = AproxMethods01::TMethod::PowerInverse;
    project.Fit.Index = 4;
    project.Fit.Weights = LeastSquares01::TWeights::Sigma;
    project.Fit.Solution = AproxAccuracy01::TSolution::Accurate;
    project.Fit.SigmaScale = PointSigma01::TSigmaScale::Scaled;
    // The upper side is left open, so one bound must come back as a number and the other as unset.
    project.Fit.Range = {1.0 / 3, std::nullopt};

    const QByteArray bytes = ProjectFile01::ProjectBytes(project);
    // The text is matched with the blank after the colon, so a switch to compact JSON would fail
    // here even if the project still read back.
    ASSERT_TRUE(bytes.contains("\"format\": \"tablix-project\"")) << bytes.toStdString();
    // The shortest forms, as another reader sees them.
    EXPECT_TRUE(bytes.contains("\"x\": 0.1,")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("0.3333333333333333")) << bytes.toStdString();
    // One digit is enough for the smallest positive double, because its neighbours are 0 and about
    // 1e-323.
    EXPECT_TRUE(bytes.contains("5e-324")) << bytes.toStdString();
    // The line break after the bracket belongs to the indented form, in which an array is spread
    // over several lines.
    EXPECT_TRUE(bytes.contains("\"range\": [\n")) << bytes.toStdString();
    const ProjectFile01::TProjectReading reading = ReadProject(bytes);
    // The test has to stop here on a refusal, since the next line dereferences Project; the reason
    // is printed with the failure.
    ASSERT_TRUE(reading.Project) << reading.Refusal.toStdString();
    const TProject& back = *reading.Project;
    // The loop below indexes both lists by the same i, so a different number of points must end
    // the test first.
    ASSERT_EQ(back.Points.size(), project.Points.size());
    for (std::size_t i = 0; i < project.Points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Bits(back.Points[i].X), Bits(project.Points[i].X));
        EXPECT_EQ(Bits(back.Points[i].Y), Bits(project.Points[i].Y));
        // Once both sides are known to agree on having a sigma, testing the original alone is
        // enough before dereferencing the two.
        ASSERT_EQ(back.Sigmas[i].has_value(), project.Sigmas[i].has_value());
        if (project.Sigmas[i]) {
            EXPECT_EQ(Bits(*back.Sigmas[i]), Bits(*project.Sigmas[i]));
        }
    }
    EXPECT_EQ(back.Excluded, project.Excluded);
    EXPECT_EQ(back.Description, project.Description);
    EXPECT_EQ(back.Fit, project.Fit);
    // The equality above relies on the fit's own operator; this holds the bound to the exact bits
    // as well.
    EXPECT_EQ(Bits(*back.Fit.Range.From), Bits(1.0 / 3));

    // A table without sigma, points left out or choices writes none of them, and reads back so.
    TProject plain;
    plain.Points = {{1, 2}, {2, 3}, {3, 5}};
    const QByteArray plainBytes = ProjectFile01::ProjectBytes(plain);
    // The words are looked for anywhere in the bytes, so this table must not carry a description
    // that happens to contain one of them.
    for (const char* key : {"sigma", "excluded", "method", "range"}) {
        EXPECT_FALSE(plainBytes.contains(key)) << key;
    }
    const ProjectFile01::TProjectReading plainBack = ReadProject(plainBytes);
    ASSERT_TRUE(plainBack.Project);
    // With no sigma in the file the list comes back empty, not as three unset entries.
    EXPECT_TRUE(plainBack.Project->Sigmas.empty());
    EXPECT_TRUE(plainBack.Project->Excluded.empty());
    EXPECT_EQ(plainBack.Project->Fit, ProjectFile01::TProjectFit{});
}

TEST(ProjectFileTest, TheSignOfAZeroIsNotKept) {
    // The toolkit's JSON writes -0 as 0, as the table's number form shows it.
    TProject project;
    // One negative zero stands in X and one in Y, so both coordinates are covered.
    project.Points = {{-0.0, 1}, {1, -0.0}, {2, 3}};
    const ProjectFile01::TProjectReading reading =
        ReadProject(ProjectFile01::ProjectBytes(project));
    ASSERT_TRUE(reading.Project);
    // As doubles -0.0 and 0.0 compare equal, so the bits are needed to show that the sign bit is
    // gone.
    EXPECT_EQ(Bits(reading.Project->Points[0].X), Bits(0.0));
    EXPECT_EQ(Bits(reading.Project->Points[1].Y), Bits(0.0));
}

TEST(ProjectFileTest, OptionalKeysMayBeMissingOrNullAndUnknownKeysArePassedOver) {
    // Unknown keys stand at three levels: "colour" in a point and in the fit, and "author", itself
    // an object, beside "points".
    const QByteArray bytes = File(
        R"([{"x": 1, "y": 2, "sigma": null, "excluded": false, "colour": "red"},
            {"x": 2, "y": 3, "sigma": 0.5}, {"x": 3, "y": 5, "excluded": true}])",
        R"(, "description": null, "author": {"name": "А. Б."},
           "fit": {"method": null, "range": [null, 2.5], "colour": 1})");
    const ProjectFile01::TProjectReading reading = ReadProject(bytes);
    ASSERT_TRUE(reading.Project) << reading.Refusal.toStdString();
    const TProject& project = *reading.Project;
    EXPECT_TRUE(project.Description.isEmpty());
    // One sigma in the file gives the list an entry for every point: the null of point 0 and the
    // missing key of point 2 both become unset.
    EXPECT_EQ(project.Sigmas, (PointSigma01::TSigmas{std::nullopt, 0.5, std::nullopt}));
    EXPECT_EQ(project.Excluded, (std::vector<char>{0, 0, 1}));
    // A null method counts as no choice, while an unknown name such as "cubic" is refused in the
    // next test.
    EXPECT_FALSE(project.Fit.Method);
    // Null opens one side of the range, but both places must be there: [1] is refused below.
    EXPECT_EQ(project.Fit.Range, (Common::TFitRange{std::nullopt, 2.5}));
}

TEST(ProjectFileTest, ADamagedFileIsRefusedWithItsReason) {
    // Builds an array of count equal points, so points(2) gives [{"x":1,"y":2},{"x":1,"y":2}].
    // Repeated points are no ground for refusal, as the largest table at the end shows.
    const auto points = [](int count) {
        QByteArray list = "[";
        // Wrapping the literal in a QByteArray makes + join the texts; two plain character
        // pointers cannot be added.
        for (int i = 0; i < count; ++i) list += (i > 0 ? "," : "") + QByteArray(R"({"x":1,"y":2})");
        return list + "]";
    };
    // One point above the limit of 65535, while the last check of this test loads exactly that
    // many.
    const QByteArray tooMany = File(points(65536));
    struct TCase {
        const char* Name;
        QByteArray Bytes;
        // A fragment of the expected message in UTF-8, looked up inside the full refusal.
        const char* Reason;
    };
    // The cases also pin the order of the checks. The file with 1e999 holds a single point, yet is
    // refused as not being JSON, and the one of version 2 has no points, yet is refused for its
    // version. Points are counted from 0 in the messages, so the second one is "Точка 1".
    const TCase cases[] = {
        {"empty", "", "не является документом JSON"},
        {"cut short", File(ThreePoints).chopped(3), "не является документом JSON"},
        {"a number beyond a double", File(R"([{"x": 1e999, "y": 1}])"),
         "не является документом JSON"},
        {"a tf1 file", "PROGRAMM=TABLIX02\r\nPROJECT=\r\n", "не является документом JSON"},
        {"an array", "[1, 2, 3]", "не является проектом Табликс"},
        {"another format", R"({"format": "tablix-table", "version": 1, "points": []})",
         "не является проектом Табликс"},
        {"no format", R"({"version": 1, "points": []})", "не является проектом Табликс"},
        {"a newer version", R"({"format": "tablix-project", "version": 2, "points": []})",
         "версии 2 формата"},
        {"a version as text", R"({"format": "tablix-project", "version": "1", "points": []})",
         "\"version\" должен быть целым"},
        {"a version 0", R"({"format": "tablix-project", "version": 0, "points": []})",
         "\"version\" должен быть целым"},
        {"no points", R"({"format": "tablix-project", "version": 1})",
         "\"points\" должен быть массивом"},
        {"points as an object", File(R"({"x": 1, "y": 2})"), "\"points\" должен быть массивом"},
        {"two points", File(R"([{"x": 1, "y": 2}, {"x": 2, "y": 3}])"),
         "2 точек, меньше минимального числа 3"},
        {"65,536 points", tooMany, "65536 точек, больше максимального числа 65535"},
        {"a point as a number", File(R"([{"x": 1, "y": 2}, 7, {"x": 3, "y": 5}])"),
         "Точка 1: не объект JSON"},
        {"a point without x", File(R"([{"x": 1, "y": 2}, {"y": 3}, {"x": 3, "y": 5}])"),
         "Точка 1: нет ключа \"x\""},
        {"a point without y", File(R"([{"x": 1, "y": 2}, {"x": 2}, {"x": 3, "y": 5}])"),
         "Точка 1: нет ключа \"y\""},
        {"x as text", File(R"([{"x": "1.5", "y": 2}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])"),
         "Точка 0: значение \"x\" не является числом"},
        {"infinity as text",
         File(R"([{"x": 1, "y": 2}, {"x": 2, "y": "1e999"}, {"x": 3, "y": 5}])"),
         "Точка 1: значение \"y\" не является числом"},
        {"x null", File(R"([{"x": null, "y": 2}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])"),
         "Точка 0: значение \"x\" не является числом"},
        {"a sigma of 0",
         File(R"([{"x": 1, "y": 2}, {"x": 2, "y": 3}, {"x": 3, "y": 5, "sigma": 0}])"),
         "Точка 2: погрешность \"sigma\" должна быть числом больше 0"},
        {"a negative sigma",
         File(R"([{"x": 1, "y": 2, "sigma": -0.1}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])"),
         "Точка 0: погрешность \"sigma\""},
        {"a sigma as text",
         File(R"([{"x": 1, "y": 2, "sigma": "0.1"}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])"),
         "Точка 0: погрешность \"sigma\""},
        {"excluded as text",
         File(R"([{"x": 1, "y": 2, "excluded": "yes"}, {"x": 2, "y": 3}, {"x": 3, "y": 5}])"),
         "Точка 0: ключ \"excluded\" должен быть true или false"},
        {"a description as a number", File(ThreePoints, R"(, "description": 5)"),
         "\"description\" должен быть строкой"},
        {"fit as an array", File(ThreePoints, R"(, "fit": [])"), "\"fit\" должен быть объектом"},
        {"an unknown method", File(ThreePoints, R"(, "fit": {"method": "cubic"})"),
         "\"fit.method\" должен быть одним из: x, 1/x, exp, ln, fourier"},
        {"weights as a number", File(ThreePoints, R"(, "fit": {"weights": 2})"),
         "\"fit.weights\" должен быть одним из: ends, equal, sigma"},
        {"an unknown solution", File(ThreePoints, R"(, "fit": {"solve": "qr"})"),
         "\"fit.solve\" должен быть одним из: normal, accurate"},
        {"an unknown sigma reading", File(ThreePoints, R"(, "fit": {"sigma_scale": "none"})"),
         "\"fit.sigma_scale\" должен быть одним из: absolute, scaled"},
        {"an index 0", File(ThreePoints, R"(, "fit": {"index": 0})"),
         "\"fit.index\" должен быть целым числом от 1"},
        {"a fractional index", File(ThreePoints, R"(, "fit": {"index": 2.5})"),
         "\"fit.index\" должен быть целым числом от 1"},
        {"a reversed range", File(ThreePoints, R"(, "fit": {"range": [2, 1]})"),
         "\"fit.range\" должен быть парой"},
        {"a range of one side", File(ThreePoints, R"(, "fit": {"range": [1]})"),
         "\"fit.range\" должен быть парой"},
        {"a range side as text", File(ThreePoints, R"(, "fit": {"range": ["1", null]})"),
         "\"fit.range\" должен быть парой"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const ProjectFile01::TProjectReading reading = ReadProject(c.Bytes);
        // A refusal leaves no project at all, not even the points read before the damaged one.
        EXPECT_FALSE(reading.Project);
        EXPECT_TRUE(reading.Refusal.contains(QString::fromUtf8(c.Reason)))
            << reading.Refusal.toStdString();
        // The journal names the reason and closes the load as refused.
        const Common::TJournalLines lines = ProjectFile01::LoadLines(reading);
        // The lines are indexed next, so a wrong count must stop the test here.
        ASSERT_EQ(lines.size(), 2u);
        // The refusal goes into the journal word for word, so its wording is also what the user
        // reads there.
        EXPECT_EQ(lines[0].Text, QStringLiteral("СОБЫТИЕ: ") + reading.Refusal +
                                     QStringLiteral(" ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА."));
        EXPECT_EQ(lines[1].Text, QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ"));
    }
    // The largest table loads.
    EXPECT_TRUE(ReadProject(File(points(65535))).Project);
}

}  // namespace
