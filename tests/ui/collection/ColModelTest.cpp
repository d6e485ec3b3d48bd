// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Text.h"
#include "shell/Buffers.h"
#include "shell/ColDocument.h"
#include "shell/Settings.h"
#include "ui/base/Commands.h"
#include "ui/collection/ColFrame.h"
#include "ui/collection/ColModel.h"

#include <QAbstractItemModelTester>
#include <QDialog>
#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// window comes before commands because the registry is built on it. settings and commands come
// before the frame, which takes them in its context.
struct TColFixture {
  TColFixture() : commands(&window), frame(document, {nullptr, &settings, nullptr, nullptr, &commands, {}}) {
    // The tester is created once the frame exists and is declared last, so it is destroyed before
    // the model it watches.
    tester = std::make_unique<QAbstractItemModelTester>(&frame.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  QStringList Rows() const {
    QStringList rows;
    // Model() is not callable on a const frame, hence the cast. Rows are listed in view order from
    // column 0.
    TColModel& m = const_cast<TColDoc&>(frame).Model();
    for (int r = 0; r < m.rowCount(); ++r) rows << m.index(r, 0).data().toString();
    return rows;
  }
  QWidget window;
  TSettings settings;
  TCommands commands;
  TColDocument document;
  TColDoc frame;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST(ColModel, RowsFollowEveryChangeOfTheFileThroughTheHistory) {
  TColFixture f;
  // The rows are sorted without regard to case, whatever order the lines were added in.
  f.document.AddTexts({"delta", "Alpha", "charlie"});
  EXPECT_EQ(f.Rows(), (QStringList{"Alpha", "charlie", "delta"}));
  // Line(0) is in file order, not view order, so it is "delta" here.
  f.document.SetText(f.document.Collection().Line(0), "bravo");  // delta -> bravo
  EXPECT_EQ(f.Rows(), (QStringList{"Alpha", "bravo", "charlie"}));
  f.document.DeleteLines({&f.document.Collection().Line(1)});     // Alpha
  EXPECT_EQ(f.Rows(), (QStringList{"bravo", "charlie"}));
  // Each undo brings its line back into its sorted row.
  f.document.Undo();
  f.document.Undo();
  EXPECT_EQ(f.Rows(), (QStringList{"Alpha", "charlie", "delta"}));
  f.document.Redo();
  f.document.Redo();
  EXPECT_EQ(f.Rows(), (QStringList{"bravo", "charlie"}));
  // Outside any view update: a line added and removed on its own.
  TColLine* added = f.document.Collection().Add(std::make_unique<TColLine>());
  added->SetText("able");
  EXPECT_EQ(f.Rows(), (QStringList{"able", "bravo", "charlie"}));
  f.document.Collection().Delete(added);
  EXPECT_EQ(f.Rows(), (QStringList{"bravo", "charlie"}));
}

TEST(ColModel, SortsByEveryColumnBothWays) {
  TColFixture f;
  f.document.AddTexts({"bb", "a", "ccc"});
  TColFile& file = f.document.Collection();
  f.document.SetRating({&file.Line(0)}, 5);     // bb
  f.document.SetRating({&file.Line(2)}, 2);     // ccc
  f.document.SetGroup({&file.Line(1)}, "Zed");  // a
  f.document.SetGroup({&file.Line(2)}, "abc");
  f.document.SetChecked({&file.Line(2)}, true);
  struct TCase { int column; Qt::SortOrder order; QStringList rows; };
  // The cases run one after another on the same model.
  const TCase cases[] = {
      {TColModel::colLine, Qt::DescendingOrder, {"ccc", "bb", "a"}},
      {TColModel::colRating, Qt::AscendingOrder, {"a", "ccc", "bb"}},
      {TColModel::colGroup, Qt::AscendingOrder, {"bb", "a", "ccc"}},  // case-sensitive: "" < "Zed" < "abc"
      {TColModel::colChecked, Qt::DescendingOrder, {"ccc", "bb", "a"}},
      {TColModel::colLength, Qt::AscendingOrder, {"a", "bb", "ccc"}},
  };
  for (const TCase& c : cases) {
    f.frame.Model().sort(c.column, c.order);
    EXPECT_EQ(f.Rows(), c.rows) << c.column;
  }
}

TEST(ColModel, AddLineEscapeAndCutPasteThroughTheFrame) {
  TColFixture f;
  f.frame.show();
  // The frame must be the active window for the key presses to reach the list.
  QApplication::setActiveWindow(&f.frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
  f.document.AddTexts({"one", "two"});
  const int steps = f.document.History().StepCount();
  f.frame.List().setFocus();
  // Insert adds a line and opens an editor on it, so the count rises to 3.
  QTest::keyClick(&f.frame.List(), Qt::Key_Insert);
  ASSERT_TRUE(f.frame.List().Editing());
  EXPECT_EQ(f.document.Collection().Count(), 3);
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  // Escape drops the unfinished line again and leaves no history step behind.
  QTest::keyClick(editor, Qt::Key_Escape);
  EXPECT_EQ(f.document.Collection().Count(), 2);
  EXPECT_EQ(f.document.History().StepCount(), steps);
  EXPECT_FALSE(f.frame.List().Editing());

  f.frame.List().selectAll();
  ASSERT_TRUE(f.frame.Enabled("EditCut"));
  f.frame.Run("EditCut");
  EXPECT_EQ(f.document.Collection().Count(), 0);
  // The cut lines go to the clipboard one per line, each ending with "\n".
  EXPECT_EQ(QApplication::clipboard()->text(), "one\ntwo\n");
  f.frame.Run("EditPaste");
  EXPECT_EQ(f.Rows(), (QStringList{"one", "two"}));
  // Undo removes the pasted lines.
  f.frame.Run("EditUndo");
  EXPECT_EQ(f.Rows(), QStringList());
  // ColBuffer is shared program-wide, so it is cleared for the tests that follow.
  ColBuffer().Clear();
}

} // namespace

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

namespace {

// Acts on the modal dialog that the next command opens. Tied to context, so that a dialog that
// never opened cannot leave the action to fire during another test.
void WhenDialogOpens(QObject* context, bool& opened, std::function<void(QDialog&)> act) {
  // The zero-delay timer only fires once the event loop runs, which is inside the modal dialog's
  // own loop. opened is captured by reference, so the caller's flag must outlive the command.
  opened = false;
  QTimer::singleShot(0, context, [act, &opened] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    // An ASSERT failure here only leaves the lambda; the caller then sees opened still false.
    ASSERT_NE(dialog, nullptr);
    opened = true;
    act(*dialog);
  });
}

TEST(ColDialogs, TheLineAndHintDialogsChangeTheLineInOneStep) {
  TColFixture f;
  f.document.AddTexts({"old"});
  // The dialogs act on the current line, so row 0 is made current first.
  f.frame.List().setCurrentIndex(f.frame.Model().index(0, 0));
  const int steps = f.document.History().StepCount();
  bool opened = false;
  WhenDialogOpens(&f.frame, opened, [](QDialog& d) {
    d.findChild<QLineEdit*>()->setText("new");
    d.findChild<QSpinBox*>()->setValue(4);
    d.accept();
  });
  // Run returns only after the dialog has been accepted inside its modal loop.
  f.frame.Run("EditEditWindow");
  EXPECT_TRUE(opened);
  const TColLine& line = f.document.Collection().Line(0);
  EXPECT_EQ(line.Text(), "new");
  EXPECT_EQ(line.Rating(), 4);
  // The new text and the rating are recorded as a single history step.
  EXPECT_EQ(f.document.History().StepCount(), steps + 1);
  WhenDialogOpens(&f.frame, opened, [](QDialog& d) {
    d.findChild<QPlainTextEdit*>()->setPlainText("first\nsecond");
    d.accept();
  });
  f.frame.Run("DocumentHint");
  EXPECT_TRUE(opened);
  // The hint's line break comes back as "\r\n".
  EXPECT_EQ(line.Hint().DisplayText(), "first\r\nsecond");
  // The first undo takes back the hint, the second the text and rating together.
  f.document.Undo();
  EXPECT_TRUE(line.Hint().IsEmpty());
  f.document.Undo();
  EXPECT_EQ(line.Text(), "old");
  EXPECT_EQ(line.Rating(), 0);
  // Cancel changes nothing.
  f.frame.List().setCurrentIndex(f.frame.Model().index(0, 0));
  WhenDialogOpens(&f.frame, opened, [](QDialog& d) {
    d.findChild<QLineEdit*>()->setText("discarded");
    d.reject();
  });
  f.frame.Run("EditEditWindow");
  EXPECT_TRUE(opened);
  EXPECT_EQ(line.Text(), "old");
  // After the two undos the position is back at steps. A recorded cancel would have moved it to
  // steps + 1.
  EXPECT_EQ(f.document.History().StepPosition(), steps);
}

} // namespace

namespace {

// A line typed in with Ins and Enter takes its sorted place, and stays selected and focused.
TEST(ColModel, ANewLineTakesItsSortedPlace) {
  TColFixture f;
  f.frame.show();
  QApplication::setActiveWindow(&f.frame);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
  f.document.AddTexts({"alpha", "zulu"});
  f.frame.List().setFocus();
  QTest::keyClick(&f.frame.List(), Qt::Key_Insert);
  ASSERT_TRUE(f.frame.List().Editing());
  // The keys go to the editor that Insert opened, which holds the focus.
  QTest::keyClicks(QApplication::focusWidget(), "mike");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QApplication::processEvents();  // the editor's text goes in from the event loop
  EXPECT_EQ(f.Rows(), (QStringList{"alpha", "mike", "zulu"}));
  EXPECT_EQ(f.frame.FocusedLine()->Text(), "mike");
  // Only the new line is selected.
  EXPECT_EQ(f.frame.SelectedLines(), TLineList{f.frame.FocusedLine()});
}

// Editing one line of many tells the view of that row only: the other rows keep their
// selection and the view keeps its place.
TEST(ColModel, AnEditKeepsTheSelectionAndThePlace) {
  TColFixture f;
  QStringList texts;
  // Zero-padded to three digits, so the text order matches the numeric order.
  for (int i = 0; i < 400; ++i) texts << QStringLiteral("line %1").arg(i, 3, 10, QChar(u'0'));
  f.document.AddTexts(texts);
  f.frame.resize(400, 300);
  f.frame.show();
  QApplication::processEvents();
  TColModel& m = f.frame.Model();
  f.frame.List().scrollTo(m.index(300, 0), QAbstractItemView::PositionAtTop);
  // Rows 300 to 302 are selected across every column.
  f.frame.List().selectionModel()->select(QItemSelection(m.index(300, 0), m.index(302, TColModel::colCount - 1)),
                                           QItemSelectionModel::ClearAndSelect);
  const int scroll = f.frame.List().verticalScrollBar()->value();
  int resets = 0;
  // Counts full model resets, which would lose the selection and the scroll place.
  QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++resets; });
  TColLine* changed = m.LineAt(100);
  f.document.SetText(*changed, "line 100 changed");
  f.document.SetRating({m.LineAt(5)}, 3);
  QApplication::processEvents();
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(f.frame.List().verticalScrollBar()->value(), scroll);
  const TLineList selected = f.frame.SelectedLines();
  ASSERT_EQ(selected.size(), 3u);
  EXPECT_EQ(selected.front()->Text(), "line 300");
  // An undo selects what it changes back, in its sorted place.
  f.document.Undo();
  f.document.Undo();
  QApplication::processEvents();
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(f.frame.SelectedLines(), TLineList{changed});
  EXPECT_EQ(m.RowOf(changed), 100);
}

} // namespace

namespace {

TEST(ColModel, AMovedRowShiftsTheRowsBetween) {
  struct TCase { int r, from, to, moved; };
  const TCase cases[] = {{5, 5, 9, 9}, {6, 5, 9, 5}, {9, 5, 9, 8}, {10, 5, 9, 10}, {4, 5, 9, 4},
                         {5, 9, 5, 6}, {9, 9, 5, 5}, {8, 9, 5, 9}, {4, 9, 5, 4}, {10, 9, 5, 10}};
  // MovedRow gives the new row of row r when one row moves from "from" to "to". For 5 to 9, row 5
  // becomes 9 and rows 6 to 9 shift up by one; for 9 to 5, rows 5 to 8 shift down by one. Rows
  // outside the range keep their number.
  for (const TCase& c : cases) EXPECT_EQ(MovedRow(c.r, c.from, c.to), c.moved) << c.r << " " << c.from << " " << c.to;
}

// A line that changes moves to its sorted place; the selected lines stay selected (whichever
// rows they are on now) and the focused line stays focused.
TEST(ColModel, TheSelectionGoesWithTheLinesWhenOneMoves) {
  struct TCase {
    std::vector<std::pair<int, int>> selected;  // row ranges
    int edited, focused;
    const char* text;
  };
  const TCase cases[] = {
      {{{2, 6}}, 4, 4, "zz"},           // the moved line in the middle of a range, downwards
      {{{2, 6}}, 2, 6, "line 09x"},     // the first of a range, a few places down
      {{{5, 8}, {12, 13}}, 14, 12, "a"},  // from outside the ranges to the top
      {{{0, 19}}, 10, 0, "line 03x"},   // everything selected
  };
  // A fresh fixture per case, so each starts from the same twenty sorted lines.
  for (const TCase& c : cases) {
    TColFixture f;
    QStringList texts;
    for (int i = 0; i < 20; ++i) texts << QStringLiteral("line %1").arg(i, 2, 10, QChar(u'0'));
    f.document.AddTexts(texts);
    TColModel& m = f.frame.Model();
    QItemSelection selection;
    for (const auto& [top, bottom] : c.selected) selection.select(m.index(top, 0), m.index(bottom, TColModel::colCount - 1));
    f.frame.List().selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // Makes the row current without changing the selection.
    f.frame.List().selectionModel()->setCurrentIndex(m.index(c.focused, 0), QItemSelectionModel::NoUpdate);
    TLineList before = f.frame.SelectedLines();
    TColLine* focused = f.frame.FocusedLine();
    f.document.SetText(*m.LineAt(c.edited), c.text);
    TLineList after = f.frame.SelectedLines();
    // Both lists are sorted by pointer, so the check compares the set of lines and ignores the
    // rows they now sit on.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before) << c.text;
    EXPECT_EQ(f.frame.FocusedLine(), focused) << c.text;
    QStringList sorted = f.Rows();
    QStringList expected = sorted;
    // CompareText defines the order the rows must follow after the move.
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) { return CompareText(a, b) < 0; });
    EXPECT_EQ(sorted, expected) << c.text;
  }
}

} // namespace
