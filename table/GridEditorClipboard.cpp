// The point table's clipboard: copying points out as lines of text, pasting lines in as points.

#include <QString>
#include <QStringView>
#include <vector>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StringGrid.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

namespace GridEditor01 {

const QString PasteHead = QStringLiteral("ВСТАВКА ТОЧЕК ИЗ БУФЕРА ОБМЕНА");

namespace {

using Controls::Grid;

const QString PasteSuccessText = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ВСТАВКИ ТОЧЕК");
const QString PasteFailureText = QStringLiteral("ОПЕРАЦИЯ ВСТАВКИ ТОЧЕК ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

int PointCount() {
    return static_cast<int>(MainData::TabFun.size());
}

// The point of one line X separator Y; false when the line does not hold two numbers.
bool ReadPastedPoint(QStringView line, Common::TPointXY& point) {
    // A spreadsheet separates its columns by tabs; a line without one may use a semicolon.
    const ImportDialog01::TLineSplit split{
        ImportDialog01::TLineSplit::Character,
        line.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(';')};
    QString x;
    QString y;
    return ImportDialog01::SplitLineXY(line, split, 1, 2, x, y) &&
           Common::FileTextToNumber(x, point.X) && Common::FileTextToNumber(y, point.Y);
}

}  // namespace

void CopyTabFunPoints() {
    std::vector<int> indices;
    if (Grid) {
        for (const int row : Grid->SelectedRows()) {
            if (row - 1 >= 0 && row - 1 < PointCount()) indices.push_back(row - 1);
        }
    }
    if (indices.empty()) {
        for (int i = 0; i < PointCount(); ++i) indices.push_back(i);
    }
    QString text;
    for (const int i : indices) {
        const Common::TPointXY& point = MainData::TabFun[static_cast<std::size_t>(i)];
        text += Common::NumberToText(point.X) + QLatin1Char('\t') + Common::NumberToText(point.Y) +
                QLatin1Char('\n');
    }
    Platform::SetClipboardText(text);
}

void PasteTabFunPoints(int index) {
    const QString text = Platform::ClipboardText();
    // Taking the focus closes an open cell editor, so its text is in the table first.
    if (Grid && !text.isEmpty()) Grid->setFocus();

    // The clipboard may hold far more lines than a table holds points: the lines are read one
    // by one, and the reading stops at the first point beyond what the table can take.
    const int count = PointCount();
    const auto room = static_cast<std::size_t>(Common::MaxTabFunPoints - count);
    std::vector<Common::TPointXY> pasted;
    int skipped = 0;
    bool anyLine = false;
    bool tooMany = false;
    Platform::ForEachLine(text, [&](QStringView line) {
        if (ImportDialog01::IsPassedOverLine(line)) return true;
        anyLine = true;
        Common::TPointXY point;
        if (!ReadPastedPoint(line, point)) {
            ++skipped;
        } else if (pasted.size() == room) {
            tooMany = true;
        } else {
            pasted.push_back(point);
        }
        return !tooMany;
    });
    if (!anyLine) return;  // nothing to paste

    Report01::AddOperationHead(PasteHead);
    if (tooMany) {
        // Point numbers are 16-bit: the table keeps what it holds, and nothing is pasted.
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек таблицы со вставленными точками больше "
                           "максимального числа ") +
            QString::number(Common::MaxTabFunPoints) +
            QStringLiteral(". ДЕЙСТВИЕ: Вставка точек ОТМЕНЕНА."));
        Report01::AddOperationEnd(PasteFailureText);
        return;
    }

    const int at = index >= 0 && index < count ? index + 1 : count;
    const int flagBefore = MainData::NeedSortFlag;
    if (!pasted.empty()) {
        std::vector<Common::TPointXY>& points = MainData::TabFun;
        points.insert(points.begin() + at, pasted.begin(), pasted.end());
        TabFunToGrid();
        // The pasted rows stand selected, the first of them current: copied again or deleted
        // point by point from there.
        if (Grid) Grid->SelectRows(at + 1, at + static_cast<int>(pasted.size()));
    }

    Report01::AddMessageLine(
        QStringLiteral("Из буфера обмена вставлены точки в количестве равном = ") +
        QString::number(pasted.size()));
    Report01::AddMessageLine(
        QStringLiteral("Нераспознаны и пропущены строки буфера обмена в количестве равном = ") +
        QString::number(skipped));
    Report01::AddOperationEnd(skipped == 0 ? PasteSuccessText : PasteFailureText);
    if (pasted.empty()) return;
    CheckSortTabFun();
    History::RecordPaste(at, static_cast<int>(pasted.size()), flagBefore);
}

}  // namespace GridEditor01
