#pragma once
// The four plots of the main window and what is drawn on them: the table and the series
// (function plot) with the bands of a least-squares series, the coefficient spectrum (spectrum
// plot), the series rebuilt from all or from the ticked terms (basis plot), and the residuals of
// the last run (residual plot). Also the plot colours with their swatches, the point-label
// modes, the choice of the bands, the ticks of the basis list, and saving a plot as a picture or
// a vector drawing.
//
// Each plot page may show its plot as a figure for a printed report (the report layout): the
// table's description as its title, axis titles typed on the page, and a legend whose entries
// the drawings add (the table's points, each series by the text its caller gives). The choice
// and the axis titles of each page are kept between sessions.

#include <QChar>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/SharedTypes.h"
#include "plot/GraphXYv02.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QTreeWidgetItem;
class QWidget;

namespace Platform {
struct TColorDialog;
struct TFileDialog;
class TStaticText;
}  // namespace Platform

namespace ShowGraph01 {

// The four plots; empty until CreateGraphs and again after FreeGraphs (the residual plot also
// while no panel was given for it).
extern std::unique_ptr<TGraphXY> GraphFunc;
extern std::unique_ptr<TGraphXY> GraphSpectr;
extern std::unique_ptr<TGraphXY> GraphBasis;
extern std::unique_ptr<TGraphXY> GraphResid;

void CreateGraphs(QWidget* panelFunction, QWidget* panelSpectr, QWidget* panelBasis,
                  QWidget* panelResid = nullptr);
void InitGraphControls(Platform::TColorDialog* colorDialog, Platform::TStaticText* sTxtCLamp1Aprox,
                       Platform::TStaticText* sTxtCLamp2Aprox,
                       Platform::TStaticText* sTxtCLampTFunc, Platform::TStaticText* sTxtLampBasis,
                       QComboBox* cBoxFuncSScript, QComboBox* cBoxSpectrSScript);
void FreeGraphs();

// Colour choice: target 0 the table colour, 1 the series colour.
void ChooseColor(int target);
void ChooseBasisColor();

// The legend of a figure names the table's points by this text.
extern const QString TablePointsLegend;

// The sigma of Y of each point, parallel to the points; a point without one (or beyond a
// shorter list) has none.
using TSigmas = std::vector<std::optional<double>>;
// Whether a sigma gives an error bar: a finite number above 0.
bool HasBar(const std::optional<double>& sigma);

// Legend: the text of the drawing's entry in the legend; none without one.
// The table's points; where leftOut is given, a point whose mark is non-zero is left out of the
// fit and drawn hollow: a ring in the table's colour. Where sigmas are given, a point with a
// sigma carries its error bar from Y - sigma to Y + sigma under its marker: black, or in the
// ring's colour for a point left out; a plot the table's points scale takes the bars' ends in.
void ShowTabFun(const Common::TPointXY* points, int count, const char* leftOut,
                const TSigmas* sigmas = nullptr);
void ShowTabFun(const Common::TPointXY* points, int count);
// The legend of the error bars.
extern const QString ErrorBarLegend;
// Table points drawn again over themselves on the function plot, hollow where leftOut is
// non-zero and filled otherwise, with their error bars where sigmas (parallel to the points)
// give them, after they were left out of the fit or taken back in; nothing on a plot not drawn
// yet.
void ShowPointsAgain(const std::vector<Common::TPointXY>& points, const std::vector<char>& leftOut,
                     const TSigmas& sigmas = {});
// The same for residuals (X, Y - F(X), or r/sigma while the plot shows residuals normalised) on
// the residual plot, while it shows the last run.
void ShowResidualsAgain(const std::vector<Common::TPointXY>& residuals,
                        const std::vector<char>& leftOut);
// The legend of the points left out of the fit.
extern const QString LeftOutLegend;
// The X range of the fit on the function plot: a thin vertical line at each closed side.
void ShowFitRange(std::optional<double> from, std::optional<double> to);
// equation: the series' equation as lines, shown under the legend's entry when the report
// layout asks for it («Уравнение в легенде»).
void ShowAproxCurve(const Common::TPointXY* samples, int count, const QString& legend,
                    const QStringList& equation = {});
void ShowAproxCurve(const Common::TPointXY* samples, int count);
void ShowSpectrum(const double* amplitudes, int count, Common::TColor color,
                  const QString& legend = {});
// A curve through samples of the series from all or from the ticked terms on the basis plot.
void ShowBasisSeries(const Common::TPointXY* samples, int count, const QString& legend);
void ShowBasisSeries(const Common::TPointXY* samples, int count);
void ShowTabFunOnBasis(const Common::TPointXY* points, int count);
void BasisItemChanged(QTreeWidgetItem* item);

// The 95 % bands of a least-squares series on the function plot, under everything drawn
// there: each band a polygon, its upper edge forward, then its lower edge back (empty when not
// to be drawn). Shaded in light tones of the series colour, the prediction band lighter.
extern const QString ConfidenceBandLegend;
extern const QString PredictionBandLegend;
void ShowAproxBands(const Common::TPointXY* confidence, int confidenceCount,
                    const Common::TPointXY* prediction, int predictionCount);
// The series curve as ShowAproxCurve draws it, with its bands under it; the window the plot
// keeps or starts afresh with is that of the widest band.
void ShowAproxCurveWithBands(const Common::TPointXY* samples, int count, const QString& legend,
                             const Common::TPointXY* confidence, int confidenceCount,
                             const Common::TPointXY* prediction, int predictionCount,
                             const QStringList& equation = {});
// Which bands the series page's choices ask for.
struct TBandChoice {
    bool Confidence = false;
    bool Prediction = false;
};
TBandChoice ChosenBands();
// Binds the series page's two choices of the bands (checkable actions) and shows the choices kept from the last
// session on them; BandChoiceChanged keeps a changed choice for the next session. The bands
// are drawn with the series: by a run and by "Обновить аппроксимацию".
void BindBandControls(QAction* confidence, QAction* prediction);
void BandChoiceChanged();
// A light tone of the colour: share of it, the rest white.
Common::TColor LightTone(Common::TColor color, double share);

// The residuals Y - F(X) at the table's X on the residual plot, in the series colour: markers
// joined by thin lines, the zero line and, when the residual standard deviation s is known, the
// lines at +-2s in a light tone. The plot starts afresh when they lie outside its scale. While
// the plot's page is not shown they are kept and drawn, run after run, when it shows (or when
// the plot is saved or laid out for a report): a run of the largest table does not wait for a
// picture nobody looks at.
// The residuals at the points left out of the fit, when given, are drawn hollow beside them.
// Normalised residuals r/sigma of a run with sigma weights (normalised set; the caller divides)
// have the lines at +-1 and +-2 instead of +-2s, dashed, and the plot's title and legend say
// «Нормированные остатки r/σ»; the plot starts afresh where it showed residuals of the other
// kind.
void ShowResiduals(const Common::TPointXY* residuals, int count, std::optional<double> s,
                   const QString& legend, std::vector<Common::TPointXY> leftOut = {},
                   bool normalised = false);
// Whether the residual plot shows (or is about to show) normalised residuals r/sigma.
bool ResidualsNormalised();
extern const QString NormalisedResidualsTitle;
// Draws the residuals kept for the residual plot now.
void DrawPendingResiduals();

void ClearFuncGraph();
void ClearSpectrGraph();
void ClearBasisGraph();
void ClearResidGraph();
void ClearAllGraphs();

// View letters: "F" function, "S" spectrum, "V" basis, "R" residuals. The dialog offers JPEG, PNG, SVG, PDF
// and bitmap files; the format follows the chosen name's extension, or the chosen filter for a
// name without one of theirs (which then gets the filter's). PNG, SVG and PDF ask for the
// figure's size in centimetres (16 x 10 at first, later the one last chosen), a PNG picture also
// for its resolution (300 dpi at first, later the one last chosen).
void SaveGraphDialog(QChar viewLetter, Platform::TFileDialog& saveDialog);
void SaveGraphAsJPEG(QChar viewLetter, const QString& fileName);
// Saves one plot to exactly that file, without asking; PNG, SVG and PDF of the size in
// centimetres when one is given, else of the picture's size on the screen.
void SaveGraphAs(QChar viewLetter, const QString& fileName, GraphXYv02::TPictureFormat format,
                 int dpi, QSizeF centimetres = QSizeF());
// The format a file name's extension names (.jpg or .jpeg, .png, .svg, .pdf, .bmp, in any case),
// none for another extension.
std::optional<GraphXYv02::TPictureFormat> PictureFormatOfName(const QString& fileName);

// The controls of the report layout on a plot page.
struct TReportControls {
    QAbstractButton* LayoutBox = nullptr;  // "Оформление для отчета"
    QWidget* Fields = nullptr;             // holds the boxes below; shown while the layout is on
    QLineEdit* TitleBox = nullptr;         // the table's description
    QLineEdit* XTitleBox = nullptr;
    QLineEdit* YTitleBox = nullptr;
    QAbstractButton* EquationBox = nullptr;  // "Уравнение в легенде" (the series page); may be null
};
// Binds the page's controls of the plot of that view letter and shows the choices kept from
// the last session on them and on the plot.
void BindReportControls(QChar viewLetter, const TReportControls& controls);
// The user changed the layout box or an axis title of the page: the plot follows, and the
// choices are kept for the next session.
void ReportControlsChanged(QChar viewLetter);
// The table's description, the title of every figure, is now this text: the title boxes and
// the figures show it.
void ShowFigureTitle(const QString& description);
// Sets the layout of the plot of that view letter as given, without the page's controls or the
// kept choices: for a caller without a window.
void UseReportLayout(QChar viewLetter, const GraphXYv02::TReportLayout& layout);

// Internal steps, open for tests.
// Points whose leftOut mark is non-zero are drawn hollow; sigmas give the error bars.
void PaintPointsXY(TGraphXY* plot, const Common::TPointXY* points, int count, QChar modeLetter,
                   Common::TColor fillColor, const char* leftOut = nullptr,
                   const TSigmas* sigmas = nullptr);
Common::TColor PickColor();

}  // namespace ShowGraph01
