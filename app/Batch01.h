#pragma once
// The program run from a script, without a window: "tablix --run METHOD INDEX [options] FILE..."
// reads each file as "Загрузить" (.tf1) or "Импортировать" (any other file, "-" standard input)
// reads it, runs the method as "Аппроксимировать" does, and prints for each file the journal
// block the window writes (the text form) or one JSON object (JSON Lines). It needs no display
// and opens no window, box or dialog: what a box would say goes to standard error.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "common/JournalLines.h"
#include "engine/AproxRun01.h"
#include "table/TableText01.h"

namespace Batch01 {

// Exit statuses, as sysexits names them; with several files the largest is the program's.
enum TStatus : int {
    StatusCompleted = 0,      // every run completed
    StatusFailed = 1,         // a run ended with errors, or was refused
    StatusFewDigits = 3,      // completed, but least-squares coefficients keep 1 to 5 digits
    StatusUsage = 64,         // a wrong command line
    StatusNoTable = 65,       // a file gives no table
    StatusNoInput = 66,       // a file cannot be opened
    StatusCannotWrite = 73,   // a plot cannot be written
    StatusInterrupted = 130,  // Ctrl+C
};

// What the program does without a window, named by an option before any "--": "--run".
enum class TVerb { None, Run };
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
    QStringList Files;
    // The choices of a least-squares run (--weights, --solve).
    AproxRun01::TRunOptions Options;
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

// The line "tablix --run" prints on standard error after a wrong command line.
QString UsageLine();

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
    // The run, when it started.
    bool Ran = false;
    AproxRun01::TRunResult Run;
};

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
