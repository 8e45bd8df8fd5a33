#pragma once
// The project file (.tfp, «Проект Табликс»), on plain data: the table with the sigma of its
// points, the points left out of the fit, the description and the choices of the fit, as UTF-8
// JSON written and read with the toolkit's JSON classes:
//
//   {"format": "tablix-project", "version": 1, "description": "...",
//    "points": [{"x": 1.5, "y": 2.25, "sigma": 0.1, "excluded": true}, ...],
//    "fit": {"method": "x", "index": 5, "weights": "sigma", "solve": "normal",
//            "sigma_scale": "absolute", "range": [0.5, null]}}
//
// "sigma", "excluded", "description" and every key of "fit" may be missing; an open side of the
// range is null. Numbers are written in the shortest form that reads back to the same double
// (the sign of a zero is not kept: -0 reads back as 0). Unknown keys are passed over. A file
// that breaks any other rule is refused whole, with the reason.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/AproxMethods01.h"
#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/AproxAccuracy01.h"
#include "engine/LeastSquares01.h"
#include "engine/PointSigma01.h"

namespace ProjectFile01 {

// The extension of a project file, and whether a path names one (in any case).
extern const QString Extension;
bool IsProjectFile(const QString& path);

// The version this program writes and the newest it reads.
inline constexpr int FormatVersion = 1;

// The choices of the fit a project keeps; none where the file says nothing.
struct TProjectFit {
    std::optional<AproxMethods01::TMethod> Method;
    std::optional<std::int32_t> Index;
    std::optional<LeastSquares01::TWeights> Weights;
    std::optional<AproxAccuracy01::TSolution> Solution;
    std::optional<PointSigma01::TSigmaScale> SigmaScale;
    // Open when the file has no range.
    Common::TFitRange Range;
    bool operator==(const TProjectFit&) const = default;
};

struct TProject {
    QString Description;
    std::vector<Common::TPointXY> Points;
    // Parallel to Points, or empty when no point has a sigma.
    PointSigma01::TSigmas Sigmas;
    // Parallel to Points (non-zero: left out of the fit), or empty when none is left out.
    std::vector<char> Excluded;
    TProjectFit Fit;
};

// The bytes of the file.
QByteArray ProjectBytes(const TProject& project);

struct TProjectReading {
    // The project, when the file gave one.
    std::optional<TProject> Project;
    // Why the file was refused (one sentence, ending with a full stop); empty when it was taken.
    QString Refusal;
    // The description was longer than a table holds, and was cut: its whole length.
    qsizetype DescriptionLength = 0;
    bool DescriptionCut = false;
};
TProjectReading ReadProject(QByteArrayView bytes);

// The name of the method (x, 1/x, exp, ln, fourier), the weights (ends, equal, sigma), the
// solution (normal, accurate) and the reading of the sigma (absolute, scaled) as the file and
// the command line write them.
QString MethodName(AproxMethods01::TMethod method);
QString WeightsName(LeastSquares01::TWeights weights);
QString SolutionName(AproxAccuracy01::TSolution solution);
QString SigmaScaleName(PointSigma01::TSigmaScale scale);
// The choices those names give; none for any other text.
std::optional<LeastSquares01::TWeights> WeightsNamed(const QString& name);
std::optional<AproxAccuracy01::TSolution> SolutionNamed(const QString& name);
std::optional<PointSigma01::TSigmaScale> SigmaScaleNamed(const QString& name);

// The journal lines of a load after its head: the refusal, or what the project holds and the
// closing line.
Common::TJournalLines LoadLines(const TProjectReading& reading);

}  // namespace ProjectFile01
