// The export of the Fourier spectrum for Ортис: its lines after a run, the file name rules, the
// overwrite question and the refusal without a Fourier result.

#include <QDir>
#include <QFile>
#include <cmath>
#include <numbers>

#include "TestSupport.h"
#include "app/AproxWorkspace01.h"
#include "app/FourierExport01.h"
#include "common/NumberText.h"
#include "engine/Fourier01.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"
#include "workspace/MainData.h"

namespace {

// First line of each exported file. The table's file name, or NoName when there is none, follows
// the trailing blank directly.
const QString Header = QStringLiteral("// Спектр (Cn, Pn) по данным файла : ");

// Each test puts the workspace globals into the state it needs, by hand or through RunFourier,
// queues the answers to the dialogs, runs the export as a command, and then reads back the written
// bytes and the dialogs and messages that were recorded.
class FourierExport01Test : public TestSupport::TWorkspaceTest {
protected:
    // The workspace after a successful Fourier run, as the controller leaves it.
    static void RunFourier(std::uint16_t index) {
        // Nine points over one period from 0 to 1; the last repeats the value of the first, so the
        // period is closed.
        MainData::TabFun.clear();
        for (int i = 0; i <= 8; ++i) {
            const double x = i / 8.0;
            MainData::TabFun.push_back({x, 3.0 + std::cos(2 * std::numbers::pi * x) -
                                               0.5 * std::sin(4 * std::numbers::pi * x)});
        }
        // The kind is 2 only once the coefficients are there. If the calculation threw, -1 would
        // remain, a kind for which the export refuses.
        MainData::LastMethodKind = -1;
        Fourier01::CalcFourierCoeffs(index);
        MainData::LastMethodKind = 2;
        MainData::LastFuncType = 101;
    }

    // The name must be queued first, because the dialog opens and takes its answer inside the
    // command. RunCommand also turns a write fault into an error message, so the tests need not
    // catch anything.
    void Export(const QString& chosen) {
        Platform::Script::QueueFileName(chosen);
        Platform::RunCommand([this] { FourierExport01::ExportFourierSpectrum(saveDialog_); });
    }

    // Every line ends in CR LF, so the split leaves an empty last item, which is dropped:
    // "a\r\nb\r\n" gives a and b. A missing final line end fails the test here.
    static QStringList FileLines(const QString& path) {
        const QByteArray bytes = TestSupport::ReadBytes(path);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList lines = TestSupport::Decode1251(bytes).split(QStringLiteral("\r\n"));
        lines.removeLast();
        return lines;
    }

    Platform::TFileDialog saveDialog_{true, {}, {}, {}, {}};
};

TEST_F(FourierExport01Test, AFourierRunIsWrittenTermByTermUnderTheTablesFileName) {
    RunFourier(2);
    ASSERT_EQ(MainData::FourierCoeffs.size(), 3u);
    MainData::TabFunFileName = TempPath(QStringLiteral("tables/probe.tf1"));
    // Title and name are set on the dialog beforehand to show that the export passes them on
    // unchanged, even a name with another extension.
    saveDialog_.Title = QStringLiteral("СОХРАНИТЬ КАК ...");
    saveDialog_.FileName = QStringLiteral("last.jpg");
    const QString path = TempPath(QStringLiteral("spectrum.txt"));
    const QString startFolder = Platform::StartFolder(Platform::TFileKind::Spectrum);
    Export(TempPath(QStringLiteral("spectrum")));

    // The expected lines use the stored coefficients and the program's own number format; the
    // literal checks further down keep both sides from being wrong in the same way.
    QStringList expected{Header + QStringLiteral("probe.tf1")};
    for (const Common::TFourierTerm& term : MainData::FourierCoeffs) {
        expected.append(QStringLiteral("  ") + Common::NumberToText(term.Cn) +
                        QStringLiteral("\t  ") + Common::NumberToText(term.Pn));
    }
    EXPECT_EQ(FileLines(path), expected);
    // Term 0 is the mean with phase 0; the amplitudes of this table are 3, 1 and 0.5.
    EXPECT_EQ(expected[1], QStringLiteral("  3\t  0"));
    // Only the start is compared: the phases here are near pi/2 and pi, and their last digits
    // depend on rounding.
    EXPECT_TRUE(expected[2].startsWith(QStringLiteral("  1\t  ")));
    EXPECT_TRUE(expected[3].startsWith(QStringLiteral("  0,5\t  ")));

    ASSERT_EQ(Platform::Script::FileDialogs().size(), 1u);
    const Platform::Script::TShownFileDialog& shown = Platform::Script::FileDialogs()[0];
    EXPECT_TRUE(shown.SaveMode);
    EXPECT_EQ(shown.Filter, QStringLiteral("Text spectr files (*.txt)|*.TXT"));
    EXPECT_EQ(shown.InitialDir, startFolder);
    // Without this, the folder check above could pass merely because both are the program's
    // folder.
    EXPECT_NE(shown.InitialDir, Platform::ApplicationFolder());
    EXPECT_EQ(shown.Title, QStringLiteral("СОХРАНИТЬ КАК ..."));
    EXPECT_EQ(shown.FileName, QStringLiteral("last.jpg"));
    EXPECT_TRUE(Platform::Script::Messages().empty());
    // Nothing in the workspace changes.
    EXPECT_EQ(MainData::LastMethodKind, 2);
}

TEST_F(FourierExport01Test, ATableWithoutAFileIsNoNameAndNumbersTakeTheRegionalSeparator) {
    MainData::LastMethodKind = 2;
    MainData::LastFuncType = 101;
    // An and Bn stay zero because only Cn and Pn reach the file. The values cover a fraction, a
    // plain zero and a small number that is written with an exponent.
    MainData::FourierCoeffs = {{0, 0, 1.5, 0}, {0, 0, 0, 0}, {0, 0, 2e-7, 4.71238898038469}};
    const QString path = TempPath(QStringLiteral("spectrum.txt"));
    Export(path);
    EXPECT_EQ(TestSupport::ReadBytes(path),
              TestSupport::Encode1251(Header + QStringLiteral("NoName\r\n  1,5\t  0\r\n  0\t  0\r\n"
                                                              "  2E-7\t  4,71238898038469\r\n")));
}

TEST_F(FourierExport01Test, WithoutAFourierResultOnlyTheWarningShows) {
    // A coefficient is present, so the refusal can come only from the method kind.
    MainData::FourierCoeffs = {{0, 0, 1, 0}};
    for (const int kind : {0, -1, 1}) {
        SCOPED_TRACE(kind);
        // Drops the warning of the previous pass; otherwise the count of one would fail from the
        // second kind on.
        Platform::Script::Reset();
        MainData::LastMethodKind = kind;
        Export(TempPath(QStringLiteral("spectrum.txt")));
        EXPECT_TRUE(Platform::Script::FileDialogs().empty());
        ASSERT_EQ(Platform::Script::Messages().size(), 1u);
        EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Warning);
        EXPECT_EQ(Platform::Script::Messages()[0].Buttons, Platform::TMsgButtons::Ok);
        EXPECT_EQ(Platform::Script::Messages()[0].Text,
                  QStringLiteral("ВНАЧАЛЕ ВЫПОЛНИТЕ АППРОКСИМАЦИЮ\r\nПО МЕТОДУ ФУРЬЕ ..."));
    }
    EXPECT_TRUE(QDir(TempPath(QString())).entryList(QDir::Files).isEmpty());
}

TEST_F(FourierExport01Test, TxtIsAddedUnlessTheNameEndsInItInAnyCase) {
    MainData::LastMethodKind = 2;
    MainData::FourierCoeffs = {{0, 0, 1, 0}};
    // Another extension is kept and .txt added after it, a dot in a folder name does not count as
    // an extension, and blanks around the name survive.
    const struct {
        const char* Chosen;
        const char* Written;
    } cases[] = {
        {"spectrum", "spectrum.txt"},         {"spectrum.TxT", "spectrum.TxT"},
        {"spectrum.dat", "spectrum.dat.txt"}, {"my.data/spectrum", "spectrum.txt"},
        {" spaced ", " spaced .txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Chosen);
        // The index of the case gives each its own folder, so a spectrum.txt from an earlier case
        // can neither raise the overwrite question nor satisfy the check.
        const QString folder = TempPath(QStringLiteral("case%1").arg(&c - cases));
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/my.data")));
        Export(folder + QLatin1Char('/') + c.Chosen);
        const QString written = folder + QLatin1Char('/') + c.Chosen;
        // The folder part is taken from the chosen path, so the my.data case is looked for inside
        // my.data.
        EXPECT_TRUE(QFile::exists(Platform::ExtractFilePath(written) + c.Written));
    }
}

TEST_F(FourierExport01Test, AnExistingFileIsReplacedOnlyAfterYes) {
    MainData::LastMethodKind = 2;
    MainData::FourierCoeffs = {{0, 0, 1, 0}};
    // The upper-case extension already counts as .txt, so the export meets this very file and asks
    // about it.
    const QString path = TempPath(QStringLiteral("old.TXT"));
    TestSupport::WriteBytes(path, "old");

    Platform::Script::QueueAnswer(Platform::TMsgResult::No);
    Export(path);
    EXPECT_EQ(TestSupport::ReadBytes(path), QByteArray("old"));
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    const Platform::Script::TShownMessage& asked = Platform::Script::Messages()[0];
    EXPECT_EQ(asked.Kind, Platform::TMsgKind::Warning);
    EXPECT_EQ(asked.Buttons, Platform::TMsgButtons::YesNo);
    EXPECT_EQ(asked.Text,
              QStringLiteral("ТАКОЙ ФАЙЛ УЖЕ СУЩЕСТВУЕТ! \r\nПЕРЕЗАПИСАТЬ ФАЙЛ : old.TXT"));

    Platform::Script::QueueAnswer(Platform::TMsgResult::Yes);
    Export(path);
    // The header and one term: the old content is gone, not appended to.
    EXPECT_EQ(FileLines(path).size(), 2);
}

TEST_F(FourierExport01Test, ACancelledDialogWritesNothingAndAWriteFaultIsReported) {
    MainData::LastMethodKind = 2;
    MainData::FourierCoeffs = {{0, 0, 1, 0}};
    Platform::Script::QueueFileCancel();
    // Export is bypassed here because it would queue a file name, while this run needs the queued
    // cancel.
    Platform::RunCommand([this] { FourierExport01::ExportFourierSpectrum(saveDialog_); });
    EXPECT_TRUE(Platform::Script::Messages().empty());
    EXPECT_TRUE(QDir(TempPath(QString())).entryList(QDir::Files).isEmpty());

    // The folder does not exist and is not created, so the write fails. The cancelled run left no
    // message, hence the single one is this error.
    Export(TempPath(QStringLiteral("no-such-folder/spectrum.txt")));
    ASSERT_EQ(Platform::Script::Messages().size(), 1u);
    EXPECT_EQ(Platform::Script::Messages()[0].Kind, Platform::TMsgKind::Error);
}

}  // namespace
