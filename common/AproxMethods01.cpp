/*
 * Keeps one table of the methods and looks it up both ways: from a method to its row and numbers,
 * and from a stored pair of numbers or a list position back to a method. Lookups by method use the
 * enum value as the index, so the rows must stand in the order of TMethod.
 */
#include "common/AproxMethods01.h"

namespace AproxMethods01 {

// Built on the first call and shared afterwards, so callers may keep references to its rows.
const std::array<TMethodRow, MethodCount>& Catalogue() {
    // The letter after "от" in the list texts is the Cyrillic Ha; every X in the term forms, in
    // the Fourier text and in the legend names is the Latin X.
    static const std::array<TMethodRow, MethodCount> Rows = {{
        {TMethod::PowerX, "x",
         QStringLiteral("Метод наименьших квадратов для степенного ряда от Х"),
         QStringLiteral(" Un = An * ( X ^ n )"), QStringLiteral("МНК, X"), 1},
        {TMethod::PowerInverse, "1/x",
         QStringLiteral("Метод наименьших квадратов для степенного ряда от (1 / Х )"),
         QStringLiteral(" Un = An * (( 1 / X ) ^ n )"), QStringLiteral("МНК, 1/X"), 2},
        {TMethod::PowerExp, "exp",
         QStringLiteral("Метод наименьших квадратов для степенного ряда от Exp ( Х )"),
         QStringLiteral(" Un = An * Exp ( n * X )"), QStringLiteral("МНК, Exp(X)"), 3},
        {TMethod::PowerLn, "ln",
         QStringLiteral("Метод наименьших квадратов для степенного ряда от Ln ( Х )"),
         QStringLiteral(" Un = An * ( Ln ( X ) ^ n )"), QStringLiteral("МНК, Ln(X)"), 4},
        {TMethod::Fourier, "fourier",
         QStringLiteral("Разложение в ряд Фурье по Sin и Cos на интервале Period = X кон - X нач."),
         QStringLiteral(" Un =  An * Sin ( n * ( 2 * Pi / Period ) * X ) + Bn * Cos ( n * ( 2 "
                        "* Pi / Period ) * X )"),
         QStringLiteral("Фурье"), 101},
    }};
    return Rows;
}

const TMethodRow& RowOf(TMethod method) {
    return Catalogue()[static_cast<std::size_t>(method)];
}

bool IsLeastSquares(TMethod method) {
    return method != TMethod::Fourier;
}

std::int16_t KindOf(TMethod method) {
    return IsLeastSquares(method) ? 1 : 2;
}

std::int16_t FuncTypeOf(TMethod method) {
    return RowOf(method).FuncType;
}

// Both numbers must match one row: (1, 3) gives PowerExp, but (2, 3) gives none, because the only
// row of kind 2 holds 101.
std::optional<TMethod> MethodOf(std::int16_t kind, std::int16_t funcType) {
    for (const TMethodRow& row : Catalogue()) {
        if (KindOf(row.Method) == kind && row.FuncType == funcType) return row.Method;
    }
    return std::nullopt;
}

std::optional<TMethod> MethodAt(int row) {
    // Checked before the cast, since RowOf indexes the table without a bounds check.
    if (row < 0 || row >= static_cast<int>(MethodCount)) return std::nullopt;
    return static_cast<TMethod>(row);
}

}  // namespace AproxMethods01
