#include "plot/ShowGraph01.h"

#include <QComboBox>
#include <QPointer>
#include <cmath>

#include "common/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/StaticText.h"
#include "workspace/MainData.h"

namespace ShowGraph01 {

std::unique_ptr<TGraphXY> GraphFunc;
std::unique_ptr<TGraphXY> GraphSpectr;
std::unique_ptr<TGraphXY> GraphBasis;

namespace {

Platform::TColorDialog* ColorDialog = nullptr;
QPointer<Platform::TStaticText> SwatchAprox1;
QPointer<Platform::TStaticText> SwatchAprox2;
QPointer<Platform::TStaticText> SwatchTabFun;
QPointer<Platform::TStaticText> SwatchBasis;
QPointer<QComboBox> PointLabelSelector;
QPointer<QComboBox> AmplitudeLabelSelector;

const Common::TColor PlotBackground = Common::RGBColor(200, 200, 200);

void CreateGraph(std::unique_ptr<TGraphXY>& plot, QWidget* panel, const QString& name,
                 const QString& title) {
    if (plot) return;
    plot = std::make_unique<TGraphXY>();
    plot->InitOnPanel(panel, name);
    plot->SetCaption(title);
    plot->SetBackColor(PlotBackground);
}

void ClearPlot(const std::unique_ptr<TGraphXY>& plot) {
    if (plot) plot->ClearGraph();
}

void ShowSwatchColor(Platform::TStaticText* swatch, Common::TColor color) {
    if (swatch != nullptr) swatch->SetColor(color);
}

}  // namespace

void CreateGraphs(QWidget* panelFunction, QWidget* panelSpectr, QWidget* panelBasis) {
    CreateGraph(GraphFunc, panelFunction, QStringLiteral("Func"),
                QStringLiteral("Графики табличной функции и ее аппроксимации"));
    const bool newSpectrum = !GraphSpectr;
    CreateGraph(GraphSpectr, panelSpectr, QStringLiteral("Spectr"),
                QStringLiteral("Графики коэффициентов аппроксимации (спектр)"));
    // The stems carry their term numbers, so the spectrum has no X grid labels.
    if (newSpectrum) GraphSpectr->SetXLabelFormat(QString());
    CreateGraph(GraphBasis, panelBasis, QStringLiteral("Basis"),
                QStringLiteral("График аппроксимирующего ряда с выбранным спектром (коэффициентами)."));
}

void InitGraphControls(Platform::TColorDialog* colorDialog, Platform::TStaticText* sTxtCLamp1Aprox,
                       Platform::TStaticText* sTxtCLamp2Aprox, Platform::TStaticText* sTxtCLampTFunc,
                       Platform::TStaticText* sTxtLampBasis, QComboBox* cBoxFuncSScript,
                       QComboBox* cBoxSpectrSScript) {
    ColorDialog = colorDialog;
    SwatchAprox1 = sTxtCLamp1Aprox;
    SwatchAprox2 = sTxtCLamp2Aprox;
    SwatchTabFun = sTxtCLampTFunc;
    SwatchBasis = sTxtLampBasis;
    PointLabelSelector = cBoxFuncSScript;
    AmplitudeLabelSelector = cBoxSpectrSScript;

    MainData::TabFunColor = Common::clWhite;
    MainData::AproxColor = Common::clBlue;
    MainData::BasisColor = Common::clGreen;
    ShowSwatchColor(SwatchAprox1, MainData::AproxColor);
    ShowSwatchColor(SwatchAprox2, MainData::AproxColor);
    ShowSwatchColor(SwatchTabFun, MainData::TabFunColor);
    ShowSwatchColor(SwatchBasis, MainData::BasisColor);

    if (PointLabelSelector) {
        PointLabelSelector->clear();
        PointLabelSelector->addItem(QStringLiteral(" Точки без подписей"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с нумерацией"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с значением X"));
        PointLabelSelector->addItem(QStringLiteral(" Точки с значением Y"));
        PointLabelSelector->setCurrentIndex(0);
    }
}

void FreeGraphs() {
    GraphFunc.reset();
    GraphSpectr.reset();
    GraphBasis.reset();
}

void ShowAproxCurve(const Common::TPointXY* samples, int count) {
    if (count > 2 && GraphFunc) GraphFunc->PaintCurveXY(samples, count, MainData::AproxColor);
}

void ShowSpectrum(const double* amplitudes, int count, Common::TColor color) {
    if (!GraphSpectr || count <= 0) return;
    double max = 0.0;
    double min = 0.0;
    for (int i = 0; i < count; ++i) {
        if (amplitudes[i] > max) max = amplitudes[i];
        if (amplitudes[i] < min) min = amplitudes[i];
    }
    if (max <= min) return;  // all amplitudes zero
    // Keep a band of a tenth of the other side's height on an empty side of the axis.
    if (max == 0.0) max = std::fabs(min) * 0.1;
    if (min == 0.0) min = -0.1 * std::fabs(max);
    if (max > 0.0 && min < 0.0) {
        const double margin = (max - min) * 0.1;
        max += margin;
        min -= margin;
    }
    if (!GraphSpectr->IsScaled()) GraphSpectr->SetScaleBounds(-1.0, count, min, max);
    // A window the plot refused (its own message told why) gets no stems.
    if (!GraphSpectr->IsScaled()) return;

    const bool labelAmplitudes = AmplitudeLabelSelector && AmplitudeLabelSelector->currentIndex() == 1;
    for (int i = 0; i < count; ++i) {
        const double a = amplitudes[i];
        GraphSpectr->PaintSegmentXY(color, i, 0.0, i, a);
        GraphSpectr->SubscriptPointXY(color, QString::number(i), i, 0.0);
        if (labelAmplitudes) GraphSpectr->SubscriptPointXY(color, Common::NumberToText(a), i, a);
    }
}

void ClearFuncGraph() { ClearPlot(GraphFunc); }
void ClearSpectrGraph() { ClearPlot(GraphSpectr); }
void ClearBasisGraph() { ClearPlot(GraphBasis); }

void ClearAllGraphs() {
    ClearFuncGraph();
    ClearSpectrGraph();
    ClearBasisGraph();
}

}  // namespace ShowGraph01
