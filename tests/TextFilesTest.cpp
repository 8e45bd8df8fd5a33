#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <csignal>

#include "TestSupport.h"
#include "platform/ErrorReport.h"
#include "platform/TextFiles.h"

namespace {

using TestSupport::ReadBytes;
using TestSupport::WriteBytes;

class TextFilesTest : public TestSupport::TScriptedTest {};

TEST_F(TextFilesTest, LinesEndAtCrLfLoneLfAndLoneCr) {
    struct TCase {
        QByteArray Bytes;
        QStringList Lines;
    };
    const TCase cases[] = {
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n", {"a"}},  // a break at the very end adds no line
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR are two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {"", {}},
        {"x", {"x"}},
    };
    for (const TCase& c : cases) {
        const QString path = TempPath(QStringLiteral("lines.txt"));
        WriteBytes(path, c.Bytes);
        EXPECT_EQ(Platform::ReadTextLines(path), c.Lines) << c.Bytes.toStdString();
    }
}

TEST_F(TextFilesTest, ReadingDecodesWindows1251AndKeepsOddBytes) {
    const QString path = TempPath(QStringLiteral("cyr.txt"));
    WriteBytes(path, QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2 \xa8\xb8\r\n1\x00"
                                "2\r\n",
                                16));
    const QStringList lines = Platform::ReadTextLines(path);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("Привет Ёё"));
    EXPECT_EQ(lines[1].size(), 3);  // the NUL byte stays a character of the line
    EXPECT_EQ(lines[1][1], QChar(0));
}

TEST_F(TextFilesTest, WritingEndsEveryLineWithCrLfInWindows1251) {
    const QString path = TempPath(QStringLiteral("out.txt"));
    Platform::WriteTextLines(path, {QStringLiteral("Журнал"), QString(), QStringLiteral("x=1,5")});
    EXPECT_EQ(ReadBytes(path), QByteArray("\xc6\xf3\xf0\xed\xe0\xeb\r\n\r\nx=1,5\r\n"));
}

TEST_F(TextFilesTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const QString path = TempPath(QStringLiteral("odd.txt"));
    Platform::WriteTextLines(path, {QStringLiteral("a\u4E2Db\U0001F600c €")});
    EXPECT_EQ(ReadBytes(path), QByteArray("a?b?c \x88\r\n"));
}

TEST_F(TextFilesTest, AFileThatCannotBeReadRaisesAFault) {
    EXPECT_THROW(Platform::ReadTextLines(TempPath(QStringLiteral("missing.txt"))),
                 Platform::EPlatformFault);
    EXPECT_THROW(Platform::ReadTextLines(temp_.path()), Platform::EPlatformFault);  // a folder
}

TEST_F(TextFilesTest, AFailedWriteKeepsTheOldFileWhole) {
    const QString path = TempPath(QStringLiteral("keep.txt"));
    WriteBytes(path, "old text\r\n");
    // Let the system refuse to grow any file beyond 1 kB while the new text is written.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        Platform::WriteTextLines(path,
                                 QStringList(1000, QStringLiteral("a long line of the new text")));
    } catch (const Platform::EPlatformFault& fault) {
        raised = true;
        EXPECT_TRUE(fault.Message().contains(QStringLiteral("keep.txt")));
    }
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadBytes(path), QByteArray("old text\r\n"));
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(TextFilesTest, AFileOfTooManyLinesIsRefusedWhole) {
    const QString path = TempPath(QStringLiteral("lines.txt"));
    WriteBytes(path, QByteArray(Platform::MaxTextFileLines, '\n'));
    EXPECT_EQ(Platform::ReadTextLines(path).size(), Platform::MaxTextFileLines);
    WriteBytes(path, QByteArray(Platform::MaxTextFileLines, '\n') + "x");
    EXPECT_THROW(Platform::ReadTextLines(path), Platform::EPlatformFault);
}

TEST_F(TextFilesTest, WritingIntoAMissingFolderRaisesAFault) {
    EXPECT_THROW(Platform::WriteTextLines(TempPath(QStringLiteral("no/such/file.txt")), {"x"}),
                 Platform::EPlatformFault);
}

TEST_F(TextFilesTest, PathParts) {
    struct TCase {
        const char* Path;
        const char* Name;
        const char* Folder;
        const char* Ext;
    };
    const TCase cases[] = {
        {"/data/probe.tf1", "probe.tf1", "/data/", ".tf1"},
        {"C:\\data\\probe.tf1", "probe.tf1", "C:\\data\\", ".tf1"},
        {"graph.old.jpg", "graph.old.jpg", "", ".jpg"},
        {"/dir.x/graph", "graph", "/dir.x/", ""},
        {"/dir/.jpg", ".jpg", "/dir/", ".jpg"},
        {"", "", "", ""},
    };
    for (const TCase& c : cases) {
        const QString path = QString::fromUtf8(c.Path);
        EXPECT_EQ(Platform::ExtractFileName(path), QString::fromUtf8(c.Name)) << c.Path;
        EXPECT_EQ(Platform::ExtractFilePath(path), QString::fromUtf8(c.Folder)) << c.Path;
        EXPECT_EQ(Platform::ExtractFileExt(path), QString::fromUtf8(c.Ext)) << c.Path;
    }
}

TEST_F(TextFilesTest, FileExistsOnlyForFiles) {
    const QString path = TempPath(QStringLiteral("here.txt"));
    EXPECT_FALSE(Platform::FileExists(path));
    WriteBytes(path, "x");
    EXPECT_TRUE(Platform::FileExists(path));
    EXPECT_FALSE(Platform::FileExists(temp_.path()));
    EXPECT_FALSE(Platform::FileExists(QString()));
}

TEST_F(TextFilesTest, RunCommandShowsAFaultInTheGeneralErrorReport) {
    bool after = false;
    Platform::RunCommand([&] {
        Platform::ReadTextLines(TempPath(QStringLiteral("missing.txt")));
        after = true;
    });
    EXPECT_FALSE(after);  // the fault ended the command
    const auto& boxes = Platform::Script::Messages();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(boxes[0].Title, QStringLiteral("Error"));
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("missing.txt")));
}

}  // namespace
