// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryModifiers.h"

#include "model/TraceryForm.h"

#include <QStringList>

namespace gs {

using namespace tracery_form;

namespace {

const QString kMax = QStringLiteral("2147483647");
const QString kVowels = QStringLiteral("aeiou");
const QString kAlphaNum = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");

struct TBuilder {
  const TTraceryNames& n;

  TJsonValue In() const { return Var(n.Input()); }
  TJsonValue Length(TJsonValue s) const { return Call(u"Length", {{u"String", std::move(s)}}); }
  TJsonValue Left(TJsonValue s, TJsonValue count) const { return Call(u"Left String", {{u"String", std::move(s)}, {u"Count", std::move(count)}}); }
  TJsonValue Right(TJsonValue s, const QString& count) const { return Call(u"Right String", {{u"String", std::move(s)}, {u"Count", Text(count)}}); }
  TJsonValue Sub(TJsonValue s, TJsonValue start, TJsonValue count) const {
    return Call(u"Substring", {{u"String", std::move(s)}, {u"Start", std::move(start)}, {u"Count", std::move(count)}});
  }
  TJsonValue Search(TJsonValue sub, const QString& in) const { return Call(u"Search", {{u"Substring", std::move(sub)}, {u"String", Text(in)}}); }
  TJsonValue SearchIn(const QString& sub, TJsonValue in) const { return Call(u"Search", {{u"Substring", Text(sub)}, {u"String", std::move(in)}}); }
  TJsonValue Plus(TJsonValue a, TJsonValue b) const { return Call(u"Add", {{u"Value1", std::move(a)}, {u"Value2", std::move(b)}}); }
  TJsonValue Minus(TJsonValue a, TJsonValue b) const { return Call(u"Subtract", {{u"Value1", std::move(a)}, {u"Value2", std::move(b)}}); }
  // The input without its last character (the input is not empty).
  TJsonValue AllButLast() const { return Left(In(), Minus(Length(In()), Text(QStringLiteral("1")))); }
  TJsonValue LastIs(const QString& c) const { return Condition(Right(In(), QStringLiteral("1")), u"='", c); }

  // s and ed: endings after s, h and x, after e (ed only), after y with or without a vowel
  // before it, and any other.
  TNodes Endings(const QString& afterSibilant, const QString& afterE, const QString& afterConsonantY, const QString& afterVowelY,
                 const QString& other) const {
    TNodes answers;
    answers.push_back(Answer(Concat(In(), Text(afterSibilant)), {Logic(u"OR", {LastIs(QStringLiteral("s")), LastIs(QStringLiteral("h")), LastIs(QStringLiteral("x"))})}));
    if (!afterE.isEmpty()) answers.push_back(Answer(Concat(In(), Text(afterE)), {LastIs(QStringLiteral("e"))}));
    // The character before the y; none for a lone y (no vowel then).
    TJsonValue beforeY = Right(AllButLast(), QStringLiteral("1"));
    answers.push_back(Answer(Concat(AllButLast(), Text(afterConsonantY)), {LastIs(QStringLiteral("y")), Condition(Search(std::move(beforeY), kVowels), u"=", QStringLiteral("0"))}));
    answers.push_back(Answer(Concat(In(), Text(afterVowelY)), {LastIs(QStringLiteral("y"))}));
    answers.push_back(Answer(Concat(In(), Text(other))));
    return answers;
  }

  TNodes A() const {
    const QString a = QStringLiteral("a "), an = QStringLiteral("an ");
    return {Answer(Concat(Text(a), In()), {Condition(Left(In(), Text(QStringLiteral("1"))), u"=", QStringLiteral("u")),
                                           Condition(Sub(In(), Text(QStringLiteral("3")), Text(QStringLiteral("1"))), u"=", QStringLiteral("i"))}),
            Answer(Concat(Text(an), In()), {Condition(Search(Left(In(), Text(QStringLiteral("1"))), kVowels), u">", QStringLiteral("0"))}),
            Answer(Concat(Text(a), In()))};
  }

  TNodes Capitalize() const {
    return {Answer(Concat(Call(u"Upper Case", {{u"String", Left(In(), Text(QStringLiteral("1")))}}), Sub(In(), Text(QStringLiteral("2")), Text(kMax))))};
  }

  // s of the first word, a blank, and the words after it.
  TNodes FirstS(const QString& sIdent) const {
    TJsonValue space = SearchIn(QStringLiteral(" "), In());
    TJsonValue first = Left(In(), Minus(space, Text(QStringLiteral("1"))));
    TJsonValue rest = Sub(In(), Plus(space, Text(QStringLiteral("1"))), Text(kMax));
    TJsonValue split = Silent(Concat(Assign(n.Rest(), std::move(rest)), Assign(n.Input(), std::move(first))));
    TJsonValue sOfInput = Concat(Compute(sIdent), Text(QStringLiteral(" ")));
    return {Answer(Concat(std::move(split), Concat(sOfInput, Var(n.Rest()))), {Condition(SearchIn(QStringLiteral(" "), In()), u">", QStringLiteral("0"))}),
            Answer(sOfInput)};
  }

  // A loop over the input's characters: out collects them, each capitalised when it is a
  // letter or digit after anything else (or at the start).
  TNodes CapitalizeAll() const {
    TJsonValue index = Call(u"Block Iteration");
    TJsonValue here = Sub(In(), index, Text(QStringLiteral("1")));
    TJsonValue before = Right(Left(In(), Minus(index, Text(QStringLiteral("1")))), QStringLiteral("1"));
    TJsonValue hereIs = Search(here, kAlphaNum);
    TJsonValue beforeIs = Search(before, kAlphaNum);
    const auto append = [&](TJsonValue c) { return Assign(n.Output(), Concat(Var(n.Output()), std::move(c))); };
    TNodes loop;
    loop.push_back(Answer(Var(n.Output()), {Condition(Minus(index, Length(In())), u">", QStringLiteral("0"))}));
    loop.push_back(Command(append(Call(u"Upper Case", {{u"String", here}})), {Condition(beforeIs, u"=", QStringLiteral("0")), Condition(hereIs, u">", QStringLiteral("0"))}));
    loop.push_back(Command(append(here), {Logic(u"OR", {Condition(beforeIs, u">", QStringLiteral("0")), Condition(hereIs, u"=", QStringLiteral("0"))})}));
    return {Command(Assign(n.Output(), Text(QString()))), Block(u"Loop", std::move(loop))};
  }

  // Every occurrence of from replaced by to, matched exactly, left to right.
  TNodes Replace(const QString& from, const QString& to) const {
    const QString length = QString::number(from.size());
    TJsonValue p = Var(n.Position());
    TJsonValue piece = Sub(In(), p, Text(length));
    const auto step = [&](TJsonValue text, const QString& by) {
      return Concat(Assign(n.Output(), Concat(Var(n.Output()), std::move(text))), Assign(n.Position(), Plus(p, Text(by))));
    };
    TNodes loop;
    loop.push_back(Answer(Var(n.Output()), {Condition(Minus(p, Length(In())), u">", QStringLiteral("0"))}));
    loop.push_back(Command(step(Text(to), length), {Condition(piece, u"='", from)}));
    loop.push_back(Command(step(Sub(In(), p, Text(QStringLiteral("1"))), QStringLiteral("1")), {Condition(piece, u"!'=", from)}));
    return {Command(Assign(n.Output(), Text(QString()))), Command(Assign(n.Position(), Text(QStringLiteral("1")))), Block(u"Loop", std::move(loop))};
  }
};

// Tracery's reading of a modifier: a name, and the parameters in the first parentheses.
void SplitModifier(const QString& modifier, QString& name, QStringList& params) {
  name = modifier;
  const qsizetype open = modifier.indexOf(u'(');
  if (open <= 0) return;
  const qsizetype close = modifier.indexOf(u')', open + 1);
  if (close < 0 || close == open + 1) return;
  params = modifier.mid(open + 1, close - open - 1).split(u',');
  name = modifier.left(open);
}

} // namespace

std::optional<TModifierCase> ModifierCase(const QString& modifier, const TTraceryNames& names, QString& fault) {
  QString name;
  QStringList params;
  SplitModifier(modifier, name, params);
  const TBuilder b{names};
  const QString ident = names.prefix + name;
  TNodes answers;
  if (name == u"capitalize") answers = b.Capitalize();
  else if (name == u"capitalizeAll") answers = b.CapitalizeAll();
  else if (name == u"a") answers = b.A();
  else if (name == u"s") answers = b.Endings(QStringLiteral("es"), QString(), QStringLiteral("ies"), QStringLiteral("s"), QStringLiteral("s"));
  else if (name == u"ed") answers = b.Endings(QStringLiteral("ed"), QStringLiteral("d"), QStringLiteral("ied"), QStringLiteral("d"), QStringLiteral("ed"));
  else if (name == u"firstS") answers = b.FirstS(names.prefix + QStringLiteral("s"));
  else if (name == u"replace") {
    if (params.size() != 2) return fault = QStringLiteral("replace needs two arguments"), std::nullopt;
    if (params[0].isEmpty()) return fault = QStringLiteral("replace of an empty text matches between every two characters"), std::nullopt;
    if (params[1].contains(u'$')) return fault = QStringLiteral("a replacement with \"$\" is a pattern"), std::nullopt;
    answers = b.Replace(params[0], params[1]);
    return TModifierCase{ident + u'(' + params.join(u',') + u')', Case(ident + u'(' + params.join(u',') + u')', std::move(answers))};
  } else {
    fault = QStringLiteral("unknown modifier \"%1\"").arg(modifier);
    return std::nullopt;
  }
  return TModifierCase{ident, Case(ident, std::move(answers))};
}

TJsonValue ApplyModifier(const QString& ident, TJsonValue value, const TTraceryNames& names) {
  return Concat(Silent(Assign(names.Input(), std::move(value))), Compute(ident));
}

} // namespace gs
