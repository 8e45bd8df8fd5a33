/*
 * Runs fits from the command line without the window. Run turns the arguments into one
 * TBatchCommand, and RunCommand takes the files in turn: TFileRun reads the table, CommandForFile
 * merges in a project's own choices, the method or the exploration runs, and the result goes to
 * standard output in the chosen format. Everything known about a file gathers in its TFileReport,
 * whose status can only rise; the exit status is the largest one unless Ctrl+C came. The signal
 * handler shares two atomics with the rest, Interrupted and CurrentRun. Reading has to precede the
 * merge, and the merge the run, since each uses what the step before left in the report.
 */
#include "app/Batch01.h"

#include <unistd.h>
#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "app/Application.h"
#include "common/Faults.h"
#include "common/NumberText.h"
#include "common/Regional.h"
#include "common/Texts.h"
#include "engine/AproxJob01.h"
#include "engine/SeriesEquation01.h"
#include "platform/ResolutionDialog.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/ImportDialog01.h"

namespace Batch01 {

namespace {

using AproxRun01::TPreparationStep;
using Common::TJournalLineKind;

// ---------------------------------------------------------------------------------------------
// Ctrl+C: the run under way stops as "Отмена" stops it; no further file is read.

std::atomic<bool> Interrupted{false};
// Not owned: it points at the control that TCurrentRun was given and is null between computations.
// There is one slot, so two computations under TCurrentRun at the same time would overwrite each
// other's entry.
std::atomic<Workers01::TRunControl*> CurrentRun{nullptr};

// Interrupted is set before CurrentRun is read, while TCurrentRun stores its pointer before it
// reads Interrupted. With both orders kept, a Ctrl+C that falls just as a computation starts is
// noticed by at least one side; if either order were swapped, the request could be lost and the
// computation would go on to its end.
extern "C" void OnInterrupt(int) {
    Interrupted.store(true);
    Platform::InterruptReading();
    // CurrentRun is null while a file is being read or a result written. The flag alone then does
    // the work: it is tested after the reading and before the next file.
    if (Workers01::TRunControl* control = CurrentRun.load()) control->RequestStop();
}

// SA_RESTART is left out, so a blocking read that the signal hits returns with EINTR instead of
// being resumed by the system; a wait for standard input can therefore end. SA_RESETHAND puts the
// default action back as soon as the handler is entered.
void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    // A second Ctrl+C ends the program at once.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
}

// The control of the run under way, for Ctrl+C, while it lives.
class TCurrentRun {
public:
    // The control must outlive this object, since only its address is kept. The test after the
    // store covers a Ctrl+C that came before the control was published, when the handler found no
    // control to stop.
    explicit TCurrentRun(Workers01::TRunControl& control) {
        CurrentRun.store(&control);
        if (Interrupted.load()) control.RequestStop();
    }
    // Takes the address back before the control goes out of scope in the caller, on a normal
    // return and when the computation throws.
    ~TCurrentRun() { CurrentRun.store(nullptr); }
    // A copy would clear CurrentRun in its own destructor while the original computation is still
    // under way, and Ctrl+C would no longer reach it.
    TCurrentRun(const TCurrentRun&) = delete;
    TCurrentRun& operator=(const TCurrentRun&) = delete;
};

// ---------------------------------------------------------------------------------------------
// Output: UTF-8, whatever the locale.

void Print(std::FILE* stream, const QString& text) {
    // The result of the write is ignored on purpose of use: this carries messages to standard
    // error, and a message that cannot be shown does not stop the work. Results go through
    // WriteOut, which checks. The flush makes progress and messages appear at once.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// A write to standard output that failed or was cut short (a full disk, a file-size limit): the
// results would be lost unseen, so the program ends.
struct EOutputFailed {
    // The errno of the failed write, or EIO when the library set none; Run turns it into the
    // reason shown to the user.
    int Error;
};

// Flushes after each piece because a failure often shows only there: 200 bytes for a full disk fit
// into the stream's buffer, fwrite reports 200, and fflush then fails with ENOSPC. Without the
// flush the loss would surface at exit, after the status had been decided.
void WriteOut(const QByteArray& bytes) {
    // Library calls do not reset errno on success, so an old value would otherwise be reported as
    // the reason of this failure.
    errno = 0;
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0) {
        throw EOutputFailed{errno != 0 ? errno : EIO};
    }
}

// ---------------------------------------------------------------------------------------------
// The command line

struct TLayoutName {
    const char* Name;
    int Item;
};
// The words --layout takes besides the "char:" form. They are compared exactly, so "Tab" is
// refused, unlike the method and encoding names, which are lowered first.
constexpr TLayoutName LayoutNames[] = {{"blanks", TableText01::BlanksItem},
                                       {"tab", TableText01::TabItem},
                                       {"semicolon", TableText01::SemicolonItem},
                                       {"lines", TableText01::ParagraphItem}};
const QString CharLayoutPrefix = QStringLiteral("char:");

// In --plot and --title this text is replaced by the base name of the file being handled, through
// PlotPathOf.
const QString NameField = QStringLiteral("{name}");
constexpr int PlotDpi = 300;

// After the table of words, "char:" must be followed by exactly one QChar: "char:;" has 6
// characters against a prefix of 5 and gives the separator ";", while "char:" and "char:ab" are
// refused. A character outside the basic plane takes two QChars and is refused too. The layout is
// left unchanged when the result is false.
bool ParseLayout(const QString& text, TableText01::TImportLayout& layout) {
    for (const TLayoutName& name : LayoutNames) {
        if (text == QLatin1String(name.Name)) {
            layout.Item = name.Item;
            return true;
        }
    }
    if (text.startsWith(CharLayoutPrefix) && text.size() == CharLayoutPrefix.size() + 1) {
        layout.Item = TableText01::OtherItem;
        layout.SeparatorText = text.right(1);
        return true;
    }
    return false;
}

// Columns count from 1. The output is written even when the text is refused (toInt gives 0 for
// text that is no number), so the caller must drop the value when this returns false.
bool ParseColumn(const QString& text, int& column) {
    bool ok = false;
    column = text.toInt(&ok);
    return ok && column >= 1 && column <= TableText01::MaxColumn;
}

// "16x10" (or 16×10, 16X10; a decimal point or comma): a figure's width and height in
// centimetres.
bool ParseFigureSize(const QString& text, QSizeF& size) {
    // The three spellings of the sign are brought to "x" before the split, so "16X10" gives the
    // parts "16" and "10". "16" gives one part and "16x10x2" three, and both are refused.
    QString spelled = text;
    spelled.replace(QChar(0x00D7), QLatin1Char('x')).replace(QLatin1Char('X'), QLatin1Char('x'));
    const QStringList parts = spelled.split(QLatin1Char('x'));
    if (parts.size() != 2) return false;
    double sides[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        // The range test is written as a negated "inside" so that a NaN is refused as well: both
        // comparisons with it are false. The caller's size is set only after both sides have
        // passed.
        if (!Common::FileTextToNumber(parts[i], sides[i]) ||
            !(sides[i] >= Platform::SmallestFigure && sides[i] <= Platform::LargestFigure)) {
            return false;
        }
    }
    size = QSizeF(sides[0], sides[1]);
    return true;
}

// The formats of a table of results: --format csv, latex, markdown.
std::optional<TFormat> TableFormatOf(const QString& name) {
    // "text" and "json" are not found here: the parser handles them itself, because they are also
    // allowed with --explore while these three are not.
    if (name == QLatin1String("csv")) return TFormat::Csv;
    if (name == QLatin1String("latex")) return TFormat::Latex;
    if (name == QLatin1String("markdown")) return TFormat::Markdown;
    return std::nullopt;
}

// A sigma column of 0 means that none was named, which cannot clash with a real column since those
// start at 1. "1,2" gives X = 1, Y = 2, sigma 0; "1,3,4" sets sigma to 4; "1,2," has an empty
// third part and is refused.
bool ParseColumns(const QString& text, TableText01::TImportLayout& layout) {
    const QStringList parts = text.split(QLatin1Char(','));
    layout.ColumnSigma = 0;
    return (parts.size() == 2 || parts.size() == 3) && ParseColumn(parts[0], layout.ColumnX) &&
           ParseColumn(parts[1], layout.ColumnY) &&
           (parts.size() == 2 || ParseColumn(parts[2], layout.ColumnSigma));
}

// ---------------------------------------------------------------------------------------------
// Reading a file

// Standard input as the import reads a file: lines in the encoding given, to its end, a
// byte-order mark removed.
QStringList StandardInputLines(Platform::TTextEncoding encoding, QString& encodingNote) {
    // The size limit is passed on because the length of a stream is not known before it ends. The
    // encoding note is formed from the whole reading, while the byte-order mark is removed from
    // the list of lines that is returned.
    const Platform::TTextLines found =
        Platform::ReadStandardInputLines(Platform::MaxTextFileSize, encoding);
    encodingNote = ImportDialog01::EncodingNote(found);
    QStringList lines = found.Lines;
    TableText01::RemoveByteOrderMark(lines);
    return lines;
}

// True for a .tf1 table in either letter case and for a project file; the rest, "-" included, is
// read as an import. As both kinds give true, ReadTable has to ask for a project first.
bool IsTableFile(const QString& file) {
    return file.endsWith(QLatin1String(".tf1"), Qt::CaseInsensitive) ||
           ProjectFile01::IsProjectFile(file);
}

// One file's reading and its run, with everything found written into the report. It keeps
// references to the command and the report, so both must outlive it. RunCommand makes two of them
// for a file: one with the command as typed, to read the table, and one with the command merged
// with the project's choices, to run the method.
class TFileRun {
public:
    TFileRun(const TBatchCommand& command, TFileReport& report)
        : command_(command), report_(report) {}

    // The table of the file, as "Загрузить" or "Импортировать" reads it; false when it gives
    // none.
    bool ReadTable(std::vector<Common::TPointXY>& table) {
        // This is also true for a project, so the branches below test project before tf1; in the
        // other order a project would be read as lines of a .tf1 table. The opening line goes to
        // the journal before the reading, so a file that cannot be read still has a complete
        // block.
        const bool tf1 = IsTableFile(report_.Path);
        Add(TJournalLineKind::Head, tf1 ? TableText01::LoadHeadText(report_.File)
                                        : TableText01::ImportHeadText(report_.File));
        Platform::TTextLines lines;
        QByteArray bytes;
        QString encoding;
        const bool project = ProjectFile01::IsProjectFile(report_.Path);
        try {
            if (project) {
                bytes = Platform::ReadFileBytes(report_.Path);
            } else if (tf1) {
                lines = Platform::ReadTextLines(report_.Path, TableText01::MaxTF1LineLength);
            } else if (report_.Path == QLatin1String("-")) {
                lines.Lines = StandardInputLines(command_.Encoding, encoding);
            } else {
                lines.Lines =
                    ImportDialog01::ReadImportLines(report_.Path, command_.Encoding, &encoding);
            }
        } catch (const Common::EFault& fault) {
            Add(TJournalLineKind::End,
                tf1 ? TableText01::LoadRefusedText : TableText01::ImportFailedText);
            // A reading that fails after Ctrl+C counts as the interruption and not as a file that
            // could not be read, so the exit status tells a script which of the two happened.
            Fail(Interrupted.load() ? StatusInterrupted : StatusNoInput, fault.Message());
            return false;
        }
        // The three readers below fill the same results: whether there is a table, whether it
        // differs from what the file holds, and the journal block. A project never sets altered:
        // it is taken as a whole or refused.
        bool taken = false;
        bool altered = false;
        Common::TJournalLines block;
        if (project) {
            ProjectFile01::TProjectReading reading = ProjectFile01::ReadProject(bytes);
            block = ProjectFile01::LoadLines(reading);
            // This puts the reason on standard error without raising the status; the status comes
            // from the common refusal further down.
            if (!reading.Project) Note(QStringLiteral("ошибка: ") + reading.Refusal);
            taken = reading.Project.has_value();
            if (taken) {
                ProjectFile01::TProject& read = *reading.Project;
                table = std::move(read.Points);
                report_.Sigmas = std::move(read.Sigmas);
                report_.ProjectExcluded = std::move(read.Excluded);
                report_.ProjectFit = read.Fit;
                report_.Description = read.Description;
            }
        } else if (tf1) {
            TableText01::TTF1Reading reading =
                TableText01::ReadTF1(lines.Lines, lines.WholeLengths);
            // The journal block and the test for completeness are taken while the reading is still
            // whole, because its points are moved out a few lines later. The import branch keeps
            // the same order.
            block = TableText01::LoadLines(reading);
            taken = reading.Taken;
            altered = taken && !reading.Whole();
            table = std::move(reading.Points);
            report_.Description = reading.Description;
        } else {
            TableText01::TImportReading reading =
                TableText01::ReadImport(lines.Lines, command_.Layout);
            // The encoding note must be in the reading before the block is formed, as ImportLines
            // has no other source for it.
            reading.Encoding = encoding;
            block = TableText01::ImportLines(command_.Layout, reading);
            taken = reading.Taken();
            altered = taken && reading.Skipped > 0;
            table = std::move(reading.Points);
            report_.Sigmas = std::move(reading.Sigmas);
            report_.Description = ImportDialog01::ImportedTableDescription;
        }
        // Appended before the refusal below, so that the journal of a refused file still holds the
        // reader's own findings.
        Append(block);
        if (!taken) {
            Fail(StatusNoTable, QStringLiteral("файл не дает таблицы."));
            return false;
        }
        report_.Points = table.size();
        // False for an import, whose description is the generic text set above. DescriptionOf then
        // gives null in the JSON instead of presenting that text as the file's own.
        report_.HasDescription = tf1;
        // A table whose values were read as 0 or whose lines were skipped is not the file's: a
        // script that only looks at the exit status must learn of it. Each finding, then the
        // block's closing line.
        if (altered) {
            const QString layout = tf1 ? QString() : TableText01::LayoutText(command_.Layout);
            // The closing line raises the status to StatusAltered and the other lines are only
            // noted. The line that repeats the chosen layout is passed over, since it is not a
            // finding. The method still returns true: the run goes on with the altered table, and
            // the raised status remains in the report.
            for (const Common::TJournalLine& line : block) {
                if (line.Kind == TJournalLineKind::End) {
                    Fail(StatusAltered, line.Text);
                } else if (line.Text != layout) {
                    Note(line.Text);
                }
            }
        }
        return true;
    }

    // The run of the method on the table, as "Аппроксимировать" makes it, the table sorted
    // first with --sort; an index the window would lower is lowered, and the run goes on with
    // it.
    void RunMethod(std::vector<Common::TPointXY>& table) {
        // Has to come before OutOfOrder, which with --sort reorders the table in place; after that
        // the order of the points in the file can no longer be seen from the table.
        const std::vector<std::size_t> numbers = FileNumbers(command_, table);
        AproxRun01::TRunRequest request;
        // Must precede the selection and the sigmas below: the sort moves the points and
        // report_.Sigmas together, and what follows matches the two by position.
        request.Unsorted = OutOfOrder(command_, table, report_);
        const std::optional<FitPoints01::TFitSelection> selection =
            SelectFit(command_, table, numbers, report_);
        // Leaves before Ran is set, so the outputs show a file without a run.
        if (!selection) return;
        request.Table = selection->Points;
        // The request holds just the points that take part in the fit, so the sigmas and the point
        // numbers are cut down by the same selection; a list of the full table's length would pair
        // values with the wrong points.
        request.Sigma = FitPoints01::SigmasInFit(report_.Sigmas, *selection, table.size());
        request.Numbers = FitPoints01::NumbersInFit(*selection, table.size(), &numbers);
        // Dereferenced without a test: MethodRow must be a valid catalogue row here, as
        // ParseBatchCommandLine sets it.
        request.Method = *AproxMethods01::MethodAt(command_.MethodRow);
        request.Index = command_.Index;
        request.Options = command_.Options;
        AproxRun01::TRunHooks hooks;
        // A lowered index is a warning: Note leaves the status as it is, so such a run can still
        // end as completed.
        hooks.GoOnLowered = [this](const AproxRun01::TPreparation& lowering) {
            Note(QStringLiteral("предупреждение: ") + OneLine(lowering.BoxText) +
                 QStringLiteral(" Индекс понижен до %1.").arg(lowering.Index));
        };
        // The computation, stopped by Ctrl+C; with its progress on standard error at most once
        // a second while that is a terminal.
        hooks.Watch = [this](Workers01::TRunControl& control, const std::function<void()>& work) {
            ComputeUnderControl(report_.File, control, work);
        };
        AproxRun01::TRunResult result;
        try {
            result = AproxRun01::Run(request, hooks);
        } catch (...) {
            // A fault of the computation ends the run after its head, as in the window.
            Add(TJournalLineKind::Head, AproxRun01::HeadText(request.Method));
            Fail(StatusFailed, FaultText(std::current_exception()));
            return;
        }
        // From here on only a prepared run continues. The other outcomes leave with a failure and
        // without setting Ran, because no computation took place.
        switch (result.Preparation.Step) {
            case TPreparationStep::Ready:
                break;
            case TPreparationStep::Unsorted:
                Fail(StatusFailed, UnsortedText(AproxRun01::SortQuestionText));
                return;
            case TPreparationStep::Refused:
                Fail(StatusFailed, QStringLiteral("ошибка: ") + OneLine(result.Preparation.BoxText));
                return;
            default:
                Fail(StatusFailed, QStringLiteral("аппроксимация не выполнена."));
                return;
        }
        report_.Run = std::move(result);
        if (report_.Run.HasSeries) {
            // The run saw just the selected points; this step gives it the whole table again and
            // yields the points left out. They are then put in order of their point numbers.
            report_.Excluded = FitPoints01::CompleteRun(report_.Run, table, *selection, &numbers);
            std::sort(report_.Excluded.begin(), report_.Excluded.end(),
                      [](const auto& a, const auto& b) { return a.Point < b.Point; });
        }
        // Means that the computation was entered, not that it succeeded: it is also set for a
        // stopped or faulted run. Code that needs coefficients has to test HasSeries as well.
        report_.Ran = true;
        const AproxRun01::TRunResult& run = report_.Run;
        Append(run.Journal);
        Append(run.FitJournal);
        for (const Common::TJournalLine& line : run.Journal) {
            if (line.Kind == TJournalLineKind::Error)
                Note(QStringLiteral("ошибка: ") + OneLine(line.Text));
        }
        // The order of the tests matters, as a stopped or faulted run is also one that did not
        // complete: tested later, an interruption would be reported as a plain failure. Few digits
        // come last, since that remark applies to a run that did complete and whose results are
        // published all the same.
        if (run.Stopped) {
            Fail(StatusInterrupted, QStringLiteral("аппроксимация прервана."));
        } else if (run.Fault) {
            Fail(StatusFailed, FaultText(run.Fault));
        } else if (run.HasSeries && !run.Completed) {
            Fail(StatusFailed, QStringLiteral("аппроксимация завершена с ошибками: коэффициенты "
                                              "ряда не сохраняют ни одной значащей цифры."));
        } else if (!run.Completed) {
            Fail(StatusFailed, QStringLiteral("аппроксимация завершена с ошибками."));
        } else if (FewDigits(run)) {
            Fail(StatusFewDigits,
                 QStringLiteral("коэффициенты ряда сохраняют около %1 значащих цифр.")
                     .arg(run.Outcome.Accuracy.Digits));
        }
    }

    // The qualified name is needed: inside the class a plain Fail would find this method and not
    // the function of the namespace that does the work.
    void Fail(int status, const QString& message) { Batch01::Fail(report_, status, message); }
    void Note(const QString& message) { Batch01::Note(report_, message); }

private:
    void Add(TJournalLineKind kind, const QString& text) {
        report_.Journal.push_back({kind, text});
    }
    void Append(const Common::TJournalLines& lines) {
        report_.Journal.insert(report_.Journal.end(), lines.begin(), lines.end());
    }

    // Applies to an assessed least-squares run with at least 1 digit but fewer than TrustedDigits.
    // A Fourier series or a result that was not assessed gives false, so no status is raised for
    // lack of a figure.
    static bool FewDigits(const AproxRun01::TRunResult& run) {
        const AproxAccuracy01::TAproxAccuracy& accuracy = run.Outcome.Accuracy;
        return AproxMethods01::IsLeastSquares(run.Method) && accuracy.Assessed() &&
               accuracy.Digits >= 1 && accuracy.Digits < AproxRun01::TrustedDigits;
    }

    // Rethrows the stored exception to find out its type, so the pointer must not be null; both
    // callers hold a real one, from a catch block or from a Fault they have tested. Known faults
    // keep their own text, and lack of memory has one of its own.
    static QString FaultText(const std::exception_ptr& fault) {
        try {
            std::rethrow_exception(fault);
        } catch (const Common::EFault& known) {
            return known.Message();
        } catch (const std::bad_alloc&) {
            return QStringLiteral("Недостаточно памяти для выполнения операции.");
        } catch (...) {
            return QStringLiteral("Аппроксимация прервана сбоем.");
        }
    }

    const TBatchCommand& command_;
    TFileReport& report_;
};

// ---------------------------------------------------------------------------------------------
// The series page, drawn off screen as the window draws it.

// The window's series plot is laid out on a panel of this size.
constexpr int SeriesPanelWidth = 763;
constexpr int SeriesPanelHeight = 449;

// Holds the panels the plots live on. The plots themselves are kept by ShowGraph01, and this
// object brackets their life, so one page may exist at a time, and it needs a running QApplication
// because it creates widgets. One page serves all files of a command.
class TSeriesPage {
public:
    TSeriesPage() {
        for (auto& panel : panels_) {
            panel = std::make_unique<QWidget>();
            panel->setFixedSize(SeriesPanelWidth, SeriesPanelHeight);
        }
        ShowGraph01::CreateGraphs(panels_[0].get(), panels_[1].get(), panels_[2].get());
        // There are no controls of a window here, so all seven are passed as null.
        ShowGraph01::InitGraphControls(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr);
    }
    // The body of a destructor runs before the members are destroyed, so the plots are freed while
    // their panels still exist.
    ~TSeriesPage() { ShowGraph01::FreeGraphs(); }
    TSeriesPage(const TSeriesPage&) = delete;
    TSeriesPage& operator=(const TSeriesPage&) = delete;

    // The table's points and the run's series on a fresh plot, in the plain layout or as a
    // figure for a report, saved in the format of the file's extension. A file that cannot be
    // written raises Common::EFault. The points left out of the fit (leftOut non-zero) are
    // drawn hollow, and the fit range is marked. The points with a sigma carry their error
    // bars.
    void Save(const std::vector<Common::TPointXY>& table, const AproxRun01::TRunResult& run,
              const GraphXYv02::TReportLayout& layout, const QString& path, QSizeF size,
              const std::vector<char>& leftOut, const FitPoints01::TFitRange& range,
              const PointSigma01::TSigmas& sigmas) {
        // The page is reused from file to file; without this the points and the curve of the
        // previous file would stay on the new picture.
        ShowGraph01::ClearAllGraphs();
        ShowGraph01::UseReportLayout(u'F', layout);
        // The flags are handed over as a bare pointer with one entry for each point. They are
        // passed only when their number equals that of the points, otherwise the plot gets null
        // and marks none as left out.
        ShowGraph01::ShowTabFun(table.data(), static_cast<int>(table.size()),
                                leftOut.size() == table.size() ? leftOut.data() : nullptr,
                                &sigmas);
        const std::vector<Common::TPointXY>& curve = run.Outcome.Curve;
        QStringList equation;
        if (layout.Equation && AproxMethods01::IsLeastSquares(run.Method)) {
            // A run that did not complete has no fit report to rely on; the equation is then
            // formed from the coefficients alone, with null in place of their errors.
            const FitReport01::TFitReport* fit =
                run.Completed && run.Outcome.Fit ? &*run.Outcome.Fit : nullptr;
            equation = SeriesEquation01::LegendEquation(
                AproxMethods01::FuncTypeOf(run.Method), run.Outcome.LeastSquares.Coeffs,
                fit != nullptr ? &fit->Coefficients : nullptr, Common::DecimalSeparator());
        }
        ShowGraph01::ShowAproxCurve(curve.data(), static_cast<int>(curve.size()),
                                    AproxRun01::RunLegend(run), equation);
        ShowGraph01::ShowFitRange(range.From, range.To);
        // The format is dereferenced untested because the parser has already checked the pattern,
        // and filling in {name} leaves the extension at its end.
        ShowGraph01::SaveGraphAs(u'F', path, *ShowGraph01::PictureFormatOfName(path), PlotDpi,
                                 size);
    }

private:
    std::unique_ptr<QWidget> panels_[3];
};

// Only the last extension is dropped: "data/run.1.tf1" with the pattern "plots/{name}.svg" gives
// "plots/run.1.svg". Standard input has no name and counts as "stdin". A pattern without {name}
// comes back unchanged, which is why several files need the field.
QString PlotPathOf(const QString& pattern, const QString& file) {
    const QString name =
        file == QLatin1String("-") ? QStringLiteral("stdin") : QFileInfo(file).completeBaseName();
    return QString(pattern).replace(NameField, name);
}

// One text for every name of one file: through links, with "." and ".." resolved, for a file
// that exists and for one that is still to be written (in a folder that exists).
QString FileKey(const QString& path) {
    // A canonical path exists only for a file that exists, so for a picture still to be written
    // the folder is resolved and the name appended. In an existing folder "out", "out/a.png" and
    // "out/../out/a.png" thus get one key. When the folder is missing too, the absolute path
    // serves as it is.
    const QFileInfo info(path);
    if (info.exists()) return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

// Why the pictures of the files would overwrite each other or an input; empty when none does.
// The same file named twice gives the same picture twice, which loses nothing.
QString PlotPathClash(const QString& pattern, const QStringList& files) {
    // Keyed by FileKey, so two spellings of one picture meet in one entry; the value remembers the
    // file that claimed it first.
    std::map<QString, std::pair<QString, QString>> pictures;  // picture -> input, its key
    for (const QString& file : files) {
        const QString picture = PlotPathOf(pattern, file);
        const QString input = file == QLatin1String("-") ? file : FileKey(file);
        // The first file claims the picture, and a later one clashes if its input differs: with
        // "{name}.png", "a/t.txt" and "b/t.txt" both want "t.png". "a/t.txt" and "./a/t.txt" have
        // the same key and pass.
        const auto [at, added] = pictures.try_emplace(FileKey(picture), file, input);
        if (!added && at->second.second != input) {
            return QStringLiteral("файлы %1 и %2 дают один рисунок %3")
                .arg(Platform::ShownName(at->second.first), Platform::ShownName(file),
                     Platform::ShownName(picture));
        }
    }
    // A second pass, because a picture may hit an input that stands later in the list. With
    // "p_{name}.png" and the files "a.txt" and "p_a.png" the pictures differ from each other, yet
    // the first one would replace the second input. Standard input is no file and cannot be
    // overwritten.
    for (const QString& file : files) {
        if (file == QLatin1String("-")) continue;
        const auto at = pictures.find(FileKey(file));
        if (at != pictures.end()) {
            return QStringLiteral("рисунок для %1 заменил бы входной файл %2")
                .arg(Platform::ShownName(at->second.first), Platform::ShownName(file));
        }
    }
    return QString();
}

// The title of a report figure: --title with {name} standing for the file's base name; without
// it the table's description, or the file's base name for a table without one of its own (an
// import's description is the generic one).
QString FigureTitleOf(const TBatchCommand& command, const TFileReport& report) {
    // {name} is filled in by the same function that forms the picture's path, so a title and a
    // file name agree, also in "stdin" for standard input. The description is trimmed just for the
    // tests and is returned as it was read.
    if (!command.FigureTitle.isEmpty()) return PlotPathOf(command.FigureTitle, report.File);
    const QString description = Common::TrimText(report.Description);
    if (description.isEmpty() || description == ImportDialog01::ImportedTableDescription) {
        return PlotPathOf(NameField, report.File);
    }
    return report.Description;
}

// ---------------------------------------------------------------------------------------------
// JSON

QJsonValue StatisticsOf(const AproxRun01::TRunResult& run) {
    // Null covers both a run without a series and a series whose statistics were not computed.
    // Inside the object the relative error has a null of its own, for a table without an area to
    // divide by.
    if (!run.HasSeries || !run.Outcome.Statistics) return QJsonValue::Null;
    const Common::TAproxStat& stat = run.Outcome.Statistics->Stat;
    return QJsonObject{
        {QStringLiteral("max_error"), stat.MaxAbsError},
        {QStringLiteral("min_error"), stat.MinAbsError},
        {QStringLiteral("area_table"), stat.TabFunArea},
        {QStringLiteral("area_series"), stat.AproxArea},
        {QStringLiteral("area_error"), stat.ErrorArea},
        {QStringLiteral("relative_error_percent"), run.Outcome.Statistics->RelativErrorKnown
                                                       ? QJsonValue(stat.RelativError)
                                                       : QJsonValue(QJsonValue::Null)},
    };
}

// A figure of the fit report; null where it does not exist.
QJsonValue FigureOf(const FitReport01::TFigure& figure) {
    return figure.Defined() ? QJsonValue(figure.Value) : QJsonValue(QJsonValue::Null);
}

using ProjectFile01::WeightsName;

// How the sigma are read: "absolute" or "scaled" with sigma weights, null otherwise.
QJsonValue SigmaScaleOf(const AproxRun01::TRunOptions& options) {
    if (options.Weights != LeastSquares01::TWeights::Sigma) return QJsonValue::Null;
    return ProjectFile01::SigmaScaleName(options.SigmaScale);
}

// The fit report's figures of a run with a series: for least squares all of them, for a
// Fourier series those that apply to it. Null where the run has no report (it did not
// complete).
void AddFitReport(const AproxRun01::TRunResult& run, QJsonObject& object) {
    const bool leastSquares = AproxMethods01::IsLeastSquares(run.Method);
    const FitReport01::TFitReport* report =
        run.Completed && run.Outcome.Fit ? &*run.Outcome.Fit : nullptr;
    // Inserts the key in either case, with null when there is no report, so a reader of the JSON
    // finds the same keys whether or not the run completed.
    const auto figure = [&](const char* name, const FitReport01::TFigure& value) {
        object.insert(QLatin1String(name), report != nullptr ? FigureOf(value)
                                                             : QJsonValue(QJsonValue::Null));
    };
    // An empty report to read from when the run has none, so the calls below need no test of their
    // own; its values never reach the output, because the lambda tests the pointer first.
    const FitReport01::TFitReport none;
    const FitReport01::TFitReport& r = report != nullptr ? *report : none;
    object.insert(QStringLiteral("dof"), report != nullptr
                                             ? QJsonValue(static_cast<qint64>(r.DegreesOfFreedom))
                                             : QJsonValue(QJsonValue::Null));
    figure("residual_sd", r.Goodness.ResidualSd);
    figure("r2", r.Goodness.R2);
    figure("r2_adjusted", r.Goodness.R2Adjusted);
    figure("aic", r.Goodness.Aic);
    figure("bic", r.Goodness.Bic);
    if (!leastSquares) return;
    figure("chi2", r.Chi2);
    figure("chi2_reduced", r.Chi2Reduced);
    figure("chi2_p", r.Chi2P);
    if (report == nullptr) {
        // The same keys as at the end of the function, so that a run without a report does not
        // change the shape of the object.
        for (const char* name : {"standard_errors", "confidence_95", "correlation", "quoted"}) {
            object.insert(QLatin1String(name), QJsonValue::Null);
        }
        return;
    }
    QJsonArray errors;
    QJsonArray intervals;
    QJsonArray quoted;
    // The quoted text takes a decimal point whatever the locale, as the output is meant for
    // programs. The entries of the three arrays go in step with the coefficients: a missing error,
    // interval or text is a null in its place and is not left out, which would shift the ones
    // after it.
    for (const FitReport01::TCoefficient& c : r.Coefficients) {
        errors.append(FigureOf(c.StandardError));
        const QString text =
            AproxRun01::QuotedCoefficient(c, QLatin1Char('.'), Common::TPowerForm::Exponent);
        quoted.append(text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
        intervals.append(c.Lower.Defined() && c.Upper.Defined()
                             ? QJsonValue(QJsonArray{c.Lower.Value, c.Upper.Value})
                             : QJsonValue(QJsonValue::Null));
    }
    QJsonArray correlation;
    const std::size_t p = r.Coefficients.size();
    for (std::size_t j = 0; j < p; ++j) {
        QJsonArray row;
        // The matrix is stored row by row in one list of p * p values: with p = 3, row 1 and
        // column 2 are at 1 * 3 + 2 = 5.
        for (std::size_t k = 0; k < p; ++k) row.append(FigureOf(r.Correlation[j * p + k]));
        correlation.append(row);
    }
    object.insert(QStringLiteral("standard_errors"), errors);
    object.insert(QStringLiteral("confidence_95"), intervals);
    object.insert(QStringLiteral("correlation"), correlation);
    object.insert(QStringLiteral("quoted"), quoted);
}

// The shape depends on the method: plain numbers for least squares, objects with four values for
// each term of a Fourier series. The method is read from the run, so the caller must have checked
// that there was one.
QJsonValue CoefficientsOf(const AproxRun01::TRunResult& run) {
    if (!run.HasSeries) return QJsonValue::Null;
    QJsonArray coefficients;
    if (AproxMethods01::IsLeastSquares(run.Method)) {
        for (const double a : run.Outcome.LeastSquares.Coeffs) coefficients.append(a);
    } else {
        for (const Common::TFourierTerm& term : run.Outcome.Fourier.Terms) {
            coefficients.append(QJsonObject{{QStringLiteral("a"), term.An},
                                            {QStringLiteral("b"), term.Bn},
                                            {QStringLiteral("amplitude"), term.Cn},
                                            {QStringLiteral("phase"), term.Pn}});
        }
    }
    return coefficients;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

QString OneLine(const QString& text) {
    // Joins the trimmed lines with single blanks and drops the empty ones: "a", an empty line and
    // "  b " become "a b". Box texts of several lines thus fit a message of one line.
    QStringList parts;
    for (const QString& line : Common::TextLines(text)) {
        const QString part = line.trimmed();
        if (!part.isEmpty()) parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

// The same text goes to the report, from where the JSON takes it, and to standard error. The
// status is not touched; a finding that should show in the exit status has to go through Fail.
void Note(TFileReport& report, const QString& message) {
    report.Messages.append(OneLine(message));
    Print(stderr, QStringLiteral("tablix: ") + report.File + QStringLiteral(": ") +
                      report.Messages.last() + QLatin1Char('\n'));
}

QJsonValue DescriptionOf(const TFileReport& report) {
    return report.HasDescription ? QJsonValue(report.Description) : QJsonValue(QJsonValue::Null);
}

// Keeps the larger of the two statuses, so the numeric order of the status values is their order
// of weight, and a later, lesser finding cannot hide an earlier one.
void Fail(TFileReport& report, int status, const QString& message) {
    report.Status = std::max(report.Status, status);
    Note(report, message);
}

// True means that the table is still not in ascending order. With --sort the sigmas are reordered
// together with the points, otherwise each would end up at a neighbour's point. The notice is
// written whether or not the sort moved anything.
bool OutOfOrder(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
                TFileReport& report) {
    if (command.Sort) {
        TableText01::SortByX(table, report.Sigmas);
        report.Journal.push_back({TJournalLineKind::Notice, TableText01::SortedNoticeText});
    }
    return !TableText01::IsAscending(table);
}

// An option typed by the user comes first, then the project's choice, then the default already in
// the command. It needs the report as ReadTable left it; a file that is no project gets the
// command back unchanged. The result is a copy, so one project's choices do not carry over to the
// next file.
TBatchCommand CommandForFile(const TBatchCommand& command, const TFileReport& report) {
    TBatchCommand chosen = command;
    if (!report.ProjectFit) return chosen;
    const ProjectFile01::TProjectFit& fit = *report.ProjectFit;
    if (!command.Given.Weights && fit.Weights) chosen.Options.Weights = *fit.Weights;
    if (!command.Given.Solution && fit.Solution) chosen.Options.Solution = *fit.Solution;
    if (!command.Given.SigmaScale && fit.SigmaScale) chosen.Options.SigmaScale = *fit.SigmaScale;
    // Taken without a further test, unlike the three choices above: a project that sets no range
    // replaces the command's range with its own all the same.
    if (!command.Given.Range) chosen.Range = fit.Range;
    // The project keeps one flag for each point, the command a list of number ranges counted from
    // 0. The flags 0, 1, 1, 0 become the ranges 1 to 1 and 2 to 2.
    if (!command.Given.Exclude) {
        chosen.Exclude.clear();
        for (std::size_t i = 0; i < report.ProjectExcluded.size(); ++i) {
            if (report.ProjectExcluded[i] != 0) {
                chosen.Exclude.emplace_back(static_cast<int>(i), static_cast<int>(i));
            }
        }
    }
    return chosen;
}

QString UnsortedText(const QString& question) {
    // The window asks whether to sort; its default answer is Нет.
    return QStringLiteral("вопрос: ") + question +
           QStringLiteral(" Ответ: Нет (параметр --sort сортирует таблицу)");
}

void ComputeUnderControl(const QString& file, Workers01::TRunControl& control,
                         const std::function<void()>& work) {
    // Registered for both ways of computing below, so that Ctrl+C reaches the work whether it runs
    // in this thread or in another.
    const TCurrentRun current(control);
    // Without a terminal to show progress on, the work needs no thread of its own: many small
    // runs then cost no hand-over between threads each.
    if (isatty(STDERR_FILENO) == 0) return work();
    // The policy is named because a deferred task would not start until get, and wait_for would
    // then never report it as ready. The loop wakes once a second, so work that takes less prints
    // no progress.
    std::future<void> running = std::async(std::launch::async, work);
    while (running.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        // The lower bound of 1 prevents a division by zero while the total is not set yet. 30
        // steps done of 120 give 3000 / 120 = 25.
        Print(stderr, QStringLiteral("tablix: %1: выполнено %2 %\n")
                          .arg(file)
                          .arg(control.Done() * 100 / std::max<std::int64_t>(control.Total(), 1)));
    }
    // Also passes on an exception thrown by the work, so the caller meets it here just as it would
    // without the extra thread.
    running.get();
}

// Looks at the raw arguments, before the parser, so it can also decide whether this is a batch
// command at all. It stops at "--", after which "--run" would be the name of a file. The first of
// the two verbs found decides.
TVerb VerbOf(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--")) break;
        if (argument == QLatin1String("--run")) return TVerb::Run;
        if (argument == QLatin1String("--explore")) return TVerb::Explore;
    }
    return TVerb::None;
}

bool IsBatchCommandLine(const QStringList& arguments) {
    return VerbOf(arguments) != TVerb::None;
}

QString UsageLine(TVerb verb) {
    if (verb == TVerb::Explore) {
        return QStringLiteral(
            "Использование: tablix --explore x|1/x|exp|ln|fourier [--max ИНДЕКС] [--tolerance "
            "E] [--layout blanks|tab|semicolon|lines|char:C] [--columns X,Y[,S]] [--encoding "
            "auto|utf-8|cp1251] [--sort] [--exclude СПИСОК] [--range A:B] [--weights "
            "ends|equal|sigma] [--sigma absolute|scaled] [--solve normal|accurate] [--format "
            "text|json] ФАЙЛ...\n");
    }
    return QStringLiteral(
        "Использование: tablix --run x|1/x|exp|ln|fourier ИНДЕКС [--layout blanks|tab|"
        "semicolon|lines|char:C] [--columns X,Y[,S]] [--encoding auto|utf-8|cp1251] [--sort] "
        "[--exclude СПИСОК] [--range A:B] [--weights ends|equal|sigma] [--sigma "
        "absolute|scaled] [--solve normal|accurate] [--format text|json|csv|latex|markdown] "
        "[--derive ИМЯ=ВЫРАЖЕНИЕ] [--plot ПУТЬ [--size ШxВ] [--figure plain|report [--legend "
        "name|equation]] [--title ТЕКСТ] [--xlabel ТЕКСТ] [--ylabel ТЕКСТ]] ФАЙЛ...\n");
}

// Checks proceed in a fixed order and end at the first fault, with Error set and the fields after
// it at their defaults. The caller has to look at Help and Version, then at Error, before it uses
// anything else. No file is read here, though the clash test looks up paths in the file system.
TBatchCommand ParseBatchCommandLine(const QStringList& arguments) {
    TBatchCommand command;
    QCommandLineParser parser;
    // With this mode "-help" is one option and not a row of single letters. It also makes "-5" an
    // option named "5", which is why a negative index is recognised among the unknown options
    // below.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption run(QStringLiteral("run"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    // Here and below the default is given to the parser, so value() returns it when the option is
    // absent and it passes the same checks as typed text. isSet() stays false for it, which the
    // Given flags rely on.
    const QCommandLineOption format(QStringLiteral("format"), QString(), QStringLiteral("format"),
                                    QStringLiteral("text"));
    const QCommandLineOption layout(QStringLiteral("layout"), QString(), QStringLiteral("layout"),
                                    QStringLiteral("blanks"));
    const QCommandLineOption columns(QStringLiteral("columns"), QString(),
                                     QStringLiteral("columns"), QStringLiteral("1,2"));
    const QCommandLineOption plot(QStringLiteral("plot"), QString(), QStringLiteral("path"));
    const QCommandLineOption sort(QStringLiteral("sort"));
    const QCommandLineOption figure(QStringLiteral("figure"), QString(), QStringLiteral("layout"),
                                    QStringLiteral("plain"));
    const QCommandLineOption title(QStringLiteral("title"), QString(), QStringLiteral("text"));
    const QCommandLineOption xlabel(QStringLiteral("xlabel"), QString(), QStringLiteral("text"),
                                    QStringLiteral("X"));
    const QCommandLineOption ylabel(QStringLiteral("ylabel"), QString(), QStringLiteral("text"),
                                    QStringLiteral("Y"));
    const QCommandLineOption weights(QStringLiteral("weights"), QString(),
                                     QStringLiteral("weights"), QStringLiteral("ends"));
    const QCommandLineOption solve(QStringLiteral("solve"), QString(), QStringLiteral("solution"),
                                   QStringLiteral("normal"));
    const QCommandLineOption sigmaScale(QStringLiteral("sigma"), QString(), QStringLiteral("scale"),
                                        QStringLiteral("absolute"));
    const QCommandLineOption explore(QStringLiteral("explore"));
    const QCommandLineOption max(QStringLiteral("max"), QString(), QStringLiteral("index"));
    const QCommandLineOption exclude(QStringLiteral("exclude"), QString(), QStringLiteral("list"));
    const QCommandLineOption fitRange(QStringLiteral("range"), QString(), QStringLiteral("A:B"));
    const QCommandLineOption tolerance(QStringLiteral("tolerance"), QString(),
                                       QStringLiteral("error"));
    const QCommandLineOption encoding(QStringLiteral("encoding"), QString(),
                                      QStringLiteral("encoding"), QStringLiteral("auto"));
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("size"));
    const QCommandLineOption derive(QStringLiteral("derive"), QString(),
                                    QStringLiteral("name=expression"));
    const QCommandLineOption legend(QStringLiteral("legend"), QString(), QStringLiteral("legend"),
                                    QStringLiteral("name"));
    parser.addOptions({run, help, version, format, layout, columns, plot, sort, figure, title,
                       xlabel, ylabel, weights, solve});
    parser.addOptions({explore, max, tolerance, encoding, size, derive, legend, exclude,
                       fitRange, sigmaScale});
    // The program's name first, as the parser expects.
    if (!parser.parse(QStringList{QStringLiteral("tablix")} + arguments)) {
        // An empty list means that the options are known and the fault lies in a value, so the
        // parser's own message must be taken apart.
        const QStringList unknown = parser.unknownOptionNames();
        if (unknown.isEmpty()) {
            // A value missing after an option that takes one, or given to one that takes none.
            const QString text = parser.errorText();
            // The option is cut out between the first and the last quote: "Missing value after
            // '--format'." gives "--format". Run parses before it creates an application object,
            // so no translator can have changed the English wording that the test for "Missing"
            // needs.
            const qsizetype quote = text.indexOf(QLatin1Char('\''));
            const QString option =
                text.mid(quote + 1, text.lastIndexOf(QLatin1Char('\'')) - quote - 1);
            command.Error = text.startsWith(QLatin1String("Missing"))
                                ? QStringLiteral("нет значения у параметра ") + option
                                : QStringLiteral("параметр ") + option +
                                      QStringLiteral(" не принимает значения");
        } else if (bool number = false; unknown[0].toInt(&number), number) {
            // A negative index reads as an option.
            command.Error =
                QStringLiteral("индекс ряда должен быть целым числом не меньше 1: -") + unknown[0];
        } else {
            // Restores the dashes that the parser removed: one for a single letter, two for a
            // longer name.
            command.Error = QStringLiteral("неизвестный параметр ") +
                            (unknown[0].size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                            unknown[0];
        }
        return command;
    }
    command.Verb = VerbOf(arguments);
    command.Help = parser.isSet(help);
    command.Version = parser.isSet(version);
    // Leaves before the arguments are counted, so that "--run --help" shows the help and does not
    // complain about a missing method.
    if (command.Help || command.Version) return command;

    // What remains after the options: method, index and files for --run, method and files for
    // --explore. Hence the minimum of 3 in one case and 2 in the other.
    const QStringList given = parser.positionalArguments();
    const bool exploring = command.Verb == TVerb::Explore;
    if (exploring && parser.isSet(run)) {
        command.Error = QStringLiteral("--run и --explore не задаются вместе");
        return command;
    }
    if (exploring && given.size() < 2) {
        command.Error = QStringLiteral("после --explore нужны метод и хотя бы один файл");
        return command;
    }
    if (!exploring && given.size() < 3) {
        command.Error = QStringLiteral("после --run нужны метод, индекс и хотя бы один файл");
        return command;
    }
    // The options of the other verb.
    for (const QCommandLineOption* option :
         exploring ? std::vector<const QCommandLineOption*>{&plot, &figure, &title, &xlabel,
                                                            &ylabel, &size, &derive, &legend}
                   : std::vector<const QCommandLineOption*>{&max, &tolerance}) {
        // An option of the other verb is refused rather than ignored, so the user learns that it
        // would have had no effect.
        if (parser.isSet(*option)) {
            command.Error = QStringLiteral("параметр --") + option->names().constFirst() +
                            QStringLiteral(" не используется с ") +
                            (exploring ? QStringLiteral("--explore") : QStringLiteral("--run"));
            return command;
        }
    }
    command.MethodName = given[0].toLower();
    const auto& methods = AproxMethods01::Catalogue();
    const auto method = std::find_if(methods.begin(), methods.end(), [&](const auto& row) {
        return command.MethodName == QLatin1String(row.BatchName);
    });
    if (method == methods.end()) {
        command.Error = QStringLiteral("неизвестный метод ") + given[0];
        return command;
    }
    // The position in the catalogue is the method's identity from here on; MethodAt finds the
    // method again from it.
    command.MethodRow = static_cast<int>(method - methods.begin());
    if (exploring) {
        command.Files = given.mid(1);
        if (parser.isSet(max)) {
            bool whole = false;
            command.MaxIndex = parser.value(max).toInt(&whole);
            if (!whole || command.MaxIndex < 1) {
                command.Error =
                    QStringLiteral("наибольший индекс должен быть целым числом не меньше 1: ") +
                    parser.value(max);
                return command;
            }
        }
        // Both conditions are needed: a text can be read without fault and still yield no
        // tolerance, and an option that was typed has to give one.
        if (parser.isSet(tolerance) &&
            (!AproxExplore01::ReadTolerance(parser.value(tolerance), command.Tolerance) ||
             !command.Tolerance)) {
            command.Error = QStringLiteral("допустимая погрешность должна быть числом не "
                                           "меньше 0: ") +
                            parser.value(tolerance);
            return command;
        }
    } else {
        bool whole = false;
        command.Index = given[1].toInt(&whole);
        // toInt also fails for "3.5" and for a number too large for int, so both are refused here
        // together with 0.
        if (!whole || command.Index < 1) {
            command.Error =
                QStringLiteral("индекс ряда должен быть целым числом не меньше 1: ") + given[1];
            return command;
        }
        command.Files = given.mid(2);
    }

    const QString formatName = parser.value(format);
    if (formatName == QLatin1String("json")) {
        command.Format = TFormat::Json;
    } else if (const std::optional<TFormat> table = TableFormatOf(formatName)) {
        // With --explore there is no single table of results, so the three table formats are
        // refused; "text" and "json" serve both verbs.
        if (exploring) {
            command.Error = QStringLiteral("формат ") + formatName +
                            QStringLiteral(" не используется с --explore");
            return command;
        }
        command.Format = *table;
    } else if (formatName != QLatin1String("text")) {
        command.Error = QStringLiteral("неизвестный формат вывода ") + formatName;
        return command;
    }
    // --derive may be repeated, and the requests keep the order typed. Here the name is just split
    // from the expression; the quantities are worked out by DeriveQuantities after the run.
    for (const QString& given : parser.values(derive)) {
        TDerivedRequest request;
        if (!DerivedQuantity01::SplitNamed(given, request.Name, request.Expression)) {
            command.Error =
                QStringLiteral("производная величина задается как ИМЯ=ВЫРАЖЕНИЕ: ") + given;
            return command;
        }
        command.Derived.push_back(request);
    }
    if (!ParseLayout(parser.value(layout), command.Layout)) {
        command.Error = QStringLiteral("неизвестная разметка ") + parser.value(layout);
        return command;
    }
    if (!ParseColumns(parser.value(columns), command.Layout)) {
        command.Error = QStringLiteral("столбцы задаются как X,Y или X,Y,S (числа от 1 до %1): ")
                            .arg(TableText01::MaxColumn) +
                        parser.value(columns);
        return command;
    }
    const QString encodingName = parser.value(encoding).toLower();
    if (encodingName == QLatin1String("utf-8")) {
        command.Encoding = Platform::TTextEncoding::Utf8;
    } else if (encodingName == QLatin1String("cp1251")) {
        command.Encoding = Platform::TTextEncoding::Windows1251;
    } else if (encodingName != QLatin1String("auto")) {
        command.Error = QStringLiteral("кодировка задается как auto, utf-8 или cp1251: ") +
                        parser.value(encoding);
        return command;
    }
    command.Sort = parser.isSet(sort);
    // Records what was typed, since the values cannot show it: "--weights ends" equals the
    // default, yet it must win over a project's weights while the default must not. CommandForFile
    // reads these flags.
    command.Given.Weights = parser.isSet(weights);
    command.Given.Solution = parser.isSet(solve);
    command.Given.SigmaScale = parser.isSet(sigmaScale);
    command.Given.Exclude = parser.isSet(exclude);
    command.Given.Range = parser.isSet(fitRange);
    if (parser.isSet(exclude) && !ParseExcludeList(parser.value(exclude), command.Exclude)) {
        command.Error = QStringLiteral("исключаемые точки задаются номерами от 0 и диапазонами "
                                       "через запятую (0,6-7): ") +
                        parser.value(exclude);
        return command;
    }
    if (parser.isSet(fitRange) && !ParseFitRange(parser.value(fitRange), command.Range)) {
        command.Error = QStringLiteral("диапазон X для расчета задается как A:B (сторона может "
                                       "быть пустой, A не больше B): ") +
                        parser.value(fitRange);
        return command;
    }
    // The words are looked up with the functions of the project file, here and for the sigma scale
    // and the solution, so the command line and a project share one spelling.
    const QString weightsName = parser.value(weights);
    const std::optional<LeastSquares01::TWeights> weightsNamed =
        ProjectFile01::WeightsNamed(weightsName);
    if (!weightsNamed) {
        command.Error =
            QStringLiteral("веса точек задаются как ends, equal или sigma: ") + weightsName;
        return command;
    }
    command.Options.Weights = *weightsNamed;
    const QString scaleName = parser.value(sigmaScale);
    const std::optional<PointSigma01::TSigmaScale> scaleNamed =
        ProjectFile01::SigmaScaleNamed(scaleName);
    if (!scaleNamed) {
        command.Error =
            QStringLiteral("погрешности σ задаются как absolute или scaled: ") + scaleName;
        return command;
    }
    command.Options.SigmaScale = *scaleNamed;
    const QString solveName = parser.value(solve);
    const std::optional<AproxAccuracy01::TSolution> solveNamed =
        ProjectFile01::SolutionNamed(solveName);
    if (!solveNamed) {
        command.Error = QStringLiteral("решение задается как normal или accurate: ") + solveName;
        return command;
    }
    command.Options.Solution = *solveNamed;
    const QString figureName = parser.value(figure);
    if (figureName == QLatin1String("report")) {
        command.ReportFigure = true;
    } else if (figureName != QLatin1String("plain")) {
        command.Error = QStringLiteral("оформление рисунка задается как plain или report: ") +
                        figureName;
        return command;
    }
    if (parser.isSet(size) && !ParseFigureSize(parser.value(size), command.FigureSize)) {
        command.Error = QStringLiteral("размер рисунка задается как ШИРИНАxВЫСОТА в сантиметрах "
                                       "(от %1 до %2): ")
                            .arg(Platform::SmallestFigure)
                            .arg(Platform::LargestFigure) +
                        parser.value(size);
        return command;
    }
    const QString legendName = parser.value(legend);
    if (legendName == QLatin1String("equation")) {
        command.LegendEquation = true;
        // Needs ReportFigure, so --figure has to be evaluated before --legend.
        if (!command.ReportFigure) {
            command.Error = QStringLiteral(
                "уравнение в легенде (--legend equation) есть только "
                "на рисунке для отчета: --figure report");
            return command;
        }
    } else if (legendName != QLatin1String("name")) {
        command.Error = QStringLiteral("легенда задается как name или equation: ") + legendName;
        return command;
    }
    command.FigureTitle = parser.value(title);
    command.XTitle = parser.value(xlabel);
    command.YTitle = parser.value(ylabel);
    if (parser.isSet(plot)) {
        command.PlotPath = parser.value(plot);
        if (!ShowGraph01::PictureFormatOfName(command.PlotPath)) {
            command.Error =
                QStringLiteral("рисунок сохраняется в файл .png, .svg, .pdf, .jpg или .bmp: ") +
                command.PlotPath;
            return command;
        }
        // Without {name} the second file's picture would replace the first one's. A single file
        // may have a fixed path.
        if (command.Files.size() > 1 && !command.PlotPath.contains(NameField)) {
            command.Error =
                QStringLiteral("для нескольких файлов путь рисунка должен содержать {name}");
            return command;
        }
        // The last check, as it needs the complete list of files and a pattern already accepted.
        // An empty answer leaves Error empty, which means that the command is valid.
        command.Error = PlotPathClash(command.PlotPath, command.Files);
    }
    return command;
}

// The run and the derived quantities for a table already in memory. A project's choices are not
// merged in here, so the caller passes a command that already holds them. With --sort the caller's
// table is reordered. The derivation is also called after a failed run and has to cope with a
// report without results.
void RunTable(const TBatchCommand& command, std::vector<Common::TPointXY>& table,
              TFileReport& report) {
    TFileRun(command, report).RunMethod(table);
    DeriveQuantities(command, report);
}

// A file without a run gives an object too, with null for what the run would have supplied. The
// requested index and the one used stand side by side: 12 lowered to 7 shows as 12 and 7, and
// without a run both show the request.
QJsonObject JsonOf(const TBatchCommand& command, const TFileReport& report) {
    const AproxRun01::TRunResult& run = report.Run;
    const bool leastSquares = AproxMethods01::IsLeastSquares(run.Method);
    QJsonObject object{
        {QStringLiteral("file"), report.File},
        {QStringLiteral("description"), DescriptionOf(report)},
        {QStringLiteral("method"), command.MethodName},
        {QStringLiteral("requested_index"), command.Index},
        {QStringLiteral("index"), report.Ran ? run.Index : command.Index},
        {QStringLiteral("points"), static_cast<qint64>(report.Points)},
        {QStringLiteral("completed"), report.Ran && run.Completed},
        {QStringLiteral("status"), report.Status},
        {QStringLiteral("coefficients"), report.Ran ? CoefficientsOf(run) : QJsonValue::Null},
        {QStringLiteral("statistics"), report.Ran ? StatisticsOf(run) : QJsonValue::Null},
        {QStringLiteral("journal"),
         QJsonArray::fromStringList(Common::JournalTexts(report.Journal))},
        {QStringLiteral("messages"), QJsonArray::fromStringList(report.Messages)},
    };
    const AproxAccuracy01::TAproxAccuracy& accuracy = run.Outcome.Accuracy;
    // Null unless a least-squares series was assessed, so that a missing assessment cannot be
    // mistaken for a count of digits.
    object.insert(QStringLiteral("digits"),
                  report.Ran && run.HasSeries && leastSquares && accuracy.Assessed()
                      ? QJsonValue(accuracy.Digits)
                      : QJsonValue(QJsonValue::Null));
    if (report.Ran && run.HasSeries && !leastSquares && run.Outcome.Fourier.Period) {
        object.insert(QStringLiteral("period"), *run.Outcome.Fourier.Period);
    }
    // The method is taken from the command and not from the run, so the options are listed for a
    // file whose run never began. The test of the row comes first because MethodAt is
    // dereferenced.
    if (command.MethodRow >= 0 &&
        AproxMethods01::IsLeastSquares(*AproxMethods01::MethodAt(command.MethodRow))) {
        object.insert(QStringLiteral("weights"), WeightsName(command.Options.Weights));
        object.insert(QStringLiteral("sigma_scale"), SigmaScaleOf(command.Options));
        object.insert(QStringLiteral("solve"),
                      ProjectFile01::SolutionName(command.Options.Solution));
    }
    if (report.Ran && run.HasSeries) AddFitReport(run, object);
    if (!command.Derived.empty()) {
        object.insert(QStringLiteral("derived"), DerivedJson(command, report));
    }
    AddFitPoints(report, object);
    return object;
}

// The compact form contains no line breaks, so with the one added here each file takes one line,
// and a script can read the output line by line while the later files are still being computed.
QByteArray JsonLine(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

namespace {

// The toolkit's own notes (a missing runtime folder of the off-screen platform and the like) would
// mix with what the program reports; only its faults are let through.
void ToolkitMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        Print(stderr, QStringLiteral("tablix: ") + text + QLatin1Char('\n'));
    }
}

}  // namespace

namespace {

int RunCommand(const TBatchCommand& command, int argc, char* argv[]) {
    if (command.Help || command.Version) {
        WriteOut((command.Help ? Application::HelpText() : Application::VersionText()).toUtf8());
        return StatusCompleted;
    }
    if (!command.Error.isEmpty()) {
        Print(stderr, QStringLiteral("tablix: ") + command.Error + QLatin1Char('\n') +
                          UsageLine(command.Verb));
        return StatusUsage;
    }

    // Plots are painted off screen; without them nothing needs the toolkit's windows.
    std::unique_ptr<QCoreApplication> application;
    // Declared after the application and therefore destroyed before it: the page holds widgets,
    // which must not outlive the QApplication.
    std::optional<TSeriesPage> page;
    if (!command.PlotPath.isEmpty()) {
        // The toolkit chooses its platform while QApplication is constructed, so the variable has
        // to be set before that; no display is needed then.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The application keeps a reference to argc. The parameter of this function outlives it,
        // being destroyed after the local variables.
        application = std::make_unique<QApplication>(argc, argv);
        Application::UseCompactFont();
        page.emplace();
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // By default a write beyond the file-size limit ends the process with a signal. With the
    // signal ignored the write fails instead, and WriteOut can report it with its own exit status.
    Platform::IgnoreFileSizeSignal();

    int status = StatusCompleted;
    // Written once, before any file is read, so even a command that is interrupted at its first
    // file leaves a table with its column names.
    if (command.Format == TFormat::Csv) WriteOut(CsvHeader(command).toUtf8());
    for (const QString& file : command.Files) {
        if (Interrupted.load()) break;
        TFileReport report;
        // File is the name as shown in messages and output; Path keeps the name as given and is
        // the one used to open the file.
        report.File = Platform::ShownName(file);
        report.Path = file;
        std::vector<Common::TPointXY> table;
        // A Ctrl+C that came during the reading counts as not read, so no run is begun on the
        // table. The file still gets its record below.
        const bool read = TFileRun(command, report).ReadTable(table) && !Interrupted.load();
        // A project file's choices of the fit, where the command line gave none.
        const TBatchCommand fileCommand = CommandForFile(command, report);
        TFileRun fileRun(fileCommand, report);
        if (read && command.Verb == TVerb::Explore) ExploreTable(fileCommand, table, report);
        if (read && command.Verb == TVerb::Run) {
            fileRun.RunMethod(table);
            DeriveQuantities(fileCommand, report);
            const AproxRun01::TRunResult& run = report.Run;
            // A series whose run did not complete is drawn too; without a series, or after a
            // fault, no picture is made. By now RunMethod may have sorted the table, and the
            // sigmas passed along were sorted with it.
            if (page && report.Ran && run.HasSeries && !run.Fault) {
                const QString path = PlotPathOf(command.PlotPath, file);
                try {
                    GraphXYv02::TReportLayout layout;
                    layout.On = command.ReportFigure;
                    layout.Equation = command.LegendEquation;
                    layout.Title = FigureTitleOf(fileCommand, report);
                    layout.XTitle = command.XTitle;
                    layout.YTitle = command.YTitle;
                    page->Save(table, run, layout, path, command.FigureSize, report.LeftOut,
                               fileCommand.Range, report.Sigmas);
                } catch (const Common::EFault& fault) {
                    // A picture that cannot be written does not stop the command. As the failure
                    // is entered before the output below, the file's JSON already carries the
                    // raised status and the message.
                    fileRun.Fail(StatusCannotWrite, fault.Message());
                }
            }
        }
        // Written after each file and not at the end, so the results of the finished files are out
        // when a later one fails or is interrupted. A file that gave no table has its entry here
        // as well.
        if (command.Format == TFormat::Json) {
            WriteOut(JsonLine(command.Verb == TVerb::Explore
                                  ? ExploreJsonOf(fileCommand, report)
                                  : JsonOf(fileCommand, report)));
        } else if (command.Format == TFormat::Csv) {
            WriteOut(CsvRecord(fileCommand, report).toUtf8());
        } else if (command.Format != TFormat::Text) {
            WriteOut(ResultTableText(fileCommand, report).toUtf8());
        } else {
            WriteOut(
                (Common::JournalTexts(report.Journal).join(QLatin1Char('\n')) + QLatin1Char('\n'))
                    .toUtf8());
        }
        status = std::max(status, report.Status);
    }
    // An interruption outweighs the statuses gathered so far: files may have been left out,
    // whatever the finished ones gave.
    return Interrupted.load() ? static_cast<int>(StatusInterrupted) : status;
}

}  // namespace

int Run(int argc, char* argv[]) {
    // Installed before the arguments are parsed and any file is opened, so Ctrl+C has the same
    // meaning from the start. The message handler follows before the toolkit's application object
    // exists, and so catches the notes made while that is created.
    CatchInterrupt();
    qInstallMessageHandler(ToolkitMessage);
    QStringList given;
    // File names as the system gave them, also those that are no UTF-8.
    for (int i = 1; i < argc; ++i) given.append(Platform::DecodeSystemName(argv[i]));
    const TBatchCommand command = ParseBatchCommandLine(given);
    try {
        // A failed write is thrown from deep inside the loop and ends the whole command here,
        // since later results would be lost as well. Leaving RunCommand by the exception still
        // destroys the page and then the application in their proper order.
        return RunCommand(command, argc, argv);
    } catch (const EOutputFailed& failure) {
        Print(stderr, QStringLiteral("tablix: не удалось записать стандартный вывод. ") +
                          Platform::FileErrorReason(failure.Error, QString()) + QLatin1Char('\n'));
        return StatusOutputFailed;
    }
}

}  // namespace Batch01
