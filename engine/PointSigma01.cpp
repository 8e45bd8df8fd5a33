/*
 * Screens the measurement uncertainties of points for a weighted least-squares run and turns them
 * into weights. FaultOf is the shared test of one sigma: CheckSigmas stops at the first point that
 * fails it, RefusalText words that failure for the user, and WeightsOf weighs the points that pass
 * it. The last two functions supply statistics for judging the fit, a chi-squared tail and a
 * normal quantile.
 */
#include "engine/PointSigma01.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>
#include <exception>
#include <new>

#include "common/NumberText.h"

namespace PointSigma01 {

namespace {

double WeightOf(double sigma) {
    return 1.0 / (sigma * sigma);
}

}  // namespace

TSigmaFault FaultOf(const std::optional<double>& sigma) {
    if (!sigma) return TSigmaFault::Missing;
    // A NaN compares false with 0, so it would slip past the sign test below and end up reported
    // as OutOfRange.
    if (!std::isfinite(*sigma)) return TSigmaFault::NotFinite;
    if (*sigma <= 0) return TSigmaFault::NotPositive;
    // A finite positive sigma can still give no usable weight: 1e-170 squares to 0 and the weight
    // is infinite, 1e170 squares to infinity and the weight is 0.
    const double w = WeightOf(*sigma);
    if (!std::isfinite(w) || w == 0.0) return TSigmaFault::OutOfRange;
    return TSigmaFault::None;
}

TSigmaCheck CheckSigmas(const TSigmas& sigmas, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const TSigmaFault fault =
            i < sigmas.size() ? FaultOf(sigmas[i]) : TSigmaFault::Missing;
        if (fault != TSigmaFault::None) return {i, fault};
    }
    return {count, TSigmaFault::None};
}

QString RefusalText(const TSigmaCheck& check, const TSigmas& sigmas,
                    const std::vector<std::size_t>& numbers) {
    if (check.Usable()) return {};
    const std::size_t number = check.Point < numbers.size() ? numbers[check.Point] : check.Point;
    const QString point = QStringLiteral(" У точки № ") + QString::number(number);
    QString why;
    switch (check.Fault) {
        case TSigmaFault::Missing:
            why = QStringLiteral(" погрешность σ не задана.");
            break;
        case TSigmaFault::NotFinite:
            why = QStringLiteral(" погрешность σ не является конечным числом.");
            break;
        case TSigmaFault::NotPositive:
            // The dereference relies on check having been made from these same sigmas: this fault
            // is given only to an entry that exists and holds a value.
            why = QStringLiteral(" погрешность σ = ") +
                  Common::NumberToText(*sigmas[check.Point]) +
                  QStringLiteral(" не больше нуля.");
            break;
        case TSigmaFault::OutOfRange:
            why = QStringLiteral(" погрешность σ = ") +
                  Common::NumberToText(*sigmas[check.Point]) +
                  QStringLiteral(" вне допустимого диапазона: вес 1/σ² не представим числом.");
            break;
        case TSigmaFault::None:
            break;
    }
    return QStringLiteral(" Для весов по погрешностям (1/σ²) нужна погрешность σ > 0\r\n"
                          " у каждой точки аппроксимации.\r\n") +
           point + why + QStringLiteral("\r\n Выполнение аппроксимации отменено.");
}

std::vector<double> WeightsOf(const TSigmas& sigmas, std::size_t count) {
    std::vector<double> weights(count, 1.0);
    for (std::size_t i = 0; i < count && i < sigmas.size(); ++i) {
        if (FaultOf(sigmas[i]) == TSigmaFault::None) weights[i] = WeightOf(*sigmas[i]);
    }
    return weights;
}

std::optional<double> ChiSquaredTail(double chi2, long long nu) {
    if (nu < 1 || !std::isfinite(chi2) || chi2 < 0) return std::nullopt;
    try {
        const boost::math::chi_squared_distribution<double> distribution(static_cast<double>(nu));
        // The complement computes the upper tail directly; 1 - cdf would round a tail such as
        // 1e-20 to 0.
        return boost::math::cdf(boost::math::complement(distribution, chi2));
    } catch (const std::bad_alloc&) {
        // bad_alloc is itself a std::exception, so without this handler running out of memory
        // would pass for a missing value.
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

double NormalQuantile975() {
    // An upper tail of 0.025 is the 0.975 quantile, about 1.96; it is computed on the first call
    // and kept.
    static const double z =
        boost::math::quantile(boost::math::complement(boost::math::normal_distribution<double>(), 0.025));
    return z;
}

}  // namespace PointSigma01
