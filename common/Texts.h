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
QString QuotedText(const QString& text);

}  // namespace Common
