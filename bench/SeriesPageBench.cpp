// The series page with the largest table: a 200-sample curve, then 65,535 table points over it,
// also with an error bar at every point; and what a least-squares run adds to it: the two 95 %
// bands under the curve, and the residual page with its 65,535 residuals.

#include <benchmark/benchmark.h>

#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "BenchPlots.h"
#include "BenchTables.h"
#include "common/SharedTypes.h"
#include "engine/FitReport01.h"
#include "plot/ShowGraph01.h"

namespace {

constexpr int CurveSamples = 200;

struct TSeriesPage {
    std::vector<Common::TPointXY> Table =
        BenchTables::MakeTable(Common::MaxTabFunPoints, 0.0, 10.0);
    std::vector<Common::TPointXY> Curve;
    QWidget Panel;
    QWidget Spare;
    QWidget ResidPanel;

    TSeriesPage() {
        const double step = (Table.back().X - Table.front().X) / CurveSamples;
        for (int i = 0; i < CurveSamples; ++i) {
            const double x = Table.front().X + step * i;
            Curve.push_back({x, std::sin(3 * x) + 0.1});
        }
        BenchPlots::CreatePlots(Panel, Spare, ResidPanel);
    }
    ~TSeriesPage() { ShowGraph01::FreeGraphs(); }

    // A sigma at every point, a few per cent of the table's range.
    ShowGraph01::TSigmas Sigmas = [this] {
        ShowGraph01::TSigmas sigmas;
        for (std::size_t i = 0; i < Table.size(); ++i) sigmas.push_back(0.02 + 0.01 * (i % 5));
        return sigmas;
    }();

    void Draw() const {
        ShowGraph01::ShowAproxCurve(Curve.data(), CurveSamples);
        ShowGraph01::ShowTabFun(Table.data(), static_cast<int>(Table.size()));
    }
    // The same with the table's sigmas: an error bar under every marker.
    void DrawWithBars() const {
        ShowGraph01::ShowAproxCurve(Curve.data(), CurveSamples);
        ShowGraph01::ShowTabFun(Table.data(), static_cast<int>(Table.size()), nullptr, &Sigmas);
    }
};

// The whole drawing as a run and "Исходные точки" make it on an empty plot.
void BM_PaintSeriesPage(benchmark::State& state) {
    TSeriesPage page;
    for (auto _ : state) {
        ShowGraph01::ClearFuncGraph();
        page.Draw();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_PaintSeriesPage)->Unit(benchmark::kMillisecond);

// The series page with an error bar at every point: argument 0 on the screen, 1 as the report
// layout's figure. The goal: close to BM_PaintSeriesPage and BM_PaintSeriesPageAsReportFigure.
void BM_PaintSeriesPageWithErrorBars(benchmark::State& state) {
    TSeriesPage page;
    const bool figure = state.range(0) != 0;
    if (figure) {
        ShowGraph01::UseReportLayout(u'F', {true, QStringLiteral("Таблица"), QStringLiteral("X"),
                                            QStringLiteral("Y")});
    }
    for (auto _ : state) {
        ShowGraph01::ClearFuncGraph();
        page.DrawWithBars();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
    ShowGraph01::UseReportLayout(u'F', {});
}
BENCHMARK(BM_PaintSeriesPageWithErrorBars)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same picture painted again from the plot's record of it, as a change of the screen's
// pixel density has it painted.
void BM_RepaintSeriesPageFromRecord(benchmark::State& state) {
    TSeriesPage page;
    ShowGraph01::ClearFuncGraph();
    page.Draw();
    for (auto _ : state) {
        ShowGraph01::GraphFunc->PaintFromRecord();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_RepaintSeriesPageFromRecord)->Unit(benchmark::kMillisecond);

// The same drawing in the report layout: the figure is painted whole once the run's curve and
// once the table's points are drawn, smoothed, with its ticks, legend and a free corner found.
void BM_PaintSeriesPageAsReportFigure(benchmark::State& state) {
    TSeriesPage page;
    ShowGraph01::UseReportLayout(u'F', {true, QStringLiteral("Таблица"), QStringLiteral("X"),
                                        QStringLiteral("Y")});
    for (auto _ : state) {
        ShowGraph01::ClearFuncGraph();
        page.Draw();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
    ShowGraph01::UseReportLayout(u'F', {});
}
BENCHMARK(BM_PaintSeriesPageAsReportFigure)->Unit(benchmark::kMillisecond);

// A least-squares series of index 5 through the table, with its report: the band outlines at
// the curve's samples and the residuals at the table's X.
struct TLeastSquaresPage : TSeriesPage {
    std::vector<Common::TPointXY> Confidence;
    std::vector<Common::TPointXY> Prediction;
    std::vector<Common::TPointXY> Residuals;
    double ResidualSd = 0;

    TLeastSquaresPage() {
        const FitReport01::TLeastSquaresSolution solution = FitReport01::SolveLeastSquares(
            Table, 1, 5, LeastSquares01::TWeights::HalfAtEnds,
            AproxAccuracy01::TSolution::NormalEquations, nullptr);
        const FitReport01::TFitReport report =
            FitReport01::ReportLeastSquares(Table, *solution.Factorisation, solution.Coeffs);
        ResidualSd = report.Goodness.ResidualSd.Value;
        for (std::size_t i = 0; i < Table.size(); ++i) {
            Residuals.push_back({Table[i].X, report.Residuals[i]});
        }
        std::vector<double> xs;
        for (Common::TPointXY& sample : Curve) {
            xs.push_back(sample.X);
            sample.Y = LeastSquares01::CalcPolinom(1, solution.Coeffs, sample.X);
        }
        const std::vector<FitReport01::TBandWidths> widths = FitReport01::CalcBands(report, xs);
        Confidence = FitReport01::BandOutline(Curve, widths, false);
        Prediction = FitReport01::BandOutline(Curve, widths, true);
    }

    void DrawCurveWithBands() const {
        ShowGraph01::ShowAproxCurveWithBands(
            Curve.data(), CurveSamples, QString(), Confidence.data(),
            static_cast<int>(Confidence.size()), Prediction.data(),
            static_cast<int>(Prediction.size()));
    }

    // The window of the page: the table's points and the prediction band, so that a page with
    // and without the bands paints the same points.
    void SetWindow() const {
        double yMin = Table.front().Y;
        double yMax = yMin;
        for (const std::vector<Common::TPointXY>* points : {&Table, &Prediction}) {
            for (const Common::TPointXY& p : *points) {
                yMin = std::min(yMin, p.Y);
                yMax = std::max(yMax, p.Y);
            }
        }
        ShowGraph01::GraphFunc->SetScaleBounds(Table.front().X, Table.back().X, yMin, yMax);
    }

    // The page as a run and "Исходные точки" draw it, with both bands (and the residuals kept
    // for the residual page) or without.
    void DrawRun(bool bands) const {
        ShowGraph01::ClearFuncGraph();
        ShowGraph01::ClearResidGraph();
        SetWindow();
        if (bands) {
            DrawCurveWithBands();
        } else {
            ShowGraph01::ShowAproxCurve(Curve.data(), CurveSamples);
        }
        ShowGraph01::ShowTabFun(Table.data(), static_cast<int>(Table.size()));
        if (bands) {
            ShowGraph01::ShowResiduals(Residuals.data(), static_cast<int>(Residuals.size()),
                                       ResidualSd, QString());
        }
    }
};

// The series page of a least-squares run: argument 0 without, 1 with both bands and the
// residuals kept for their page (drawn when it shows). The goal: 1 at most 20 % above 0.
void BM_PaintLeastSquaresPage(benchmark::State& state) {
    TLeastSquaresPage page;
    for (auto _ : state) {
        page.DrawRun(state.range(0) != 0);
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_PaintLeastSquaresPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same page painted again from its record (a change of the screen's pixel density, a
// picture saved): argument 0 without, 1 with both bands.
void BM_RepaintLeastSquaresPage(benchmark::State& state) {
    TLeastSquaresPage page;
    page.DrawRun(state.range(0) != 0);
    for (auto _ : state) {
        ShowGraph01::GraphFunc->PaintFromRecord();
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
BENCHMARK(BM_RepaintLeastSquaresPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A run over a page that already shows the table's points: without bands the curve is drawn
// over them; a band lies under them, so the page is painted again whole.
void BM_RunOverDrawnPoints(benchmark::State& state) {
    TLeastSquaresPage page;
    const bool bands = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        ShowGraph01::ClearFuncGraph();
        page.SetWindow();
        ShowGraph01::ShowTabFun(page.Table.data(), static_cast<int>(page.Table.size()));
        state.ResumeTiming();
        if (bands) {
            page.DrawCurveWithBands();
        } else {
            ShowGraph01::ShowAproxCurve(page.Curve.data(), CurveSamples);
        }
        benchmark::DoNotOptimize(ShowGraph01::GraphFunc->Picture().constBits());
    }
}
// A fixed count: the untimed drawing of the points costs far more than a curve.
BENCHMARK(BM_RunOverDrawnPoints)->Arg(0)->Arg(1)->Iterations(20)->Unit(benchmark::kMillisecond);

// The residual page of the same run when it shows: 65,535 markers joined by lines, the zero
// and +-2s lines.
void BM_PaintResidualPage(benchmark::State& state) {
    TLeastSquaresPage page;
    for (auto _ : state) {
        ShowGraph01::ClearResidGraph();
        ShowGraph01::ShowResiduals(page.Residuals.data(), static_cast<int>(page.Residuals.size()),
                                   page.ResidualSd, QString());
        ShowGraph01::DrawPendingResiduals();
        benchmark::DoNotOptimize(ShowGraph01::GraphResid->Picture().constBits());
    }
}
BENCHMARK(BM_PaintResidualPage)->Unit(benchmark::kMillisecond);

}  // namespace
