// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicReach.h"

#include "engine/Analysis.h"
#include "formats/LangFrm.h"
#include "model/NodePaths.h"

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
      TReachMark& mark = marks[node];
      mark.reach = 0;
      mark.unreachable = u.reason;
    }
  return marks;
}

QString ReachText(const TReachMark& mark) {
  if (!mark.unreachable.isEmpty() || mark.reach <= 0) return QStringLiteral("0%");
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

namespace {

QString Count(double value) {
  return QLocale().toString(qint64(std::llround(value)));
}

} // namespace

QString PossibleText(const TAnalysis& a) {
  return a.exact ? Count(a.distinct) : QStringLiteral("≈ ") + Count(a.distinct);
}

QString DistinctText(const TAnalysis& a) {
  QString figure = Count(a.distinct);
  if (!a.exact) figure = FormatLang(LangString(TLangSection::Strings, 123), {figure, Count(a.distinctLow), Count(a.distinctHigh)});
  return FormatLang(LangString(TLangSection::Strings, 121), {figure});
}

} // namespace gs
