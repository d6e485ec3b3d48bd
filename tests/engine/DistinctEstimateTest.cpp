// SPDX-License-Identifier: GPL-3.0-or-later
// The estimate of distinct lines against populations of known sizes, from 10 to 10^30 lines of
// equal chances and a skewed one: the lower end of the stated 95% interval holds the true
// count for at least 90% of the seeds, and the upper end is never closed when texts were
// unseen.
#include "engine/DistinctEstimate.h"

#include <gtest/gtest.h>
#include <cmath>
#include <random>
#include <unordered_map>

using namespace gs;

namespace {

constexpr int kSample = 10000;
constexpr int kSeeds = 20;

struct TPopulation {
  const char* name;
  double size;  // the true number of texts
  // One line drawn: the number of its text.
  std::function<quint64(std::mt19937_64&)> draw;
};

// Texts of equal chances; past 2^62 two texts drawn are never the same (as good as: a repeat
// has a chance of about 10^-11 in a sample).
TPopulation Uniform(const char* name, double size) {
  if (size > 4.6e18) return {name, size, [](std::mt19937_64& r) { return r(); }};
  return {name, size, [n = quint64(size)](std::mt19937_64& r) { return r() % n; }};
}

TDistinctEstimate EstimateOf(const TPopulation& p, quint64 seed) {
  std::mt19937_64 random(seed);
  std::unordered_map<quint64, int> counts;
  for (int i = 0; i < kSample; ++i) ++counts[p.draw(random)];
  quint64 once = 0, twice = 0;
  for (const auto& [text, n] : counts) {
    once += n == 1;
    twice += n == 2;
  }
  return EstimateDistinct(counts.size(), once, twice, kSample);
}

} // namespace

TEST(DistinctEstimate, TheLowerEndHoldsTheTrueCountAndTheUpperEndStaysOpen) {
  const TPopulation populations[] = {
      Uniform("10", 10),       Uniform("100", 100),     Uniform("1,000", 1e3),   Uniform("10^4", 1e4),
      Uniform("3 x 10^4", 3e4), Uniform("10^5", 1e5),   Uniform("10^6", 1e6),    Uniform("10^8", 1e8),
      Uniform("10^12", 1e12),  Uniform("10^18", 1e18),  Uniform("10^30", 1e30),
      // 99% of the lines from 100 words, 1% from 60^5 strings.
      {"skewed", 100 + 777600000.0, [](std::mt19937_64& r) { return r() % 100 < 99 ? r() % 100 : 100 + r() % 777600000; }},
  };
  for (const TPopulation& p : populations) {
    int held = 0;
    for (quint64 seed = 1; seed <= kSeeds; ++seed) {
      const TDistinctEstimate e = EstimateOf(p, seed);
      EXPECT_LE(e.low, e.value) << p.name;
      EXPECT_TRUE(std::isinf(e.high)) << p.name << ": no upper end is known from a sample";
      if (e.low <= p.size * (1 + 1e-12)) ++held;
    }
    EXPECT_GE(held, kSeeds * 9 / 10) << p.name;
  }
}

TEST(DistinctEstimate, EveryTextSeenTwiceIsTheCountSeen) {
  const TDistinctEstimate e = EstimateDistinct(10, 0, 3, 100);
  EXPECT_EQ(e.value, 10);
  EXPECT_EQ(e.low, 10);
  EXPECT_TRUE(std::isinf(e.high));
}
