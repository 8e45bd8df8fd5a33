#pragma once
// Measurement uncertainties of a table's points: sigma of Y for each point, kept beside the table
// in the table's order (a point may have none). They give the weights 1/sigma^2 of a
// least-squares run and the chi-squared of its fit. Plain data only: no widget, no journal.

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace PointSigma01 {

// sigma of every point, parallel to the table; a missing entry (or a list shorter than the
// table) means the point has none.
using TSigmas = std::vector<std::optional<double>>;

// How the standard errors of a fit with sigma weights are read: the sigma as given (covariance
// (A'WA)^-1, intervals by the normal quantile), or scaled by sqrt(chi^2 / nu) (covariance times
// chi^2 / nu, intervals by Student's t with nu).
enum class TSigmaScale : std::uint8_t { Absolute, Scaled };

// Why a point's sigma cannot weigh it.
enum class TSigmaFault : std::uint8_t {
    None,
    Missing,     // no sigma
    NotFinite,   // an infinity or a NaN
    NotPositive, // 0 or below
    OutOfRange,  // 1/sigma^2 is no finite positive double (sigma below about 1e-154 or above
                 // about 1e154)
};
TSigmaFault FaultOf(const std::optional<double>& sigma);

// The first of the count points whose sigma cannot weigh it, and why; count and None when every
// point has a usable sigma.
struct TSigmaCheck {
    std::size_t Point = 0;
    TSigmaFault Fault = TSigmaFault::None;
    bool Usable() const { return Fault == TSigmaFault::None; }
};
TSigmaCheck CheckSigmas(const TSigmas& sigmas, std::size_t count);

// The text that refuses a run with sigma weights over that check, naming the point by its number
// in numbers (the table's numbers of the points checked; empty: its place among them, from 0);
// empty when the check passed.
QString RefusalText(const TSigmaCheck& check, const TSigmas& sigmas,
                    const std::vector<std::size_t>& numbers = {});

// The weights 1/sigma^2 of the first count points, rounded to double (1 for a point without a
// usable sigma, which a checked table has not).
std::vector<double> WeightsOf(const TSigmas& sigmas, std::size_t count);

// P(chi^2_nu >= chi2): the upper tail of the chi-squared distribution with nu degrees of
// freedom (nu >= 1, chi2 >= 0); std::nullopt where the library finds no value.
std::optional<double> ChiSquaredTail(double chi2, long long nu);

// The normal quantile z0.975 of the 95 % intervals with absolute sigma.
double NormalQuantile975();

}  // namespace PointSigma01
