#pragma once
// Tables as text, on plain data: the table-definition file (.tf1) read and written, a text file
// of numbers read under an import layout, and the clipboard's lines read as points. A reading
// gives the points and what was found on the way (each line skipped, each value that is no
// number, a description cut), and the journal lines the window writes for it. Nothing here
// touches the table, a grid, the journal or a dialog: the point table editor and the text import
// show a reading in the window, the command line prints it.

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "common/JournalLines.h"
#include "common/SharedTypes.h"
#include "engine/PointSigma01.h"

namespace TableText01 {

// ---------------------------------------------------------------------------------------------
// The table-definition file (.tf1): the line PROGRAMM=TABLIX02, the line PROJECT= with the
// project description, then the lines Xn= and Yn= of every point n.

// The longest project description a table holds; a longer one read from a file is cut.
inline constexpr int MaxDescriptionLength = 32767;
// Lines of a table file are read up to this many characters: far beyond any line the program
// writes (the longest is the description), while a line of tens of megabytes costs no more
// memory than this.
inline constexpr qsizetype MaxTF1LineLength = 4 * 1024 * 1024;

// What a load found on its way through a file, in file order.
struct TTF1Finding {
    enum TKind {
        FewLines,        // fewer than 8 lines: the file is refused
        HeaderKeys,      // PROGRAMM or PROJECT missing or wrong: the file is refused
        TooManyPoints,   // more points than a table holds: the file is refused
        DescriptionCut,  // the description is longer than a table holds: cut
        KeyError,        // Line and Line + 1 are no X and Y key: Line is skipped
        LastXWithoutY,   // the last line, Line, is an X key without its Y: left out
        ValueError,      // a value of Point is no number: read as 0
    };
    TKind Kind = FewLines;
    int Line = 0;        // KeyError, LastXWithoutY: the file's line, counted from 0
    int Point = 0;       // KeyError, LastXWithoutY, ValueError
    int Coordinate = 1;  // ValueError: 1 X, 2 Y
    QString Key1;        // KeyError, LastXWithoutY: the keys found, untrimmed
    QString Key2;
    QString Text;                // ValueError: the value as the file has it
    qsizetype Length = 0;        // DescriptionCut: the description's whole length
    bool FirstKeyError = false;  // KeyError, LastXWithoutY: the first of the load
};

// The value texts of a point the walk reached: as the file spells them (with the regional
// decimal separator) when they are numbers, as the file has them when not.
struct TTF1Values {
    QString XText;
    QString YText;
    bool XRead = false;
    bool YRead = false;
};

struct TTF1Reading {
    // The file gave a table (its header is acceptable and its points fit one).
    bool Taken = false;
    // (number of lines - 2) div 2 points; those the walk did not reach are (0, 0).
    std::vector<Common::TPointXY> Points;
    // The points the walk reached, from the first.
    std::vector<TTF1Values> Values;
    QString Description;
    std::vector<TTF1Finding> Findings;
    int KeyErrors = 0;
    int ValueErrors = 0;
    bool DescriptionCut = false;

    // Taken with every line and value read.
    bool Whole() const { return Taken && KeyErrors == 0 && ValueErrors == 0; }
};

// Reads the lines of a .tf1 file. wholeLengths: the whole length of a line the reading kept
// only the beginning of, by its index (the description's length is reported from it).
TTF1Reading ReadTF1(const QStringList& lines,
                    const std::map<qsizetype, qsizetype>& wholeLengths = {});

// The journal block of a load: its head, then after the reading, the findings, the summary and
// the closing line. A file that cannot be read closes with LoadRefusedText.
QString LoadHeadText(const QString& path);
Common::TJournalLines LoadLines(const TTF1Reading& reading);
extern const QString LoadRefusedText;
// The closing line of a load that took the whole file.
extern const QString LoadDoneText;

// The header check: the finding that refuses the file, none when it is acceptable.
std::optional<TTF1Finding> CheckHeader(const QStringList& lines);
// The key check of lines lineIndex and lineIndex + 1 (both within the file), point pointNumber
// after keyErrors key errors: the finding when they are no X and Y key.
std::optional<TTF1Finding> CheckKeys(const QStringList& lines, int lineIndex, int pointNumber,
                                     int keyErrors);
// The journal line of a finding.
Common::TJournalLine FindingLine(const TTF1Finding& finding);

// The lines of a file holding the points with the description (on one line: line breaks in it
// become blanks).
QStringList TF1Lines(const std::vector<Common::TPointXY>& points, const QString& description);

// The event line of a value that is no number and became 0: coordinate 1 X, 2 Y.
QString ZeroValueText(const QString& text, int point, int coordinate);

// ---------------------------------------------------------------------------------------------
// Text import: X and Y on consecutive lines, or one point per line in columns.

// The layouts, by their id in the import dialog's choice (which shows "Пробелы" after "Знак
// табуляции").
enum TSeparatorItem {
    ParagraphItem = 0,  // X on one line, its Y on the next
    TabItem = 1,        // X, a tab, Y
    SemicolonItem = 2,  // X, ";", Y
    OtherItem = 3,      // X, the first visible character of the separator text, Y
    BlanksItem = 4,     // columns separated by runs of blanks and tabs
};
inline constexpr int ItemCount = 5;

// The columns a line may name; the first is 1.
inline constexpr int MaxColumn = 999;

// A layout: the item, the separator text ("Другой знак"), and for the layouts of one point per
// line the columns of X and Y.
struct TImportLayout {
    int Item = TabItem;
    QString SeparatorText = QStringLiteral("&");
    int ColumnX = 1;
    int ColumnY = 2;
    // The column of sigma of Y; 0 for none. Not read in the paragraph layout.
    int ColumnSigma = 0;
};

// How the columns of a line are told apart.
struct TLineSplit {
    enum TKind {
        NoSeparator,  // the whole line is one column
        Character,    // each Separator ends a column
        Blanks,       // any run of blanks and tabs ends a column
    };
    TKind Kind = NoSeparator;
    QChar Separator;
};
// The split of the layout's lines. "Другой знак" with only blanks or tabs as its text is the
// layout "Пробелы"; with nothing visible in it, a line has no separator.
TLineSplit LineSplitOf(const TImportLayout& layout);

// The journal's name of the layout, with its columns.
QString LayoutText(const TImportLayout& layout);

// A file saved as UTF-8 may begin with a byte-order mark (read as Windows-1251 text): it is no
// part of the first line.
void RemoveByteOrderMark(QStringList& lines);

// A blank line, or a comment: a line whose first visible character is "#" or whose first two
// are "//". Such lines are passed over before anything is counted.
bool IsPassedOverLine(QStringView line);
// A line as it is read: one whose only visible character is one becomes that character; any
// other stays as it is, untrimmed.
QString CleanedLine(const QString& line);

// The file's first line is the columns' header when it holds a letter, no control character
// but the tab, and no number where the layout takes X and Y ("t, с;h, м"; "X<tab>Y").
bool IsHeaderLine(const QString& line, const TLineSplit& split, const TImportLayout& layout);

// The texts of columns columnX and columnY (counted from 1) of a line, trimmed of blanks and
// control characters; the line itself is trimmed the same way first. False when the line has
// fewer columns or either text is empty. With columnSigma and sigma, also the text of that
// column (empty when the line has no such column).
bool SplitLineXY(QStringView line, const TLineSplit& split, int columnX, int columnY, QString& x,
                 QString& y, int columnSigma = 0, QString* sigma = nullptr);

// One point of a file as the layout reads it.
struct TFilePoint {
    qsizetype XLine = 0;  // the file's line of X, counted from 0
    qsizetype YLine = 0;  // the line of Y: the same, or the next one read in the paragraph layout
    QString XText;        // the texts taken for X and Y; empty when the line has no such column
    QString YText;
    bool XRead = false;  // whether each text is a number
    bool YRead = false;
    Common::TPointXY Point;  // when both are
    // The file's first line (after blank lines and comments) with no number where the layout
    // looks for X and Y: the columns' header, which gives no point and is no fault. XText holds
    // the line, trimmed.
    bool Header = false;
    // With a sigma column: its text (empty when the line has none), and its value when the text
    // is a number. An empty text gives a point without sigma.
    QString SigmaText;
    bool SigmaRead = true;
    // The sigma text is a number, but not one above 0: the line gives no point, as a sigma that
    // is no number.
    bool SigmaNotPositive = false;
    std::optional<double> Sigma;

    bool Read() const { return XRead && YRead && SigmaRead; }
    // Both texts present, so that each one that is no number is worth a word.
    bool Complete() const { return !XText.isEmpty() && !YText.isEmpty(); }
};
// Reads the lines of a file (a byte-order mark already removed) under the layout, point by point
// in file order, passing over blank lines and comments; a last line without its partner in the
// paragraph layout gives nothing; a header line is visited as such. Stops when visit returns
// false.
void ReadFilePoints(const QStringList& lines, const TImportLayout& layout,
                    const std::function<bool(const TFilePoint&)>& visit);

// A text of a file's point that is no number: the point's lines and the text (quoted in part
// when it is long).
struct TImportFinding {
    qsizetype XLine = 0;
    qsizetype YLine = 0;
    QString Text;
    // The text is the sigma, a number but not one above 0.
    bool SigmaNotPositive = false;
};

struct TImportReading {
    // The points read, in file order; a line that gives no point takes no place.
    std::vector<Common::TPointXY> Points;
    // With a sigma column, the sigma of every point read (parallel to Points); empty otherwise.
    PointSigma01::TSigmas Sigmas;
    // The texts of the points that are no numbers, in file order.
    std::vector<TImportFinding> NotNumbers;
    // The lines skipped; the header line is not one of them.
    int Skipped = 0;
    // The file's header line, trimmed, when it has one.
    std::optional<QString> Header;
    // The file's encoding as the journal names it, when it is not Windows-1251 (set by the
    // reader of the file).
    QString Encoding;
    // More points than a table holds: the reading stopped at the first beyond.
    bool TooMany = false;

    // The file gave a table: 3 to 65,535 points.
    bool Taken() const { return !TooMany && Points.size() >= 3; }
};
TImportReading ReadImport(const QStringList& lines, const TImportLayout& layout);

// The journal block of an import: its head, then after the reading, the layout, the lines that
// are no numbers, the summary and the closing line. A file that cannot be read closes with
// ImportFailedText.
QString ImportHeadText(const QString& path);
Common::TJournalLines ImportLines(const TImportLayout& layout, const TImportReading& reading);
extern const QString ImportFailedText;

// ---------------------------------------------------------------------------------------------
// The clipboard: points as lines "X<tab>Y" or "X<tab>Y<tab>σ" (a line without a tab may use a
// semicolon); an empty third column is a point without sigma.

struct TPasteReading {
    std::vector<Common::TPointXY> Points;
    // The sigma of every point read (parallel to Points); empty when no line gave one.
    PointSigma01::TSigmas Sigmas;
    int Skipped = 0;       // lines without two numbers (or with a third column no sigma)
    bool AnyLine = false;  // a line that is not blank and no comment
    bool TooMany = false;  // more points than room: the reading stopped
};
// Reads the lines of the text; at most room points are taken.
TPasteReading ReadPastedText(QStringView text, std::size_t room);

// ---------------------------------------------------------------------------------------------
// Order of the points.

// Whether the points stand in ascending order of X (equal X allowed).
bool IsAscending(const std::vector<Common::TPointXY>& points);
// Sorts the points as "Сортировать" does: ascending in X, points with equal X in their order.
void SortByX(std::vector<Common::TPointXY>& points);
// The same, the points' sigma (when there are any) moved with their points.
void SortByX(std::vector<Common::TPointXY>& points, PointSigma01::TSigmas& sigmas);
// The notice "Сортировать" writes.
extern const QString SortedNoticeText;

}  // namespace TableText01
