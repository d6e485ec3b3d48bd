// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryImport.h"

#include "formats/Stream.h"
#include "model/DicTextForm.h"
#include "model/Limits.h"
#include "model/TraceryRecords.h"
#include "model/TraceryModifiers.h"
#include "model/TraceryRules.h"
#include "platform/TextDecode.h"

#include <QHash>
#include <QSet>
#include <map>

namespace gs {

using namespace tracery_records;

namespace {

// A symbol's stack of pushed texts: each entry ends with kEntryEnd, the newest first; below
// them kBaseGone once the symbol's own rules were popped too (Tracery then gives "((symbol))").
const QString kEntryEnd = QString(QChar(0x1F));
const QString kBaseGone = QString(QChar(0x1E));
// Stands for an escaped backslash while the line's other escapes go.
const QString kBackslashMark = QString(QChar(0x1C));
const QString kMax = QStringLiteral("2147483647");

QString TooDeep() {
  return QStringLiteral("nested deeper than a dictionary holds (%1 levels)").arg(MaxNestingDepth);
}

// A rule that cannot be mapped.
struct EUnmapped {
  QString reason;
};

// NUL ends a text in a dictionary file, and the import marks its stacks with U+001C to U+001F.
bool Unwritable(QStringView text) {
  return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() == 0 || (c.unicode() >= 0x1C && c.unicode() <= 0x1F); });
}

struct TSymbol {
  QString name;
  const TJsonValue* rules;
};

// What a symbol's texts are made of: the symbols its rules (or the rules pushed on it) name
// outside actions, and whether one of them holds an escape.
struct TFlow {
  QSet<QString> names;
  bool escapes = false;
};

class TImporter {
public:
  TImporter(const TJsonValue& grammar, const TTraceryImportOptions& options) : m_options(options) {
    if (!grammar.IsObject()) throw ETextForm(QString(), QStringLiteral("a Tracery grammar is an object of symbols"));
    ReadSymbols(grammar);
    CheckRoom(m_symbols.size());
    m_names.prefix = QStringLiteral("\u00B7");
    while (ClashesWithPrefix()) m_names.prefix += QChar(0x00B7);
    for (const TSymbol& s : m_symbols) {
      if (s.rules->IsString()) Scan(s.rules->String(), &s.name, 0);
      if (!s.rules->IsArray()) continue;
      for (const TJsonValue& r : s.rules->Array())
        if (r.IsString()) Scan(r.String(), &s.name, 0);
    }
    CheckRoom(m_symbols.size() + size_t(m_targetOrder.size() + m_modifiers.size()) + 2);
    for (const QString& modifier : m_modifiers) AddModifierCase(modifier);
    FindEscapedFlows();
  }

  void Write(TStreamWriter& out) {
    TDicFile head;
    head.Info().Title().SetEnglishText(m_options.title);
    head.Info().Hint().SetEnglishText(QStringLiteral("Imported from a Tracery grammar."));
    head.SaveHeadToStream(out, QString());
    out.WriteU8(nkRoot);
    out.WriteU16(2);
    out.WriteBytes(Request(rcLine, {Answer(LineValue())}));
    const int count = int(m_symbols.size() + m_targetOrder.size() + m_modifierCases.size()) + (m_pickUsed ? 1 : 0);
    out.WriteBytes(RequestHead(rcCompute, 1));
    out.WriteBytes(SelectorHead(Call(fnIdent), rsExactEqual, count));
    for (const TSymbol& s : m_symbols) out.WriteBytes(SymbolCase(s.name, s.rules));
    for (const QString& target : m_targetOrder) out.WriteBytes(SymbolCase(target, nullptr));
    // The modifiers' cases last: they are computed as often as any symbol, but read less.
    for (const auto& [ident, node] : m_modifierCases) out.WriteBytes(node);
    if (m_pickUsed) out.WriteBytes(PickRuleCase(m_names));
  }

  std::vector<TTraceryOmission> TakeOmissions() { return std::move(m_omissions); }

private:
  // In the order of first appearance; of two members with one name the last counts, as
  // JSON.parse has it.
  void ReadSymbols(const TJsonValue& grammar) {
    QHash<QString, size_t> index;
    for (const auto& [name, rules] : grammar.Members()) {
      const auto found = index.constFind(name);
      if (found != index.constEnd()) {
        m_symbols[*found].rules = &rules;
        continue;
      }
      index.insert(name, m_symbols.size());
      m_symbols.push_back({name, &rules});
    }
    for (const TSymbol& s : m_symbols) m_grammarSymbols.insert(s.name);
  }

  bool ClashesWithPrefix() const {
    return std::any_of(m_symbols.begin(), m_symbols.end(), [this](const TSymbol& s) { return s.name.startsWith(m_names.prefix); });
  }

  void Omit(const QString& symbol, const QString& rule, const QString& reason) { m_omissions.push_back({symbol, rule, reason}); }

  // ---- The scan before anything is made: the symbols that actions push to or pop (the
  // actions of pushed rules included), the modifiers, and where escapes flow.

  void Scan(const QString& rule, const QString* owner, int level) {
    // Such a rule is left out when it is made.
    if (level > MaxNestingDepth || (level == 0 && TraceryBracketDepth(rule) > MaxNestingDepth)) return;
    if (rule.contains(u'\\')) {
      m_escapes = true;
      if (owner) m_flows[*owner].escapes = true;
    }
    for (const TTracerySection& s : ParseTraceryRule(rule)) {
      if (s.kind == tsAction) ScanAction(s.raw, level + 1);
      if (s.kind != tsTag) continue;
      const TTraceryTag tag = ParseTraceryTag(s.raw);
      for (const QString& raw : tag.actions) ScanAction(raw, level + 1);
      if (tag.hasSymbol && owner) m_flows[*owner].names.insert(tag.symbol);
      for (const QString& modifier : tag.modifiers) AddModifier(modifier);
    }
  }

  void ScanAction(const QString& raw, int level) {
    const TTraceryAction a = ParseTraceryAction(raw);
    if (a.kind == TTraceryAction::taRule) return Scan(a.target, nullptr, level);
    if (!m_targets.contains(a.target)) {
      m_targets.insert(a.target);
      if (!m_grammarSymbols.contains(a.target)) m_targetOrder.append(a.target);
    }
    if (a.kind != TTraceryAction::taPush) return;
    const QStringList rules = a.rule.split(u',');
    if (rules.size() > 1) m_pickUsed = true;
    for (const QString& r : rules) Scan(r, &a.target, level);
  }

  void AddModifier(const QString& modifier) {
    if (m_modifiers.contains(modifier)) return;
    m_modifiers.insert(modifier);
    if (modifier == u"firstS") AddModifier(QStringLiteral("s"));  // firstS computes s
  }

  void AddModifierCase(const QString& modifier) {
    QString fault;
    std::optional<TModifierCase> c = ModifierCase(modifier, m_names, fault);
    m_modifierIdents.insert(modifier, c ? c->ident : QString());
    if (c && !m_modifierCases.count(c->ident)) m_modifierCases.emplace(c->ident, std::move(c->node));
  }

  // The cases of the "Compute" selector (symbols, pushed symbols the grammar lacks, modifiers
  // and the import's own) must fit in one node: checked before they are made.
  static void CheckRoom(size_t cases) {
    if (cases > size_t(MaxChildCount))
      throw ETextForm(QString(), QStringLiteral("more symbols and modifiers than a dictionary holds (%1)").arg(MaxChildCount));
  }

  // The symbols whose texts may hold an escape: those with one in a rule, and those that name
  // such a symbol.
  void FindEscapedFlows() {
    QHash<QString, QStringList> users;
    QStringList queue;
    for (auto it = m_flows.cbegin(); it != m_flows.cend(); ++it) {
      for (const QString& name : it->names) users[name].append(it.key());
      if (it->escapes) queue.append(it.key());
    }
    m_escaped = QSet<QString>(queue.begin(), queue.end());
    while (!queue.isEmpty()) {
      const QString name = queue.takeLast();
      for (const QString& user : users.value(name))
        if (!m_escaped.contains(user)) {
          m_escaped.insert(user);
          queue.append(user);
        }
    }
  }

  // Tracery keeps a pushed rule's text with its escapes and reads it again as a rule when the
  // symbol is expanded: what it then makes of the escapes cannot be said beforehand.
  bool CarriesEscapes(const QString& rule) const {
    if (rule.contains(u'\\')) return true;
    for (const TTracerySection& s : ParseTraceryRule(rule))
      if (s.kind == tsTag && m_escaped.contains(ParseTraceryTag(s.raw).symbol)) return true;
    return false;
  }

  // ---- The dictionary

  TVal LineValue() {
    try {
      if (!m_grammarSymbols.contains(m_options.start) && !m_targets.contains(m_options.start))
        Omit(m_options.start, QString(), QStringLiteral("the start symbol is not in the grammar"));
      const TVal line = RuleValue(u'#' + m_options.start + u'#', 0);
      return m_escapes ? WithoutEscapes(line) : line;
    } catch (const EUnmapped& e) {
      Omit(m_options.start, QString(), e.reason);
      return Text(u"");
    }
  }

  // Tracery's removal of escapes from the finished line: "\\" stands for one backslash, any
  // other backslash goes.
  static TVal WithoutEscapes(const TVal& line) {
    const auto replace = [](const TVal& s, QStringView from, QStringView to) {
      return Call(fnReplace, {{"String", s}, {"From", Text(from)}, {"To", Text(to)}});
    };
    return replace(replace(replace(line, u"\\\\", kBackslashMark), u"\\", u""), kBackslashMark, u"\\");
  }

  // The texts of a symbol's rules; what is not a text is omitted.
  QStringList RuleTexts(const QString& symbol, const TJsonValue& rules) {
    if (rules.IsString()) return {rules.String()};
    QStringList texts;
    if (!rules.IsArray()) {
      Omit(symbol, QString(), QStringLiteral("its rules are neither a text nor a list of texts"));
      return texts;
    }
    for (const TJsonValue& r : rules.Array()) {
      if (r.IsString()) texts.append(r.String());
      else Omit(symbol, QString(), QStringLiteral("a rule that is not a text"));
    }
    return texts;
  }

  TNode SymbolCase(const QString& symbol, const TJsonValue* rules) {
    TNodes children;
    if (m_targets.contains(symbol)) StackAnswers(symbol, children);
    if (Unwritable(symbol)) {
      Omit(symbol, QString(), QStringLiteral("its name holds a control character"));
      return Case(QString(), {});
    }
    if (!rules) {
      children.push_back(Answer(Text(QStringLiteral("((%1))").arg(symbol))));
      return Case(symbol, children);
    }
    const QStringList texts = RuleTexts(symbol, *rules);
    TNodes answers;
    if (texts.size() > MaxChildCount) {
      Omit(symbol, QString(), QStringLiteral("more than %1 rules").arg(MaxChildCount));
    } else {
      for (const QString& rule : texts) {
        try {
          answers.push_back(Answer(RuleValue(rule, 0)));
        } catch (const EUnmapped& e) {
          Omit(symbol, rule, e.reason);
        }
      }
    }
    children.push_back(Block(okRandom, answers));
    return Case(symbol, children);
  }

  // The answers that read a symbol's stack before its own rules: "((symbol))" once they were
  // popped, else the newest entry (one of its rules, drawn, when it holds several).
  void StackAnswers(const QString& symbol, TNodes& children) {
    const QString stack = m_names.Stack(symbol);
    const TVal top = Call(fnLeftString, {{"String", Var(stack)}, {"Count", Call(fnSubtract, {{"Value1", Search(Var(stack))}, {"Value2", Text(u"1")}})}});
    const TNode pushed = Condition(Var(stack), rsNotEqual, u"");
    children.push_back(Answer(Text(QStringLiteral("((%1))").arg(symbol)),
                              {Condition(Call(fnLeftString, {{"String", Var(stack)}, {"Count", Text(u"1")}}), rsExactEqual, kBaseGone)}));
    if (m_pickUsed)
      children.push_back(Answer(Concat(Silent(Assign(m_names.Input(), top)), Compute(m_names.PickRule())),
                                {pushed, Condition(top, rsExactContains, QString(QChar(kRuleSeparator)))}));
    children.push_back(Answer(top, {pushed}));
  }

  static TVal Search(const TVal& in) { return Call(fnSearch, {{"Substring", Text(kEntryEnd)}, {"String", in}}); }

  // The value whose text is the rule's expansion, left to right, escapes kept.
  // Each bracket adds a level to the value (the action's call): deeper brackets are refused at
  // once, before the rule is read level by level.
  TVal RuleValue(const QString& rule, int level) {
    if (level > MaxNestingDepth || (level == 0 && TraceryBracketDepth(rule) > MaxNestingDepth)) throw EUnmapped{TooDeep()};
    if (Unwritable(rule)) throw EUnmapped{QStringLiteral("it holds a control character")};
    QStringList errors;
    const std::vector<TTracerySection> sections = ParseTraceryRule(rule, &errors);
    if (!errors.isEmpty()) throw EUnmapped{QStringLiteral("Tracery reads it with errors: ") + errors.join(QStringLiteral(", "))};
    std::vector<TVal> pieces;
    QString plain;  // neighbouring texts are one constant
    const auto flush = [&] {
      if (!plain.isEmpty()) pieces.push_back(Text(plain));
      plain.clear();
    };
    for (const TTracerySection& s : sections) {
      if (s.kind == tsPlain) {
        plain += s.raw;
        continue;
      }
      flush();
      pieces.push_back(s.kind == tsTag ? TagValue(s.raw, level + 1) : Silent(ActionValue(s.raw, level + 1)));
    }
    flush();
    TVal value = Joined(pieces);
    if (value.depth > MaxNestingDepth) throw EUnmapped{TooDeep()};
    return value;
  }

  TVal TagValue(const QString& contents, int level) {
    const TTraceryTag tag = ParseTraceryTag(contents);
    if (tag.twoSymbols) throw EUnmapped{QStringLiteral("a tag with two symbols")};
    std::vector<TVal> effects, undo;
    for (const QString& raw : tag.actions) {
      effects.push_back(ActionValue(raw, level));
      const TTraceryAction a = ParseTraceryAction(raw);
      if (a.kind == TTraceryAction::taPush) undo.push_back(PopValue(a.target));
    }
    TVal value = !tag.hasSymbol ? Text(u"((undefined))")
                 : m_grammarSymbols.contains(tag.symbol) || m_targets.contains(tag.symbol) ? Compute(tag.symbol)
                                                                                           : Text(QStringLiteral("((%1))").arg(tag.symbol));
    QStringList idents;
    for (const QString& modifier : tag.modifiers) {
      const QString ident = m_modifierIdents.value(modifier);
      if (ident.isEmpty()) {
        QString fault;
        ModifierCase(modifier, m_names, fault);
        throw EUnmapped{fault};
      }
      idents.append(ident);
    }
    value = ApplyModifiers(idents, value, m_names);
    std::vector<TVal> pieces;
    if (!effects.empty()) pieces.push_back(Silent(Joined(effects)));
    pieces.push_back(std::move(value));
    if (!undo.empty()) pieces.push_back(Silent(Joined(undo)));
    return Joined(pieces);
  }

  TVal ActionValue(const QString& raw, int level) {
    const TTraceryAction a = ParseTraceryAction(raw);
    if (a.kind == TTraceryAction::taRule) return RuleValue(a.target, level);
    if (a.kind == TTraceryAction::taPop) return PopValue(a.target);
    const QString stack = m_names.Stack(a.target);
    std::vector<TVal> entry;
    for (const QString& rule : a.rule.split(u',')) {
      if (CarriesEscapes(rule)) throw EUnmapped{QStringLiteral("a push of text with escapes (Tracery reads pushed text again as a rule)")};
      if (!entry.empty()) entry.push_back(Text(QString(QChar(kRuleSeparator))));
      entry.push_back(RuleValue(rule, level));
    }
    entry.push_back(Text(kEntryEnd));
    entry.push_back(Var(stack));
    return Assign(stack, Joined(entry));
  }

  // The newest entry goes; with none left the symbol's own rules go too, as Tracery's stack
  // loses its base.
  TVal PopValue(const QString& target) const {
    const QString stack = m_names.Stack(target);
    const TVal after = Call(fnAdd, {{"Value1", Search(Var(stack))}, {"Value2", Text(u"1")}});
    const TVal rest = Call(fnSubstring, {{"String", Var(stack)}, {"Start", after}, {"Count", Text(kMax)}});
    const TVal wasEmpty = Call(fnSubtract, {{"Value1", Text(u"1")}, {"Value2", Call(fnLength, {{"String", Call(fnLeftString, {{"String", Var(stack)}, {"Count", Text(u"1")}})}})}});
    return Assign(stack, Concat(rest, Call(fnLeftString, {{"String", Text(kBaseGone)}, {"Count", wasEmpty}})));
  }

  const TTraceryImportOptions& m_options;
  TTraceryNames m_names;
  std::vector<TSymbol> m_symbols;
  QSet<QString> m_grammarSymbols;
  QSet<QString> m_targets;      // pushed or popped
  QStringList m_targetOrder;    // those the grammar does not have, as first met
  QSet<QString> m_modifiers;                 // as written after the symbols
  QHash<QString, QString> m_modifierIdents;  // empty for a modifier without a case
  std::map<QString, TNode> m_modifierCases;
  bool m_pickUsed = false;      // a push of several rules
  bool m_escapes = false;       // a rule holds an escape
  QHash<QString, TFlow> m_flows;
  QSet<QString> m_escaped;
  std::vector<TTraceryOmission> m_omissions;
};

// The byte offset of the first byte that is not part of valid UTF-8; -1 when all are.
qsizetype FirstBadUtf8(QByteArrayView bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const qsizetype n = bytes.size();
  for (qsizetype i = 0; i < n;) {
    const unsigned c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int follow = 0;
    unsigned least = 0;
    if (c >= 0xC2 && c <= 0xDF) follow = 1, least = 0x80;
    else if (c >= 0xE0 && c <= 0xEF) follow = 2, least = 0x800;
    else if (c >= 0xF0 && c <= 0xF4) follow = 3, least = 0x10000;
    else return i;
    unsigned code = c & (0x3Fu >> follow);
    for (int k = 1; k <= follow; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return i;
      code = (code << 6) | (p[i + k] & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return i;
    i += follow + 1;
  }
  return -1;
}

} // namespace

std::vector<TTraceryOmission> WriteTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TStreamWriter& out) {
  TImporter importer(grammar, options);
  importer.Write(out);
  return importer.TakeOmissions();
}

std::vector<TTraceryOmission> ImportTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TDicFile& dic) {
  TStreamWriter out;
  std::vector<TTraceryOmission> omissions = WriteTracery(grammar, options, out);
  TStreamReader stream(out.Bytes());
  dic.LoadFromStream(stream, QString());
  return omissions;
}

TJsonValue ReadGrammar(QByteArrayView bytes) {
  const TDecodedText decoded = DecodeText(bytes);
  if (!decoded.hadMark) {
    const qsizetype bad = FirstBadUtf8(bytes);
    if (bad >= 0) {
      const QByteArrayView before = bytes.first(bad);
      const int line = int(before.count('\n')) + 1;
      const int column = int(QString::fromUtf8(before.sliced(before.lastIndexOf('\n') + 1)).size()) + 1;
      throw EJsonSyntax(QStringLiteral("not UTF-8 text: byte %1 (0x%2) is no UTF-8 character").arg(bad).arg(uint(uchar(bytes[bad])), 2, 16, QChar(u'0')), line,
                        column);
    }
  }
  return ParseJson(decoded.text);
}

} // namespace gs
