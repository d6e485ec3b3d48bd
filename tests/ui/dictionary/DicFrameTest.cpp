// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFixture.h"
#include "model/Functions.h"
#include "platform/Paths.h"
#include "shell/Buffers.h"
#include "shell/DicDocument.h"
#include "ui/collection/ColModel.h"
#include "ui/dictionary/CellEditors.h"
#include "ui/dictionary/DicEditing.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"
#include "ui/dictionary/Pickers.h"
#include "ui/dictionary/ValueDialog.h"
#include "ui/generator/AnalyseRun.h"
#include "ui/generator/ParamModel.h"
#include "ui/generator/RunControl.h"
#include "ui/generator/SetPanel.h"
#include "ui/generator/SummaryModel.h"
#include "shell/DicIniFile.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QComboBox>
#include <QLineEdit>
#include <QToolBar>
#include <QToolTip>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// A request with answers (one of them blank, one with a condition), a selector with a case,
// a request the generator raises itself, and a variable.
const char* const kDictionary = R"({
  "variables": [{"name": "Gender", "options": {"fixed": true, "default": "f", "pickList": ["f", "m"]}}],
  "nodes": [
    {"request": "Line", "hint": "The whole line, in one of several shapes that the generator picks among.", "children": [
      {"kind": "answer", "value": "Anna"},
      {"kind": "answer", "value": "  "},
      {"kind": "answer", "value": "Bob", "children": [
        {"kind": "condition", "value": {"call": "Word Count"}, "sign": ">", "value2": "2"}]},
      {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Gender"}}, "children": [
        {"kind": "case", "value": "m", "children": [{"kind": "answer", "value": {"call": "Word Scheme"}}]}]}]},
    {"request": "Mark"}]
})";

// Fixture for the dictionary frame. Each helper works through the window that WindowTest provides,
// so a test opens a dictionary exactly as a user would and then reaches nodes through the frame's
// model and tree view.
class DicFrameTest : public WindowTest {
protected:
  // Writes the text to test.qdx, opens it in the window and returns the frame of the now active
  // document. expandAll gives every nested node a visible row, which the key walks, visualRect and
  // selection checks below rely on.
  TDicDoc& Open(const char* json = kDictionary) {
    Window().OpenFiles({Dictionary("test.qdx", json)});
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
    EXPECT_NE(frame, nullptr);
    frame->Tree().expandAll();
    return *frame;
  }
  // The first top-level node. In kDictionary this is the "Line" request, whose children are Anna,
  // the blank answer, Bob and the selector.
  static TDicNode& Line(TDicDoc& f) { return f.Document().Dictionary().Root().Child(0); }
  // Column 0 holds the node's first value or name, column 1 its sign, column 2 its second value.
  // For the condition under Bob these read ">" and "2".
  static QModelIndex Cell(TDicDoc& f, const TDicNode& node, int column = 0) { return f.Model().IndexOf(&node, column); }
  // The tree takes keyboard focus before the current index is set, so later QTest key clicks reach
  // the view and act on this cell.
  static void Focus(TDicDoc& f, const TDicNode& node, int column = 0) {
    f.Tree().setFocus();
    f.Tree().setCurrentIndex(Cell(f, node, column));
  }
  template <class T>
  static T* OpenEditor(TDicDoc& f) {
    // The delegate creates its editor only after the key event has been handled; processing events
    // first lets it appear among the viewport's children.
    QCoreApplication::processEvents();
    const QList<T*> editors = f.Tree().viewport()->findChildren<T*>();
    // The last match is the newest editor. Null means no editor opened, which callers assert
    // against.
    return editors.isEmpty() ? nullptr : editors.back();
  }
};

TEST_F(DicFrameTest, TheTreeShowsTheNodesCellsAndPaintingAndKeepsRowsThroughLargeChanges) {
  TDicDoc& f = Open();
  TDicModel& model = f.Model();
  // Fatal mode aborts the test on the first breach of the item-model contract, including during
  // the large paste, sort and undo further down.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TDicNode& line = Line(f);
  TDicNode& condition = line.Child(2).Child(0);
  EXPECT_EQ(Cell(f, line).data().toString(), "Line");
  EXPECT_EQ(Cell(f, line.Child(0)).data().toString(), "Anna");
  // A condition shows its sign in column 1; the selector on the next checked line shows "=" there,
  // even though its JSON gives no sign.
  EXPECT_EQ(Cell(f, condition, 1).data().toString(), ">");
  EXPECT_EQ(Cell(f, condition, 2).data().toString(), "2");
  EXPECT_EQ(Cell(f, line.Child(3), 1).data().toString(), "=");
  // Answers are painted bold, while a request row sets no font role at all.
  EXPECT_TRUE(Cell(f, line.Child(0)).data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(Cell(f, line).data(Qt::FontRole).isValid());
  // The palette's disabled text colour is the grey expected both for a value of only spaces and
  // for a request that has no children in the dictionary.
  const QColor grey = QApplication::palette().color(QPalette::Disabled, QPalette::Text);
  EXPECT_EQ(Cell(f, line.Child(1)).data(Qt::ForegroundRole).value<QColor>(), grey) << "a blank constant";
  const TDicNode& mark = f.Document().Dictionary().Root().Child(1);
  EXPECT_EQ(Cell(f, mark).data(Qt::ForegroundRole).value<QColor>(), grey) << "a request the generator raises";
  // The childless "Mark" request cannot be edited, yet the condition's second value can. An answer
  // has no second value, so its column 2 is not editable.
  EXPECT_FALSE(model.flags(Cell(f, mark)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(Cell(f, condition, 2)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model.flags(Cell(f, line.Child(0), 2)) & Qt::ItemIsEditable);
  EXPECT_EQ(Cell(f, line).data(TColModel::HintRole).toString().left(9), "The whole");
  // The hint is long enough that the tooltip built from it carries a line break.
  EXPECT_TRUE(Cell(f, line).data(Qt::ToolTipRole).toString().contains(u'\n')) << "a long hint wraps";
  EXPECT_FALSE(Cell(f, line).data(Qt::DecorationRole).value<QIcon>().isNull());

  // A paste of many nodes, a sort of them and their undo are each one change of layout: rows
  // held keep their node (the open row, the selection).
  TDicNode& bob = line.Child(2);
  // Bob is expanded first, so the check below can show that the expansion survives the sort.
  f.Tree().expand(Cell(f, bob));
  // Anna goes into the shared node buffer, and each of the 100 pastes puts a copy right after her.
  // Line then holds 104 children: Anna, 100 copies, the blank answer, Bob and the selector.
  TDicDocument::CopyNodes({&line.Child(0)});
  for (int i = 0; i < 100; ++i) f.Document().Paste(&line.Child(0));
  // Every child of Line is now copied and pasted after the last one in a single paste, doubling
  // Line to 208 rows.
  DicBuffer().Clear();
  TNodeList many;
  for (int i = 0; i < line.Count(); ++i) many.push_back(&line.Child(i));
  TDicDocument::CopyNodes(many);
  f.Document().Paste(&line.Child(line.Count() - 1));
  EXPECT_EQ(model.rowCount(Cell(f, line)), line.Count());
  // Undone at once, with the focus on a pasted node: the commands ask after it only once the
  // rows stand for the tree again.
  ASSERT_NE(f.FocusedNode(), nullptr);
  EXPECT_EQ(f.FocusedNode()->Parent(), &line);
  // One undo removes all 104 pasted nodes at once. The focus may be dropped or may land on a
  // surviving child of Line, but it never points at a removed node.
  f.Document().Undo();
  EXPECT_EQ(model.rowCount(Cell(f, line)), 104);
  EXPECT_TRUE(f.FocusedNode() == nullptr || f.FocusedNode()->Parent() == &line);
  // Redo restores the 208 rows. The sort then runs on Bob's single child, so Bob stays focused and
  // expanded across that change of layout.
  f.Document().Redo();
  Focus(f, bob);
  f.Document().Sort(bob, TNodeSort::Length);
  EXPECT_EQ(f.FocusedNode(), &bob);
  EXPECT_TRUE(f.Tree().isExpanded(Cell(f, bob)));
  // The first undo takes back the sort and the second the big paste, so Line is back to 104 rows.
  // Bob sits at index 102: Anna at 0, her copies at 1 to 100, and the blank answer at 101.
  f.Document().Undo();
  f.Document().Undo();
  EXPECT_EQ(model.rowCount(Cell(f, line)), 104);
  EXPECT_EQ(Cell(f, bob).row(), 102) << "after Anna and her hundred copies";
  EXPECT_EQ(&line.Child(102), &bob);
  EXPECT_EQ(Cell(f, bob).data().toString(), "Bob");
  // The node buffer is shared beyond this frame, so it is emptied to keep these pastes out of
  // later tests.
  DicBuffer().Clear();
}

// Deep trees stay readable: at the default column width an answer six levels down shows a
// ten-letter value whole (its kind image, its text and the cell's margins), and a value cut
// short by a narrower column shows whole in its tooltip.
TEST_F(DicFrameTest, ATenLetterAnswerSixLevelsDownShowsWhole) {
  // The answer sits six levels deep: Line, a Random order, a Direct order, the selector, its case,
  // then the answer.
  TDicDoc& f = Open(R"({
    "variables": [{"name": "Gender", "options": {"fixed": true, "default": "f", "pickList": ["f", "m"]}}],
    "nodes": [{"request": "Line", "children": [
      {"kind": "order", "order": "Random", "children": [
        {"kind": "order", "order": "Direct", "children": [
          {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Gender"}}, "children": [
            {"kind": "case", "value": "m", "children": [{"kind": "answer", "value": "Morwenhall"}]}]}]}]}]}]})");
  // Only a shown, exposed window gives real geometry for visualRect and a place to show tooltips.
  Window().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  const TDicNode& answer = Line(f).Child(0).Child(0).Child(0).Child(0).Child(0);
  ASSERT_EQ(answer.Kind(), nkAnswer);
  const QModelIndex cell = Cell(f, answer);
  ASSERT_EQ(cell.data().toString(), "Morwenhall");
  const QRect shown = f.Tree().visualRect(cell);
  // The delegate's size hint for the cell is the width it needs for the kind image, the text and
  // the margins.
  const QSize needed = f.Tree().itemDelegateForIndex(cell)->sizeHint(QStyleOptionViewItem(), cell);
  EXPECT_GE(shown.width(), needed.width()) << "at the default width of " << f.Tree().columnWidth(0) << " pixels";
  // A ToolTip help event is sent at the cell's centre, and the function returns the text of any
  // tooltip it raised, or empty. Hiding first keeps a tip left over from an earlier call from
  // being counted.
  const auto tipAt = [&f, &cell] {
    QToolTip::hideText();
    const QPoint at = f.Tree().visualRect(cell).center();
    QHelpEvent help(QEvent::ToolTip, at, f.Tree().viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(f.Tree().viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
  };
  EXPECT_EQ(tipAt(), "") << "nothing is cut short";
  // The new width keeps the column's part outside the cell and leaves the cell half of what it
  // needs. For example, a 200-pixel column with a 150-pixel cell and a need of 120 becomes 200 -
  // 150 + 60 = 110.
  f.Tree().setColumnWidth(0, f.Tree().columnWidth(0) - shown.width() + needed.width() / 2);
  EXPECT_EQ(tipAt(), "Morwenhall");
  QToolTip::hideText();
}

TEST_F(DicFrameTest, CommandsFollowTheFocusedNodeAndABlockedDictionaryTakesNone) {
  TDicDoc& f = Open();
  TDicNode& line = Line(f);
  // Focus on the condition under Bob: it can take no children but can take a sibling.
  Focus(f, line.Child(2).Child(0));
  EXPECT_FALSE(f.Enabled("InsertChild")) << "a condition holds nothing";
  EXPECT_TRUE(f.Enabled("InsertSibling"));
  // The selector can take a child case, but no selector directly inside it. It also has a value to
  // copy.
  Focus(f, line.Child(3));
  EXPECT_TRUE(f.Enabled("InsertChild"));
  EXPECT_FALSE(f.Enabled("InsertSelector"));
  EXPECT_TRUE(f.Enabled("ValueCopy"));
  EXPECT_TRUE(f.Enabled("DocumentProperties"));
  // The selector had one case, so InsertChild makes it two. The new case becomes both the focused
  // node and the whole selection.
  f.Run("InsertChild");
  EXPECT_EQ(line.Child(3).Count(), 2);
  EXPECT_EQ(f.FocusedNode(), &line.Child(3).Child(1)) << "a new node is focused";
  EXPECT_EQ(f.SelectedNodes(), TNodeList{&line.Child(3).Child(1)}) << "and selected";
  // A sort moves the siblings; the selection stays what it was.
  TDicNode* anna = &line.Child(0);
  Focus(f, *anna);
  // Only Anna is selected. The sort by length reorders Line's children, yet the selection and
  // focus follow the node object, not the row.
  f.Tree().selectionModel()->select(Cell(f, *anna), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  f.Run("SortByLength");
  EXPECT_NE(&line.Child(0), anna) << "the sort moved nodes";
  EXPECT_EQ(f.SelectedNodes(), TNodeList{anna});
  EXPECT_EQ(f.FocusedNode(), anna);
  // Takes back the sort. The inserted case stays.
  f.Document().Undo();
  Focus(f, line);
  EXPECT_FALSE(f.Enabled("ValueCopy")) << "a request shows no value";
  EXPECT_TRUE(f.Enabled("InsertOrder"));
  Focus(f, line.Child(0));
  // The selection covers all three columns of Anna, the blank answer and Bob.
  f.Tree().selectionModel()->select(QItemSelection(Cell(f, line.Child(0)), Cell(f, line.Child(2), 2)),
                                    QItemSelectionModel::ClearAndSelect);
  // SetDisabled acts on the nodes directly, outside the document's commands, so the command states
  // are refreshed by hand before the check state is read.
  line.Child(0).SetDisabled(true);
  line.Child(1).SetDisabled(true);
  Window().Commands().Update();
  EXPECT_TRUE(Window().Commands()["DocumentDisabled"]->isChecked()) << "two of three disabled";
  // With the toggle checked, running it leaves every selected node enabled.
  f.Run("DocumentDisabled");
  EXPECT_FALSE(line.Child(0).Disabled() || line.Child(1).Disabled() || line.Child(2).Disabled());

  // A copy of the header with the blocked flag set is assigned through the document, which makes
  // the assignment an undoable step.
  TDicInfo blocked;
  blocked.Assign(f.Document().Dictionary().Info());
  blocked.SetBlocked(true);
  f.Document().AssignHeader(blocked);
  EXPECT_FALSE(f.ToolBar().isVisible());
  // With the dictionary blocked, the toolbar is hidden and no trigger starts an in-place edit.
  // Every listed command that changes the tree is disabled, while copying stays allowed.
  EXPECT_EQ(f.Tree().editTriggers(), QAbstractItemView::NoEditTriggers);
  Focus(f, line.Child(0));
  for (const char* command : {"InsertSibling", "InsertChild", "EditEdit", "EditDelete", "EditCut", "DocumentMoveDown",
                              "DocumentDisabled", "SortByValue", "ValuePaste", "ValueChangeType"})
    EXPECT_FALSE(f.Enabled(command)) << command;
  EXPECT_TRUE(f.Enabled("EditCopy"));
  // Undoing the header assignment lifts the block, and editing is available again without any
  // further refresh.
  f.Document().Undo();
  EXPECT_TRUE(f.Enabled("EditEdit")) << "unblocked, editable at once";
}

TEST_F(DicFrameTest, KeysWalkTheCellsOfARowAndMoveAndDeleteNodes) {
  TDicDoc& f = Open();
  TDicNode& line = Line(f);
  TDicNode& condition = line.Child(2).Child(0);
  Focus(f, condition);
  // Right walks the condition's cells from 0 to 2 and stops at the last one. Left walks back.
  QTest::keyClick(&f.Tree(), Qt::Key_Right);
  EXPECT_EQ(f.FocusedColumn(), 1);
  QTest::keyClick(&f.Tree(), Qt::Key_Right);
  EXPECT_EQ(f.FocusedColumn(), 2);
  QTest::keyClick(&f.Tree(), Qt::Key_Right);
  EXPECT_EQ(f.FocusedColumn(), 2) << "not past the last column";
  QTest::keyClick(&f.Tree(), Qt::Key_Left);
  QTest::keyClick(&f.Tree(), Qt::Key_Left);
  EXPECT_EQ(f.FocusedColumn(), 0);
  // An answer has no sign cell: the focus stays in its first column.
  Focus(f, line.Child(0));
  QTest::keyClick(&f.Tree(), Qt::Key_Right);
  EXPECT_EQ(f.FocusedColumn(), 0);
  // Setting the index straight to column 2 of an answer still leaves the focus in column 0.
  f.Tree().setCurrentIndex(Cell(f, line.Child(0), 2));
  EXPECT_EQ(f.FocusedColumn(), 0) << "the focus never stands where nothing is shown";

  TDicNode* anna = &line.Child(0);
  Focus(f, *anna);
  // Shift+Down moves Anna one place down among her siblings, and the focus moves with her.
  QTest::keyClick(&f.Tree(), Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(&line.Child(1), anna);
  EXPECT_EQ(f.FocusedNode(), anna);
  // Deleting Anna from index 1 leaves three children. Bob moves up to index 1 and takes the focus.
  QTest::keyClick(&f.Tree(), Qt::Key_Delete);
  EXPECT_EQ(line.Count(), 3);
  EXPECT_EQ(f.FocusedNode(), &line.Child(1)) << "the next sibling takes the place";
  // Ctrl+Z restores the very same node object to index 1.
  QTest::keyClick(&f.Tree(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(&line.Child(1), anna);
}

// What an undo changes is focused and selected alike: Delete then removes what is shown
// selected, never a node selected before the undo elsewhere.
TEST_F(DicFrameTest, AnUndoSelectsWhatItChangedWhereTheFocusGoes) {
  TDicDoc& f = Open();
  TDicNode& line = Line(f);
  TDicNode& condition = line.Child(2).Child(0);
  // The sign cell takes the number of the sign as text, just as the picker delivers it.
  // CellEditEnded closes the edit, which leaves exactly one history step.
  f.Editing().CommitCell(Cell(f, condition, 1), QString::number(rsEqual));
  f.Editing().CellEditEnded();
  ASSERT_EQ(condition.Option(), rsEqual);
  TDicNode* anna = &line.Child(0);
  Focus(f, *anna);
  // Before the undo, only Anna is focused and selected.
  f.Tree().selectionModel()->select(Cell(f, *anna), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  // The undo puts the sign back to ">". It also moves both the focus and the selection to the
  // condition's sign cell, dropping Anna from the selection.
  QTest::keyClick(&f.Tree(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(condition.Option(), rsGreater);
  EXPECT_EQ(f.FocusedNode(), &condition);
  EXPECT_EQ(f.FocusedColumn(), 1) << "on the sign it took back";
  EXPECT_EQ(f.SelectedNodes(), TNodeList{&condition});
  // So Delete removes the condition that the undo touched, and Anna stays where she was.
  QTest::keyClick(&f.Tree(), Qt::Key_Delete);
  EXPECT_EQ(line.Child(2).Count(), 0) << "the condition went";
  EXPECT_EQ(&line.Child(0), anna) << "Anna stayed";
}

TEST_F(DicFrameTest, TypingInPlaceIsOneStepAndEscapeChangesNothing) {
  TDicDoc& f = Open();
  TDicNode& anna = Line(f).Child(0);
  Focus(f, anna);
  // Return on Anna opens a text editor holding a line edit.
  QTest::keyClick(&f.Tree(), Qt::Key_Return);
  TTextCellEditor* editor = OpenEditor<TTextCellEditor>(f);
  ASSERT_NE(editor, nullptr);
  QLineEdit* field = editor->findChild<QLineEdit*>();
  ASSERT_NE(field, nullptr);
  field->selectAll();
  QTest::keyClicks(field, "Zed");
  // Escape drops the typed text: the value is unchanged and nothing was added to the history.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(anna.Value1()->Text(), "Anna");
  EXPECT_FALSE(f.Document().History().CanUndo());

  QTest::keyClick(&f.Tree(), Qt::Key_Return);
  editor = OpenEditor<TTextCellEditor>(f);
  ASSERT_NE(editor, nullptr);
  field = editor->findChild<QLineEdit*>();
  field->selectAll();
  QTest::keyClicks(field, "Zed");
  // Return in the field commits the text as one history step and ends the edit. A single undo
  // restores "Anna".
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(anna.Value1()->Text(), "Zed");
  EXPECT_EQ(f.Document().History().StepCount(), 1);
  EXPECT_FALSE(f.Tree().Editing());
  f.Document().Undo();
  EXPECT_EQ(anna.Value1()->Text(), "Anna");
}

TEST_F(DicFrameTest, PickersDeliverTheirChoiceAndAFunctionWithParametersOpensTheDialog) {
  TDicDoc& f = Open();
  TDicNode& line = Line(f);
  Focus(f, line);
  // Return on a request opens the list picker instead of a text editor.
  QTest::keyClick(&f.Tree(), Qt::Key_Return);
  TListCellEditor* picker = OpenEditor<TListCellEditor>(f);
  ASSERT_NE(picker, nullptr);
  // The list is open at once, on the request's code; typing filters it (a space included) and
  // Enter takes the highlighted item in one press.
  QTest::qWait(20);
  EXPECT_TRUE(picker->Popup()->isVisible());
  EXPECT_EQ(picker->Current(), picker->List().IndexOfNumber(rcLine));
  EXPECT_LE(picker->Popup()->model()->rowCount(), picker->List().items.size());
  // The filter matches by substring and keeps the space, so "rd co" picks "Word Count".
  QTest::keyClicks(picker->Filter(), "rd co");
  EXPECT_EQ(picker->Current(), picker->List().IndexOfNumber(rcWordCount)) << "\"Word Count\" is the one that contains it";
  EXPECT_TRUE(f.Tree().Editing());
  // One Return on the popup commits the code. The answers under Line then take the cardinal editor
  // options.
  QTest::keyClick(picker->Popup(), Qt::Key_Return);
  EXPECT_EQ(line.Option(), rcWordCount);
  EXPECT_EQ(line.Child(0).Value1()->Options(), StdOptions().eoCardinal.get()) << "the subtree takes the new options";
  f.Document().Undo();

  // Shift+Enter edits a constant as a call; a function with parameters goes on in the dialog,
  // whose Cancel reverts the whole edit.
  TDicNode& anna = line.Child(0);
  int dialogs = 0;
  bool accept = false;
  // The value dialog is replaced by a callback that counts its calls and answers with accept. It
  // also checks that the value already holds Substring when the dialog would open.
  f.Editing().RunValueDialog = [&](TValue& value) {
    ++dialogs;
    EXPECT_EQ(value.Function(), StdFuncs().Get(fnSubstring));
    return accept;
  };
  // First a cancelled dialog, then an accepted one.
  for (bool ok : {false, true}) {
    accept = ok;
    Focus(f, anna);
    // Shift+Return edits Anna's constant as a call, which opens the function picker.
    QTest::keyClick(&f.Tree(), Qt::Key_Return, Qt::ShiftModifier);
    picker = OpenEditor<TListCellEditor>(f);
    ASSERT_NE(picker, nullptr);
    // EditToken gives the function's picker number as text. Choosing it starts the dialog, because
    // Substring has parameters.
    picker->Choose(picker->List().IndexOfNumber(f.Document().EditToken(StdFuncs().Get(fnSubstring)).toInt()));
    QTest::qWait(20);
    // A cancel leaves the text constant in place, while an accept leaves the call.
    EXPECT_EQ(anna.Value1()->Kind(), ok ? vkFunc : vkText);
  }
  // Both rounds asked the dialog, but only the accepted edit made a history step. No edit is left
  // open afterwards.
  EXPECT_EQ(dialogs, 2);
  EXPECT_EQ(f.Document().History().StepPosition(), 1);
  EXPECT_FALSE(f.Document().Editing());
}

TEST_F(DicFrameTest, TheRealValueDialogEndsTheEditWithOk) {
  TDicDoc& f = Open();
  TDicNode& selector = Line(f).Child(3);
  Focus(f, selector);
  // A call with arguments edits in the dialog at once (it opens once the key is handled).
  int shown = 0;
  // The answerer handles the real dialog once it is shown. It sets the first argument of the
  // dialog's working value to "Other" and presses OK.
  const TDialogAnswerer answerer([&shown](QDialog& dialog) {
    ++shown;
    auto* value = qobject_cast<TValueDialog*>(&dialog);
    ASSERT_NE(value, nullptr);
    value->Working().Arg(0).SetText(QStringLiteral("Other"));
    dialog.accept();
  });
  // The selector's value is a call with an argument, so Return opens the dialog straight away,
  // after the key has been handled. That is why the test waits for it.
  QTest::keyClick(&f.Tree(), Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&shown] { return shown == 1; }, 2000));
  QTest::qWait(20);
  // OK writes the working value back into the node as one history step.
  EXPECT_EQ(selector.Value1()->Arg(0).Text(), "Other");
  EXPECT_EQ(f.Document().History().StepCount(), 1);
}

TEST_F(DicFrameTest, TheValueDialogEditsAWorkingCopyAndItsRowsFollowTheFunctions) {
  TDicDoc& f = Open();
  TDicDocument& doc = f.Document();
  TValue& value = *Line(f).Child(0).Value1();
  // An edit group turns Anna's text into a Replace call. The 'F' prefix marks a function token,
  // and the group becomes history step 1.
  doc.BeginEdit();
  doc.ApplyEditResult(value, u'F' + doc.EditToken(StdFuncs().Get(fnReplace)));
  doc.EndEdit();
  {
    TValueDialog dialog(&Window(), doc, value, nullptr, false);
    QTreeWidget& tree = *dialog.Tree();
    QTreeWidgetItem* top = tree.topLevelItem(0);
    // The top row stands for the call and has one child row per Replace parameter. Column 1 of
    // each child shows the parameter's title.
    ASSERT_EQ(top->childCount(), 3);
    EXPECT_EQ(tree.currentItem(), top->child(0)) << "the first argument is focused";
    EXPECT_EQ(top->child(1)->text(1), StdFuncs().Get(fnReplace)->ParamTitle(1));
    // The top row refuses to collapse.
    tree.collapseItem(top);
    EXPECT_TRUE(top->isExpanded()) << "the top row stays open";
    // Committing Substring into the first argument rebuilds that row with one child per Substring
    // parameter.
    dialog.CommitCell(tree.indexFromItem(top->child(0)), u'F' + doc.EditToken(StdFuncs().Get(fnSubstring)));
    EXPECT_EQ(top->child(0)->childCount(), StdFuncs().Get(fnSubstring)->ParamCount());
    // The 'T' prefix marks a text. After reject, none of the dialog's commits reach the value or
    // the history.
    dialog.CommitCell(tree.indexFromItem(top->child(1)), QStringLiteral("Tx"));
    dialog.reject();
  }
  EXPECT_EQ(value.Arg(0).Kind(), vkText) << "Cancel leaves the value as it was";
  EXPECT_EQ(doc.History().StepCount(), 1);
  {
    // A second dialog starts again from the value as it now stands.
    TValueDialog dialog(&Window(), doc, value, nullptr, false);
    dialog.CommitCell(dialog.Tree()->indexFromItem(dialog.Tree()->topLevelItem(0)->child(1)), QStringLiteral("Tx"));
    // Accept writes the working copy into the value, and the surrounding edit group makes it step
    // 2. The stored text is "x", without its 'T' prefix.
    doc.BeginEdit();
    dialog.accept();
    doc.EndEdit();
  }
  EXPECT_EQ(value.Arg(1).Text(), "x");
  EXPECT_EQ(doc.History().StepCount(), 2);
}

TEST_F(DicFrameTest, NewOpenAssignAndLocateWorkOnDictionaries) {
  // A new dictionary opens untitled in a dictionary frame.
  Window().Commands()["NewDictionary"]->trigger();
  TDocument* untitled = Window().Documents().Active();
  ASSERT_NE(untitled, nullptr);
  EXPECT_EQ(untitled->Kind(), ftDictionary);
  EXPECT_NE(qobject_cast<TDicDoc*>(Window().FrameOf(untitled)), nullptr);
  // Select Dictionary saves an untitled dictionary first.
  dialogs.save = QDir(home.path()).filePath("fresh.qdx");
  Window().Commands()["FileAssign"]->trigger();
  EXPECT_EQ(dialogs.saved, 1);
  EXPECT_TRUE(SamePath(shell->Generator().DicFile(), dialogs.save));
  Window().Documents().Close(*untitled);
  Window().UpdateActions();
  // With that document closed, DicOpen reopens the generator's dictionary in a new frame.
  ASSERT_TRUE(Window().Commands()["DicOpen"]->isEnabled());
  Window().Commands()["DicOpen"]->trigger();
  auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
  ASSERT_NE(frame, nullptr);

  // Saving the master dictionary shows its new parameters at once.
  const int rows = Window().Settings().ParamModel().rowCount();
  // A copy of the header gains a variable, Size, with string options. The header is assigned back,
  // then a top-level node and a child under it are inserted, so the saved file has some content.
  TDicInfo info;
  info.Assign(frame->Document().Dictionary().Info());
  info.Variables().Add("Size", TLangStr(), true, TLangStr(), *StdOptions().eoString);
  frame->Document().AssignHeader(info);
  frame->Document().InsertSibling(nullptr);
  frame->Document().InsertChild(frame->Document().Dictionary().Root().Child(0));
  // The short wait after saving lets the settings' parameter model pick up the new variable as one
  // more row.
  ASSERT_TRUE(Window().Documents().Save(frame->Document()));
  QTest::qWait(50);
  EXPECT_EQ(Window().Settings().ParamModel().rowCount(), rows + 1);

  // The error window points at a node: the saved dictionary shows it selected.
  frame->Tree().clearSelection();
  // Locating node {0, 0} in the saved file focuses the first child of the first top-level node and
  // makes it the only selected node.
  Window().LocateNode(dialogs.save, {0, 0});
  EXPECT_EQ(frame->FocusedNode(), &frame->Document().Dictionary().Root().Child(0).Child(0));
  EXPECT_EQ(frame->SelectedNodes().size(), 1u);
}

} // namespace

TEST_F(DicFrameTest, AnalyseShowsTheReachOfTheMasterDictionarysNodesUntilTheTreeChanges) {
  // Two answers drawn at random; a request the line never asks for.
  const QString file = Dictionary("reach.qdx", R"({"nodes": [
    {"request": "Line", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "Ardil"}, {"kind": "answer", "value": "Belmor"}]}]},
    {"request": "Template", "children": [{"kind": "answer", "value": "a"}]}]})");
  // Line draws one of two answers at random. The Template request holds an answer that Line never
  // reaches.
  ASSERT_TRUE(shell->AssignMasterDictionary(file));
  Window().UpdateActions();
  ASSERT_TRUE(Window().Commands()["GeneratorAnalyse"]->isEnabled());
  Window().Commands()["GeneratorAnalyse"]->trigger();
  // The analysis runs on a thread of its own: the window goes on meanwhile.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Window().Documents().Active() != nullptr; }, 20000));
  auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
  ASSERT_NE(frame, nullptr);
  TDicDoc& f = *frame;
  QAbstractItemModelTester tester(&f.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), "Distinct lines possible: 2 (exact)");
  // Row 4 under the Summary's first row pairs the label "Possible" with the same count of 2 that
  // the status bar gives.
  const QModelIndex possible = Window().Summary().index(4, 1, Window().Summary().index(0, 0));
  EXPECT_EQ(Window().Summary().index(4, 0, Window().Summary().index(0, 0)).data().toString().toStdString(), "Possible");
  EXPECT_EQ(possible.data().toString().toStdString(), "2") << "the Summary page tells it too";
  EXPECT_FALSE(f.Tree().header()->isSectionHidden(TDicModel::cReach));
  TDicNode& root = f.Document().Dictionary().Root();
  TDicNode& block = root.Child(0).Child(0);
  // The reach column is shown. Line is reached by every line, and each of the two random answers
  // by half of them.
  EXPECT_EQ(Cell(f, root.Child(0), TDicModel::cReach).data().toString().toStdString(), "100%");
  EXPECT_EQ(Cell(f, block.Child(1), TDicModel::cReach).data().toString().toStdString(), "50%");
  const TDicNode& word = root.Child(1);
  // The unreached request shows 0%, gets a tooltip explaining why and a background, and its reach
  // cell cannot be edited.
  EXPECT_EQ(Cell(f, word, TDicModel::cReach).data().toString().toStdString(), "0%");
  EXPECT_TRUE(Cell(f, word).data(Qt::ToolTipRole).toString().startsWith("No line reaches this node: "));
  EXPECT_TRUE(Cell(f, word).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(f.Model().flags(Cell(f, word, TDicModel::cReach)) & Qt::ItemIsEditable);

  // Other parameter values make other lines: the figure is no longer known.
  shell->DicIniFile().WriteValue(QStringLiteral("Anything"), QStringLiteral("1"));
  Window().Summary().Refresh();
  EXPECT_TRUE(possible.data().toString().isEmpty());

  // Disabling Belmor changes the tree. This clears every reach figure and the unreached node's
  // background and tooltip.
  f.Document().SetDisabled({&block.Child(1)}, true);
  EXPECT_TRUE(Cell(f, block.Child(0), TDicModel::cReach).data().toString().isEmpty()) << "the tree changed";
  EXPECT_FALSE(Cell(f, word).data(Qt::BackgroundRole).isValid());
  EXPECT_FALSE(Cell(f, word).data(Qt::ToolTipRole).isValid());
  // Analysed again while the change is unsaved: the file says nothing of it, and the user is told.
  Window().UpdateActions();
  // A second analysis of the unsaved dictionary fills in no reach and instead asks in the status
  // bar for a save. The wait ends on that message.
  Window().Commands()["GeneratorAnalyse"]->trigger();
  ASSERT_TRUE(QTest::qWaitFor([this] { return Window().statusBar()->currentMessage().endsWith("reach of its nodes."); }, 20000));
  EXPECT_TRUE(Cell(f, block.Child(0), TDicModel::cReach).data().toString().isEmpty());
  EXPECT_TRUE(Window().statusBar()->currentMessage().endsWith("Save the dictionary to see the reach of its nodes."));
}

// Analyse runs beside the window: a dictionary whose every line runs into the time-out (a loop
// holding only a command) no longer holds the window for hours; Cancel gives it up.
TEST_F(DicFrameTest, AnalyseRunsBesideTheWindowAndCancelGivesItUp) {
  // Every line runs into a loop that holds only a command.
  const QString file = Dictionary("loop.qdx", R"({"nodes": [{"request": "Line", "children": [
    {"kind": "order", "order": "Loop", "children": [{"kind": "command", "value": {"call": "Line"}}]}]}]})");
  ASSERT_TRUE(shell->AssignMasterDictionary(file));
  // A short generator time-out lets each line give up quickly, while the analysis still runs long
  // enough to be cancelled.
  shell->Generator().SetTimeout(20);
  Window().UpdateActions();
  Window().Commands()["GeneratorAnalyse"]->trigger();
  // The trigger returns while the run is still going. While it runs, a second analysis is refused.
  TAnalyseRun& run = Window().Runs().AnalyseRun();
  ASSERT_TRUE(run.Running()) << "the window is free while the analysis runs";
  Window().UpdateActions();
  EXPECT_FALSE(Window().Commands()["GeneratorAnalyse"]->isEnabled()) << "one at a time";
  // The progress dialog appears only after a while, so the test waits up to five seconds for it
  // before clicking its only button.
  ASSERT_TRUE(QTest::qWaitFor([&run] { return run.Progress() && run.Progress()->isVisible(); }, 5000));
  QPushButton* cancel = run.Progress()->findChild<QPushButton*>();
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  ASSERT_TRUE(QTest::qWaitFor([&run] { return !run.Running(); }, 20000));
  // Once the run has stopped, no message was raised and the analysis can be started again.
  EXPECT_TRUE(asked.empty()) << "a cancelled analysis says nothing";
  Window().UpdateActions();
  EXPECT_TRUE(Window().Commands()["GeneratorAnalyse"]->isEnabled());
}

TEST_F(DicFrameTest, ATraceryGrammarOpensAsANewDictionary) {
  // Writes the text to a file in the test's home folder and returns its path.
  const auto write = [this](const char* name, const char* text) {
    const QString file = QDir(home.path()).filePath(QString::fromUtf8(name));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
  };
  // A grammar of rule lists becomes a new, untitled and modified dictionary named after the file,
  // without any message.
  Window().OpenFiles({write("tavern.json", R"({"origin": ["The #animal# and #animal#"], "animal": ["Fox", "Crow"]})")});
  TDocument* opened = Window().Documents().Active();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Kind(), ftDictionary);
  EXPECT_TRUE(opened->FileName().isEmpty()) << "saved as a dictionary of its own";
  EXPECT_TRUE(opened->Modified());
  EXPECT_EQ(opened->Caption().toStdString(), "tavern*");
  EXPECT_NE(qobject_cast<TDicDoc*>(Window().FrameOf(opened)), nullptr);
  EXPECT_TRUE(asked.empty());

  // Rules that cannot be mapped are told and left out; a file that is no grammar opens nothing.
  Window().OpenFiles({write("odd.json", R"({"origin": ["#a.shout#", "ok"], "a": ["x"]})")});
  EXPECT_EQ(asked, std::vector<int>{msgGrammarOmissions});
  EXPECT_EQ(Window().Documents().Active()->Caption().toStdString(), "odd*");
  asked.clear();
  // The text form of a dictionary (the samples' own .json files) opens as that dictionary.
  Window().OpenFiles({QStringLiteral(GLOSSMITH_SAMPLES "/names.json")});
  EXPECT_TRUE(asked.empty());
  auto& names = static_cast<TDicDocument&>(*Window().Documents().Active());
  EXPECT_EQ(names.Dictionary().Info().Title().DisplayText().toStdString(), "Forest names");
  EXPECT_GT(names.Dictionary().Root().Count(), 2);
  const int count = Window().Documents().Count();
  // A file that is not valid JSON raises the wrong-format message and opens no document.
  Window().OpenFiles({write("broken.json", "[1, 2")});
  EXPECT_EQ(asked, std::vector<int>{msgWrongFormat});
  EXPECT_EQ(Window().Documents().Count(), count);
}

namespace {

// Variables with fixed and integer options, requests whose answers take them, a selector over
// a variable, conditions with integer and text signs: the places where options correct texts.
const char* const kHistoryDictionary = R"({
  "variables": [
    {"name": "Gender", "options": {"fixed": true, "default": "Male", "pickList": ["Female", "Male"]}},
    {"name": "Level", "options": {"style": "integer", "default": "5", "minimal": 0, "maximal": 9}},
    {"name": "Name", "options": {"default": "Ann"}}],
  "nodes": [
    {"request": "Line", "children": [
      {"kind": "answer", "value": "Anna", "children": [
        {"kind": "condition", "value": {"call": "Line"}, "sign": "?>", "value2": "ob"}]},
      {"kind": "answer", "value": "7"},
      {"kind": "order", "order": "Random", "children": [{"kind": "answer", "value": "Bo"}, {"kind": "answer", "value": " "}]},
      {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Gender"}}, "children": [
        {"kind": "case", "value": "Female", "children": [{"kind": "answer", "value": "Eve"}]},
        {"kind": "case", "value": "Male", "children": [{"kind": "answer", "value": "Carl", "children": [
          {"kind": "condition", "value": {"call": "Variable", "args": {"Ident": "Level"}}, "sign": ">", "value2": "3"}]}]}]}]},
    {"request": "Compute", "children": [
      {"kind": "selector", "value": {"call": "Ident"}, "children": [
        {"kind": "case", "value": "Level", "children": [{"kind": "answer", "value": "7"}, {"kind": "answer", "value": "3"}]},
        {"kind": "case", "value": "Gender", "children": [{"kind": "answer", "value": "Female"}]}]}]},
    {"request": "Word Count", "children": [{"kind": "answer", "value": "2"}]}]
})";

// A small generator of its own: the same seed gives the same history everywhere.
struct TSeq {
  // Each call advances the state with 32-bit unsigned wraparound, so a seed always yields the same
  // sequence.
  quint32 state;
  int operator()(int n) {
    state = state * 1664525u + 1013904223u;
    // The top 24 bits of the state, times n and shifted right by 24, give a value from 0 to n-1.
    // For example, state >> 8 = 0x800000 with n = 12 gives 6. An n of zero or less yields 0.
    return n <= 0 ? 0 : int((quint64(state >> 8) * quint64(n)) >> 24);
  }
};

// Appends every node below the given one in depth-first order, each parent before its children,
// leaving out the starting node itself.
void CollectNodes(TDicNode& node, TNodeList& into) {
  for (int i = 0; i < node.Count(); ++i) {
    into.push_back(&node.Child(i));
    CollectNodes(node.Child(i), into);
  }
}

} // namespace

// Hundreds of mixed edits, undos and redos from fixed seeds through the frame's commands, its
// in-place edits and the document: after every undo and redo the dictionary's text form is the
// one recorded at that position of the history, a step that is not made changes nothing, and
// no group stays open.
TEST_F(DicFrameTest, EveryPositionOfARandomHistoryComesBackExactly) {
  // Texts include an empty one and one of spaces, numbers in and out of Level's range, and names
  // of variables and cases. These reach the corrections that options apply.
  const char* const texts[] = {"7", "3", "12", "-4", "Male", "Female", "ob", "", "  ", "Level", "Gender", "x9", "Anna"};
  const quint16 functions[] = {fnVariable, fnIdent, fnLine, fnUpperCase, fnWordCount, fnSubstring};
  const char* const commands[] = {"InsertSibling", "InsertChild", "InsertOrder", "InsertSelector", "InsertLogic",
                                  "InsertRequisite", "InsertCommand", "EditDelete", "EditCut", "EditCopy",
                                  "DocumentMoveUp", "DocumentMoveDown", "DocumentDisabled", "SortByValue",
                                  "SortByLength", "SortByType", "ValueCopy", "ValuePaste"};
  // Each seed runs its own history in a freshly opened copy of the dictionary.
  for (const quint32 seed : {11u, 23u, 47u}) {
    SCOPED_TRACE(seed);
    TSeq rng{seed};
    const QString name = QStringLiteral("history%1.qdx").arg(seed);
    Window().OpenFiles({Dictionary(name.toUtf8().constData(), kHistoryDictionary)});
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
    ASSERT_NE(frame, nullptr);
    TDicDoc& f = *frame;
    TDicDocument& doc = f.Document();
    QAbstractItemModelTester tester(&f.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Each value dialog that an edit would open is accepted or cancelled at random.
    f.Editing().RunValueDialog = [&rng](TValue&) { return rng(2) == 0; };
    const auto dump = [&doc] { return DumpDictionary(doc.Dictionary(), QStringLiteral("/d")).toStdString(); };
    // dumps[i] holds the text form recorded at history position i. Entry 0 is the dictionary as
    // opened.
    std::vector<std::string> dumps{dump()};
    for (int op = 0; op < 120; ++op) {
      SCOPED_TRACE(op);
      TNodeList nodes;
      CollectNodes(doc.Dictionary().Root(), nodes);
      // A random node and cell become current and selected, or nothing is current once the tree is
      // empty.
      TDicNode* node = nodes.empty() ? nullptr : nodes[size_t(rng(int(nodes.size())))];
      f.Tree().setFocus();
      if (node) {
        const QModelIndex cell = Cell(f, *node, rng(3));
        f.Tree().selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // Now and then a neighbour joins the selection.
        if (rng(4) == 0 && node->Index() + 1 < node->Parent()->Count())
          f.Tree().selectionModel()->select(Cell(f, node->Parent()->Child(node->Index() + 1)),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
      } else {
        f.Tree().setCurrentIndex({});
      }
      const int position = doc.History().StepPosition();
      // Kinds 0 to 3 undo or redo, with redo one time in three, 4 to 6 run a random command, 7
      // pastes, 8 and 9 edit in place, 10 makes a cancelled edit and 11 changes the variables.
      // With more than 60 nodes, every non-undo kind deletes instead.
      const int kind = rng(12);
      bool played = false;  // an undo or a redo
      if (kind <= 3) {
        played = true;
        f.Run(rng(3) == 0 ? "EditRedo" : "EditUndo");
      } else if (nodes.size() > 60) {
        f.Run("EditDelete");  // the tree stays small
      } else if (kind <= 6) {
        f.Run(commands[rng(int(std::size(commands)))]);
      } else if (kind == 7 && node) {
        // A paste of what the buffer holds (the system clipboard of a test need not be ours).
        doc.Paste(f.FocusedNode());
      } else if (kind <= 9 && f.FocusedNode()) {
        // An in-place edit of the focused cell, as the delegate delivers it.
        TDicNode& target = *f.FocusedNode();
        const int column = f.FocusedColumn();
        QString result;
        // A cell holding a value takes a random function call or text. Any other cell takes a
        // random non-header number from its option picker, and a picker with no such items leaves
        // the result empty.
        if (TDicDocument::ValueOfCell(target, column)) {
          result = rng(3) == 0 ? u'F' + doc.EditToken(StdFuncs().Get(functions[rng(int(std::size(functions)))]))
                               : u'T' + QString::fromUtf8(texts[rng(int(std::size(texts)))]);
        } else {
          const TPickerItems picker = OptionPicker(target.Kind(), column, target.Option());
          std::vector<int> numbers;
          for (const TPickItem& item : picker.items)
            if (!item.header) numbers.push_back(item.number);
          if (!numbers.empty()) result = QString::number(numbers[size_t(rng(int(numbers.size())))]);
        }
        // The commit is skipped where the document refuses an edit, as the view would refuse to
        // open an editor there.
        if (!result.isEmpty() && doc.CanEdit(target, column)) {
          f.Editing().CommitCell(f.Model().IndexOf(&target, column), result);
          f.Editing().CellEditEnded();
        }
      } else if (kind == 10 && node) {
        // An edit given up half-way changes nothing.
        const std::string before = dump();
        // The value and option changed inside the group are dropped by CancelEdit, so the text
        // form must match the one taken before.
        doc.BeginEdit();
        if (TValue* value = TDicDocument::ValueOfCell(*node, 0)) doc.ApplyEditResult(*value, QStringLiteral("T12"));
        doc.ApplyOption(*node, quint8(rng(6)));
        doc.CancelEdit();
        EXPECT_EQ(dump(), before);
      } else if (kind == 11) {
        // The variables change: a new maximum, a name, a fixed list that is no longer fixed.
        TDicInfo copy;
        copy.Assign(doc.Dictionary().Info());
        TVariables& vars = copy.Variables();
        // rng returns 0 for a count of zero, so the index stays in range only while there are
        // variables.
        const int index = rng(vars.Count());
        TEditorOptions options;
        options.Assign(*vars.Item(index).options);
        switch (rng(3)) {
        case 0: options.SetMaximal(rng(8)); vars.SetOptions(index, options); break;
        case 1: {
          // A name no other variable has (the dialog refuses any other).
          const QString name = vars.Item(index).name == u"Level" ? QStringLiteral("Rank") : QStringLiteral("Level");
          if (vars.IndexOf(name) < 0) vars.SetName(index, name);
          break;
        }
        default: options.SetFixed(!options.Fixed()); vars.SetOptions(index, options); break;
        }
        doc.AssignHeader(copy);
      }
      // A value dialog that follows an in-place edit runs here, through the random callback.
      QCoreApplication::processEvents();  // a value dialog that follows an edit
      ASSERT_FALSE(doc.History().Recording()) << "a group was left open";
      const int now = doc.History().StepPosition();
      // An undo, a redo or a step not made must reproduce the text form recorded at the new
      // position. Any other action adds exactly one step.
      if (played || now == position) {
        ASSERT_EQ(dump(), dumps[size_t(now)]);
      } else {
        ASSERT_EQ(now, position + 1);
        // A new step drops the redo tail. For example, at position 5 with 8 recorded dumps, the
        // new step is at 6, dumps shrink to 6 entries and the new dump becomes entry 6.
        dumps.resize(size_t(now));
        dumps.push_back(dump());
      }
      // The document counts as modified exactly when it is not at the start of its history.
      ASSERT_EQ(doc.Modified(), now != 0);
      // What the keys act on is what is shown selected: the focused node is one of the selected.
      if (played && !f.SelectedNodes().empty()) {
        const TNodeList selected = f.SelectedNodes();
        ASSERT_NE(std::find(selected.begin(), selected.end(), f.FocusedNode()), selected.end());
      }
    }
    // Walked back to the start and forward to the end again, step by step.
    while (doc.History().CanUndo()) {
      doc.Undo();
      ASSERT_EQ(dump(), dumps[size_t(doc.History().StepPosition())]);
    }
    while (doc.History().CanRedo()) {
      doc.Redo();
      ASSERT_EQ(dump(), dumps[size_t(doc.History().StepPosition())]);
    }
    // The buffers are emptied so the next seed starts without nodes or values left from this one.
    Window().Documents().Close(doc);
    DicBuffer().Clear();
    ValueClipboard().Clear();
  }
}

// Dragged nodes move by the rules of Cut and Paste (the same nodes, one step), are copied with
// Ctrl, never go inside themselves, and go into another dictionary as copies that bring the
// links they call.
TEST_F(DicFrameTest, NodesAreDraggedAsTheyAreCutAndPasted) {
  // names.qdx only has to exist, as the target of linker.qdx's link.
  Dictionary("names.qdx", R"({"title": "Names", "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Ael"}]}]})");
  const QString linker = Dictionary("linker.qdx", R"({"links": [{"file": "names.qdx", "title": "Names"}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"link": "names.qdx"}}]}]})");
  TDicDoc& f = Open();
  TDicModel& m = f.Model();
  QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TDicNode& line = Line(f);
  TDicNode* anna = &line.Child(0);
  TDicNode* bob = &line.Child(2);
  const std::string before = DumpDictionary(f.Document().Dictionary(), QString()).toStdString();

  // Two cells of Anna's row carry one node. Dropped as a move at row 3 of Line, before the
  // selector, she lands at index 2, after Bob, once her old row is gone.
  std::unique_ptr<QMimeData> data(m.mimeData({Cell(f, *anna), Cell(f, *anna, 1)}));
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(m.canDropMimeData(data.get(), Qt::MoveAction, 3, 0, Cell(f, line)));
  ASSERT_TRUE(m.dropMimeData(data.get(), Qt::MoveAction, 3, 0, Cell(f, line)));
  EXPECT_EQ(&line.Child(2), anna) << "the same node, after Bob";
  EXPECT_EQ(f.Document().History().StepCount(), 1);

  TDicNode& selector = line.Child(3);
  data.reset(m.mimeData({Cell(f, selector)}));
  // A move may not put the selector inside its own case, while a copy may.
  EXPECT_FALSE(m.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, Cell(f, selector.Child(0)))) << "not inside itself";
  EXPECT_TRUE(m.canDropMimeData(data.get(), Qt::CopyAction, -1, 0, Cell(f, selector.Child(0)))) << "a copy may go there";
  data.reset(m.mimeData({Cell(f, *bob)}));
  // A selector takes only cases, so Bob cannot be moved into it.
  EXPECT_FALSE(m.canDropMimeData(data.get(), Qt::MoveAction, 0, 0, Cell(f, selector))) << "a selector holds cases";
  // The copy of Bob at row 0 is a new node that keeps his condition. The two undos take back the
  // copy and the move, restoring the first text form.
  ASSERT_TRUE(m.dropMimeData(data.get(), Qt::CopyAction, 0, 0, Cell(f, line)));
  EXPECT_EQ(line.Child(0).Value1()->Text().toStdString(), "Bob");
  EXPECT_NE(&line.Child(0), bob) << "a copy";
  EXPECT_EQ(line.Child(0).Count(), 1) << "with its condition";
  f.Document().Undo();
  f.Document().Undo();
  EXPECT_EQ(DumpDictionary(f.Document().Dictionary(), QString()).toStdString(), before);

  // From another dictionary: a copy, with the link it calls.
  Window().OpenFiles({linker});
  auto* other = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
  ASSERT_NE(other, nullptr);
  const TDicNode& call = other->Document().Dictionary().Root().Child(0).Child(0);
  // The node from the other dictionary calls a link. A move dropped into this one still leaves the
  // source with its node.
  data.reset(other->Model().mimeData({other->Model().IndexOf(&call)}));
  EXPECT_TRUE(m.canDropMimeData(data.get(), Qt::MoveAction, -1, 0, Cell(f, line)));
  ASSERT_TRUE(m.dropMimeData(data.get(), Qt::MoveAction, -1, 0, Cell(f, line)));
  EXPECT_EQ(other->Document().Dictionary().Root().Child(0).Count(), 1) << "the source keeps its node";
  // The drop adds the link to this dictionary, and the new last child of Line calls it. A single
  // undo removes the node and the link together.
  ASSERT_EQ(f.Document().Dictionary().Links().Count(), 1);
  EXPECT_EQ(line.Child(line.Count() - 1).Value1()->Function(), f.Document().Dictionary().Links().Link(0));
  f.Document().Undo();
  EXPECT_EQ(f.Document().Dictionary().Links().Count(), 0) << "one step, the link with it";
}
