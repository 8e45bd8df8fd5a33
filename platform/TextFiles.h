#pragma once
// Single-byte Windows-1251 text files read and written as lines, and the file-name helpers.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Platform {

// Files larger than this, or with more lines, are refused before their lines are formed: no
// table or import file comes near either, and a stray huge file must not exhaust the memory
// (every line costs far more in memory than its bytes on disk).
inline constexpr qint64 MaxTextFileSize = 64LL * 1024 * 1024;
inline constexpr qsizetype MaxTextFileLines = 2'000'000;

QString DecodeWindows1251(const QByteArray& bytes);
// Characters that Windows-1251 cannot hold become "?".
QByteArray EncodeWindows1251(const QString& text);

// Splits at CR LF, a lone LF or a lone CR; a break at the very end adds no empty line.
QStringList SplitLines(const QString& text);

// Reads a Windows-1251 file as lines. A file that cannot be read raises EPlatformFault.
QStringList ReadTextLines(const QString& path);

// Writes the lines, each followed by CR LF, in Windows-1251. The new text goes to a temporary
// file that replaces the old one only once it is complete; on failure the old file stays as it
// was and EPlatformFault is raised.
void WriteTextLines(const QString& path, const QStringList& lines);
// The same for raw bytes (pictures).
void WriteBinaryFile(const QString& path, const QByteArray& bytes);

bool FileExists(const QString& path);  // an existing file, not a folder

// Path parts. Both "/" and "\" separate folders.
QString ExtractFileName(const QString& path);  // the part after the last separator
QString ExtractFilePath(const QString& path);  // the folder part, separator included
QString ExtractFileExt(const QString& path);   // from the last dot of the name, dot included

// The folder of the running program.
QString ApplicationFolder();

}  // namespace Platform
