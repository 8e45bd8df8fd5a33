/*
 * Runs the window in which the user compares the fits of all explored indices and picks one.
 * ShowIndexExplorer gets the explored rows, shows the dialog modally and, once it is accepted,
 * applies the chosen index. Inside, the rows stay fixed while the tolerance changes: each edit
 * goes through ToleranceEdited to ShowSuggestion, which marks the suggested row, and on to
 * RowChosen, which sets the buttons. The tolerance, its validity and the suggestion are shared by
 * these steps and by the journal. Row r of the table is taken to hold index r, and the marking
 * relies on it.
 */
#include "app/IndexExplorerDialog01.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "app/AprroxCentr01.h"
#include "engine/ResultTables01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "platform/LineEdit.h"
#include "plot/IndexPlot01.h"

namespace IndexExplorerDialog01 {

namespace {

using AproxExplore01::TColumn;
using IndexExplorer01::TRow;

// The table shows its figures with this many significant digits; the hint of a cell gives all.
constexpr int ShownDigits = 6;

const QColor SuggestedRowColor(255, 236, 160);

// Hands the widget back, so that creating, naming and storing it fit in one expression.
template <typename TWidget>
TWidget* Named(TWidget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The RMS error and the leave-one-out error of the rows, as the plot draws them.
std::vector<IndexPlot01::TSeries> PlotSeries(const AproxExplore01::TExplored& explored) {
    IndexPlot01::TSeries rms{AproxExplore01::ColumnTitle(TColumn::Rms), QColor(0, 70, 200),
                             Qt::SolidLine, {}};
    IndexPlot01::TSeries loo{AproxExplore01::ColumnTitle(TColumn::LooRms), QColor(230, 120, 0),
                             Qt::DashLine, {}};
    for (const TRow& row : explored.Exploration.Rows) {
        rms.Values.push_back(AproxExplore01::FigureOf(row, TColumn::Rms));
        loo.Values.push_back(AproxExplore01::FigureOf(row, TColumn::LooRms));
    }
    std::vector<IndexPlot01::TSeries> series{rms};
    // A Fourier series has no leave-one-out error.
    if (AproxMethods01::IsLeastSquares(explored.Method)) series.push_back(loo);
    return series;
}

// Every cell of the row must already have its item, so this works only after the table is filled.
void SetRowBold(QTableWidget* table, int row, bool bold) {
    for (int c = 0; c < table->columnCount(); ++c) {
        QTableWidgetItem* item = table->item(row, c);
        QFont font = item->font();
        font.setBold(bold);
        item->setFont(font);
    }
}

void SetRowsBold(QTableWidget* table, bool bold) {
    for (int r = 0; r < table->rowCount(); ++r) SetRowBold(table, r, bold);
}

}  // namespace

// The order matters: the table is filled before its signals are connected, and ShowSuggestion
// comes after all the widgets it touches exist. The dialog takes over the explored data and does
// not change it.
TIndexExplorerDialog::TIndexExplorerDialog(AproxExplore01::TExplored explored, QWidget* parent)
    : QDialog(parent), explored_(std::move(explored)) {
    setObjectName(QStringLiteral("FormIndexExplorer"));
    setWindowTitle(QStringLiteral("Подбор индекса"));
    setSizeGripEnabled(true);

    description_ = Named(new QLabel(this), "LabelExplorerDesc");
    description_->setText(AproxExplore01::DescriptionLines(explored_).join(QLatin1Char('\n')));
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    table_ = Named(new QTableWidget(this), "SGExplorer");
    FillTable();

    plot_ = Named(new IndexPlot01::TIndexPlot(this), "PlotExplorer");
    plot_->SetSeries(PlotSeries(explored_));

    auto* toleranceLabel = Named(new QLabel(QStringLiteral("Допустимая погрешность:"), this),
                                 "LabelTolerance");
    toleranceBox_ = Named(new Platform::TLineEdit(this), "EdTolerance");
    toleranceBox_->setToolTip(
        QStringLiteral("Наибольшая допустимая |ошибка| в точках таблицы. Пусто: индекс с "
                       "наименьшим BIC"));
    // Wide enough for the sample number in the current font, plus 16 pixels to spare.
    toleranceBox_->setFixedWidth(toleranceBox_->fontMetrics().horizontalAdvance(
                                     QStringLiteral("0,000000000001")) +
                                 16);
    toleranceLabel->setBuddy(toleranceBox_);
    suggestionText_ = Named(new QLabel(this), "STxtSuggestion");
    suggestionText_->setWordWrap(true);
    suggestionText_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    apply_ = Named(new QPushButton(QStringLiteral("Применить"), this), "BtnApply");
    toJournal_ = Named(new QPushButton(QStringLiteral("В журнал"), this), "BtnToJournal");
    toJournal_->setToolTip(QStringLiteral("Записать таблицу и предложенный индекс в журнал"));
    close_ = Named(new QPushButton(QStringLiteral("Закрыть"), this), "BtnClose");
    // Enter in the tolerance box applies nothing.
    for (QPushButton* button : {apply_, toJournal_, close_}) button->setAutoDefault(false);

    auto* toleranceRow = new QHBoxLayout();
    toleranceRow->addWidget(toleranceLabel);
    toleranceRow->addWidget(toleranceBox_);
    toleranceRow->addSpacing(10);
    toleranceRow->addWidget(suggestionText_, 1);
    auto* figures = new QHBoxLayout();
    figures->addWidget(table_, 3);
    figures->addWidget(plot_, 2);
    // The table copied as the window shows it at full precision, or as CSV.
    auto* copy = Named(new QToolButton(this), "BtnCopyExplorer");
    copy->setText(QStringLiteral("Копировать как"));
    copy->setToolTip(QStringLiteral("Скопировать таблицу текстом или CSV"));
    copy->setPopupMode(QToolButton::InstantPopup);
    auto* copyMenu = Named(new QMenu(copy), "MenuCopyExplorer");
    const std::pair<const char*, ResultTables01::TForm> forms[] = {
        {"Текст", ResultTables01::TForm::Text}, {"CSV", ResultTables01::TForm::Csv}};
    for (const auto& entry : forms) {
        // The form is captured by value, because the menu entry fires long after this loop and its
        // array are gone.
        const ResultTables01::TForm form = entry.second;
        QAction* action = copyMenu->addAction(QString::fromUtf8(entry.first));
        action->setObjectName(form == ResultTables01::TForm::Csv
                                  ? QStringLiteral("ActCopyExplorerCsv")
                                  : QStringLiteral("ActCopyExplorerText"));
        connect(action, &QAction::triggered, this, [this, form] {
            Platform::SetClipboardText(ResultTables01::ExplorationAs(
                explored_.Exploration.Rows, form, AproxExplore01::ShowsChi2(explored_)));
        });
    }
    copy->setMenu(copyMenu);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    buttons->addWidget(toJournal_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(description_);
    layout->addLayout(figures, 1);
    layout->addLayout(toleranceRow);
    layout->addLayout(buttons);

    connect(toleranceBox_, &QLineEdit::textChanged, this, [this] { ToleranceEdited(); });
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { RowChosen(); });
    // A double click first selects its row, so comparing it with ApplicableRow tells whether that
    // row can be applied. On index 0 or a row without a fit it does nothing.
    connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row == ApplicableRow()) Apply();
    });
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(toJournal_, &QPushButton::clicked, this, [this] { WriteToJournal(); });
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    // Sets the first suggestion, the marks and the state of the buttons, which until now have only
    // their defaults.
    ShowSuggestion();
    // The width that shows all columns without a horizontal scroll bar, with room for the vertical
    // one. It is capped at 720: a table needing 800 gets 720 and scrolls. With 500 for the table
    // and a plot hint of 300 the window opens 840 wide.
    const int tableWidth = table_->verticalHeader()->width() +
                           table_->horizontalHeader()->length() + 2 * table_->frameWidth() +
                           table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    table_->setMinimumWidth(std::min(tableWidth, 720));
    resize(std::min(tableWidth, 720) + plot_->sizeHint().width() + 40, 520);
}

// Called once, from the constructor; later only fonts, backgrounds and the selection change, never
// the texts or the order of the rows.
void TIndexExplorerDialog::FillTable() {
    const std::vector<TRow>& rows = explored_.Exploration.Rows;
    // With sigma weights a last column tells chi^2 / nu.
    const int columns = AproxExplore01::ColumnsOf(explored_);
    table_->setColumnCount(columns);
    table_->setRowCount(static_cast<int>(rows.size()));
    for (int c = 0; c < columns; ++c) {
        // The column number is used directly as a TColumn, so the order of the enumerators is the
        // order of the columns, and the optional column has to be the last.
        const auto column = static_cast<TColumn>(c);
        auto* header = new QTableWidgetItem(AproxExplore01::ColumnTitle(column));
        header->setToolTip(AproxExplore01::ColumnHint(column));
        table_->setHorizontalHeaderItem(c, header);
    }
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const TRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < columns; ++c) {
            const auto column = static_cast<TColumn>(c);
            auto* item = new QTableWidgetItem(AproxExplore01::CellText(row, column, ShownDigits));
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The raw number is kept beside the rounded text, and the hint shows it with 15
            // digits. A cell without a figure explains in its hint why it is missing.
            if (const std::optional<double> figure = AproxExplore01::FigureOf(row, column)) {
                item->setData(Qt::UserRole, *figure);
                item->setToolTip(AproxExplore01::CellText(row, column, 15));
            } else {
                item->setToolTip(AproxExplore01::MissingReason(row, column));
            }
            table_->setItem(r, c, item);
        }
    }
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
    // Whole rows, one at a time: ApplicableRow and RowChosen read just the top row of the first
    // selected range.
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setWordWrap(false);
    // The columns as wide as their texts in bold, which the suggested row is shown in, so that
    // no text of it is cut and the columns keep their widths when the suggestion moves.
    SetRowsBold(table_, true);
    table_->resizeColumnsToContents();
    SetRowsBold(table_, false);
}

// Runs at every keystroke, so half-typed text passes through here too; it only marks the tolerance
// invalid until the text reads as a number again. An empty box is valid and asks for the index
// with the smallest BIC.
void TIndexExplorerDialog::ToleranceEdited() {
    toleranceValid_ = AproxExplore01::ReadTolerance(toleranceBox_->text(), tolerance_);
    ShowSuggestion();
}

// Brings the text, the plot, the table and the buttons in line with the current tolerance. It also
// moves the selection, so a row the user had picked by hand gives way to the suggestion after each
// edit.
void TIndexExplorerDialog::ShowSuggestion() {
    if (toleranceValid_) {
        suggestion_ = IndexExplorer01::Suggest(explored_.Exploration, tolerance_);
        suggestionText_->setText(
            AproxExplore01::SuggestionText(explored_, tolerance_, suggestion_));
    } else {
        // The old suggestion is dropped, so that neither the plot nor the table goes on marking an
        // index that belongs to an earlier tolerance.
        suggestion_ = {};
        suggestionText_->setText(
            QStringLiteral("Допустимая погрешность - число не меньше 0 или пусто."));
    }
    // Red covers both cases without an index: a tolerance that cannot be read and one for which no
    // index is suggested.
    const bool none = !suggestion_.Index;
    suggestionText_->setStyleSheet(none ? QStringLiteral("color: #b00000;") : QString());
    plot_->SetMarkedIndex(suggestion_.Index);
    // With no suggestion -1 equals no row number, so the loop clears every row.
    const int suggested = suggestion_.Index.value_or(-1);
    // All rows are gone over, not just the new one, because the row suggested before has to lose
    // its bold type and colour. An empty brush brings back the usual background.
    for (int r = 0; r < table_->rowCount(); ++r) {
        SetRowBold(table_, r, r == suggested);
        for (int c = 0; c < table_->columnCount(); ++c) {
            table_->item(r, c)->setBackground(r == suggested ? QBrush(SuggestedRowColor)
                                                             : QBrush());
        }
    }
    if (suggested >= 0) {
        table_->selectRow(suggested);
        table_->scrollToItem(table_->item(suggested, 0), QAbstractItemView::PositionAtCenter);
    } else {
        table_->clearSelection();
    }
    // Selecting a row calls this through the signal only if the selection really changes. When the
    // same row stays suggested, or none was selected before, the buttons would otherwise miss a
    // change in the validity of the tolerance.
    RowChosen();
}

// The one test of whether a row may be applied, shared by the button, the double click and Apply.
// It gives -1 when the tolerance is invalid or no row is selected.
int TIndexExplorerDialog::ApplicableRow() const {
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (!toleranceValid_ || ranges.isEmpty()) return -1;
    // The table is not sorted, so its row number is also the position in Rows.
    const int r = ranges.first().topRow();
    const TRow& row = explored_.Exploration.Rows[static_cast<std::size_t>(r)];
    // "Аппроксимировать" takes no index 0, and a row that could not be fitted would fail.
    return row.Index >= 1 && row.Fitted() ? r : -1;
}

void TIndexExplorerDialog::RowChosen() {
    const int r = ApplicableRow();
    apply_->setEnabled(r >= 0);
    // Writing to the journal needs a valid tolerance but no selected row, unlike applying.
    toJournal_->setEnabled(toleranceValid_);
    const QList<QTableWidgetSelectionRange> ranges = table_->selectedRanges();
    if (r >= 0) {
        apply_->setToolTip(QStringLiteral("Аппроксимировать с индексом n = %1").arg(r));
    } else if (!ranges.isEmpty() && ranges.first().topRow() == 0) {
        apply_->setToolTip(
            QStringLiteral("Индекс 0 не применяется: «Аппроксимировать» требует индекс не "
                           "меньше 1"));
    } else {
        apply_->setToolTip(QStringLiteral("Выберите строку индекса, который можно применить"));
    }
}

// Writes the whole exploration with the current suggestion, whichever row is selected.
void TIndexExplorerDialog::WriteToJournal() {
    if (!toleranceValid_) return;
    Report01::AddJournalLines(AproxExplore01::JournalLines(explored_, tolerance_, suggestion_));
    // Remembers the tolerance the block was written for; Apply compares it to avoid writing the
    // same block twice.
    written_ = tolerance_;
}

void TIndexExplorerDialog::Apply() {
    // Checked again here, so that a call with nothing applicable leaves the window open and writes
    // nothing.
    const int r = ApplicableRow();
    if (r < 0) return;
    // The block the user has just written with "В журнал" is not written again.
    if (!written_ || *written_ != tolerance_) WriteToJournal();
    // Stored before accept() closes the window, since ShowIndexExplorer reads it as soon as the
    // modal run ends.
    applied_ = explored_.Exploration.Rows[static_cast<std::size_t>(r)].Index;
    accept();
}

void ShowIndexExplorer(QWidget* parent) {
    std::optional<AproxExplore01::TExplored> explored = AprroxCentr01::ExploreIndices();
    // Without explored indices no window appears.
    if (!explored) return;
    TIndexExplorerDialog dialog(std::move(*explored), parent);
    // Closing or rejecting the dialog ends here, and the current approximation stays as it was;
    // blocks already written to the journal remain.
    if (Platform::ExecuteModalForm(dialog) != QDialog::Accepted || !dialog.AppliedIndex()) return;
    // The new fit starts only after the modal run is over, not from within the dialog's own
    // handlers.
    AprroxCentr01::ApplyIndex(*dialog.AppliedIndex());
}

}  // namespace IndexExplorerDialog01
