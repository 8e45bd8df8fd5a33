/*
 * Raises computation faults as EFault, with StoreDouble testing a value once it is narrowed to
 * double.
 */
#include "common/Faults.h"

#include <cmath>

namespace Common {

EFault::EFault(const QString& message) : message_(message), utf8_(message.toUtf8()) {}

void RaiseFault(const QString& message) {
    throw EFault(message);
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
        // NaN is not finite either, so it is told apart first; what remains is an infinity.
        if (std::isnan(value)) RaiseInvalidOperation();
        RaiseOverflow();
    }
    return result;
}

}  // namespace Common
