// SPDX-License-Identifier: GPL-3.0-or-later
// The records of a dictionary file (values and nodes, as TValue::WriteTo and TDicNode::WriteTo
// write them) that the Tracery import builds its dictionary from. Each piece is its record's
// bytes, so a grammar's dictionary takes about the room of its file while it is made, and a
// value knows how deep its calls nest (the reader refuses more than MaxNestingDepth).
#pragma once

#include "model/DicNodes.h"
#include "model/Functions.h"

#include <QByteArray>
#include <initializer_list>
#include <utility>
#include <vector>

namespace gs::tracery_records {

// A value record and how deep its calls nest (a text: 0).
struct TVal {
  QByteArray bytes;
  int depth = 0;
};

// A node record, children included.
using TNode = QByteArray;
using TNodes = std::vector<TNode>;
using TArgs = std::initializer_list<std::pair<const char*, TVal>>;

TVal Text(QStringView text);
TVal Call(TFunctionId function, TArgs args = {});

TNode Answer(const TVal& value, const TNodes& tests = {});
TNode Condition(const TVal& value, TRelationalSign sign, const TVal& value2);
inline TNode Condition(const TVal& value, TRelationalSign sign, QStringView constant) {
  return Condition(value, sign, Text(constant));
}
TNode Command(const TVal& value, const TNodes& tests = {});
TNode Block(TOrderKind order, const TNodes& children);
TNode Logic(TLogicKind logic, const TNodes& children);
TNode Case(QStringView text, const TNodes& children);
TNode Request(TRequestCode code, const TNodes& children);
// The heads of a request record and of a selector record whose count children follow them.
TNode RequestHead(TRequestCode code, int count);
TNode SelectorHead(const TVal& value, TRelationalSign sign, int count);

// Frequent calls.
inline TVal Var(QStringView name) {
  return Call(fnVariable, {{"Ident", Text(name)}});
}
inline TVal Concat(const TVal& a, const TVal& b) {
  return Call(fnConcat, {{"String1", a}, {"String2", b}});
}
inline TVal Assign(QStringView name, const TVal& value) {
  return Call(fnAssign, {{"Ident", Text(name)}, {"String", value}});
}
// The value evaluated for its effects alone: its text is dropped.
inline TVal Silent(const TVal& value) {
  return Call(fnLeftString, {{"String", value}, {"Count", Text(u"0")}});
}
inline TVal Compute(QStringView name) {
  return Call(fnCompute, {{"Ident", Text(name)}});
}
// The values from..to joined in order, as a balanced tree of Concat calls (empty: no text).
TVal Joined(const std::vector<TVal>& pieces, size_t from, size_t to);
inline TVal Joined(const std::vector<TVal>& pieces) {
  return Joined(pieces, 0, pieces.size());
}
// How deep Joined nests calls above its pieces.
int JoinDepth(size_t pieces);

} // namespace gs::tracery_records
