// SPDX-License-Identifier: GPL-3.0-or-later
// Re-roll Lines and the seed column of the Result page, driven in the window.
#include "FileSupport.h"
#include "ui/WindowFixture.h"
#include "engine/Session.h"
#include "model/AnswerIndex.h"
#include "shell/DicDocument.h"
#include "shell/Fields.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QHeaderView>
#include <set>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Four to six letters of eight: lines that seldom repeat. Answers 0 to 2 are the counts, 3 to
// 10 the letters a to h.
const char* kLetters = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "4"}, {"kind": "answer", "value": "5"}, {"kind": "answer", "value": "6"}]}]},
  {"request": "Part", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "a"}, {"kind": "answer", "value": "b"}, {"kind": "answer", "value": "c"},
    {"kind": "answer", "value": "d"}, {"kind": "answer", "value": "e"}, {"kind": "answer", "value": "f"},
    {"kind": "answer", "value": "g"}, {"kind": "answer", "value": "h"}]}]}]})";

// Fixture for driving the Result page in the main window: each test runs a dictionary to fill the
// page, then reads the page's cells back.
class ResultRerollTest : public WindowTest {
protected:
  // Writes kLetters as letters.qdx and runs it to the end for count lines; a later call starts a
  // new run that replaces the session's lines.
  void Run(int count) { RunToEnd(Dictionary("letters.qdx", kLetters), count); }
  TResultList& Results() { return Window().Results(); }
  // Column 0 holds a line's text and column 1 its seed; a line without a seed reads as an empty
  // string.
  QString Cell(int row, int column) { return Results().model()->index(row, column).data().toString(); }
  // Every row's text and seed, as the page shows them.
  QStringList Shown() {
    QStringList cells;
    // Text and seed are joined with '|' so a comparison notices a change in either column.
    for (int row = 0; row < Results().model()->rowCount(); ++row) cells << Cell(row, 0) + u'|' + Cell(row, 1);
    return cells;
  }
};

} // namespace

TEST_F(ResultRerollTest, TwoSelectedLinesAreDrawnAgainAndCtrlZAndCtrlYGoBackAndForth) {
  // With allCores off, the run uses one stream, so no line gets a seed of its own.
  shell->Settings().allCores = false;  // one stream: lines without a seed of their own
  Run(6);
  const QStringList before = Shown();
  for (int row = 0; row < 6; ++row) EXPECT_TRUE(Cell(row, 1).isEmpty()) << "a sequential run's lines have no seed";
  QAction& reroll = *Window().Commands()["SessionReroll"];
  Results().setFocus();
  // With no selection, UpdateActions must turn the re-roll command off.
  Results().clearSelection();
  Window().UpdateActions();
  EXPECT_FALSE(reroll.isEnabled()) << "nothing selected";
  // Plain Select, not ClearAndSelect, so rows 1 and 3 end up selected together.
  Results().selectionModel()->select(Results().model()->index(1, 0), QItemSelectionModel::Select);
  Results().selectionModel()->select(Results().model()->index(3, 0), QItemSelectionModel::Select);
  Window().UpdateActions();
  ASSERT_TRUE(reroll.isEnabled());
  EXPECT_EQ(reroll.shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
  // The key goes to the list, which has focus from setFocus above, and fires the command through
  // its Ctrl+R shortcut.
  QTest::keyClick(&Results(), Qt::Key_R, Qt::ControlModifier);
  const QStringList after = Shown();
  for (int row : {0, 2, 4, 5}) EXPECT_EQ(after[row], before[row]) << row;
  for (int row : {1, 3}) {
    // Each row had an empty seed before the re-roll and gets one after it. The row therefore
    // differs even when the new letters happen to match the old ones.
    EXPECT_NE(after[row], before[row]) << row;
    // LineAt maps the view's row to the session's line index, which the Origins and Results
    // lookups expect.
    const int line = Results().Model().LineAt(row);
    // The lock is held while Origins and Results are read and is released at the end of each pass
    // through the loop.
    const auto lock = shell->Session().Lock();
    const std::optional<quint32> seed = shell->Session().Origins().SeedOf(line);
    ASSERT_TRUE(seed.has_value()) << "a re-rolled line keeps its seed";
    EXPECT_EQ(Cell(row, 1), QString::number(*seed));
    EXPECT_EQ(shell->Session().Results().Text(line).toString(), Cell(row, 0));
  }
  // UpdateActions enables undo, since Qt fires no shortcut of a disabled action.
  Window().UpdateActions();
  QTest::keyClick(&Results(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Shown(), before) << "one step: both lines back";
  Window().UpdateActions();
  QTest::keyClick(&Results(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Shown(), after);
  // A new run empties the session: the steps are gone with its lines.
  Run(3);
  Results().setFocus();
  Window().UpdateActions();
  EXPECT_FALSE(Window().Commands()["EditUndo"]->isEnabled());
}

TEST_F(ResultRerollTest, ShowOriginOnARerolledLineSelectsTheNewLinesAnswers) {
  Run(4);
  // Row 2 becomes both the current row and the only selected one.
  Results().selectionModel()->setCurrentIndex(Results().model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
  Window().UpdateActions();
  Window().Commands()["SessionReroll"]->trigger();
  const QString text = Cell(2, 0);
  Window().UpdateActions();
  ASSERT_TRUE(Window().Commands()["SessionShowOrigin"]->isEnabled());
  Window().Commands()["SessionShowOrigin"]->trigger();
  // ShowOrigin makes the dictionary editor the active document. qobject_cast returns null if
  // another kind of frame is active, and the next assertion catches that.
  auto* editor = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
  ASSERT_NE(editor, nullptr);
  // Answer nodes in tree order: indices 0 to 2 are the counts 4, 5 and 6, and 3 to 10 are the
  // letters a to h.
  const std::vector<const TDicNode*> inTreeOrder = AnswersInOrder(editor->Document().Dictionary().Root());
  // Four to six letters map to index 0 to 2; for example "bdfa" has length 4 and maps to index 0,
  // the answer "4".
  std::set<const TDicNode*> expected{inTreeOrder[size_t(text.size() - 4)]};  // the count
  // Each letter maps to 3 plus its offset from 'a', so 'd' gives 6. A set keeps a repeated letter
  // once.
  for (const QChar c : text) expected.insert(inTreeOrder[size_t(3 + c.unicode() - u'a')]);
  const TNodeList selected = editor->SelectedNodes();
  EXPECT_EQ(std::set<const TDicNode*>(selected.begin(), selected.end()), expected) << text.toStdString();
}

TEST_F(ResultRerollTest, TheSeedColumnIsHiddenUntilShown) {
  Run(3);
  // The tester aborts the test if the model breaks the item-model contract while the column is
  // toggled or lines are re-rolled.
  QAbstractItemModelTester tester(Results().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAction& column = *Window().Commands()["GenPanelSeedColumn"];
  EXPECT_FALSE(Results().SeedsShown());
  EXPECT_FALSE(Results().Header().isVisible());
  Window().UpdateActions();
  EXPECT_FALSE(column.isChecked());
  // The model names column 1 "Seed" even while the column is hidden.
  EXPECT_EQ(Results().model()->headerData(1, Qt::Horizontal).toString(), "Seed");
  column.trigger();
  Window().UpdateActions();
  EXPECT_TRUE(Results().SeedsShown());
  EXPECT_TRUE(Results().Header().isVisible());
  EXPECT_TRUE(column.isChecked());
  // The header takes the space above the rows, so the viewport starts lower than the header.
  EXPECT_GT(Results().viewport()->geometry().top(), Results().Header().geometry().top()) << "the rows begin below the header";
  Results().selectAll();
  Window().Commands()["SessionReroll"]->trigger();
  // After re-rolling every line, each row carries a seed.
  for (int row = 0; row < 3; ++row) EXPECT_FALSE(Cell(row, 1).isEmpty());
  column.trigger();
  EXPECT_FALSE(Results().SeedsShown());
  EXPECT_FALSE(Results().Header().isVisible());
}

// A line that cannot be drawn again stays as it was, the user is told why, and there is no
// step to undo.
TEST_F(ResultRerollTest, ALineThatFailsStaysAsItWasAndTheUserIsTold) {
  Run(4);
  const QStringList before = Shown();
  // Run(4) drew its lines before the limit was set; only the re-roll is held to it.
  shell->Generator().SetLineLimit(2);  // every line has four letters at least
  Results().setFocus();
  Results().selectionModel()->select(Results().model()->index(0, 0), QItemSelectionModel::Select);
  Results().selectionModel()->select(Results().model()->index(1, 0), QItemSelectionModel::Select);
  Window().UpdateActions();
  // asked collects the ids of the messages shown; clearing it keeps only those the re-roll raises.
  asked.clear();
  Window().Commands()["SessionReroll"]->trigger();
  // Two failing lines give exactly one message.
  EXPECT_EQ(asked, std::vector<int>{msgRerollFailed});
  EXPECT_EQ(Shown(), before);
  Window().UpdateActions();
  EXPECT_FALSE(Window().Commands()["EditUndo"]->isEnabled());
}

// After a run over the list, each line is drawn again from its own line of the list.
TEST_F(ResultRerollTest, ALineMadeFromTheListIsDrawnAgainFromItsListLine) {
  const QString list = QDir(home.path()).filePath("names.txt");
  WriteFile(list, "Ann\nBo\nCy\n");
  // Each line is the list variable String followed by one random character out of sixteen, so a
  // line is its name plus one character.
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("echo.qdx", R"({"variables": [{"name": "String"}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Concat", "args": {
      "String1": {"call": "Variable", "args": {"Ident": "String"}},
      "String2": {"call": "Random Char", "args": {"String": "abcdefghijklmnop"}}}}}]}]})")));
  // With a list file set, the run draws one line per line of the list.
  shell->SetListFile(list);
  Window().UpdateActions();
  Window().Commands()["GeneratorRun"]->trigger();
  // Polls every 10 ms, up to 10 s in total, until the run ends.
  for (int waited = 0; Window().Run().Running() && waited < 10000; waited += 10) QTest::qWait(10);
  // Delivers pending events so the model shows the last lines of the run.
  QCoreApplication::processEvents();
  ASSERT_EQ(Results().model()->rowCount(), 3);
  const QStringList names{"Ann", "Bo", "Cy"};
  // Three rounds check that a line keeps drawing from its own list line after it has been
  // re-rolled more than once.
  for (int round = 0; round < 3; ++round) {
    Results().selectAll();
    Window().UpdateActions();
    Window().Commands()["SessionReroll"]->trigger();
    for (int row = 0; row < 3; ++row) {
      // Session line i came from list line i, so LineAt picks the name the row must start with.
      const QString& name = names[Results().Model().LineAt(row)];
      EXPECT_TRUE(Cell(row, 0).startsWith(name) && Cell(row, 0).size() == name.size() + 1) << Cell(row, 0).toStdString();
    }
  }
}
