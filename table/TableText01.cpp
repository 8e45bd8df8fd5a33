/*
 * Turns text into points and back for .tf1 files, imported text files and pasted text, without
 * touching the table itself. The .tf1 path runs from CheckHeader through the walk of ReadTF1 to
 * LoadLines, and TF1Lines writes what that walk reads. The import path goes from the layout
 * through LineSplitOf and ReadFilePoints to ReadImport and ImportLines; ReadPastedText shares its
 * SplitLineXY. Readers gather findings in a result object, and separate functions word them for
 * the journal, so a caller can decide about the table before it reports. The sorting at the end
 * keeps each Y, and where given each sigma, with its X.
 */
#include "table/TableText01.h"

#include <algorithm>
#include <utility>

#include "common/NumberText.h"
#include "common/Texts.h"
#include "platform/TextFiles.h"

namespace TableText01 {

namespace {

using Common::QuotedText;
using Common::TJournalLineKind;
using Common::TPointXY;

// ---------------------------------------------------------------------------------------------
// The table-definition file

const QString HeaderLine = QStringLiteral("PROGRAMM=TABLIX02");
// Shared by CheckHeader and TF1Lines; both must use the same key or a saved file would not load.
const QString ProjectKey = QStringLiteral("PROJECT");
// A written file has at least three points: the header and three pairs.
constexpr int MinFileLines = 8;

const QString LoadHead = QStringLiteral("ЗАГРУЗКА ФАЙЛА: ");
const QString LoadWithErrors = QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

// A line is a key and a value, split at its first "="; without "=" the key is empty.
QString KeyOf(const QString& line) {
    // Only the first "=" splits, so a description may hold more of them: "PROJECT=a=b" has the key
    // PROJECT and the value "a=b".
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.left(at);
}

QString ValueOf(const QString& line) {
    const qsizetype at = line.indexOf(QLatin1Char('='));
    return at < 0 ? QString() : line.mid(at + 1);
}

// The number of points a file of so many lines describes.
qsizetype PointsInFile(qsizetype lineCount) {
    // The two header lines are taken off and the rest paired: 8 lines give 3 points, and 9 lines
    // also give 3, the odd one being left for the end of the walk.
    return (lineCount - 2) / 2;
}

// Compares the first letter after trimming and nothing more; the number in the key is not checked,
// so "X7" is accepted for point 0. The case counts: "x0" does not begin with X.
bool KeyBegins(const QString& key, QChar letter) {
    return Common::TrimView(key).startsWith(letter);
}

// The description of line 1 of the file, cut to the longest a table holds.
void ReadDescription(const QStringList& lines, const std::map<qsizetype, qsizetype>& wholeLengths,
                     TTF1Reading& reading) {
    const QString& line = lines[1];
    const qsizetype start = line.indexOf(QLatin1Char('=')) + 1;
    const auto whole = wholeLengths.find(1);
    // A line may arrive already shortened, with its whole length given in the map under its index.
    // That length is used for the test and the report, or a shortened line could pass for a
    // complete one.
    const qsizetype length = (whole != wholeLengths.end() ? whole->second : line.size()) - start;
    reading.DescriptionCut = length > MaxDescriptionLength;
    if (!reading.DescriptionCut) {
        reading.Description = line.mid(start);
        return;
    }
    TTF1Finding cut;
    cut.Kind = TTF1Finding::DescriptionCut;
    cut.Length = length;
    reading.Findings.push_back(cut);
    reading.Description = line.mid(start, MaxDescriptionLength);
}

// One value of a point: stored when it is a number, a finding when not. Its text as the reading
// keeps it.
bool ReadValue(const QString& text, int point, int coordinate, TTF1Reading& reading,
               QString& kept) {
    // On success the number goes to the point, and kept receives its text from the conversion. On
    // failure the coordinate keeps the value the points were created with, kept takes the text as
    // it stood, and the load goes on.
    double value = 0.0;
    if (Common::FileTextToNumber(text, value, &kept)) {
        TPointXY& stored = reading.Points[static_cast<std::size_t>(point)];
        (coordinate == 1 ? stored.X : stored.Y) = value;
        return true;
    }
    kept = text;
    TTF1Finding error;
    error.Kind = TTF1Finding::ValueError;
    error.Point = point;
    error.Coordinate = coordinate;
    error.Text = text;
    reading.Findings.push_back(error);
    ++reading.ValueErrors;
    return false;
}

// The long form, used for the first key error of a load. The line number is the index in the list,
// so the first line of the file is 0.
QString DetailedKeyText(const TTF1Finding& finding, const QString& found) {
    const QString n = QString::number(finding.Point);
    return QStringLiteral("СОБЫТИЕ: Для точки данных [") + n +
           QStringLiteral("] ожидались ключи X") + n + QStringLiteral(" и Y") + n +
           QStringLiteral(". Однако анализ обнаружил ") + found +
           QStringLiteral(". ДЕЙСТВИЕ: Файловая строка № ") + QString::number(finding.Line) +
           QStringLiteral(" игнорирована.");
}

// The short form for the key errors after the first, which keeps the journal readable when a
// shifted file produces many.
QString NextKeyErrorText(const TTF1Finding& finding) {
    return QStringLiteral(
               "СОБЫТИЕ: Очередная ошибка ключей при анализе строки файла. ДЕЙСТВИЕ: "
               "Файловая строка № ") +
           QString::number(finding.Line) + QStringLiteral(" игнорирована.");
}

// ---------------------------------------------------------------------------------------------
// Text import

const QString ImportHead = QStringLiteral("ИМПОРТ ФАЙЛА: ");
const QString ImportDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА");

// The names of the layouts in the journal: the items of the dialog.
const QString& ItemText(int item) {
    // The position is the item number of the dialog, so a new layout needs its text in the same
    // place here. The clamp turns a number out of range into the nearest item and keeps the index
    // inside the array.
    static const QString texts[ItemCount] = {
        QStringLiteral("Знак абзаца"), QStringLiteral("Знак табуляции"),
        QStringLiteral("Точка с запятой"), QStringLiteral("Другой знак"),
        QStringLiteral("Пробелы")};
    return texts[std::clamp(item, 0, ItemCount - 1)];
}

bool IsColumnBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Where the column that starts the text ends, and where the next one starts; -1 when it runs
// to the end of the text.
qsizetype ColumnEnd(QStringView text, const TLineSplit& split, qsizetype& next) {
    // The two kinds count columns differently. With a character each separator ends a column, so
    // "1;;2" has an empty second column. With blanks a whole run is one separator: "1  2" gives
    // end 1 and next 3, where the 2 stands.
    switch (split.Kind) {
        case TLineSplit::Character: {
            const qsizetype end = text.indexOf(split.Separator);
            // When the separator is absent end is -1 and next becomes 0; the caller must test end
            // before it uses next.
            next = end + 1;
            return end;
        }
        case TLineSplit::Blanks: {
            qsizetype end = 0;
            while (end < text.size() && !IsColumnBlank(text[end])) ++end;
            if (end == text.size()) return -1;
            next = end;
            while (next < text.size() && IsColumnBlank(text[next])) ++next;
            return end;
        }
        case TLineSplit::NoSeparator:
            break;
    }
    return -1;
}

// "СОБЫТИЕ: Текст [...] не является цифрой." with what became of the point's lines.
QString NotANumberText(const QString& text, qsizetype xLine, qsizetype yLine) {
    // A point taken from one line has equal line numbers and names that line once; the paragraph
    // layout has X and Y on separate lines and names both.
    const QString action =
        xLine == yLine ? QStringLiteral("Строка файла № %1 пропущена.").arg(xLine)
                       : QStringLiteral("Строки файла № %1 и %2 пропущены.").arg(xLine).arg(yLine);
    return QStringLiteral("СОБЫТИЕ: Текст [") + QuotedText(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: ") + action;
}

// The journal's word on a line whose sigma is a number of 0 or below.
QString SigmaNotPositiveText(const QString& text, qsizetype line) {
    return QStringLiteral("СОБЫТИЕ: Погрешность σ [") + QuotedText(text) +
           QStringLiteral("] не больше нуля. ДЕЙСТВИЕ: Строка файла № %1 пропущена.").arg(line);
}

// The point of one pasted line X separator Y [separator sigma]; false when the line does not
// hold two numbers, or its third column is neither empty nor a number above 0.
bool ReadPastedPoint(QStringView line, TPointXY& point, std::optional<double>& sigma) {
    // A spreadsheet separates its columns by tabs; a line without one may use a semicolon.
    const TLineSplit split{TLineSplit::Character,
                           line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';')};
    QString x;
    QString y;
    QString sigmaText;
    // Columns are fixed here: X is 1, Y is 2, sigma 3. A false result may leave the point half
    // filled, for instance X read and Y not, so the caller must drop it then.
    if (!SplitLineXY(line, split, 1, 2, x, y, 3, &sigmaText) ||
        !Common::FileTextToNumber(x, point.X) || !Common::FileTextToNumber(y, point.Y)) {
        return false;
    }
    // Clears what the caller passed in before the early return, so that an empty third column
    // means no sigma.
    sigma.reset();
    if (sigmaText.isEmpty()) return true;
    double value = 0.0;
    if (!Common::FileTextToNumber(sigmaText, value) || !(value > 0.0)) return false;
    sigma = value;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The table-definition file

const QString LoadRefusedText = QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ");
const QString LoadDoneText = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА");

std::optional<TTF1Finding> CheckHeader(const QStringList& lines) {
    TTF1Finding refusal;
    if (lines.size() < MinFileLines) {
        refusal.Kind = TTF1Finding::FewLines;
        return refusal;
    }
    // The first line must match as a whole and the key exactly, with no trimming: "PROJECT =a" has
    // the key "PROJECT " and is refused.
    if (lines[0] == HeaderLine && KeyOf(lines[1]) == ProjectKey) return std::nullopt;
    refusal.Kind = TTF1Finding::HeaderKeys;
    return refusal;
}

// Looks at two neighbouring lines, so the caller must make sure that lineIndex + 1 exists. The
// count of earlier key errors serves to mark the first one, which gets the detailed wording.
std::optional<TTF1Finding> CheckKeys(const QStringList& lines, int lineIndex, int pointNumber,
                                     int keyErrors) {
    TTF1Finding finding;
    finding.Key1 = KeyOf(lines[lineIndex]);
    finding.Key2 = KeyOf(lines[lineIndex + 1]);
    if (KeyBegins(finding.Key1, QLatin1Char('X')) && KeyBegins(finding.Key2, QLatin1Char('Y'))) {
        return std::nullopt;
    }
    finding.Kind = TTF1Finding::KeyError;
    finding.Line = lineIndex;
    finding.Point = pointNumber;
    finding.FirstKeyError = keyErrors == 0;
    return finding;
}

// Refusals come first and leave Taken unset. After that point nothing stops the load: wrong keys
// and wrong values become findings, and the reading carries what could be used.
TTF1Reading ReadTF1(const QStringList& lines, const std::map<qsizetype, qsizetype>& wholeLengths) {
    TTF1Reading reading;
    if (const std::optional<TTF1Finding> refusal = CheckHeader(lines)) {
        reading.Findings.push_back(*refusal);
        return reading;
    }
    const qsizetype points = PointsInFile(lines.size());
    if (points > Common::MaxTabFunPoints) {
        // Point numbers are 16-bit: a larger table cannot be held, so nothing is taken.
        TTF1Finding refusal;
        refusal.Kind = TTF1Finding::TooManyPoints;
        reading.Findings.push_back(refusal);
        return reading;
    }
    reading.Taken = true;
    // The size comes from the line count, before the keys are known, and ReadValue writes by index
    // into it. Each accepted pair uses two lines, so point stays below this size; points beyond
    // the last accepted pair keep their initial value.
    reading.Points.assign(static_cast<std::size_t>(points), TPointXY{});
    ReadDescription(lines, wholeLengths, reading);

    // The limit on points keeps this cast in range: 65,535 points allow at most 131,073 lines.
    const int lineCount = static_cast<int>(lines.size());
    int line = 2;
    int point = 0;
    while (line + 1 < lineCount) {
        if (std::optional<TTF1Finding> keys = CheckKeys(lines, line, point, reading.KeyErrors)) {
            // The walk tries the pair that starts one line further on.
            reading.Findings.push_back(std::move(*keys));
            ++reading.KeyErrors;
            // One step and not two, so a single stray line costs one error and the walk falls back
            // into pairs. With the keys X0, Y0, X1, X2, Y2 the pair X1, X2 fails, the walk moves
            // to X2, and X2, Y2 becomes point 1.
            ++line;
            continue;
        }
        TTF1Values values;
        // X must be read before Y for the findings to stand in file order. A bad value does not
        // drop the pair: the point still takes its place, with the failure noted in values.
        values.XRead = ReadValue(ValueOf(lines[line]), point, 1, reading, values.XText);
        values.YRead = ReadValue(ValueOf(lines[line + 1]), point, 2, reading, values.YText);
        reading.Values.push_back(std::move(values));
        line += 2;
        ++point;
    }
    // A last X whose Y is missing is a line the table lacks; any other line left over is not.
    if (line == lineCount - 1 && KeyBegins(KeyOf(lines[line]), QLatin1Char('X'))) {
        TTF1Finding lone;
        lone.Kind = TTF1Finding::LastXWithoutY;
        lone.Line = line;
        lone.Point = point;
        lone.Key1 = KeyOf(lines[line]);
        lone.FirstKeyError = reading.KeyErrors == 0;
        reading.Findings.push_back(lone);
        ++reading.KeyErrors;
    }
    return reading;
}

// Turns one finding into its journal line. LoadLines of the .tf1 load uses it for each finding,
// and the project load borrows it for a cut description.
Common::TJournalLine FindingLine(const TTF1Finding& finding) {
    switch (finding.Kind) {
        case TTF1Finding::FewLines:
            return {TJournalLineKind::Message,
                    QStringLiteral("СОБЫТИЕ: Число строк файла меньше минимального "
                                   "числа. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА.")};
        case TTF1Finding::HeaderKeys:
            return {TJournalLineKind::Message,
                    QStringLiteral("СОБЫТИЕ: Некорректны (или отсутствуют) ключи PROGRAMM,PROJECT "
                                   "либо их значения. ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА.")};
        case TTF1Finding::TooManyPoints:
            return {TJournalLineKind::Message,
                    QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального числа ") +
                        QString::number(Common::MaxTabFunPoints) +
                        QStringLiteral(". ДЕЙСТВИЕ: Загрузка файла ОТМЕНЕНА.")};
        case TTF1Finding::DescriptionCut:
            return {TJournalLineKind::Event, QStringLiteral("СОБЫТИЕ: Описание проекта длиной ") +
                                                 QString::number(finding.Length) +
                                                 QStringLiteral(" символов длиннее допустимых ") +
                                                 QString::number(MaxDescriptionLength) +
                                                 QStringLiteral(". ДЕЙСТВИЕ: Оставлены первые ") +
                                                 QString::number(MaxDescriptionLength) +
                                                 QStringLiteral(" символов.")};
        case TTF1Finding::KeyError:
            return {
                TJournalLineKind::Message,
                finding.FirstKeyError
                    ? DetailedKeyText(finding, QStringLiteral("ключи ") + QuotedText(finding.Key1) +
                                                   QStringLiteral(" и ") + QuotedText(finding.Key2))
                    : NextKeyErrorText(finding)};
        case TTF1Finding::LastXWithoutY:
            return {TJournalLineKind::Message,
                    finding.FirstKeyError
                        ? DetailedKeyText(finding,
                                          QStringLiteral("в последней строке файла только ключ ") +
                                              QuotedText(finding.Key1))
                        : NextKeyErrorText(finding)};
        case TTF1Finding::ValueError:
            return {TJournalLineKind::Event,
                    ZeroValueText(finding.Text, finding.Point, finding.Coordinate)};
    }
    // Reached only by a kind outside the cases above; it gives a default line.
    return {};
}

QString LoadHeadText(const QString& path) {
    return LoadHead + path;
}

// The findings keep the order in which the walk met them, the totals follow, and the End line
// closes the block on both ways out.
Common::TJournalLines LoadLines(const TTF1Reading& reading) {
    Common::TJournalLines lines;
    // Room for the findings and at most three more lines: the two error totals and the closing
    // one.
    lines.reserve(reading.Findings.size() + 3);
    for (const TTF1Finding& finding : reading.Findings) lines.push_back(FindingLine(finding));
    if (!reading.Taken) {
        // Refused before any point was taken: the table stays as it was.
        lines.push_back({TJournalLineKind::End, LoadRefusedText});
        return lines;
    }
    if (reading.KeyErrors > 0) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("ЗАГРУЖЕНЫ НЕ ВСЕ ТОЧКИ (X,Y).  ПРИЧИНА: Некорректны "
                                        "строки файла в количестве = ") +
                             QString::number(reading.KeyErrors)});
    }
    if (reading.ValueErrors > 0) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("ОБНАРУЖЕНЫ ОШИБКИ В ТЕКСТЕ ЗНАЧЕНИЙ X ИЛИ Y.  Общее "
                                        "число ошибок = ") +
                             QString::number(reading.ValueErrors)});
    }
    lines.push_back({TJournalLineKind::End, reading.Whole() ? LoadDoneText : LoadWithErrors});
    return lines;
}

// The counterpart of ReadTF1: the two header lines, then an X line and a Y line for each point,
// numbered from 0. Three points give 8 lines, the least CheckHeader accepts.
QStringList TF1Lines(const std::vector<TPointXY>& points, const QString& description) {
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(points.size()) * 2 + 2);
    lines.append(HeaderLine);
    // The description travels on one line of the file: a line break in it would split the line
    // and shift every key after it.
    QString oneLine = description;
    // Each break character becomes one blank, so the length stays the same; a CR LF pair leaves
    // two blanks.
    for (QChar& c : oneLine) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    }
    lines.append(ProjectKey + QLatin1Char('=') + oneLine);
    for (std::size_t n = 0; n < points.size(); ++n) {
        const QString number = QString::number(n);
        lines.append(QLatin1Char('X') + number + QLatin1Char('=') +
                     Common::NumberToText(points[n].X));
        lines.append(QLatin1Char('Y') + number + QLatin1Char('=') +
                     Common::NumberToText(points[n].Y));
    }
    return lines;
}

QString ZeroValueText(const QString& text, int point, int coordinate) {
    return QStringLiteral("СОБЫТИЕ: Текст [") + QuotedText(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: Для точки ") + QString::number(point) +
           QStringLiteral(" присвоено значение ") +
           (coordinate == 1 ? QStringLiteral("X") : QStringLiteral("Y")) +
           QStringLiteral(" равное НОЛЬ.");
}

// ---------------------------------------------------------------------------------------------
// Text import

const QString ImportFailedText = QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

// Translates the dialog's choice into what ColumnEnd works with. ReadFilePoints and LayoutText
// both go through here, so the journal names the separator that was really used.
TLineSplit LineSplitOf(const TImportLayout& layout) {
    switch (layout.Item) {
        case TabItem:
            return {TLineSplit::Character, QLatin1Char('\t')};
        case SemicolonItem:
            return {TLineSplit::Character, QLatin1Char(';')};
        case BlanksItem:
            return {TLineSplit::Blanks, QChar()};
        case OtherItem: {
            const QStringView visible = Common::TrimView(layout.SeparatorText);
            // Only the first visible character counts: with " ;, " typed, the separator is the
            // semicolon.
            if (!visible.isEmpty()) return {TLineSplit::Character, visible[0]};
            // A blank typed as the separator: the columns are separated by blanks.
            if (std::any_of(layout.SeparatorText.begin(), layout.SeparatorText.end(),
                            IsColumnBlank)) {
                return {TLineSplit::Blanks, QChar()};
            }
            return {};
        }
        default:
            return {};
    }
}

// Names the separator in effect and not just the chosen item: "other" with a blank typed is shown
// as blanks, and "other" with nothing typed as empty brackets.
QString LayoutText(const TImportLayout& layout) {
    QString text = QStringLiteral("Разделитель между X и Y: ");
    const TLineSplit split = LineSplitOf(layout);
    if (layout.Item == OtherItem && split.Kind != TLineSplit::Blanks) {
        const QString separator =
            split.Kind == TLineSplit::Character ? QString(split.Separator) : QString();
        text += ItemText(OtherItem) + QStringLiteral(" [") + separator + QStringLiteral("]");
    } else {
        text += ItemText(split.Kind == TLineSplit::Blanks ? BlanksItem : layout.Item);
    }
    // The paragraph layout has one value on a line, so the column numbers play no part in it and
    // are not reported.
    if (layout.Item == ParagraphItem) return text + QLatin1Char('.');
    text += QStringLiteral(". Столбец X = %1, Столбец Y = %2").arg(layout.ColumnX).arg(layout.ColumnY);
    if (layout.ColumnSigma > 0) {
        text += QStringLiteral(", Столбец σ Y = %1").arg(layout.ColumnSigma);
    }
    return text + QLatin1Char('.');
}

void RemoveByteOrderMark(QStringList& lines) {
    // The three bytes of the UTF-8 mark as they look when the file was decoded as Windows-1251,
    // where they become three ordinary characters. Left in place they would stand before the first
    // X and spoil it.
    static const QString mark = Platform::DecodeWindows1251(QByteArray("\xEF\xBB\xBF"));
    if (!lines.isEmpty() && lines[0].startsWith(mark)) lines[0].remove(0, mark.size());
}

// Empty lines and comments starting with "#" or "//" are neither points nor errors: the import and
// the paste skip them without counting them.
bool IsPassedOverLine(QStringView line) {
    const QStringView visible = Common::TrimView(line);
    return visible.isEmpty() || visible.startsWith(QLatin1Char('#')) ||
           visible.startsWith(QLatin1String("//"));
}

// Trims a line only when a single visible character is left of it: " 5 " becomes "5", while " 12 "
// is returned as it was.
QString CleanedLine(const QString& line) {
    const QStringView visible = Common::TrimView(line);
    return visible.size() == 1 ? visible.toString() : line;
}

// Decides whether the first line is a row of column titles. A letter is needed but is not enough:
// with tabs and columns 1 and 2, "t" beside "5" is no header, since a number stands where Y is
// taken, and the line is then handled as a faulty point.
bool IsHeaderLine(const QString& line, const TLineSplit& split, const TImportLayout& layout) {
    const QString cleaned = CleanedLine(line);
    // Words, and no control character but the tab: text, not bytes of another kind of file.
    if (std::none_of(cleaned.begin(), cleaned.end(), [](QChar c) { return c.isLetter(); }) ||
        std::any_of(line.begin(), line.end(),
                    [](QChar c) { return c.unicode() < 32 && c != QLatin1Char('\t'); })) {
        return false;
    }
    QString x;
    QString y;
    if (layout.Item == ParagraphItem) {
        x = Common::TrimView(cleaned).toString();
    } else {
        // The result is ignored on purpose: a title line with too few columns leaves x or y empty,
        // and an empty text counts as no number below.
        SplitLineXY(cleaned, split, layout.ColumnX, layout.ColumnY, x, y);
    }
    // No number where X and Y are taken.
    double value = 0.0;
    return !(!x.isEmpty() && Common::FileTextToNumber(x, value)) &&
           !(!y.isEmpty() && Common::FileTextToNumber(y, value));
}

// Columns are numbered from 1, and the result says whether both X and Y got a text, not whether
// they are numbers. A missing sigma column does not make it false; the sigma text just stays
// empty. With a null sigma pointer columnSigma is ignored.
bool SplitLineXY(QStringView line, const TLineSplit& split, int columnX, int columnY, QString& x,
                 QString& y, int columnSigma, QString* sigma) {
    x.clear();
    y.clear();
    if (sigma != nullptr) sigma->clear();
    QStringView rest = Common::TrimView(line);
    // The walk ends at the furthest column wanted, so a long line is not split further than
    // needed.
    const int last = std::max({columnX, columnY, sigma != nullptr ? columnSigma : 0});
    for (int column = 1; column <= last; ++column) {
        qsizetype next = 0;
        const qsizetype end = ColumnEnd(rest, split, next);
        const QStringView text = Common::TrimView(end < 0 ? rest : rest.left(end));
        // Separate tests and not a chain, so that one column may serve as both X and Y. For
        // "1;2;0.5" with columns 1, 2 and 3 the passes give "1", "2" and "0.5", and the third
        // finds no separator and leaves the loop.
        if (column == columnX) x = text.toString();
        if (column == columnY) y = text.toString();
        if (sigma != nullptr && column == columnSigma) *sigma = text.toString();
        if (end < 0) break;  // the last column of the line
        rest = rest.mid(next);
    }
    return !x.isEmpty() && !y.isEmpty();
}

// Calls visit for the header and for each point found, good or bad, so the visitor decides what
// counts. A false from visit ends the reading at once, which spares the rest of a long file.
void ReadFilePoints(const QStringList& lines, const TImportLayout& layout,
                    const std::function<bool(const TFilePoint&)>& visit) {
    const TLineSplit split = LineSplitOf(layout);
    const bool paragraphs = layout.Item == ParagraphItem;
    qsizetype waitingX = -1;  // the paragraph layout: the line of an X waiting for its Y
    QString xText;
    bool firstLine = true;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsPassedOverLine(lines[i])) continue;
        // The exchange clears the flag at the first line that is not passed over, whatever the
        // test says, so a title line further down is treated as a point.
        if (std::exchange(firstLine, false) && IsHeaderLine(lines[i], split, layout)) {
            TFilePoint header;
            header.XLine = header.YLine = i;
            header.XText = Common::TrimView(lines[i]).toString();
            header.Header = true;
            if (!visit(header)) return;
            continue;
        }
        TFilePoint point;
        if (paragraphs) {
            if (waitingX < 0) {
                waitingX = i;
                xText = CleanedLine(lines[i]);
                continue;
            }
            point.XLine = waitingX;
            point.YLine = i;
            point.XText = std::move(xText);
            point.YText = CleanedLine(lines[i]);
            waitingX = -1;
        } else {
            point.XLine = point.YLine = i;
            SplitLineXY(CleanedLine(lines[i]), split, layout.ColumnX, layout.ColumnY, point.XText,
                        point.YText, layout.ColumnSigma,
                        layout.ColumnSigma > 0 ? &point.SigmaText : nullptr);
        }
        if (point.Complete()) {
            point.XRead = Common::FileTextToNumber(point.XText, point.Point.X);
            point.YRead = Common::FileTextToNumber(point.YText, point.Point.Y);
            if (!point.SigmaText.isEmpty()) {
                double sigma = 0.0;
                point.SigmaRead = Common::FileTextToNumber(point.SigmaText, sigma);
                // A sigma must be above 0, as a typed one must; 0 or below is no sigma at all.
                point.SigmaNotPositive = point.SigmaRead && !(sigma > 0.0);
                point.SigmaRead = point.SigmaRead && !point.SigmaNotPositive;
                if (point.SigmaRead) point.Sigma = sigma;
            }
        }
        if (!visit(point)) return;
    }
}

// Sorts what ReadFilePoints delivers into points, findings and a count of skipped lines. The
// encoding is not known here; the caller adds it to the result before the report is written.
TImportReading ReadImport(const QStringList& lines, const TImportLayout& layout) {
    TImportReading reading;
    ReadFilePoints(lines, layout, [&](const TFilePoint& point) {
        if (point.Header) {
            reading.Header = point.XText;
            return true;
        }
        if (point.Read()) {
            // Point numbers are 16-bit: a larger table cannot be held, so nothing is taken.
            reading.TooMany =
                reading.Points.size() == static_cast<std::size_t>(Common::MaxTabFunPoints);
            // The mark is set by the first good point beyond the limit, so a file with exactly
            // 65,535 points still passes. The false returned then ends the reading.
            if (!reading.TooMany) {
                reading.Points.push_back(point.Point);
                // An entry goes in for each point, even one without a sigma, which keeps the list
                // parallel to Points. Without a sigma column the list stays empty.
                if (layout.ColumnSigma > 0) reading.Sigmas.push_back(point.Sigma);
            }
            return !reading.TooMany;
        }
        // Each text present that is no number is worth a word; the line takes no place.
        if (point.Complete()) {
            if (!point.XRead) {
                reading.NotNumbers.push_back({point.XLine, point.YLine, QuotedText(point.XText)});
            }
            if (!point.YRead) {
                reading.NotNumbers.push_back({point.XLine, point.YLine, QuotedText(point.YText)});
            }
            if (!point.SigmaRead) {
                reading.NotNumbers.push_back({point.XLine, point.YLine,
                                              QuotedText(point.SigmaText),
                                              point.SigmaNotPositive});
            }
        }
        // A point on one line counts once, however many of its texts are wrong. A point on two
        // lines counts one for each of X and Y that was not read.
        reading.Skipped += point.XLine == point.YLine ? 1 : int{!point.XRead} + int{!point.YRead};
        return true;
    });
    return reading;
}

QString ImportHeadText(const QString& path) {
    return ImportHead + path;
}

// Lines come in a fixed order: layout, encoding, header, findings, the reason for a refusal, and
// the closing line.
Common::TJournalLines ImportLines(const TImportLayout& layout, const TImportReading& reading) {
    Common::TJournalLines lines;
    lines.push_back({TJournalLineKind::Message, LayoutText(layout)});
    if (!reading.Encoding.isEmpty()) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("Кодировка файла: ") + reading.Encoding + QLatin1Char('.')});
    }
    if (reading.Header) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("Первая строка файла - заголовок столбцов: [") +
                             QuotedText(*reading.Header) + QLatin1Char(']')});
    }
    for (const TImportFinding& finding : reading.NotNumbers) {
        lines.push_back({TJournalLineKind::Event,
                         finding.SigmaNotPositive
                             ? SigmaNotPositiveText(finding.Text, finding.XLine)
                             : NotANumberText(finding.Text, finding.XLine, finding.YLine)});
    }
    // Tested before Taken, so that a file with too many points is not reported as one with too
    // few.
    if (reading.TooMany) {
        lines.push_back(
            {TJournalLineKind::Message,
             QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального числа ") +
                 QString::number(Common::MaxTabFunPoints) +
                 QStringLiteral(". ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН.")});
    } else if (!reading.Taken()) {
        lines.push_back({TJournalLineKind::Message,
                         QStringLiteral("СОБЫТИЕ: Число точек в файле меньше минимального числа 3. "
                                        "ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН.")});
    }
    // The success line needs a table and no skipped line. With 10 points read and 1 line skipped
    // the table is taken, yet the report gives the count and closes with the error text.
    if (reading.Taken() && reading.Skipped == 0) {
        lines.push_back({TJournalLineKind::End, ImportDone});
        return lines;
    }
    lines.push_back({TJournalLineKind::Message,
                     QStringLiteral("В процессе импорта нераспознаны и пропущены строки файла в "
                                    "количестве равном = ") +
                         QString::number(reading.Skipped)});
    lines.push_back({TJournalLineKind::End, ImportFailedText});
    return lines;
}

// ---------------------------------------------------------------------------------------------
// The clipboard

TPasteReading ReadPastedText(QStringView text, std::size_t room) {
    // The clipboard may hold far more lines than a table holds points: the lines are read one
    // by one, and the reading stops at the first point beyond the room.
    TPasteReading reading;
    Platform::ForEachLine(text, [&](QStringView line) {
        if (IsPassedOverLine(line)) return true;
        // Set before the line is tried, so the caller can tell text with no usable point from text
        // that is empty or holds only comments.
        reading.AnyLine = true;
        TPointXY point;
        std::optional<double> sigma;
        if (!ReadPastedPoint(line, point, sigma)) {
            ++reading.Skipped;
        } else if (reading.Points.size() == room) {
            reading.TooMany = true;
        } else {
            // The sigmas start with the first point that has one: those before it have none.
            if (sigma || !reading.Sigmas.empty()) {
                // Must run before the point is added, while the size still counts the earlier
                // points. If the third point is the first with a sigma, the list grows to two
                // empty entries and then gets the third; later the resize changes nothing.
                reading.Sigmas.resize(reading.Points.size());
                reading.Sigmas.push_back(sigma);
            }
            reading.Points.push_back(point);
        }
        return !reading.TooMany;
    });
    return reading;
}

// ---------------------------------------------------------------------------------------------
// Order of the points

const QString SortedNoticeText =
    QStringLiteral("ТАБЛИЧНАЯ ФУНКЦИЯ ОТСОРТИРОВАНА ПО ВОЗРАСТАНИЮ АРГУМЕНТА");

// Equal neighbours pass, since only a smaller X after a larger one breaks the order: 1, 2, 2, 3 is
// ascending.
bool IsAscending(const std::vector<TPointXY>& points) {
    return std::is_sorted(points.begin(), points.end(),
                          [](const TPointXY& a, const TPointXY& b) { return a.X < b.X; });
}

void SortByX(std::vector<TPointXY>& points) {
    // A stable sort on X gives the order of bubble passes that swap only a strictly smaller X
    // forward: ascending, equal X in their former order, each Y with its X.
    std::stable_sort(points.begin(), points.end(),
                     [](const TPointXY& a, const TPointXY& b) { return a.X < b.X; });
}

// Sorts an order of indices instead of the points, because two lists must move alike. For X = 3,
// 1, 2 the order becomes 1, 2, 0, and the sigmas a, b, c end up as b, c, a. The sort is stable
// here too, so both overloads place equal X the same way.
void SortByX(std::vector<TPointXY>& points, PointSigma01::TSigmas& sigmas) {
    if (sigmas.empty()) return SortByX(points);
    // Makes the list exactly as long as the points, so that the copy below stays in bounds; places
    // added hold no sigma.
    sigmas.resize(points.size());
    std::vector<std::size_t> order(points.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return points[a].X < points[b].X; });
    // Built in new lists, since writing in place would overwrite entries that a later step still
    // has to read.
    std::vector<TPointXY> sortedPoints(points.size());
    PointSigma01::TSigmas sortedSigmas(sigmas.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sortedPoints[i] = points[order[i]];
        sortedSigmas[i] = sigmas[order[i]];
    }
    points = std::move(sortedPoints);
    sigmas = std::move(sortedSigmas);
}

}  // namespace TableText01
