/*
 * Lets the user say how the lines of a text file split into points, shows at once what the first
 * lines would give, and imports the file on OK. ShowImportDialog passes a path to the dialog,
 * which reads the beginning of the file once and keeps those lines. A change of the layout only
 * redraws the preview from them, while a change of the encoding reads the file again. OK runs the
 * import while the dialog is still open; ChosenLayout and ChosenEncoding give the current choice
 * to callers outside the class. CreateImportDialog must come before ShowImportDialog, and
 * BindImportDialog before a file can be asked for.
 */
#include "table/ImportDialog01.h"

#include <QBrush>
#include <QButtonGroup>
#include <QColor>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <vector>

#include "common/NumberText.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/Settings.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"

namespace ImportDialog01 {

const QString ImportedTableDescription =
    QStringLiteral("ИМПОРТИРОВАННЫЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ");

// Becomes null by itself when the dialog is destroyed, for instance together with its parent, so
// the functions below test it before use.
QPointer<TOKBottomDlg> OKBottomDlg;

namespace {

// The main window's open-file dialog, shared with the .tf1 load.
Platform::TFileDialog* OpenDialog = nullptr;
// Captions and their patterns alternate, parted by "|"; the patterns of one caption are parted by
// ";".
const QString ImportFilter = QStringLiteral(
    "Текстовые данные (*.txt *.dat *.csv *.tsv *.prn)|*.txt;*.dat;*.csv;*.tsv;*.prn|"
    "Все файлы (*)|*");

// The preview shows the first lines of the file; a line of megabytes shows by its beginning.
constexpr int PreviewLineCount = 20;

// The order matters: the header labels in the constructor follow it, and the loops starting at
// PointColumn take everything from there on as results and the columns before it as the line
// itself. PreviewColumns stays last, as it is the count.
enum TPreviewColumn {
    LineColumn,
    TextColumn,
    PointColumn,
    XColumn,
    YColumn,
    SigmaColumn,
    PreviewColumns
};

const QColor SkippedBackground(255, 214, 214);
const QColor SkippedText(160, 0, 0);
const QColor PassedOverText(128, 128, 128);

// The keys of the choice among the settings.
const QString ItemKey = QStringLiteral("ImportDialog/Layout");
const QString SeparatorKey = QStringLiteral("ImportDialog/Separator");
const QString ColumnXKey = QStringLiteral("ImportDialog/ColumnX");
const QString ColumnYKey = QStringLiteral("ImportDialog/ColumnY");
const QString ColumnSigmaKey = QStringLiteral("ImportDialog/ColumnSigma");

// A line of the file as the preview shows it: tabs as arrows, other control characters as their
// pictures, a long line by its beginning.
QString ShownLine(const QString& line) {
    // Shortening first keeps the loop below off the rest of a very long line.
    QString shown = GridEditor01::ShortenedText(line);
    for (QChar& c : shown) {
        // The tab is tested first because its code, 9, is also below 32 and would otherwise become
        // a control picture.
        if (c == QLatin1Char('\t')) {
            c = QChar(0x2192);
        } else if (c.unicode() < 32) {
            // The control pictures of Unicode stand in the order of the codes 0 to 31, so a
            // carriage return, code 13, becomes 0x240D.
            c = QChar(0x2400 + c.unicode());
        }
    }
    return shown;
}

// Without the selectable and editable flags the cell only displays. The caller passes the item to
// the table with setItem, which then owns it.
QTableWidgetItem* PreviewCell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// The preview's row of a line that gives no point: tinted, "пропущена", and the texts taken.
void MarkSkipped(QTableWidget& table, int row, const QString& xText, const QString& yText) {
    // The cells of the row must exist already, since item() gives null for an empty place;
    // ShowPreview fills every row before any point is marked.
    table.item(row, PointColumn)->setText(QStringLiteral("пропущена"));
    table.item(row, XColumn)->setText(ShownLine(xText));
    table.item(row, YColumn)->setText(ShownLine(yText));
    for (int col = 0; col < PreviewColumns; ++col) {
        table.item(row, col)->setBackground(SkippedBackground);
        // The number and the text of the line keep their own text colour; only the result columns
        // turn red.
        if (col >= PointColumn) table.item(row, col)->setForeground(SkippedText);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The dialog

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Импорт из текстового файла"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

    Label1 = new QLabel(
        QStringLiteral("Если текстовый файл содержит только строки вида: X разделитель Y, то такой "
                       "файл можно импортировать в таблицу исходных данных сисиемы "
                       "\"Табликс\"."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    LabelFile = new QLabel(this);
    LabelFile->setObjectName(QStringLiteral("LabelFile"));
    LabelFile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path is cut at the dialog's edge rather than widening it (here and in the reason
    // why a file cannot be read); the tip shows it whole.
    LabelFile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    // The choice: the layouts on the left, the columns on the right.
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    RadioGroup1 = new QGroupBox(QStringLiteral("Выбор разелителя между X и Y"), Bevel1);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioItems = new QButtonGroup(this);
    auto* items = new QGridLayout(RadioGroup1);
    // In the order shown; the ids are those of TSeparatorItem.
    const std::array<std::pair<int, QString>, ItemCount> shownItems = {{
        {ParagraphItem, QStringLiteral("Знак абзаца")},
        {TabItem, QStringLiteral("Знак табуляции")},
        {BlanksItem, QStringLiteral("Пробелы")},
        {SemicolonItem, QStringLiteral("Точка с запятой")},
        {OtherItem, QStringLiteral("Другой знак")},
    }};
    // The row is only the place on the screen; the id goes to the button group and is what
    // ItemIndex returns and SaveChoice stores. The buttons can be reordered without changing the
    // meaning of saved settings.
    for (int row = 0; row < ItemCount; ++row) {
        const auto& [id, text] = shownItems[static_cast<std::size_t>(row)];
        auto* button = new QRadioButton(text, RadioGroup1);
        button->setObjectName(QStringLiteral("RadioItem%1").arg(id));
        RadioItems->addButton(button, id);
        items->addWidget(button, row, 0);
    }
    EditSep = new QLineEdit(QStringLiteral("&"), RadioGroup1);
    EditSep->setObjectName(QStringLiteral("EditSep"));
    EditSep->setFixedWidth(EditSep->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 3);
    // The field stands beside the last button, so OtherItem has to remain the last entry of
    // shownItems.
    items->addWidget(EditSep, ItemCount - 1, 1, Qt::AlignLeft);
    // The empty third column takes the spare width and keeps the field next to its button.
    items->setColumnStretch(2, 1);

    auto* columns = new QFormLayout();
    SpinColumnX = new QSpinBox(Bevel1);
    SpinColumnX->setObjectName(QStringLiteral("SpinColumnX"));
    SpinColumnY = new QSpinBox(Bevel1);
    SpinColumnY->setObjectName(QStringLiteral("SpinColumnY"));
    // X and Y must each have a column, so their range starts at 1.
    for (QSpinBox* box : {SpinColumnX, SpinColumnY}) box->setRange(1, MaxColumn);
    columns->addRow(QStringLiteral("Столбец X"), SpinColumnX);
    columns->addRow(QStringLiteral("Столбец Y"), SpinColumnY);
    // 0 is no column: the points come without sigma.
    SpinColumnSigma = new QSpinBox(Bevel1);
    SpinColumnSigma->setObjectName(QStringLiteral("SpinColumnSigma"));
    SpinColumnSigma->setRange(0, MaxColumn);
    // A spin box shows this text in place of its minimum, so it stands for 0 only as long as the
    // range starts there.
    SpinColumnSigma->setSpecialValueText(QStringLiteral("нет"));
    columns->addRow(QStringLiteral("Столбец σ Y"), SpinColumnSigma);

    CBoxEncoding = new QComboBox(Bevel1);
    CBoxEncoding->setObjectName(QStringLiteral("CBoxEncoding"));
    // Each entry carries its encoding as data, and Encoding and SetEncoding go by that data, so
    // the order of the entries is free.
    CBoxEncoding->addItem(QStringLiteral("Определить по тексту"),
                          static_cast<int>(Platform::TTextEncoding::Auto));
    CBoxEncoding->addItem(QStringLiteral("UTF-8"), static_cast<int>(Platform::TTextEncoding::Utf8));
    CBoxEncoding->addItem(QStringLiteral("Windows-1251"),
                          static_cast<int>(Platform::TTextEncoding::Windows1251));
    columns->addRow(QStringLiteral("Кодировка"), CBoxEncoding);
    LabelEncoding = new QLabel(Bevel1);
    LabelEncoding->setObjectName(QStringLiteral("LabelEncoding"));
    LabelEncoding->setWordWrap(true);
    columns->addRow(LabelEncoding);

    auto* choice = new QHBoxLayout(Bevel1);
    choice->addWidget(RadioGroup1, 1);
    choice->addLayout(columns);
    choice->setAlignment(columns, Qt::AlignTop);

    LabelPreview = new QLabel(this);
    LabelPreview->setObjectName(QStringLiteral("LabelPreview"));
    LabelPreview->setWordWrap(true);
    LabelPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    SGPreview = new QTableWidget(0, PreviewColumns, this);
    SGPreview->setObjectName(QStringLiteral("SGPreview"));
    // The labels go by position and must match TPreviewColumn.
    SGPreview->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("Строка файла"),
                                          QStringLiteral("Точка"), QStringLiteral(" X "),
                                          QStringLiteral(" Y "), QStringLiteral(" σ Y ")});
    SGPreview->verticalHeader()->hide();
    SGPreview->verticalHeader()->setDefaultSectionSize(SGPreview->fontMetrics().height() + 4);
    SGPreview->setSelectionMode(QAbstractItemView::NoSelection);
    SGPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SGPreview->setWordWrap(false);
    QHeaderView* header = SGPreview->horizontalHeader();
    // This call sets the mode of all sections, so it has to come before the one that makes the
    // text column stretch, or it would undo it.
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setSectionResizeMode(TextColumn, QHeaderView::Stretch);

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Cancel does not take over the role of default button when it gets the focus.
    CancelBtn->setAutoDefault(false);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);

    auto* form = new QVBoxLayout(this);
    form->addWidget(Label1);
    form->addWidget(LabelFile);
    form->addWidget(Bevel1);
    form->addWidget(LabelPreview);
    form->addWidget(SGPreview, 1);
    form->addLayout(buttons);
    setMinimumSize(560, 520);
    resize(680, 600);

    // The choice is loaded before the signals are connected, so filling the controls does not
    // redraw the preview once for each of them. The empty path then brings the labels and the
    // table to their hidden state.
    LoadChoice();
    SetImportFile(QString());

    // A change of the radio button signals twice, once for the button released and once for the
    // one checked; the test draws the preview once.
    connect(RadioItems, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked) ShowPreview();
    });
    connect(EditSep, &QLineEdit::textChanged, this, [this] { ShowPreview(); });
    for (QSpinBox* box : {SpinColumnX, SpinColumnY, SpinColumnSigma}) {
        connect(box, &QSpinBox::valueChanged, this, [this] { ShowPreview(); });
    }
    // The lines were decoded with the old encoding, so redrawing them is not enough: the file is
    // read again.
    connect(CBoxEncoding, &QComboBox::currentIndexChanged, this, [this] { ReadPreview(); });
    connect(OKBtn, &QPushButton::clicked, this,
            [this] { Platform::RunCommand([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { Platform::RunCommand([this] { CancelBtnClick(); }); });
}

// Gives -1 when no button is checked.
int TOKBottomDlg::ItemIndex() const {
    return RadioItems->checkedId();
}

void TOKBottomDlg::SetItemIndex(int item) {
    // An id without a button leaves the choice as it was.
    if (QAbstractButton* button = RadioItems->button(item)) button->setChecked(true);
}

QString TOKBottomDlg::SeparatorText() const {
    return EditSep->text();
}

Platform::TTextEncoding TOKBottomDlg::Encoding() const {
    return static_cast<Platform::TTextEncoding>(CBoxEncoding->currentData().toInt());
}

void TOKBottomDlg::SetEncoding(Platform::TTextEncoding encoding) {
    const int index = CBoxEncoding->findData(static_cast<int>(encoding));
    // findData gives -1 for an encoding that is not in the list; the current one then stays.
    if (index >= 0) CBoxEncoding->setCurrentIndex(index);
}

TImportLayout TOKBottomDlg::Layout() const {
    // The values go in by position, and the three columns are all integers, so swapping two of
    // them would still compile.
    return {ItemIndex(), SeparatorText(), SpinColumnX->value(), SpinColumnY->value(),
            SpinColumnSigma->value()};
}

// Once the signals are connected, each control whose value really changes here redraws the
// preview.
void TOKBottomDlg::SetLayout(const TImportLayout& layout) {
    SetItemIndex(layout.Item);
    EditSep->setText(layout.SeparatorText);
    SpinColumnX->setValue(layout.ColumnX);
    SpinColumnY->setValue(layout.ColumnY);
    SpinColumnSigma->setValue(layout.ColumnSigma);
}

void TOKBottomDlg::LoadChoice() {
    const QSettings& settings = Platform::Settings();
    const TImportLayout start;
    TImportLayout layout;
    layout.Item = settings.value(ItemKey, start.Item).toInt();
    // A stored number outside the known ids would check no button, so the default takes its place.
    if (layout.Item < 0 || layout.Item >= ItemCount) layout.Item = start.Item;
    layout.SeparatorText = settings.value(SeparatorKey, start.SeparatorText).toString();
    // The spin boxes keep a column within their range.
    layout.ColumnX = settings.value(ColumnXKey, start.ColumnX).toInt();
    // A stored value that is no number reads as 0. For X and Y the spin box raises it to 1; for
    // sigma 0 remains and means no column.
    layout.ColumnY = settings.value(ColumnYKey, start.ColumnY).toInt();
    layout.ColumnSigma = settings.value(ColumnSigmaKey, start.ColumnSigma).toInt();
    SetLayout(layout);
}

// The encoding is left out, because it is chosen anew for each file.
void TOKBottomDlg::SaveChoice() const {
    QSettings& settings = Platform::Settings();
    const TImportLayout layout = Layout();
    settings.setValue(ItemKey, layout.Item);
    settings.setValue(SeparatorKey, layout.SeparatorText);
    settings.setValue(ColumnXKey, layout.ColumnX);
    settings.setValue(ColumnYKey, layout.ColumnY);
    settings.setValue(ColumnSigmaKey, layout.ColumnSigma);
}

// An empty path means no file: the labels and the preview are hidden and the lines kept from the
// last file are dropped.
void TOKBottomDlg::SetImportFile(const QString& path) {
    importFile_ = path;
    LabelFile->setText(QStringLiteral("Файл: ") + path);
    LabelFile->setToolTip(path);
    LabelFile->setVisible(!path.isEmpty());
    // The encoding belongs to the file: each one is first read as its text says.
    const QSignalBlocker quiet(CBoxEncoding);
    // With the signals of the box held back, this change does not read the file; the call below
    // does so once, also when the encoding was Auto already and nothing would have been signalled.
    SetEncoding(Platform::TTextEncoding::Auto);
    ReadPreview();
}

void TOKBottomDlg::ReadPreview() {
    // Everything about the previous reading goes first, so that a failed one leaves no lines and
    // only its reason.
    previewLines_.clear();
    previewFault_.clear();
    LabelEncoding->clear();
    if (!importFile_.isEmpty()) {
        // A file that cannot be read says why here; OK then reports it as any import does.
        try {
            const Platform::TTextLines read =
                ReadFirstLines(importFile_, PreviewLineCount, Encoding());
            previewLines_ = read.Lines;
            // Shows the encoding the reading reports, which tells the user what the automatic
            // choice came to.
            LabelEncoding->setText(QStringLiteral("Прочитан как ") +
                                   Platform::EncodingText(read.Encoding, read.ByteOrderMark));
        } catch (const Platform::EPlatformFault& fault) {
            previewFault_ = fault.Message();
        }
    }
    ShowPreview();
}

QString TOKBottomDlg::ImportFile() const {
    return importFile_;
}

// Rebuilds the table from the kept lines and the current layout in three passes: blank results for
// every line, then the points found, then the lines that no point used. It does not touch the
// file, so it can run at every keystroke.
void TOKBottomDlg::ShowPreview() {
    const TImportLayout layout = Layout();
    const bool columns = layout.Item != ParagraphItem;
    SpinColumnX->setEnabled(columns);
    SpinColumnY->setEnabled(columns);
    SpinColumnSigma->setEnabled(columns);
    LabelPreview->setVisible(!importFile_.isEmpty());
    SGPreview->setVisible(!importFile_.isEmpty());
    if (!previewFault_.isEmpty()) {
        // The replacement works on a copy, since replace changes the string in place and
        // previewFault_ has to stay for the next redraw.
        LabelPreview->setText(QString(previewFault_).replace(QLatin1String("\r\n"), "\n"));
    } else {
        LabelPreview->setText(
            QStringLiteral("Первые %1 строк файла и точки, которые из них получатся:")
                .arg(PreviewLineCount));
    }

    // Every line first as one the reading passes over; then the points mark theirs.
    const int count = static_cast<int>(previewLines_.size());
    // setItem below replaces the cells of rows that remain, so no text or tint of an earlier
    // layout survives.
    SGPreview->setRowCount(count);
    std::vector<bool> reached(static_cast<std::size_t>(count), false);
    for (int row = 0; row < count; ++row) {
        // Lines are numbered from 0 here, as the points are below.
        SGPreview->setItem(row, LineColumn, PreviewCell(QString::number(row)));
        SGPreview->setItem(row, TextColumn, PreviewCell(ShownLine(previewLines_[row])));
        for (int col = PointColumn; col < PreviewColumns; ++col) {
            SGPreview->setItem(row, col, PreviewCell(QString()));
        }
        if (IsPassedOverLine(previewLines_[row])) {
            SGPreview->item(row, TextColumn)->setForeground(PassedOverText);
        }
    }
    int points = 0;
    ReadFilePoints(previewLines_, layout, [&](const TFilePoint& point) {
        // XLine and YLine are indexes into previewLines_ and so also rows of the table. They are
        // equal when one line holds both values and differ when X and Y stand on separate lines.
        const int xRow = static_cast<int>(point.XLine);
        const int yRow = static_cast<int>(point.YLine);
        reached[static_cast<std::size_t>(xRow)] = reached[static_cast<std::size_t>(yRow)] = true;
        // Tested before Read, so that a heading turns grey and is not marked as a skipped line.
        if (point.Header) {
            SGPreview->item(xRow, PointColumn)->setText(QStringLiteral("заголовок"));
            SGPreview->item(xRow, TextColumn)->setForeground(PassedOverText);
            return true;
        }
        if (!point.Read()) {
            // With both values on one line the row shows both texts; otherwise each row shows only
            // its own.
            MarkSkipped(*SGPreview, xRow, point.XText, xRow == yRow ? point.YText : QString());
            if (yRow != xRow) MarkSkipped(*SGPreview, yRow, QString(), point.YText);
            return true;
        }
        for (const int row : {xRow, yRow}) {
            SGPreview->item(row, PointColumn)->setText(QString::number(points));
        }
        SGPreview->item(xRow, XColumn)->setText(Common::NumberToText(point.Point.X));
        SGPreview->item(yRow, YColumn)->setText(Common::NumberToText(point.Point.Y));
        if (point.Sigma)
            SGPreview->item(xRow, SigmaColumn)->setText(Common::NumberToText(*point.Sigma));
        // Only points that were read are counted, so a skipped line leaves no gap: read, skipped,
        // read gives 0, "пропущена", 1.
        ++points;
        return true;
    });
    // In the paragraph layout a last line without its partner gives nothing.
    for (int row = 0; row < count; ++row) {
        // With three lines read in pairs, rows 0 and 1 make a point and row 2 is marked here.
        // Lines passed over are expected to give nothing and keep their grey text.
        if (!reached[static_cast<std::size_t>(row)] && !IsPassedOverLine(previewLines_[row])) {
            SGPreview->item(row, PointColumn)->setText(QStringLiteral("без пары"));
        }
    }
}

void TOKBottomDlg::OKBtnClick() {
    // A file that cannot be read is reported here, so that the dialog still closes as after any
    // OK; the table then stays as it was.
    Platform::RunCommand([this] {
        // Without a file set beforehand, OK asks for one now; if no file dialog is bound either,
        // nothing is imported and the dialog just closes.
        if (!importFile_.isEmpty()) {
            ImportChosenFile(importFile_);
        } else if (OpenDialog) {
            ImportTabFunFile(*OpenDialog);
        }
    });
    accept();
}

void TOKBottomDlg::CancelBtnClick() {
    reject();
}

// The dialog opens in the middle of the screen.
void TOKBottomDlg::showEvent(QShowEvent* event) {
    if (const QScreen* shown = screen()) {
        const QRect area = shown->availableGeometry();
        // For a free area of 1920 by 1040 at the origin, the centre is (959, 519), and a frame of
        // 680 by 600 goes to (619, 219).
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

void CreateImportDialog(QWidget* owner) {
    // Deleting null does nothing, so the first call needs no test. The new dialog belongs to the
    // owner and loads the saved choice again.
    delete OKBottomDlg.data();
    OKBottomDlg = new TOKBottomDlg(owner);
}

void ShowImportDialog(const QString& fileName) {
    if (!OKBottomDlg) return;
    QString path = fileName;
    // A path given by the caller skips the file dialog. When the user cancels the file dialog, the
    // import dialog does not open at all.
    if (path.isEmpty() && OpenDialog) {
        path = SelectImportFile(*OpenDialog);
        if (path.isEmpty()) return;
    }
    OKBottomDlg->SetImportFile(path);
    Platform::ExecuteModalForm(*OKBottomDlg);
    // The choice stays for the next import, also in a later session; the file does not.
    if (!OKBottomDlg) return;
    // The pointer is tested again above because the dialog may have been destroyed while it was
    // running. The choice is saved whichever button closed it.
    OKBottomDlg->SaveChoice();
    // This also puts the encoding back to Auto, so ChosenEncoding answers with the user's choice
    // only while the dialog is running.
    OKBottomDlg->SetImportFile(QString());
}

TImportLayout ChosenLayout() {
    // Without a dialog the answer is the same default layout that LoadChoice starts from.
    return OKBottomDlg ? OKBottomDlg->Layout() : TImportLayout();
}

Platform::TTextEncoding ChosenEncoding() {
    return OKBottomDlg ? OKBottomDlg->Encoding() : Platform::TTextEncoding::Auto;
}

// ---------------------------------------------------------------------------------------------
// The import

void BindImportDialog(Platform::TFileDialog* openDialog) {
    // Only the pointer is kept: the caller still owns the dialog and must keep it alive while it
    // is bound here.
    OpenDialog = openDialog;
}

// Goes from the choice of a file straight to the import, with no preview in between.
void ImportTabFunFile(Platform::TFileDialog& openDialog) {
    const QString path = SelectImportFile(openDialog);
    if (!path.isEmpty()) ImportChosenFile(path);
}

QString SelectImportFile(Platform::TFileDialog& openDialog) {
    // The dialog object serves other file kinds too, so the filter and the kind are set anew at
    // each call.
    openDialog.Filter = ImportFilter;
    openDialog.Kind = Platform::TFileKind::Import;
    // An empty result means that the user cancelled; the callers test for it.
    if (!Platform::ExecuteFileDialog(openDialog)) return QString();
    return openDialog.FileName;
}

void ImportChosenFile(const QString& path) {
    // A file dropped on the window counts as chosen: the next import starts in its folder.
    Platform::RememberFolder(Platform::TFileKind::Import, path);
    // A refused file is reported and ends the import here, before the grid is refilled or a graph
    // is cleared.
    if (!ImportTabFunText(path)) {
        GridEditor01::ReportFileNotTaken(path, true);
        return;
    }
    GridEditor01::TabFunToGrid();
    // The new points have their own scale: drawn over the old table's, they could lie outside.
    ShowGraph01::ClearAllGraphs();
}

}  // namespace ImportDialog01
