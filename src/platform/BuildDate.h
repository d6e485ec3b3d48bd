// SPDX-License-Identifier: GPL-3.0-or-later
// The date of a build that must come out the same each time.
#pragma once

#include "platform/FileTimes.h"

#include <optional>

namespace gs {

// SOURCE_DATE_EPOCH (seconds since 1970, the reproducible-builds convention) as a date-time
// value in UTC, so that the builder's time zone leaves no trace; none when it is not set or no
// such count.
std::optional<TDateTime> BuildDate();

} // namespace gs
