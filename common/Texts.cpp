/*
 * Trims and shortens text and makes its invisible characters readable. TrimText copies what
 * TrimView finds, while QuotedText cuts through ShortenedText before it escapes, so the limit
 * counts source characters and the escaped result can be longer.
 */
#include "common/Texts.h"

namespace Common {

QString TrimText(const QString& text) {
    return TrimView(text).toString();
}

// The result points into the caller's characters, which must outlive it. For a text of blanks
// alone the first loop runs to the end and the view is empty.
QStringView TrimView(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) ++first;
    while (last > first && text[last - 1].unicode() <= 32) --last;
    return text.mid(first, last - first);
}

QString ShortenedText(const QString& text) {
    // A text of exactly the limit stays whole; a longer one comes back as 253 UTF-16 units, dots
    // included.
    if (text.size() <= MaxQuotedTextLength) return text;
    return text.left(MaxQuotedTextLength) + QStringLiteral("...");
}

QString QuotedText(const QString& text) {
    const QString shortened = ShortenedText(text);
    QString shown;
    shown.reserve(shortened.size());
    for (qsizetype i = 0; i < shortened.size(); ++i) {
        const QChar c = shortened[i];
        if (c.isHighSurrogate() && i + 1 < shortened.size() && shortened[i + 1].isLowSurrogate()) {
            shown += c;
            shown += shortened[++i];
            continue;
        }
        // A character that shows as nothing (or breaks the line) is shown by its code.
        switch (c.category()) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Other_NotAssigned:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                if (c == QLatin1Char('\t')) {
                    shown += QStringLiteral("\\t");
                } else if (c == QLatin1Char('\r')) {
                    shown += QStringLiteral("\\r");
                } else if (c == QLatin1Char('\n')) {
                    shown += QStringLiteral("\\n");
                } else if (c.unicode() < 0x100) {
                    shown += QStringLiteral("\\x") +
                             QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
                } else {
                    shown += QStringLiteral("\\u") +
                             QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
                }
                break;
            default:
                shown += c;
        }
    }
    return shown;
}

}  // namespace Common
