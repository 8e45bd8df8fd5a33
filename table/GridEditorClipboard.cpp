// The point table's clipboard: copying points out as lines of text, pasting lines in as points.

#include <QString>
#include <algorithm>
#include <vector>

#include "common/NumberText.h"
#include "common/SharedTypes.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/StringGrid.h"
#include "table/GridEditor01.h"
#include "table/GridEditorControls.h"
#include "table/TableText01.h"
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
    // The sigma goes as a third column when one of the points copied has one.
    const bool withSigma = std::any_of(indices.begin(), indices.end(), [](int i) {
        return Points::SigmaOf(static_cast<std::size_t>(i)).has_value();
    });
    QString text;
    for (const int i : indices) {
        text += Points::CellText(i, 1) + QLatin1Char('\t') + Points::CellText(i, 2);
        if (withSigma) text += QLatin1Char('\t') + Points::CellText(i, Points::SigmaCol);
        text += QLatin1Char('\n');
    }
    Platform::SetClipboardText(text);
}

void PasteTabFunPoints(int index) {
    const QString text = Platform::ClipboardText();
    // Taking the focus closes an open cell editor, so its text is in the table first.
    if (Grid && !text.isEmpty()) Grid->setFocus();

    const int count = PointCount();
    const TableText01::TPasteReading reading = TableText01::ReadPastedText(
        text, static_cast<std::size_t>(Common::MaxTabFunPoints - count));
    const std::vector<Common::TPointXY>& pasted = reading.Points;
    if (!reading.AnyLine) return;  // nothing to paste

    Report01::AddOperationHead(PasteHead);
    if (reading.TooMany) {
        // Point numbers are 16-bit: the table keeps what it holds, and nothing is pasted.
        Report01::AddMessageLine(
            QStringLiteral("СОБЫТИЕ: Число точек таблицы со вставленными точками больше "
                           "максимального числа ") +
            QString::number(Common::MaxTabFunPoints) +
            QStringLiteral(". ДЕЙСТВИЕ: Вставка точек ОТМЕНЕНА."));
        Report01::AddOperationEnd(PasteFailureText);
        return;
    }

    // The three points "Создать" makes are no data: points pasted into that table before
    // anything else was done to it take their place (a table keeps at least three points).
    const bool replace = pasted.size() >= 3 && IsUntouchedNewTable();
    const int at = replace ? 0 : index >= 0 && index < count ? index + 1 : count;
    const int flagBefore = MainData::NeedSortFlag;
    if (replace) {
        RunAsOneStep(PasteStep, [&] {
            MainData::TabFun = pasted;
            MainData::TabFunSigma = reading.Sigmas;
            SetTableChanged(true);
            TabFunToGrid();
        });
        if (Grid) Grid->SelectRows(1, static_cast<int>(pasted.size()));
        Report01::AddMessageLine(
            QStringLiteral("Вставленные точки заменили три точки новой таблицы."));
    } else if (!pasted.empty()) {
        std::vector<Common::TPointXY>& points = MainData::TabFun;
        points.insert(points.begin() + at, pasted.begin(), pasted.end());
        // Pasted points come in as included.
        Points::MarksInserted(static_cast<std::size_t>(at), std::vector<char>(pasted.size(), 0));
        Points::SigmasInserted(
            static_cast<std::size_t>(at),
            reading.Sigmas.empty() ? PointSigma01::TSigmas(pasted.size()) : reading.Sigmas);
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
        QString::number(reading.Skipped));
    Report01::AddOperationEnd(reading.Skipped == 0 ? PasteSuccessText : PasteFailureText);
    if (pasted.empty()) return;
    CheckSortTabFun();
    if (!replace) History::RecordPaste(at, static_cast<int>(pasted.size()), flagBefore);
}

}  // namespace GridEditor01
