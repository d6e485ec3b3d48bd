// SPDX-License-Identifier: GPL-3.0-or-later
// Integers are decimal texts; integer arguments are read with the engine's conversion.
#include "engine/StdFunctions.h"

#include "engine/EngineErrors.h"
#include "engine/Random.h"
#include "engine/TextFileList.h"
#include "formats/FileFunctions.h"
#include "formats/LangStr.h"
#include "model/Functions.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace gs {
namespace {

// The value is cut to 32 bits before it is formatted, so only callers that have already wrapped or
// bounded it get its true digits.
QString Number(qint64 value) {
  return IntegerText(qint32(value));
}

qint32 Int(const TArgList& args, QStringView name) {
  return ToInteger(args.Value(name));
}

// 32-bit arithmetic with wrap-around.
qint32 Wrap(qint64 value) {
  // Going through the unsigned types keeps the low 32 bits and reads them as signed: 2147483647 +
  // 1 = 2147483648 comes back as -2147483648.
  return qint32(quint32(quint64(value)));
}

// ---- Element lists

// Rounded to the nearest integer, halves to even.
qint32 Milli(double value) {
  // nearbyint follows the current rounding mode, halves to even by default: a product of 2.5 gives
  // 2 and 3.5 gives 4.
  return qint32(std::nearbyint(value * 1000));
}

// AddElement is handled first because it is the only function that may create the group; every
// other one needs the group to exist, and without it Element and RandomElement give the empty text
// while the numeric ones give "0".
QString ElementFunction(TFunctionHost& g, quint16 id, const TArgList& args) {
  const QString ident = args.Value(u"Ident");
  if (id == fnAddElement) {
    const QString text = args.Value(u"String");
    g.LineParse.Add(ident, text);
    return text;
  }
  TParseGroup* group = g.LineParse.FindGroup(ident);
  if (!group) return id == fnElement || id == fnRandomElement ? QString() : Number(0);
  switch (id) {
  case fnSize: return Number(group->Count());
  // The Index argument counts from 1, and the group's items count from 0.
  case fnElement: return group->Item(Int(args, u"Index") - 1).Element;
  case fnElementIndex: return Number(group->IndexOf(args.Value(u"String")) + 1);
  case fnCounter: return Number(group->Item(Int(args, u"Index") - 1).Count);
  // An empty group gives 0 without asking for its leader; otherwise the leader's 0-based index is
  // made 1-based.
  case fnLeaderIndex: return Number(group->Count() ? group->Leader() + 1 : 0);
  // An empty group gives the empty text and does not call Random.
  case fnRandomElement: return group->Count() ? group->Item(int(Random(quint32(group->Count())))).Element : QString();
  case fnMillipercent:
  case fnMilliratio: {
    const TParseItem& item = group->Item(Int(args, u"Index") - 1);
    // The statistics are computed before Percent or Ratio is read, so the figures reflect the
    // group as it is now.
    group->ComputeStats();
    return Number(Milli(id == fnMillipercent ? item.Percent : item.Ratio));
  }
  default: return {};
  }
}

// ---- Strings

int EntryCount(const QString& string, const QString& substring) {
  if (substring.isEmpty()) return 0;  // the empty text would match everywhere without end
  // The matches are counted in the upper-cased copies and do not overlap, because p jumps past
  // each one: "aAaA" holds "aa" twice, not three times.
  const QString s = UpperCase(string), t = UpperCase(substring);
  int count = 0;
  for (qsizetype p = 0; p < s.size();) {
    if (QStringView(s).sliced(p).startsWith(t)) {
      ++count;
      p += t.size();
    } else {
      ++p;
    }
  }
  return count;
}

// Finds a text in another without regard to case, at positions of the searched text itself.
// The upper-cased forms are compared (the locale's casing) where upper-casing kept both
// lengths; where it changed one (such as "ß" or "ﬁ"), the search folds case instead, so a
// position never points into the upper-cased copy.
class TCaselessFinder {
public:
  // m_aligned is true only when upper-casing left both lengths unchanged; only then can an index
  // into the upper-cased text also serve as an index into the original.
  TCaselessFinder(const QString& text, const QString& what)
      : m_text(text), m_what(what), m_upperText(UpperCase(text)), m_upperWhat(UpperCase(what)),
        m_aligned(m_upperText.size() == text.size() && m_upperWhat.size() == what.size()) {}
  // Gives -1 when no match is found at or after from.
  qsizetype Find(qsizetype from) const {
    return m_aligned ? m_upperText.indexOf(m_upperWhat, from) : m_text.indexOf(m_what, from, Qt::CaseInsensitive);
  }
  qsizetype Length() const { return m_what.size(); }

private:
  // These are references, so a finder must not outlive the texts it was made with.
  const QString& m_text;
  const QString& m_what;
  const QString m_upperText, m_upperWhat;
  const bool m_aligned;
};

// Gives a 1-based position, or 0 when the substring is empty or absent: "Hello" searched for "LL"
// gives 3, and a miss gives -1 + 1 = 0.
qint32 Search(const QString& string, const QString& substring) {
  if (substring.isEmpty()) return 0;
  return qint32(TCaselessFinder(string, substring).Find(0) + 1);
}

// The texts these make can grow far beyond their arguments: they stop at the line's limit.
QString Replace(const QString& string, const QString& from, const QString& to, qsizetype limit) {
  // An empty pattern would match at every position without moving forward, so the text is returned
  // unchanged.
  if (from.isEmpty()) return string;
  const TCaselessFinder finder(string, from);
  QString out;
  qsizetype p = 0;
  // Each pass appends the text before the hit and then the replacement, and resumes after the
  // match: "aXbx" with "x" replaced by "--" gives "a--b--".
  for (qsizetype hit; (hit = finder.Find(p)) >= 0; p = hit + finder.Length()) {
    out += QStringView(string).sliced(p, hit - p);
    out += to;
    if (out.size() > limit) throw ELineLimitError(limit);
  }
  out += QStringView(string).sliced(p);
  return out;
}

QString Repeat(const QString& string, qint32 count, qsizetype limit) {
  if (count <= 0) return {};
  // The size is checked in 64 bits before repeating, so 1000 characters times 1000000 is measured
  // as 10^9 without overflowing.
  if (qint64(string.size()) * count > limit) throw ELineLimitError(limit);
  return string.repeated(count);
}

QString Reverse(const QString& string) {
  QString reversed = string;
  std::reverse(reversed.begin(), reversed.end());
  return reversed;
}

// The case of c copied onto d: no case leaves d; an upper-case c upper-cases it.
QChar CopyCaseOf(QChar c, QChar d) {
  // A character whose upper and lower forms are equal, such as a digit, has no case and leaves d
  // as it is. A character equal to its own upper form upper-cases d, and any other lower-cases it.
  // A change that yields more than one character keeps d.
  const QString upper = UpperCase(QString(c)), lower = LowerCase(QString(c));
  if (upper == lower) return d;
  const QString changed = upper == QString(c) ? UpperCase(QString(d)) : LowerCase(QString(d));
  return changed.size() == 1 ? changed.front() : d;
}

QString CopyCase(const QString& from, const QString& to, const QString& end) {
  // Characters are paired by position. The characters of to beyond the length of from take the
  // case of the first character of end, or, when end is empty, of the last paired result
  // character: "Ab" onto "xyz" gives "Xyz", and with end "Q" it gives "XyZ".
  QString result = to;
  const qsizetype common = std::min(from.size(), to.size());
  for (qsizetype i = 0; i < common; ++i) result[i] = CopyCaseOf(from[i], result[i]);
  if (to.size() > from.size() && !(from.isEmpty() && end.isEmpty())) {
    for (qsizetype i = from.size(); i < to.size(); ++i) {
      const QChar model = end.isEmpty() ? result[from.size() - 1] : end.front();
      result[i] = CopyCaseOf(model, result[i]);
    }
  }
  return result;
}

QString StringFunction(quint16 id, const TArgList& args, qsizetype limit) {
  const QString string = args.Value(u"String");
  switch (id) {
  case fnRim: return args.Value(u"Start") + string + args.Value(u"End");
  case fnLength: return Number(string.size());
  // LeftString passes 1 as the start, so Substring counts positions from 1.
  case fnSubstring: return Substring(string, Int(args, u"Start"), Int(args, u"Count"));
  case fnLeftString: return Substring(string, 1, Int(args, u"Count"));
  case fnRightString: {
    const qint32 count = Int(args, u"Count");
    // A negative count gives the empty text; QString::right returns the whole text when count
    // exceeds its length.
    return count < 0 ? QString() : string.right(count);
  }
  case fnEntryCount: return Number(EntryCount(string, args.Value(u"Substring")));
  case fnSearch: return Number(Search(string, args.Value(u"Substring")));
  case fnReplace: return Replace(string, args.Value(u"From"), args.Value(u"To"), limit);
  case fnRepeat: return Repeat(string, Int(args, u"Count"), limit);
  case fnReverse: return Reverse(string);
  case fnScheme: return WordScheme(string);
  case fnUpperCase: return UpperCase(string);
  case fnLowerCase: return LowerCase(string);
  case fnCopyCase: return CopyCase(args.Value(u"From"), args.Value(u"To"), args.Value(u"End"));
  case fnRandomChar: return string.isEmpty() ? QString() : QString(string[qsizetype(Random(quint32(string.size())))]);
  default: return {};
  }
}

// ---- Arithmetic

QString Arithmetic(quint16 id, const TArgList& args) {
  // Random's result plus 1 is formed in 64 bits and then handed to Number.
  if (id == fnRandom) return Number(qint64(Random(quint32(Int(args, u"Range")))) + 1);
  if (id == fnSquare) {
    // The square is taken in 64 bits and then wrapped: 50000 squared is 2500000000, which gives
    // -1794967296.
    const qint64 v = Int(args, u"Value");
    return Number(Wrap(v * v));
  }
  // Widening to 64 bits makes sums, differences and products exact before Wrap cuts them down to
  // 32 bits.
  const qint64 a = Int(args, u"Value1"), b = Int(args, u"Value2");
  switch (id) {
  case fnAdd: return Number(Wrap(a + b));
  case fnSubtract: return Number(Wrap(a - b));
  case fnMultiply: return Number(Wrap(a * b));
  case fnDivide:
  case fnMod:
    // A zero divisor raises the error before any division is done. Both / and % truncate toward
    // zero, so -7 / 2 gives -3 and -7 % 2 gives -1.
    if (b == 0) throw EDivByZeroError();
    return Number(Wrap(id == fnDivide ? a / b : a % b));  // 64 bits: INT32_MIN / -1 wraps, not traps
  default: return {};
  }
}

// ---- Text files

// Held for the call: a reload of the file meanwhile gives others a new object, not this one.
std::shared_ptr<TFileLines> FileOf(TFunctionHost& g, const TArgList& args) {
  // The file name is resolved against the dictionary file's path.
  return TextFileList().Get(ExpandRelative(g.DicFile(), args.Value(u"FileName")));
}

QString FileFunction(TFunctionHost& g, quint16 id, const TArgList& args) {
  if (id == fnTitle) return FileTitle(ExpandRelative(g.DicFile(), args.Value(u"FileName")));
  // The shared pointer keeps the file's lines alive until the switch has finished using the
  // reference below.
  const std::shared_ptr<TFileLines> file = FileOf(g, args);
  const TFileLines& lines = *file;
  switch (id) {
  case fnLineCount: return Number(lines.Count());
  case fnReadLine: {
    const qint32 index = Int(args, u"Index");
    // An index outside 1 to Count gives the empty text.
    return index >= 1 && index <= lines.Count() ? lines.Line(index - 1) : QString();
  }
  case fnLineIndex: return Number(lines.IndexOf(args.Value(u"String")) + 1);
  // An empty file gives the empty text and does not call Random.
  case fnRandomLine: return lines.Count() ? lines.Line(int(Random(quint32(lines.Count())))) : QString();
  default: return {};
  }
}

} // namespace

// Scans only this call's slice of the stack, m_begin to m_end. Names are compared with SameText,
// the first match wins, and a name that is absent gives the empty text.
QString TArgList::Value(QStringView name) const {
  for (size_t i = m_begin; i < m_end; ++i)
    if (SameText(*m_stack[i].name, name)) return m_stack[i].value;
  return {};
}

// Sets value and returns true for the nine measures listed below; for any other id it returns
// false and leaves value untouched.
bool IntegerMeasure(const TFunctionHost& g, quint16 id, qint32& value) {
  switch (id) {
  case fnWordCount: value = g.WordCount; return true;
  case fnWordIndex: value = g.WordIndex; return true;
  case fnWordLength: value = g.WordLength; return true;
  case fnPosition: value = g.Position; return true;
  case fnPartCount: value = g.PartCount; return true;
  case fnPartIndex: value = g.PartIndex; return true;
  case fnPassCount: value = g.PassCount; return true;
  case fnPassIndex: value = g.PassIndex; return true;
  case fnLengthToEnd: value = LengthToEnd(g.WordLength, g.Position, g.Sample); return true;
  default: return false;
  }
}

// Numbers without a row (26 to 29, 31, 73, 79 and any other) give the empty text.
QString CallStandardFunction(TFunctionHost& g, quint16 id, const TArgList& args) {
  // Each family of functions goes to its own helper, and each helper's switch repeats the ids that
  // are sent to it.
  switch (id) {
  case fnVariable: return g.Variables.Value(args.Value(u"Ident"));
  case fnAssign: {
    const QString text = args.Value(u"String");
    g.StoreVariable(args.Value(u"Ident"), text);
    return text;
  }
  case fnCompute: return g.ComputeVariable(args.Value(u"Ident"));
  case fnLine: return g.Words.Line();
  case fnWords: return g.Words.GetWord(Int(args, u"Index"));
  case fnSpacers: return g.Words.GetSpacer(Int(args, u"Index"));
  case fnWordCount: case fnWordIndex: case fnWordLength: case fnPosition: case fnPartCount:
  case fnPartIndex: case fnPassCount: case fnPassIndex: case fnLengthToEnd: {
    qint32 value = 0;
    // The result is not checked, because the cases above are exactly the ids that IntegerMeasure
    // handles.
    IntegerMeasure(g, id, value);
    return Number(value);
  }
  case fnWord: return g.Word;
  case fnWordStart: return WordStart(g.Word, g.Position);
  case fnWordEnd: return WordEnd(g.Word, g.WordLength, g.Position, g.Sample);
  case fnWordScheme: return WordScheme(g.Word);
  case fnWordSchemeStart: return WordScheme(WordStart(g.Word, g.Position));
  case fnWordSchemeEnd: return WordScheme(WordEnd(g.Word, g.WordLength, g.Position, g.Sample));
  case fnSample: return g.Sample;
  case fnSize: case fnElement: case fnElementIndex: case fnAddElement: case fnCounter:
  case fnLeaderIndex: case fnRandomElement: case fnMillipercent: case fnMilliratio:
    return ElementFunction(g, id, args);
  case fnConcat: return args.Value(u"String1") + args.Value(u"String2");
  case fnRim: case fnLength: case fnSubstring: case fnLeftString: case fnRightString:
  case fnEntryCount: case fnSearch: case fnReplace: case fnRepeat: case fnReverse:
  case fnScheme: case fnUpperCase: case fnLowerCase: case fnCopyCase: case fnRandomChar:
    return StringFunction(id, args, g.TextLimit());
  case fnAdd: case fnSubtract: case fnMultiply: case fnDivide: case fnMod: case fnSquare: case fnRandom:
    return Arithmetic(id, args);
  case fnLineCount: case fnReadLine: case fnLineIndex: case fnRandomLine: case fnTitle:
    return FileFunction(g, id, args);
  // The generator's level counts from 0 and is shown counting from 1.
  case fnGeneratorLevel: return Number(g.Level() + 1);
  case fnLanguageID: return Number(CurrentLanguage());
  case fnBlockIteration: return Number(g.BlockIteration);
  case fnChance: return Number(g.Chance);
  case fnRandomize: return Number(g.Randomize());
  case fnCheckedAnswer: return g.CheckedAnswerText();
  case fnDefaultAnswer: return g.DefaultAnswer();
  case fnIdent: return g.Ident;
  // The line is ended through the host, and the call itself gives the empty text.
  case fnTerminate: g.TerminateLine(); return {};
  default: return {};
  }
}

} // namespace gs
