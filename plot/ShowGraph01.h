#pragma once
// The three plots of the main window and what is drawn on them: the table and the series
// (function plot), the coefficient spectrum (spectrum plot), and the series rebuilt from all or
// from the ticked terms (basis plot). Also the plot colours with their swatches, the point-label
// modes, the ticks of the basis list, and saving a plot as a picture or a vector drawing.

#include <QChar>
#include <QString>
#include <memory>
#include <optional>

#include "common/SharedTypes.h"
#include "plot/GraphXYv02.h"

class QComboBox;
class QTreeWidgetItem;
class QWidget;

namespace Platform {
struct TColorDialog;
struct TFileDialog;
class TStaticText;
}  // namespace Platform

namespace ShowGraph01 {

// The three plots; empty until CreateGraphs and again after FreeGraphs.
extern std::unique_ptr<TGraphXY> GraphFunc;
extern std::unique_ptr<TGraphXY> GraphSpectr;
extern std::unique_ptr<TGraphXY> GraphBasis;

void CreateGraphs(QWidget* panelFunction, QWidget* panelSpectr, QWidget* panelBasis);
void InitGraphControls(Platform::TColorDialog* colorDialog, Platform::TStaticText* sTxtCLamp1Aprox,
                       Platform::TStaticText* sTxtCLamp2Aprox,
                       Platform::TStaticText* sTxtCLampTFunc, Platform::TStaticText* sTxtLampBasis,
                       QComboBox* cBoxFuncSScript, QComboBox* cBoxSpectrSScript);
void FreeGraphs();

// Colour choice: target 0 the table colour, 1 the series colour.
void ChooseColor(int target);
void ChooseBasisColor();

void ShowTabFun(const Common::TPointXY* points, int count);
void ShowAproxCurve(const Common::TPointXY* samples, int count);
void ShowSpectrum(const double* amplitudes, int count, Common::TColor color);
// A curve through samples of the series from all or from the ticked terms on the basis plot.
void ShowBasisSeries(const Common::TPointXY* samples, int count);
void ShowTabFunOnBasis(const Common::TPointXY* points, int count);
void BasisItemChanged(QTreeWidgetItem* item);

void ClearFuncGraph();
void ClearSpectrGraph();
void ClearBasisGraph();
void ClearAllGraphs();

// View letters: "F" function, "S" spectrum, "V" basis. The dialog offers JPEG, PNG, SVG, PDF
// and bitmap files; the format follows the chosen name's extension, or the chosen filter for a
// name without one of theirs (which then gets the filter's). A PNG picture asks for its
// resolution (300 dpi at first, later the one last chosen).
void SaveGraphDialog(QChar viewLetter, Platform::TFileDialog& saveDialog);
void SaveGraphAsJPEG(QChar viewLetter, const QString& fileName);
// Saves one plot to exactly that file, without asking.
void SaveGraphAs(QChar viewLetter, const QString& fileName, GraphXYv02::TPictureFormat format,
                 int dpi);
// The format a file name's extension names (.jpg or .jpeg, .png, .svg, .pdf, .bmp, in any case),
// none for another extension.
std::optional<GraphXYv02::TPictureFormat> PictureFormatOfName(const QString& fileName);

// Internal steps, open for tests.
void PaintPointsXY(TGraphXY* plot, const Common::TPointXY* points, int count, QChar modeLetter,
                   Common::TColor fillColor);
Common::TColor PickColor();

}  // namespace ShowGraph01
