// Fuzzes the project file (.tfp) reader with whole files: a file taken gives a table the window
// can hold (3 to 65535 finite points, each sigma above 0, the marks and sigmas beside the points),
// written out and read again it gives the same project bit for bit, and the window's load leaves
// exactly that table, or the table as it was when the file is refused with a reason.

#include <QByteArray>
#include <bit>
#include <cmath>
#include <cstdint>

#include "FuzzHarness.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "table/GridEditor01.h"
#include "table/ProjectFile01.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace {

using FuzzHarness::Require;
using FuzzHarness::SamePoints;

bool SameSigmas(const PointSigma01::TSigmas& a, const PointSigma01::TSigmas& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].has_value() != b[i].has_value()) return false;
        if (a[i] && std::bit_cast<std::uint64_t>(*a[i]) != std::bit_cast<std::uint64_t>(*b[i])) {
            return false;
        }
    }
    return true;
}

void CheckProject(const ProjectFile01::TProject& project) {
    const std::size_t count = project.Points.size();
    Require(count >= 3 && count <= static_cast<std::size_t>(Common::MaxTabFunPoints),
            "a project of a size no table has");
    for (const Common::TPointXY& point : project.Points) {
        Require(std::isfinite(point.X) && std::isfinite(point.Y), "a point that is no number");
    }
    Require(project.Sigmas.empty() || project.Sigmas.size() == count, "sigmas beside no points");
    for (const std::optional<double>& sigma : project.Sigmas) {
        Require(!sigma || (std::isfinite(*sigma) && *sigma > 0.0), "a sigma not above 0");
    }
    Require(project.Excluded.empty() || project.Excluded.size() == count,
            "marks beside no points");
    Require(project.Description.size() <= TableText01::MaxDescriptionLength,
            "a description longer than a table holds");
    const Common::TFitRange& range = project.Fit.Range;
    Require(!(range.From && range.To && *range.From > *range.To), "a reversed fit range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHarness::Start();
    FuzzHarness::NewSession();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const ProjectFile01::TProjectReading reading = ProjectFile01::ReadProject(bytes);
    Require(reading.Project.has_value() == reading.Refusal.isEmpty(),
            "a refusal without a reason, or a reason for a project taken");

    // The window's load leaves exactly the project read, or the table as it was.
    const QString path = FuzzHarness::WriteScratchFile(bytes, ".tfp");
    GridEditor01::OpenFileName = path;
    Platform::RunCommand([] { GridEditor01::LoadProjectTFP(FuzzHarness::Grid()); });
    Require(Platform::Script::Messages().empty(), "a box during a load");
    FuzzHarness::CheckTable();
    if (!reading.Project) {
        FuzzHarness::CheckTableKept();
        return 0;
    }
    const ProjectFile01::TProject& project = *reading.Project;
    CheckProject(project);
    Require(SamePoints(MainData::TabFun, project.Points), "the load's table differs");
    Require(SameSigmas(MainData::TabFunSigma, project.Sigmas), "the load's sigmas differ");
    Require(MainData::TabFunExcluded == project.Excluded, "the load's marks differ");

    // Written and read again: the same project, bit for bit, and the same file once more.
    const QByteArray written = ProjectFile01::ProjectBytes(project);
    const ProjectFile01::TProjectReading again = ProjectFile01::ReadProject(written);
    Require(again.Project.has_value(), "a written project is refused");
    Require(SamePoints(again.Project->Points, project.Points), "written points read back as others");
    Require(SameSigmas(again.Project->Sigmas, project.Sigmas), "written sigmas read back as others");
    Require(again.Project->Excluded == project.Excluded, "written marks read back as others");
    Require(again.Project->Description == project.Description, "the description reads back as another");
    Require(again.Project->Fit == project.Fit, "the choices read back as others");
    Require(ProjectFile01::ProjectBytes(*again.Project) == written,
            "a project read back writes another file");
    return 0;
}
