// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a dictionary as the command line prints it: text for people, JSON for tools.
#pragma once

#include <QString>

namespace gs {

struct TAnalysis;

QString AnalysisText(const TAnalysis& a);
// Keys: exact, reason and samples (when sampled), distinct (value, exact, low and high when
// estimated), paths (value, exact), failed, length (min, mean, max, exact), nodes (path, kind,
// text, reach, exact) and unreachable (path, reason).
QString AnalysisJson(const TAnalysis& a);

} // namespace gs
