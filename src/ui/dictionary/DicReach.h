// SPDX-License-Identifier: GPL-3.0-or-later
// The reach of a dictionary's nodes as the editor shows it: the share of lines that pass
// through each node (from an analysis of the saved file, matched to the open tree by index
// path), a shade for its row, and for a node no line reaches, why.
#pragma once

#include <QColor>
#include <QString>
#include <unordered_map>

class QPalette;

namespace gs {

struct TAnalysis;
class TDicNode;

struct TReachMark {
  double reach = 0;
  bool exact = true;
  QString unreachable;  // the reason; empty for a node some line can reach
};

using TReachMarks = std::unordered_map<const TDicNode*, TReachMark>;

// The marks of the nodes under root that the analysis names by path.
TReachMarks ReachMarks(const TAnalysis& analysis, const TDicNode& root);
// "37.5%", "≈ 37.5%" when measured over samples, "0%" for a node no line reaches.
QString ReachText(const TReachMark& mark);
// The row's background: the highlight colour, stronger the more lines pass; a warning tint for
// a node no line reaches.
QColor ReachShade(const TReachMark& mark, const QPalette& palette);
// The tooltip of a node no line reaches; empty otherwise.
QString UnreachableText(const TReachMark& mark);
// The status bar's figure: "Distinct lines possible: 1,234" (exact) or an estimate with its
// interval.
QString DistinctText(const TAnalysis& analysis);
// The figure alone: "1,234", or "≈ 1,234" when estimated.
QString PossibleText(const TAnalysis& analysis);

} // namespace gs
