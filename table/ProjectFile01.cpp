/*
 * Writes a fit project as UTF-8 JSON and reads it back under strict rules. Going out, ProjectBytes
 * turns the points and the choices that are set into one JSON object. Coming in, ReadProject hands
 * the bytes to TReader, which goes through document, format, version, description, points and fit
 * in that order and stops at the first refusal. The project is built aside and handed over after
 * the last check, so a half-read one never reaches the caller. The same name tables serve both
 * directions, which keeps the written and the accepted names equal. LoadLines turns the finished
 * reading into journal lines.
 */
#include "table/ProjectFile01.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <array>
#include <cmath>
#include <limits>

#include "table/TableText01.h"

namespace ProjectFile01 {

namespace {

using Common::TJournalLineKind;
using Common::TPointXY;

// Saved files carry this text, and Read compares it exactly: changing it would make them
// unreadable.
const QString FormatName = QStringLiteral("tablix-project");

// A named choice of the file: its name in the file and its value.
template <typename TValue>
struct TNamed {
    // The text is not owned, so it must outlive the row, as a string literal does.
    const char* Name;
    TValue Value;
};

// The first row has a second role: NameOf falls back on it. A weighting added to the enumeration
// needs a row here, or it would be written as "ends" and come back as HalfAtEnds.
constexpr std::array<TNamed<LeastSquares01::TWeights>, 3> WeightsNames{{
    {"ends", LeastSquares01::TWeights::HalfAtEnds},
    {"equal", LeastSquares01::TWeights::Equal},
    {"sigma", LeastSquares01::TWeights::Sigma},
}};
constexpr std::array<TNamed<AproxAccuracy01::TSolution>, 2> SolutionNames{{
    {"normal", AproxAccuracy01::TSolution::NormalEquations},
    {"accurate", AproxAccuracy01::TSolution::Accurate},
}};
constexpr std::array<TNamed<PointSigma01::TSigmaScale>, 2> SigmaScaleNames{{
    {"absolute", PointSigma01::TSigmaScale::Absolute},
    {"scaled", PointSigma01::TSigmaScale::Scaled},
}};

// A value without a row gets the name of the first row, so the writer still puts down a name that
// ValueOf can read.
template <typename TValue, std::size_t N>
QString NameOf(const std::array<TNamed<TValue>, N>& names, TValue value) {
    for (const TNamed<TValue>& named : names) {
        if (named.Value == value) return QLatin1String(named.Name);
    }
    return QLatin1String(names[0].Name);
}

// The match is exact and case counts: "sigma" gives Sigma, "Sigma" gives none. There is no
// fallback here, so the caller can tell a wrong name from a right one.
template <typename TValue, std::size_t N>
std::optional<TValue> ValueOf(const std::array<TNamed<TValue>, N>& names, const QString& name) {
    for (const TNamed<TValue>& named : names) {
        if (name == QLatin1String(named.Name)) return named.Value;
    }
    return std::nullopt;
}

// The optional is tested, not the number, so a limit of 0 is written as 0 and only a side without
// a limit becomes null.
QJsonValue RangeSide(const std::optional<double>& side) {
    return side ? QJsonValue(*side) : QJsonValue(QJsonValue::Null);
}

// "Точка 12: " as the reasons name a point (numbered from 0, as the grid shows it).
QString PointText(qsizetype point) {
    return QStringLiteral("Точка %1: ").arg(point);
}

QString Quoted(const char* key) {
    return QLatin1Char('"') + QLatin1String(key) + QLatin1Char('"');
}

// The reading of the file as it goes: the first fault found ends it.
class TReader {
public:
    // Keeps a reference: the reading must outlive the reader, and a refusal or a cut description
    // lands directly in the caller's object.
    explicit TReader(TProjectReading& reading) : reading_(reading) {}

    bool Read(QByteArrayView bytes) {
        QJsonParseError error{};
        // The parser takes a QByteArray, so the bytes behind the view are copied for it.
        const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray(), &error);
        if (error.error != QJsonParseError::NoError) {
            return Refuse(QStringLiteral("Файл не является документом JSON: ошибка в позиции %1.")
                              .arg(error.offset));
        }
        // Comes before the version check, so that some other JSON file is reported as no project
        // and not as one with a bad version. A missing key gives an undefined value, which is
        // unequal to the name.
        if (!document.isObject() ||
            document.object().value(QLatin1String("format")) != QJsonValue(FormatName)) {
            return Refuse(QStringLiteral("Файл не является проектом Табликс: нет ключа "
                                         "\"format\" со значением \"tablix-project\"."));
        }
        const QJsonObject root = document.object();
        const QJsonValue version = root.value(QLatin1String("version"));
        // The version stays a double through the checks: a huge number in the file cannot overflow
        // an int. The string "1" fails isDouble, 0 fails the lower bound and 1.5 differs from its
        // floor, so each is refused.
        const double number = version.toDouble(0.0);
        if (!version.isDouble() || number < 1 || number != std::floor(number)) {
            return Refuse(QStringLiteral("Ключ \"version\" должен быть целым числом от 1."));
        }
        // Older versions pass and newer ones are refused, because a newer file may hold things
        // this reader would silently lose.
        if (number > FormatVersion) {
            return Refuse(QStringLiteral("Проект записан в версии %1 формата, программа читает "
                                         "версии до %2.")
                              .arg(number, 0, 'g', 17)
                              .arg(FormatVersion));
        }
        // The parts are read into a local project, and the short-circuit stops at the first part
        // that fails, so the reason it stored is not overwritten by a later one.
        TProject project;
        if (!ReadDescription(root.value(QLatin1String("description")), project) ||
            !ReadPoints(root.value(QLatin1String("points")), project) ||
            !ReadFit(root.value(QLatin1String("fit")), project.Fit)) {
            return false;
        }
        reading_.Project = std::move(project);
        return true;
    }

private:
    // Returns false so that a check can store its reason and leave in one statement.
    bool Refuse(const QString& reason) {
        reading_.Refusal = reason;
        return false;
    }

    // A missing or null description is allowed and leaves the text empty. One that is too long is
    // cut and not refused; its whole length is noted before truncate, since the journal reports
    // it.
    bool ReadDescription(const QJsonValue& value, TProject& project) {
        if (value.isUndefined() || value.isNull()) return true;
        if (!value.isString()) {
            return Refuse(QStringLiteral("Ключ \"description\" должен быть строкой."));
        }
        project.Description = value.toString();
        if (project.Description.size() > TableText01::MaxDescriptionLength) {
            reading_.DescriptionCut = true;
            reading_.DescriptionLength = project.Description.size();
            project.Description.truncate(TableText01::MaxDescriptionLength);
        }
        return true;
    }

    bool ReadPoints(const QJsonValue& value, TProject& project) {
        if (!value.isArray()) {
            return Refuse(QStringLiteral("Ключ \"points\" должен быть массивом точек."));
        }
        const QJsonArray points = value.toArray();
        const qsizetype count = points.size();
        // Both limits are checked before anything is allocated by count: 2 points are refused, 3
        // are enough.
        if (count < 3) {
            return Refuse(QStringLiteral("В проекте %1 точек, меньше минимального числа 3.")
                              .arg(count));
        }
        if (count > Common::MaxTabFunPoints) {
            return Refuse(QStringLiteral("В проекте %1 точек, больше максимального числа %2.")
                              .arg(count)
                              .arg(Common::MaxTabFunPoints));
        }
        project.Points.reserve(static_cast<std::size_t>(count));
        // The two lists are filled at full length beside the points, but they move into the
        // project only if some point really has a sigma or is excluded. This keeps the rule of
        // TProject that each list is either parallel to Points or empty.
        bool anySigma = false;
        bool anyExcluded = false;
        PointSigma01::TSigmas sigmas(static_cast<std::size_t>(count));
        std::vector<char> excluded(static_cast<std::size_t>(count), 0);
        for (qsizetype i = 0; i < count; ++i) {
            const QJsonValue item = points.at(i);
            if (!item.isObject()) {
                return Refuse(PointText(i) + QStringLiteral("не объект JSON."));
            }
            const QJsonObject point = item.toObject();
            TPointXY xy;
            if (!ReadCoordinate(point, "x", i, xy.X) || !ReadCoordinate(point, "y", i, xy.Y)) {
                return false;
            }
            project.Points.push_back(xy);
            const QJsonValue sigma = point.value(QLatin1String("sigma"));
            // A null counts as missing, and the point then has no sigma. A sigma of 0 is refused,
            // not read as "none", and so is a negative one.
            if (!sigma.isUndefined() && !sigma.isNull()) {
                // Numbers of the file are finite: the reading refuses what is beyond a double.
                if (!sigma.isDouble() || !(sigma.toDouble() > 0.0)) {
                    return Refuse(PointText(i) + QStringLiteral("погрешность \"sigma\" должна "
                                                                "быть числом больше 0."));
                }
                sigmas[static_cast<std::size_t>(i)] = sigma.toDouble();
                anySigma = true;
            }
            const QJsonValue left = point.value(QLatin1String("excluded"));
            if (!left.isUndefined() && !left.isNull()) {
                if (!left.isBool()) {
                    return Refuse(PointText(i) +
                                  QStringLiteral("ключ \"excluded\" должен быть true или false."));
                }
                excluded[static_cast<std::size_t>(i)] = left.toBool() ? 1 : 0;
                // An explicit false means the same as a missing key: a file where "excluded" is
                // false throughout leaves the list empty.
                anyExcluded = anyExcluded || left.toBool();
            }
        }
        if (anySigma) project.Sigmas = std::move(sigmas);
        if (anyExcluded) project.Excluded = std::move(excluded);
        return true;
    }

    // Tells a missing key from a wrong value in the reason: no "x" gives "нет ключа", while "x":
    // null or "x": "1.5" gives "не является числом". The target is written only on success.
    bool ReadCoordinate(const QJsonObject& point, const char* key, qsizetype i, double& stored) {
        const QJsonValue value = point.value(QLatin1String(key));
        if (value.isUndefined()) {
            return Refuse(PointText(i) + QStringLiteral("нет ключа ") + Quoted(key) +
                          QLatin1Char('.'));
        }
        if (!value.isDouble() || !std::isfinite(value.toDouble())) {
            return Refuse(PointText(i) + QStringLiteral("значение ") + Quoted(key) +
                          QStringLiteral(" не является числом."));
        }
        stored = value.toDouble();
        return true;
    }

    // A name of a choice: missing or null leaves it unsaid; any other value must be one of the
    // names.
    template <typename TValue, std::size_t N>
    bool ReadChoice(const QJsonObject& fit, const char* key,
                    const std::array<TNamed<TValue>, N>& names, std::optional<TValue>& chosen) {
        // Leaving the choice empty is success here, and the caller sees that the file said
        // nothing.
        const QJsonValue value = fit.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) return true;
        // A value that is not a string takes the same way as an unknown name. With "weights":
        // "Equal" the result is none, and the reason lists ends, equal, sigma.
        chosen = value.isString() ? ValueOf(names, value.toString()) : std::nullopt;
        if (chosen) return true;
        QStringList allowed;
        for (const TNamed<TValue>& named : names) allowed.append(QLatin1String(named.Name));
        return Refuse(QStringLiteral("Ключ \"fit.") + QLatin1String(key) +
                      QStringLiteral("\" должен быть одним из: ") +
                      allowed.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }

    // The whole object may be missing, and so may each key in it; an empty "fit" reads as no
    // choice made.
    bool ReadFit(const QJsonValue& value, TProjectFit& fit) {
        if (value.isUndefined() || value.isNull()) return true;
        if (!value.isObject()) return Refuse(QStringLiteral("Ключ \"fit\" должен быть объектом."));
        const QJsonObject object = value.toObject();
        // The method names come from the catalogue and not from a table here, so they match what
        // MethodName writes. The array exists to give ReadChoice the form it expects.
        std::array<TNamed<AproxMethods01::TMethod>, AproxMethods01::MethodCount> methods{};
        for (std::size_t i = 0; i < methods.size(); ++i) {
            const AproxMethods01::TMethodRow& row = AproxMethods01::Catalogue()[i];
            methods[i] = {row.BatchName, row.Method};
        }
        if (!ReadChoice(object, "method", methods, fit.Method) ||
            !ReadChoice(object, "weights", WeightsNames, fit.Weights) ||
            !ReadChoice(object, "solve", SolutionNames, fit.Solution) ||
            !ReadChoice(object, "sigma_scale", SigmaScaleNames, fit.SigmaScale)) {
            return false;
        }
        const QJsonValue index = object.value(QLatin1String("index"));
        if (!index.isUndefined() && !index.isNull()) {
            // The range is tested before the cast, because converting a double that does not fit
            // an int32 is undefined: 2147483647 is taken, 2147483648 is refused, and so is 2.5.
            const double n = index.toDouble(0.0);
            if (!index.isDouble() || n < 1 || n > std::numeric_limits<std::int32_t>::max() ||
                n != std::floor(n)) {
                return Refuse(QStringLiteral("Ключ \"fit.index\" должен быть целым числом от 1."));
            }
            fit.Index = static_cast<std::int32_t>(n);
        }
        return ReadRange(object.value(QLatin1String("range")), fit.Range);
    }

    bool ReadRange(const QJsonValue& value, Common::TFitRange& range) {
        if (value.isUndefined() || value.isNull()) return true;
        // For a value that is not an array toArray gives an empty one, so reading it is harmless,
        // and the next line marks the value invalid. That flag also guards the loop against
        // indexing a list of the wrong length.
        const QJsonArray sides = value.toArray();
        bool valid = value.isArray() && sides.size() == 2;
        std::optional<double> read[2];
        for (int i = 0; valid && i < 2; ++i) {
            const QJsonValue side = sides.at(i);
            if (side.isDouble()) {
                read[i] = side.toDouble();
            } else {
                valid = side.isNull();
            }
        }
        // The order matters only when both sides are numbers: [2, 1] is refused, [1, 1] and [null,
        // 1] are taken.
        if (valid && read[0] && read[1] && *read[0] > *read[1]) valid = false;
        if (!valid) {
            return Refuse(QStringLiteral("Ключ \"fit.range\" должен быть парой [от, до]: числа "
                                         "(от не больше до) или null для открытой стороны."));
        }
        // Stored after the checks, so a refused range leaves both sides as they were.
        range.From = read[0];
        range.To = read[1];
        return true;
    }

    TProjectReading& reading_;
};

}  // namespace

const QString Extension = QStringLiteral(".tfp");

// Looks at the name alone and not at the content: "a.TFP" counts as a project file.
bool IsProjectFile(const QString& path) {
    return path.endsWith(Extension, Qt::CaseInsensitive);
}

QString MethodName(AproxMethods01::TMethod method) {
    return QLatin1String(AproxMethods01::RowOf(method).BatchName);
}

QString WeightsName(LeastSquares01::TWeights weights) {
    return NameOf(WeightsNames, weights);
}

QString SolutionName(AproxAccuracy01::TSolution solution) {
    return NameOf(SolutionNames, solution);
}

QString SigmaScaleName(PointSigma01::TSigmaScale scale) {
    return NameOf(SigmaScaleNames, scale);
}

std::optional<LeastSquares01::TWeights> WeightsNamed(const QString& name) {
    return ValueOf(WeightsNames, name);
}

std::optional<AproxAccuracy01::TSolution> SolutionNamed(const QString& name) {
    return ValueOf(SolutionNames, name);
}

std::optional<PointSigma01::TSigmaScale> SigmaScaleNamed(const QString& name) {
    return ValueOf(SigmaScaleNames, name);
}

// Keys are written only where there is something to say: no sigma, mark or choice gives no key,
// and the reader takes each missing key the same way back. "fit" itself is written even when it is
// empty.
QByteArray ProjectBytes(const TProject& project) {
    QJsonArray points;
    for (std::size_t i = 0; i < project.Points.size(); ++i) {
        QJsonObject point{{QStringLiteral("x"), project.Points[i].X},
                          {QStringLiteral("y"), project.Points[i].Y}};
        // The index is checked against the size because the list is empty when no point has a
        // sigma; the marks below are guarded the same way.
        if (i < project.Sigmas.size() && project.Sigmas[i]) {
            point.insert(QStringLiteral("sigma"), *project.Sigmas[i]);
        }
        if (i < project.Excluded.size() && project.Excluded[i] != 0) {
            point.insert(QStringLiteral("excluded"), true);
        }
        points.append(point);
    }
    const TProjectFit& chosen = project.Fit;
    QJsonObject fit;
    if (chosen.Method) fit.insert(QStringLiteral("method"), MethodName(*chosen.Method));
    if (chosen.Index) fit.insert(QStringLiteral("index"), *chosen.Index);
    if (chosen.Weights) fit.insert(QStringLiteral("weights"), WeightsName(*chosen.Weights));
    if (chosen.Solution) fit.insert(QStringLiteral("solve"), SolutionName(*chosen.Solution));
    if (chosen.SigmaScale) {
        fit.insert(QStringLiteral("sigma_scale"), SigmaScaleName(*chosen.SigmaScale));
    }
    if (!chosen.Range.Open()) {
        fit.insert(QStringLiteral("range"),
                   QJsonArray{RangeSide(chosen.Range.From), RangeSide(chosen.Range.To)});
    }
    const QJsonObject root{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("description"), project.Description},
        {QStringLiteral("points"), points},
        {QStringLiteral("fit"), fit},
    };
    // The toolkit writes a double in the shortest form that reads back to it.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The result of Read is dropped, since the reading already tells it: with a project it succeeded,
// without one it holds the refusal.
TProjectReading ReadProject(QByteArrayView bytes) {
    TProjectReading reading;
    TReader(reading).Read(bytes);
    return reading;
}

Common::TJournalLines LoadLines(const TProjectReading& reading) {
    Common::TJournalLines lines;
    // Returns before the description is looked at: a file may have had its description cut and
    // then been refused for its points, and the cut is of no interest then.
    if (!reading.Project) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("СОБЫТИЕ: ") + reading.Refusal +
                             QStringLiteral(" ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА.")});
        lines.push_back({TJournalLineKind::End, TableText01::LoadRefusedText});
        return lines;
    }
    if (reading.DescriptionCut) {
        // Borrows the finding of the .tf1 load, so that both kinds of file report a cut
        // description in the same words.
        TableText01::TTF1Finding cut;
        cut.Kind = TableText01::TTF1Finding::DescriptionCut;
        cut.Length = reading.DescriptionLength;
        lines.push_back(TableText01::FindingLine(cut));
    }
    const TProject& project = *reading.Project;
    // Counts the entries that hold a value, not the length of the list: sigmas {0.1, none, 0.2}
    // count as 2, and an empty list gives 0.
    std::size_t withSigma = 0;
    for (const std::optional<double>& sigma : project.Sigmas) withSigma += sigma ? 1 : 0;
    std::size_t excluded = 0;
    for (const char mark : project.Excluded) excluded += mark != 0 ? 1 : 0;
    lines.push_back({TJournalLineKind::Message,
                     QStringLiteral("Проект Табликс: точек %1, с погрешностью σ Y %2, "
                                    "исключено из расчета %3.")
                         .arg(project.Points.size())
                         .arg(withSigma)
                         .arg(excluded)});
    lines.push_back({TJournalLineKind::End, TableText01::LoadDoneText});
    return lines;
}

}  // namespace ProjectFile01
