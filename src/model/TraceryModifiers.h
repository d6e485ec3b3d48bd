// SPDX-License-Identifier: GPL-3.0-or-later
// The English modifiers of tracery-grammar as cases of the "Compute" request: a modifier's
// input is put in a variable and the case named after the modifier answers the modified text,
// as tracery-grammar's own function computes it (capitalize, capitalizeAll, s, a, ed, firstS,
// and replace with constant arguments).
#pragma once

#include "platform/JsonReader.h"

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
};

struct TModifierCase {
  QString ident;     // the case's text, computed by "Compute"
  TJsonValue node;   // the case
};

// The case of a modifier as written after a symbol ("s", "replace(a,b)"); nothing, with the
// reason in fault, when it has none.
std::optional<TModifierCase> ModifierCase(const QString& modifier, const TTraceryNames& names, QString& fault);

// The value that applies the modifier case ident to the text of value.
TJsonValue ApplyModifier(const QString& ident, TJsonValue value, const TTraceryNames& names);

} // namespace gs
