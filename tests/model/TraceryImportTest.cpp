// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicTextForm.h"
#include "model/TraceryImport.h"
#include "model/TraceryRules.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

std::vector<TTraceryOmission> Import(const char* json, TDicFile& dic, const QString& start = QStringLiteral("origin")) {
  TTraceryImportOptions o;
  o.title = QStringLiteral("Grammar");
  o.start = start;
  return ImportTracery(ParseJson(QString::fromUtf8(json)), o, dic);
}

} // namespace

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
  for (const auto& c : cases) {
    const std::vector<TTracerySection> s = ParseTraceryRule(QString::fromUtf8(c.rule));
    ASSERT_EQ(s.size(), c.sections.size()) << c.rule;
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(s[i].kind, c.sections[i].first) << c.rule;
      EXPECT_EQ(s[i].raw, QString::fromUtf8(c.sections[i].second)) << c.rule;
    }
  }
  QStringList errors;
  ParseTraceryRule(QStringLiteral("#a"), &errors);
  EXPECT_EQ(errors, QStringList{QStringLiteral("Unclosed tag")});
  EXPECT_EQ(ClearTraceryEscapes(QStringLiteral("a\\#b\\\\c")), QStringLiteral("a#b\\c"));

  const TTraceryTag tag = ParseTraceryTag(QStringLiteral("[h:#n#]hero.capitalize.s"));
  EXPECT_EQ(tag.symbol, "hero");
  EXPECT_EQ(tag.modifiers, QStringList({QStringLiteral("capitalize"), QStringLiteral("s")}));
  ASSERT_EQ(tag.actions.size(), 1u);
  const TTraceryAction a = ParseTraceryAction(tag.actions[0]);
  EXPECT_EQ(a.kind, TTraceryAction::taPush);
  EXPECT_EQ(a.target, "h");
  EXPECT_EQ(a.rule, "#n#");
  EXPECT_EQ(ParseTraceryAction(QStringLiteral("h:POP")).kind, TTraceryAction::taPop);
  EXPECT_EQ(ParseTraceryAction(QStringLiteral("#setup#")).kind, TTraceryAction::taRule);
}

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
  EXPECT_EQ(selector.Child(2).Child(0).Count(), 2);
}

TEST(TraceryImport, WhatCannotBeMappedIsReportedWithSymbolAndRule) {
  TDicFile dic;
  const std::vector<TTraceryOmission> o = Import(R"({"origin": ["#a.shout#", "ok", "[x:a,b]#x#", "#a.replace(a,$&)#", 7, "#a"], "a": {"b": 1}})", dic);
  ASSERT_EQ(o.size(), 6u);
  const struct {
    const char* symbol;
    const char* rule;
    const char* reason;
  } expected[] = {
      {"origin", "", "a rule that is not a text"},
      {"origin", "#a.shout#", "unknown modifier \"shout\""},
      {"origin", "[x:a,b]#x#", "a push of several rules"},
      {"origin", "#a.replace(a,$&)#", "a replacement with \"$\" is a pattern"},
      {"origin", "#a", "Tracery reads it with errors: Unclosed tag"},
      {"a", "", "its rules are neither a text nor a list of texts"},
  };
  for (size_t i = 0; i < o.size(); ++i) {
    EXPECT_EQ(o[i].symbol, QString::fromUtf8(expected[i].symbol)) << i;
    EXPECT_EQ(o[i].rule, QString::fromUtf8(expected[i].rule)) << i;
    EXPECT_EQ(o[i].reason, QString::fromUtf8(expected[i].reason)) << i;
  }
}

TEST(TraceryImport, TheStartSymbolAndTheGrammarItself) {
  TDicFile dic;
  const std::vector<TTraceryOmission> o = Import(R"({"story": ["x"]})", dic);
  ASSERT_EQ(o.size(), 1u);
  EXPECT_EQ(o[0].reason, "the start symbol is not in the grammar");
  EXPECT_TRUE(Import(R"({"story": ["x"]})", dic, QStringLiteral("story")).empty());
  EXPECT_THROW(Import(R"(["origin"])", dic), ETextForm);
}
