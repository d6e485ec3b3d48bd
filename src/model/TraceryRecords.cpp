// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryRecords.h"

#include <QtEndian>
#include <algorithm>

namespace gs::tracery_records {

namespace {

// One byte, appended as it is; the kind, option, sign and flag bytes of every record go through
// here.
void U8(QByteArray& out, quint8 value) {
  out.append(char(value));
}

// Low byte first, as the dictionary's records store numbers: 0x0102 is appended as 0x02 then 0x01.
void U16(QByteArray& out, quint16 value) {
  char bytes[2];
  qToLittleEndian(value, bytes);
  out.append(bytes, 2);
}

// A four-byte little-endian count of UTF-16 units, then two bytes per unit, low byte first: "ab"
// takes 4 + 4 = 8 bytes. The buffer is grown once and the units are converted straight into it.
void WideText(QByteArray& out, QStringView text) {
  char count[4];
  qToLittleEndian(qint32(text.size()), count);
  out.append(count, 4);
  const qsizetype at = out.size();
  out.resize(at + text.size() * 2);
  if (!text.isEmpty()) qToLittleEndian<quint16>(text.utf16(), text.size(), out.data() + at);
}

// Parameter names are ASCII, the same in every code page.
void ShortAnsi(QByteArray& out, const char* name) {
  // The length is one byte, so a longer name is cut to its first 255 bytes.
  const size_t length = std::min<size_t>(qstrlen(name), 255);
  U8(out, quint8(length));
  out.append(name, qsizetype(length));
}

// A node's fields after its kind and values: not disabled, no hint.
void Tail(QByteArray& out) {
  U8(out, 0);
  U8(out, 0);
}

// A 16-bit count, then each child's complete record (its own children included) in order.
void Children(QByteArray& out, const TNodes& children) {
  U16(out, quint16(children.size()));
  for (const TNode& child : children) out += child;
}

// Kind, value, tail, children: the order the reader expects for nodes that carry a value.
TNode WithValue(TNodeKind kind, const TVal& value, const TNodes& children) {
  TNode out;
  U8(out, kind);
  out += value.bytes;
  Tail(out);
  Children(out, children);
  return out;
}

// The same layout with an option byte where the value would be.
TNode WithOption(TNodeKind kind, quint8 option, const TNodes& children) {
  TNode out;
  U8(out, kind);
  U8(out, option);
  Tail(out);
  Children(out, children);
  return out;
}

} // namespace

TVal Text(QStringView text) {
  TVal v;
  U8(v.bytes, vkText);
  WideText(v.bytes, text);
  return v;
}

// A call is one level deeper than its deepest argument. For example, Var(x) is 1 (its Ident is a
// text, 0) and Concat(Var(x), Text) is 2; this is the number checked against MaxNestingDepth.
TVal Call(TFunctionId function, TArgs args) {
  TVal v;
  U8(v.bytes, vkFunc);
  U16(v.bytes, function);
  U8(v.bytes, quint8(args.size()));
  for (const auto& [name, arg] : args) {
    ShortAnsi(v.bytes, name);
    v.bytes += arg.bytes;
    v.depth = std::max(v.depth, arg.depth + 1);
  }
  return v;
}

TNode Answer(const TVal& value, const TNodes& tests) {
  return WithValue(nkAnswer, value, tests);
}

// Two values around a sign byte; a condition has no children count, so its tail ends the record.
TNode Condition(const TVal& value, TRelationalSign sign, const TVal& value2) {
  TNode out;
  U8(out, nkCondition);
  out += value.bytes;
  U8(out, sign);
  out += value2.bytes;
  Tail(out);
  return out;
}

TNode Command(const TVal& value, const TNodes& tests) {
  return WithValue(nkCommand, value, tests);
}

TNode Block(TOrderKind order, const TNodes& children) {
  return WithOption(nkOrder, order, children);
}

TNode Logic(TLogicKind logic, const TNodes& children) {
  return WithOption(nkLogic, logic, children);
}

TNode Case(QStringView text, const TNodes& children) {
  return WithValue(nkCase, Text(text), children);
}

TNode Request(TRequestCode code, const TNodes& children) {
  return WithOption(nkRequest, code, children);
}

// Only the head, with the count of children the caller appends after it; that count must match
// what is appended.
TNode RequestHead(TRequestCode code, int count) {
  TNode out;
  U8(out, nkRequest);
  U8(out, code);
  Tail(out);
  U16(out, quint16(count));
  return out;
}

TNode SelectorHead(const TVal& value, TRelationalSign sign, int count) {
  TNode out;
  U8(out, nkSelector);
  out += value.bytes;
  U8(out, sign);
  Tail(out);
  U16(out, quint16(count));
  return out;
}

// Splits at the middle, so 5 pieces become Concat([0,2), [2,5)) with a depth of 3 rather than the
// 4 that a left-to-right chain would need.
TVal Joined(const std::vector<TVal>& pieces, size_t from, size_t to) {
  if (to == from) return Text(u"");
  if (to - from == 1) return pieces[from];
  const size_t middle = from + (to - from) / 2;
  return Concat(Joined(pieces, from, middle), Joined(pieces, middle, to));
}

// The least depth with 2^depth ≥ pieces: 5 gives 3 (1, 2 and 4 fall short, 8 stops), while 0 and 1
// give 0.
int JoinDepth(size_t pieces) {
  int depth = 0;
  for (size_t n = 1; n < pieces; n *= 2) ++depth;
  return depth;
}

} // namespace gs::tracery_records
