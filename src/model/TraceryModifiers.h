// SPDX-License-Identifier: GPL-3.0-or-later
// The English modifiers of tracery-grammar as cases of the "Compute" request: a modifier's
// input is put in a variable and the case named after the modifier answers the modified text,
// as tracery-grammar's own function computes it (capitalize, capitalizeAll, s, a, ed, firstS,
// and replace with constant arguments). Its tests of letters are ASCII-only where Tracery's
// are: "ı" and "ſ" are no letters to capitalizeAll, no vowels to a, s and ed.
#pragma once

#include "model/TraceryRecords.h"

#include <QStringList>
#include <optional>

namespace gs {

// The names the import gives its own symbols, variables and cases: none of a grammar's.
struct TTraceryNames {
  QString prefix;  // starts every name below
  QString Input() const { return prefix + QStringLiteral("in"); }
  QString Output() const { return prefix + QStringLiteral("out"); }
  QString Position() const { return prefix + QStringLiteral("p"); }
  QString Rest() const { return prefix + QStringLiteral("rest"); }
  QString Stack(const QString& symbol) const { return prefix + QStringLiteral("stack:") + symbol; }
  // The case that answers one of the rules of a push of several, drawn at random.
  QString PickRule() const { return prefix + QStringLiteral("pick"); }
};

struct TModifierCase {
  QString ident;            // the case's text, computed by "Compute"
  tracery_records::TNode node; // the case
};

// The case of a modifier as written after a symbol ("s", "replace(a,b)"); nothing, with the
// reason in fault, when it has none.
std::optional<TModifierCase> ModifierCase(const QString& modifier, const TTraceryNames& names, QString& fault);

// The value that applies the modifier cases idents, in order, to the text of value: the input
// variable takes each result in turn, so a chain of modifiers nests no deeper than one.
tracery_records::TVal ApplyModifiers(const QStringList& idents, const tracery_records::TVal& value, const TTraceryNames& names);

// The case that draws one of the rules of a pushed entry of several (in the input variable,
// separated by kRuleSeparator) with equal chances.
tracery_records::TNode PickRuleCase(const TTraceryNames& names);

// Separates the rules of a push of several inside a stack entry.
inline constexpr char16_t kRuleSeparator = 0x1D;

} // namespace gs
