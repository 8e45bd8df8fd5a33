#include "common/Texts.h"

namespace Common {

QString TrimText(const QString& text) {
    return TrimView(text).toString();
}

QStringView TrimView(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32) ++first;
    while (last > first && text[last - 1].unicode() <= 32) --last;
    return text.mid(first, last - first);
}

QString QuotedText(const QString& text) {
    if (text.size() <= MaxQuotedTextLength) return text;
    return text.left(MaxQuotedTextLength) + QStringLiteral("...");
}

}  // namespace Common
