#include "table/ImportDialog01.h"

#include <QButtonGroup>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <array>

#include "common/SharedTypes.h"
#include "common/Texts.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace ImportDialog01 {

const QString ImportedTableDescription =
    QStringLiteral("ИМПОРТИРОВАННЫЙ НАБОР ТОЧЕК ТАБЛИЧНОЙ ФУНКЦИИ");

QPointer<TOKBottomDlg> OKBottomDlg;

namespace {

// The main window's open-file dialog, shared with the .tf1 load.
Platform::TFileDialog* OpenDialog = nullptr;
// The file the dialog was opened with; empty when OK asks for one.
QString GivenFile;

// The dialog's choice when it starts.
constexpr int StartItem = TabItem;
const QString StartSeparatorText = QStringLiteral("&");

const QString ImportFilter = QStringLiteral("Import Table Definition Function files (*.txt)|*.txt");

// The choice as the dialog shows it; a program without the dialog uses the dialog's start.
int ChosenItem() {
    return OKBottomDlg ? OKBottomDlg->ItemIndex() : StartItem;
}

QString ChosenSeparatorText() {
    return OKBottomDlg ? OKBottomDlg->SeparatorText() : StartSeparatorText;
}

// The separator between X and Y on a line; false when the choice gives none (the paragraph
// layout, or "Другой знак" with a blank EditSep).
bool LineSeparator(QChar& separator) {
    switch (ChosenItem()) {
        case TabItem:
            separator = QLatin1Char('\t');
            return true;
        case SemicolonItem:
            separator = QLatin1Char(';');
            return true;
        case OtherItem: {
            const QString text = Common::TrimText(ChosenSeparatorText());
            if (text.isEmpty()) return false;
            separator = text[0];
            return true;
        }
        default:
            return false;
    }
}

// A desktop's title bar shows the title in a bold font of about 10 points beside the window's
// icon and buttons (some 80 pixels). A dialog too narrow for its title is widened, its contents
// kept in the middle.
void WidenForTitle(QDialog& dialog) {
    QFont titleFont = dialog.font();
    titleFont.setBold(true);
    titleFont.setPointSize(10);
    const int needed = QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 80;
    const int extra = needed - dialog.width();
    if (extra <= 0) return;
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        child->move(child->x() + extra / 2, child->y());
    }
    dialog.setFixedSize(dialog.width() + extra, dialog.height());
}

// The bytes EF BB BF of a UTF-8 byte-order mark, as the file's code page reads them.
const QString& Utf8ByteOrderMark() {
    static const QString mark = Platform::DecodeWindows1251(QByteArray("\xEF\xBB\xBF"));
    return mark;
}

}  // namespace

// Drops blank lines and comments (lines beginning with //, after blanks and control characters)
// and shortens a line whose only visible character is one to that character. Other lines stay
// as they are, untrimmed.
QStringList CleanLines(const QStringList& lines) {
    QStringList kept;
    for (const QString& line : lines) {
        const QString visible = Common::TrimText(line);
        if (visible.isEmpty()) continue;
        if (visible.size() == 1) {
            kept.append(visible);
        } else if (!visible.startsWith(QLatin1String("//"))) {
            kept.append(line);
        }
    }
    return kept;
}

// ---------------------------------------------------------------------------------------------
// The dialog

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("OKBottomDlg"));
    setWindowTitle(QStringLiteral("Импорт из текстового файла"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(250, 238);
    setModal(true);

    Label1 = new QLabel(
        QStringLiteral("Если текстовый файл содержит только строки вида: X разделитель Y, то такой "
                       "файл можно импортировать в таблицу исходных данных сисиемы "
                       "\"Табликс\"."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(8, 5, 233, 57);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(8, 64, 233, 129);

    RadioGroup1 = new QGroupBox(QStringLiteral("Выбор разелителя между X и Y"), this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1->setGeometry(16, 72, 217, 113);
    RadioItems = new QButtonGroup(this);
    const std::array<QString, 4> items = {
        QStringLiteral("Знак абзаца"), QStringLiteral("Знак табуляции"),
        QStringLiteral("Точка с запятой"), QStringLiteral("Другой знак")};
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        auto* button = new QRadioButton(items[static_cast<std::size_t>(i)], RadioGroup1);
        button->setObjectName(QStringLiteral("RadioItem%1").arg(i));
        // Evenly down the group, as wide as the group holds; the last one ends before EditSep
        // (at 104 in the group's own coordinates).
        const bool last = i + 1 == static_cast<int>(items.size());
        button->setGeometry(8, 16 + i * 23, last ? 96 : 201, 22);
        RadioItems->addButton(button, i);
    }

    EditSep = new QLineEdit(StartSeparatorText, this);
    EditSep->setObjectName(QStringLiteral("EditSep"));
    EditSep->setGeometry(120, 156, 20, 20);
    EditSep->raise();

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(23, 204, 75, 25);
    OKBtn->setDefault(true);
    OKBtn->setAutoDefault(true);

    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(151, 204, 75, 25);
    CancelBtn->setAutoDefault(false);

    SetItemIndex(StartItem);
    WidenForTitle(*this);

    connect(OKBtn, &QPushButton::clicked, this,
            [this] { Platform::RunCommand([this] { OKBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this,
            [this] { Platform::RunCommand([this] { CancelBtnClick(); }); });
}

int TOKBottomDlg::ItemIndex() const {
    return RadioItems->checkedId();
}

void TOKBottomDlg::SetItemIndex(int item) {
    if (QAbstractButton* button = RadioItems->button(item)) button->setChecked(true);
}

QString TOKBottomDlg::SeparatorText() const {
    return EditSep->text();
}

void TOKBottomDlg::OKBtnClick() {
    // A file that cannot be read is reported here, so that the dialog still closes as after any
    // OK; the table then stays as it was.
    Platform::RunCommand([] {
        if (OpenDialog) ImportTabFunFile(*OpenDialog);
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
        move(area.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
    }
    QDialog::showEvent(event);
}

void CreateImportDialog(QWidget* owner) {
    delete OKBottomDlg.data();
    OKBottomDlg = new TOKBottomDlg(owner);
}

void ShowImportDialog(const QString& fileName) {
    if (!OKBottomDlg) return;
    GivenFile = fileName;
    Platform::ExecuteModalForm(*OKBottomDlg);
    GivenFile.clear();
}

// ---------------------------------------------------------------------------------------------
// The import

void BindImportDialog(Platform::TFileDialog* openDialog) {
    OpenDialog = openDialog;
}

void ImportTabFunFile(Platform::TFileDialog& openDialog) {
    const QString path = GivenFile.isEmpty() ? SelectImportFile(openDialog) : GivenFile;
    if (path.isEmpty()) return;
    Platform::RememberFolder(Platform::TFileKind::Import, path);
    ImportTabFunText(path);
    GridEditor01::TabFunToGrid();
    // The new points have their own scale: drawn over the old table's, they could lie outside.
    ShowGraph01::ClearAllGraphs();
}

QString SelectImportFile(Platform::TFileDialog& openDialog) {
    openDialog.Filter = ImportFilter;
    openDialog.Kind = Platform::TFileKind::Import;
    if (!Platform::ExecuteFileDialog(openDialog)) return QString();
    return openDialog.FileName;
}

void ImportTabFunText(const QString& path) {
    Report01::AddOperationHead(QStringLiteral("ИМПОРТ ФАЙЛА: ") + path);
    bool failed = true;
    int skipped = 0;

    QStringList read = Platform::ReadTextLines(path);
    // A file saved as UTF-8 may begin with a byte-order mark; it is no part of the first line.
    if (!read.isEmpty() && read[0].startsWith(Utf8ByteOrderMark())) {
        read[0].remove(0, Utf8ByteOrderMark().size());
    }
    const QStringList lines = CleanLines(read);
    // The file is open and read: only now the table gives way to the imported one.
    GridEditor01::NewTabFun(ImportedTableDescription);
    const bool paragraphs = ChosenItem() == ParagraphItem;
    const qsizetype points = paragraphs ? lines.size() / 2 : lines.size();

    if (points > Common::MaxTabFunPoints) {
        // Point numbers are 16-bit: a larger table cannot be held, so nothing is taken.
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального числа ") +
            QString::number(Common::MaxTabFunPoints) +
            QStringLiteral(". ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН."));
    } else if (points >= 3) {
        MainData::TabFun.resize(static_cast<std::size_t>(points));
        GridEditor01::ZeroTabFun();
        for (int j = 0; j < static_cast<int>(points); ++j) {
            if (paragraphs) {
                if (!GridEditor01::TextToPointX(j, lines[2 * j])) ++skipped;
                if (!GridEditor01::TextToPointY(j, lines[2 * j + 1])) ++skipped;
            } else if (!ParseLineXY(j, lines[j])) {
                ++skipped;
            }
        }
        if (skipped == 0) failed = false;
    }

    // The sort flag and its indicator follow the imported points, as after a table file load.
    GridEditor01::CheckSortTabFun();
    if (!failed) {
        Report01::AddOperationEnd(QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА"));
        return;
    }
    Report01::AddMessageLine(
        QStringLiteral("В процессе импорта нераспознаны и пропущены строки файла в количестве "
                       "равном = ") +
        QString::number(skipped));
    Report01::AddOperationEnd(QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ"));
}

bool ParseLineXY(int index, const QString& text) {
    QChar separator;
    QString x;
    QString y;
    if (!SplitLineXY(text, LineSeparator(separator) ? &separator : nullptr, x, y)) return false;
    const bool readX = GridEditor01::TextToPointX(index, x);
    const bool readY = GridEditor01::TextToPointY(index, y);
    return readX && readY;
}

bool SplitLineXY(const QString& text, const QChar* separator, QString& x, QString& y) {
    const bool separated = separator != nullptr;
    // X is the text before the first separator, Y the text up to the next one or to the end;
    // anything after a second separator is ignored.
    QString rest = Common::TrimText(text);
    std::array<QString, 2> parts;
    for (QString& part : parts) {
        if (rest.isEmpty()) break;
        const qsizetype at = separated ? rest.indexOf(*separator) : -1;
        if (at < 0) {
            part = rest;
            rest.clear();
        } else {
            part = rest.left(at);
            rest = rest.mid(at + 1);
        }
    }
    x = Common::TrimText(parts[0]);
    y = Common::TrimText(parts[1]);
    return !x.isEmpty() && !y.isEmpty();
}

}  // namespace ImportDialog01
