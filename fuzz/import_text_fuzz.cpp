// Fuzzes the text import with whole files and checks the values it reads, not its journal texts:
// the first byte picks the layout (the item of the layout choice), the second is the separator
// text, the third the columns of X and Y (its high and its low four bits, each taken modulo 4,
// plus 1), the rest is the file. The points read are compared with a reading written out here
// from the layout's rules, with the table the window's import leaves (the file chosen, shown in
// the dialog's preview and imported with OK), and with the points written as tab-separated
// lines and imported again, which gives the same bits from the second writing on. The boxes the
// import shows are checked too.

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>

#include "FuzzHarness.h"
#include "common/NumberText.h"
#include "common/Texts.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using FuzzHarness::Close;
using FuzzHarness::Require;
using FuzzHarness::SamePoints;
using TableText01::TImportLayout;

struct TExpected {
    std::vector<TPointXY> Points;
    int Skipped = 0;
    bool TooMany = false;
};

bool PassedOver(const QString& line) {
    const QString visible = Common::TrimText(line);
    return visible.isEmpty() || visible.startsWith('#') || visible.startsWith(QLatin1String("//"));
}

QString Cleaned(const QString& line) {
    const QString visible = Common::TrimText(line);
    return visible.size() == 1 ? visible : line;
}

// The columns of a line of one point by the layout's rules.
QStringList Columns(const QString& line, const TImportLayout& layout) {
    const QString text = Common::TrimText(line);
    static const QRegularExpression blanks(QStringLiteral("[ \\t]+"));
    const QString visible = Common::TrimText(layout.SeparatorText);
    switch (layout.Item) {
        case TableText01::TabItem:
            return text.split('\t');
        case TableText01::SemicolonItem:
            return text.split(';');
        case TableText01::BlanksItem:
            return text.split(blanks);
        default:
            break;
    }
    if (!visible.isEmpty()) return text.split(visible[0]);
    if (layout.SeparatorText.contains(' ') || layout.SeparatorText.contains('\t')) {
        return text.split(blanks);
    }
    return {text};
}

TExpected ReadByTheRules(const QStringList& lines, const TImportLayout& layout) {
    TExpected expected;
    QStringList kept;
    QString firstLine;  // as the file has it
    for (const QString& line : lines) {
        if (PassedOver(line)) continue;
        if (kept.isEmpty()) firstLine = line;
        kept.append(Cleaned(line));
    }
    const auto taken = [&](const QString& line, int n) {
        const QStringList columns = Columns(line, layout);
        return n <= columns.size() ? Common::TrimText(columns[n - 1]) : QString();
    };
    // The first line is the columns' header, and no fault, when it holds a letter, no control
    // character but the tab, and no number where X and Y are taken.
    if (!kept.isEmpty() &&
        std::any_of(kept[0].begin(), kept[0].end(), [](QChar c) { return c.isLetter(); }) &&
        std::none_of(firstLine.begin(), firstLine.end(),
                     [](QChar c) { return c.unicode() < 32 && c != QLatin1Char('\t'); })) {
        const bool paragraphs = layout.Item == TableText01::ParagraphItem;
        const QString x = paragraphs ? Common::TrimText(kept[0]) : taken(kept[0], layout.ColumnX);
        const QString y = paragraphs ? QString() : taken(kept[0], layout.ColumnY);
        double value = 0.0;
        if (!(!x.isEmpty() && Common::FileTextToNumber(x, value)) &&
            !(!y.isEmpty() && Common::FileTextToNumber(y, value))) {
            kept.removeFirst();
        }
    }
    const auto add = [&](const QString& x, const QString& y, int failures) {
        TPointXY point;
        const bool xRead = !x.isEmpty() && !y.isEmpty() && Common::FileTextToNumber(x, point.X);
        const bool yRead = !x.isEmpty() && !y.isEmpty() && Common::FileTextToNumber(y, point.Y);
        if (xRead && yRead) {
            expected.TooMany = expected.Points.size() == Common::MaxTabFunPoints;
            if (!expected.TooMany) expected.Points.push_back(point);
            return !expected.TooMany;
        }
        expected.Skipped += failures < 0 ? int{!xRead} + int{!yRead} : failures;
        return true;
    };
    if (layout.Item == TableText01::ParagraphItem) {
        for (qsizetype i = 0; i + 1 < kept.size(); i += 2) {
            if (!add(kept[i], kept[i + 1], -1)) break;
        }
        return expected;
    }
    for (const QString& line : kept) {
        if (!add(taken(line, layout.ColumnX), taken(line, layout.ColumnY), 1)) break;
    }
    return expected;
}

// The points as tab-separated lines in the number form of the table, imported again.
std::vector<TPointXY> WrittenAndRead(const std::vector<TPointXY>& points) {
    QStringList lines;
    for (const TPointXY& point : points) {
        lines.append(Common::NumberToText(point.X) + '\t' + Common::NumberToText(point.Y));
    }
    const TableText01::TImportReading reading =
        TableText01::ReadImport(lines, TImportLayout{TableText01::TabItem, "&", 1, 2});
    Require(reading.Skipped == 0 && reading.NotNumbers.empty(),
            "a written point does not import again");
    return reading.Points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    FuzzHarness::Start();
    if (!ImportDialog01::OKBottomDlg) ImportDialog01::CreateImportDialog(nullptr);
    FuzzHarness::NewSession();
    // A file name and a flag the new table does not have: an import that leaves the table must
    // leave them too.
    MainData::TabFunFileName = QStringLiteral("before.tf1");
    GridEditor01::SetSortIndicator(u'U');

    TImportLayout layout;
    layout.Item = data[0] % TableText01::ItemCount;
    layout.SeparatorText = Platform::DecodeWindows1251(QByteArray(1, static_cast<char>(data[1])));
    layout.ColumnX = (data[2] >> 4) % 4 + 1;
    layout.ColumnY = (data[2] & 0x0F) % 4 + 1;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3),
                           static_cast<qsizetype>(size - 3));
    const QString path = FuzzHarness::WriteScratchFile(bytes, ".txt");
    QStringList lines;
    bool readable = true;
    try {
        lines = ImportDialog01::ReadImportLines(path);
    } catch (const Platform::EPlatformFault&) {
        // Far too many lines: refused as a file that cannot be read.
        readable = false;
    }
    const TableText01::TImportReading reading = TableText01::ReadImport(lines, layout);

    const TExpected expected = ReadByTheRules(lines, layout);
    Require(SamePoints(reading.Points, expected.Points), "points unlike the rules");
    Require(reading.Skipped == expected.Skipped, "skipped lines unlike the rules");
    Require(reading.TooMany == expected.TooMany, "the limit unlike the rules");

    // The file chosen, its preview shown, and OK pressed, as the user does it.
    ImportDialog01::TOKBottomDlg& dialog = *ImportDialog01::OKBottomDlg;
    dialog.SetLayout(layout);
    static Platform::TFileDialog openDialog;
    ImportDialog01::BindImportDialog(&openDialog);
    dialog.SetImportFile(path);
    dialog.OKBtnClick();
    dialog.SetImportFile(QString());
    // A file that cannot be read gets the general error report; one that gives no table a
    // warning box that says the table stayed as it was; a table taken, no box.
    const std::vector<Platform::Script::TShownMessage>& boxes = Platform::Script::Messages();
    if (!readable) {
        Require(boxes.size() == 1u && boxes[0].Kind == Platform::TMsgKind::Error,
                "no error report for a file that cannot be read");
    } else if (!reading.Taken()) {
        Require(boxes.size() == 1u && boxes[0].Kind == Platform::TMsgKind::Warning &&
                    boxes[0].Text.startsWith(QStringLiteral("ФАЙЛ НЕ ИМПОРТИРОВАН")),
                "an import that gave no table does not say so in a box");
    } else {
        Require(boxes.empty(), "a box during an import that took its table");
    }
    FuzzHarness::CheckTable();
    if (!reading.Taken()) {
        const std::vector<TPointXY>& points = MainData::TabFun;
        Require(points.size() == 3 && points[0].X == 1 && points[1].X == 2 && points[2].X == 3 &&
                    MainData::NeedSortFlag == 1 && MainData::TabFunFileName == "before.tf1",
                "an import that gave no table changed the table");
        return 0;
    }
    Require(SamePoints(MainData::TabFun, reading.Points), "the import's table differs");
    Require(MainData::TabFunFileName.isEmpty(), "an imported table keeps a file name");
    Require(MainData::NeedSortFlag == (TableText01::IsAscending(reading.Points) ? 0 : 1),
            "the sort flag does not follow the imported points");

    // Written and imported again: the numbers to 15 digits, then the same bits.
    const std::vector<TPointXY> again = WrittenAndRead(reading.Points);
    Require(again.size() == reading.Points.size(), "written points import as fewer");
    for (std::size_t i = 0; i < again.size(); ++i) {
        Require(Close(reading.Points[i].X, again[i].X) && Close(reading.Points[i].Y, again[i].Y),
                "a written number imports as another");
    }
    Require(SamePoints(WrittenAndRead(again), again), "points imported twice have other bits");
    return 0;
}
