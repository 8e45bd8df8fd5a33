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

QString EncodingNote(const Platform::TTextLines& lines) {
    if (lines.Encoding == Platform::TTextEncoding::Windows1251) return QString();
    return Platform::EncodingText(lines.Encoding, lines.ByteOrderMark);
}

QStringList ReadImportLines(const QString& path, Platform::TTextEncoding encoding,
                            QString* encodingNote) {
    Platform::TTextLines read = Platform::ReadTextLines(path, Platform::MaxTextFileSize, -1, encoding);
    TableText01::RemoveByteOrderMark(read.Lines);
    if (encodingNote) *encodingNote = EncodingNote(read);
    return std::move(read.Lines);
}

Platform::TTextLines ReadFirstLines(const QString& path, qsizetype count,
                                    Platform::TTextEncoding encoding) {
    Platform::TTextLines read =
        Platform::ReadTextLines(path, Platform::MaxTextFileSize, count, encoding);
    TableText01::RemoveByteOrderMark(read.Lines);
    return read;
}

bool ImportTabFunText(const QString& path) {
    Report01::AddOperationHead(TableText01::ImportHeadText(path));
    QStringList lines;
    QString encoding;
    try {
        lines = ReadImportLines(path, ChosenEncoding(), &encoding);
    } catch (const Common::EFault&) {
        // The block closes as failed; the general error report says why.
        Report01::AddOperationEnd(TableText01::ImportFailedText);
        throw;
    }
    const TImportLayout layout = ChosenLayout();
    TableText01::TImportReading reading = TableText01::ReadImport(lines, layout);
    reading.Encoding = encoding;
    const bool taken = reading.Taken();
    const Common::TJournalLines report = TableText01::ImportLines(layout, reading);
    if (taken) {
        GridEditor01::NewTabFun(ImportedTableDescription);
        MainData::TabFun = std::move(reading.Points);
        MainData::TabFunSigma = std::move(reading.Sigmas);
        // The sort flag and its indicator follow the imported points, as after a file load.
        GridEditor01::CheckSortTabFun();
    }
    Report01::AddJournalLines(report);
    return taken;
}

}  // namespace ImportDialog01
