#pragma once
// Shared text helpers.

#include <QString>
#include <QStringView>

namespace Common {

// The text without the blanks and control characters (codes 0 to 32) at both ends.
QString TrimText(const QString& text);
// The same, as a view into the text.
QStringView TrimView(QStringView text);

// Texts from files are quoted in journal lines and grid cells up to this length: a line of
// megabytes would take the journal and the grid minutes to lay out.
inline constexpr int MaxQuotedTextLength = 250;
// The text itself, or its first MaxQuotedTextLength characters followed by "...".
QString ShortenedText(const QString& text);
// A text quoted in a journal line: shortened so, and with every character that would show as
// nothing or break the line (control and format characters, line and paragraph separators)
// written as its code: \t, \r and \n, others \x00 or \x98 below U+0100 and \u200B above.
QString QuotedText(const QString& text);

}  // namespace Common
