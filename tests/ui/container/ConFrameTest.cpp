// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "documents/ConFiles.h"
#include "shell/AppIniFile.h"
#include "shell/Buffers.h"
#include "shell/ConDocument.h"
#include "shell/Library.h"
#include "ui/WindowFixture.h"
#include "formats/LangTables.h"
#include "shell/Settings.h"
#include "ui/base/DocFrame.h"
#include "ui/base/Panels.h"
#include "ui/collection/ColDialogs.h"
#include "ui/container/ConFrame.h"
#include "ui/container/ConModel.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Folder of the sample files, taken from the GLOSSMITH_SAMPLES macro; the tests copy what they
// need into the fixture's home folder before opening it, so their edits and saves land in the
// copies.
const QString kSamples = QStringLiteral(GLOSSMITH_SAMPLES);

// The names a model shows under parent, children in brackets (expanded or not).
QString Shown(const TConModel& model, const QModelIndex& parent = {}) {
  // Recurses into every row that has children, whatever the tree's expansion state; for example a
  // folder "F" holding "a" and "b" beside a top-level "c" gives "F[a,b],c", and an empty model
  // gives an empty string.
  QStringList parts;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    QString part = index.data().toString();
    if (model.rowCount(index) > 0) part += u'[' + Shown(model, index) + u']';
    parts << part;
  }
  return parts.join(u',');
}

class ConDocsTest : public WindowTest {
protected:
  // Casts the active document's frame to TConDoc without a check, so every test must have a
  // container as its active document before calling this or the helpers below.
  TConDoc& Frame() { return *static_cast<TConDoc*>(Window().FrameOf(Window().Documents().Active())); }
  TConDocument& Doc() { return Frame().Document(); }
  TConDocument& NewContainer() {
    // Relies on the new container becoming the active document, so the frame asked for next is the
    // new one's.
    Window().Commands()["NewContainer"]->trigger();
    return Frame().Document();
  }
  bool Enabled(const char* command) { return Frame().Enabled(command); }
  // Makes the item the tree's current index; the sorting test shows this also leaves it as the
  // only selected item, which is what the commands' enabled states go by.
  void Focus(TItem* item) { Frame().Tree().setCurrentIndex(Frame().Model().IndexOf(item)); }
};

TEST_F(ConDocsTest, TheTreeShowsNamesLibraryTitlesAndFileNamesAndHidesInCatalogues) {
  const QString titled = QDir(home.path()).filePath("titled.qcu");
  TColFile col;
  col.Info().Title().SetEnglishText("Titled in the library");
  col.SaveToFile(titled);
  shell->Library().ShowFile(titled);  // before: an entry coming in brings the library forward
  TConDocument& d = NewContainer();
  TItem* folder = d.InsertFolder(nullptr, "Folder");
  // The folder's children are now titled.qcu at 0 and plain.txt at 1; named.qdx comes third.
  d.InsertFiles(folder, {titled, "/nowhere/plain.txt"}, true);
  d.InsertFiles(folder, {"/nowhere/named.qdx"}, true);
  // Child 2 is named.qdx, which shows its given name instead of its file name.
  d.Rename(folder->Child(2), "Named");
  // plain.txt is hidden; outside a catalogue it is still listed, only greyed.
  d.SetHidden({&folder->Child(1)}, true);
  TConModel& model = Frame().Model();
  // Fatal mode aborts the test at the first model inconsistency, including when rows disappear as
  // the catalogue hides items.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(Shown(model), "Folder[Titled in the library,plain.txt,Named]");
  const QModelIndex hidden = model.IndexOf(&folder->Child(1));
  // A hidden item is drawn in the palette's disabled text colour.
  EXPECT_EQ(hidden.data(Qt::ForegroundRole).value<QColor>(), QApplication::palette().color(QPalette::Disabled, QPalette::Text));

  // The header is changed on a copy and assigned through the document, so it is one undoable step,
  // which the Undo below reverses.
  TConInfo blocked;
  blocked.Assign(d.Container().Info());
  blocked.SetBlocked(true);
  d.AssignHeader(blocked);
  EXPECT_EQ(Shown(model), "Folder[Titled in the library,Named]") << "a catalogue hides its hidden items";
  // In a catalogue no row can be renamed in place.
  EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  // Undoing the header change brings the hidden item back into the tree.
  d.Undo();
  EXPECT_EQ(Shown(model), "Folder[Titled in the library,plain.txt,Named]");
}

TEST_F(ConDocsTest, ACatalogueOffersNoEditingAndItsPropertiesWaitForTheBox) {
  TConDocument& d = NewContainer();
  TItem* folder = d.InsertFolder(nullptr, "F");
  d.InsertFiles(folder, {"/nowhere/a.qcu"}, true);
  // A current item is needed before the insert and delete commands can be enabled.
  Focus(folder);
  EXPECT_TRUE(Enabled("InsertSibling"));
  EXPECT_TRUE(Enabled("InsertChild"));
  EXPECT_TRUE(Frame().Enabled("EditDelete"));
  TConInfo blocked;
  blocked.Assign(d.Container().Info());
  blocked.SetBlocked(true);
  d.AssignHeader(blocked);
  Focus(folder);
  // With the container blocked, every command that changes its structure, order, visibility or
  // hints is off.
  for (const char* command : {"InsertSibling", "InsertChild", "InsertFolder", "DocumentMoveUp", "DocumentMoveDown",
                              "DocumentHidden", "DocumentHint", "SortByName", "SortByFilename"})
    EXPECT_FALSE(Enabled(command)) << command;
  for (const char* command : {"EditEdit", "EditEditWindow", "EditCut", "EditDelete"})
    EXPECT_FALSE(Frame().Enabled(command)) << command;
  // Copying still works, and the properties stay reachable so the catalogue can be unblocked.
  EXPECT_TRUE(Frame().Enabled("EditCopy"));
  EXPECT_TRUE(Enabled("DocumentProperties"));

  // Opened on the blocked header, the dialog disables OK and makes the name field read-only until
  // the check box clears the block.
  TConDialog dialog(&Window(), "c", d.Container().Info(), nullptr, QString());
  QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
  EXPECT_FALSE(ok->isEnabled());
  EXPECT_TRUE(dialog.findChild<QLineEdit*>()->isReadOnly());
  dialog.findChild<QCheckBox*>()->click();  // unblock
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_FALSE(dialog.findChild<QLineEdit*>()->isReadOnly());
  EXPECT_FALSE(dialog.Result().Blocked());
}

TEST_F(ConDocsTest, TheSamplesContainerOpensAndItsEditsAreSaved) {
  const QString file = QDir(home.path()).filePath("samples.qpc");
  // The sample container is copied into home, and the two dictionaries beside it, so its
  // references resolve there.
  ASSERT_TRUE(QFile::copy(kSamples + "/samples.qpc", file));
  for (const char* name : {"names.qdx", "places.qdx"}) QFile::copy(kSamples + "/" + name, QDir(home.path()).filePath(name));
  // Making names.qdx the master dictionary is what opens its folder in the tree below.
  ASSERT_TRUE(shell->AssignMasterDictionary(QDir(home.path()).filePath("names.qdx")));
  Window().OpenFiles({file});
  ASSERT_EQ(Window().Documents().Count(), 1);
  ASSERT_EQ(Window().Documents().Active()->Kind(), ftContainer);
  TConModel& model = Frame().Model();
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_GT(model.rowCount(), 0);
  EXPECT_TRUE(Shown(model).startsWith("Names[")) << Shown(model).toStdString();
  // Only the first top-level folder, the master dictionary's, is expanded; the second stays
  // closed.
  EXPECT_TRUE(Frame().Tree().isExpanded(model.index(0, 0))) << "the master dictionary's folder opens";
  EXPECT_FALSE(Frame().Tree().isExpanded(model.index(1, 0)));
  QCoreApplication::processEvents();  // the files shown are entered in the library
  EXPECT_NE(shell->Library().FindEntry(QDir(home.path()).filePath("names.qdx")), nullptr);

  // The root's first child is the "Names" folder.
  TItem* first = &Doc().Container().Root().Child(0);
  Focus(first);
  Frame().Run("EditCopy");
  // With a folder focused, the pasted copy becomes its last child, which the reloaded file is
  // checked for below.
  Frame().Run("EditPaste");  // a folder: the copy goes inside it
  // The rename comes after the paste, so the pasted copy keeps the name "Names".
  Doc().Rename(*first, "Renamed");
  Window().Commands()["FileSave"]->trigger();
  EXPECT_FALSE(Doc().Modified());
  // A disabled QAction ignores trigger(), so the actions are refreshed after the save, before
  // "FileShow" is triggered.
  Window().UpdateActions();
  Window().Commands()["FileShow"]->trigger();  // Add to Library
  ASSERT_NE(shell->Library().FindEntry(file), nullptr);
  EXPECT_TRUE(shell->Library().FindEntry(file)->Visible());
  TConFile saved;
  // Reloading from disk proves the rename and the paste were written.
  saved.LoadFromFile(file);
  EXPECT_EQ(saved.Root().Child(0).Name().DisplayText(), "Renamed");
  const TItem& pasted = saved.Root().Child(0).Child(saved.Root().Child(0).ChildCount() - 1);
  EXPECT_EQ(pasted.Kind(), ikFolder);
  EXPECT_EQ(pasted.Name().DisplayText(), "Names");
}

TEST_F(ConDocsTest, PackingAnUnsavedContainerAsksToSaveFirst) {
  const QString file = QDir(home.path()).filePath("c.qpc");
  {
    TConFile con;
    con.SaveToFile(file);
  }
  Window().OpenFiles({file});
  // Inserting a folder leaves the document modified, so Pack must ask about saving.
  Doc().InsertFolder(nullptr, "Unsaved");
  std::vector<int> questions;
  // Only question 509 gets Yes; every other question would get No.
  answer = [&](int id) { return id == 509 ? TMsgAnswer::Yes : TMsgAnswer::No; };
  // dialogs.save is the path the test's save dialog hands back.
  dialogs.save = QDir(home.path()).filePath("c.qpi");
  Frame().Pack();
  // Exactly one question is asked on the way.
  EXPECT_EQ(asked, std::vector<int>{509});
  EXPECT_FALSE(Doc().Modified()) << "saved before packing";
  EXPECT_EQ(dialogs.saved, 1);
  EXPECT_TRUE(QFileInfo::exists(dialogs.save));

  asked.clear();
  Doc().InsertFolder(nullptr, "Again");
  // Cancel to any question ends the pack before a dialog opens and keeps the edit unsaved.
  answer = [](int) { return TMsgAnswer::Cancel; };
  Frame().Pack();
  // dialogs.saved counts the save dialogs shown, so it stays at the 1 from the first pack.
  EXPECT_EQ(dialogs.saved, 1) << "cancelled before the save dialog";
  EXPECT_TRUE(Doc().Modified());
}

// The pack folder is remembered only when the installer was made there.
TEST_F(ConDocsTest, AFailedPackLeavesThePackFolderAsItWas) {
  const QString file = QDir(home.path()).filePath("c.qpc");
  TConFile().SaveToFile(file);
  Window().OpenFiles({file});
  // The remembered folder starts as home, so any change to it is visible.
  shell->Settings().packDir = home.path();
  // The target's folders do not exist, so writing the installer fails.
  dialogs.save = QDir(home.path()).filePath("missing/folder/c.qpi");
  Frame().Pack();
  // The write failure is the only message asked.
  EXPECT_EQ(asked, std::vector<int>{msgFileWriteLocked}) << "the failure is told";
  // Compared as std::string so a failure prints readable paths.
  EXPECT_EQ(shell->Settings().packDir.toStdString(), home.path().toStdString());
  QTemporaryDir other;
  // The second pack goes to a writable temporary folder; only this success moves packDir there.
  dialogs.save = QDir(other.path()).filePath("c.qpi");
  Frame().Pack();
  ASSERT_TRUE(QFileInfo::exists(dialogs.save));
  EXPECT_EQ(shell->Settings().packDir.toStdString(), other.path().toStdString());
}

} // namespace

namespace {

// Inserting a file the library does not know yet keeps the tree as it was (folders open stay
// open) and shows the new item selected, focused and in view; renaming and sorting keep the
// keyboard focus in the tree; sorting by name goes by the text shown (a file's library title).
TEST_F(ConDocsTest, EditsKeepTheTreeAndShowWhatTheyBring) {
  // The focus checks below need the window active, so it is activated and waited for first.
  QApplication::setActiveWindow(&Window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  TConDocument& d = NewContainer();
  QAbstractItemModelTester tester(&Frame().Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  TItem* open = d.InsertFolder(nullptr, "Open");
  TItem* inner = d.InsertFolder(nullptr, "Inner");
  // Inner was inserted after Open, so one move up puts it first.
  d.MoveUp(*inner);  // above Open
  // middle.txt gives Open a child, so the folder can be expanded.
  d.InsertFiles(open, {"/nowhere/middle.txt"}, true);
  Frame().Tree().expand(Frame().Model().IndexOf(open));
  const QString zeta = QDir(home.path()).filePath("zeta.qcu"), alpha = QDir(home.path()).filePath("alpha.qcu");
  // Each title is the opposite of its file name's order, zeta.qcu as "Aardvark" and alpha.qcu as
  // "Zebra", so sorting by the text shown and sorting by file name give different orders.
  for (const auto& [file, title] : {std::pair{zeta, "Aardvark"}, std::pair{alpha, "Zebra"}}) {
    TColFile col;
    col.Info().Title().SetEnglishText(title);
    col.SaveToFile(file);
  }
  Frame().Tree().setFocus();
  // With middle.txt current, InsertSibling puts the new files beside it inside Open.
  Focus(&open->Child(0));
  // dialogs.open is the list the test's open dialog returns, in this order.
  dialogs.open = {zeta, alpha};
  Frame().Run("InsertSibling");
  QCoreApplication::processEvents();  // the library learns of the new files
  QCoreApplication::processEvents();
  EXPECT_TRUE(Frame().Tree().isExpanded(Frame().Model().IndexOf(open))) << "the open folder stays open";
  const TItemList selected = Frame().SelectedItems();
  ASSERT_EQ(selected.size(), 2u);
  // Both new files are selected, and the last one inserted, alpha.qcu, is the focused item.
  EXPECT_EQ(selected[1]->FileName(), alpha);
  EXPECT_EQ(Frame().FocusedItem(), selected[1]);
  EXPECT_TRUE(Frame().Tree().hasFocus());
  // It is shown by its library title, not its file name.
  EXPECT_EQ(Frame().Model().IndexOf(selected[1]).data().toString(), "Zebra");

  Frame().Run("SortByName");
  QStringList order;
  for (int i = 0; i < open->ChildCount(); ++i) order << Frame().Model().IndexOf(&open->Child(i)).data().toString();
  EXPECT_EQ(order, (QStringList{"Aardvark", "middle.txt", "Zebra"})) << "by the titles shown, not the empty names";
  EXPECT_TRUE(Frame().Tree().hasFocus());
  EXPECT_TRUE(Frame().Tree().isExpanded(Frame().Model().IndexOf(open)));

  Focus(inner);
  // EditEdit starts the in-place editor on Inner, whose line edit takes the focus.
  Frame().Run("EditEdit");
  ASSERT_TRUE(Frame().Tree().Editing());
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr) << (editor ? editor->metaObject()->className() : "no focus");
  // The typed text replaces the old name, as the check of the name below shows.
  QTest::keyClicks(editor, "Renamed");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the editor's text goes in from the event loop
  EXPECT_EQ(inner->Name().DisplayText(), "Renamed");
  EXPECT_TRUE(Frame().Tree().hasFocus()) << "the focus comes back to the tree";
  EXPECT_TRUE(Frame().Tree().isExpanded(Frame().Model().IndexOf(open)));
}

// Sorting moves items: the selection and the focus stay on the items they were on.
TEST_F(ConDocsTest, SortingKeepsTheSelectionOnItsItems) {
  TConDocument& d = NewContainer();
  TItem* folder = d.InsertFolder(nullptr, "Folder");
  // The files go in as c, b, a, so a sort by name reverses them.
  d.InsertFiles(folder, {"/nowhere/c.txt", "/nowhere/b.txt", "/nowhere/a.txt"}, true);
  Frame().Tree().expand(Frame().Model().IndexOf(folder));
  // c is child 0 before the sort; the pointer stays on the same item after it moves, which is what
  // the checks below compare.
  TItem* c = &folder->Child(0);
  Focus(c);
  ASSERT_EQ(Frame().SelectedItems(), TItemList{c});
  const auto names = [&] {
    QStringList shown;
    // Only the last path part is compared, for example "c.txt".
    for (int i = 0; i < folder->ChildCount(); ++i) shown << folder->Child(i).FileName().section(u'/', -1);
    return shown.join(u',').toStdString();
  };
  Frame().Run("SortByName");
  // Asserted, since the focus and selection checks mean nothing if the order did not change.
  ASSERT_EQ(names(), "a.txt,b.txt,c.txt");
  EXPECT_EQ(Frame().FocusedItem(), c);
  EXPECT_EQ(Frame().SelectedItems(), TItemList{c});
  // EditUndo reverses the whole sort in one step.
  Frame().Run("EditUndo");
  EXPECT_EQ(names(), "c.txt,b.txt,a.txt");
}

// A text file chosen as the list from a container brings the settings panel's List page.
TEST_F(ConDocsTest, ChoosingAListFromAContainerShowsTheListPage) {
  const QString list = QDir(home.path()).filePath("roots.txt");
  WriteFile(list, "ash\noak\n");
  TConDocument& d = NewContainer();
  TItemList items = d.InsertFiles(nullptr, {list}, false);
  ASSERT_EQ(items.size(), 1u);
  // The settings panel starts on page 0, so a switch to page 1 can be seen.
  ASSERT_EQ(Window().SetPanel().Page(), 0);
  Frame().Activate(*items.front());
  // Activating the text file makes it the list file and turns the panel to its List page.
  EXPECT_EQ(shell->AppIniFile().ListFile(), list);
  EXPECT_EQ(Window().SetPanel().Page(), 1);
}

} // namespace
