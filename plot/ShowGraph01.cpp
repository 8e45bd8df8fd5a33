#include "plot/ShowGraph01.h"

#include <QComboBox>
#include <QPointer>
#include <QTreeWidget>
#include <cmath>
#include <vector>

#include "common/NumberText.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "platform/Dialogs.h"
#include "platform/StaticText.h"
#include "platform/TextFiles.h"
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
const Common::TColor PointLabelColor = Common::RGBColor(0, 64, 0);
const std::uint8_t MarkerRadius = 2;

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
    CreateGraph(
        GraphBasis, panelBasis, QStringLiteral("Basis"),
        QStringLiteral("График аппроксимирующего ряда с выбранным спектром (коэффициентами)."));
}

void InitGraphControls(Platform::TColorDialog* colorDialog, Platform::TStaticText* sTxtCLamp1Aprox,
                       Platform::TStaticText* sTxtCLamp2Aprox,
                       Platform::TStaticText* sTxtCLampTFunc, Platform::TStaticText* sTxtLampBasis,
                       QComboBox* cBoxFuncSScript, QComboBox* cBoxSpectrSScript) {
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
    // The colour dialog record belongs to the window that is going away.
    ColorDialog = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Colours

Common::TColor PickColor() {
    // Without a bound window the dialog still opens, from a record of its own.
    static Platform::TColorDialog spareDialog;
    Platform::TColorDialog& dialog = ColorDialog != nullptr ? *ColorDialog : spareDialog;
    if (Platform::ExecuteColorDialog(dialog)) return dialog.Color;
    // Cancelling gives the neutral colour the swatches show before start-up.
    return Common::clBtnFace;
}

void ChooseColor(int target) {
    const Common::TColor color = PickColor();
    if (target == 0) {
        MainData::TabFunColor = color;
        ShowSwatchColor(SwatchTabFun, color);
    } else if (target == 1) {
        MainData::AproxColor = color;
        ShowSwatchColor(SwatchAprox1, color);
        ShowSwatchColor(SwatchAprox2, color);
    }
}

void ChooseBasisColor() {
    MainData::BasisColor = PickColor();
    ShowSwatchColor(SwatchBasis, MainData::BasisColor);
}

// ---------------------------------------------------------------------------------------------
// Table points

void PaintPointsXY(TGraphXY* plot, const Common::TPointXY* points, int count, QChar modeLetter,
                   Common::TColor fillColor) {
    if (plot == nullptr || count <= 2) return;
    if (!plot->IsScaled()) plot->FindOptimalScale(points, count);
    // Points the plot could not scale to (its own message told why) are not drawn: every
    // marker would only repeat that the plot has no scale.
    if (!plot->IsScaled()) return;

    const QChar mode = modeLetter.toUpper();
    for (int i = 0; i < count; ++i) {
        const Common::TPointXY& point = points[i];
        plot->PaintPointXY(Common::clBlack, fillColor, point.X, point.Y, MarkerRadius);
        QString label;
        if (mode == QLatin1Char('N')) {
            label = QString::number(i);
        } else if (mode == QLatin1Char('X')) {
            label = Common::NumberToText(point.X);
        } else if (mode == QLatin1Char('Y')) {
            label = Common::NumberToText(point.Y);
        } else {
            continue;
        }
        plot->SubscriptPointXY(PointLabelColor, label, point.X, point.Y);
    }
}

void ShowTabFun(const Common::TPointXY* points, int count) {
    if (count <= 2) return;
    // Items 1 to 3 number the points or write their X or Y; anything else draws no labels.
    const int item = PointLabelSelector ? PointLabelSelector->currentIndex() : -1;
    const QChar mode = item >= 1 && item <= 3 ? QLatin1Char(" NXY"[item]) : QLatin1Char(' ');
    PaintPointsXY(GraphFunc.get(), points, count, mode, MainData::TabFunColor);
}

void ShowTabFunOnBasis(const Common::TPointXY* points, int count) {
    if (count > 2) {
        PaintPointsXY(GraphBasis.get(), points, count, QLatin1Char('-'), MainData::TabFunColor);
    }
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

    const bool labelAmplitudes =
        AmplitudeLabelSelector && AmplitudeLabelSelector->currentIndex() == 1;
    for (int i = 0; i < count; ++i) {
        const double a = amplitudes[i];
        GraphSpectr->PaintSegmentXY(color, i, 0.0, i, a);
        GraphSpectr->SubscriptPointXY(color, QString::number(i), i, 0.0);
        if (labelAmplitudes) GraphSpectr->SubscriptPointXY(color, Common::NumberToText(a), i, a);
    }
}

// ---------------------------------------------------------------------------------------------
// The series from all or from the ticked terms

double CalcSeriesValue(int mode, int methodKind, int funcType, double x) {
    const bool useSelection = mode == 1;
    if (methodKind == 1) {
        return LeastSquares01::CalcPolinomSelected(
            useSelection, static_cast<std::int16_t>(funcType), MainData::PowerCoeffs, x);
    }
    if (methodKind == 2 && funcType == 101)
        return Fourier01::CalcFourierFuncABSelected(useSelection, x);
    return 0.0;
}

void ShowBasisSeries(int mode, int sampleCount, int methodKind, int funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return;
    if (MainData::TabFun.empty() || !GraphBasis || sampleCount <= 0) return;

    const double x0 = MainData::TabFun.front().X;
    const double range = MainData::TabFun.back().X - x0;
    // The samples run from the first X up to one step before the last.
    const double step = range / sampleCount;
    std::vector<Common::TPointXY> samples(static_cast<std::size_t>(sampleCount));
    for (int i = 0; i < sampleCount; ++i) {
        const double x = step * i + x0;
        samples[static_cast<std::size_t>(i)] = {x, CalcSeriesValue(mode, methodKind, funcType, x)};
    }
    GraphBasis->PaintCurveXY(samples.data(), sampleCount, MainData::BasisColor);
}

void BasisItemChanged(QTreeWidgetItem* item) {
    if (item == nullptr || MainData::BasisSelection.empty()) return;
    QTreeWidget* list = item->treeWidget();
    const int position = list != nullptr ? list->indexOfTopLevelItem(item) : -1;
    const int last = static_cast<int>(MainData::BasisSelection.size()) - 1;
    if (position >= 0 && position <= last) {
        MainData::BasisSelection[static_cast<std::size_t>(position)] =
            item->checkState(0) == Qt::Checked;
    } else if (item->checkState(0) != Qt::Unchecked) {
        // A term the last run does not have cannot be ticked.
        item->setCheckState(0, Qt::Unchecked);
    }
}

// ---------------------------------------------------------------------------------------------
// Clearing

void ClearFuncGraph() {
    ClearPlot(GraphFunc);
}
void ClearSpectrGraph() {
    ClearPlot(GraphSpectr);
}
void ClearBasisGraph() {
    ClearPlot(GraphBasis);
}

void ClearAllGraphs() {
    ClearFuncGraph();
    ClearSpectrGraph();
    ClearBasisGraph();
}

// ---------------------------------------------------------------------------------------------
// Saving

namespace {

// The file the JPEG picture of Name goes to: its extension replaced by ".jpg"; empty when the
// name has nothing before its extension, which the plot does not write.
QString JpegFileOf(const QString& name) {
    const QString part = Platform::ExtractFileName(name);
    if (part.isEmpty() || part.startsWith(QLatin1Char('.'))) return QString();
    const qsizetype dot = part.lastIndexOf(QLatin1Char('.'));
    return Platform::ExtractFilePath(name) + (dot < 0 ? part : part.left(dot)) +
           QStringLiteral(".jpg");
}

}  // namespace

void SaveGraphDialog(QChar viewLetter, Platform::TFileDialog& saveDialog) {
    saveDialog.Title = QStringLiteral("СОХРАНИТЬ КАК ...");
    saveDialog.Filter = QStringLiteral("Graphics files (*.jpg)|*.jpg");
    saveDialog.Kind = Platform::TFileKind::Picture;
    if (!Platform::ExecuteFileDialog(saveDialog)) return;

    const QString name =
        Platform::SaveNameWithExtension(saveDialog.FileName, QStringLiteral(".jpg"));
    const QString target = JpegFileOf(name);
    if (!target.isEmpty() && !Platform::MayOverwrite(target)) return;
    SaveGraphAsJPEG(viewLetter, name);
}

void SaveGraphAsJPEG(QChar viewLetter, const QString& fileName) {
    TGraphXY* plot = nullptr;
    switch (viewLetter.toUpper().unicode()) {
        case u'F':
            plot = GraphFunc.get();
            break;
        case u'S':
            plot = GraphSpectr.get();
            break;
        case u'V':
            plot = GraphBasis.get();
            break;
        default:
            return;
    }
    if (plot != nullptr) plot->SaveToImageFile(fileName, QLatin1Char('J'));
}

}  // namespace ShowGraph01
