#pragma once
// The text import: the dialog TOKBottomDlg, where the user chooses how X and Y are separated in
// a plain text file of numbers, and the import itself, which replaces the point table by the
// points read from such a file.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Platform {
struct TFileDialog;
}

namespace ImportDialog01 {

// The description an imported table gets.
extern const QString ImportedTableDescription;

// The items of the separator choice, in the order of RadioGroup1.
enum TSeparatorItem {
    ParagraphItem = 0,  // X on one line, its Y on the next
    TabItem = 1,        // X, a tab, Y
    SemicolonItem = 2,  // X, ";", Y
    OtherItem = 3,      // X, the first visible character of EditSep, Y
};

class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    // The chosen item of RadioGroup1 (TSeparatorItem), and the text of EditSep.
    int ItemIndex() const;
    void SetItemIndex(int item);
    QString SeparatorText() const;

    // OK: the file chosen and imported, the dialog closed. The table changes only once a file
    // was chosen and read.
    void OKBtnClick();
    // Cancel: the dialog closes and nothing else changes.
    void CancelBtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1 = nullptr;
    QFrame* Bevel1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;
    QLineEdit* EditSep = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
};

// The import dialog, created once at start-up after the main window; it keeps its choice from
// one use to the next.
extern QPointer<TOKBottomDlg> OKBottomDlg;

// Creates the import dialog, owned by the main window.
void CreateImportDialog(QWidget* owner);
// "Импортировать": shows the import dialog modally; nothing when it has not been created. With a
// file name (a text file dropped on the window) the dialog opens with that file chosen: OK
// imports it without asking for a file.
void ShowImportDialog(const QString& fileName = QString());

// Hands over the main window's open-file dialog, which the import shares with the .tf1 load.
void BindImportDialog(Platform::TFileDialog* openDialog);

// Asks for the text file (unless the dialog was opened with one) and imports it; the grid then
// shows the new table and the plots are cleared. A cancelled choice changes nothing.
void ImportTabFunFile(Platform::TFileDialog& openDialog);
// Shows the open dialog for a text file; the chosen full path, or empty when cancelled.
QString SelectImportFile(Platform::TFileDialog& openDialog);
// Reads the text file into a new table (TabFun, the description, no file name) with the layout
// chosen in the dialog, with its report in the journal, and sets the sort flag from the points.
// Blank lines and lines beginning with // are skipped, and so is a UTF-8 byte-order mark. A file
// that cannot be read raises EPlatformFault and leaves the table as it was.
void ImportTabFunText(const QString& path);
// Reads X and Y of point index from one line of the form X separator Y; true when both were
// numbers. A line without two parts is counted false without an event line.
bool ParseLineXY(int index, const QString& text);

// The lines of a text to import without blank lines and comments (lines beginning with //);
// a line whose only visible character is one becomes that character.
QStringList CleanLines(const QStringList& lines);
// The X and Y texts of a line of the form X separator Y, trimmed: X before the first separator,
// Y up to the next one or to the end of the line. Without a separator the whole line is X.
// False when either text is empty.
bool SplitLineXY(const QString& text, const QChar* separator, QString& x, QString& y);

}  // namespace ImportDialog01
