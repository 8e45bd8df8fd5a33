#include "platform/TextFiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/ErrorReport.h"

namespace Platform {

namespace {

const char* const CodePage = "windows-1251";

QString Quoted(const QString& path) {
    return QStringLiteral("\"") + path + QStringLiteral("\"");
}

QString ReasonText(QFileDevice::FileError error, const QString& path) {
    switch (error) {
        case QFileDevice::PermissionsError:
            return QStringLiteral("Нет доступа к файлу.");
        case QFileDevice::ResourceError:
            return QStringLiteral("Недостаточно места на диске или других ресурсов системы.");
        case QFileDevice::OpenError:
            if (QFileInfo(path).isDir()) return QStringLiteral("Это папка, а не файл.");
            if (!QFileInfo::exists(path)) return QStringLiteral("Файл или папка не найдены.");
            return QStringLiteral("Файл не удалось открыть.");
        default:
            return QStringLiteral("Ошибка ввода-вывода.");
    }
}

[[noreturn]] void RaiseReadFault(const QString& path, const QString& reason) {
    RaiseFault(QStringLiteral("Не удалось прочитать файл ") + Quoted(path) +
               QStringLiteral(".\r\n") + reason);
}

[[noreturn]] void RaiseWriteFault(const QString& path, const QString& reason) {
    RaiseFault(QStringLiteral("Не удалось записать файл ") + Quoted(path) +
               QStringLiteral(".\r\n") + reason +
               QStringLiteral("\r\nПрежнее содержимое файла не изменено."));
}

bool IsSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// The number of lines SplitLines makes of the text of these bytes.
qsizetype LineCount(const QByteArray& bytes) {
    qsizetype lines = 0;
    const qsizetype length = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            ++lines;
            if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n') ++i;
            start = i + 1;
        }
    }
    return start < length ? lines + 1 : lines;
}

qsizetype NameStart(const QString& path) {
    for (qsizetype i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return i;
    }
    return 0;
}

}  // namespace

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

QStringList SplitLines(const QString& text) {
    QStringList lines;
    const qsizetype length = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < length && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < length) lines.append(text.mid(start));
    return lines;
}

QStringList ReadTextLines(const QString& path) {
    QFile file(path);
    if (QFileInfo(path).isDir()) RaiseReadFault(path, QStringLiteral("Это папка, а не файл."));
    if (!file.open(QIODevice::ReadOnly)) RaiseReadFault(path, ReasonText(file.error(), path));
    if (file.size() > MaxTextFileSize) {
        RaiseReadFault(path, QStringLiteral("Файл слишком велик (больше %1 МБ).")
                                 .arg(MaxTextFileSize / (1024 * 1024)));
    }
    QByteArray bytes;
    bytes.reserve(file.size());
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(1 << 20);
        if (chunk.isEmpty() && file.error() != QFileDevice::NoError) {
            RaiseReadFault(path, ReasonText(file.error(), path));
        }
        if (chunk.isEmpty()) break;
        bytes += chunk;
        if (bytes.size() > MaxTextFileSize) {
            RaiseReadFault(path, QStringLiteral("Файл слишком велик (больше %1 МБ).")
                                     .arg(MaxTextFileSize / (1024 * 1024)));
        }
    }
    if (LineCount(bytes) > MaxTextFileLines) {
        RaiseReadFault(
            path, QStringLiteral("В файле слишком много строк (больше %1).").arg(MaxTextFileLines));
    }
    return SplitLines(DecodeWindows1251(bytes));
}

void WriteBinaryFile(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) RaiseWriteFault(path, QStringLiteral("Это папка, а не файл."));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) RaiseWriteFault(path, ReasonText(file.error(), path));
    if (file.write(bytes) != bytes.size()) {
        const QFileDevice::FileError error = file.error();
        file.cancelWriting();
        RaiseWriteFault(path, ReasonText(error, path));
    }
    if (!file.commit()) RaiseWriteFault(path, ReasonText(file.error(), path));
}

void WriteTextLines(const QString& path, const QStringList& lines) {
    QString text;
    qsizetype total = 0;
    for (const QString& line : lines) total += line.size() + 2;
    text.reserve(total);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    WriteBinaryFile(path, EncodeWindows1251(text));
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
