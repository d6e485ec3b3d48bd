// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/DicTextForm.h"
#include "model/Functions.h"
#include "shell/Buffers.h"
#include "shell/DicDocument.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Two variables whose defaults a careless table replacement would lose ("Male" would become
// "", "5" would become "0"), a Line request, a Compute request whose answers take the
// variables' options, and a link to another dictionary.
const char* const kDictionary = R"({
  "variables": [
    {"name": "Gender", "options": {"fixed": true, "default": "Male", "pickList": ["Female", "Male"],
                                   "aliases": "Woman\r\nMan"}},
    {"name": "Level", "options": {"style": "integer", "default": "5", "minimal": 0, "maximal": 9}}],
  "links": [{"file": "places.qdx", "title": "Places", "date": 45000.25,
             "params": [{"name": "Size", "options": {"style": "integer", "default": "3", "minimal": 1, "maximal": 9}}]}],
  "nodes": [
    {"request": "Line", "children": [
      {"kind": "answer", "value": "Anna"},
      {"kind": "answer", "value": "Bob", "children": [
        {"kind": "condition", "value": {"call": "Variable", "args": {"Ident": "Level"}}, "sign": ">", "value2": "3"}]},
      {"kind": "answer", "value": "10"},
      {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Gender"}}, "children": [
        {"kind": "case", "value": "Male", "children": [{"kind": "answer", "value": "Carl"}]}]},
      {"kind": "command", "value": {"link": "places.qdx", "args": {"Size": "3"}}}]},
    {"request": "Compute", "children": [
      {"kind": "selector", "value": {"call": "Ident"}, "children": [
        {"kind": "case", "value": "Gender", "children": [{"kind": "answer", "value": "Male"}]},
        {"kind": "case", "value": "Level", "children": [{"kind": "answer", "value": "5"}]}]}]}]
})";

// Builds the dictionary from the JSON with "/d" as its folder, then marks the history saved so the
// built state counts as unmodified.
void Build(TDicDocument& doc, const char* json = kDictionary) {
  BuildDictionary(ParseJson(QString::fromUtf8(json)), QStringLiteral("/d"), doc.Dictionary());
  doc.History().MarkSaved();
}

QString Dump(const TDicDocument& doc) {
  // The dump is the text form used to compare whole dictionaries before and after a change.
  return DumpDictionary(doc.Dictionary(), QStringLiteral("/d"));
}

// The children of a node as their texts (a command has none).
std::string Shape(const TDicNode& parent) {
  QStringList parts;
  for (int i = 0; i < parent.Count(); ++i) {
    const TDicNode& c = parent.Child(i);
    // Disabled nodes get "~"; because the command shows no text, shapes ending with it end in a
    // comma.
    parts << (c.Disabled() ? QStringLiteral("~") : QString()) + NodeText(c);
  }
  return parts.join(u',').toStdString();
}

TLangStr Text(const char* text) {
  TLangStr s;
  s.SetCurrentText(QString::fromUtf8(text));
  return s;
}

class DicDocumentTest : public ::testing::Test {
protected:
  void SetUp() override { Build(doc); }
  void TearDown() override {
    // Both clipboards are shared between documents, DicBuffer for nodes and ValueClipboard for
    // values, so both are emptied after each test.
    DicBuffer().Clear();
    ValueClipboard().Clear();
  }
  TDicNode& Root() { return doc.Dictionary().Root(); }
  // Line's children are Anna, Bob with its condition, "10", the Gender selector and the command
  // that calls places.qdx, at indexes 0 to 4.
  TDicNode& Line() { return Root().Child(0); }
  TDicNode& Compute() { return Root().Child(1); }
  TDicNode& Answer(int index) { return Line().Child(index); }
  // The Compute answers whose options are the variables' own.
  TDicNode& GenderAnswer() { return Compute().Child(0).Child(0).Child(0); }
  TDicNode& LevelAnswer() { return Compute().Child(0).Child(1).Child(0); }
  // Wraps one edit result in a begin and end pair so that it becomes one step; a result starting
  // with "T" sets the rest as text, so "TAnna" gives "Anna".
  void Edit(TValue& value, const QString& result) {
    doc.BeginEdit();
    EXPECT_TRUE(doc.ApplyEditResult(value, result));
    doc.EndEdit();
  }

  TDicDocument doc;
};

// Every command as one step: done, undone to the very file it was, and redone.
TEST(DicDocumentSteps, EveryChangeIsOneStepThatUndoesAndRedoes) {
  using TChange = std::function<void(TDicDocument&, TDicNode& root)>;
  struct TCase {
    const char* what;
    TChange change;
  };
  // Picks the Line request of a freshly built tree.
  const auto line = [](TDicNode& root) -> TDicNode& { return root.Child(0); };
  const TCase cases[] = {
      {"insert sibling", [&](TDicDocument& d, TDicNode& r) { d.InsertSibling(&line(r).Child(0)); }},
      {"insert child", [&](TDicDocument& d, TDicNode& r) { d.InsertChild(line(r), nkOrder); }},
      {"move up", [&](TDicDocument& d, TDicNode& r) { d.MoveUp(line(r).Child(2)); }},
      {"move down", [&](TDicDocument& d, TDicNode& r) { d.MoveDown(line(r).Child(0)); }},
      {"disable", [&](TDicDocument& d, TDicNode& r) { d.SetDisabled({&line(r).Child(0), &line(r).Child(1)}, true); }},
      {"hint", [&](TDicDocument& d, TDicNode& r) { d.SetHint(line(r).Child(1), Text("a hint")); }},
      {"sort by value", [&](TDicDocument& d, TDicNode& r) { d.Sort(line(r).Child(0), TNodeSort::Value); }},
      {"sort by type", [&](TDicDocument& d, TDicNode& r) { d.Sort(line(r).Child(0), TNodeSort::Type); }},
      {"delete a node and one inside it", [&](TDicDocument& d, TDicNode& r) {
         // Bob's condition is listed along with Bob itself, so a nested selection must still make
         // one step that undoes cleanly.
         d.DeleteNodes({&line(r).Child(1), &line(r).Child(1).Child(0), &line(r).Child(3)});
       }},
      {"paste", [&](TDicDocument& d, TDicNode& r) {
         TDicDocument::CopyNodes({&line(r).Child(3), &line(r).Child(4)});
         d.Paste(&line(r).Child(0));
       }},
      {"paste a value", [&](TDicDocument& d, TDicNode& r) {
         // The command's value is copied onto the first value of Bob's condition.
         TDicDocument::CopyValue(*line(r).Child(4).Value1());
         d.PasteValue(*line(r).Child(1).Child(0).Value1());
       }},
      {"edit a text", [&](TDicDocument& d, TDicNode& r) {
         d.BeginEdit();
         // The "T" marks a text result, so the answer's text becomes "anna".
         d.ApplyEditResult(*line(r).Child(0).Value1(), QStringLiteral("Tanna"));
         d.EndEdit();
       }},
      {"edit a call", [&](TDicDocument& d, TDicNode& r) {
         d.BeginEdit();
         // "F" followed by an edit token turns the value into a call of that function.
         d.ApplyEditResult(*line(r).Child(0).Value1(), u'F' + d.EditToken(StdFuncs().Get(fnUpperCase)));
         d.EndEdit();
       }},
      {"request code", [&](TDicDocument& d, TDicNode& r) {
         d.BeginEdit();
         d.ApplyOption(line(r), rcChecked);
         d.EndEdit();
       }},
      {"sign", [&](TDicDocument& d, TDicNode& r) {
         d.BeginEdit();
         d.ApplyOption(line(r).Child(1).Child(0), rsContains);
         d.EndEdit();
       }},
      {"header", [&](TDicDocument& d, TDicNode&) {
         TDicInfo copy;
         copy.Assign(d.Dictionary().Info());
         copy.SetBlocked(true);
         d.AssignHeader(copy);
       }},
      {"link removed", [&](TDicDocument& d, TDicNode&) {
         // The links table is changed directly while the group exists; the step count check below
         // shows that this is recorded as one step.
         TEditGroup group(d);
         d.Dictionary().Links().Delete(d.Dictionary().Links().Link(0));
       }},
      {"convert", [&](TDicDocument& d, TDicNode& r) { d.ConvertTo(line(r).Child(3), nkOrder); }},
      {"link changed", [&](TDicDocument& d, TDicNode&) {
         TEditGroup group(d);
         d.Dictionary().Links().Link(0)->SetCaching(true);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDicDocument doc;
    Build(doc);
    const QString before = Dump(doc);
    c.change(doc, doc.Dictionary().Root());
    const QString after = Dump(doc);
    // The dump must differ, so a change that did nothing cannot pass as a step.
    EXPECT_NE(after, before);
    EXPECT_EQ(doc.History().StepCount(), 1);
    EXPECT_TRUE(doc.Modified());
    doc.Undo();
    EXPECT_EQ(Dump(doc), before);
    // Undoing the only step lands on the position Build marked saved.
    EXPECT_FALSE(doc.Modified());
    doc.Redo();
    EXPECT_EQ(Dump(doc), after);
    // A second undo after the redo proves that the redone step can itself be undone.
    doc.Undo();
    EXPECT_EQ(Dump(doc), before);
    // Copies made by the paste cases are dropped before the next document is built.
    DicBuffer().Clear();
    ValueClipboard().Clear();
  }
}

TEST_F(DicDocumentTest, InsertSiblingAndChildFollowTheKindsOfTheTree) {
  TDicNode& line = Line();
  // With nothing focused, the new sibling is a request at index 0 of the root; a sibling of a
  // request is again a request, placed right after it.
  TDicNode* top = doc.InsertSibling(nullptr);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->Kind(), nkRequest);
  EXPECT_EQ(top->Index(), 0);
  TDicNode* after = doc.InsertSibling(top);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->Kind(), nkRequest);
  EXPECT_EQ(after->Index(), 1);

  TDicNode& selector = line.Child(3);
  // Without a kind, the child of a selector is a case, added at the end.
  TDicNode* added = doc.InsertChild(selector);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->Kind(), nkCase);
  EXPECT_EQ(added->Index(), selector.Count() - 1);

  TDicNode& condition = line.Child(1).Child(0);
  // A condition takes no children, and a request takes no condition child.
  EXPECT_FALSE(doc.CanInsertChild(condition));
  EXPECT_EQ(doc.InsertChild(condition), nullptr);
  EXPECT_FALSE(doc.CanInsertChild(line, nkCondition));
  // A command's conditions have no default sibling.
  TDicNode& command = line.Child(4);
  // InsertChild with no kind still makes a child inside the command, but that child has no default
  // kind for a sibling.
  TDicNode* inCommand = doc.InsertChild(command);
  ASSERT_NE(inCommand, nullptr);
  EXPECT_FALSE(doc.CanInsertSibling(inCommand));
}

TEST_F(DicDocumentTest, DisabledIsCheckedForAtLeastHalfAndExecutingSetsTheOpposite) {
  struct TCase {
    std::vector<bool> disabled;
    bool checked;
  };
  // Checked when at least half are disabled: 2 of 3 and 1 of 2 are checked, while 1 of 3 and 0 of
  // 1 are not.
  const TCase cases[] = {{{true, true, false}, true}, {{true, false, false}, false}, {{true, false}, true}, {{false}, false}};
  for (const TCase& c : cases) {
    TNodeList nodes;
    for (size_t i = 0; i < c.disabled.size(); ++i) {
      // Each case sets the state of every answer it lists, so states left by the previous case do
      // not matter.
      Answer(int(i)).SetDisabled(c.disabled[i]);
      nodes.push_back(&Answer(int(i)));
    }
    EXPECT_EQ(TDicDocument::DisabledState(nodes), c.checked);
    // Running the command applies the opposite of the checked state to all the nodes.
    doc.SetDisabled(nodes, !TDicDocument::DisabledState(nodes));
    for (TDicNode* node : nodes) EXPECT_EQ(node->Disabled(), !c.checked);
  }
}

TEST_F(DicDocumentTest, PasteGoesIntoWhatCanHoldItOrAfterTheFocusedNode) {
  // The buffer holds one answer for every target tried below.
  TDicDocument::CopyNodes({&Answer(0)});
  // An answer into a request: at its end.
  TDicDocument::TPlace place = doc.PasteTarget(&Line());
  EXPECT_EQ(place.parent, &Line());
  EXPECT_EQ(place.index, Line().Count());
  // An answer on an answer: right after it.
  place = doc.PasteTarget(&Answer(1));
  EXPECT_EQ(place.parent, &Line());
  EXPECT_EQ(place.index, 2);
  // Nothing focused: the root, which holds no answers.
  EXPECT_EQ(doc.PasteTarget(nullptr).parent, nullptr);
  // CanPaste agrees with PasteTarget: no parent means no paste.
  EXPECT_FALSE(doc.CanPaste(nullptr));
  // A condition's parent is an answer: an answer goes nowhere there.
  EXPECT_EQ(doc.PasteTarget(&Answer(1).Child(0)).parent, nullptr);

  const TNodeList made = doc.Paste(&Answer(1));
  ASSERT_EQ(made.size(), 1u);
  // The copy lands right after Bob; the command's empty text ends the list.
  EXPECT_EQ(Shape(Line()), "Anna,Bob,Anna,10,<Gender>,");

  TDicDocument::CopyNodes({&Line()});
  // A copied request goes into the root when nothing is focused, and right after a focused
  // request.
  EXPECT_EQ(doc.PasteTarget(nullptr).parent, &Root());
  EXPECT_EQ(doc.PasteTarget(&Line()).index, 1);
}

TEST_F(DicDocumentTest, SortsAreStrictStableOrdersUndoneInOneStep) {
  for (const char* text : {"b", "9", "1a", "A", "10"}) {
    // Five answers are appended to Line with the texts "b", "9", "1a", "A" and "10", each as its
    // own step.
    TDicNode* node = doc.InsertChild(Line(), nkAnswer);
    Edit(*node->Value1(), QStringLiteral("T") + QString::fromUtf8(text));
  }
  const std::string before = Shape(Line());
  const int steps = doc.History().StepPosition();
  doc.Sort(Line().Child(0), TNodeSort::Value);
  // By value: numbers by their value, the command's empty text after them, then the rest
  // case-insensitively, with "<Gender>" before the letters.
  EXPECT_EQ(Shape(Line()), "9,10,10,,1a,<Gender>,A,Anna,b,Bob");
  doc.Sort(Line().Child(0), TNodeSort::Length);
  // By length, and stable: ties keep the order of the value sort, giving "9", "A", "b" and then
  // "10", "10", "1a".
  EXPECT_EQ(Shape(Line()), ",9,A,b,10,10,1a,Bob,Anna,<Gender>");
  doc.Sort(Line().Child(0), TNodeSort::Type);
  // By type: the selector first, then the answers, then the command; the answers stand in value
  // order, not in the length order they had before.
  EXPECT_EQ(Shape(Line()), "<Gender>,9,10,10,1a,A,Anna,b,Bob,");
  // Each sort is exactly one step.
  EXPECT_EQ(doc.History().StepPosition(), steps + 3);
  doc.Undo();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Shape(Line()), before);
}

TEST_F(DicDocumentTest, MovesKeepTheNodeItself) {
  // Pointers are taken so the checks compare the very same nodes, not equal copies.
  TDicNode* bob = &Answer(1);
  TDicNode* condition = &bob->Child(0);
  doc.MoveUp(*bob);
  EXPECT_EQ(&Answer(0), bob);
  doc.MoveDown(*bob);
  doc.MoveDown(*bob);
  // Two moves down bring Bob from index 0 to index 2.
  EXPECT_EQ(&Answer(2), bob);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(&Answer(0), bob);
  doc.Undo();
  EXPECT_EQ(&Answer(1), bob);
  // Undo moves the same node back, with its own child.
  EXPECT_EQ(&bob->Child(0), condition);
  doc.Redo();
  EXPECT_EQ(&Answer(0), bob);
}

TEST_F(DicDocumentTest, ABlockedDictionaryTakesNoCommand) {
  TDicInfo copy;
  copy.Assign(doc.Dictionary().Info());
  copy.SetBlocked(true);
  doc.AssignHeader(copy);
  ASSERT_TRUE(doc.Blocked());
  const QString before = Dump(doc);
  // The steps are counted after the header step, so none of the commands tried below may add one.
  const int steps = doc.History().StepCount();
  // The clipboards are filled so that only the block can explain a refused paste.
  TDicDocument::CopyNodes({&Answer(0)});
  TDicDocument::CopyValue(*Answer(0).Value1());
  EXPECT_FALSE(doc.CanInsertSibling(&Answer(0)));
  EXPECT_FALSE(doc.CanInsertChild(Line()));
  EXPECT_FALSE(doc.CanPaste(&Line()));
  EXPECT_FALSE(doc.CanEdit(Answer(0), 0));
  EXPECT_EQ(doc.InsertSibling(nullptr), nullptr);
  EXPECT_EQ(doc.InsertChild(Line()), nullptr);
  EXPECT_TRUE(doc.Paste(&Line()).empty());
  doc.MoveUp(Answer(1));
  doc.MoveDown(Answer(0));
  doc.SetDisabled({&Answer(0)}, true);
  doc.SetHint(Answer(0), Text("hint"));
  doc.Sort(Answer(0), TNodeSort::Value);
  doc.DeleteNodes({&Answer(0)});
  doc.PasteValue(*Answer(1).Value1());
  // Commands that return nothing are tried too; the unchanged dump and step count show that each
  // did nothing.
  EXPECT_EQ(Dump(doc), before);
  EXPECT_EQ(doc.History().StepCount(), steps);
}

TEST_F(DicDocumentTest, ACellEditsWhatItShows) {
  // Column 0 of a request is editable although ValueOfCell gives it no value, and column 1 is not;
  // a selector edits column 1 and a condition column 2, which is its second value.
  EXPECT_TRUE(doc.CanEdit(Line(), 0));
  EXPECT_FALSE(doc.CanEdit(Line(), 1));
  EXPECT_TRUE(doc.CanEdit(Line().Child(3), 1));
  EXPECT_FALSE(doc.CanEdit(Line().Child(3), 2));
  EXPECT_TRUE(doc.CanEdit(Answer(1).Child(0), 2));
  EXPECT_EQ(TDicDocument::ValueOfCell(Answer(1).Child(0), 2), Answer(1).Child(0).Value2());
  EXPECT_EQ(TDicDocument::ValueOfCell(Line(), 0), nullptr);
  // A new request after Line; once its code is rcMark, its column 0 can no longer be edited.
  TDicNode* mark = doc.InsertSibling(&Line());
  doc.BeginEdit();
  doc.ApplyOption(*mark, rcMark);
  doc.EndEdit();
  EXPECT_FALSE(doc.CanEdit(*mark, 0));

  // Unknown results change nothing.
  const QString before = Dump(doc);
  doc.BeginEdit();
  // An unknown function token and an unknown leading letter are both refused.
  EXPECT_FALSE(doc.ApplyEditResult(*Answer(0).Value1(), QStringLiteral("F999999")));
  EXPECT_FALSE(doc.ApplyEditResult(*Answer(0).Value1(), QStringLiteral("X")));
  doc.EndEdit();
  EXPECT_EQ(Dump(doc), before);
  // A link's token names the link.
  TLink* link = doc.Dictionary().Links().Link(0);
  // A token made for a link or for a standard function maps back to that same object.
  EXPECT_EQ(doc.FunctionOfToken(doc.EditToken(link)), link);
  EXPECT_EQ(doc.FunctionOfToken(doc.EditToken(StdFuncs().Get(fnConcat))), StdFuncs().Get(fnConcat));
}

TEST_F(DicDocumentTest, ACancelledEditRevertsEverythingAndLeavesNoStep) {
  const QString before = Dump(doc);
  doc.BeginEdit();
  // The call is set and then one of its arguments is edited directly; cancelling must revert both.
  ASSERT_TRUE(doc.ApplyEditResult(*Answer(0).Value1(), u'F' + doc.EditToken(StdFuncs().Get(fnSubstring))));
  Answer(0).Value1()->Arg(0).SetText(QStringLiteral("edited"));
  EXPECT_TRUE(doc.Editing());
  doc.CancelEdit();
  EXPECT_FALSE(doc.Editing());
  EXPECT_EQ(Dump(doc), before);
  // A cancelled edit leaves no step at all.
  EXPECT_EQ(doc.History().StepCount(), 0);
  EXPECT_FALSE(doc.Modified());
}

// Replacing the variable table with an equal one keeps every value: a text equal to the old
// default is not emptied and filled again with the new options' own empty form.
TEST_F(DicDocumentTest, ReplacingTheVariablesKeepsValuesEqualToTheirDefaults) {
  const QString before = Dump(doc);
  TDicInfo copy;
  copy.Assign(doc.Dictionary().Info());
  doc.AssignHeader(copy);
  EXPECT_EQ(GenderAnswer().Value1()->Text(), QStringLiteral("Male"));
  EXPECT_EQ(LevelAnswer().Value1()->Text(), QStringLiteral("5"));
  EXPECT_EQ(Dump(doc), before);
  const TVariables& variables = doc.Dictionary().Info().Variables();
  // The values now point at the new table's options, not at the replaced ones.
  EXPECT_EQ(GenderAnswer().Value1()->Options(), variables.OptionsOf(u"Gender"));
  // Bob's condition compares Level, so its second value takes Level's options.
  EXPECT_EQ(Answer(1).Child(0).Value2()->Options(), variables.OptionsOf(u"Level"));

  // A new table corrects what its options no longer accept, in the same step.
  TDicInfo narrower;
  narrower.Assign(doc.Dictionary().Info());
  TEditorOptions level;
  level.Assign(*variables.OptionsOf(u"Level"));
  // Lowering the maximum to 4 puts the Level answer's "5" out of range, so it is corrected to "4"
  // in the same step.
  level.SetMaximal(4);
  narrower.Variables().SetOptions(1, level);
  doc.AssignHeader(narrower);
  EXPECT_EQ(LevelAnswer().Value1()->Text(), QStringLiteral("4"));
  doc.Undo();
  // One undo restores both the table and the "5", with options taken from the restored table.
  EXPECT_EQ(LevelAnswer().Value1()->Text(), QStringLiteral("5"));
  EXPECT_EQ(LevelAnswer().Value1()->Options(), doc.Dictionary().Info().Variables().OptionsOf(u"Level"));
}

// Undoing a value change after the table it took its options from was replaced: the value
// gets its options from the live table, never from the copy the record holds.
TEST_F(DicDocumentTest, UndoingAValueAfterTheTableWasReplacedUsesTheLiveOptions) {
  // Step one changes the Gender answer to "Female"; step two replaces the table with a copy.
  Edit(*GenderAnswer().Value1(), QStringLiteral("TFemale"));
  TDicInfo copy;
  copy.Assign(doc.Dictionary().Info());
  doc.AssignHeader(copy);
  doc.Undo();
  doc.Undo();
  TValue& value = *GenderAnswer().Value1();
  // The aliases pair with the pick list by position: "Female" shows as "Woman" and "Male" as
  // "Man".
  EXPECT_EQ(value.Text(), QStringLiteral("Male"));
  EXPECT_EQ(value.Options(), doc.Dictionary().Info().Variables().OptionsOf(u"Gender"));
  EXPECT_EQ(CellText(value), QStringLiteral("Man"));  // reads the options: freed ones would fail here
  doc.Redo();
  EXPECT_EQ(value.Text(), QStringLiteral("Female"));
  EXPECT_EQ(CellText(value), QStringLiteral("Woman"));
}

// Undoing a request code gives its subtree the options of the old code back.
TEST_F(DicDocumentTest, UndoingARequestCodeGivesTheOldOptionsBack) {
  doc.BeginEdit();
  // A checked request gives its answers the boolean options; undo puts the string options back,
  // and a text edit still works afterwards.
  doc.ApplyOption(Line(), rcChecked);
  doc.EndEdit();
  EXPECT_EQ(Answer(0).Value1()->Options(), StdOptions().eoBoolean.get());
  doc.Undo();
  EXPECT_EQ(Answer(0).Value1()->Options(), StdOptions().eoString.get());
  Edit(*Answer(0).Value1(), QStringLiteral("TAnna"));
  EXPECT_EQ(Answer(0).Value1()->Text(), QStringLiteral("Anna"));

  // The sign of a condition decides whether its operands are integers.
  TDicNode& condition = Answer(1).Child(0);
  doc.BeginEdit();
  // The sign is set to rsEqual and then undone, so it returns to rsGreater and the second operand
  // to the integer style.
  doc.ApplyOption(condition, rsEqual);
  doc.EndEdit();
  doc.Undo();
  EXPECT_EQ(condition.Option(), rsGreater);
  EXPECT_EQ(condition.Value2()->Options()->Style(), esInteger);
}

// What the clipboards hold outlives the dictionary it came from, and a paste calls the
// target's own links.
TEST(DicDocumentClipboards, CopiesOutliveTheirSourceAndPastesCallTheTargetsLinks) {
  {
    TDicDocument source;
    Build(source);
    TDicNode& command = source.Dictionary().Root().Child(0).Child(4);
    // The copies come from a document destroyed at the end of this block, so the pastes below can
    // only use what the clipboards hold.
    TDicDocument::CopyNodes({&command});
    TDicDocument::CopyValue(*command.Value1());
  }
  TDicDocument target;
  // The target starts with no links.
  Build(target, R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "x"}]}]})");
  TDicNode& line = target.Dictionary().Root().Child(0);
  // Pasting the command adds the places link to the target's own table and calls that link; its
  // argument takes the link's parameter options and keeps the text "3".
  const TNodeList made = target.Paste(&line);
  ASSERT_EQ(made.size(), 1u);
  TLinks& links = target.Dictionary().Links();
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(made[0]->Value1()->Function(), links.Link(0));
  EXPECT_EQ(made[0]->Value1()->Arg(0).Options(), links.Link(0)->ParamOptions(0));
  EXPECT_EQ(made[0]->Value1()->Arg(0).Text(), QStringLiteral("3"));
  // The paste is one insertion: the buffer may go, undo and redo need nothing of it.
  DicBuffer().Clear();
  // Undo removes the added link together with the node; redo brings it back, and made[0] still
  // points at the node.
  target.Undo();
  EXPECT_EQ(links.Count(), 0);
  target.Redo();
  ASSERT_EQ(links.Count(), 1);
  EXPECT_EQ(made[0]->Value1()->Function(), links.Link(0));

  TValue& answer = *line.Child(0).Value1();
  TEditorOptions* own = answer.Options();
  // PasteValue replaces the answer's expression with the link call but keeps the answer's own
  // options object; the call reads as the link's title followed by its argument.
  target.PasteValue(answer);
  EXPECT_EQ(answer.Function(), links.Link(0));
  EXPECT_EQ(answer.Options(), own);
  EXPECT_EQ(ExpressionText(answer), QStringLiteral("Places (3)"));
  ValueClipboard().Clear();
  // The undo restores the answer's text even though the value clipboard was already cleared.
  target.Undo();
  EXPECT_EQ(answer.Kind(), vkText);
  EXPECT_EQ(answer.Text(), QStringLiteral("x"));
  DicBuffer().Clear();
}

TEST_F(DicDocumentTest, ANodeTakesNoMoreChildrenThanAFileCanCount) {
  TDicNode& request = Line();
  while (request.Count() < MaxChildCount) request.Add(std::make_unique<TDicNode>(nkAnswer));
  // An Add past MaxChildCount returns null and leaves the count as it was.
  EXPECT_EQ(request.Add(std::make_unique<TDicNode>(nkAnswer)), nullptr);
  EXPECT_EQ(request.Count(), MaxChildCount);
  // A full node gives a reason and refuses child inserts, sibling inserts next to its children and
  // pastes; Compute has room and so no reason.
  EXPECT_FALSE(TDicDocument::NoRoomReason(request).isEmpty());
  EXPECT_FALSE(doc.CanInsertChild(request));
  EXPECT_FALSE(doc.CanInsertSibling(&request.Child(0)));
  TDicDocument::CopyNodes({&request.Child(0)});
  EXPECT_FALSE(doc.CanPaste(&request));
  EXPECT_TRUE(TDicDocument::NoRoomReason(Compute()).isEmpty());
}

// The editors name the document's own variables; the program's eoVarIdent, which a run may
// read, is never touched.
TEST_F(DicDocumentTest, TheEditorsNameTheDocumentsOwnVariables) {
  // The document's names options list its two variables.
  EXPECT_EQ(doc.NamesOptions().PickList().Count(), 2);
  const int programs = StdOptions().eoVarIdent->PickList().Count();
  TDicInfo copy;
  copy.Assign(doc.Dictionary().Info());
  // Adding "Age" through a header copy grows the document's list to three; undo takes it back, and
  // the program's eoVarIdent keeps its count throughout.
  copy.Variables().Add(QStringLiteral("Age"), Text("Age"), true, TLangStr(), *StdOptions().eoString);
  doc.AssignHeader(copy);
  EXPECT_EQ(doc.NamesOptions().PickList().Count(), 3);
  doc.Undo();
  EXPECT_EQ(doc.NamesOptions().PickList().Count(), 2);
  EXPECT_EQ(StdOptions().eoVarIdent->PickList().Count(), programs);

  // The display is built over the document's names options before the cell text of a value using
  // eoVarIdent is read.
  TVarNamesDisplay display(&doc.NamesOptions());
  TValue ident;
  ident.SetOptions(StdOptions().eoVarIdent.get());
  ident.SetText(QStringLiteral("Gender"));
  EXPECT_EQ(CellText(ident), QStringLiteral("Gender"));  // the title is empty: the name shows
}

} // namespace

// Undo and redo put back exactly what a step changed: a node put back into the tree, or a sign
// taken back, keeps the texts it had, even where its options no longer accept them; what
// options a forward edit changes is corrected inside that edit's own step.
TEST(DicDocumentPlayback, UndoAndRedoKeepEveryTextTheStepsHad) {
  // All cases share these variables; the loop below joins them with each case's nodes into one
  // JSON object.
  const char* const variables = R"("variables": [
    {"name": "Gender", "options": {"fixed": true, "default": "Male", "pickList": ["Female", "Male"]}},
    {"name": "Level", "options": {"style": "integer", "default": "5", "minimal": 0, "maximal": 9}}],)";
  struct TCase {
    const char* what;
    const char* nodes;
    // Runs the edits; each check sees the texts after one more undo.
    std::function<void(TDicDocument&, TDicNode& root)> edit;
    std::vector<std::function<void(TDicNode& root)>> afterUndo;
  };
  // Reads a value's text as a std::string for the checks.
  const auto text = [](const TValue* value) { return value->Text().toStdString(); };
  const TCase cases[] = {
      {"a case renamed, then an answer cut and put back",
       R"([{"request": "Compute", "children": [{"kind": "selector", "value": {"call": "Ident"}, "children": [
            {"kind": "case", "value": "Level", "children": [{"kind": "answer", "value": "7"}, {"kind": "answer", "value": "3"}]}]}]}])",
       [](TDicDocument& d, TDicNode& r) {
         TDicNode& level = r.Child(0).Child(0).Child(0);
         d.BeginEdit();
         // Renaming the case to "Gender" is step one; cutting the answer "7" is step two.
         d.ApplyEditResult(*level.Value1(), QStringLiteral("TGender"));
         d.EndEdit();
         TDicDocument::CopyNodes({&level.Child(0)});
         // Undoing this cut must bring the answer back with "7", though it sits under the Gender
         // case whose fixed list holds no such value.
         d.DeleteNodes({&level.Child(0)});
       },
       {[&](TDicNode& r) { EXPECT_EQ(text(r.Child(0).Child(0).Child(0).Child(0).Value1()), "7"); },
        [&](TDicNode& r) {
          // After the second undo the case is "Level" again, and its answer still reads "7".
          EXPECT_EQ(text(r.Child(0).Child(0).Child(0).Value1()), "Level");
          EXPECT_EQ(text(r.Child(0).Child(0).Child(0).Child(0).Value1()), "7");
        }}},
      {"a sign that makes the operands integers, taken back",
       R"([{"request": "Line", "children": [{"kind": "answer", "value": "a", "children": [
            {"kind": "condition", "value": {"call": "Line"}, "sign": "?>", "value2": "ob"}]}]}])",
       [](TDicDocument& d, TDicNode& r) {
         TDicNode& condition = r.Child(0).Child(0).Child(0);
         d.BeginEdit();
         // Going from rsEndsWith to rsLess makes the operands integers, so "ob" becomes "0" within
         // this step.
         d.ApplyOption(condition, rsLess);
         d.EndEdit();
         EXPECT_EQ(condition.Value2()->Text().toStdString(), "0") << "corrected in the step";
       },
       {[&](TDicNode& r) {
         EXPECT_EQ(r.Child(0).Child(0).Child(0).Option(), rsEndsWith);
         // Undoing the sign gives back rsEndsWith with "ob" untouched.
         EXPECT_EQ(text(r.Child(0).Child(0).Child(0).Value2()), "ob");
       }}},
      {"a value pasted on a case of a fixed list, then moved",
       R"([{"request": "Line", "children": [
            {"kind": "answer", "value": "foo"},
            {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Gender"}}, "children": [
              {"kind": "case", "value": "Female"}, {"kind": "case", "value": "Male"}]}]}])",
       [](TDicDocument& d, TDicNode& r) {
         TDicNode& selector = r.Child(0).Child(1);
         TDicDocument::CopyValue(*r.Child(0).Child(0).Value1());
         // "foo" is pasted onto the "Male" case although Gender's list is fixed; the move then
         // puts that case at index 0.
         d.PasteValue(*selector.Child(1).Value1());
         TDicNode& pasted = selector.Child(1);
         d.MoveUp(pasted);
         EXPECT_EQ(pasted.Value1()->Text().toStdString(), "foo") << "a move changes no text";
       },
       {[&](TDicNode& r) { EXPECT_EQ(text(r.Child(0).Child(1).Child(1).Value1()), "foo"); },
        [&](TDicNode& r) { EXPECT_EQ(text(r.Child(0).Child(1).Child(1).Value1()), "Male"); }}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TDicDocument doc;
    // The case's nodes are joined to the shared variables as the "nodes" member of one JSON
    // object.
    Build(doc, (QStringLiteral("{") + QString::fromUtf8(variables) + QStringLiteral(R"("nodes": )") +
                QString::fromUtf8(c.nodes) + u'}').toUtf8().constData());
    const QString before = Dump(doc);
    c.edit(doc, doc.Dictionary().Root());
    const QString after = Dump(doc);
    for (const auto& check : c.afterUndo) {
      // Each check sees the tree after one more undo, in the order the checks are listed.
      doc.Undo();
      check(doc.Dictionary().Root());
    }
    EXPECT_EQ(Dump(doc), before);
    EXPECT_FALSE(doc.Modified());
    while (doc.History().CanRedo()) doc.Redo();
    EXPECT_EQ(Dump(doc), after);
    DicBuffer().Clear();
    ValueClipboard().Clear();
  }
}

// Convert To: the node becomes another kind in its place, in one step, keeping its value, hint
// and the children the new kind may hold; the others are left out until the step is undone.
TEST_F(DicDocumentTest, ConvertingANodeKeepsWhatTheNewKindCanHold) {
  const QString before = Dump(doc);
  TDicNode& bob = Answer(1);
  doc.SetHint(bob, Text("tall"));
  // An answer can become an order block, a selector, a requisite or a command, in that order.
  EXPECT_EQ(doc.ConvertKinds(bob), (std::vector<quint8>{nkOrder, nkSelector, nkRequisite, nkCommand}));
  // The hint set above is step one, and this conversion is step two.
  TDicNode* command = doc.ConvertTo(bob, nkCommand);
  ASSERT_NE(command, nullptr);
  // The converted node stands at Bob's index.
  EXPECT_EQ(&Answer(1), command);
  EXPECT_EQ(command->Kind(), nkCommand);
  EXPECT_EQ(command->Value1()->Text(), QStringLiteral("Bob"));
  EXPECT_EQ(command->Hint().DisplayText(), QStringLiteral("tall"));
  ASSERT_EQ(command->Count(), 1);
  EXPECT_EQ(command->Child(0).Kind(), nkCondition) << "a command may hold the condition";
  // Nothing is left out, because a command can hold Bob's condition.
  EXPECT_EQ(doc.LeftOut(), 0);
  EXPECT_EQ(doc.History().StepCount(), 2);

  // A selector's cases cannot go into an order block.
  TDicNode* block = doc.ConvertTo(Answer(3), nkOrder);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Count(), 0);
  EXPECT_EQ(doc.LeftOut(), 1);
  EXPECT_EQ(doc.ConvertTo(Answer(0), nkCase), nullptr) << "a request holds no case";
  EXPECT_EQ(doc.ConvertTo(Answer(0), nkAnswer), nullptr) << "already an answer";
  // Three undos reverse both conversions and the hint.
  doc.Undo();
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(Dump(doc), before);
  // Two redos bring back the hint and then the first conversion, with the condition again inside
  // the command.
  doc.Redo();
  doc.Redo();
  EXPECT_EQ(Answer(1).Kind(), nkCommand);
  EXPECT_EQ(Answer(1).Child(0).Kind(), nkCondition);
}
