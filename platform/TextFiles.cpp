#include "platform/TextFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/ErrorReport.h"

namespace Platform {

namespace {

const char* const CodePage = "windows-1251";

// Files are read in pieces of this size: a huge file never stands in memory twice.
constexpr qsizetype ReadChunkSize = 1 << 20;

// TRegularFilesOnly objects alive on this thread.
thread_local int RegularFilesOnly = 0;

// Set by InterruptReading, from a signal handler too.
std::atomic<bool> ReadingInterrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The first of the low surrogates that stand for the bytes of a file name that are no UTF-8.
constexpr char16_t RawByteBase = 0xDC00;

QString Quoted(const QString& path) {
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

// What is read: a file by its name, or the standard input (an empty path).
QString TooLargeText(const QString& path) {
    return (path.isEmpty() ? QStringLiteral("Данных слишком много (больше %1 МБ).")
                           : QStringLiteral("Файл слишком велик (больше %1 МБ)."))
        .arg(MaxTextFileSize / (1024 * 1024));
}

[[noreturn]] void RaiseReadFault(const QString& path, const QString& reason) {
    RaiseFault((path.isEmpty()
                    ? QStringLiteral("Не удалось прочитать стандартный ввод")
                    : QStringLiteral("Не удалось прочитать файл ") + Quoted(ShownName(path))) +
               QStringLiteral(".\r\n") + reason);
}

const QString InterruptedText = QStringLiteral("Чтение прервано.");

// Why a file of this kind (not a regular one) is not read.
QString NotARegularFileText(mode_t mode) {
    QString kind;
    if (S_ISFIFO(mode)) {
        kind = QStringLiteral("Это именованный канал");
    } else if (S_ISCHR(mode) || S_ISBLK(mode)) {
        kind = QStringLiteral("Это устройство");
    } else if (S_ISSOCK(mode)) {
        kind = QStringLiteral("Это сокет");
    } else {
        kind = QStringLiteral("Это особый файл");
    }
    return kind + QStringLiteral(", а не обычный файл: программа читает только обычные файлы.");
}

[[noreturn]] void RaiseWriteFault(const QString& path, const QString& reason, bool existed) {
    QString message = QStringLiteral("Не удалось записать файл ") + Quoted(ShownName(path)) +
                      QStringLiteral(".\r\n") + reason;
    if (existed) message += QStringLiteral("\r\nПрежнее содержимое файла не изменено.");
    RaiseFault(message);
}

bool IsSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

qsizetype NameStart(const QString& path) {
    for (qsizetype i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

QByteArray SystemPath(const QString& path) {
    QByteArray name;
    qsizetype from = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t c = path[i].unicode();
        if (c < RawByteBase + 0x80 || c > RawByteBase + 0xFF) continue;
        name += QFile::encodeName(path.mid(from, i - from));
        name += static_cast<char>(c - RawByteBase);
        from = i + 1;
    }
    return from == 0 ? QFile::encodeName(path) : name + QFile::encodeName(path.mid(from));
}

// An open file descriptor that is closed when it goes out of scope.
class TDescriptor {
public:
    explicit TDescriptor(int fd) : fd_(fd) {}
    TDescriptor(const TDescriptor&) = delete;
    TDescriptor& operator=(const TDescriptor&) = delete;
    ~TDescriptor() { Close(); }
    int Get() const { return fd_; }
    // The descriptor is no longer closed here.
    void Release() { fd_ = -1; }
    // The result of close(2): 0, or -1 with errno set.
    int Close() {
        if (fd_ < 0) return 0;
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Collects the lines of a text read piece by piece: breaks at CR LF, a lone LF or a lone CR,
// also when a CR LF falls across two pieces; a break at the very end adds no empty line.
class TLineCollector {
public:
    TLineCollector(const QString& path, qsizetype maxLineLength, qsizetype maxLines)
        : path_(path), maxLineLength_(maxLineLength), maxLines_(maxLines) {}

    // Whether as many lines as were asked for stand collected.
    bool Full() const { return maxLines_ >= 0 && result_.Lines.size() >= maxLines_; }

    void Add(const QString& text) {
        const qsizetype length = text.size();
        qsizetype start = 0;
        if (afterCr_ && length > 0 && text[0] == QLatin1Char('\n')) start = 1;
        afterCr_ = false;
        for (qsizetype i = start; i < length && !Full(); ++i) {
            const QChar c = text[i];
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) continue;
            AddPart(text, start, i - start);
            EndLine();
            if (c == QLatin1Char('\r')) {
                if (i + 1 < length) {
                    if (text[i + 1] == QLatin1Char('\n')) ++i;
                } else {
                    afterCr_ = true;
                }
            }
            start = i + 1;
        }
        if (!Full()) AddPart(text, start, length - start);
    }

    TTextLines Finish() {
        if (lineLength_ > 0 && !Full()) EndLine();
        return std::move(result_);
    }

private:
    void AddPart(const QString& text, qsizetype from, qsizetype count) {
        if (count <= 0) return;
        const qsizetype room = maxLineLength_ - line_.size();
        if (room > 0) line_ += QStringView(text).mid(from, std::min(room, count));
        lineLength_ += count;
    }

    void EndLine() {
        if (result_.Lines.size() >= MaxTextFileLines) {
            RaiseReadFault(path_, (path_.isEmpty()
                                       ? QStringLiteral("Слишком много строк (больше %1).")
                                       : QStringLiteral("В файле слишком много строк (больше %1)."))
                                      .arg(MaxTextFileLines));
        }
        if (lineLength_ > line_.size()) result_.WholeLengths[result_.Lines.size()] = lineLength_;
        result_.Lines.append(line_);
        line_.clear();
        lineLength_ = 0;
    }

    const QString& path_;
    qsizetype maxLineLength_;
    qsizetype maxLines_;
    TTextLines result_;
    QString line_;
    qsizetype lineLength_ = 0;
    bool afterCr_ = false;
};

// Writes all bytes; false with errno set when the system refuses some of them.
bool WriteAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<std::size_t>(size));
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

}  // namespace

QString FileErrorReason(int errorCode, const QString& path) {
    switch (errorCode) {
        case ENOENT: {
            const QString folder = ExtractFilePath(path);
            if (!folder.isEmpty() && !QFileInfo(folder).isDir()) {
                return QStringLiteral("Папка ") + Quoted(folder) + QStringLiteral(" не найдена.");
            }
            return QStringLiteral("Файл не найден.");
        }
        case ENOTDIR:
            return QStringLiteral("Часть пути к файлу не является папкой.");
        case EACCES:
        case EPERM:
            return QStringLiteral("Нет прав доступа к файлу или папке.");
        case EROFS:
            return QStringLiteral("Файловая система доступна только для чтения.");
        case ENOSPC:
            return QStringLiteral("Нет свободного места на диске.");
        case EDQUOT:
            return QStringLiteral("Исчерпана дисковая квота.");
        case EFBIG:
            return QStringLiteral("Файл слишком велик: превышен допустимый размер файла.");
        case EISDIR:
            return QStringLiteral("Это папка, а не файл.");
        case ENAMETOOLONG:
            return QStringLiteral("Слишком длинное имя файла или пути.");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("Открыто слишком много файлов.");
        case ETXTBSY:
            return QStringLiteral("Файл занят другой программой.");
        case EIO:
            return QStringLiteral("Ошибка ввода-вывода.");
        default:
            return QStringLiteral("Ошибка ввода-вывода (код ошибки системы %1).").arg(errorCode);
    }
}

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

namespace {

constexpr char Utf8Mark[] = "\xEF\xBB\xBF";

QStringDecoder DecoderOf(TTextEncoding encoding) {
    switch (encoding) {
        case TTextEncoding::Utf8:
            return QStringDecoder(QStringConverter::Utf8);
        case TTextEncoding::Utf16LE:
            return QStringDecoder(QStringConverter::Utf16LE);
        case TTextEncoding::Utf16BE:
            return QStringDecoder(QStringConverter::Utf16BE);
        default:
            return QStringDecoder(CodePage);
    }
}

}  // namespace

TTextEncoding DetectEncoding(QByteArrayView bytes, bool* byteOrderMark) {
    if (byteOrderMark) *byteOrderMark = true;
    if (bytes.startsWith(QByteArrayView(Utf8Mark, 3))) return TTextEncoding::Utf8;
    if (bytes.startsWith(QByteArrayView("\xFF\xFE", 2))) return TTextEncoding::Utf16LE;
    if (bytes.startsWith(QByteArrayView("\xFE\xFF", 2))) return TTextEncoding::Utf16BE;
    if (byteOrderMark) *byteOrderMark = false;
    // Only text beyond ASCII tells the encodings apart.
    bool beyondAscii = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        beyondAscii = true;
        // The shortest form only, no surrogates, nothing beyond U+10FFFF (RFC 3629).
        int count = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            count = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            count = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            count = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return TTextEncoding::Windows1251;
        }
        // A sequence cut short by the end of the text.
        if (i + count >= bytes.size()) return TTextEncoding::Windows1251;
        for (int k = 1; k <= count; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF)) {
                return TTextEncoding::Windows1251;
            }
        }
        i += count + 1;
    }
    return beyondAscii ? TTextEncoding::Utf8 : TTextEncoding::Windows1251;
}

QString EncodingText(TTextEncoding encoding, bool byteOrderMark) {
    QString text;
    switch (encoding) {
        case TTextEncoding::Auto:
            return QStringLiteral("определяется по тексту");
        case TTextEncoding::Utf8:
            text = QStringLiteral("UTF-8");
            break;
        case TTextEncoding::Utf16LE:
            text = QStringLiteral("UTF-16 LE");
            break;
        case TTextEncoding::Utf16BE:
            text = QStringLiteral("UTF-16 BE");
            break;
        case TTextEncoding::Windows1251:
            text = QStringLiteral("Windows-1251");
            break;
    }
    return byteOrderMark ? text + QStringLiteral(" (метка порядка байтов)") : text;
}

QString DecodeText(const QByteArray& bytes, TTextEncoding encoding) {
    if (encoding == TTextEncoding::Auto) encoding = DetectEncoding(bytes);
    QStringDecoder decoder = DecoderOf(encoding);
    return decoder.decode(bytes);
}

QString DecodeWindows1251(const QByteArray& bytes) {
    QStringDecoder decoder(CodePage);
    return decoder.decode(bytes);
}

QByteArray EncodeWindows1251(const QString& text) {
    QStringEncoder encoder(CodePage);
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) return bytes;
    // Encode again character by character so that each one the code page lacks shows as "?".
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype width = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        QStringEncoder single(CodePage);
        const QByteArray one = single.encode(QStringView(text).mid(i, width));
        bytes += (single.hasError() || one.isEmpty()) ? QByteArray("?") : one;
        i += width;
    }
    return bytes;
}

void ForEachLine(QStringView text, const std::function<bool(QStringView)>& visit) {
    const qsizetype length = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (!visit(text.mid(start, i - start))) return;
            if (c == QLatin1Char('\r') && i + 1 < length && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < length) visit(text.mid(start));
}

TRegularFilesOnly::TRegularFilesOnly() {
    ++RegularFilesOnly;
}

TRegularFilesOnly::~TRegularFilesOnly() {
    --RegularFilesOnly;
}

namespace {

// Reads the lines of an open file or stream to its end, or to maxLines lines, in the encoding
// given; path names it in a fault (empty: the standard input). Auto decides on the whole text:
// its bytes are kept until the end, under the same limit on their size.
TTextLines ReadLines(int fd, const QString& path, qsizetype maxLineLength, qsizetype maxLines,
                     TTextEncoding encoding) {
    const bool detect = encoding == TTextEncoding::Auto;
    QByteArray whole;
    QStringDecoder decoder = DecoderOf(encoding);
    TLineCollector lines(path, maxLineLength, maxLines);
    QByteArray chunk(ReadChunkSize, Qt::Uninitialized);
    qint64 total = 0;
    // A pipe hands over what it holds at the moment of each read: only an empty read is its end.
    while (detect || !lines.Full()) {
        if (ReadingInterrupted.load()) RaiseReadFault(path, InterruptedText);
        const ssize_t count = ::read(fd, chunk.data(), static_cast<std::size_t>(chunk.size()));
        if (count < 0) {
            if (errno == EINTR) continue;
            RaiseReadFault(path, FileErrorReason(errno, path));
        }
        if (count == 0) break;
        total += count;
        // The file may have grown since it was measured; a pipe is measured only here.
        if (total > MaxTextFileSize) RaiseReadFault(path, TooLargeText(path));
        if (detect) {
            whole.append(chunk.constData(), count);
            continue;
        }
        lines.Add(decoder.decode(QByteArrayView(chunk.constData(), count)));
    }
    bool byteOrderMark = false;
    if (detect) {
        encoding = DetectEncoding(whole, &byteOrderMark);
        QStringDecoder found = DecoderOf(encoding);
        for (qsizetype at = 0; at < whole.size() && !lines.Full(); at += ReadChunkSize) {
            lines.Add(found.decode(QByteArrayView(whole).sliced(
                at, std::min<qsizetype>(ReadChunkSize, whole.size() - at))));
        }
    }
    TTextLines read = lines.Finish();
    read.Encoding = encoding;
    read.ByteOrderMark = byteOrderMark;
    return read;
}

}  // namespace

namespace {

// Opens the file for reading as the readings here take it: a device or (while regular files only
// are read) anything that is not a regular file is refused, and so is a file beyond the size
// limit; a fault names the path and the reason.
int OpenForReading(const QString& path) {
    const QByteArray name = SystemPath(path);
    const bool regularOnly = RegularFilesOnly > 0;
    struct stat status {};
    // A device is not even opened (opening some has effects of its own); a pipe put in the
    // file's place meanwhile is opened without waiting for a writer and found out below.
    if (regularOnly && ::stat(name.constData(), &status) == 0 && !S_ISREG(status.st_mode) &&
        !S_ISDIR(status.st_mode)) {
        RaiseReadFault(path, NotARegularFileText(status.st_mode));
    }
    // Opening a named pipe waits for its writer; a signal ends the wait.
    int fd = -1;
    do {
        if (ReadingInterrupted.load()) RaiseReadFault(path, InterruptedText);
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    } while (fd < 0 && errno == EINTR);
    TDescriptor file(fd);
    if (file.Get() < 0) RaiseReadFault(path, FileErrorReason(errno, path));
    if (::fstat(file.Get(), &status) != 0) RaiseReadFault(path, FileErrorReason(errno, path));
    if (S_ISDIR(status.st_mode)) RaiseReadFault(path, FileErrorReason(EISDIR, path));
    if (regularOnly && !S_ISREG(status.st_mode)) {
        RaiseReadFault(path, NotARegularFileText(status.st_mode));
    }
    if (status.st_size > MaxTextFileSize) RaiseReadFault(path, TooLargeText(path));
    fd = file.Get();
    file.Release();
    return fd;
}

}  // namespace

TTextLines ReadTextLines(const QString& path, qsizetype maxLineLength, qsizetype maxLines,
                         TTextEncoding encoding) {
    const TDescriptor file(OpenForReading(path));
    return ReadLines(file.Get(), path, maxLineLength, maxLines, encoding);
}

QByteArray ReadFileBytes(const QString& path) {
    const TDescriptor file(OpenForReading(path));
    QByteArray bytes;
    QByteArray chunk(ReadChunkSize, Qt::Uninitialized);
    for (;;) {
        if (ReadingInterrupted.load()) RaiseReadFault(path, InterruptedText);
        const ssize_t count = ::read(file.Get(), chunk.data(), static_cast<std::size_t>(chunk.size()));
        if (count < 0) {
            if (errno == EINTR) continue;
            RaiseReadFault(path, FileErrorReason(errno, path));
        }
        if (count == 0) break;
        // The file may have grown since it was measured; a pipe is measured only here.
        if (bytes.size() + count > MaxTextFileSize) RaiseReadFault(path, TooLargeText(path));
        bytes.append(chunk.constData(), count);
    }
    return bytes;
}

TTextLines ReadStandardInputLines(qsizetype maxLineLength, TTextEncoding encoding) {
    return ReadLines(STDIN_FILENO, QString(), maxLineLength, -1, encoding);
}

void InterruptReading() {
    ReadingInterrupted.store(true);
}

QString DecodeSystemName(const QByteArray& name) {
    const QString decoded = QFile::decodeName(name);
    if (SystemPath(decoded) == name) return decoded;
    // Byte by byte: runs of valid UTF-8 as text, every other byte as its stand-in.
    QString text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype i = 0;
    while (i < name.size()) {
        const auto lead = static_cast<unsigned char>(name[i]);
        const qsizetype width = lead < 0x80    ? 1
                                : lead >= 0xF0 ? 4
                                : lead >= 0xE0 ? 3
                                : lead >= 0xC0 ? 2
                                               : 0;
        if (width > 0 && i + width <= name.size()) {
            const QByteArray piece = name.mid(i, width);
            const QString one = decoder.decode(piece);
            if (!decoder.hasError() && one.toUtf8() == piece &&
                !one.contains(QChar::ReplacementCharacter)) {
                text += one;
                i += width;
                continue;
            }
            decoder.resetState();
        }
        text += QChar(static_cast<char16_t>(RawByteBase + lead));
        ++i;
    }
    return text;
}

QString ShownName(const QString& path) {
    QString shown = path;
    for (QChar& c : shown) {
        if (c.unicode() >= RawByteBase + 0x80 && c.unicode() <= RawByteBase + 0xFF) {
            c = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

QStringList ReadTextLines(const QString& path) {
    return ReadTextLines(path, MaxTextFileSize).Lines;
}

void WriteBinaryFile(const QString& path, const QByteArray& bytes) {
    // Through a link the file it names is replaced, not the link.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    const QByteArray name = SystemPath(target);
    struct stat old {};
    const bool existed = ::stat(name.constData(), &old) == 0;
    if (existed && S_ISDIR(old.st_mode))
        RaiseWriteFault(path, FileErrorReason(EISDIR, path), false);

    // The new text goes to a temporary file beside the old one; only a complete file replaces it.
    QByteArray temporary = name + ".tablix-XXXXXX";
    TDescriptor file(::mkstemp(temporary.data()));
    if (file.Get() < 0) RaiseWriteFault(path, FileErrorReason(errno, path), existed);
    const auto fail = [&](int error) {
        file.Close();
        ::unlink(temporary.constData());
        RaiseWriteFault(path, FileErrorReason(error, path), existed);
    };
    // The permissions the file had, or those of a new file.
    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(file.Get(), mode) != 0) fail(errno);
    if (!WriteAll(file.Get(), bytes.constData(), bytes.size())) fail(errno);
    if (::fsync(file.Get()) != 0 && errno != EINVAL) fail(errno);
    if (file.Close() != 0) fail(errno);
    if (::rename(temporary.constData(), name.constData()) != 0) fail(errno);
}

namespace {

QString JoinedLines(const QStringList& lines) {
    QString text;
    qsizetype total = 0;
    for (const QString& line : lines) total += line.size() + 2;
    text.reserve(total);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return text;
}

}  // namespace

void WriteTextLines(const QString& path, const QStringList& lines) {
    WriteBinaryFile(path, EncodeWindows1251(JoinedLines(lines)));
}

void WriteUtf8TextLines(const QString& path, const QStringList& lines) {
    WriteBinaryFile(path, JoinedLines(lines).toUtf8());
}

bool FileExists(const QString& path) {
    const QFileInfo info(path);
    return !path.isEmpty() && info.exists() && !info.isDir();
}

QString ExtractFileName(const QString& path) {
    return path.mid(NameStart(path));
}

QString ExtractFilePath(const QString& path) {
    return path.left(NameStart(path));
}

QString ExtractFileExt(const QString& path) {
    const qsizetype start = NameStart(path);
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < start) return QString();
    return path.mid(dot);
}

QString ApplicationFolder() {
    if (QCoreApplication::instance() == nullptr) return QString();
    return QCoreApplication::applicationDirPath();
}

}  // namespace Platform
