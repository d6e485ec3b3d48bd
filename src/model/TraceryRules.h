// SPDX-License-Identifier: GPL-3.0-or-later
// The rule text of Tracery grammars, read as tracery-grammar reads it: plain text, tags
// ("#symbol.modifier#", with actions before the symbol) and actions ("[name:rule]",
// "[name:POP]", "[rule]"), a backslash escaping the next character.
#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace gs {

enum TTracerySectionKind { tsPlain = 0, tsTag = 1, tsAction = 2 };

struct TTracerySection {
  TTracerySectionKind kind;
  QString raw;  // a plain text keeps its escapes (as Tracery keeps them until the end)
};

// The sections of a rule, empty plain ones left out; errors gets Tracery's complaints
// ("Unclosed tag", "Too many [", ...).
std::vector<TTracerySection> ParseTraceryRule(const QString& rule, QStringList* errors = nullptr);

// How deep the rule's brackets nest (escaped ones do not count), in one pass: a rule whose
// actions nest deeper than a dictionary can hold is known before it is read level by level.
int TraceryBracketDepth(QStringView rule);

// A tag's parts: the actions before its symbol, the symbol (empty when there is none) and the
// modifiers after it.
struct TTraceryTag {
  std::vector<QString> actions;
  bool hasSymbol = false;
  QString symbol;
  QStringList modifiers;
  bool twoSymbols = false;  // Tracery refuses a tag with two plain sections
};
TTraceryTag ParseTraceryTag(const QString& contents);

// An action: push (target:rule), pop (target:POP) or a bare rule expanded for its actions.
struct TTraceryAction {
  enum { taPush, taPop, taRule } kind;
  QString target;
  QString rule;  // taPush: the part after the first colon, up to a second one
};
TTraceryAction ParseTraceryAction(const QString& raw);

// Tracery's removal of escapes from finished text: "\\" stands for one backslash, any other
// backslash goes.
QString ClearTraceryEscapes(const QString& text);

} // namespace gs
