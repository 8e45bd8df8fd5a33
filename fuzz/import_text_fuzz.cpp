// Fuzzes the text import with whole files: the first byte picks the layout (the item of the
// layout choice), the second is the text of EditSep, the third the columns of X and Y (its high
// and its low four bits, each taken modulo 4, plus 1), the rest is the file. The file is chosen,
// shown in the dialog's preview, and imported with OK. Whatever the bytes, the import ends with
// one of its closing texts, and either leaves a whole new table with its sort flag or leaves
// the table and the sort flag as they were.

#include <QByteArray>
#include <QLineEdit>
#include <QStringList>

#include "FuzzHarness.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "workspace/MainData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    FuzzHarness::Start();
    if (!ImportDialog01::OKBottomDlg) ImportDialog01::CreateImportDialog(nullptr);
    FuzzHarness::NewSession();
    // A file name and a flag the new table does not have: an import that leaves the table must
    // leave them too.
    MainData::TabFunFileName = QStringLiteral("before.tf1");
    GridEditor01::SetSortIndicator(u'U');

    ImportDialog01::TOKBottomDlg& dialog = *ImportDialog01::OKBottomDlg;
    ImportDialog01::TImportLayout layout;
    layout.Item = data[0] % ImportDialog01::ItemCount;
    layout.SeparatorText = Platform::DecodeWindows1251(QByteArray(1, static_cast<char>(data[1])));
    layout.ColumnX = (data[2] >> 4) % 4 + 1;
    layout.ColumnY = (data[2] & 0x0F) % 4 + 1;
    dialog.SetLayout(layout);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 3),
                           static_cast<qsizetype>(size - 3));
    const QString path = FuzzHarness::WriteScratchFile(bytes, ".txt");

    // The file chosen, its preview shown, and OK pressed, as the user does it.
    static Platform::TFileDialog openDialog;
    ImportDialog01::BindImportDialog(&openDialog);
    dialog.SetImportFile(path);
    dialog.OKBtnClick();
    dialog.SetImportFile(QString());

    FuzzHarness::Require(Platform::Script::Messages().empty(), "a box during an import");
    FuzzHarness::CheckTable();
    const QStringList lines = Report01::JournalLines();
    FuzzHarness::Require(lines.size() >= 2, "no journal block");
    const QString closing = lines[lines.size() - 2];
    FuzzHarness::Require(
        closing == QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ИМПОРТА ФАЙЛА") ||
            closing == QStringLiteral("ОПЕРАЦИЯ ИМПОРТА ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ"),
        "no closing text");

    if (MainData::TabFunFileName.isEmpty()) {
        bool descending = false;
        for (std::size_t i = 1; i < MainData::TabFun.size(); ++i) {
            if (MainData::TabFun[i].X < MainData::TabFun[i - 1].X) descending = true;
        }
        FuzzHarness::Require(MainData::NeedSortFlag == (descending ? 1 : 0),
                             "the sort flag does not follow the imported points");
    } else {
        const std::vector<Common::TPointXY>& points = MainData::TabFun;
        FuzzHarness::Require(points.size() == 3 && points[0].X == 1 && points[1].X == 2 &&
                                 points[2].X == 3 && MainData::NeedSortFlag == 1,
                             "an import that gave no table changed the table");
    }
    return 0;
}
