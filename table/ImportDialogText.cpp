// The text import's reading of a file into the table, with its report in the journal. The
// reading itself is TableText01's.

#include <QStringList>
#include <utility>

#include "common/Faults.h"
#include "journal/Report01.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/ImportDialog01.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace ImportDialog01 {

QStringList ReadImportLines(const QString& path) {
    QStringList lines = Platform::ReadTextLines(path);
    TableText01::RemoveByteOrderMark(lines);
    return lines;
}

QStringList ReadFirstLines(const QString& path, qsizetype count) {
    QStringList lines = Platform::ReadTextLines(path, Platform::MaxTextFileSize, count).Lines;
    TableText01::RemoveByteOrderMark(lines);
    return lines;
}

bool ImportTabFunText(const QString& path) {
    Report01::AddOperationHead(TableText01::ImportHeadText(path));
    QStringList lines;
    try {
        lines = ReadImportLines(path);
    } catch (const Common::EFault&) {
        // The block closes as failed; the general error report says why.
        Report01::AddOperationEnd(TableText01::ImportFailedText);
        throw;
    }
    const TImportLayout layout = ChosenLayout();
    TableText01::TImportReading reading = TableText01::ReadImport(lines, layout);
    const bool taken = reading.Taken();
    const Common::TJournalLines report = TableText01::ImportLines(layout, reading);
    if (taken) {
        GridEditor01::NewTabFun(ImportedTableDescription);
        MainData::TabFun = std::move(reading.Points);
        // The sort flag and its indicator follow the imported points, as after a file load.
        GridEditor01::CheckSortTabFun();
    }
    Report01::AddJournalLines(report);
    return taken;
}

}  // namespace ImportDialog01
