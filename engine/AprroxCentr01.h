#pragma once
// The approximation controller: turns "Аппроксимировать" into one validated run of the chosen
// method and publishes its results.

class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace Platform {
class TStringGrid;
}

namespace AprroxCentr01 {

// Stores the six controls the controller works on, then lays out the coefficient grid.
void BindAproxControls(QComboBox* methodList, QLineEdit* indexBox, QLabel* termFormText,
                       Platform::TStringGrid* coeffGrid, QLabel* relativeErrorText,
                       QTreeWidget* basisList);

// The coefficient grid: 5 columns, 2 rows, the header " n", " An", " Bn", " Cn", " Pn".
void InitKoeffGrid();

}  // namespace AprroxCentr01
