// SPDX-License-Identifier: GPL-3.0-or-later
// Tracery grammars (the JSON form of tracery-grammar: symbols with their lists of rules) as
// dictionaries. Each symbol becomes a case of the "Compute" request that picks one of its rules
// at random (a Random block of answers), "#symbol#" computes it, the modifiers are cases of their
// own (TraceryModifiers.h), an action "[name:#rule#]" pushes the rule's text on a stack kept in a
// variable (what "#name#" reads first), "[name:POP]" takes it off, and the "Line" request answers
// the start symbol. A grammar's state lives for one line, as a fresh grammar's would.
#pragma once

#include "model/DicFiles.h"
#include "platform/JsonReader.h"

#include <vector>

namespace gs {

// A rule that could not be mapped (the rule is empty for a fault of the symbol itself).
struct TTraceryOmission {
  QString symbol;
  QString rule;
  QString reason;
};

struct TTraceryImportOptions {
  QString title;                              // the dictionary's title
  QString start = QStringLiteral("origin");  // the symbol a line expands
};

// Builds the dictionary of the grammar into dic, leaving out what cannot be mapped, and returns
// the omissions. Raises ETextForm when the document is not a grammar (an object).
std::vector<TTraceryOmission> ImportTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TDicFile& dic);

} // namespace gs
