// The text import's reading: the lines of a file under the chosen layout, point by point, and
// the import of a file into the table with its report in the journal.

#include <QStringList>
#include <algorithm>
#include <vector>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "common/Texts.h"
#include "journal/Report01.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace ImportDialog01 {

namespace {

const QString ImportDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА");
const QString ImportWithErrors = QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

// The names of the layouts in the journal: the items of the dialog.
const QString& ItemText(int item) {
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
    switch (split.Kind) {
        case TLineSplit::Character: {
            const qsizetype end = text.indexOf(split.Separator);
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
QString NotANumberText(const QString& text, const TFilePoint& point) {
    const QString action =
        point.XLine == point.YLine
            ? QStringLiteral("Строка файла № %1 пропущена.").arg(point.XLine)
            : QStringLiteral("Строки файла № %1 и %2 пропущены.").arg(point.XLine).arg(point.YLine);
    return QStringLiteral("СОБЫТИЕ: Текст [") + GridEditor01::QuotedText(text) +
           QStringLiteral("] не является цифрой. ДЕЙСТВИЕ: ") + action;
}

// A file saved as UTF-8 may begin with a byte-order mark; it is no part of the first line.
void RemoveByteOrderMark(QStringList& lines) {
    static const QString mark = Platform::DecodeWindows1251(QByteArray("\xEF\xBB\xBF"));
    if (!lines.isEmpty() && lines[0].startsWith(mark)) lines[0].remove(0, mark.size());
}

}  // namespace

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
    if (layout.Item == ParagraphItem) return text + QLatin1Char('.');
    return text + QStringLiteral(". Столбец X = %1, Столбец Y = %2.")
                      .arg(layout.ColumnX)
                      .arg(layout.ColumnY);
}

QStringList ReadImportLines(const QString& path) {
    QStringList lines = Platform::ReadTextLines(path);
    RemoveByteOrderMark(lines);
    return lines;
}

QStringList ReadFirstLines(const QString& path, qsizetype count) {
    QStringList lines = Platform::ReadTextLines(path, Platform::MaxTextFileSize, count).Lines;
    RemoveByteOrderMark(lines);
    return lines;
}

bool IsPassedOverLine(QStringView line) {
    const QStringView visible = Common::TrimView(line);
    return visible.isEmpty() || visible.startsWith(QLatin1Char('#')) ||
           visible.startsWith(QLatin1String("//"));
}

QString CleanedLine(const QString& line) {
    const QStringView visible = Common::TrimView(line);
    return visible.size() == 1 ? visible.toString() : line;
}

bool SplitLineXY(QStringView line, const TLineSplit& split, int columnX, int columnY, QString& x,
                 QString& y) {
    x.clear();
    y.clear();
    QStringView rest = Common::TrimView(line);
    const int last = std::max(columnX, columnY);
    for (int column = 1; column <= last; ++column) {
        qsizetype next = 0;
        const qsizetype end = ColumnEnd(rest, split, next);
        const QStringView text = Common::TrimView(end < 0 ? rest : rest.left(end));
        if (column == columnX) x = text.toString();
        if (column == columnY) y = text.toString();
        if (end < 0) break;  // the last column of the line
        rest = rest.mid(next);
    }
    return !x.isEmpty() && !y.isEmpty();
}

void ReadFilePoints(const QStringList& lines, const TImportLayout& layout,
                    const std::function<bool(const TFilePoint&)>& visit) {
    const TLineSplit split = LineSplitOf(layout);
    const bool paragraphs = layout.Item == ParagraphItem;
    qsizetype waitingX = -1;  // the paragraph layout: the line of an X waiting for its Y
    QString xText;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (IsPassedOverLine(lines[i])) continue;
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
                        point.YText);
        }
        if (point.Complete()) {
            point.XRead = Common::FileTextToNumber(point.XText, point.Point.X);
            point.YRead = Common::FileTextToNumber(point.YText, point.Point.Y);
        }
        if (!visit(point)) return;
    }
}

bool ImportTabFunText(const QString& path) {
    Report01::AddOperationHead(QStringLiteral("ИМПОРТ ФАЙЛА: ") + path);
    const QStringList lines = ReadImportLines(path);
    const TImportLayout layout = ChosenLayout();
    Report01::AddMessageLine(LayoutText(layout));

    // A line that gives no point takes no place in the table: it is reported and counted.
    std::vector<Common::TPointXY> points;
    int skipped = 0;
    bool tooMany = false;
    ReadFilePoints(lines, layout, [&](const TFilePoint& point) {
        if (point.Read()) {
            // Point numbers are 16-bit: a larger table cannot be held, so nothing is taken.
            tooMany = points.size() == static_cast<std::size_t>(Common::MaxTabFunPoints);
            if (!tooMany) points.push_back(point.Point);
            return !tooMany;
        }
        if (point.Complete()) {
            if (!point.XRead) Report01::AddEventLine(NotANumberText(point.XText, point));
            if (!point.YRead) Report01::AddEventLine(NotANumberText(point.YText, point));
        }
        skipped += point.XLine == point.YLine ? 1 : int{!point.XRead} + int{!point.YRead};
        return true;
    });

    const bool taken = !tooMany && points.size() >= 3;
    if (tooMany) {
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек в файле больше максимального числа ") +
            QString::number(Common::MaxTabFunPoints) +
            QStringLiteral(". ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН."));
    } else if (!taken) {
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек в файле меньше минимального числа 3. "
                           "ДЕЙСТВИЕ: Импорт файла ОТМЕНЕН."));
    }
    if (taken) {
        GridEditor01::NewTabFun(ImportedTableDescription);
        MainData::TabFun = std::move(points);
        // The sort flag and its indicator follow the imported points, as after a file load.
        GridEditor01::CheckSortTabFun();
    }
    if (taken && skipped == 0) {
        Report01::AddOperationEnd(ImportDone);
        return true;
    }
    Report01::AddMessageLine(
        QStringLiteral("В процессе импорта нераспознаны и пропущены строки файла в количестве "
                       "равном = ") +
        QString::number(skipped));
    Report01::AddOperationEnd(ImportWithErrors);
    return taken;
}

}  // namespace ImportDialog01
