// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BuildDate.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <optional>

using namespace gs;

// Per these cases BuildDate reads SOURCE_DATE_EPOCH as seconds since 1970 in UTC and gives a day
// value, or nothing at all; the variable's prior state is saved first so it can be put back at the
// end.
TEST(BuildDate, IsSourceDateEpochInUtc) {
  const QByteArray before = qgetenv("SOURCE_DATE_EPOCH");
  const bool wasSet = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
  // Days count from 1899-12-30 as 0, so second 0 of 1970 is 25569.0 and 86399 seconds adds
  // 86399/86400 of a day; signs, spaces, exponents, trailing letters and overflowing digits give
  // no date.
  const struct {
    const char* value;  // nullptr: not set
    std::optional<double> date;
  } cases[] = {
      {nullptr, std::nullopt}, {"0", 25569.0}, {"1797249600", 25569.0 + 20801.5},  // 2026-12-14 12:00 UTC
      {"86399", 25569.0 + 86399.0 / 86400}, {"", std::nullopt}, {"-60", std::nullopt}, {"12abc", std::nullopt},
      {" 60", std::nullopt}, {"1e9", std::nullopt}, {"99999999999999999999", std::nullopt},
      {"9999999999999", std::nullopt},  // past the year 9999
  };
  for (const auto& c : cases) {
    if (c.value) qputenv("SOURCE_DATE_EPOCH", c.value);
    else qunsetenv("SOURCE_DATE_EPOCH");
    const std::optional<TDateTime> date = BuildDate();
    // Stopping here on a mismatch means the next line dereferences c.date only when it holds a
    // value.
    ASSERT_EQ(date.has_value(), c.date.has_value()) << (c.value ? c.value : "(not set)");
    if (date) EXPECT_DOUBLE_EQ(*date, *c.date) << c.value;
  }
  if (wasSet) qputenv("SOURCE_DATE_EPOCH", before);
  else qunsetenv("SOURCE_DATE_EPOCH");
}
