// Fuzzes the .tf1 reader with whole files. Whatever the bytes, the load ends with one of its
// three closing texts and leaves a whole table; a table it loaded saves to a file that loads
// back without a fault and saves again to the same bytes.

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include "FuzzHarness.h"
#include "journal/Report01.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "table/GridEditor01.h"
#include "workspace/MainData.h"

namespace {

const QString LoadDone = QStringLiteral("УСПЕШНОЕ ЗАВЕРШЕНИЕ ЗАГРУЗКИ ФАЙЛА");
const QString LoadRefused = QStringLiteral("ФАЙЛ НЕ ЗАГРУЖЕН. АВАРИЙНОЙ ЗАВЕРШЕНИЕ ОПЕРАЦИИ");
const QString LoadWithErrors = QStringLiteral("ОПЕРАЦИЯ ЗАГРУЗКИ ФАЙЛА ЗАВЕРШИЛАСЬ С ОШИБКАМИ");

// The closing text of the last operation (the line before its timed rule).
QString ClosingText() {
    const QStringList lines = Report01::JournalLines();
    return lines.size() >= 2 ? lines[lines.size() - 2] : QString();
}

void Load(const QString& path) {
    GridEditor01::OpenFileName = path;
    Platform::RunCommand([] { GridEditor01::LoadTabFunTF1(FuzzHarness::Grid()); });
    FuzzHarness::Require(Platform::Script::Messages().empty(), "a box during a load");
    FuzzHarness::CheckTable();
}

QByteArray Save(const char* suffix) {
    const QString path = FuzzHarness::WriteScratchFile(QByteArray(), suffix);
    Platform::RunCommand([&] { GridEditor01::SaveTabFunTF1(path); });
    FuzzHarness::Require(Platform::Script::Messages().empty(), "a box during a save");
    QFile file(path);
    FuzzHarness::Require(file.open(QIODevice::ReadOnly), "the saved file is missing");
    return file.readAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHarness::Start();
    FuzzHarness::NewSession();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Load(FuzzHarness::WriteScratchFile(bytes, ".tf1"));

    const QString closing = ClosingText();
    if (closing == LoadRefused) {
        FuzzHarness::Require(MainData::TabFun.size() == 3 && MainData::TabFun[2].X == 3.0,
                             "a refused file changed the table");
        FuzzHarness::Require(MainData::TabFunFileName.isEmpty(), "a refused file named the table");
        return 0;
    }
    FuzzHarness::Require(closing == LoadDone || closing == LoadWithErrors, "no closing text");

    const QByteArray first = Save(".first.tf1");
    Load(FuzzHarness::WriteScratchFile(first, ".tf1"));
    FuzzHarness::Require(ClosingText() == LoadDone, "a saved table does not load cleanly");
    FuzzHarness::Require(Save(".second.tf1") == first, "a saved table does not load back as saved");
    return 0;
}
