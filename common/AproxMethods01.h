#pragma once
// The five approximation methods: the least-squares power series in X, 1/X, Exp(X) and Ln(X),
// and the Fourier sine/cosine series, each with every name the program gives it. The workspace
// keeps a method as the pair of numbers of its row (the method kind and the function type); the
// window converts them where it reads and writes the workspace.

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace AproxMethods01 {

// In the order of the method list.
enum class TMethod : std::uint8_t { PowerX, PowerInverse, PowerExp, PowerLn, Fourier };

struct TMethodRow {
    TMethod Method;
    // The name after --run and --explore.
    const char* BatchName;
    // The text of the method list.
    QString ListText;
    // The form of the term Un.
    QString TermForm;
    // How a figure's legend names the series before its index: "МНК, X", "Фурье".
    QString LegendName;
    // The function type the workspace keeps: 1 X, 2 1/X, 3 Exp(X), 4 Ln(X), 101 Fourier.
    std::int16_t FuncType;
};

inline constexpr std::size_t MethodCount = 5;

// One row per method, in the order of the method list.
const std::array<TMethodRow, MethodCount>& Catalogue();
const TMethodRow& RowOf(TMethod method);

bool IsLeastSquares(TMethod method);
// The method kind the workspace keeps: 1 least squares, 2 Fourier series.
std::int16_t KindOf(TMethod method);
// The function type of the method, as the least-squares basis takes it (101 for Fourier).
std::int16_t FuncTypeOf(TMethod method);
// The method of the workspace's kind and function type; none for any other pair.
std::optional<TMethod> MethodOf(std::int16_t kind, std::int16_t funcType);
// The method of a row of the method list; none for a row out of range.
std::optional<TMethod> MethodAt(int row);

}  // namespace AproxMethods01
