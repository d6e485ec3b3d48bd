// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/TraceryImport.h"

#include "model/DicTextForm.h"
#include "model/TraceryForm.h"
#include "model/TraceryModifiers.h"
#include "model/TraceryRules.h"

#include <QSet>
#include <map>

namespace gs {

using namespace tracery_form;

namespace {

// Ends each entry of a symbol's stack of pushed texts.
const QString kEntryEnd = QString(QChar(0x1F));
const QString kMax = QStringLiteral("2147483647");

// A rule that cannot be mapped.
struct EUnmapped {
  QString reason;
};

class TImporter {
public:
  TImporter(const TJsonValue& grammar, const TTraceryImportOptions& options) : m_grammar(grammar), m_options(options) {
    if (!grammar.IsObject()) throw ETextForm(QString(), QStringLiteral("a Tracery grammar is an object of symbols"));
    m_names.prefix = QStringLiteral("\u00B7");
    while (ClashesWithPrefix()) m_names.prefix += QChar(0x00B7);
    for (const auto& [symbol, rules] : grammar.Members()) {
      m_symbols.insert(symbol);
      for (const QString& rule : RuleTexts(symbol, rules, nullptr)) CollectTargets(rule, 0);
    }
  }

  TJsonValue Build() {
    TNodes cases;
    for (const auto& [symbol, rules] : m_grammar.Members()) cases.push_back(SymbolCase(symbol, &rules));
    for (const QString& target : m_targetOrder)
      if (!m_symbols.contains(target)) cases.push_back(SymbolCase(target, nullptr));
    TJsonValue line = Answer(TJsonValue::MakeNull());
    try {
      if (!m_symbols.contains(m_options.start) && !m_targets.contains(m_options.start))
        Omit(m_options.start, QString(), QStringLiteral("the start symbol is not in the grammar"));
      line = Answer(RuleValue(u'#' + m_options.start + u'#'));
    } catch (const EUnmapped& e) {
      Omit(m_options.start, QString(), e.reason);
      line = Answer(Text(QString()));
    }
    // The modifiers' cases last: they are computed as often as any symbol, but read less.
    for (auto& [ident, node] : m_modifierCases) cases.push_back(std::move(node));
    TNodes nodes;
    nodes.push_back(Node(u"request", {{QStringLiteral("request"), Text(QStringLiteral("Line"))}}, {std::move(line)}));
    TJsonValue selector = Node(u"selector", {{QStringLiteral("value"), Call(u"Ident")}, {QStringLiteral("sign"), Text(QStringLiteral("='"))}},
                               std::move(cases));
    nodes.push_back(Node(u"request", {{QStringLiteral("request"), Text(QStringLiteral("Compute"))}}, {std::move(selector)}));
    return TJsonValue::MakeObject({{QStringLiteral("type"), Text(QStringLiteral("dictionary"))},
                                   {QStringLiteral("title"), Text(m_options.title)},
                                   {QStringLiteral("hint"), Text(QStringLiteral("Imported from a Tracery grammar."))},
                                   {QStringLiteral("nodes"), TJsonValue::MakeArray(std::move(nodes))}});
  }

  std::vector<TTraceryOmission> TakeOmissions() { return std::move(m_omissions); }

private:
  bool ClashesWithPrefix() const {
    for (const auto& [symbol, rules] : m_grammar.Members())
      if (symbol.startsWith(m_names.prefix)) return true;
    return false;
  }

  void Omit(const QString& symbol, const QString& rule, const QString& reason) { m_omissions.push_back({symbol, rule, reason}); }

  // The texts of a symbol's rules; what is not a text is omitted (when reporting).
  QStringList RuleTexts(const QString& symbol, const TJsonValue& rules, bool* report) {
    if (rules.IsString()) return {rules.String()};
    QStringList texts;
    if (!rules.IsArray()) {
      if (report) Omit(symbol, QString(), QStringLiteral("its rules are neither a text nor a list of texts"));
      return texts;
    }
    for (const TJsonValue& r : rules.Array()) {
      if (r.IsString()) texts.append(r.String());
      else if (report) Omit(symbol, QString(), QStringLiteral("a rule that is not a text"));
    }
    return texts;
  }

  // The symbols that actions push to, anywhere (the actions of pushed rules included).
  void CollectTargets(const QString& rule, int depth) {
    if (depth > 100) return;
    for (const TTracerySection& s : ParseTraceryRule(rule)) {
      std::vector<QString> actions;
      if (s.kind == tsAction) actions.push_back(s.raw);
      if (s.kind == tsTag) actions = ParseTraceryTag(s.raw).actions;
      for (const QString& raw : actions) {
        const TTraceryAction a = ParseTraceryAction(raw);
        if (a.kind == TTraceryAction::taPush && !m_targets.contains(a.target)) {
          m_targets.insert(a.target);
          m_targetOrder.append(a.target);
        }
        CollectTargets(a.kind == TTraceryAction::taRule ? a.target : a.rule, depth + 1);
      }
    }
  }

  TJsonValue SymbolCase(const QString& symbol, const TJsonValue* rules) {
    TNodes children;
    if (m_targets.contains(symbol)) {
      const QString stack = m_names.Stack(symbol);
      TJsonValue top = Call(u"Left String", {{u"String", Var(stack)}, {u"Count", Call(u"Subtract", {{u"Value1", Search(Var(stack))}, {u"Value2", Text(QStringLiteral("1"))}})}});
      children.push_back(Answer(std::move(top), {Condition(Var(stack), u"!=", QString())}));
    }
    if (!rules) {
      children.push_back(Answer(Text(QStringLiteral("((%1))").arg(symbol))));
      return Case(symbol, std::move(children));
    }
    bool report = true;
    TNodes answers;
    for (const QString& rule : RuleTexts(symbol, *rules, &report)) {
      try {
        answers.push_back(Answer(RuleValue(rule)));
      } catch (const EUnmapped& e) {
        Omit(symbol, rule, e.reason);
      }
    }
    children.push_back(Block(u"Random", std::move(answers)));
    return Case(symbol, std::move(children));
  }

  TJsonValue Search(TJsonValue in) const {
    return Call(u"Search", {{u"Substring", Text(kEntryEnd)}, {u"String", std::move(in)}});
  }

  // The value whose text is the rule's expansion, left to right.
  TJsonValue RuleValue(const QString& rule) {
    QStringList errors;
    const std::vector<TTracerySection> sections = ParseTraceryRule(rule, &errors);
    if (!errors.isEmpty()) throw EUnmapped{QStringLiteral("Tracery reads it with errors: ") + errors.join(QStringLiteral(", "))};
    std::vector<TJsonValue> pieces;
    QString plain;  // neighbouring texts are one constant
    const auto flush = [&] {
      if (!plain.isEmpty()) pieces.push_back(Text(plain));
      plain.clear();
    };
    for (const TTracerySection& s : sections) {
      if (s.kind == tsPlain) {
        plain += ClearTraceryEscapes(s.raw);
        continue;
      }
      flush();
      pieces.push_back(s.kind == tsTag ? TagValue(s.raw) : Silent(ActionValue(s.raw)));
    }
    flush();
    return Joined(pieces, 0, pieces.size());
  }

  // The pieces from..to joined in order, as a balanced tree of Concat calls.
  static TJsonValue Joined(const std::vector<TJsonValue>& pieces, size_t from, size_t to) {
    if (to == from) return Text(QString());
    if (to - from == 1) return pieces[from];
    const size_t middle = from + (to - from) / 2;
    return Concat(Joined(pieces, from, middle), Joined(pieces, middle, to));
  }

  TJsonValue TagValue(const QString& contents) {
    const TTraceryTag tag = ParseTraceryTag(contents);
    if (tag.twoSymbols) throw EUnmapped{QStringLiteral("a tag with two symbols")};
    std::vector<TJsonValue> effects, undo;
    for (const QString& raw : tag.actions) {
      effects.push_back(ActionValue(raw));
      const TTraceryAction a = ParseTraceryAction(raw);
      if (a.kind == TTraceryAction::taPush) undo.push_back(PopValue(a.target));
    }
    TJsonValue value = !tag.hasSymbol ? Text(QStringLiteral("((undefined))"))
                       : m_symbols.contains(tag.symbol) || m_targets.contains(tag.symbol) ? Compute(tag.symbol)
                                                                                           : Text(QStringLiteral("((%1))").arg(tag.symbol));
    for (const QString& modifier : tag.modifiers) value = ApplyModifier(ModifierIdent(modifier), std::move(value), m_names);
    std::vector<TJsonValue> pieces;
    if (!effects.empty()) pieces.push_back(Silent(Joined(effects, 0, effects.size())));
    pieces.push_back(std::move(value));
    if (!undo.empty()) pieces.push_back(Silent(Joined(undo, 0, undo.size())));
    return Joined(pieces, 0, pieces.size());
  }

  // The case of a modifier, made once; its ident.
  QString ModifierIdent(const QString& modifier) {
    QString fault;
    std::optional<TModifierCase> c = ModifierCase(modifier, m_names, fault);
    if (!c) throw EUnmapped{fault};
    if (!m_modifierCases.count(c->ident)) m_modifierCases.emplace(c->ident, std::move(c->node));
    if (modifier == u"firstS") ModifierIdent(QStringLiteral("s"));  // firstS computes s
    return c->ident;
  }

  TJsonValue ActionValue(const QString& raw) {
    const TTraceryAction a = ParseTraceryAction(raw);
    if (a.kind == TTraceryAction::taRule) return RuleValue(a.target);
    if (a.kind == TTraceryAction::taPop) return PopValue(a.target);
    if (a.rule.contains(u',')) throw EUnmapped{QStringLiteral("a push of several rules")};
    const QString stack = m_names.Stack(a.target);
    return Assign(stack, Concat(Concat(RuleValue(a.rule), Text(kEntryEnd)), Var(stack)));
  }

  TJsonValue PopValue(const QString& target) {
    const QString stack = m_names.Stack(target);
    TJsonValue after = Call(u"Add", {{u"Value1", Search(Var(stack))}, {u"Value2", Text(QStringLiteral("1"))}});
    return Assign(stack, Call(u"Substring", {{u"String", Var(stack)}, {u"Start", std::move(after)}, {u"Count", Text(kMax)}}));
  }

  const TJsonValue& m_grammar;
  const TTraceryImportOptions& m_options;
  TTraceryNames m_names;
  QSet<QString> m_symbols;
  QSet<QString> m_targets;
  QStringList m_targetOrder;
  std::map<QString, TJsonValue> m_modifierCases;
  std::vector<TTraceryOmission> m_omissions;
};

} // namespace

std::vector<TTraceryOmission> ImportTracery(const TJsonValue& grammar, const TTraceryImportOptions& options, TDicFile& dic) {
  TImporter importer(grammar, options);
  BuildDictionary(importer.Build(), QString(), dic);
  return importer.TakeOmissions();
}

} // namespace gs
