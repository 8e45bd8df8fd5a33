/*
 * Checks how Platform reads and writes text files, using real files in the fixture's temporary
 * folder and comparing raw bytes with literals, not with the program's own encoder. Failures are
 * mostly provoked for real, through missing folders, size limits and special files, and
 * FaultMessage turns the raised fault into text that can be compared whole. The file size limit,
 * the signal handler and the creation mask belong to the whole process, so the tests that change
 * them put them back before checking results.
 */
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>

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
    // A CR takes a directly following LF with it and otherwise ends the line alone. In "a\r\r\nb"
    // the first CR ends "a", and the CR LF after it ends an empty line, which leaves "a", "", "b".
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
    // The length is given because the text holds a NUL, at which a plain C string would end: 9
    // bytes of text, CR LF, then '1', NUL, '2' and CR LF make 16. The literal is split before the
    // 2, since "\x002" would be read as one hex escape.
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
    // The empty string must come out as a bare CR LF, and the last line gets its break as well.
    Platform::WriteTextLines(path, {QStringLiteral("Журнал"), QString(), QStringLiteral("x=1,5")});
    EXPECT_EQ(ReadBytes(path), QByteArray("\xc6\xf3\xf0\xed\xe0\xeb\r\n\r\nx=1,5\r\n"));
}

TEST_F(TextFilesTest, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const QString path = TempPath(QStringLiteral("odd.txt"));
    // The second odd character takes two UTF-16 units, a surrogate pair, yet must give one
    // question mark, not two. The euro sign is in the code page, as byte 0x88, and is kept.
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
    // By default SIGXFSZ ends the process; while it is ignored, a write beyond the limit fails
    // with EFBIG instead, which the code under test can report.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so an ordinary user may raise the soft
    // limit again afterwards.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        // 1000 lines of 27 characters and a CR LF each come to 29000 bytes, far beyond the 1024
        // allowed.
        Platform::WriteTextLines(path,
                                 QStringList(1000, QStringLiteral("a long line of the new text")));
    } catch (const Platform::EPlatformFault& fault) {
        raised = true;
        EXPECT_TRUE(fault.Message().contains(QStringLiteral("keep.txt")));
    }
    // Reached with or without a fault, since the fault was caught above; the limit would otherwise
    // stay in force for the tests that follow.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadBytes(path), QByteArray("old text\r\n"));
    // The folder must hold nothing but the old file, so a failed write may not leave a partial or
    // temporary one behind.
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(TextFilesTest, AFileOfTooManyLinesIsRefusedWhole) {
    const QString path = TempPath(QStringLiteral("lines.txt"));
    WriteBytes(path, QByteArray(Platform::MaxTextFileLines, '\n'));
    EXPECT_EQ(Platform::ReadTextLines(path).size(), Platform::MaxTextFileLines);
    // The breaks alone make exactly the permitted number of empty lines. The "x" after the last
    // break is one line more, and then the whole read fails instead of returning the lines up to
    // the limit.
    WriteBytes(path, QByteArray(Platform::MaxTextFileLines, '\n') + "x");
    EXPECT_THROW(Platform::ReadTextLines(path), Platform::EPlatformFault);
}

// The message of the fault a call raises; empty when it raised none.
template <typename Call>
QString FaultMessage(Call&& call) {
    // Other kinds of exception pass through and fail the test in gtest. Callers that lowered a
    // limit rely on the catch here to get to the line that restores it.
    try {
        call();
    } catch (const Platform::EPlatformFault& fault) {
        return fault.Message();
    }
    return QString();
}

TEST_F(TextFilesTest, AFailedWriteNamesThePathAndTheSystemsReason) {
    const QString missing = TempPath(QStringLiteral("no/such/file.txt"));
    // The folder is named with its closing slash, and it is the deepest one in the path, although
    // "no" above it is missing as well.
    EXPECT_EQ(FaultMessage([&] { Platform::WriteTextLines(missing, {"x"}); }),
              QStringLiteral("Не удалось записать файл \"") + missing +
                  QStringLiteral("\".\r\nПапка \"") + TempPath(QStringLiteral("no/such/")) +
                  QStringLiteral("\" не найдена."));

    // Nobody may create files among the kernel's objects, not even the administrator.
    EXPECT_EQ(FaultMessage([] { Platform::WriteTextLines(QStringLiteral("/sys/probe.txt"), {}); }),
              QStringLiteral("Не удалось записать файл \"/sys/probe.txt\".\r\n"
                             "Нет прав доступа к файлу или папке."));

    // A folder in place of the file; the old "file" is untouched.
    EXPECT_EQ(FaultMessage([&] { Platform::WriteTextLines(temp_.path(), {"x"}); }),
              QStringLiteral("Не удалось записать файл \"") + temp_.path() +
                  QStringLiteral("\".\r\nЭто папка, а не файл."));
}

// Unlike the earlier test of a size limit, this one leaves SIGXFSZ alone: it counts on main having
// called IgnoreFileSizeSignal, without which the signal could end the whole test program here.
TEST_F(TextFilesTest, AFileSizeLimitEndsTheWriteInTheReportNotTheProgram) {
    const QString kept = TempPath(QStringLiteral("kept.txt"));
    const QString fresh = TempPath(QStringLiteral("fresh.txt"));
    WriteBytes(kept, "old\r\n");
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Ten lines of 19 characters and a CR LF make 210 bytes, so both writes run into the limit of
    // 100.
    const QStringList lines(10, QStringLiteral("twenty characters ."));
    const QString keptMessage = FaultMessage([&] { Platform::WriteTextLines(kept, lines); });
    const QString freshMessage = FaultMessage([&] { Platform::WriteTextLines(fresh, lines); });
    setrlimit(RLIMIT_FSIZE, &old);

    const QString tooLarge =
        QStringLiteral("Файл слишком велик: превышен допустимый размер файла.");
    EXPECT_EQ(keptMessage, QStringLiteral("Не удалось записать файл \"") + kept +
                               QStringLiteral("\".\r\n") + tooLarge +
                               QStringLiteral("\r\nПрежнее содержимое файла не изменено."));
    // No closing sentence about the former content here, because there was no file before. The
    // folder listing below also shows that no piece of the new one stays.
    EXPECT_EQ(freshMessage, QStringLiteral("Не удалось записать файл \"") + fresh +
                                QStringLiteral("\".\r\n") + tooLarge);
    EXPECT_EQ(ReadBytes(kept), QByteArray("old\r\n"));
    EXPECT_EQ(QDir(temp_.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

TEST_F(TextFilesTest, EveryReasonOfTheSystemHasItsOwnWords) {
    const QString inMissingFolder = TempPath(QStringLiteral("gone/x.tf1"));
    const QString inFolder = TempPath(QStringLiteral("x.tf1"));
    // The codes are handed straight to FileErrorReason, so no real disk or quota has to fail.
    // ENOENT has two texts: the folder is blamed when the folder of the path is missing, the file
    // when the folder is there. EXDEV stands for a code without words of its own and gets the
    // general text with its number.
    const struct {
        int Code;
        const QString& Path;
        QString Reason;
    } cases[] = {
        {ENOENT, inMissingFolder,
         QStringLiteral("Папка \"") + TempPath(QStringLiteral("gone/")) +
             QStringLiteral("\" не найдена.")},
        {ENOENT, inFolder, QStringLiteral("Файл не найден.")},
        {ENOTDIR, inFolder, QStringLiteral("Часть пути к файлу не является папкой.")},
        {EACCES, inFolder, QStringLiteral("Нет прав доступа к файлу или папке.")},
        {EPERM, inFolder, QStringLiteral("Нет прав доступа к файлу или папке.")},
        {EROFS, inFolder, QStringLiteral("Файловая система доступна только для чтения.")},
        {ENOSPC, inFolder, QStringLiteral("Нет свободного места на диске.")},
        {EDQUOT, inFolder, QStringLiteral("Исчерпана дисковая квота.")},
        {EFBIG, inFolder, QStringLiteral("Файл слишком велик: превышен допустимый размер файла.")},
        {EISDIR, inFolder, QStringLiteral("Это папка, а не файл.")},
        {ENAMETOOLONG, inFolder, QStringLiteral("Слишком длинное имя файла или пути.")},
        {EMFILE, inFolder, QStringLiteral("Открыто слишком много файлов.")},
        {EIO, inFolder, QStringLiteral("Ошибка ввода-вывода.")},
        {EXDEV, inFolder,
         QStringLiteral("Ошибка ввода-вывода (код ошибки системы %1).").arg(EXDEV)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Platform::FileErrorReason(c.Code, c.Path), c.Reason) << c.Code;
    }
}

TEST_F(TextFilesTest, AFailedReadNamesThePathAndTheSystemsReason) {
    const QString missing = TempPath(QStringLiteral("missing.txt"));
    // The folder exists here, so ENOENT is reported as a missing file, not as a missing folder.
    EXPECT_EQ(FaultMessage([&] { Platform::ReadTextLines(missing); }),
              QStringLiteral("Не удалось прочитать файл \"") + missing +
                  QStringLiteral("\".\r\nФайл не найден."));
    EXPECT_EQ(FaultMessage([&] { Platform::ReadTextLines(temp_.path()); }),
              QStringLiteral("Не удалось прочитать файл \"") + temp_.path() +
                  QStringLiteral("\".\r\nЭто папка, а не файл."));
}

// Where the window reads, anything but a regular file is refused at once, without waiting on
// it; elsewhere (the command line) a pipe is read as any file is.
TEST_F(TextFilesTest, WhereOnlyRegularFilesAreReadPipesDevicesAndSocketsAreRefusedAtOnce) {
    const QString pipe = TempPath(QStringLiteral("p.tf1"));
    TestSupport::MakeNamedPipe(pipe);
    const QString socketPath = TempPath(QStringLiteral("s.tf1"));
    const int socketFd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socketFd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // Strictly less, so that at least one zero of the cleared address remains after the copied
    // name as its terminator.
    ASSERT_LT(socketName.size(), static_cast<qsizetype>(sizeof(address.sun_path)));
    std::memcpy(address.sun_path, socketName.constData(),
                static_cast<std::size_t>(socketName.size()));
    // Binding is what creates the socket file; nobody has to listen on it for the refusal to be
    // tested.
    ASSERT_EQ(::bind(socketFd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    const struct {
        QString Path;
        const char* Kind;
    } cases[] = {{pipe, "Это именованный канал"},
                 {QStringLiteral("/dev/null"), "Это устройство"},
                 {socketPath, "Это сокет"}};
    {
        // Holds for this block only: the same pipe that is refused here is read normally after the
        // block.
        const Platform::TRegularFilesOnly regularFilesOnly;
        // A reader blocked in opening the pipe would be freed by its writer after a while.
        const TestSupport::TPipeWriter writer(pipe, "1\r\n", std::chrono::seconds(3));
        for (const auto& c : cases) {
            EXPECT_EQ(FaultMessage([&] { Platform::ReadTextLines(c.Path); }),
                      QStringLiteral("Не удалось прочитать файл \"") + c.Path +
                          QStringLiteral("\".\r\n") + QString::fromUtf8(c.Kind) +
                          QStringLiteral(", а не обычный файл: программа читает только обычные "
                                         "файлы."));
        }
        // A read that had blocked on the pipe would have been let go by the writer after three
        // seconds, and Wrote() would be true. False means that no reader was waiting there.
        EXPECT_FALSE(writer.Wrote());
        const QString regular = TempPath(QStringLiteral("r.tf1"));
        WriteBytes(regular, "x\r\n");
        EXPECT_EQ(Platform::ReadTextLines(regular), QStringList{"x"});
    }
    ::close(socketFd);

    // With no delay the writer tries at once and then every 5 ms until the read below has opened
    // the pipe. Its closing of the pipe gives that read its end of file.
    const TestSupport::TPipeWriter writer(pipe, "1\r\n2\r\n", std::chrono::milliseconds(0));
    EXPECT_EQ(Platform::ReadTextLines(pipe), (QStringList{"1", "2"}));
    EXPECT_TRUE(writer.Wrote());
}

TEST_F(TextFilesTest, WritingKeepsTheFilesPermissions) {
    // The mask 07777 drops the file type bits and leaves the permissions. An ASSERT would not
    // compile in here, as it returns without a value; hence the EXPECT.
    const auto modeOf = [](const QString& file) {
        struct stat status {};
        EXPECT_EQ(stat(QFile::encodeName(file).constData(), &status), 0);
        return status.st_mode & 07777;
    };
    const QString path = TempPath(QStringLiteral("mode.txt"));
    WriteBytes(path, "old");
    // Set explicitly, so that the mode to be kept does not depend on the creation mask the tests
    // were started with.
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0640), 0);
    Platform::WriteTextLines(path, {"new"});
    EXPECT_EQ(modeOf(path), 0640u);

    // A new file gets what the creation mask leaves of read and write for everyone.
    const mode_t mask = umask(027);
    // Read and write for everyone is 0666; the mask 027 takes write from the group and everything
    // from others, which leaves 0640.
    const QString fresh = TempPath(QStringLiteral("fresh.txt"));
    Platform::WriteTextLines(fresh, {"new"});
    umask(mask);
    EXPECT_EQ(modeOf(fresh), 0640u);
    EXPECT_EQ(ReadBytes(fresh), QByteArray("new\r\n"));
}

TEST_F(TextFilesTest, LinesBeyondTheLimitKeepTheirStartAndTheirWholeLength) {
    // A CR LF split across the reader's pieces of 1 MiB is still one break.
    const qsizetype piece = 1 << 20;
    // The CR becomes the last byte of the first piece and the LF the first byte of the second. A
    // reader that forgot the CR between pieces would report an extra empty line before "short".
    QByteArray bytes(piece - 1, 'a');
    bytes += "\r\nshort\r\n" + QByteArray(10, 'b') + "\r";
    const QString path = TempPath(QStringLiteral("long.txt"));
    WriteBytes(path, bytes);

    const Platform::TTextLines read = Platform::ReadTextLines(path, 8);
    EXPECT_EQ(read.Lines, (QStringList{"aaaaaaaa", "short", "bbbbbbbb"}));
    // Keyed by line index from 0, and only for lines that were cut: "short" has 5 characters,
    // within the limit of 8, and so has no entry.
    EXPECT_EQ(read.WholeLengths, (std::map<qsizetype, qsizetype>{{0, piece - 1}, {2, 10}}));
    EXPECT_EQ(Platform::ReadTextLines(path).size(), 3);
}

TEST_F(TextFilesTest, PathParts) {
    struct TCase {
        const char* Path;
        const char* Name;
        const char* Folder;
        const char* Ext;
    };
    // Both slash and backslash separate folders, and the folder keeps its last separator. The
    // extension starts at the last dot of the name alone, so the dot in "/dir.x/" does not count,
    // while ".jpg" is both the whole name and the extension.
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
    // An existing folder does not count as a file.
    EXPECT_FALSE(Platform::FileExists(temp_.path()));
    EXPECT_FALSE(Platform::FileExists(QString()));
}

TEST_F(TextFilesTest, RunCommandShowsAFaultInTheGeneralErrorReport) {
    bool after = false;
    // RunCommand must catch the fault itself: if it escaped, the test would fail before the checks
    // below.
    Platform::RunCommand([&] {
        Platform::ReadTextLines(TempPath(QStringLiteral("missing.txt")));
        after = true;
    });
    EXPECT_FALSE(after);  // the fault ended the command
    const auto& boxes = Platform::Script::Messages();
    // Exactly one box, since the fixture resets the script before each test. The ASSERT stops the
    // test here if there is none, before boxes[0] is read.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].Kind, Platform::TMsgKind::Error);
    EXPECT_EQ(boxes[0].Title, QStringLiteral("Error"));
    EXPECT_TRUE(boxes[0].Text.contains(QStringLiteral("missing.txt")));
}

}  // namespace
