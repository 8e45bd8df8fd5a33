#pragma once
// The program run from a script, without a window: "tablix --run METHOD INDEX [options] FILE..."
// reads each file as "Загрузить" (.tf1, .tfp) or "Импортировать" (any other file, "-" standard
// input)
// reads it, runs the method as "Аппроксимировать" does, and prints for each file the journal
// block the window writes (the text form) or one JSON object (JSON Lines); "tablix --explore
// METHOD [--max INDEX] [--tolerance E] [options] FILE..." fits the method at every index as
// "Подбор индекса" does and prints its journal block or object (Batch01Explore.cpp). It needs no
// display and opens no window, box or dialog: what a box would say goes to standard error.

#include <QJsonArray>
#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/JournalLines.h"
#include "engine/AproxExplore01.h"
#include "engine/AproxRun01.h"
#include "engine/DerivedQuantity01.h"
#include "engine/FitPoints01.h"
#include "platform/TextFiles.h"
#include "table/ProjectFile01.h"
#include "table/TableText01.h"

namespace Batch01 {

// Exit statuses, as sysexits names them; with several files the largest is the program's.
enum TStatus : int {
    StatusCompleted = 0,      // every run completed
    StatusFailed = 1,         // a run ended with errors, or was refused
    StatusAltered = 1,        // a file's reading changed its data: values read as 0, lines skipped
    StatusNoneSuggested = 2,  // an exploration suggested no index: none qualifies
    StatusFewDigits = 3,      // completed, but least-squares coefficients keep 1 to 5 digits
    StatusUsage = 64,         // a wrong command line
    StatusNoTable = 65,       // a file gives no table
    StatusNoInput = 66,       // a file cannot be opened
    StatusCannotWrite = 73,   // a plot cannot be written
    StatusOutputFailed = 74,  // standard output cannot be written (EX_IOERR)
    StatusInterrupted = 130,  // Ctrl+C
};

// What the program does without a window, named by an option before any "--": "--run" or
// "--explore".
enum class TVerb { None, Run, Explore };
TVerb VerbOf(const QStringList& arguments);
// Whether the arguments (after the program's name) ask for work without a window.
bool IsBatchCommandLine(const QStringList& arguments);

enum class TFormat { Text, Json, Csv, Latex, Markdown };

// A quantity derived from the coefficients, --derive NAME=EXPRESSION.
struct TDerivedRequest {
    QString Name;
    QString Expression;
};

// What the command line asks for.
struct TBatchCommand {
    TVerb Verb = TVerb::None;
    bool Help = false;
    bool Version = false;
    // The method as named on the command line (x, 1/x, exp, ln, fourier) and its row of the
    // method table.
    QString MethodName;
    int MethodRow = 0;
    std::int32_t Index = 0;
    // --explore: the largest index wanted (--max), and the tolerance of the largest error
    // (--tolerance).
    std::int32_t MaxIndex = AproxRun01::MaxLeastSquaresIndex;
    std::optional<double> Tolerance;
    // The weights and the solution of a least-squares run and exploration.
    AproxRun01::TRunOptions Options;
    QStringList Files;
    TableText01::TImportLayout Layout;
    // The encoding of text files (--encoding auto|utf-8|cp1251).
    Platform::TTextEncoding Encoding = Platform::TTextEncoding::Auto;
    TFormat Format = TFormat::Text;
    // The plot to save after each run; "{name}" stands for the file's base name.
    QString PlotPath;
    // The plot saved as a figure for a report (--figure report): its title (empty: the table's
    // description) and axis titles.
    bool ReportFigure = false;
    // --legend equation: the legend of the figure for a report gives the series' equation.
    bool LegendEquation = false;
    QString FigureTitle;
    QString XTitle = QStringLiteral("X");
    QString YTitle = QStringLiteral("Y");
    // The size of a PNG, SVG or PDF plot in centimetres (--size WxH); empty: the picture's size
    // on the screen.
    QSizeF FigureSize;
    bool Sort = false;
    // The derived quantities asked for, in their order.
    std::vector<TDerivedRequest> Derived;
    // --exclude: the points left out of the fit, as ranges first..last of the numbers the grid
    // shows (from 0) for the table as the file gives it; --range: the X range of the fit.
    std::vector<std::pair<int, int>> Exclude;
    FitPoints01::TFitRange Range;
    // Which choices of the fit the command line gave: for a project file (.tfp) the file's own
    // stand for the others (the method and the index are always the command line's).
    struct TGiven {
        bool Weights = false;
        bool Solution = false;
        bool SigmaScale = false;
        bool Exclude = false;
        bool Range = false;
    } Given;
    // Why the command line cannot be followed; empty when it can.
    QString Error;
};
TBatchCommand ParseBatchCommandLine(const QStringList& arguments);

// The line "tablix --run" (or "tablix --explore") prints on standard error after a wrong command
// line.
QString UsageLine(TVerb verb = TVerb::Run);

// What became of one file.
struct TFileReport {
    // The file as the user sees it, and as the command line named it (Platform::DecodeSystemName).
    QString File;
    QString Path;
    int Status = StatusCompleted;
    // The lines of the file's journal blocks: the load or the import, then the run.
    Common::TJournalLines Journal;
    // What went to standard error about the file.
    QStringList Messages;
    // The table's points and its description, once the file gave one.
    // The points in the fit, and in the table.
    std::size_t Points = 0;
    std::size_t TablePoints = 0;
    // The points left out of the fit, by the file's numbers, with their residuals after a run.
    std::vector<FitPoints01::TExcludedPoint> Excluded;
    // Non-zero for each point of the table as run (sorted with --sort) left out of the fit.
    std::vector<char> LeftOut;
    QString Description;
    // Whether the description is the file's own (a .tf1 or .tfp file's), not the import's.
    bool HasDescription = false;
    // A project file's choices of the fit and its points left out (by the file's numbers).
    std::optional<ProjectFile01::TProjectFit> ProjectFit;
    std::vector<char> ProjectExcluded;
    // The sigma of the table's points, when the import read a sigma column (--columns X,Y,S).
    PointSigma01::TSigmas Sigmas;
    // The run, when it started.
    bool Ran = false;
    AproxRun01::TRunResult Run;
    // The derived quantities, one per request of the command (with its fault when it has none).
    std::vector<DerivedQuantity01::TDerived> Derived;
    // The exploration, when it was made to the end, and its suggestion.
    bool Explored = false;
    AproxExplore01::TExplored Exploration;
    IndexExplorer01::TSuggestion Suggestion;
};

// The command for the file of the report: a project file's choices of the fit (weights,
// solution, reading of the sigma, points left out, range) where the command line gave none.
TBatchCommand CommandForFile(const TBatchCommand& command, const TFileReport& report);

// What a run and an exploration of a file share.
// Writes the message about the file to standard error, on one line, and keeps it in the report.
void Note(TFileReport& report, const QString& message);
// Raises the report's status to at least `status` and notes the message.
void Fail(TFileReport& report, int status, const QString& message);
// The "description" of a file's JSON object: a .tf1 or .tfp file's description; null for an
// import and for a file that gave no table.
QJsonValue DescriptionOf(const TFileReport& report);
// A text of several lines (a box's) on one line.
QString OneLine(const QString& text);
// Sorts the table first with --sort, with the journal's notice; true when it is then out of
// ascending X order.
bool OutOfOrder(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
                TFileReport& report);
// What a table out of order is answered: the window's question, answered with its default Нет.
QString UnsortedText(const QString& question);
// Does the work under the control: Ctrl+C asks it to stop; while standard error is a terminal,
// the progress goes there once a second.
void ComputeUnderControl(const QString& file, Workers01::TRunControl& control,
                         const std::function<void()>& work);

// The exploration of the command's method on a table read from report.File, as "Подбор
// индекса" makes it (sorted first with --sort), into the report: its journal block, its
// suggestion, its status (StatusNoneSuggested when no index qualifies) and what it says on
// standard error.
void ExploreTable(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
                  TFileReport& report);
// The JSON object of a file's exploration.
QJsonObject ExploreJsonOf(const TBatchCommand& command, const TFileReport& report);

// The run of the command's method on a table read from report.File, as "Аппроксимировать" makes
// it (sorted first with --sort), into the report: its journal lines, its result, its status and
// what it says on standard error.
void RunTable(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
              TFileReport& report);

// The derived quantities of the command from a run that completed, into the report: their
// journal blocks after the run's, their faults noted on standard error. The status stays.
void DeriveQuantities(const TBatchCommand& command, TFileReport& report);
// The "derived" list of a file's JSON object.
QJsonArray DerivedJson(const TBatchCommand& command, const TFileReport& report);

// --format csv: the header, and one record per file (RFC 4180, CR LF, "." and the shortest
// numbers that read back): file, method, index, points, A0, A0_se, ... (Fourier: B0, A1, B1,
// ...), r2, r2_adjusted, residual_sd, aic, bic, each derived quantity and its _se, status.
// The coefficients' columns run to the command's index; a lower index leaves them empty.
QString CsvHeader(const TBatchCommand& command);
QString CsvRecord(const TBatchCommand& command, const TFileReport& report);
// --format latex and markdown: the file's table of rounded results.
QString ResultTableText(const TBatchCommand& command, const TFileReport& report);

// The JSON object of a file's report.
QJsonObject JsonOf(const TBatchCommand& command, const TFileReport& report);

// The fit of a file's table (Batch01Fit.cpp). --exclude "0,6-7": false for a malformed list.
bool ParseExcludeList(const QString& text, std::vector<std::pair<int, int>>& list);
// --range "A:B", either side empty: false for a malformed range or A above B.
bool ParseFitRange(const QString& text, FitPoints01::TFitRange& range);
// The numbers of the points of the table as the run takes it: the file's order, sorted first
// with --sort as OutOfOrder sorts it.
std::vector<std::size_t> FileNumbers(const TBatchCommand& command,
                                     const std::vector<Common::TPointXY>& table);
// The points in the fit of the table (already sorted as numbers says), with the report's counts;
// fails the file (status 1, naming the fault) for a number beyond the table or fewer than 3
// points left.
std::optional<FitPoints01::TFitSelection> SelectFit(const TBatchCommand& command,
                                                    const std::vector<Common::TPointXY>& table,
                                                    const std::vector<std::size_t>& numbers,
                                                    TFileReport& report);
// "table_points" and "excluded" of a file's JSON object.
void AddFitPoints(const TFileReport& report, QJsonObject& object);
// One line of JSON Lines: the object in its compact form, numbers in their shortest form that
// reads back to the same double.
QByteArray JsonLine(const QJsonObject& object);

// Runs the program in batch mode with the arguments after the program's name; the exit status.
int Run(int argc, char* argv[]);

}  // namespace Batch01
