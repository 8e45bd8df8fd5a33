#include "engine/AprroxCentr01.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <array>

#include "platform/StringGrid.h"

namespace AprroxCentr01 {

namespace {

QPointer<QComboBox> MethodList;
QPointer<QLineEdit> IndexBox;
QPointer<QLabel> TermFormText;
QPointer<Platform::TStringGrid> CoeffGrid;
QPointer<QLabel> RelativeErrorText;
QPointer<QTreeWidget> BasisList;

const std::array<QString, 5> KoeffTitles = {QStringLiteral(" n"), QStringLiteral(" An"),
                                            QStringLiteral(" Bn"), QStringLiteral(" Cn"),
                                            QStringLiteral(" Pn")};

}  // namespace

void BindAproxControls(QComboBox* methodList, QLineEdit* indexBox, QLabel* termFormText,
                       Platform::TStringGrid* coeffGrid, QLabel* relativeErrorText,
                       QTreeWidget* basisList) {
    MethodList = methodList;
    IndexBox = indexBox;
    TermFormText = termFormText;
    CoeffGrid = coeffGrid;
    RelativeErrorText = relativeErrorText;
    BasisList = basisList;
    InitKoeffGrid();
}

void InitKoeffGrid() {
    if (!CoeffGrid) return;
    CoeffGrid->SetColCount(5);
    CoeffGrid->SetRowCount(2);
    CoeffGrid->SetFixedCols(1);
    CoeffGrid->SetFixedRows(1);
    for (int col = 0; col < static_cast<int>(KoeffTitles.size()); ++col) {
        CoeffGrid->SetCell(col, 0, KoeffTitles[static_cast<std::size_t>(col)]);
    }
}

}  // namespace AprroxCentr01
