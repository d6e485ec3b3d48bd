// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AnalysisReport.h"

#include "engine/Analysis.h"
#include "model/DicTextForm.h"
#include "formats/LangFrm.h"
#include "platform/JsonWriter.h"

#include <QLocale>

#include <cmath>
#include <type_traits>

namespace gs {
namespace {

// Counts are whole numbers up to 10^15; beyond, four significant digits rounded up, which an
// upper bound stays ("1.235e30").
constexpr double kWholeCounts = 1e15;

// Below 10^15 the value is rounded to a whole number: 1234.6 gives "1235", grouped "1,235" in an
// English locale. Above that, the mantissa is rounded up at the third decimal, so 1.2341e30 gives
// ceil(1234.1)/1000 = 1.235 and prints "1.235e30".
QString Count(double value, bool grouped = false) {
  if (value < kWholeCounts) {
    const qint64 n = qint64(std::llround(value));
    return grouped ? QLocale().toString(n) : QString::number(n);
  }
  int exponent = int(std::floor(std::log10(value)));
  double mantissa = std::ceil(value / std::pow(10.0, exponent) * 1000) / 1000;
  // Rounding up can carry to 10. For 9.9995e20, ceil(9999.5)/1000 = 10, which becomes 1 with
  // exponent 21.
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  }
  const QString digits = grouped ? QLocale().toString(mantissa, 'g', 4) : QString::number(mantissa, 'g', 4);
  return digits + u'e' + QString::number(exponent);
}

// A count in JSON: an integer where one is exact, a number beyond.
void WriteCount(TJsonWriter& j, double value) {
  // Uses the same threshold as Count, so text and JSON agree on which counts are whole.
  if (value < kWholeCounts) j.Integer(std::llround(value));
  else j.Number(value);
}

// Four significant digits: 0.123456 gives "12.35%".
QString Percent(double fraction) {
  return QString::number(fraction * 100, 'g', 4) + u'%';
}

// Picks the string-table entry. Exact figures use 170 with the count. A non-positive estimate uses
// 175. Otherwise 171 takes the estimate and its low end, followed by 174 with the recursion, 173
// with a finite high, or 172.
QString Wording(const TAnalysis& a, double value, double low, double high, bool grouped) {
  const auto text = [](std::uint16_t id, const QStringList& args) { return FormatLang(LangString(TLangSection::Strings, id), args); };
  if (a.exact) return text(170, {Count(value, grouped)});
  // Tested after exact, so an exact zero still prints as a count.
  if (value <= 0) return text(175, {});
  QString words = text(171, {Count(value, grouped), Count(low, grouped)}) + QStringLiteral("; ");
  // Recursion wins over a finite upper bound, matching "unbounded" in the JSON.
  if (!a.recursion.isEmpty()) return words + text(174, {a.recursion});
  if (std::isfinite(high)) return words + text(173, {Count(high, grouped)});
  return words + text(172, {});
}

// The figure and its ends; high is null when no upper bound is known.
void WriteFigure(TJsonWriter& j, const TAnalysis& a, double value, double low, double high) {
  j.BeginObject();
  j.Key(u"value");
  WriteCount(j, value);
  j.Key(u"exact");
  j.Bool(a.exact);
  // low, high and unbounded appear only for estimates. An infinite high is written as null.
  if (!a.exact) {
    j.Key(u"low");
    WriteCount(j, low);
    j.Key(u"high");
    if (std::isfinite(high)) WriteCount(j, high);
    else j.Null();
    j.Key(u"unbounded");
    j.Bool(!a.recursion.isEmpty());
  }
  j.EndObject();
}

QString NodeLines(const TAnalysis& a) {
  int width = 4;
  // The path column is as wide as the longest path, and at least 4 characters.
  for (const TNodeAnalysis& n : a.nodes) width = std::max(width, int(n.path.size()));
  QString text;
  for (const TNodeAnalysis& n : a.nodes) {
    // The label is the kind's name, followed by the node's text after a space when it has any.
    const QString label = NodeKindName(n.kind) + (n.text.isEmpty() ? QString() : u' ' + n.text);
    text += QStringLiteral("  ") + n.path.leftJustified(width) + QStringLiteral("  ") + Percent(n.reach).rightJustified(8) +
            QStringLiteral("  ") + label + u'\n';
  }
  return text;
}

} // namespace

QString AnalysisText(const TAnalysis& a) {
  QString text;
  // Only estimates get the sampling line. Its punctuation depends on the coverage warning and on
  // whether sampling stopped early.
  if (!a.exact) {
    text += QStringLiteral("Estimated from %1 sampled lines (%2), which cover %3 of the lines' probability")
                .arg(a.samples)
                .arg(a.inexactReason, Percent(a.coverage));
    // Coverage under 0.5, such as 0.3, adds the warning before the closing full stop.
    text += a.coverage < 0.5 ? QStringLiteral(": the distinct lines may be many more") : QString();
    text += a.stopped.isEmpty() ? QStringLiteral(".\n") : QStringLiteral("; stopped early: %1.\n").arg(a.stopped);
  }
  text += QStringLiteral("Distinct lines: ") + DistinctWording(a) + u'\n';
  text += QStringLiteral("Paths: ") + PathsWording(a) + u'\n';
  text += QStringLiteral("Failed tries: %1\n").arg(Percent(a.failed));
  text += QStringLiteral("Line length: %1 to %2, mean %3\n").arg(a.minLength).arg(a.maxLength).arg(a.meanLength, 0, 'f', 2);
  text += QStringLiteral("Reach of the nodes%1:\n").arg(a.exact ? QString() : QStringLiteral(" (measured)"));
  text += NodeLines(a);
  // Returns early, so the "Unreachable:" heading appears only when the list has entries.
  if (a.unreachable.empty()) return text + QStringLiteral("Every node can be reached.\n");
  text += QStringLiteral("Unreachable:\n");
  for (const TUnreachableNode& u : a.unreachable) text += QStringLiteral("  ") + u.path + QStringLiteral("  ") + u.reason + u'\n';
  return text;
}

QString DistinctWording(const TAnalysis& a, bool grouped) {
  return Wording(a, a.distinct, a.distinctLow, a.distinctHigh, grouped);
}

QString PathsWording(const TAnalysis& a, bool grouped) {
  return Wording(a, a.paths, a.pathsLow, a.pathsHigh, grouped);
}

QString AnalysisJson(const TAnalysis& a) {
  TJsonWriter j;
  // One key and its value.
  const auto field = [&j](const char16_t* key, const auto& value) {
    j.Key(key);
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, bool>) j.Bool(value);
    else if constexpr (std::is_same_v<T, double>) j.Number(value);
    else if constexpr (std::is_integral_v<T>) j.Integer(value);
    else j.String(value);
  };
  j.BeginObject();
  field(u"exact", a.exact);
  // Sampling details are written only for estimates. stopped and recursion are written only when
  // non-empty.
  if (!a.exact) {
    field(u"reason", a.inexactReason);
    field(u"samples", a.samples);
    field(u"coverage", a.coverage);
    if (!a.stopped.isEmpty()) field(u"stopped", a.stopped);
    if (!a.recursion.isEmpty()) field(u"recursion", a.recursion);
  }
  j.Key(u"distinct");
  WriteFigure(j, a, a.distinct, a.distinctLow, a.distinctHigh);
  j.Key(u"paths");
  WriteFigure(j, a, a.paths, a.pathsLow, a.pathsHigh);
  field(u"failed", a.failed);
  j.Key(u"length");
  j.BeginObject();
  field(u"min", a.minLength);
  field(u"mean", a.meanLength);
  field(u"max", a.maxLength);
  // Repeats the top-level exact flag, so the length object stands on its own.
  field(u"exact", a.exact);
  j.EndObject();
  j.Key(u"nodes");
  j.BeginArray();
  for (const TNodeAnalysis& n : a.nodes) {
    j.BeginObject();
    field(u"path", n.path);
    field(u"kind", NodeKindName(n.kind));
    field(u"text", n.text);
    field(u"reach", n.reach);
    field(u"exact", n.exact);
    j.EndObject();
  }
  j.EndArray();
  j.Key(u"unreachable");
  j.BeginArray();
  for (const TUnreachableNode& u : a.unreachable) {
    j.BeginObject();
    field(u"path", u.path);
    field(u"reason", u.reason);
    j.EndObject();
  }
  j.EndArray();
  j.EndObject();
  // The trailing newline ends the output as the text report does.
  return j.Text() + u'\n';
}

} // namespace gs
