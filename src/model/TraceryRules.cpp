// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryRules.h"

#include <algorithm>

namespace gs {

// One pass with a bracket depth, an in-tag flag and a skip-next flag: "[" at depth 0 outside a tag
// starts an action, the "]" that returns to depth 0 ends it, and "#" at depth 0 opens or closes a
// tag. So "a#b#[c:d]" gives plain "a", tag "b" and action "c:d".
std::vector<TTracerySection> ParseTraceryRule(const QString& rule, QStringList* errors) {
  std::vector<TTracerySection> sections;
  int depth = 0;
  bool inTag = false, escaped = false;
  qsizetype start = 0, lastEscaped = -1;
  QString escapedPrefix;
  const auto add = [&](qsizetype from, qsizetype to, TTracerySectionKind kind) {
    // Empty tags and actions are still added, and only reported.
    if (to - from < 1 && errors && kind != tsPlain) errors->append(kind == tsTag ? QStringLiteral("empty tag") : QStringLiteral("empty action"));
    // As tracery-grammar builds it: the text before the last escape, a backslash, the rest.
    const QString raw = lastEscaped >= 0 ? escapedPrefix + u'\\' + rule.mid(lastEscaped + 1, to - lastEscaped - 1) : rule.mid(from, to - from);
    sections.push_back({kind, raw});
    lastEscaped = -1;
    escapedPrefix.clear();
  };
  for (qsizetype i = 0; i < rule.size(); ++i) {
    // The character after a backslash never splits a section: "\#" stays in the text.
    if (escaped) {
      escaped = false;
      continue;
    }
    const QChar c = rule[i];
    if (c == u'[') {
      if (depth == 0 && !inTag) {
        if (start < i) add(start, i, tsPlain);
        start = i + 1;
      }
      ++depth;
    } else if (c == u']') {
      --depth;
      if (depth == 0 && !inTag) {
        add(start, i, tsAction);
        start = i + 1;
      }
    } else if (c == u'#' && depth == 0) {
      if (inTag) add(start, i, tsTag);
      else if (start < i) add(start, i, tsPlain);
      start = i + 1;
      inTag = !inTag;
    } else if (c == u'\\') {
      escaped = true;
      escapedPrefix += rule.mid(start, i - start);
      start = i + 1;
      lastEscaped = i;
    }
  }
  // Text left after the scan becomes plain, even the contents of an unclosed tag.
  if (start < rule.size()) add(start, rule.size(), tsPlain);
  if (errors) {
    if (inTag) errors->append(QStringLiteral("Unclosed tag"));
    if (depth > 0) errors->append(QStringLiteral("Too many ["));
    if (depth < 0) errors->append(QStringLiteral("Too many ]"));
  }
  // Runs after all the adds, so sections that are cut between adjacent tags or actions leave no
  // empty plain entries.
  std::erase_if(sections, [](const TTracerySection& s) { return s.kind == tsPlain && s.raw.isEmpty(); });
  return sections;
}

int TraceryBracketDepth(QStringView rule) {
  int depth = 0, deepest = 0;
  for (qsizetype i = 0; i < rule.size(); ++i) {
    // Skipping the escaped character keeps "\[" from counting.
    if (rule[i] == u'\\') ++i;
    else if (rule[i] == u'[') deepest = std::max(deepest, ++depth);
    else if (rule[i] == u']') --depth;
  }
  return deepest;
}

// The contents are parsed as a rule again: bracket sections become the actions and the plain one
// is split at dots. For example, "[x:y]name.s.a" gives the action "x:y", the symbol "name" and the
// modifiers "s" and "a".
TTraceryTag ParseTraceryTag(const QString& contents) {
  TTraceryTag tag;
  for (const TTracerySection& s : ParseTraceryRule(contents)) {
    if (s.kind != tsPlain) {
      tag.actions.push_back(s.raw);
      continue;
    }
    // A second plain section sets twoSymbols and overwrites the symbol and modifiers.
    if (tag.hasSymbol) tag.twoSymbols = true;
    tag.hasSymbol = true;
    const QStringList parts = s.raw.split(u'.');
    tag.symbol = parts.front();
    tag.modifiers = parts.mid(1);
  }
  return tag;
}

// Split at every colon: "a:b:c" pushes "b", and a text without a colon is the target of taRule.
TTraceryAction ParseTraceryAction(const QString& raw) {
  const QStringList parts = raw.split(u':');
  if (parts.size() == 1) return {TTraceryAction::taRule, parts[0], QString()};
  if (parts[1] == u"POP") return {TTraceryAction::taPop, parts[0], QString()};
  return {TTraceryAction::taPush, parts[0], parts[1]};
}

// "\\" gives one backslash and "\#" gives "#", because the escaped character is copied on the next
// pass. A trailing lone backslash is dropped.
QString ClearTraceryEscapes(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != u'\\') {
      out += text[i];
    } else if (i + 1 < text.size() && text[i + 1] == u'\\') {
      out += u'\\';
      ++i;
    }
  }
  return out;
}

} // namespace gs
