// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryModifiers.h"

namespace gs {

using namespace tracery_records;

namespace {

const QString kMax = QStringLiteral("2147483647");
// Tracery's character classes, exactly (its tests compare ASCII characters), each character
// between bars so that a test of the empty text never holds.
const QString kVowels = QStringLiteral("|a|e|i|o|u|A|E|I|O|U|");
const QString kU = QStringLiteral("|u|U|");
const QString kI = QStringLiteral("|i|I|");
const QString kAlphaNum = [] {
  QString set = QStringLiteral("|");
  for (char16_t c = u'a'; c <= u'z'; ++c) set += QChar(c) + QStringLiteral("|") + QChar(c - 32) + u'|';
  for (char16_t c = u'0'; c <= u'9'; ++c) set += QChar(c) + QStringLiteral("|");
  return set;
}();

struct TBuilder {
  const TTraceryNames& n;

  TVal In() const { return Var(n.Input()); }
  TVal Number(int value) const { return Text(QString::number(value)); }
  TVal Length(const TVal& s) const { return Call(fnLength, {{"String", s}}); }
  TVal Left(const TVal& s, const TVal& count) const { return Call(fnLeftString, {{"String", s}, {"Count", count}}); }
  TVal Right(const TVal& s, int count) const { return Call(fnRightString, {{"String", s}, {"Count", Number(count)}}); }
  TVal Sub(const TVal& s, const TVal& start, const TVal& count) const {
    return Call(fnSubstring, {{"String", s}, {"Start", start}, {"Count", count}});
  }
  TVal SearchIn(QStringView sub, const TVal& in) const { return Call(fnSearch, {{"Substring", Text(sub)}, {"String", in}}); }
  TVal Plus(const TVal& a, const TVal& b) const { return Call(fnAdd, {{"Value1", a}, {"Value2", b}}); }
  TVal Minus(const TVal& a, const TVal& b) const { return Call(fnSubtract, {{"Value1", a}, {"Value2", b}}); }
  // The input without its last character (the input is not empty).
  TVal AllButLast() const { return Left(In(), Minus(Length(In()), Number(1))); }
  TNode LastIs(const QString& c) const { return Condition(Right(In(), 1), rsExactEqual, c); }
  // Whether the text c (one character, or none) is one of the set's, exactly.
  TNode IsIn(const TVal& c, const QString& set, bool is = true) const {
    const TVal barred = Concat(Concat(Text(u"|"), c), Text(u"|"));
    return Condition(Text(set), is ? rsExactContains : rsExactNotContains, barred);
  }

  // s and ed: endings after s, h and x, after e (ed only), after y with or without a vowel
  // before it, and any other.
  TNodes Endings(const QString& afterSibilant, const QString& afterE, const QString& afterConsonantY, const QString& afterVowelY,
                 const QString& other) const {
    TNodes answers;
    answers.push_back(Answer(Concat(In(), Text(afterSibilant)),
                             {Logic(lkOr, {LastIs(QStringLiteral("s")), LastIs(QStringLiteral("h")), LastIs(QStringLiteral("x"))})}));
    if (!afterE.isEmpty()) answers.push_back(Answer(Concat(In(), Text(afterE)), {LastIs(QStringLiteral("e"))}));
    // The character before the y; none for a lone y (no vowel then).
    const TVal beforeY = Right(AllButLast(), 1);
    answers.push_back(Answer(Concat(AllButLast(), Text(afterConsonantY)), {LastIs(QStringLiteral("y")), IsIn(beforeY, kVowels, false)}));
    answers.push_back(Answer(Concat(In(), Text(afterVowelY)), {LastIs(QStringLiteral("y"))}));
    answers.push_back(Answer(Concat(In(), Text(other))));
    return answers;
  }

  TNodes A() const {
    const QString a = QStringLiteral("a "), an = QStringLiteral("an ");
    return {Answer(Concat(Text(a), In()), {IsIn(Left(In(), Number(1)), kU), IsIn(Sub(In(), Number(3), Number(1)), kI)}),
            Answer(Concat(Text(an), In()), {IsIn(Left(In(), Number(1)), kVowels)}),
            Answer(Concat(Text(a), In()))};
  }

  TNodes Capitalize() const {
    return {Answer(Concat(Call(fnUpperCase, {{"String", Left(In(), Number(1))}}), Sub(In(), Number(2), Text(kMax))))};
  }

  // s of the first word, a blank, and the words after it.
  TNodes FirstS(const QString& sIdent) const {
    const TVal space = SearchIn(u" ", In());
    const TVal first = Left(In(), Minus(space, Number(1)));
    const TVal rest = Sub(In(), Plus(space, Number(1)), Text(kMax));
    const TVal split = Silent(Concat(Assign(n.Rest(), rest), Assign(n.Input(), first)));
    const TVal sOfInput = Concat(Compute(sIdent), Text(u" "));
    return {Answer(Concat(split, Concat(sOfInput, Var(n.Rest()))), {Condition(SearchIn(u" ", In()), rsGreater, u"0")}),
            Answer(sOfInput)};
  }

  // A loop over the input's characters: out collects them, each capitalised when it is an
  // ASCII letter or digit after anything else (or at the start).
  TNodes CapitalizeAll() const {
    const TVal index = Call(fnBlockIteration);
    const TVal here = Sub(In(), index, Number(1));
    const TVal before = Right(Left(In(), Minus(index, Number(1))), 1);
    const auto append = [&](const TVal& c) { return Assign(n.Output(), Concat(Var(n.Output()), c)); };
    TNodes loop;
    loop.push_back(Answer(Var(n.Output()), {Condition(Minus(index, Length(In())), rsGreater, u"0")}));
    loop.push_back(Command(append(Call(fnUpperCase, {{"String", here}})), {IsIn(before, kAlphaNum, false), IsIn(here, kAlphaNum)}));
    loop.push_back(Command(append(here), {Logic(lkOr, {IsIn(before, kAlphaNum), IsIn(here, kAlphaNum, false)})}));
    return {Command(Assign(n.Output(), Text(u""))), Block(okLoop, loop)};
  }

  // Every occurrence of from replaced by to, matched exactly, left to right.
  TNodes Replace(const QString& from, const QString& to) const {
    const int length = int(from.size());
    const TVal p = Var(n.Position());
    const TVal piece = Sub(In(), p, Number(length));
    const auto step = [&](const TVal& text, int by) {
      return Concat(Assign(n.Output(), Concat(Var(n.Output()), text)), Assign(n.Position(), Plus(p, Number(by))));
    };
    TNodes loop;
    loop.push_back(Answer(Var(n.Output()), {Condition(Minus(p, Length(In())), rsGreater, u"0")}));
    loop.push_back(Command(step(Text(to), length), {Condition(piece, rsExactEqual, from)}));
    loop.push_back(Command(step(Sub(In(), p, Number(1)), 1), {Condition(piece, rsExactNotEqual, from)}));
    return {Command(Assign(n.Output(), Text(u""))), Command(Assign(n.Position(), Number(1))), Block(okLoop, loop)};
  }

  // One rule of the entry in the input, drawn at random: the position drawn, then the rules
  // before it dropped one by one.
  TNodes PickRule() const {
    const TVal sep = Text(QString(QChar(kRuleSeparator)));
    const TVal count = Plus(Call(fnEntryCount, {{"Substring", sep}, {"String", In()}}), Number(1));
    const TVal p = Var(n.Position());
    const TVal at = Call(fnSearch, {{"Substring", sep}, {"String", In()}});
    TNodes loop;
    loop.push_back(Answer(Left(In(), Minus(at, Number(1))), {Condition(p, rsEqual, u"1"), Condition(at, rsGreater, u"0")}));
    loop.push_back(Answer(In(), {Condition(p, rsEqual, u"1")}));
    loop.push_back(Command(Concat(Assign(n.Input(), Sub(In(), Plus(at, Number(1)), Text(kMax))), Assign(n.Position(), Minus(p, Number(1))))));
    return {Command(Assign(n.Position(), Call(fnRandom, {{"Range", count}}))), Block(okLoop, loop)};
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
  QString ident = names.prefix + name;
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
    ident += u'(' + params.join(u',') + u')';
  } else {
    fault = QStringLiteral("unknown modifier \"%1\"").arg(modifier);
    return std::nullopt;
  }
  return TModifierCase{ident, Case(ident, answers)};
}

TVal ApplyModifiers(const QStringList& idents, const TVal& value, const TTraceryNames& names) {
  if (idents.isEmpty()) return value;
  std::vector<TVal> steps{Assign(names.Input(), value)};
  for (qsizetype i = 0; i + 1 < idents.size(); ++i) steps.push_back(Assign(names.Input(), Compute(idents[i])));
  return Concat(Silent(Joined(steps)), Compute(idents.back()));
}

TNode PickRuleCase(const TTraceryNames& names) {
  return Case(names.PickRule(), TBuilder{names}.PickRule());
}

} // namespace gs
