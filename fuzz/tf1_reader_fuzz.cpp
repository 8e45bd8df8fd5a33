// Fuzzes the .tf1 reader with whole files and checks the values it reads, not its journal
// texts: against a reading of the file written out here from the format's rules, against the
// table the window's load leaves, and against the file written from the table and read again,
// which gives the same points bit for bit from the second writing on.

#include <QByteArray>
#include <QStringList>
#include <vector>

#include "FuzzHarness.h"
#include "common/NumberText.h"
#include "common/Texts.h"
#include "platform/Dialogs.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"
#include "table/GridEditor01.h"
#include "table/TableText01.h"
#include "workspace/MainData.h"

namespace {

using Common::TPointXY;
using FuzzHarness::Close;
using FuzzHarness::Require;
using FuzzHarness::SamePoints;

// The file read by the format's rules, step by step.
struct TExpected {
    bool Taken = false;
    std::vector<TPointXY> Points;
    int KeyErrors = 0;
    int ValueErrors = 0;
};

QString Key(const QString& line) {
    const qsizetype at = line.indexOf('=');
    return at < 0 ? QString() : line.left(at);
}

QString Value(const QString& line) {
    const qsizetype at = line.indexOf('=');
    return at < 0 ? QString() : line.mid(at + 1);
}

double Number(const QString& text, int& errors) {
    double value = 0.0;
    if (Common::FileTextToNumber(text, value)) return value;
    ++errors;
    return 0.0;
}

TExpected ReadByTheRules(const QStringList& lines) {
    TExpected expected;
    const qsizetype count = lines.size();
    if (count < 8 || lines[0] != QLatin1String("PROGRAMM=TABLIX02") ||
        Key(lines[1]) != QLatin1String("PROJECT") || (count - 2) / 2 > Common::MaxTabFunPoints) {
        return expected;
    }
    expected.Taken = true;
    expected.Points.assign(static_cast<std::size_t>((count - 2) / 2), TPointXY{});
    const auto keyIs = [&](qsizetype line, char letter) {
        return Common::TrimText(Key(lines[line])).startsWith(QLatin1Char(letter));
    };
    qsizetype line = 2;
    std::size_t point = 0;
    for (; line + 1 < count;) {
        if (keyIs(line, 'X') && keyIs(line + 1, 'Y')) {
            expected.Points[point].X = Number(Value(lines[line]), expected.ValueErrors);
            expected.Points[point].Y = Number(Value(lines[line + 1]), expected.ValueErrors);
            ++point;
            line += 2;
        } else {
            ++expected.KeyErrors;
            ++line;
        }
    }
    if (line == count - 1 && keyIs(line, 'X')) ++expected.KeyErrors;
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHarness::Start();
    FuzzHarness::NewSession();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString path = FuzzHarness::WriteScratchFile(bytes, ".tf1");
    Platform::TTextLines lines;
    bool readable = true;
    try {
        lines = Platform::ReadTextLines(path, TableText01::MaxTF1LineLength);
    } catch (const Platform::EPlatformFault&) {
        // Far too many lines: refused as a file that cannot be read.
        readable = false;
    }
    const TableText01::TTF1Reading reading = TableText01::ReadTF1(lines.Lines, lines.WholeLengths);

    const TExpected expected = ReadByTheRules(lines.Lines);
    Require(reading.Taken == expected.Taken, "taken unlike the rules");
    Require(SamePoints(reading.Points, expected.Points), "points unlike the rules");
    Require(reading.KeyErrors == expected.KeyErrors, "key errors unlike the rules");
    Require(reading.ValueErrors == expected.ValueErrors, "value errors unlike the rules");
    Require(reading.Description.size() <= TableText01::MaxDescriptionLength,
            "a description longer than a table holds");

    // The window's load leaves exactly the points read, or the table as it was.
    GridEditor01::OpenFileName = path;
    Platform::RunCommand([] { GridEditor01::LoadTabFunTF1(FuzzHarness::Grid()); });
    Require(Platform::Script::Messages().size() == (readable ? 0u : 1u),
            "a box during a load, or no error report for a file that cannot be read");
    FuzzHarness::CheckTable();
    if (!reading.Taken) {
        FuzzHarness::CheckTableKept();
        return 0;
    }
    Require(SamePoints(MainData::TabFun, reading.Points), "the load's table differs");

    // Written and read again: the numbers to 15 digits, then the same bits and the same file.
    const QStringList first = TableText01::TF1Lines(reading.Points, reading.Description);
    const TableText01::TTF1Reading again = TableText01::ReadTF1(first);
    Require(again.Whole() && again.Description == reading.Description,
            "a written table does not read back whole");
    for (std::size_t i = 0; i < reading.Points.size(); ++i) {
        Require(Close(reading.Points[i].X, again.Points[i].X) &&
                    Close(reading.Points[i].Y, again.Points[i].Y),
                "a written number reads back as another");
    }
    const QStringList second = TableText01::TF1Lines(again.Points, again.Description);
    Require(second == first, "a table read back writes another file");
    Require(SamePoints(TableText01::ReadTF1(second).Points, again.Points),
            "a table read back twice has other bits");
    return 0;
}
