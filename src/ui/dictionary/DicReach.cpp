// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicReach.h"

#include "engine/Analysis.h"
#include "formats/LangFrm.h"
#include "model/NodePaths.h"
#include "shell/AnalysisReport.h"

#include <QLocale>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace gs {

TReachMarks ReachMarks(const TAnalysis& analysis, const TDicNode& root) {
  TReachMarks marks;
  marks.reserve(analysis.nodes.size());
  for (const TNodeAnalysis& n : analysis.nodes)
    if (const TDicNode* node = NodeAtPath(root, n.path)) marks[node] = {n.reach, n.exact, QString()};
  for (const TUnreachableNode& u : analysis.unreachable)
    if (const TDicNode* node = NodeAtPath(root, u.path)) {
      // An unreachable node gets reach 0 and its reason. Its exact flag is kept from the entry
      // above or stays true when it had none.
      TReachMark& mark = marks[node];
      mark.reach = 0;
      mark.unreachable = u.reason;
    }
  return marks;
}

QString ReachText(const TReachMark& mark) {
  // A node no line reaches, or one with reach at or below zero, shows "0%".
  if (!mark.unreachable.isEmpty() || mark.reach <= 0) return QStringLiteral("0%");
  // The reach is a fraction: 0.375 gives 37.5 at three significant digits, in the locale's
  // notation.
  const QString figure = QLocale().toString(mark.reach * 100, 'g', 3) + u'%';
  return mark.exact ? figure : QStringLiteral("≈ ") + figure;
}

QColor ReachShade(const TReachMark& mark, const QPalette& palette) {
  if (!mark.unreachable.isEmpty()) return QColor(220, 60, 40, 48);
  QColor shade = palette.color(QPalette::Highlight);
  // A square root keeps rare branches visible beside the common ones; a tint, never as strong
  // as a selection.
  shade.setAlpha(int(std::lround(8 + 52 * std::sqrt(std::clamp(mark.reach, 0.0, 1.0)))));
  return shade;
}

QString UnreachableText(const TReachMark& mark) {
  if (mark.unreachable.isEmpty()) return {};
  return FormatLang(LangString(TLangSection::Strings, 122), {mark.unreachable});
}

QString PossibleText(const TAnalysis& a) {
  // The count is rounded to a whole number and grouped by the locale; when not exact it is
  // prefixed with "≥ ".
  const QString count = QLocale().toString(qint64(std::llround(a.distinct)));
  return a.exact ? count : QStringLiteral("\u2265 ") + count;
}

QString DistinctText(const TAnalysis& a) {
  return FormatLang(LangString(TLangSection::Strings, 121), {DistinctWording(a, true)});
}

} // namespace gs
