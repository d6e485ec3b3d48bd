// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicTextForm.h"
#include "model/TraceryImport.h"
#include "model/TraceryRules.h"
#include "formats/Stream.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

// Imports JSON text with the title "Grammar" and the given start symbol, "origin" unless stated.
// It returns the list of what could not be mapped.
std::vector<TTraceryOmission> Import(const char* json, TDicFile& dic, const QString& start = QStringLiteral("origin")) {
  TTraceryImportOptions o;
  o.title = QStringLiteral("Grammar");
  o.start = start;
  return ImportTracery(ParseJson(QString::fromUtf8(json)), o, dic);
}

} // namespace

// A rule splits into plain text, tags between # marks and actions in brackets. Brackets inside a
// tag stay part of that tag's text, so "#[x:#y#]z#" is one tag. An empty rule has no sections.
TEST(TraceryRules, SectionsAsTraceryReadsThem) {
  const struct {
    const char* rule;
    std::vector<std::pair<TTracerySectionKind, const char*>> sections;
  } cases[] = {
      {"a #b.s# c", {{tsPlain, "a "}, {tsTag, "b.s"}, {tsPlain, " c"}}},
      {"[x:#y#]#x#", {{tsAction, "x:#y#"}, {tsTag, "x"}}},
      {"#[x:#y#]z#", {{tsTag, "[x:#y#]z"}}},
      {"\\#a\\#", {{tsPlain, "#a\\#"}}},  // what Tracery keeps of the text before the last escape
      {"", {}},
  };
  // ASSERT on the count stops a case before s[i] could index past what was parsed.
  for (const auto& c : cases) {
    const std::vector<TTracerySection> s = ParseTraceryRule(QString::fromUtf8(c.rule));
    ASSERT_EQ(s.size(), c.sections.size()) << c.rule;
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].kind, c.sections[i].first) << c.rule;
      EXPECT_EQ(s[i].raw, QString::fromUtf8(c.sections[i].second)) << c.rule;
    }
  }
  // When a list is passed, parse problems are reported in it. A tag with no closing # gives
  // "Unclosed tag".
  QStringList errors;
  ParseTraceryRule(QStringLiteral("#a"), &errors);
  EXPECT_EQ(errors, QStringList{QStringLiteral("Unclosed tag")});
  // A backslash is dropped and the character after it is kept as it is, so "\#" becomes "#" and
  // "\\" becomes "\".
  EXPECT_EQ(ClearTraceryEscapes(QStringLiteral("a\\#b\\\\c")), QStringLiteral("a#b\\c"));

  // Actions in brackets come before the symbol name, and the modifiers follow it after dots, in
  // their order.
  const TTraceryTag tag = ParseTraceryTag(QStringLiteral("[h:#n#]hero.capitalize.s"));
  EXPECT_EQ(tag.symbol, "hero");
  EXPECT_EQ(tag.modifiers, QStringList({QStringLiteral("capitalize"), QStringLiteral("s")}));
  ASSERT_EQ(tag.actions.size(), 1u);
  // "target:rule" is a push. A rule of POP is a pop, and an action without a colon runs a rule.
  const TTraceryAction a = ParseTraceryAction(tag.actions[0]);
  EXPECT_EQ(a.kind, TTraceryAction::taPush);
  EXPECT_EQ(a.target, "h");
  EXPECT_EQ(a.rule, "#n#");
  EXPECT_EQ(ParseTraceryAction(QStringLiteral("h:POP")).kind, TTraceryAction::taPop);
  EXPECT_EQ(ParseTraceryAction(QStringLiteral("#setup#")).kind, TTraceryAction::taRule);
}

// Each symbol becomes one case of the Compute selector, in grammar order: origin, a, b. A symbol
// given as one string, as a is here, is taken as a single rule. The root's first child is the Line
// request and its second the Compute request.
TEST(TraceryImport, SymbolsBecomeCasesOfCompute) {
  TDicFile dic;
  EXPECT_TRUE(Import(R"({"origin": ["#a# #b#"], "a": "x", "b": ["y", "z"]})", dic).empty());
  EXPECT_EQ(dic.Info().Title().DisplayText(), "Grammar");
  const TDicNode& root = dic.Root();
  ASSERT_EQ(root.Count(), 2);
  EXPECT_EQ(root.Child(0).Option(), rcLine);
  EXPECT_EQ(root.Child(1).Option(), rcCompute);
  const TDicNode& selector = root.Child(1).Child(0);
  EXPECT_EQ(selector.Kind(), nkSelector);
  ASSERT_EQ(selector.Count(), 3);
  EXPECT_EQ(selector.Child(2).Value1()->Text(), "b");
  // One random block of answers per symbol.
  EXPECT_EQ(selector.Child(2).Child(0).Option(), okRandom);
  // b has two rules, so its random block holds two answers.
  EXPECT_EQ(selector.Child(2).Child(0).Count(), 2);
}

// One omission is expected for each rule that cannot be mapped, and one for a symbol whose rules
// are of the wrong kind. The non-text rule 7 is expected first although it stands later in origin,
// and its rule text is empty. The last push is refused because e's only rule is escaped text, so
// the import looks through the pushed rule into the symbol.
TEST(TraceryImport, WhatCannotBeMappedIsReportedWithSymbolAndRule) {
  TDicFile dic;
  const std::vector<TTraceryOmission> o =
      Import(R"({"origin": ["#a.shout#", "ok", "[x:a\\\\b]#x#", "#a.replace(a,$&)#", 7, "#a", "[x:#e#]#x#"], "a": {"b": 1}, "e": ["\\#"]})", dic);
  const struct {
    const char* symbol;
    const char* rule;
    const char* reason;
  } expected[] = {
      {"origin", "", "a rule that is not a text"},
      {"origin", "#a.shout#", "unknown modifier \"shout\""},
      {"origin", "[x:a\\\\b]#x#", "a push of text with escapes (Tracery reads pushed text again as a rule)"},
      {"origin", "#a.replace(a,$&)#", "a replacement with \"$\" is a pattern"},
      {"origin", "#a", "Tracery reads it with errors: Unclosed tag"},
      {"origin", "[x:#e#]#x#", "a push of text with escapes (Tracery reads pushed text again as a rule)"},
      {"a", "", "its rules are neither a text nor a list of texts"},
  };
  // Checking the size first keeps the loop from indexing past either list.
  ASSERT_EQ(o.size(), std::size(expected));
  for (size_t i = 0; i < o.size(); ++i) {
    EXPECT_EQ(o[i].symbol, QString::fromUtf8(expected[i].symbol)) << i;
    EXPECT_EQ(o[i].rule, QString::fromUtf8(expected[i].rule)) << i;
    EXPECT_EQ(o[i].reason, QString::fromUtf8(expected[i].reason)) << i;
  }
}

// The records the import writes are those the dictionary writes itself: saving what was read
// gives the same bytes.
TEST(TraceryImport, WritesTheRecordsOfTheDictionaryFile) {
  // WriteTracery writes the dictionary records straight to a stream. The grammar mixes a push of a
  // list, escapes, a pop, chained modifiers, a replacement and a non-ASCII letter. Loading those
  // bytes and saving them again must give them back unchanged.
  const char* grammar = R"({"origin": ["#[h:#n#, #n#]s.capitalizeAll# \\#x\\# [h:POP]#h.a.s#", "#n.replace(a,b).ed#"], "s": ["#h# #n.firstS#"],
                           "n": ["ann bee", "ıy", "the fox"]})";
  TStreamWriter out;
  TTraceryImportOptions o;
  o.title = QStringLiteral("Grammar");
  EXPECT_TRUE(WriteTracery(ParseJson(QString::fromUtf8(grammar)), o, out).empty());
  TDicFile dic;
  TStreamReader in(out.Bytes());
  dic.LoadFromStream(in, QString());
  TStreamWriter again;
  dic.SaveToStream(again, QString());
  EXPECT_EQ(again.Bytes(), out.Bytes());
}

// Grammars made to hurt: each imports in bounded time and memory, with at most a short reason.
TEST(TraceryImport, HostileGrammars) {
  // Builds an origin rule of depth copies of open, then x, then depth copies of close, then "#a#",
  // with a single symbol a.
  const auto nested = [](int depth, const QString& open, const QString& close) {
    return QStringLiteral("{\"origin\": [\"%1x%2#a#\"], \"a\": [\"b\"]}").arg(open.repeated(depth), close.repeated(depth));
  };
  // Joins count copies of item, each with its index put in for %1 and separated by ", ", between
  // before and after.
  const auto many = [](const QString& item, int count, const QString& before, const QString& after) {
    QString json = before;
    for (int i = 0; i < count; ++i) json += (i ? QStringLiteral(", ") : QString()) + item.arg(i);
    return json + after;
  };
  const QString tooDeep = QStringLiteral("nested deeper than a dictionary holds (1000 levels)");
  const struct {
    const char* name;
    QString json;
    // A case with omitted at -1 expects ImportTracery to throw ETextForm; otherwise the import
    // must not throw and must report exactly omitted entries.
    qsizetype omitted;  // -1: refused whole
    QString reason;     // of the first omission
  } cases[] = {
      {"brackets 5,000 deep", nested(5000, QStringLiteral("["), QStringLiteral("]")), 1, tooDeep},
      {"brackets 1,500 deep", nested(1500, QStringLiteral("["), QStringLiteral("]")), 1, tooDeep},
      {"brackets 200 deep", nested(200, QStringLiteral("["), QStringLiteral("]")), 0, {}},
      {"tags in actions 3,000 deep", nested(3000, QStringLiteral("#["), QStringLiteral("]a#")), 1, tooDeep},
      {"tags in actions 600 deep", nested(600, QStringLiteral("#["), QStringLiteral("]a#")), 1, tooDeep},
      {"tags in actions 200 deep", nested(200, QStringLiteral("#["), QStringLiteral("]a#")), 0, {}},
      {"3,000 modifiers", QStringLiteral("{\"origin\": [\"#a%1#\"], \"a\": [\"b\"]}").arg(QStringLiteral(".s").repeated(3000)), 0, {}},
      {"20,000 tags in a rule", QStringLiteral("{\"origin\": [\"%1\"], \"a\": [\"b\"]}").arg(QStringLiteral("#a# ").repeated(20000)), 0, {}},
      {"a NUL in a rule", QStringLiteral("{\"origin\": [\"a\\u0000b\", \"c\"]}"), 1, QStringLiteral("it holds a control character")},
      {"70,000 symbols", many(QStringLiteral("\"s%1\": \"x\""), 70000, QStringLiteral("{\"origin\": \"#s0#\", "), QStringLiteral("}")), -1, {}},
      {"70,000 rules", many(QStringLiteral("\"r%1\""), 70000, QStringLiteral("{\"origin\": ["), QStringLiteral("]}")), 1,
       QStringLiteral("more than 65535 rules")},
      {"70,000 modifiers", many(QStringLiteral("#a.replace(%1,x)#"), 70000, QStringLiteral("{\"a\": \"b\", \"origin\": [\""), QStringLiteral("\"]}")), -1, {}},
  };
  for (const auto& c : cases) {
    TDicFile dic;
    TTraceryImportOptions o;
    std::vector<TTraceryOmission> omitted;
    if (c.omitted < 0) {
      EXPECT_THROW(ImportTracery(ParseJson(c.json), o, dic), ETextForm) << c.name;
      continue;
    }
    // The assignment sits inside ASSERT_NO_THROW so that a throw ends this case with a message
    // naming it.
    ASSERT_NO_THROW(omitted = ImportTracery(ParseJson(c.json), o, dic)) << c.name;
    ASSERT_EQ(qsizetype(omitted.size()), c.omitted) << c.name;
    if (c.omitted) {
      EXPECT_EQ(omitted.front().reason, c.reason) << c.name;
    }
  }
}

// When a JSON object repeats a key, the later rules are used but the symbol keeps the place of its
// first occurrence. That is why a is case 1, between origin and b.
TEST(TraceryImport, TheLastOfTwoMembersOfOneNameCounts) {
  TDicFile dic;
  EXPECT_TRUE(Import(R"({"origin": ["#a#"], "a": ["first"], "b": ["x"], "a": ["last", "later"]})", dic).empty());
  const TDicNode& selector = dic.Root().Child(1).Child(0);
  ASSERT_EQ(selector.Count(), 3);
  EXPECT_EQ(selector.Child(1).Value1()->Text(), "a");  // in the place of the first
  const TDicNode& rules = selector.Child(1).Child(0);
  ASSERT_EQ(rules.Count(), 2);
  EXPECT_EQ(rules.Child(0).Value1()->Text(), "last");
}

// A grammar file is decoded as UTF-8, and a leading byte-order mark is skipped.
TEST(TraceryImport, AGrammarFileIsUtf8) {
  EXPECT_TRUE(ReadGrammar(QByteArray("{\"origin\": [\"caf\xC3\xA9\"]}")).Find(u"origin")->Array()[0].String() == QStringLiteral("caf\u00E9"));
  EXPECT_TRUE(ReadGrammar(QByteArray("\xEF\xBB\xBF{\"a\": \"b\"}")).IsObject());
  const struct {
    QByteArray bytes;
    const char* message;
    int line, column;
  } bad[] = {
      {QByteArray("{\"origin\": [\"caf\xE9\"]}"), "not UTF-8 text: byte 16 (0xe9) is no UTF-8 character", 1, 17},
      {QByteArray("{\n \"a\": \"\xC0\x80\"}"), "not UTF-8 text: byte 9 (0xc0) is no UTF-8 character", 2, 8},
      {QByteArray("{\"a\": \"\xED\xA0\x80\"}"), "not UTF-8 text: byte 7 (0xed) is no UTF-8 character", 1, 8},
      {QByteArray("{\"a\": \"\xF0\x9F\x98\"}"), "not UTF-8 text: byte 7 (0xf0) is no UTF-8 character", 1, 8},
  };
  for (const auto& b : bad) {
    try {
      ReadGrammar(b.bytes);
      ADD_FAILURE() << b.message;
    } catch (const EJsonSyntax& e) {
      EXPECT_EQ(e.Message(), QString::fromUtf8(b.message));
      EXPECT_EQ(e.Line(), b.line) << b.message;
      EXPECT_EQ(e.Column(), b.column) << b.message;
    }
  }
}

// A missing start symbol is reported as one omission and not thrown. A grammar that is not a JSON
// object is refused whole.
TEST(TraceryImport, TheStartSymbolAndTheGrammarItself) {
  TDicFile dic;
  const std::vector<TTraceryOmission> o = Import(R"({"story": ["x"]})", dic);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].reason, "the start symbol is not in the grammar");
  EXPECT_TRUE(Import(R"({"story": ["x"]})", dic, QStringLiteral("story")).empty());
  EXPECT_THROW(Import(R"(["origin"])", dic), ETextForm);
}
