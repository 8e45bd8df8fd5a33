#pragma once
// Shared text helpers.

#include <QString>

namespace Common {

// The text without the blanks and control characters (codes 0 to 32) at both ends.
QString TrimText(const QString& text);

}  // namespace Common
