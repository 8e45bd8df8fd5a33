#pragma once
// Fixtures for the point table: the editor on its own controls with the journal, and, for the
// file operations, also the workspace's result widgets (so that discarding results shows) and
// the three plots, bound as the main window binds them.

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <memory>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "journal/Report01.h"
#include "platform/StaticText.h"
#include "platform/StringGrid.h"
#include "plot/ShowGraph01.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace TestSupport {

using TPoints = std::vector<std::pair<double, double>>;

// The grid editor on its grid, description line and sort indicator, with the journal.
class TGridEditorTest : public TScriptedTest {
protected:
    void SetUp() override {
        TScriptedTest::SetUp();
        MainData::InitWorkspace();
        window_ = std::make_unique<QWidget>();
        desc_ = new QLineEdit(window_.get());
        grid_ = new Platform::TStringGrid(window_.get());
        indicator_ = new Platform::TStaticText(window_.get());
        journal_ = new QPlainTextEdit(window_.get());
        panel_ = new QLabel(window_.get());
        Report01::BindJournal(journal_, panel_);
        GridEditor01::BindGridEditor(window_.get(), desc_, grid_, indicator_);
        // As the main window routes the grid's notification.
        QObject::connect(grid_, &Platform::TStringGrid::SetEditText, grid_,
                         [this](int col, int row, const QString& text) {
                             GridEditor01::VerifyCellText(grid_, col, row, text);
                         });
    }
    void TearDown() override {
        window_.reset();
        TScriptedTest::TearDown();
    }

    static void SetTable(const TPoints& points) {
        MainData::TabFun.clear();
        for (const auto& [x, y] : points) MainData::TabFun.push_back({x, y});
        GridEditor01::TabFunToGrid();
    }
    static TPoints Table() {
        TPoints points;
        for (const Common::TPointXY& p : MainData::TabFun) points.emplace_back(p.X, p.Y);
        return points;
    }
    // The grid's rows below the header, each as "index|X|Y".
    QStringList GridRows() const {
        QStringList rows;
        for (int row = 1; row < grid_->RowCount(); ++row) {
            rows.append(grid_->Cell(0, row) + '|' + grid_->Cell(1, row) + '|' +
                        grid_->Cell(2, row));
        }
        return rows;
    }

    std::unique_ptr<QWidget> window_;
    QLineEdit* desc_ = nullptr;
    Platform::TStringGrid* grid_ = nullptr;
    Platform::TStaticText* indicator_ = nullptr;
    QPlainTextEdit* journal_ = nullptr;
    QLabel* panel_ = nullptr;
};

// The editor with the workspace's result widgets and the plots.
class TTableTest : public TGridEditorTest {
protected:
    void SetUp() override {
        TGridEditorTest::SetUp();
        auto* methods = new QComboBox(window_.get());
        auto* coeffs = new Platform::TStringGrid(window_.get());
        auto* term = new Platform::TStaticText(window_.get());
        auto* basis = new QTreeWidget(window_.get());
        MainData::BindWorkspace(methods, grid_, coeffs, term, basis);
        for (QFrame*& panel : plotPanels_) {
            panel = new QFrame(window_.get());
            panel->setFixedSize(300, 200);
        }
        ShowGraph01::CreateGraphs(plotPanels_[0], plotPanels_[1], plotPanels_[2]);
        window_->show();
    }
    void TearDown() override {
        ShowGraph01::FreeGraphs();
        TGridEditorTest::TearDown();
    }

    // The lines of the last operation block from its title to its closing text (the blank line
    // and the timed rules left out); empty when no block was opened.
    static QStringList OperationLines() {
        const QStringList journal = Report01::JournalLines();
        const auto isRule = [](const QString& line) { return line.startsWith(" ****  "); };
        qsizetype head = journal.size() - 2;
        while (head >= 3 && !(journal[head] == QLatin1String(" ") && isRule(journal[head + 1]))) {
            --head;
        }
        if (head < 3) return {};
        QStringList lines = journal.mid(head + 2);
        if (lines.size() > 1 && isRule(lines.last())) lines.removeLast();
        return lines;
    }

    // Writes the lines in Windows-1251, each followed by `end`.
    QString WriteLines(const QString& name, const QStringList& lines,
                       const QString& end = QStringLiteral("\r\n")) const {
        const QString path = TempPath(name);
        QString text;
        for (const QString& line : lines) text += line + end;
        WriteBytes(path, Encode1251(text));
        return path;
    }

    // A plot counts as drawn on once it has a scale.
    static void DrawOnEveryPlot() {
        for (TGraphXY* plot : Plots()) plot->SetScaleBounds(0, 1, 0, 1);
    }
    static bool AnyPlotDrawn() {
        for (TGraphXY* plot : Plots()) {
            if (plot->IsScaled()) return true;
        }
        return false;
    }
    static std::vector<TGraphXY*> Plots() {
        return {ShowGraph01::GraphFunc.get(), ShowGraph01::GraphSpectr.get(),
                ShowGraph01::GraphBasis.get()};
    }

    QFrame* plotPanels_[3] = {};
};

}  // namespace TestSupport
