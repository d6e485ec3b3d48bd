// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicTextForm.h"
#include "model/Functions.h"
#include "shell/ColDocument.h"
#include "shell/Docs.h"
#include "shell/ParseBlock.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Two requests at the top. Line holds the answer Anna, which carries a Chance condition, and then
// a selector on Chance whose one case holds the answer Bob. Word holds the answer Carl. The place
// tests index into this tree, so Root().Child(0).Child(1).Child(0) is that case.
const char* const kDictionary = R"({
  "nodes": [
    {"request": "Line", "children": [
      {"kind": "answer", "value": "Anna", "children": [
        {"kind": "condition", "value": {"call": "Chance"}, "sign": ">", "value2": "10"}]},
      {"kind": "selector", "value": {"call": "Chance"}, "children": [
        {"kind": "case", "value": "1", "children": [{"kind": "answer", "value": "Bob"}]}]}]},
    {"request": "Word", "children": [{"kind": "answer", "value": "Carl"}]}]
})";

void Build(TDicDocument& doc) {
  BuildDictionary(ParseJson(QString::fromUtf8(kDictionary)), QStringLiteral("/d"), doc.Dictionary());
  // Marking the fresh tree as saved makes Modified() report only what a test does afterwards, so
  // an undo back to this state reads as unmodified.
  doc.History().MarkSaved();
}

// The tests compare this dump before and after a send, to see that nothing else moved and that
// undo restores the tree exactly.
QString Dump(const TDicDocument& doc) {
  return DumpDictionary(doc.Dictionary(), QStringLiteral("/d"));
}

// An answer as "text" or "text [Chance <= bound]"; anything else shows what it is.
QString AnswerShape(const TDicNode& answer) {
  // Anything that is not an answer prints as its kind number, so a wrong node type shows up in the
  // string comparison.
  QString shape = answer.Kind() == nkAnswer ? answer.Value1()->Text() : QStringLiteral("?kind %1").arg(answer.Kind());
  for (int i = 0; i < answer.Count(); ++i) {
    const TDicNode& c = answer.Child(i);
    // Guarded so that a child without a first value still prints; f stays null for values that are
    // not functions.
    const TFunction* f = c.Value1() ? c.Value1()->Function() : nullptr;
    // Each child prints as name, sign and bound. The function's name is used only for a condition
    // whose first value is a function, otherwise "?", so any other child breaks the expected text.
    shape += QStringLiteral(" [%1 %2 %3]")
                 .arg(c.Kind() == nkCondition && c.Value1()->Kind() == vkFunc && f ? f->DisplayName() : QStringLiteral("?"),
                      SignText(c.Option()), c.Value2() ? c.Value2()->Text() : QString());
  }
  return shape;
}

// A block as "Random: answer; answer; ...".
std::string BlockShape(const TDicNode& block) {
  QStringList answers;
  for (int i = 0; i < block.Count(); ++i) answers << AnswerShape(block.Child(i));
  return (NodeText(block) + QStringLiteral(": ") + answers.join(QStringLiteral("; "))).toStdString();
}

// The ratios are on a 0–100 scale. 100 gets no condition; the others get a Chance bound of ratio ×
// 1000, e.g. 100/3 → 33333.33 → 33333 and 0.0625 → 62.5 → 62.
const std::vector<TParseChoice> kChoices = {{"elf", 100}, {"dwarf", 25}, {"orc", 100.0 / 3}, {"ent", 0.0625}};
const char* const kShape = "Random: elf; dwarf [Chance <= 25000]; orc [Chance <= 33333]; ent [Chance <= 62]";

TEST(ParseBlock, TheChanceBoundIsTheRatioOnTheChancesScaleRoundedHalfToEven) {
  struct TCase {
    double ratio;
    qint32 bound;
  };
  // The bound is ratio × 1000 rounded half to even, so 62.5 gives 62 and 187.5 gives 188. 99999.6
  // rounds up to 100000 and 99999.4 rounds down to 99999. Out-of-range input clamps: 150 gives
  // 100000, -3 gives 0, and NaN gives the full 100000.
  const TCase cases[] = {{100, 100000}, {25, 25000}, {100.0 / 3, 33333}, {200.0 / 3, 66667}, {99.9996, 100000},
                         {99.9994, 99999}, {0.0625, 62}, {0.1875, 188}, {0, 0}, {150, 100000}, {-3, 0},
                         {std::nan(""), 100000}};
  for (const TCase& c : cases) EXPECT_EQ(ChanceBound(c.ratio), c.bound) << c.ratio;
}

TEST(ParseBlock, ARandomBlockWithAnAnswerPerElementAndAChanceForTheRareOnes) {
  const std::unique_ptr<TDicNode> block = BuildParseBlock(kChoices);
  // The block is an order node with the random option, and each choice becomes one child answer in
  // input order.
  EXPECT_EQ(block->Kind(), nkOrder);
  EXPECT_EQ(block->Option(), okRandom);
  EXPECT_EQ(BlockShape(*block), kShape);
  // Child 1 is the dwarf answer, the first answer with a bound; its first child is the Chance
  // condition.
  const TDicNode& condition = block->Child(1).Child(0);
  EXPECT_EQ(condition.Value1()->Function(), StdFuncs().Get(fnChance));
  EXPECT_EQ(condition.Option(), rsLessOrEqual);
  // Outside a dictionary the bound is plain text; the send test checks that it takes the
  // function's options once inserted.
  EXPECT_EQ(condition.Value2()->Kind(), vkText);
}

TEST(ParseBlock, TheBlockGoesWhereAnOrderBlockCanBe) {
  struct TCase {
    const char* focused;  // child indexes from the root; "" for nothing focused
    const char* parent;   // where the block lands, as the texts of the path
    int index;
  };
  // Traced on kDictionary: Line has an answer at 0 and a selector at 1, so landing at its end
  // means index 2. The case holds one answer, so its end is index 1. A focus that cannot hold the
  // block lands just after the branch containing it, inside the nearest node that can.
  const TCase cases[] = {
      {"0", "Line", 2},        // a request takes it at its end
      {"0.0", "Line", 1},      // an answer cannot: right after it
      {"0.0.0", "Line", 1},    // nor a condition inside it: after the answer
      {"0.1", "Line", 2},      // nor a selector
      {"0.1.0", "Line/1", 1},  // a case can
      {"0.1.0.0", "Line/1", 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.focused);
    TDicDocument doc;
    Build(doc);
    TDicNode* focused = &doc.Dictionary().Root();
    // Each dot-separated index steps one level down from the root, so "0.1.0" walks to Line, then
    // its selector, then the first case.
    for (const QString& step : QString::fromUtf8(c.focused).split(u'.')) focused = &focused->Child(step.toInt());
    const TDicDocument::TPlace place = ParseBlockPlace(focused);
    ASSERT_NE(place.parent, nullptr);
    QString path = NodeText(*place.parent);
    // A case is named by its request two levels up (case → selector → request) joined with the
    // case value, giving "Line/1".
    if (place.parent->Kind() == nkCase) path = NodeText(*place.parent->Parent()->Parent()) + u'/' + place.parent->Value1()->Text();
    EXPECT_EQ(path.toStdString(), c.parent);
    EXPECT_EQ(place.index, c.index);
  }
  EXPECT_EQ(ParseBlockPlace(nullptr).parent, nullptr) << "nothing focused: the root holds no order block";
}

TEST(ParseBlock, SentIntoADictionaryAsOneStep) {
  TDicDocument doc;
  Build(doc);
  const QString before = Dump(doc);
  // The focus is Anna, the first answer of Line. An answer cannot hold the block, so it lands
  // beside Anna at index 1 and pushes the selector to index 2.
  TDicNode& answer = doc.Dictionary().Root().Child(0).Child(0);
  TDicNode* block = SendParseElements(doc, &answer, kChoices);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Parent(), answer.Parent());
  EXPECT_EQ(block->Index(), 1);
  EXPECT_EQ(BlockShape(*block), kShape);
  const TDicNode& condition = block->Child(1).Child(0);
  EXPECT_EQ(condition.Value2()->Options(), condition.Value1()->Function()->ResultOptions())
      << "in the dictionary the bound takes the options of what it is compared with";
  // The whole block, answers and conditions together, is one history step, which is why a single
  // Undo below removes it all.
  EXPECT_EQ(doc.History().StepCount(), 1);
  EXPECT_TRUE(doc.Modified());
  const QString after = Dump(doc);
  doc.Undo();
  EXPECT_EQ(Dump(doc), before) << "one undo takes the whole block away";
  // Undo brings back the dump taken right after MarkSaved, so the document reads as unmodified
  // again.
  EXPECT_FALSE(doc.Modified());
  doc.Redo();
  EXPECT_EQ(Dump(doc), after);
}

TEST(ParseBlock, WithNothingFocusedANewRequestAtTheTopTakesTheBlock) {
  TDicDocument doc;
  Build(doc);
  const QString before = Dump(doc);
  // With no focus, a new request is created at root index 0 to hold the block, so the root grows
  // from two children to three; 50 gives 50 × 1000 = 50000.
  TDicNode* block = SendParseElements(doc, nullptr, {{"x", 50}});
  ASSERT_NE(block, nullptr);
  const TDicNode& request = doc.Dictionary().Root().Child(0);
  EXPECT_EQ(request.Kind(), nkRequest);
  EXPECT_EQ(request.Count(), 1);
  EXPECT_EQ(block->Parent(), &request);
  EXPECT_EQ(BlockShape(*block), "Random: x [Chance <= 50000]");
  EXPECT_EQ(doc.Dictionary().Root().Count(), 3);
  doc.Undo();
  EXPECT_EQ(Dump(doc), before) << "the request goes with the block";
}

TEST(ParseBlock, NothingIsSentIntoABlockedDictionaryNorNothingAnywhere) {
  TDicDocument doc;
  Build(doc);
  doc.Dictionary().Info().SetBlocked(true);
  // Marking saved after blocking leaves a clean, blocked document, so any step a send took would
  // show in the history count.
  doc.History().MarkSaved();
  const QString before = Dump(doc);
  EXPECT_EQ(SendParseElements(doc, &doc.Dictionary().Root().Child(0), kChoices), nullptr);
  EXPECT_EQ(Dump(doc), before);
  EXPECT_EQ(doc.History().StepCount(), 0);
  doc.Dictionary().Info().SetBlocked(false);
  // Once unblocked, an empty choice list still sends nothing and records no step.
  EXPECT_EQ(SendParseElements(doc, &doc.Dictionary().Root().Child(0), {}), nullptr);
  EXPECT_EQ(doc.History().StepCount(), 0);
}

// Factory given to TDocuments, so that New(kind) builds the matching document type; any other kind
// gets null.
std::unique_ptr<TDocument> MakeDocument(TFileType kind) {
  if (kind == ftDictionary) return std::make_unique<TDicDocument>();
  if (kind == ftCollection) return std::make_unique<TColDocument>();
  return nullptr;
}

class ParseTargetTest : public ::testing::Test {
protected:
  void SetUp() override { documents.SetFactory(MakeDocument); }
  // Sends the choices as the window does into a new dictionary: the focus nowhere.
  TDicDocument* Send() { return SendTo(documents); }
  // Static so that a test can send into its own TDocuments. When no target is found, nothing is
  // sent and null is returned.
  static TDicDocument* SendTo(TDocuments& documents) {
    TDicDocument* target = ParseTargetDocument(documents);
    if (target) SendParseElements(*target, nullptr, kChoices);
    return target;
  }
  TDocuments documents;
};

TEST_F(ParseTargetTest, AnEditableActiveDictionaryTakesTheElements) {
  auto& active = static_cast<TDicDocument&>(*documents.New(ftDictionary, true));
  Build(active);
  EXPECT_EQ(Send(), &active);
  EXPECT_EQ(documents.Count(), 1);
  // No focus is passed, so the block sits in a new request at root index 0 of the active
  // dictionary, and no second document is opened.
  EXPECT_EQ(BlockShape(active.Dictionary().Root().Child(0).Child(0)), kShape);
}

TEST_F(ParseTargetTest, ABlockedDictionaryStaysAsItIsAndANewOneWithARequestTakesThem) {
  auto& blocked = static_cast<TDicDocument&>(*documents.New(ftDictionary, true));
  Build(blocked);
  blocked.Dictionary().Info().SetBlocked(true);
  blocked.History().MarkSaved();
  const QString before = Dump(blocked);
  // The blocked dictionary is passed over. A new dictionary is opened, made active and given one
  // request holding the block in a single history step. The blocked one keeps its dump and its
  // saved state.
  TDicDocument* target = Send();
  ASSERT_NE(target, nullptr);
  EXPECT_NE(target, &blocked);
  EXPECT_EQ(documents.Active(), target);
  EXPECT_EQ(Dump(blocked), before);
  EXPECT_FALSE(blocked.Modified());
  const TDicNode& root = target->Dictionary().Root();
  ASSERT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Child(0).Kind(), nkRequest);
  ASSERT_EQ(root.Child(0).Count(), 1);
  EXPECT_EQ(BlockShape(root.Child(0).Child(0)), kShape);
  EXPECT_EQ(target->History().StepCount(), 1);
}

TEST_F(ParseTargetTest, WithoutADictionaryActiveANewOneTakesThem) {
  struct TCase {
    const char* what;
    bool collection;
  };
  // Two cases: no documents at all, and an active collection. Both end in a fresh active
  // dictionary; the collection stays open, hence the count of two.
  for (const TCase c : {TCase{"no document", false}, TCase{"a collection active", true}}) {
    SCOPED_TRACE(c.what);
    TDocuments open;
    open.SetFactory(MakeDocument);
    if (c.collection) open.New(ftCollection, true);
    TDicDocument* target = SendTo(open);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(open.Active(), target);
    EXPECT_EQ(open.Count(), c.collection ? 2 : 1);
    const TDicNode& root = target->Dictionary().Root();
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(BlockShape(root.Child(0).Child(0)), kShape);
  }
}

} // namespace
