#pragma once
// The text import: the dialog TOKBottomDlg, where the user sees the first lines of a plain text
// file of numbers beside the points they give and chooses how X and Y are laid out in it, and
// the import itself, which replaces the point table by the points read from such a file.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>

#include "common/SharedTypes.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace Platform {
struct TFileDialog;
}

namespace ImportDialog01 {

// The description an imported table gets.
extern const QString ImportedTableDescription;

// The items of the layout choice, by their id in RadioGroup1. The dialog shows "Пробелы" after
// "Знак табуляции".
enum TSeparatorItem {
    ParagraphItem = 0,  // X on one line, its Y on the next
    TabItem = 1,        // X, a tab, Y
    SemicolonItem = 2,  // X, ";", Y
    OtherItem = 3,      // X, the first visible character of EditSep, Y
    BlanksItem = 4,     // columns separated by runs of blanks and tabs
};
inline constexpr int ItemCount = 5;

// The columns a line may name; the first is 1.
inline constexpr int MaxColumn = 999;

// The choice of the dialog: the layout, the text of EditSep, and for the layouts of one point
// per line the columns of X and Y.
struct TImportLayout {
    int Item = TabItem;
    QString SeparatorText = QStringLiteral("&");
    int ColumnX = 1;
    int ColumnY = 2;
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
// The split of the layout's lines. "Другой знак" with only blanks or tabs in EditSep is the
// layout "Пробелы"; with nothing visible in it, a line has no separator.
TLineSplit LineSplitOf(const TImportLayout& layout);

// The journal's name of the layout, with its columns.
QString LayoutText(const TImportLayout& layout);

class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    // The chosen item of RadioGroup1 (TSeparatorItem), and the text of EditSep.
    int ItemIndex() const;
    void SetItemIndex(int item);
    QString SeparatorText() const;

    // The whole choice.
    TImportLayout Layout() const;
    void SetLayout(const TImportLayout& layout);

    // The file to import, and its first lines in the preview; an empty name forgets the file.
    void SetImportFile(const QString& path);
    QString ImportFile() const;

    // OK: the chosen file imported (when none was chosen yet, the open dialog asks for one) and
    // the dialog closed. The table changes only when the file gave a table.
    void OKBtnClick();
    // Cancel: the dialog closes and nothing else changes.
    void CancelBtnClick();

    // The choice as it is kept between sessions.
    void LoadChoice();
    void SaveChoice() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowPreview();

    QLabel* Label1 = nullptr;
    QLabel* LabelFile = nullptr;
    QFrame* Bevel1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;
    QLineEdit* EditSep = nullptr;
    QSpinBox* SpinColumnX = nullptr;
    QSpinBox* SpinColumnY = nullptr;
    QLabel* LabelPreview = nullptr;
    QTableWidget* SGPreview = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    QString importFile_;
    QStringList previewLines_;
    QString previewFault_;
};

// The import dialog, created once at start-up after the main window; it keeps its choice from
// one use to the next and between sessions.
extern QPointer<TOKBottomDlg> OKBottomDlg;

// Creates the import dialog, owned by the main window.
void CreateImportDialog(QWidget* owner);
// "Импортировать": asks for the text file, then shows the import dialog modally with it. With
// a file name, the dialog opens with that file already chosen. Nothing happens when the dialog
// has not been created or the file choice is cancelled.
void ShowImportDialog(const QString& fileName = QString());

// Hands over the main window's open-file dialog, which the import shares with the .tf1 load.
void BindImportDialog(Platform::TFileDialog* openDialog);

// Asks for the text file and imports it.
void ImportTabFunFile(Platform::TFileDialog& openDialog);
// Shows the open dialog for a text file; the chosen full path, or empty when cancelled.
QString SelectImportFile(Platform::TFileDialog& openDialog);
// Imports the file with the dialog's choice; when it gave a table, the grid shows it and the
// plots are cleared.
void ImportChosenFile(const QString& path);
// Reads the text file with the layout chosen in the dialog, with its report in the journal.
// When the file holds 3 to 65,535 points, they become a new table (TabFun, the description, no
// file name) and the sort flag follows them, and the result is true; otherwise the table stays
// as it was. A file that cannot be read raises EPlatformFault and leaves the table as it was.
bool ImportTabFunText(const QString& path);

// The dialog's choice; without the dialog, the choice it starts with.
TImportLayout ChosenLayout();

// ---------------------------------------------------------------------------------------------
// Reading the lines of a text of points, shared with the clipboard's paste.

// The lines of a text file as the import reads them: a UTF-8 byte-order mark before the first
// is removed. A file that cannot be read raises EPlatformFault.
QStringList ReadImportLines(const QString& path);
// The same for the first lines only, at most count of them.
QStringList ReadFirstLines(const QString& path, qsizetype count);

// A blank line, or a comment: a line whose first visible character is "#" or whose first two
// are "//". Such lines are passed over before anything is counted.
bool IsPassedOverLine(QStringView line);
// A line as it is read: one whose only visible character is one becomes that character; any
// other stays as it is, untrimmed.
QString CleanedLine(const QString& line);

// The texts of columns columnX and columnY (counted from 1) of a line, trimmed of blanks and
// control characters; the line itself is trimmed the same way first. False when the line has
// fewer columns or either text is empty.
bool SplitLineXY(QStringView line, const TLineSplit& split, int columnX, int columnY, QString& x,
                 QString& y);

// One point of a file as the layout reads it.
struct TFilePoint {
    qsizetype XLine = 0;  // the file's line of X, counted from 0
    qsizetype YLine = 0;  // the line of Y: the same, or the next one read in the paragraph layout
    QString XText;        // the texts taken for X and Y; empty when the line has no such column
    QString YText;
    bool XRead = false;  // whether each text is a number
    bool YRead = false;
    Common::TPointXY Point;  // when both are

    bool Read() const { return XRead && YRead; }
    // Both texts present, so that each one that is no number is worth a word.
    bool Complete() const { return !XText.isEmpty() && !YText.isEmpty(); }
};
// Reads the lines of a file (a UTF-8 byte-order mark already removed) under the layout, point
// by point in file order, passing over blank lines and comments; a last line without its
// partner in the paragraph layout gives nothing. Stops when visit returns false.
void ReadFilePoints(const QStringList& lines, const TImportLayout& layout,
                    const std::function<bool(const TFilePoint&)>& visit);

}  // namespace ImportDialog01
