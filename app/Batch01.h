#pragma once
// The program run from a script, without a window: "tablix --run METHOD INDEX [options] FILE..."
// reads each file as "Загрузить" (.tf1) or "Импортировать" (any other file, "-" standard input)
// reads it, runs the method as "Аппроксимировать" does, and prints for each file the journal
// block the window writes (the text form) or one JSON object (JSON Lines); "tablix --explore
// METHOD [--max INDEX] [--tolerance E] [options] FILE..." fits the method at every index as
// "Подбор индекса" does and prints its journal block or object (Batch01Explore.cpp). It needs no
// display and opens no window, box or dialog: what a box would say goes to standard error.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "common/JournalLines.h"
#include "engine/AproxExplore01.h"
#include "engine/AproxRun01.h"
#include "table/TableText01.h"

namespace Batch01 {

// Exit statuses, as sysexits names them; with several files the largest is the program's.
enum TStatus : int {
    StatusCompleted = 0,      // every run completed
    StatusFailed = 1,         // a run ended with errors, or was refused
    StatusNoneSuggested = 2,  // an exploration suggested no index: none qualifies
    StatusFewDigits = 3,      // completed, but least-squares coefficients keep 1 to 5 digits
    StatusUsage = 64,         // a wrong command line
    StatusNoTable = 65,       // a file gives no table
    StatusNoInput = 66,       // a file cannot be opened
    StatusCannotWrite = 73,   // a plot cannot be written
    StatusInterrupted = 130,  // Ctrl+C
};

// What the program does without a window, named by an option before any "--": "--run" or
// "--explore".
enum class TVerb { None, Run, Explore };
TVerb VerbOf(const QStringList& arguments);
// Whether the arguments (after the program's name) ask for work without a window.
bool IsBatchCommandLine(const QStringList& arguments);

enum class TFormat { Text, Json };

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
    TFormat Format = TFormat::Text;
    // The plot to save after each run; "{name}" stands for the file's base name.
    QString PlotPath;
    // The plot saved as a figure for a report (--figure report): its title (empty: the table's
    // description) and axis titles.
    bool ReportFigure = false;
    QString FigureTitle;
    QString XTitle = QStringLiteral("X");
    QString YTitle = QStringLiteral("Y");
    bool Sort = false;
    // Why the command line cannot be followed; empty when it can.
    QString Error;
};
TBatchCommand ParseBatchCommandLine(const QStringList& arguments);

// The line "tablix --run" (or "tablix --explore") prints on standard error after a wrong command
// line.
QString UsageLine(TVerb verb = TVerb::Run);

// What became of one file.
struct TFileReport {
    QString File;
    int Status = StatusCompleted;
    // The lines of the file's journal blocks: the load or the import, then the run.
    Common::TJournalLines Journal;
    // What went to standard error about the file.
    QStringList Messages;
    // The table's points and its description, once the file gave one.
    std::size_t Points = 0;
    QString Description;
    // The sigma of the table's points, when the import read a sigma column (--columns X,Y,S).
    PointSigma01::TSigmas Sigmas;
    // The run, when it started.
    bool Ran = false;
    AproxRun01::TRunResult Run;
    // The exploration, when it was made to the end, and its suggestion.
    bool Explored = false;
    AproxExplore01::TExplored Exploration;
    IndexExplorer01::TSuggestion Suggestion;
};

// What a run and an exploration of a file share.
// Writes the message about the file to standard error, on one line, and keeps it in the report.
void Note(TFileReport& report, const QString& message);
// Raises the report's status to at least `status` and notes the message.
void Fail(TFileReport& report, int status, const QString& message);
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

// The JSON object of a file's report.
QJsonObject JsonOf(const TBatchCommand& command, const TFileReport& report);
// One line of JSON Lines: the object in its compact form, numbers in their shortest form that
// reads back to the same double.
QByteArray JsonLine(const QJsonObject& object);

// Runs the program in batch mode with the arguments after the program's name; the exit status.
int Run(int argc, char* argv[]);

}  // namespace Batch01
