/*
 * Flattens journal lines into plain strings, one per row.
 */
#include "common/JournalLines.h"

namespace Common {

QStringList TextLines(const QString& text) {
    QString lines = text;
    // Pairs go first: replacing a lone CR earlier would turn each CR LF into two breaks.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines.split(QLatin1Char('\n'));
}

QStringList JournalTexts(const TJournalLines& lines) {
    QStringList texts;
    for (const TJournalLine& line : lines) {
        if (line.Kind == TJournalLineKind::Head) texts.append(QStringLiteral(" "));
        texts.append(TextLines(line.Text));
    }
    return texts;
}

}  // namespace Common
