// SPDX-License-Identifier: GPL-3.0-or-later
// Session, Show Origin: a result line of a window run selects, in the dictionary editor, the
// answers that made it.
#include "ui/WindowFixture.h"
#include "engine/Session.h"
#include "model/AnswerIndex.h"
#include "shell/DicDocument.h"
#include "shell/Fields.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/DicModel.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStatusBar>
#include <set>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Two parts from x and y: the answers are "2" (the part count), "x" and "y", numbered 0 to 2.
const char* kPairs = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "answer", "value": "2"}]},
  {"request": "Part", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "x"}, {"kind": "answer", "value": "y"}]}]}]})";

struct TMenuItem {
  QString text;
  bool enabled;
};

class ShowOriginTest : public WindowTest {
protected:
  // The pairs dictionary as master, a run of count lines to its end.
  void Run(int count) {
    if (m_file.isEmpty()) m_file = Dictionary("pairs.qdx", kPairs);
    RunToEnd(m_file, count);
  }
  TResultList& Results() { return Window().Results(); }
  // Looks the action up by its command name on every call and dereferences it, so the command must
  // be registered in the window.
  QAction& ShowOrigin() { return *Window().Commands()["SessionShowOrigin"]; }
  // The row alone selected and focused, as a click leaves it.
  void Focus(int row) {
    // ClearAndSelect makes the row both current and the only selected row. UpdateActions then
    // brings the commands' enabled states up to date before the test reads them.
    Results().selectionModel()->setCurrentIndex(Results().model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    Window().UpdateActions();
  }
  QString Text(int row) { return Results().model()->index(row, 0).data().toString(); }
  // The editor frame of the active document. It is null when that frame is not a dictionary
  // editor, because qobject_cast yields null on a type mismatch.
  TDicDoc* Editor() { return qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active())); }
  // The answers of a pairs line in the order taken: the count, then its letters once each.
  std::vector<const TDicNode*> Expected(const TDicDoc& editor, const QString& text) {
    // The editor arrives as a const reference and is cast to non-const only to reach its document.
    // The nodes are only read.
    const TDicNode& root = const_cast<TDicDoc&>(editor).Document().Dictionary().Root();
    // Root child 0 is the Part Count request, and its only child is the answer "2". Every pairs
    // line takes it first.
    std::vector<const TDicNode*> nodes{&root.Child(0).Child(0)};
    for (const QChar c : text) {
      // Under the second request, the Random order block holds x at child 0 and y at child 1. Any
      // character other than 'x' maps to y. For example, "yxy" gives the count, then y, then x.
      const TDicNode* letter = &root.Child(1).Child(0).Child(c == u'x' ? 0 : 1);
      // A letter that repeats in the line is listed once, at the place where it is first used.
      if (std::find(nodes.begin(), nodes.end(), letter) == nodes.end()) nodes.push_back(letter);
    }
    return nodes;
  }
  // The items of the context menu of a row, read while it is open, then closed.
  std::vector<TMenuItem> LineMenu(int row) {
    // The context menu runs its own event loop inside sendEvent. The items are therefore read by a
    // timer that fires inside that loop every 10 ms. A tick that finds no popup yet simply waits
    // for the next one.
    std::vector<TMenuItem> items;
    QTimer reader;
    QObject::connect(&reader, &QTimer::timeout, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* a : menu->actions())
        if (!a->isSeparator()) items.push_back({a->text(), a->isEnabled()});
      // Closing the menu ends its loop, so sendEvent returns with items already filled.
      menu->close();
    });
    reader.start(10);
    // The event position is the row's centre in viewport coordinates, and its global position is
    // mapped from that point.
    const QPoint at = Results().visualRect(Results().model()->index(row, 0)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, Results().viewport()->mapToGlobal(at));
    QApplication::sendEvent(Results().viewport(), &event);
    return items;
  }

  // Stays empty until the first Run writes the dictionary. It is then the path that the editor's
  // file name is checked against.
  QString m_file;
};

TEST_F(ShowOriginTest, AFocusedLineSelectsTheAnswersThatMadeItAfterSorting) {
  // Sorting the 30 lines descending separates row numbers from the session's line order. The
  // origin therefore has to be found through the line shown, not through its row.
  Run(30);
  Results().Model().sort(0, Qt::DescendingOrder);  // rows no longer in the session's order
  Focus(0);
  const QString first = Text(0), last = Text(29);
  // Different texts in the first and last rows mean that the two passes below check two different
  // origins.
  ASSERT_NE(first, last);
  const std::vector<TMenuItem> menu = LineMenu(0);
  ASSERT_FALSE(menu.empty());
  EXPECT_EQ(menu[0].text.toStdString(), "Show &Origin");
  EXPECT_TRUE(menu[0].enabled);
  EXPECT_EQ(menu[1].text.toStdString(), "A&dd to Collection") << "no note under an enabled Show Origin";

  // Rows 0 and 29 are the two ends of the sorted list. Both are shown in the same editor.
  for (int row : {0, 29}) {
    Focus(row);
    ASSERT_TRUE(ShowOrigin().isEnabled());
    ShowOrigin().trigger();
    TDicDoc* editor = Editor();
    ASSERT_NE(editor, nullptr) << "the dictionary opened";
    EXPECT_EQ(editor->Document().FileName(), m_file);
    std::vector<const TDicNode*> expected = Expected(*editor, Text(row));
    // Before the sort below, expected.front() is the part-count answer, the first answer that any
    // line takes.
    EXPECT_EQ(editor->FocusedNode(), expected.front()) << "the first answer taken has the focus";
    const std::vector<const TDicNode*> inTreeOrder = AnswersInOrder(editor->Document().Dictionary().Root());
    const auto place = [&inTreeOrder](const TDicNode* node) { return std::find(inTreeOrder.begin(), inTreeOrder.end(), node); };
    // The editor reports its selection in tree order, so the expected nodes are re-sorted by their
    // place in AnswersInOrder. For example, "yx" is taken as count, y, x and sorted to count, x,
    // y.
    std::sort(expected.begin(), expected.end(), [&place](const TDicNode* a, const TDicNode* b) { return place(a) < place(b); });
    const TNodeList selected = editor->SelectedNodes();
    EXPECT_EQ(std::vector<const TDicNode*>(selected.begin(), selected.end()), expected) << Text(row).toStdString();
    // The letters' order block must be expanded, or the selected letters would sit under a
    // collapsed node.
    EXPECT_TRUE(editor->Tree().isExpanded(editor->Model().IndexOf(&editor->Document().Dictionary().Root().Child(1).Child(0))));
  }
  EXPECT_EQ(Window().Documents().Count(), 1) << "the open dictionary is used again";

  // Two lines at once have no one origin.
  Results().selectionModel()->select(Results().model()->index(1, 0), QItemSelectionModel::Select);
  Window().UpdateActions();
  EXPECT_FALSE(ShowOrigin().isEnabled());
}

TEST_F(ShowOriginTest, ADictionaryChangedSinceTheRunIsRefusedUntilItIsTheSameAgain) {
  // Five lines are enough because the rows stay unsorted; row 2 is simply the third line.
  Run(5);
  Focus(2);
  ShowOrigin().trigger();
  TDicDoc* editor = Editor();
  ASSERT_NE(editor, nullptr);
  TDicDocument& document = editor->Document();
  // The expected nodes are taken from the first, successful trigger, before anything is edited.
  const std::vector<const TDicNode*> expected = Expected(*editor, Text(2));
  const std::string refused = "pairs.qdx has changed since the line was generated: its origin cannot be shown.";
  // Clearing the tree selection and the status message first keeps a refusal from being confused
  // with what the previous trigger left behind.
  const auto refuses = [&](const char* why) {
    editor->Tree().clearSelection();
    Window().statusBar()->clearMessage();
    Focus(2);
    ASSERT_TRUE(ShowOrigin().isEnabled()) << why;
    ShowOrigin().trigger();
    EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(), refused) << why;
    EXPECT_TRUE(editor->SelectedNodes().empty()) << why;
  };

  // "x" and "y" change places: the numbers would name the other letter.
  TDicNode& block = document.Dictionary().Root().Child(1).Child(0);
  // Moving x down swaps it with y, so the answer numbers stored for the run would name the other
  // letter.
  document.MoveDown(block.Child(0));
  ASSERT_TRUE(document.Modified());
  refuses("edited, not saved");
  ASSERT_TRUE(Window().Documents().Save(document));
  refuses("edited and saved");
  document.Undo();
  // Undo restores the order in memory, but the saved file still holds the swap, and the line is
  // still refused.
  refuses("undone, the file still holds the edit");
  // Saving after Undo makes the file match what the run read again.
  ASSERT_TRUE(Window().Documents().Save(document));
  Focus(2);
  ShowOrigin().trigger();
  const TNodeList selected = editor->SelectedNodes();
  // Compared as sets, since this check only concerns which answers are selected.
  EXPECT_EQ(std::set<const TDicNode*>(selected.begin(), selected.end()), std::set<const TDicNode*>(expected.begin(), expected.end()))
      << "saved as the run read it: shown again";
}

TEST_F(ShowOriginTest, LinesWithoutAKeptOriginSayWhyInTheirMenu) {
  Run(3);
  // The three lines are saved to a session file and loaded back. Lines that come from a session
  // file carry no origins.
  dialogs.save = QDir(home.path()).filePath("three.qgs");
  Window().Commands()["SessionSave"]->trigger();
  dialogs.open = {dialogs.save};
  Window().Commands()["SessionLoad"]->trigger();
  ASSERT_EQ(Results().model()->rowCount(), 3);
  Focus(1);
  EXPECT_FALSE(ShowOrigin().isEnabled());
  std::vector<TMenuItem> menu = LineMenu(1);
  ASSERT_GT(menu.size(), 1u);
  // Show Origin stays first but is disabled. The item under it is a disabled note saying why.
  EXPECT_FALSE(menu[0].enabled);
  EXPECT_EQ(menu[1].text.toStdString(), "Session files keep no origins of lines");
  EXPECT_FALSE(menu[1].enabled);

  // A line past those its run kept.
  TSession& session = shell->Session();
  // Origins are recorded here by hand for a further stretch read from m_file. Two lines get staged
  // answer numbers (0 is the part-count answer), and the third is marked as not kept.
  session.Origins().BeginStretch(3, {m_file, 0});
  session.Origins().Stage(std::vector<quint32>{0});
  session.Origins().Stage(std::vector<quint32>{0});
  session.Origins().StageNotKept();
  const TResultLine line(QStringLiteral("xx"));
  for (int i = 0; i < 3; ++i) session.AddResult(&line, TParse(), 45000.0, 45000.0);
  // Reload makes the model show the results added straight to the session.
  Results().Model().Reload();
  // Finds the row that shows a line number, since rows need not follow line order. It returns -1
  // when no row does.
  const auto rowOf = [this](int line) {
    for (int row = 0; row < Results().model()->rowCount(); ++row)
      if (Results().Model().LineAt(row) == line) return row;
    return -1;
  };
  Focus(rowOf(5));
  EXPECT_FALSE(ShowOrigin().isEnabled());
  menu = LineMenu(rowOf(5));
  ASSERT_GT(menu.size(), 1u);
  EXPECT_EQ(menu[1].text.toStdString(), "Origins are kept for the first 2 lines of a run");
  Focus(rowOf(4));
  EXPECT_TRUE(ShowOrigin().isEnabled());
}

} // namespace
