// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces of the dictionary text form (docs/dictionary-text-form.md) that the Tracery import
// builds its dictionary from.
#pragma once

#include "platform/JsonReader.h"

#include <initializer_list>
#include <utility>

namespace gs::tracery_form {

using TArgs = std::initializer_list<std::pair<const char16_t*, TJsonValue>>;
using TNodes = std::vector<TJsonValue>;

// Every constant is written as a JSON string, numbers included: Silent passes its count as the
// text "0".
inline TJsonValue Text(const QString& text) {
  return TJsonValue::MakeString(text);
}

inline TJsonValue Call(const char16_t* function, TArgs args = {}) {
  std::vector<TJsonValue::TMember> members;
  for (const auto& [name, value] : args) members.emplace_back(QString::fromUtf16(name), value);
  // Gives {"call": function, "args": {...}} with the arguments in the order given. With no
  // arguments, "args" is still written as an empty object.
  return TJsonValue::MakeObject({{QStringLiteral("call"), Text(QString::fromUtf16(function))},
                                 {QStringLiteral("args"), TJsonValue::MakeObject(std::move(members))}});
}

inline TJsonValue Node(const char16_t* kind, std::vector<TJsonValue::TMember> fields, TNodes children = {}) {
  // "kind" goes before the other fields, and "children" is written only when there are some, so
  // Answer(Text("a")) is {"kind":"answer","value":"a"}.
  fields.insert(fields.begin(), {QStringLiteral("kind"), Text(QString::fromUtf16(kind))});
  if (!children.empty()) fields.emplace_back(QStringLiteral("children"), TJsonValue::MakeArray(std::move(children)));
  return TJsonValue::MakeObject(std::move(fields));
}

inline TJsonValue Answer(TJsonValue value, TNodes tests = {}) {
  return Node(u"answer", {{QStringLiteral("value"), std::move(value)}}, std::move(tests));
}

inline TJsonValue Condition(TJsonValue call, const char16_t* sign, const QString& constant) {
  return Node(u"condition", {{QStringLiteral("value"), std::move(call)}, {QStringLiteral("sign"), Text(QString::fromUtf16(sign))},
                             {QStringLiteral("value2"), Text(constant)}});
}

inline TJsonValue Command(TJsonValue call, TNodes tests = {}) {
  return Node(u"command", {{QStringLiteral("value"), std::move(call)}}, std::move(tests));
}

// Written with kind "order", and the order's name goes under the key "order".
inline TJsonValue Block(const char16_t* order, TNodes children) {
  return Node(u"order", {{QStringLiteral("order"), Text(QString::fromUtf16(order))}}, std::move(children));
}

inline TJsonValue Logic(const char16_t* logic, TNodes children) {
  return Node(u"logic", {{QStringLiteral("logic"), Text(QString::fromUtf16(logic))}}, std::move(children));
}

inline TJsonValue Case(const QString& text, TNodes children) {
  return Node(u"case", {{QStringLiteral("value"), Text(text)}}, std::move(children));
}

// Frequent calls.
inline TJsonValue Var(const QString& name) {
  // The variable's name goes as a text under "Ident", as in Assign and Compute.
  return Call(u"Variable", {{u"Ident", Text(name)}});
}
inline TJsonValue Concat(TJsonValue a, TJsonValue b) {
  // Takes two values only: joining three means nesting, as in Concat(a, Concat(b, c)).
  return Call(u"Concat", {{u"String1", std::move(a)}, {u"String2", std::move(b)}});
}
inline TJsonValue Assign(const QString& name, TJsonValue value) {
  return Call(u"Assign", {{u"Ident", Text(name)}, {u"String", std::move(value)}});
}
// The value evaluated for its effects alone: its text is dropped.
inline TJsonValue Silent(TJsonValue value) {
  // Taking the leftmost "0" characters leaves the empty text, while the calls inside the value are
  // still made.
  return Call(u"Left String", {{u"String", std::move(value)}, {u"Count", Text(QStringLiteral("0"))}});
}
inline TJsonValue Compute(const QString& name) {
  return Call(u"Compute", {{u"Ident", Text(name)}});
}

} // namespace gs::tracery_form
