#include "engine/AproxStatistics01.h"

#include <QLabel>
#include <QString>
#include <cmath>
#include <utility>
#include <vector>

#include "common/NumberText.h"
#include "engine/AprroxCentr01.h"
#include "engine/Fourier01.h"
#include "engine/LeastSquares01.h"
#include "journal/Report01.h"
#include "platform/ErrorReport.h"
#include "workspace/MainData.h"

namespace AproxStatistics01 {

namespace {

using Common::TPointXY;

// False when the last computation had no area under the table to divide by.
bool RelativErrorKnown = true;

// Every stored value goes through the rounding check: a value beyond the double range ends
// the command as a floating-point fault instead of being stored.
using Platform::StoreDouble;

// The magnitude of the trapezoid of the two heights over the width, in extended precision.
long double Trapezoid(long double height1, long double height2, long double width) {
    return std::fabs((height1 + height2) * width / 2);
}

const QString UndefinedLineText =
    QStringLiteral("не определена, так как площадь под исходной табл.функцией равна 0");
// The text on the page is short: the journal line says why.
const QString UndefinedShortText = QStringLiteral("не определена");

}  // namespace

void CalcStatistics(std::int16_t methodKind, std::int16_t funcType) {
    // The statistics always describe the last successful run.
    if (methodKind != MainData::LastMethodKind || funcType != MainData::LastFuncType) return;

    const std::vector<TPointXY>& table = MainData::TabFun;
    const std::size_t count = table.size();
    // Everything is formed aside and stored only when all of it is known, so that a fault on
    // the way leaves the statistics of the previous run whole.
    std::vector<TPointXY> aproxFun(count);
    std::vector<TPointXY> errorFun(count);
    MainData::TAproxStat stat;
    double tabSum = 0.0;
    double errorSum = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = table[i].X;
        const double y = table[i].Y;
        const double f = StoreDouble(CalcAproxValue(methodKind, funcType, x));
        const double e = StoreDouble(static_cast<long double>(y) - f);
        aproxFun[i] = {x, f};
        errorFun[i] = {x, e};
        if (e < stat.MinAbsError) stat.MinAbsError = e;
        if (e > stat.MaxAbsError) stat.MaxAbsError = e;
        if (i >= 1) {
            const long double width = static_cast<long double>(x) - errorFun[i - 1].X;
            tabSum = StoreDouble(tabSum + Trapezoid(y, table[i - 1].Y, width));
            errorSum = StoreDouble(errorSum + Trapezoid(e, errorFun[i - 1].Y, width));
        }
    }
    stat.TabFunArea = tabSum;
    stat.ErrorArea = errorSum;
    // Four steps per point; the count is wide enough for the largest table.
    stat.AproxArea = CalcSeriesArea(static_cast<std::uint32_t>(4 * count), methodKind, funcType);
    const bool known = stat.TabFunArea != 0.0;
    if (known) stat.RelativError = StoreDouble(100.0L * stat.ErrorArea / stat.TabFunArea);

    MainData::AproxFun = std::move(aproxFun);
    MainData::ErrorFun = std::move(errorFun);
    MainData::AproxStat = stat;
    RelativErrorKnown = known;
    ReportStatistics();
}

double CalcAproxValue(std::int16_t methodKind, std::int16_t funcType, double x) {
    if (methodKind == 1) return LeastSquares01::CalcPolinom(funcType, MainData::PowerCoeffs, x);
    if (methodKind == 2 && funcType == 101) return Fourier01::CalcFourierFuncAB(x);
    return 0.0;
}

double CalcSeriesArea(std::uint32_t stepCount, std::int16_t methodKind, std::int16_t funcType) {
    if (MainData::LastMethodKind <= 0 || MainData::LastFuncType <= 0) return 0.0;
    const std::vector<TPointXY>& table = MainData::TabFun;
    if (stepCount == 0 || table.empty()) return 0.0;

    // From the last X towards the first: the step is negative for an ascending table.
    const double first = table.front().X;
    const double last = table.back().X;
    const double step = StoreDouble((static_cast<long double>(first) - last) / stepCount);
    double previous = StoreDouble(CalcAproxValue(methodKind, funcType, last));
    double area = 0.0;
    for (std::uint32_t i = 1; i <= stepCount; ++i) {
        const double node = StoreDouble(last + static_cast<long double>(i) * step);
        const double value = StoreDouble(CalcAproxValue(methodKind, funcType, node));
        area = StoreDouble(area + Trapezoid(value, previous, step));
        previous = value;
    }
    return area;
}

void ReportStatistics() {
    using Common::NumberToText;
    const MainData::TAproxStat& stat = MainData::AproxStat;
    const QString relative =
        RelativErrorKnown ? NumberToText(stat.RelativError) : UndefinedLineText;

    Report01::AddResultLine(QStringLiteral("СТАТИСТИКА:"));
    Report01::AddResultLine(QStringLiteral(" 1. Максимум абсолютной ошибки аппроксимации: ") +
                            NumberToText(stat.MaxAbsError));
    Report01::AddResultLine(QStringLiteral(" 2. Минимум  абсолютной ошибки аппроксимации: ") +
                            NumberToText(stat.MinAbsError));
    Report01::AddNoticeLine(
        QStringLiteral(" 3.1. Абсолютная площадь под исходной табл.функцией: ") +
        NumberToText(stat.TabFunArea));
    Report01::AddNoticeLine(
        QStringLiteral(" 3.2  Абсолютная площадь под аппроксимирующим рядом: ") +
        NumberToText(stat.AproxArea));
    Report01::AddNoticeLine(QStringLiteral(" 3.3. Абсолютная площадь под функцией ошибок: ") +
                            NumberToText(stat.ErrorArea));
    Report01::AddResultLine(QStringLiteral(" 4. Относительная (по площади) ошибка в процентах: ") +
                            relative);
    Report01::AddResultLine(QStringLiteral("ПРИМЕЧАНИЕ:"));
    Report01::AddResultLine(QStringLiteral(
        " Чем больше расходятся значения  п.п. 3.1 и 3.2, тем менее пригоден использованный вид "
        "ряда."));
    Report01::AddResultLine(QStringLiteral("ВЫВОДЫ:"));
    Report01::AddResultLine(QStringLiteral(" [ Текст, вводимый Вами с клавиатуры ... ]"));

    if (QLabel* text = AprroxCentr01::RelativErrorText()) {
        text->setText(QStringLiteral("  ") +
                      (RelativErrorKnown ? NumberToText(stat.RelativError) : UndefinedShortText));
    }
}

bool RelativErrorDefined() {
    return RelativErrorKnown;
}

}  // namespace AproxStatistics01
