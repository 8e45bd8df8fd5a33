// Fuzzes the text import with whole files: the first byte picks the layout (the item of the
// separator choice), the second is the text of EditSep, the rest is the file, chosen after OK
// in the import dialog. Whatever the bytes, the import ends with one of its closing texts and
// leaves a whole table with its sort flag.

#include <QByteArray>
#include <QStringList>

#include "FuzzHarness.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

#include <QLineEdit>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    FuzzHarness::Start();
    if (!ImportDialog01::OKBottomDlg) ImportDialog01::CreateImportDialog(nullptr);
    FuzzHarness::NewSession();

    ImportDialog01::TOKBottomDlg& dialog = *ImportDialog01::OKBottomDlg;
    dialog.SetItemIndex(data[0] % 4);
    dialog.findChild<QLineEdit*>(QStringLiteral("EditSep"))
        ->setText(Platform::DecodeWindows1251(QByteArray(1, static_cast<char>(data[1]))));
    const QByteArray bytes(reinterpret_cast<const char*>(data + 2),
                           static_cast<qsizetype>(size - 2));
    const QString path = FuzzHarness::WriteScratchFile(bytes, ".txt");

    // OK pressed and the file chosen, as the user does it.
    static Platform::TFileDialog openDialog;
    ImportDialog01::BindImportDialog(&openDialog);
    Platform::Script::QueueFileName(path);
    dialog.OKBtnClick();

    FuzzHarness::Require(Platform::Script::Messages().empty(), "a box during an import");
    FuzzHarness::CheckTable();
    bool descending = false;
    for (std::size_t i = 1; i < MainData::TabFun.size(); ++i) {
        if (MainData::TabFun[i].X < MainData::TabFun[i - 1].X) descending = true;
    }
    FuzzHarness::Require(MainData::NeedSortFlag == (descending ? 1 : 0),
                         "the sort flag does not follow the imported points");
    const QStringList lines = Report01::JournalLines();
    FuzzHarness::Require(lines.size() >= 2, "no journal block");
    const QString closing = lines[lines.size() - 2];
    FuzzHarness::Require(
        closing == QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА") ||
            closing == QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ"),
        "no closing text");
    return 0;
}
