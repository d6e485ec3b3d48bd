// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "model/NodePaths.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

// A node of kind. option -1 keeps the kind's own default option; other values are cut to one byte.
std::unique_ptr<TDicNode> Node(quint8 kind, int option = -1) {
  auto n = std::make_unique<TDicNode>(kind);
  if (option >= 0) n->SetOption(quint8(option));
  return n;
}

// Adds a request with option code under the root and returns it; the root owns it.
TDicNode* AddRequest(TDicFile& dic, int code) {
  return dic.Root().Add(Node(nkRequest, code));
}

// The node's record, children included, as written by WriteTo.
QByteArray Record(const TDicNode& n) {
  TStreamWriter w;
  n.WriteTo(w);
  return w.Bytes();
}

} // namespace

TEST(DicNode, ContainmentRules) {
  // For each parent kind, the kinds it may hold. Each other kind up to NodeKindCount must be
  // refused. Only the root holds requests, only selectors hold cases, and conditions hold nothing.
  const std::vector<std::pair<quint8, std::vector<quint8>>> rules = {
      {nkRoot, {nkRequest}},
      {nkRequest, {nkOrder, nkSelector, nkAnswer, nkRequisite, nkCommand}},
      {nkOrder, {nkOrder, nkSelector, nkAnswer, nkRequisite, nkCommand}},
      {nkSelector, {nkCase}},
      {nkCase, {nkOrder, nkSelector, nkAnswer, nkRequisite, nkCommand}},
      {nkAnswer, {nkLogic, nkCondition, nkCommand}},
      {nkLogic, {nkLogic, nkCondition, nkCommand}},
      {nkCondition, {}},
      {nkRequisite, {nkLogic, nkCondition, nkCommand}},
      {nkCommand, {nkLogic, nkCondition, nkCommand}},
  };
  for (const auto& [parent, allowed] : rules)
    for (quint8 child = 0; child < NodeKindCount; ++child)
      EXPECT_EQ(KindCanContain(parent, child), std::find(allowed.begin(), allowed.end(), child) != allowed.end())
          << int(parent) << " > " << int(child);
  // nkRoot, a kind no node may hold, is what these return when there is nothing to offer: no
  // sibling after a command, no child under a condition.
  EXPECT_EQ(DefaultChildKind(nkSelector), nkCase);
  EXPECT_EQ(DefaultSiblingKind(nkCommand), nkRoot);
  EXPECT_EQ(DefaultChildKind(nkCondition), nkRoot);

  TDicNode answer(nkAnswer);
  // Add refuses a kind the parent may not hold by returning nullptr, and the children stay as they
  // were.
  EXPECT_EQ(answer.Add(Node(nkAnswer)), nullptr);
  ASSERT_EQ(answer.Count(), 0);
}

TEST(DicNode, NewNodesAndTheirValues) {
  struct Case {
    quint8 kind;
    int option;
    bool call1, has1, has2;
  };
  // Default options are 1 for order and logic nodes and 0 otherwise. Only selectors, conditions
  // and commands start with Value1 as a function call, and only conditions have a Value2.
  const Case cases[] = {
      {nkRoot, 0, false, false, false},   {nkRequest, 0, false, false, false}, {nkOrder, 1, false, false, false},
      {nkSelector, 0, true, true, false}, {nkCase, 0, false, true, false},     {nkAnswer, 0, false, true, false},
      {nkLogic, 1, false, false, false},  {nkCondition, 0, true, true, true},  {nkRequisite, 0, false, false, false},
      {nkCommand, 0, true, true, false},
  };
  for (const Case& c : cases) {
    TDicNode n(c.kind);
    EXPECT_EQ(n.Option(), c.option) << int(c.kind);
    EXPECT_EQ(n.Value1() != nullptr, c.has1) << int(c.kind);
    EXPECT_EQ(n.Value2() != nullptr, c.has2) << int(c.kind);
    if (c.has1) {
      EXPECT_EQ(n.Value1()->Kind() == vkFunc, c.call1) << int(c.kind);
    }
  }
}

TEST(DicNode, AnswerOptionsFollowTheRequest) {
  TDicFile dic;
  struct Case {
    int code;
    const char* in;
    const char* out;
  };
  // SetText fits an answer to its request's options, as the pairs show. For request 42, "maybe"
  // becomes "True"; for request 1, "-3" becomes "0"; for 24, "0" becomes "1"; for 40, "9" becomes
  // "5". Text off the list of 5 or 25 is replaced ("x" becomes "Word" or "Length"), and request 0
  // keeps any text.
  const Case cases[] = {{42, "maybe", "True"}, {42, "false", "false"}, {5, "Spacer", "Spacer"}, {5, "x", "Word"},
                        {1, "-3", "0"},        {24, "0", "1"},         {40, "9", "5"},         {25, "x", "Length"},
                        {0, "free text", "free text"}};
  for (const Case& c : cases) {
    TDicNode* request = AddRequest(dic, c.code);
    TDicNode* answer = request->Add(Node(nkAnswer));
    answer->Value1()->SetText(c.in);
    EXPECT_EQ(answer->Value1()->Text(), c.out) << c.code << " " << c.in;
  }
}

TEST(DicNode, SelectorFunctionDecidesCaseOptions) {
  TDicFile dic;
  TDicNode* request = AddRequest(dic, 0);
  TDicNode* selector = request->Add(Node(nkSelector));
  // Case options follow the selector function's result. While cardinal, "abc" fits as "0".
  // Switching to function 79 refits the existing cases, so "7" becomes "True".
  selector->Value1()->SetFunction(StdFuncs().Get(69));  // Word Count: cardinal
  TDicNode* case1 = selector->Add(Node(nkCase));
  case1->Value1()->SetText("7");
  TDicNode* case2 = selector->Add(Node(nkCase));
  case2->Value1()->SetText("abc");
  EXPECT_EQ(case1->Value1()->Text(), "7");
  EXPECT_EQ(case2->Value1()->Text(), "0");
  selector->Value1()->SetFunction(StdFuncs().Get(79));  // Master: fixed True/False
  EXPECT_EQ(case1->Value1()->Text(), "True");
  EXPECT_EQ(case1->Value1()->Options(), StdOptions().eoBoolean.get());

  // A selector on a variable gives its cases the variable's options.
  TEditorOptions race(esString);
  race.PickList().SetItems({"elf", "dwarf"});
  race.SetFixed(true);
  // The variable is added as "Race" and named "race" in the argument, yet OptionsOf(u"Race") is
  // what the case gets. Its fixed list turns "0" into "elf".
  dic.Info().Variables().Add("Race", TLangStr(), true, TLangStr(), race);
  selector->Value1()->SetFunction(StdFuncs().Get(67));
  selector->Value1()->ArgByName(u"Ident")->SetText("race");
  EXPECT_EQ(case2->Value1()->Options(), dic.Info().Variables().OptionsOf(u"Race"));
  EXPECT_EQ(case2->Value1()->Text(), "elf");

  // Ident under Randomize chooses a variable; under Sample Length, Minimal or Maximal.
  TDicNode* compute = AddRequest(dic, 48);
  TDicNode* identSelector = compute->Add(Node(nkSelector));
  identSelector->Value1()->SetFunction(StdFuncs().Get(75));
  TDicNode* identCase = identSelector->Add(Node(nkCase));
  EXPECT_EQ(identCase->Value1()->Options(), StdOptions().eoVarIdent.get());
  identCase->Value1()->SetText("Race");
  TDicNode* answer = identCase->Add(Node(nkAnswer));
  EXPECT_EQ(answer->Value1()->Options(), dic.Info().Variables().OptionsOf(u"Race"));
  TDicNode* sample = AddRequest(dic, 24);
  TDicNode* minMax = sample->Add(Node(nkSelector));
  minMax->Value1()->SetFunction(StdFuncs().Get(75));
  EXPECT_EQ(minMax->Add(Node(nkCase))->Value1()->Options(), StdOptions().eoMinMax.get());
}

TEST(DicNode, NumericSignsMakeIntegerOperands) {
  TDicFile dic;
  TDicNode* answer = AddRequest(dic, 0)->Add(Node(nkAnswer));
  TDicNode* condition = answer->Add(Node(nkCondition));
  // While the sign is not numeric, Value2 takes any text. Setting sign 2 ("<") turns both operands
  // to integer options, and "abc" is refitted to "0".
  condition->Value1()->SetFunction(StdFuncs().Get(68));  // Line: a string result
  condition->Value2()->SetText("abc");
  EXPECT_EQ(condition->Value2()->Text(), "abc");
  condition->SetOptionAndUpdate(2, false);  // "<"
  EXPECT_EQ(condition->Value2()->Options(), StdOptions().eoInteger.get());
  EXPECT_EQ(condition->Value2()->Text(), "0");
  EXPECT_EQ(condition->Value1()->Options(), StdOptions().eoInteger.get());
}

TEST(DicNode, InsertRemoveAndNotifications) {
  TDicFile dic;
  std::vector<std::string> events;
  std::unique_ptr<TDicNode> kept;
  // Each subscriber logs the order of events. OnNodeDelete returns &kept, so a removed node is
  // moved there instead of being destroyed.
  dic.OnNodeInsert = [&](TDicFile&, TDicNode& n) { events.push_back("insert " + std::to_string(n.Kind())); };
  dic.OnNodeDelete = [&](TDicFile&, TDicNode& n) {
    events.push_back("delete " + std::to_string(n.Index()));  // still in place
    return &kept;
  };
  dic.OnOptionChange = [&](TDicFile&, TDicNode& n, quint8 v) {
    events.push_back("option " + std::to_string(v) + " was " + std::to_string(n.Option()));
  };
  dic.OnValue1Changing = [&](TDicFile&, TDicNode&) { events.push_back("v1 changing"); };
  dic.OnValue1Change = [&](TDicFile&, TDicNode&) { events.push_back("v1 change"); };

  TDicNode* request = AddRequest(dic, 3);
  EXPECT_TRUE(dic.HasRequest(3));
  // The repeated SetOption(4) gives no second event. The event fires before the change, so
  // Option() still reads 3 ("option 4 was 3").
  request->SetOption(4);
  request->SetOption(4);
  TDicNode* answer = request->Add(Node(nkAnswer));
  answer->Value1()->SetText("x");
  // OnNodeDelete is called while the answer is still at index 0. The node then lands in kept with
  // no parent.
  request->Remove(answer);
  ASSERT_EQ(request->Count(), 0);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept.get(), answer);
  EXPECT_EQ(kept->Parent(), nullptr);
  dic.Root().Remove(request);
  // The set records codes when requests are added, not when their option changes later, so 3 is
  // kept and 4 never entered.
  EXPECT_TRUE(dic.HasRequest(3));  // codes stay recorded
  EXPECT_FALSE(dic.HasRequest(4));
  // 1 and 5 are the kinds of the request and the answer as logged. Setting text fires both value
  // events, and each removal reports index 0.
  EXPECT_EQ(events, (std::vector<std::string>{"insert 1", "option 4 was 3", "insert 5", "v1 changing", "v1 change",
                                              "delete 0", "delete 0"}));

  // Detached nodes notify nobody; without a delete subscriber a removed node is destroyed.
  TDicNode loose(nkRequest);
  // A node outside any dictionary: changing it must reach none of the subscribers above.
  loose.SetOption(9);
  dic.OnNodeDelete = nullptr;
  TDicNode* r = AddRequest(dic, 60);  // above 55: not recorded
  EXPECT_FALSE(dic.HasRequest(60));
  // With no OnNodeDelete, Remove destroys the node, and r dangles from here on.
  dic.Root().Remove(r);
  ASSERT_EQ(dic.Root().Count(), 0);
}

TEST(DicNode, QueriesAndTexts) {
  TDicFile dic;
  AddRequest(dic, 0)->SetDisabled(true);
  TDicNode* second = AddRequest(dic, 0);
  AddRequest(dic, 2);
  TDicNode* third = AddRequest(dic, 0);
  // EnabledRequests(0) returns the enabled requests with code 0 in tree order, skipping the
  // disabled first one and the code-2 one. Three of the four root children are enabled.
  EXPECT_EQ(dic.Root().EnabledRequests(0), (std::vector<TDicNode*>{second, third}));
  ASSERT_EQ(dic.Root().EnabledChildren().size(), 3u);

  TDicNode* selector = second->Add(Node(nkSelector));
  TDicNode* c = selector->Add(Node(nkCase));
  TDicNode* answer = c->Add(Node(nkAnswer));
  TDicNode* condition = answer->Add(Node(nkCondition));
  // Each Nearest query walks up the ancestors to the closest request, selector or case. A detached
  // answer has no selector above it, so nullptr.
  EXPECT_EQ(condition->NearestRequestCode(), 0);
  EXPECT_EQ(condition->NearestSelectorValue(), selector->Value1());
  EXPECT_EQ(condition->NearestCaseValue(), c->Value1());
  EXPECT_EQ(TDicNode(nkAnswer).NearestSelectorValue(), nullptr);

  condition->Value1()->SetFunction(StdFuncs().Get(74));
  condition->SetOption(10);
  condition->Value2()->SetText("ae");
  // A condition's text is Value1's title, the sign's text and Value2's text, joined by spaces.
  EXPECT_EQ(NodeText(*condition), "Word <?> ae");  // shown forms: no guillemets
  answer->Value1()->SetText("Ael");
  EXPECT_EQ(NodeText(*answer), "Ael");
  const std::pair<int, const char*> titles[] = {{0, "Line"}, {1, "Word Count"}, {2, "Word"}, {3, "Mark"},
                                                {4, "Spacer"}, {5, "Line Separation"}, {48, "Compute"}};
  for (auto [code, title] : titles) EXPECT_EQ(RequestTitle(code), title) << code;
  EXPECT_EQ(NodeText(TDicNode(nkOrder)), "Random");
  EXPECT_EQ(NodeText(TDicNode(nkLogic)), "OR");
  EXPECT_EQ(NodeText(TDicNode(nkRequisite)), "");
  // SignText and SignFromText are inverse for signs 0 to 19; 20 lies outside and has no text.
  for (int s = 0; s < 20; ++s) EXPECT_EQ(SignFromText(SignText(s)), s);
  EXPECT_EQ(SignText(20), "");
}

TEST(DicNode, RecordLayouts) {
  TDicNode root(nkRoot);
  // An empty root record is three zero bytes.
  EXPECT_EQ(Record(root), QByteArray("\0\0\0", 3));
  TDicNode condition(nkCondition);
  const QByteArray c = Record(condition);
  EXPECT_EQ(c.right(2), QByteArray("\0\0", 2));  // disabled and an empty hint; no child count

  // A selector of version 1.x has no sign byte.
  TStreamWriter w;
  w.WriteU8(nkSelector);
  w.WriteU8(vkFunc);
  w.WriteU16(74);
  w.WriteU8(0);
  w.WriteU8(0);            // disabled
  w.WriteWideText(u"hint");  // format version 1: a plain English hint
  w.WriteU16(0);
  TDicNode selector(nkRoot);
  TStreamReader r(w.Bytes());
  // The node starts as nkRoot but takes its kind from the record. With format 1 and version 1.5 no
  // sign byte follows the value and the hint is a plain wide string, so the reader must end
  // exactly at the end.
  selector.ReadFrom(r, nullptr, 1, {1, 5});
  EXPECT_TRUE(r.AtEnd());
  EXPECT_EQ(selector.Kind(), nkSelector);
  EXPECT_EQ(selector.Option(), 0);
  EXPECT_EQ(selector.Hint().EnglishText(), "hint");
  EXPECT_EQ(selector.Value1()->Function()->Id(), 74);

  // A child that its parent may not hold is dropped.
  TStreamWriter bad;
  bad.WriteU8(nkAnswer);
  bad.WriteU8(vkText);
  bad.WriteWideText(u"a");
  bad.WriteU8(0);
  bad.WriteU8(0);
  bad.WriteU16(1);
  bad.WriteU8(nkRequest);
  bad.WriteU8(0);
  bad.WriteU8(0);
  bad.WriteU8(0);
  bad.WriteU16(0);
  TDicNode answer(nkRoot);
  TStreamReader b(bad.Bytes());
  answer.ReadFrom(b, nullptr, 2, {2, 3});
  EXPECT_TRUE(b.AtEnd());
  ASSERT_EQ(answer.Count(), 0);

  // Bytes 10 and 200 are not node kinds, since the containment table's kinds stop below 10, so
  // reading them is a structure error.
  for (quint8 kind : {quint8(10), quint8(200)}) {
    const QByteArray unknown(1, char(kind));
    TDicNode n(nkRoot);
    TStreamReader u(unknown);
    EXPECT_THROW(n.ReadFrom(u, nullptr, 2, {2, 3}), EWrongStructure);
  }
}

TEST(DicNode, AssignCopiesTheSubtree) {
  TDicFile dic;
  TDicNode* request = AddRequest(dic, 2);
  TDicNode* answer = request->Add(Node(nkAnswer));
  answer->Value1()->SetText("Ael");
  TLangStr hint;
  hint.SetEnglishText("h");
  answer->SetHint(hint);
  answer->Add(Node(nkCondition))->SetOption(12);
  TDicNode copy(nkRoot);
  // Assign makes a deep copy: the same bytes when written, but new child objects.
  copy.Assign(*request);
  EXPECT_EQ(Record(copy), Record(*request));
  EXPECT_NE(&copy.Child(0), answer);
}

TEST(DicNode, AssignOwnCopiesTheNodeWithoutItsChildren) {
  TDicFile dic;
  TDicNode* request = AddRequest(dic, 2);
  TDicNode* answer = request->Add(Node(nkAnswer));
  answer->Value1()->SetText("Ael");
  answer->SetDisabled(true);
  answer->Add(Node(nkCondition));
  TDicNode copy(nkRoot);
  copy.Add(Node(nkRequest));
  // AssignOwn takes kind, value and disabled flag from the source. It leaves the copy with no
  // children at all, dropping the request it held before.
  copy.AssignOwn(*answer);
  EXPECT_EQ(copy.Kind(), nkAnswer);
  EXPECT_EQ(copy.Value1()->Text(), "Ael");
  EXPECT_TRUE(copy.Disabled());
  EXPECT_EQ(copy.Count(), 0) << "neither the source's children nor its own";
}

TEST(DicNode, CellTextsByColumn) {
  struct TCase {
    quint8 kind;
    int option;
    const char* cells[3];
  };
  // Column 0 is the title or text, column 1 the sign, column 2 Value2's text. Option -1 leaves the
  // answer at its default.
  const TCase cases[] = {{nkRequest, 1, {"Word Count", "", ""}}, {nkOrder, 0, {"Direct", "", ""}},
                         {nkLogic, 2, {"NOT", "", ""}},         {nkSelector, 4, {"Checked Answer", ">", ""}},
                         {nkAnswer, -1, {"Ael", "", ""}},       {nkCondition, 3, {"Checked Answer", "<=", "2"}}};
  for (const TCase& c : cases) {
    auto node = Node(c.kind, c.option);
    if (c.kind == nkAnswer) node->Value1()->SetText("Ael");
    if (c.kind == nkCondition) node->Value2()->SetText("2");
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(NodeCellText(*node, column).toStdString(), c.cells[column]) << int(c.kind) << " " << column;
  }
}

TEST(DicNode, ACopiedChainHoldsThePathAloneWithTheHeaderAndTheLinksItCalls) {
  TDicFile dic;
  // Builds the dictionary from a JSON description under folder /d. The second request's second
  // answer calls the link and holds two Chance conditions.
  BuildDictionary(ParseJson(QStringLiteral(R"({
    "title": "Ships",
    "variables": [{"name": "Sea", "options": {"default": "north"}}],
    "links": [{"file": "places.qdx", "title": "Places"}],
    "nodes": [
      {"request": "Line", "children": [{"kind": "answer", "value": "a"}]},
      {"request": "Word", "children": [
        {"kind": "answer", "value": "b"},
        {"kind": "answer", "value": {"link": "places.qdx"}, "children": [
          {"kind": "condition", "value": {"call": "Chance"}, "sign": "<", "value2": "5"},
          {"kind": "condition", "value": {"call": "Chance"}, "sign": ">", "value2": "1"}]}]}]
  })")), QStringLiteral("/d"), dic);
  const TDicNode& answer = dic.Root().Child(1).Child(1);
  // Copies the chain ending at the second condition into a new dictionary, with the header, each
  // ancestor, and only the links the chain calls.
  const std::unique_ptr<TDicFile> chain = CopyNodeChain(answer.Child(1));
  EXPECT_EQ(chain->Info().Title().EnglishText(), "Ships");
  EXPECT_EQ(chain->Info().Variables().Count(), 1);
  const TDicNode* n = &chain->Root();
  QStringList texts;
  while (n->Count() > 0) {
    ASSERT_EQ(n->Count(), 1);
    n = &n->Child(0);
    texts << NodeText(*n);
  }
  EXPECT_EQ(texts.join(u'|').toStdString(), "Word|Places|Chance > 1");
  // NodeIndexPath joins the child indexes from the root with slashes.
  EXPECT_EQ(NodeIndexPath(*n), "0/0/0") << "each copy the only child of the one above";
  ASSERT_EQ(chain->Links().Count(), 1);
  const TFunction* called = n->Parent()->Value1()->Function();
  EXPECT_EQ(called, chain->Links().Link(0)) << "the copy calls a link of its own";
  EXPECT_NE(called, dic.Links().Link(0));
}

TEST(DicNode, EnabledCountFollowsEveryChange) {
  // EnabledCount is checked after each kind of change: disabling twice, adding a disabled node,
  // removing, Assign, a deep copy and clearing.
  TDicNode order(nkOrder);
  TDicNode* a = order.Add(std::make_unique<TDicNode>(nkAnswer));
  TDicNode* b = order.Add(std::make_unique<TDicNode>(nkAnswer));
  ASSERT_EQ(order.EnabledCount(), 2);
  a->SetDisabled(true);
  ASSERT_EQ(order.EnabledCount(), 1);
  a->SetDisabled(true);
  ASSERT_EQ(order.EnabledCount(), 1);
  auto disabled = std::make_unique<TDicNode>(nkAnswer);
  disabled->SetDisabled(true);
  order.Add(std::move(disabled));
  ASSERT_EQ(order.EnabledCount(), 1);
  order.Remove(b);
  ASSERT_EQ(order.EnabledCount(), 0);
  TDicNode enabledSource(nkAnswer);
  // enabledSource is not disabled, so a becomes enabled again and the count goes back to 1.
  a->Assign(enabledSource);  // Assign brings the source's flag
  ASSERT_EQ(order.EnabledCount(), 1);
  TDicNode copy(nkRoot);
  copy.Assign(order);
  ASSERT_EQ(copy.EnabledCount(), 1);
  EXPECT_EQ(int(copy.EnabledChildren().size()), copy.EnabledCount());
  order.ClearChildren();
  ASSERT_EQ(order.EnabledCount(), 0);
}

// Every change of a node or a value moves its dictionary's revision, so what is kept of a tree
// (the generator's compiled walk, the request lists) never outlives a change (changing a
// condition's function once left a stale plain walk in force); changes of another dictionary
// leave it.
TEST(DicNode, EveryChangeMovesTheRevision) {
  TDicFile dic;
  TDicNode* request = AddRequest(dic, 2);
  TDicNode* order = request->Add(Node(nkOrder, 1));
  TDicNode* answer = order->Add(Node(nkAnswer));
  answer->Value1()->SetText(QStringLiteral("w"));
  TDicNode* condition = answer->Add(Node(nkCondition));
  TValue& measure = *condition->Value1();
  measure.SetKind(vkFunc);
  measure.SetFunction(StdFuncs().Get(72));
  // The changes run in order, each on the tree the earlier ones left. "child removed" takes out
  // the answer that "child inserted" put at index 1.
  const struct {
    const char* setter;
    std::function<void()> change;
  } changes[] = {
      {"value kind", [&] { condition->Value2()->SetKind(vkFunc); }},
      {"value function", [&] { measure.SetFunction(StdFuncs().Get(80)); }},
      {"argument's function", [&] { condition->Value2()->SetFunction(StdFuncs().Get(21)); }},
      {"argument's text", [&] { condition->Value2()->Arg(0).SetText(QStringLiteral("abc")); }},
      {"value text", [&] { answer->Value1()->SetText(QStringLiteral("v")); }},
      {"value assign", [&] { answer->Value1()->Assign(*condition->Value2()); }},
      {"node option", [&] { order->SetOption(0); }},
      {"node disabled", [&] { condition->SetDisabled(true); }},
      {"child inserted", [&] { order->Add(Node(nkAnswer)); }},
      {"child removed", [&] { order->Remove(&order->Child(1)); }},
      {"node assign", [&] { answer->Assign(*answer); order->Child(0).Assign(*order); }},
      {"children cleared", [&] { answer->ClearChildren(); }},
  };
  TDicFile other;
  TDicNode* elsewhere = AddRequest(other, 0)->Add(Node(nkAnswer));
  for (const auto& c : changes) {
    const quint64 before = dic.Revision();
    // Changing the other dictionary must leave dic's revision where it was; only the change itself
    // may move it.
    elsewhere->Value1()->SetText(QStringLiteral("other ") + c.setter);
    elsewhere->SetDisabled(!elsewhere->Disabled());
    EXPECT_EQ(dic.Revision(), before) << c.setter;
    c.change();
    EXPECT_NE(dic.Revision(), before) << c.setter;
  }
}
