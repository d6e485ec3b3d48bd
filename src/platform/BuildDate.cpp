// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BuildDate.h"

#include <QByteArray>
#include <algorithm>

namespace gs {

// Only a non-empty run of ASCII digits gets through, so a sign, blanks or a fraction all give
// none.
std::optional<TDateTime> BuildDate() {
  constexpr double kUnixEpochDays = 25569.0;  // 1970-01-01 in date-time days
  const QByteArray text = qgetenv("SOURCE_DATE_EPOCH");
  if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  bool ok = false;
  const qint64 seconds = text.toLongLong(&ok);
  // Whole days plus the fraction of a day: 86400 seconds gives 25570.0, which is midnight of
  // 1970-01-02.
  const TDateTime date = kUnixEpochDays + double(seconds) / 86400;
  // A count too large for qint64 fails toLongLong, and one that lands past the year 9999 fails
  // IsDateTime.
  if (!ok || !IsDateTime(date)) return std::nullopt;
  return date;
}

} // namespace gs
