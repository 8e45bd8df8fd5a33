#pragma once
// Single-byte Windows-1251 text files read and written as lines, and the file-name helpers.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <map>

namespace Platform {

// Files larger than this, or with more lines, are refused as soon as the reading finds out: no
// table or import file comes near either, and a stray huge file must not exhaust the memory
// (every line costs far more in memory than its bytes on disk).
inline constexpr qint64 MaxTextFileSize = 64LL * 1024 * 1024;
inline constexpr qsizetype MaxTextFileLines = 2'000'000;

QString DecodeWindows1251(const QByteArray& bytes);
// Characters that Windows-1251 cannot hold become "?".
QByteArray EncodeWindows1251(const QString& text);

// Hands the lines of the text to visit one by one, without a list of them, until visit returns
// false. Lines end at CR LF, a lone LF or a lone CR; a break at the very end adds no empty line.
void ForEachLine(QStringView text, const std::function<bool(QStringView)>& visit);

// The encodings a text file is read in. Auto: a byte-order mark names UTF-8 or UTF-16;
// without one, text that is valid UTF-8 and holds bytes beyond ASCII is UTF-8, any other text
// Windows-1251.
enum class TTextEncoding { Auto, Windows1251, Utf8, Utf16LE, Utf16BE };

// The encoding of the bytes as Auto finds it (never Auto); byteOrderMark, when given, tells
// whether a mark said so.
TTextEncoding DetectEncoding(QByteArrayView bytes, bool* byteOrderMark = nullptr);
// The encoding's name for the user: "UTF-8", "UTF-16 LE", "Windows-1251"; with a mark,
// " (метка порядка байтов)" follows.
QString EncodingText(TTextEncoding encoding, bool byteOrderMark = false);
// The text of bytes in the encoding (Auto: the one found); a byte-order mark is no part of it.
QString DecodeText(const QByteArray& bytes, TTextEncoding encoding);

// The lines of a file read with a limit on the length of a line.
struct TTextLines {
    QStringList Lines;
    // A line longer than the limit keeps only its first characters; its whole length is kept
    // here, by its index.
    std::map<qsizetype, qsizetype> WholeLengths;
    // The encoding the file was read in, and whether a byte-order mark made Auto take it.
    TTextEncoding Encoding = TTextEncoding::Windows1251;
    bool ByteOrderMark = false;
};

// While an object of this kind lives, the reading of text files on this thread refuses
// anything that is not a regular file (a named pipe, a device, a socket), found out without
// waiting on it: the window must never block on a file, and a pipe opened for reading waits for
// its writer. Without one (the command line's reading) a pipe is read as any file is.
class TRegularFilesOnly {
public:
    TRegularFilesOnly();
    TRegularFilesOnly(const TRegularFilesOnly&) = delete;
    TRegularFilesOnly& operator=(const TRegularFilesOnly&) = delete;
    ~TRegularFilesOnly();
};

// Reads a Windows-1251 file as lines. A file that cannot be read raises EPlatformFault, whose
// message names the path and the system's reason.
QStringList ReadTextLines(const QString& path);
// The same, keeping at most maxLineLength characters of every line: a line of megabytes then
// costs no more memory than the limit. With maxLines (not negative), the reading stops after
// that many lines. The file is read in the encoding given; Auto reads the whole file before it
// decides (a byte-order mark is never part of the first line, whatever the encoding).
TTextLines ReadTextLines(const QString& path, qsizetype maxLineLength, qsizetype maxLines = -1,
                         TTextEncoding encoding = TTextEncoding::Windows1251);

// The bytes of a file, under the same checks and limit on its size as ReadTextLines.
QByteArray ReadFileBytes(const QString& path);

// The standard input read to its end as ReadTextLines reads a file, under the same limits on
// its size and its lines, found out while reading: a pipe's writer may pause, and its end comes
// only when it closes.
TTextLines ReadStandardInputLines(qsizetype maxLineLength,
                                  TTextEncoding encoding = TTextEncoding::Windows1251);

// Ends the reading under way, and every later one, with a fault saying that it was
// interrupted: a pipe that waits for its writer, or one that pauses. Safe in a signal handler.
void InterruptReading();

// A file name as the system gave it, held as text: what is not UTF-8 is kept byte for byte (as
// stand-ins that the reading and writing here turn back into the same bytes), so such a file
// can still be opened.
QString DecodeSystemName(const QByteArray& name);
// The name for the user: each byte that is no UTF-8 shows as the replacement character.
QString ShownName(const QString& path);

// Writes the lines, each followed by CR LF, in Windows-1251. The new text goes to a temporary
// file that replaces the old one only once it is complete; on failure the old file stays as it
// was and EPlatformFault is raised, whose message names the path and the system's reason.
void WriteTextLines(const QString& path, const QStringList& lines);
// The same in UTF-8 (without a byte-order mark), for files read by other programs.
void WriteUtf8TextLines(const QString& path, const QStringList& lines);
// The same for raw bytes (pictures).
void WriteBinaryFile(const QString& path, const QByteArray& bytes);

// The system's reason (an errno value) why a file could not be read or written, in words for
// the user; the path tells a missing folder from a missing file.
QString FileErrorReason(int errorCode, const QString& path);

// A write beyond the process's file-size limit then fails with "file too large" like any other
// refused write, instead of ending the program. Called once at start-up.
void IgnoreFileSizeSignal();

bool FileExists(const QString& path);  // an existing file, not a folder

// Path parts. Both "/" and "\" separate folders.
QString ExtractFileName(const QString& path);  // the part after the last separator
QString ExtractFilePath(const QString& path);  // the folder part, separator included
QString ExtractFileExt(const QString& path);   // from the last dot of the name, dot included

// The folder of the running program.
QString ApplicationFolder();

}  // namespace Platform
