// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFixture.h"
#include "engine/Session.h"
#include "shell/DicDocument.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"
#include "ui/generator/ParseList.h"
#include "ui/generator/ParseModel.h"
#include "ui/base/Panels.h"

#include <QAbstractItemModelTester>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// The group "Kind" with elf (3 times), dwarf (once) and orc (twice), and an unnamed element.
void AddParse(TSession& session) {
  TParse parse;
  // Kind ends up with three distinct elements, kept in the order first added (elf, dwarf, orc), so
  // the later Select calls pick elf as row 0, dwarf as row 1 and orc as row 2.
  for (const char* text : {"elf", "elf", "elf", "dwarf", "orc", "orc"}) parse.Add(QStringLiteral("Kind"), QString::fromUtf8(text));
  parse.Add(QString(), QStringLiteral("x"));
  const TResultLine line;
  session.AddResult(&line, parse, 45000.0, 45000.0);
}

// A dictionary with a single request, Line, holding the single answer Anna, which the tests send
// blocks next to or into.
const char* const kDictionary = R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Anna"}]}]})";

// An answer as its text, with " <= bound" when it has the chance condition.
QString AnswerText(const TDicNode& answer) {
  QString text = answer.Value1()->Text();
  // The condition counts only when the answer has exactly one child and that child's first value
  // calls the chance function; its option gives the sign and its second value the bound, as in
  // "dwarf <= 33333".
  if (answer.Count() == 1 && answer.Child(0).Value1()->Function() == StdFuncs().Get(fnChance))
    text += QStringLiteral(" ") + SignText(answer.Child(0).Option()) + u' ' + answer.Child(0).Value2()->Text();
  return text;
}

std::string BlockText(const TDicNode& block) {
  QStringList answers;
  for (int i = 0; i < block.Count(); ++i) answers << AnswerText(block.Child(i));
  // For example "Random: elf; dwarf <= 33333; orc <= 66667": the block's own text, a colon, then
  // each answer in child order.
  return (NodeText(block) + QStringLiteral(": ") + answers.join(QStringLiteral("; "))).toStdString();
}

// A double click as the user makes it: the press that chooses the row, then the second click.
void DoubleClick(QTreeView& view, const QModelIndex& index) {
  // Both clicks use the centre of the row's rectangle, so the row must be visible (expanded and on
  // screen) for them to land on it.
  const QPoint at = view.visualRect(index).center();
  QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
}

class ParseSendTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddParse(shell->Session());
    // Page 1 of the generator panel is switched to after the parse is added, and the model is then
    // reloaded so it picks up that parse.
    Window().GenPanel().SetPage(1);
    List().Model().Reload();
    // Expanding makes the element rows visible, which the mouse helpers need for their rectangles.
    List().expandAll();
  }
  TParseList& List() { return Window().Parse(); }
  QModelIndex Kind() { return List().model()->index(0, 0); }
  // Selects the element rows of Kind (by their places in it) and, when group is set, Kind itself.
  void Select(std::initializer_list<int> rows, bool group = false) {
    QItemSelectionModel& selection = *List().selectionModel();
    // Clearing first makes each call replace the selection instead of adding to it.
    selection.clearSelection();
    if (group) selection.select(Kind(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (int row : rows)
      selection.select(List().model()->index(row, 0, Kind()), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  }
  TDicDoc& OpenDictionary() {
    Window().OpenFiles({Dictionary("names.qdx", kDictionary)});
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  void PressEnter() {
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Return);
  }
};

TEST_F(ParseSendTest, EnterSendsTheSelectedElementsIntoTheActiveDictionaryAsOneStep) {
  TDicDoc& frame = OpenDictionary();
  TDicDocument& doc = frame.Document();
  QAbstractItemModelTester tester(&frame.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  TDicNode& line = doc.Dictionary().Root().Child(0);
  // Making the answer Anna current decides where the sent block is inserted.
  frame.Tree().setCurrentIndex(frame.Model().IndexOf(&line.Child(0)));
  // The group row is selected along with elf, dwarf and orc, yet only the three elements count as
  // choices.
  Select({0, 1, 2}, true);  // the group's row makes no answer
  ASSERT_EQ(List().SelectedChoices().size(), 3u);
  PressEnter();

  EXPECT_EQ(Window().Documents().Active(), &doc);
  ASSERT_EQ(line.Count(), 2) << "right after the focused answer";
  const TDicNode& block = line.Child(1);
  EXPECT_EQ(BlockText(block), "Random: elf; dwarf <= 33333; orc <= 66667");
  EXPECT_EQ(frame.SelectedNodes(), TNodeList{const_cast<TDicNode*>(&block)}) << "the new block is selected";
  EXPECT_EQ(frame.FocusedNode(), &block);
  EXPECT_TRUE(frame.Tree().isExpanded(frame.Model().IndexOf(&block))) << "its answers show";
  // Column 2 of the dwarf answer's condition node shows its bound.
  EXPECT_EQ(frame.Model().IndexOf(&block.Child(1).Child(0), 2).data().toString(), "33333");
  // A single history step is what lets the one undo below remove the whole block.
  EXPECT_EQ(doc.History().StepCount(), 1);
  // Undo follows the focused pane: the keyboard is in the dictionary, so Ctrl+Z reaches it.
  EXPECT_TRUE(frame.Tree().hasFocus());
  QAction* undo = Window().Commands()["EditUndo"];
  // Actions are updated before checking the undo command, so its enabled state reflects the
  // current focus.
  Window().UpdateActions();
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  EXPECT_EQ(line.Count(), 1) << "one undo takes the block away";
}

TEST_F(ParseSendTest, ADoubleClickSendsAnElementAndOpensAGroup) {
  TDicDoc& frame = OpenDictionary();
  const TDicNode& root = frame.Document().Dictionary().Root();
  // Collapsed first, so the double click on the group can be seen to expand it.
  List().collapse(Kind());
  Select({}, true);
  Window().UpdateActions();
  // Only the group is selected, so the send command stays disabled.
  EXPECT_FALSE(Window().Commands()["SessionSend"]->isEnabled()) << "a group alone is no element";
  DoubleClick(List(), Kind());
  EXPECT_TRUE(List().isExpanded(Kind()));
  EXPECT_EQ(root.Count(), 1);
  EXPECT_EQ(root.Child(0).Count(), 1) << "nothing was sent";

  // With a request focused the block goes at its end.
  frame.Tree().setCurrentIndex(frame.Model().IndexOf(&root.Child(0)));
  DoubleClick(List(), List().model()->index(1, 0, Kind()));
  ASSERT_EQ(root.Child(0).Count(), 2);
  // The bound matches the one dwarf got in a three-answer block, so it follows the element, not
  // how many are sent.
  EXPECT_EQ(BlockText(root.Child(0).Child(1)), "Random: dwarf <= 33333");
}

TEST_F(ParseSendTest, ABlockedOrNoDictionaryGetsANewDictionaryWithARequest) {
  struct TCase {
    const char* what;
    bool blocked;
  };
  for (const TCase c : {TCase{"blocked", true}, TCase{"a collection active", false}}) {
    // Labels any failure with the case it came from.
    SCOPED_TRACE(c.what);
    TDocument* before = nullptr;
    QString dump;
    if (c.blocked) {
      TDicDoc& frame = OpenDictionary();
      frame.Document().Dictionary().Info().SetBlocked(true);
      // Marking the saved state makes Modified false, so any later change to this document would
      // show.
      frame.Document().History().MarkSaved();
      before = &frame.Document();
    } else {
      before = &NewCollection();
    }
    const int open = Window().Documents().Count();
    // Row 2 of Kind is orc.
    Select({2});
    // The menu's command, with the focus on the list.
    List().setFocus();
    Window().UpdateActions();
    ASSERT_TRUE(Window().Commands()["SessionSend"]->isEnabled());
    Window().Commands()["SessionSend"]->trigger();

    ASSERT_EQ(Window().Documents().Count(), open + 1);
    auto* target = dynamic_cast<TDicDocument*>(Window().Documents().Active());
    ASSERT_NE(target, nullptr);
    EXPECT_NE(target, before);
    // Neither the blocked dictionary nor the collection was changed by the send.
    EXPECT_FALSE(before->Modified()) << "what was active stays as it was";
    const TDicNode& root = target->Dictionary().Root();
    ASSERT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Child(0).Kind(), nkRequest);
    ASSERT_EQ(root.Child(0).Count(), 1);
    EXPECT_EQ(BlockText(root.Child(0).Child(0)), "Random: orc <= 66667");
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(target));
    ASSERT_NE(frame, nullptr);
    // The new document's frame focuses the block it received.
    EXPECT_EQ(frame->FocusedNode(), &root.Child(0).Child(0));
    if (c.blocked) {
      // The blocked dictionary got no history steps, and its Line request still holds only Anna.
      EXPECT_EQ(before->History().StepCount(), 0);
      EXPECT_EQ(static_cast<TDicDocument*>(before)->Dictionary().Root().Child(0).Count(), 1);
    }
  }
}

} // namespace
