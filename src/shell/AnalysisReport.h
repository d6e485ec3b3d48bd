// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a dictionary as the command line prints it: text for people, JSON for tools.
#pragma once

#include <QString>

namespace gs {

struct TAnalysis;

QString AnalysisText(const TAnalysis& a);
// Keys: exact, reason, samples, coverage and stopped (when sampled; stopped only when the
// budget ended the samples early), recursion (when a symbol can reach itself), distinct and
// paths (value, exact; when estimated also low, high: null when no upper bound is known, and
// unbounded), failed, length (min, mean, max, exact), nodes (path, kind, text, reach, exact)
// and unreachable (path, reason).
QString AnalysisJson(const TAnalysis& a);

// What the figures say, in the words of the string table (the window shows them too): the
// exact count; or Chao's estimate as a lower bound with the lower end of its interval, then
// the upper bound counted from the dictionary's choices, or that the lines are unbounded, or
// that no upper bound is known. grouped: numbers with the locale's digit grouping.
QString DistinctWording(const TAnalysis& a, bool grouped = false);
QString PathsWording(const TAnalysis& a, bool grouped = false);

} // namespace gs
