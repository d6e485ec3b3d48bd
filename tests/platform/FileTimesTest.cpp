// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileTimes.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <limits>

using namespace gs;

TEST(FileTimes, NowIsTheLocalWallClock) {
  const TDateTime reference = DateTimeFromQt(QDateTime::currentDateTime());
  const TDateTime now = Now();
  // Two seconds is 2/86400 of a day, since day values keep time as a fraction.
  EXPECT_NEAR(now, reference, 2.0 / 86400);  // within two seconds
  EXPECT_LE(Now() - now, 1.0 / 86400);       // and it moves forward, not by the zone offset
  EXPECT_GE(Now(), now);
}

TEST(FileTimes, OnlyDatesOfTheYearsOneTo9999Convert) {
  // Valid values run from -693593 (1 January of year 1) to just below 2958466 (end of 31 December
  // 9999); the whole-day part decides, so -693593.99 is valid but -693594.0 is not.
  const struct {
    double value;
    bool valid;
  } cases[] = {
      {0, true}, {45000.75, true}, {-693593.0, true}, {-693593.99, true}, {2958465.99, true},
      {-693594.0, false}, {2958466.0, false}, {-3.5e184, false}, {1e300, false},
      {std::numeric_limits<double>::quiet_NaN(), false}, {-std::numeric_limits<double>::infinity(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDateTime(c.value), c.valid) << c.value;
    EXPECT_EQ(DateTimeToQt(c.value).isValid(), c.valid) << c.value;
    if (!c.valid) {
      EXPECT_EQ(ToDosResolution(c.value), 0.0) << c.value;
    }
  }
  EXPECT_EQ(DateTimeToQt(-693593.0).date(), QDate(1, 1, 1));
  EXPECT_EQ(DateTimeToQt(2958465.5).date(), QDate(9999, 12, 31));
}
