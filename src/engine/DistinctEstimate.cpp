// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/DistinctEstimate.h"

#include <cmath>
#include <limits>

namespace gs {

TDistinctEstimate EstimateDistinct(quint64 seen, quint64 once, quint64 twice, quint64 sample) {
  const double s = double(seen), f1 = double(once), f2 = double(twice);
  const double a = sample > 0 ? double(sample - 1) / double(sample) : 0.0;
  TDistinctEstimate e;
  e.high = std::numeric_limits<double>::infinity();
  double variance = 0;
  if (once == 0) {
    // Every text seen at least twice: nothing is estimated to be missing.
    e.value = e.low = s;
    return e;
  }
  if (twice > 0) {
    const double r = f1 / f2;
    e.value = s + a * f1 * f1 / (2 * f2);
    variance = f2 * (a / 2 * r * r + a * a * r * r * r + a * a / 4 * r * r * r * r);
  } else {
    e.value = s + a * f1 * (f1 - 1) / 2;
    variance = a * f1 * (f1 - 1) / 2 + a * a * f1 * std::pow(2 * f1 - 1, 2) / 4 - a * a * std::pow(f1, 4) / (4 * e.value);
  }
  const double unseen = e.value - s;
  if (unseen <= 0 || variance <= 0) {
    e.low = std::floor(e.value);
    return e;
  }
  const double k = std::exp(1.96 * std::sqrt(std::log(1 + variance / (unseen * unseen))));
  // A count: the lower end is rounded down, or a fraction above the texts seen would claim one
  // more than may exist.
  e.low = std::floor(s + unseen / k);
  return e;
}

} // namespace gs
