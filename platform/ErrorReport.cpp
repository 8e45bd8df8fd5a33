#include "platform/ErrorReport.h"

#include <cmath>

#include "platform/Dialogs.h"

namespace Platform {

EPlatformFault::EPlatformFault(const QString& message)
    : message_(message), utf8_(message.toUtf8()) {}

void RaiseFault(const QString& message) {
    throw EPlatformFault(message);
}

void RaiseOverflow() {
    RaiseFault(QStringLiteral("Переполнение при вычислениях с плавающей точкой."));
}

void RaiseInvalidOperation() {
    RaiseFault(QStringLiteral("Недопустимая операция при вычислениях с плавающей точкой."));
}

double StoreDouble(long double value) {
    const double result = static_cast<double>(value);
    if (!std::isfinite(result)) {
        if (std::isnan(value)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return result;
}

void ShowErrorReport(const QString& message) {
    ShowError(message);
}

}  // namespace Platform
