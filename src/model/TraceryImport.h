// SPDX-License-Identifier: GPL-3.0-or-later
// Tracery grammars (the JSON form of tracery-grammar: symbols with their lists of rules) as
// dictionaries. Each symbol becomes a case of the "Compute" request that picks one of its rules
// at random (a Random block of answers), "#symbol#" computes it, the modifiers are cases of their
// own (TraceryModifiers.h), an action "[name:#rule#]" pushes the rule's text on a stack kept in a
// variable (what "#name#" reads first), "[name:POP]" takes it off, and the "Line" request answers
// the start symbol. A grammar's state lives for one line, as a fresh grammar's would.
//
// The grammar is read as JSON.parse reads it: of two members with one name the last counts.
// Escapes stay in the text until the line is finished, as Tracery's modifiers see them. The
// dictionary is written record by record (TraceryRecords.h): its making takes time and memory in
// proportion to the grammar, and a grammar that cannot fit (more symbols or rules than a node
// holds) is refused before anything is made. Rules nested deeper than a dictionary holds
// (MaxNestingDepth) are left out with a short reason.
#pragma once

#include "model/DicFiles.h"
#include "platform/JsonReader.h"

#include <vector>

namespace gs {

class TStreamWriter;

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

// Writes the dictionary file of the grammar to out, leaving out what cannot be mapped, and
// returns the omissions. Raises ETextForm when the document is not a grammar (an object) or
// cannot fit in a dictionary.
std::vector<TTraceryOmission> WriteTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TStreamWriter& out);

// The same, read into dic.
std::vector<TTraceryOmission> ImportTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TDicFile& dic);

// The JSON document of a grammar file's bytes: UTF-8 (a byte-order mark decides otherwise), as
// Tracery's users write it. Raises EJsonSyntax, for bytes that are not UTF-8 with the position
// of the first bad byte.
TJsonValue ReadGrammar(QByteArrayView bytes);

} // namespace gs
