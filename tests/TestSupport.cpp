/*
 * Supplies the test helpers that lean on the system: a C locale with a decimal comma built by
 * localedef, whole-file byte access, and named pipes with a background writer, besides two filters
 * for journal lines. CommaLocaleFolder tries to build the locale once per process, and
 * TCommaCLocale switches to it for its own lifetime. The switch and LOCPATH belong to the whole
 * process, so other threads see them too.
 */
#include "TestSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <clocale>
#include <cstdlib>

#include "platform/TextFiles.h"

namespace TestSupport {

namespace {

// The folder that holds the compiled comma locale, made on first use; empty when it cannot be.
QString CommaLocaleFolder() {
    static QTemporaryDir folder;
    static const bool made = [] {
        if (!folder.isValid()) return false;
        const QString source = folder.filePath(QStringLiteral("comma.src"));
        QFile file(source);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write("LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \"\"\ngrouping -1\n"
                   "END LC_NUMERIC\n");
        file.close();
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"),
                        {QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
                         QStringLiteral("UTF-8"), folder.filePath(QStringLiteral("comma"))});
        localedef.waitForFinished(60000);
        // The file on disk decides, not localedef's exit code: the source defines LC_NUMERIC
        // alone, and -c makes localedef write its output in spite of warnings.
        return QFile::exists(folder.filePath(QStringLiteral("comma/LC_NUMERIC")));
    }();
    return made ? folder.path() : QString();
}

}  // namespace

TCommaCLocale::TCommaCLocale() {
    const QString folder = CommaLocaleFolder();
    if (folder.isEmpty()) return;
    // Copied into a QByteArray, because a later setlocale may overwrite the string returned here.
    previous_ = std::setlocale(LC_NUMERIC, nullptr);
    // Must come before the switch below, since glibc looks for compiled locales in LOCPATH during
    // setlocale.
    setenv("LOCPATH", QFile::encodeName(folder).constData(), 1);
    active_ = std::setlocale(LC_NUMERIC, "comma") != nullptr;
}

TCommaCLocale::~TCommaCLocale() {
    // Empty when the constructor gave up before changing anything; after a failed switch there is
    // still LOCPATH to remove.
    if (previous_.isEmpty()) return;
    std::setlocale(LC_NUMERIC, previous_.constData());
    unsetenv("LOCPATH");
}

QStringList Dateless(const QStringList& lines) {
    QStringList kept;
    const QString rule(100, QLatin1Char('='));
    for (const QString& line : lines) {
        // Both ends must match: a plain line of '=' signs without the asterisks is kept.
        if (line.startsWith(QLatin1String(" ****  ")) && line.endsWith(rule)) continue;
        kept.append(line);
    }
    return kept;
}

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString Decode1251(const QByteArray& bytes) {
    return Platform::DecodeWindows1251(bytes);
}

QByteArray Encode1251(const QString& text) {
    return Platform::EncodeWindows1251(text);
}

QStringList WithoutFitReports(const QStringList& lines) {
    const QString head = U("ПОКАЗАТЕЛИ ПОДГОНКИ РЯДА К ТАБЛИЧНОЙ ФУНКЦИИ");
    const QString end = U("ПОКАЗАТЕЛИ ПОДГОНКИ РАССЧИТАНЫ");
    QStringList kept;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i] != head || kept.size() < 2) {
            kept.append(lines[i]);
            continue;
        }
        // For A, open, rule, head, x, end, rule, B: open and rule leave kept, the scan stops at
        // end, one more step reaches the closing rule, and the for loop goes on at B, which gives
        // A, B. Without an end line the remainder is dropped.
        kept.resize(kept.size() - 2);
        while (i < lines.size() && lines[i] != end) ++i;
        // The end of the block, and the rule line after it.
        if (i + 1 < lines.size()) ++i;
    }
    return kept;
}

void MakeNamedPipe(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

TPipeWriter::TPipeWriter(const QString& path, QByteArray bytes, std::chrono::milliseconds after)
    : thread_([this, name = QFile::encodeName(path), bytes = std::move(bytes),
               after](std::stop_token stop) {
          const auto start = std::chrono::steady_clock::now();
          while (!stop.stop_requested()) {
              if (std::chrono::steady_clock::now() - start >= after) {
                  // Without a reader this fails at once, and is tried again.
                  const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                  if (fd >= 0) {
                      // Set before the bytes go out, so a reader that has received them finds
                      // Wrote() true.
                      wrote_ = true;
                      (void)!::write(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()));
                      ::close(fd);
                      return;
                  }
              }
              std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
      }) {}

}  // namespace TestSupport
