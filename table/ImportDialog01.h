#pragma once
// The text import: the dialog TOKBottomDlg, where the user sees the first lines of a plain text
// file of numbers beside the points they give and chooses how X and Y are laid out in it, and
// the import itself, which replaces the point table by the points read from such a file.

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "common/SharedTypes.h"
#include "platform/TextFiles.h"
#include "table/TableText01.h"

class QButtonGroup;
class QComboBox;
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

// The layouts, the choice of the dialog and how it reads a line (TableText01).
using TableText01::ItemCount;
using TableText01::LayoutText;
using TableText01::LineSplitOf;
using TableText01::MaxColumn;
using TableText01::TImportLayout;
using TableText01::TLineSplit;
using TableText01::TSeparatorItem;
using enum TableText01::TSeparatorItem;

class TOKBottomDlg : public QDialog {
    Q_OBJECT

public:
    explicit TOKBottomDlg(QWidget* parent = nullptr);

    // The chosen item of RadioGroup1 (TSeparatorItem), and the text of EditSep.
    int ItemIndex() const;
    void SetItemIndex(int item);
    QString SeparatorText() const;

    // The encoding the file is read in: "Определить по тексту" (Auto), "UTF-8" or
    // "Windows-1251". Each file chosen starts with Auto.
    Platform::TTextEncoding Encoding() const;
    void SetEncoding(Platform::TTextEncoding encoding);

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
    // Reads the first lines of the chosen file in the chosen encoding, and shows them.
    void ReadPreview();

    QLabel* Label1 = nullptr;
    QLabel* LabelFile = nullptr;
    QFrame* Bevel1 = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* RadioItems = nullptr;
    QLineEdit* EditSep = nullptr;
    QSpinBox* SpinColumnX = nullptr;
    QSpinBox* SpinColumnY = nullptr;
    QSpinBox* SpinColumnSigma = nullptr;
    QComboBox* CBoxEncoding = nullptr;
    QLabel* LabelEncoding = nullptr;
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
// The encoding chosen for the file: Auto unless the user chose one.
Platform::TTextEncoding ChosenEncoding();

// ---------------------------------------------------------------------------------------------
// Reading the lines of a text of points (the reading itself: TableText01).

// The lines of a text file as the import reads them, in the encoding given (Auto: found from
// the text); a byte-order mark before the first is removed. encodingNote, when given, receives
// the encoding as the journal names it when it is not Windows-1251. A file that cannot be read
// raises EPlatformFault.
QStringList ReadImportLines(const QString& path,
                            Platform::TTextEncoding encoding = Platform::TTextEncoding::Auto,
                            QString* encodingNote = nullptr);
// The first lines only, at most count of them, with the encoding they were read in.
Platform::TTextLines ReadFirstLines(const QString& path, qsizetype count,
                                    Platform::TTextEncoding encoding);
// The note on the encoding of a file read, for the journal: empty for Windows-1251.
QString EncodingNote(const Platform::TTextLines& lines);

using TableText01::CleanedLine;
using TableText01::IsPassedOverLine;
using TableText01::ReadFilePoints;
using TableText01::SplitLineXY;
using TableText01::TFilePoint;

}  // namespace ImportDialog01
