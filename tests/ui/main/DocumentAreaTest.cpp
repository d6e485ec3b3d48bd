// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ui/WindowFixture.h"
#include "shell/ConDocument.h"
#include "shell/Settings.h"
#include "ui/collection/ColFrame.h"
#include "ui/collection/ColModel.h"
#include "ui/main/DocumentArea.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

using namespace gs;

namespace {

class DocumentAreaTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    QApplication::setActiveWindow(&Window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  }
  TColDoc& Frame(TDocument& d) { return *static_cast<TColDoc*>(Window().FrameOf(&d)); }
  // The Document menus the menu bar shows.
  QStringList ShownDocumentMenus() {
    QStringList shown;
    for (QAction* action : Window().menuBar()->actions())
      if (action->menu() && action->menu()->objectName().startsWith("Document") && action->isVisible())
        shown << action->menu()->objectName();
    return shown;
  }
  QAction* DocumentMenuItem(TFileType kind, const char* command) {
    QMenu* menu = Window().Menus().DocumentMenu(kind);
    for (QAction* action : menu->actions())
      if (action == Window().Commands()[command]) return action;
    return nullptr;
  }
};

// The menu bar's Document menu acts on the document shown, whichever was active before.
TEST_F(DocumentAreaTest, TheDocumentMenuBelongsToTheActiveDocument) {
  TColDocument& first = NewCollection();
  first.AddTexts({"same", "same", "same"});
  TColDocument& second = NewCollection();
  second.AddTexts({"twin", "twin"});
  Window().Commands()["NewContainer"]->trigger();
  EXPECT_EQ(ShownDocumentMenus(), QStringList{"Document3"}) << "a container shows its own menu";
  // A hidden menu would keep its letter, and the bar gives Alt+D to the first menu that has it.
  int lettered = 0;
  for (QAction* action : Window().menuBar()->actions()) lettered += action->text() == "&Document" ? 1 : 0;
  EXPECT_EQ(lettered, 1) << "only the shown document menu stands in the menu bar";
  for (int round = 0; round < 2; ++round) {
    Window().Documents().SetActive(&first);
    EXPECT_EQ(ShownDocumentMenus(), QStringList{"Document1"});
    Window().Documents().SetActive(&second);
    EXPECT_EQ(ShownDocumentMenus(), QStringList{"Document1"});
  }
  Window().UpdateActions();
  DocumentMenuItem(ftCollection, "DocumentRemoveDuplicates")->trigger();
  EXPECT_EQ(second.Collection().Count(), 1) << "the shown collection lost its duplicate";
  EXPECT_EQ(first.Collection().Count(), 3) << "the hidden one is untouched";
  Window().Commands()["ToolsLibrary"]->trigger();
  EXPECT_EQ(ShownDocumentMenus(), QStringList()) << "the library has no Document menu";
}

// Ctrl+3 and Ctrl+4 are two steps: Ctrl+Z twice takes both back, and the toolbar's Undo is on
// as soon as a step is there (not only once a menu has been opened).
TEST_F(DocumentAreaTest, UndoFollowsKeyboardEditsAtOnce) {
  TColDocument& d = NewCollection();
  d.AddTexts({"line"});
  TColDoc& frame = Frame(d);
  frame.List().setFocus();
  frame.List().setCurrentIndex(frame.Model().index(0, 0));
  frame.List().selectAll();
  auto* undoButton = qobject_cast<QToolButton*>(Window().ToolBar().widgetForAction(Window().Menus().ButtonOf(Window().Commands()["EditUndo"])));
  ASSERT_NE(undoButton, nullptr);
  d.Undo();  // the lines' own step: nothing left to undo
  frame.List().selectAll();
  EXPECT_FALSE(undoButton->isEnabled());
  d.Redo();
  frame.List().selectAll();
  ASSERT_TRUE(Window().Commands()["Rating3"]->isEnabled());
  QTest::keyClick(&frame.List(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(d.Collection().Line(0).Rating(), 3);
  EXPECT_TRUE(undoButton->isEnabled()) << "enabled right after the step, without a menu";
  QTest::keyClick(&frame.List(), Qt::Key_4, Qt::ControlModifier);
  EXPECT_EQ(d.Collection().Line(0).Rating(), 4);
  QTest::keyClick(&frame.List(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d.Collection().Line(0).Rating(), 3);
  QTest::keyClick(&frame.List(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d.Collection().Line(0).Rating(), 0);
}

// Saving, storing or closing while a new line is typed keeps what was typed, as one step:
// undone, the document is modified again; closed, it is asked about.
TEST_F(DocumentAreaTest, AnOpenNewLineEndsBeforeSavingOrClosing) {
  const QString file = QDir(home.path()).filePath("typed.qcu");
  TColDocument& d = NewCollection();
  dialogs.save = file;
  Window().Commands()["FileSaveAs"]->trigger();
  ASSERT_EQ(d.FileName(), file);
  TColDoc& frame = Frame(d);
  frame.List().setFocus();
  QTest::keyClick(&frame.List(), Qt::Key_Insert);
  ASSERT_TRUE(frame.List().Editing());
  QTest::keyClicks(QApplication::focusWidget(), "typed");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_FALSE(frame.List().Editing());
  EXPECT_FALSE(d.Modified());
  TColDocument reread;
  reread.LoadFromFile(file);
  ASSERT_EQ(reread.Collection().Count(), 1);
  EXPECT_EQ(reread.Collection().Line(0).Text(), "typed");
  d.Undo();
  EXPECT_TRUE(d.Modified()) << "the file holds a line the document no longer has";

  QTest::keyClick(&frame.List(), Qt::Key_Insert);
  ASSERT_TRUE(frame.List().Editing());
  QTest::keyClicks(QApplication::focusWidget(), "not lost");
  asked.clear();
  answer = [](int) { return TMsgAnswer::Cancel; };
  Window().Commands()["FileClose"]->trigger();
  EXPECT_EQ(asked, std::vector<int>{509});
  ASSERT_EQ(Window().Documents().Count(), 1) << "Cancel keeps it open";
  EXPECT_EQ(d.Collection().Count(), 1);
  EXPECT_EQ(d.Collection().Line(0).Text(), "not lost");
  answer = nullptr;  // No: closed without saving
  QTest::keyClick(&frame.List(), Qt::Key_Insert);
  QTest::keyClicks(QApplication::focusWidget(), "x");
  Window().Commands()["FileClose"]->trigger();
  EXPECT_EQ(Window().Documents().Count(), 0);
}

// Tabs move by dragging (the library tab stays first) and close with the middle button.
TEST_F(DocumentAreaTest, TabsMoveAndCloseWithTheMiddleButton) {
  TColDocument& a = NewCollection();
  TColDocument& b = NewCollection();
  QTabBar& tabs = Window().Tabs();
  tabs.moveTab(2, 1);
  EXPECT_EQ(&Window().Documents().Item(0), &b);
  EXPECT_EQ(&Window().Documents().Item(1), &a);
  tabs.moveTab(1, 0);
  EXPECT_EQ(tabs.tabText(0), "Library") << "the library tab stays first";
  EXPECT_EQ(&Window().Documents().Item(0), &b);
  const QPoint middle = tabs.tabRect(1).center();
  QTest::mouseClick(&tabs, Qt::MiddleButton, {}, middle);
  ASSERT_EQ(Window().Documents().Count(), 1);
  EXPECT_EQ(&Window().Documents().Item(0), &a);
  QTest::mouseClick(&tabs, Qt::MiddleButton, {}, tabs.tabRect(0).center());
  EXPECT_EQ(Window().Documents().Count(), 1) << "the library tab does not close";
}

// An empty recent list still opens its menu (a disabled one never fills itself again).
TEST_F(DocumentAreaTest, TheRecentFilesMenuStaysOpenableWhenEmpty) {
  QMenu* recent = Window().findChild<QMenu*>("RecentFiles");
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(recent->menuAction()->isEnabled());
  Q_EMIT recent->aboutToShow();
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_FALSE(recent->actions().front()->isEnabled());
  EXPECT_EQ(recent->actions().front()->text(), "No Recent Files");
  const QString file = QDir(home.path()).filePath("one.qcu");
  TColDocument().SaveToFile(file);
  Window().OpenFiles({file});
  Window().Commands()["ToolsLibrary"]->trigger();
  Q_EMIT recent->aboutToShow();
  ASSERT_EQ(recent->actions().size(), 1);
  EXPECT_TRUE(recent->actions().front()->isEnabled());
  EXPECT_EQ(recent->actions().front()->statusTip(), file);
}

} // namespace
