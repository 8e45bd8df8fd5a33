#pragma once
// The command "Подбор индекса": the chosen method fitted at every index (AprroxCentr01::
// ExploreIndices), shown in a dialog with one row of figures per index, a plot of the RMS error
// and the leave-one-out error against the index on a logarithmic axis, the box "Допустимая
// погрешность", and the suggested index with its reason. A double click on a row, or
// "Применить", writes the exploration to the journal and runs "Аппроксимировать" with that
// index; "В журнал" writes it and leaves the dialog open.

#include <QDialog>
#include <optional>

#include "engine/AproxExplore01.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace IndexPlot01 {
class TIndexPlot;
}

namespace IndexExplorerDialog01 {

class TIndexExplorerDialog : public QDialog {
public:
    explicit TIndexExplorerDialog(AproxExplore01::TExplored explored, QWidget* parent = nullptr);

    // The index the dialog was closed with by "Применить" or a double click.
    std::optional<int> AppliedIndex() const { return applied_; }
    // The tolerance in effect and the suggestion it gives.
    std::optional<double> Tolerance() const { return tolerance_; }
    const IndexExplorer01::TSuggestion& Suggestion() const { return suggestion_; }

private:
    void FillTable();
    // The tolerance typed: a new suggestion, or the note that the text is no tolerance.
    void ToleranceEdited();
    // The suggestion shown in the text, the table and the plot; its row becomes the current one.
    void ShowSuggestion();
    // "Применить" follows the row chosen.
    void RowChosen();
    // The row of the index that "Применить" would apply, or -1.
    int ApplicableRow() const;
    void WriteToJournal();
    void Apply();

    AproxExplore01::TExplored explored_;
    std::optional<double> tolerance_;
    bool toleranceValid_ = true;
    IndexExplorer01::TSuggestion suggestion_;
    // The tolerance of the last block written to the journal, when one was written.
    std::optional<std::optional<double>> written_;
    std::optional<int> applied_;

    QLabel* description_ = nullptr;
    QTableWidget* table_ = nullptr;
    IndexPlot01::TIndexPlot* plot_ = nullptr;
    QLineEdit* toleranceBox_ = nullptr;
    QLabel* suggestionText_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* toJournal_ = nullptr;
    QPushButton* close_ = nullptr;
};

// "Подбор индекса": explores the chosen method and shows the dialog over the window; an index
// applied runs "Аппроксимировать" with it once the dialog has closed.
void ShowIndexExplorer(QWidget* parent);

}  // namespace IndexExplorerDialog01
