/*
 * Turns the state left by the last run into text, clipboard content and journal lines. Each
 * request for results rebuilds the table from the coefficients in MainData and the fit report, so
 * nothing is cached here and a new run shows at once. The one state kept is the pointer to the
 * bound combo box, whose choice is passed on to AprroxCentr01. Derived quantities take a separate
 * path: the dialog only collects the text, and DeriveQuantity evaluates it and reports the
 * outcome.
 */
#include "app/Results01.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AprroxCentr01.h"
#include "engine/DerivedQuantity01.h"
#include "journal/Report01.h"
#include "platform/Clipboard.h"
#include "platform/Dialogs.h"
#include "workspace/MainData.h"

namespace Results01 {

namespace {

// Not owned: whoever binds a box must bind null before destroying it, as KoeffShowChosen reads
// through this pointer.
QComboBox* KoeffShowBox = nullptr;

const QString DeriveCaption = QStringLiteral("Производная величина");

// The table of the last result that stands; no rows without one.
ResultTables01::TTable LastTable() {
    const std::optional<AproxMethods01::TMethod> method =
        AproxMethods01::MethodOf(static_cast<std::int16_t>(MainData::LastMethodKind),
                                 static_cast<std::int16_t>(MainData::LastFuncType));
    if (!method) return {};
    if (AproxMethods01::IsLeastSquares(*method)) {
        // An empty vector must leave here, since size() - 1 below would wrap around; three
        // coefficients, A0 to A2, give index 2.
        if (MainData::PowerCoeffs.empty()) return {};
        return ResultTables01::TableOf(*method, MainData::PowerCoeffs.size() - 1,
                                       MainData::PowerCoeffs, {}, AprroxCentr01::LastFitReport());
    }
    if (MainData::FourierCoeffs.empty()) return {};
    return ResultTables01::TableOf(*method, MainData::FourierCoeffs.size() - 1, {},
                                   MainData::FourierCoeffs, AprroxCentr01::LastFitReport());
}

}  // namespace

void BindKoeffShowBox(QComboBox* box) {
    KoeffShowBox = box;
    if (!box) return;
    box->clear();
    box->addItems({QStringLiteral("полные значения"), QStringLiteral("для отчета")});
    // The order of the items is a contract with KoeffShowChosen: index 1 means rounded for a
    // report, any other index full values.
    box->setCurrentIndex(AprroxCentr01::KoeffShownForReport() ? 1 : 0);
}

void KoeffShowChosen() {
    if (KoeffShowBox) AprroxCentr01::SetKoeffForReport(KoeffShowBox->currentIndex() == 1);
}

QString LastResultsText(ResultTables01::TForm form) {
    const ResultTables01::TTable table = LastTable();
    // The empty string makes CopyResultsAs leave the clipboard as it was.
    if (table.Values.empty()) return QString();
    return ResultTables01::Format(table, form);
}

void CopyResultsAs(ResultTables01::TForm form) {
    const QString text = LastResultsText(form);
    if (!text.isEmpty()) Platform::SetClipboardText(text);
}

void AskDerivedQuantity(QWidget* parent) {
    // The dialog lives on the stack and owns its widgets, so the text has to be read before this
    // function returns.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("DerivedQuantityDlg"));
    dialog.setWindowTitle(DeriveCaption);
    auto* label = new QLabel(
        QStringLiteral("Имя и выражение коэффициентов ряда, например «g = 2*A2» или "
                       "«sqrt(A0/A2)»:\nA0, A1, ...; + - * / ^; sqrt, ln, exp, sin, cos; pi"),
        &dialog);
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("EdDerivedExpression"));
    edit->setMinimumWidth(360);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (Platform::ExecuteModalForm(dialog) != QDialog::Accepted) return;
    DeriveQuantity(edit->text());
}

bool DeriveQuantity(const QString& text) {
    QString name;
    QString expression;
    if (!DerivedQuantity01::SplitNamed(text, name, expression)) {
        // Without a name the whole trimmed text serves as both: "sqrt(A0/A2)" is journaled under
        // that very expression.
        expression = text.trimmed();
        name = expression;
    }
    // Null when there is no report, hence the test before LeastSquares is read.
    const FitReport01::TFitReport* report = AprroxCentr01::LastFitReport();
    const DerivedQuantity01::TDerived derived =
        report != nullptr && report->LeastSquares
            ? DerivedQuantity01::DeriveFromReport(expression, *report)
            : DerivedQuantity01::Derive(expression, {}, {}, {});
    if (!derived.Ok()) {
        Platform::ShowWarning(derived.Message);
        return false;
    }
    Report01::AddJournalLines(DerivedQuantity01::DerivedLines(name, expression, derived));
    return true;
}

}  // namespace Results01
