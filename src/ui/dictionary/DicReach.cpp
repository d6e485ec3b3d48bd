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
  // A square root keeps rare branches visible beside the common ones.
  shade.setAlpha(int(std::lround(12 + 88 * std::sqrt(std::clamp(mark.reach, 0.0, 1.0)))));
  return shade;
}

QString UnreachableText(const TReachMark& mark) {
  if (mark.unreachable.isEmpty()) return {};
  return FormatLang(LangString(TLangSection::Strings, 122), {mark.unreachable});
}

QString PossibleText(const TAnalysis& a) {
  const QLocale locale;
  const auto count = [&locale](double value) { return locale.toString(qint64(std::llround(value))); };
  const QString figure = count(a.distinct);
  if (a.exact) return figure;
  return FormatLang(LangString(TLangSection::Strings, 123), {figure, count(a.distinctLow), count(a.distinctHigh)});
}

QString DistinctText(const TAnalysis& a) {
  return FormatLang(LangString(TLangSection::Strings, 121), {PossibleText(a)});
}

} // namespace gs
