#pragma once
// Shared text helpers.

#include <QString>
#include <QStringView>

namespace Common {

// The text without the blanks and control characters (codes 0 to 32) at both ends.
QString TrimText(const QString& text);
// The same, as a view into the text.
QStringView TrimView(QStringView text);

}  // namespace Common
