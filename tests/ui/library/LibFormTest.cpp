// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramState.h"
#include "ui/WindowFixture.h"
#include "documents/ColFiles.h"
#include "documents/ConFiles.h"
#include "engine/Generator.h"
#include "formats/Info.h"
#include "model/DicFiles.h"
#include "shell/ColDocument.h"
#include "shell/Library.h"
#include "shell/Settings.h"
#include "ui/base/DocFrame.h"
#include "ui/base/Panels.h"
#include "ui/library/DescDialog.h"
#include "ui/library/InfoPane.h"
#include "ui/library/LibForm.h"
#include "ui/library/LibModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Files of every kind the library keeps, written into a folder.
struct TLibFiles {
  // Writes one small file of a given kind into the folder and returns its full path.
  explicit TLibFiles(const QString& folder) : dir(folder) {}

  // Each builder saves a fresh file with only the title, and here an optional author, set.
  QString Collection(const char* name, const char* title, const char* author = "") const {
    TColFile col;
    col.Info().Title().SetEnglishText(QString::fromUtf8(title));
    col.Info().SetAuthor(QString::fromUtf8(author));
    col.SaveToFile(Path(name));
    return Path(name);
  }
  QString Dictionary(const char* name, const char* title) const {
    TDicFile dic;
    dic.Info().Title().SetEnglishText(QString::fromUtf8(title));
    dic.SaveToFile(Path(name));
    return Path(name);
  }
  QString Container(const char* name, const char* title) const {
    TConFile con;
    con.Info().Title().SetEnglishText(QString::fromUtf8(title));
    con.SaveToFile(Path(name));
    return Path(name);
  }
  QString Text(const char* name) const {
    // A two-line text list. The library is shown it but does not list it.
    WriteFile(Path(name), "ash\nelm\n");
    return Path(name);
  }
  QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

  QDir dir;
};

// The titles of the rows under one group row, in the model's current order.
QStringList Titles(const TLibModel& model, int group) {
  QStringList titles;
  const QModelIndex parent = model.index(group, 0);
  for (int row = 0; row < model.rowCount(parent); ++row) titles << model.index(row, 0, parent).data().toString();
  return titles;
}

// The library and its model without any window. The program state uses the temporary home and
// answers No to every message.
class LibModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    state.UseHome(home.path());
    state.AnswerMessages([](const TMsgData&, const QString&) { return TMsgAnswer::No; });
  }

  QTemporaryDir home;
  TProgramState state;
  // Members are built in declaration order, so home exists before files reads home.path().
  TLibFiles files{home.path()};
  TLibrary library;
};

TEST_F(LibModelTest, GroupsFollowEveryNotificationOfTheLibrary) {
  TLibModel model(library);
  // With Fatal reporting, the tester checks every signal the model sends against what the model
  // then answers, and aborts on any mismatch.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const QString beta = files.Collection("beta.qcu", "Beta");
  library.ShowFile(beta);
  library.ShowFile(files.Collection("alpha.qcu", "alpha"));
  library.ShowFile(files.Dictionary("elves.qdx", "Elves"));
  library.ShowFile(files.Container("all.qpc", "All"));
  library.ShowFile(files.Text("roots.txt"));
  EXPECT_EQ(Titles(model, TLibModel::grContainers), QStringList{"All"});
  EXPECT_EQ(Titles(model, TLibModel::grDictionaries), QStringList{"Elves"});
  // Titles sort regardless of case, which puts alpha before Beta.
  EXPECT_EQ(Titles(model, TLibModel::grCollections), (QStringList{"alpha", "Beta"})) << "a text list is not listed";
  // A group row shows the group's own name.
  EXPECT_EQ(model.index(TLibModel::grCollections, 0).data().toString(), "Collections");

  library.HideFile(beta);
  EXPECT_EQ(Titles(model, TLibModel::grCollections), QStringList{"alpha"});
  library.ShowFile(beta);
  EXPECT_EQ(Titles(model, TLibModel::grCollections), (QStringList{"alpha", "Beta"}));

  // A re-read title moves the row to its sorted place.
  TColFile renamed;
  renamed.Info().Title().SetEnglishText("Aaron");
  // The wait gives the rewritten file a later modification time.
  QTest::qWait(20);  // a later modification time
  renamed.SaveToFile(beta);
  TLibItem* entry = library.FindEntry(beta);
  // A zero stamp makes RefreshEntry treat the entry as changed and read the title again.
  entry->ContentStamp = 0;
  library.RefreshEntry(*entry);
  // Aaron now sorts before alpha.
  EXPECT_EQ(Titles(model, TLibModel::grCollections), (QStringList{"Aaron", "alpha"}));

  library.DeleteEntry(entry);
  EXPECT_EQ(Titles(model, TLibModel::grCollections), QStringList{"alpha"});
}

TEST_F(LibModelTest, AnUpdateBracketRebuildsOnceWithWhatChangedInside) {
  library.ShowFile(files.Collection("a.qcu", "A"));
  const QString b = files.Collection("b.qcu", "B");
  library.ShowFile(b);
  // The model is built after two entries exist, so it starts with A and B.
  TLibModel model(library);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  int resets = 0;
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
  // Brackets nest. The model rebuilds only when the outermost one ends, once, from the library as
  // it stands then.
  library.BeginUpdate(0);
  library.BeginUpdate(0);
  library.ShowFile(files.Collection("c.qcu", "C"));
  library.DeleteEntry(library.FindEntry(b));  // freed inside the bracket: no pointer may stay
  library.EndUpdate();
  EXPECT_EQ(resets, 0) << "nested brackets end once";
  library.EndUpdate();
  EXPECT_EQ(resets, 1);
  // The single rebuild holds C, which was added inside the bracket, and drops B, which was deleted
  // there.
  EXPECT_EQ(Titles(model, TLibModel::grCollections), (QStringList{"A", "C"}));
}

TEST_F(LibModelTest, SortingByEveryColumnKeepsTheGroupRows) {
  library.ShowFile(files.Collection("b.qcu", "b", "Zed"));
  library.ShowFile(files.Collection("a.qcu", "A", "amy"));
  library.ShowFile(files.Collection("c.qcu", "c", "Bob"));
  // Added: b, A, c; changed the other way round, so that the two orders differ.
  for (int i = 0; i < library.Count(); ++i) {
    // Added rises in insertion order b, A, c, while ContentStamp falls. Sorting by Added ascending
    // therefore gives b, A, c, and sorting by Changed ascending gives c, A, b.
    library.Item(i).Added = 46000 + i;
    library.Item(i).ContentStamp = 47000 - i;
  }
  TLibModel model(library);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct TCase {
    int column;
    Qt::SortOrder order;
    QStringList titles;
  };
  // Authors also sort regardless of case, so A's author comes before c's, which comes before b's.
  const TCase cases[] = {
      {TLibModel::colTitle, Qt::AscendingOrder, {"A", "b", "c"}},
      {TLibModel::colTitle, Qt::DescendingOrder, {"c", "b", "A"}},
      {TLibModel::colAuthor, Qt::AscendingOrder, {"A", "c", "b"}},
      {TLibModel::colAuthor, Qt::DescendingOrder, {"b", "c", "A"}},
      {TLibModel::colAdded, Qt::AscendingOrder, {"b", "A", "c"}},
      {TLibModel::colChanged, Qt::AscendingOrder, {"c", "A", "b"}},
      {TLibModel::colChanged, Qt::DescendingOrder, {"b", "A", "c"}},
  };
  for (const TCase& c : cases) {
    model.sort(c.column, c.order);
    EXPECT_EQ(Titles(model, TLibModel::grCollections), c.titles) << c.column << " " << c.order;
    // Sorting reorders only the entries inside a group. Group row 0 stays Containers in every
    // case.
    EXPECT_EQ(model.index(0, 0).data().toString(), "Containers");
  }
}

// ---- The pane in the window

class LibFormTest : public WindowTest {
protected:
  TLibForm& Pane() { return Window().LibraryPane(); }
  // Focuses an entry's row as a click would.
  void Focus(const QString& file) {
    // Finds the entry's index and makes it current, as a click would. A failed ASSERT here returns
    // only from this helper.
    TLibItem* item = shell->Library().FindEntry(file);
    ASSERT_NE(item, nullptr);
    const QModelIndex index = Pane().Model().IndexOf(item);
    ASSERT_TRUE(index.isValid());
    Pane().List().setCurrentIndex(index);
  }
  // Commands are run and queried through the pane's context by name.
  bool Enabled(const char* command) { return Pane().Context().Enabled(command); }
  void Trigger(const char* command) { Pane().Context().Run(command); }

  TLibFiles files{home.path()};
};

TEST_F(LibFormTest, CommandsNeedAFocusedEntryAndTheRightKind) {
  const QString names = files.Collection("names.qcu", "Names");
  const QString elves = files.Dictionary("elves.qdx", "Elves");
  shell->Library().ShowFile(names);
  shell->Library().ShowFile(elves);
  Window();
  struct TState {
    const char* what;
    std::function<void()> focus;
    bool entry, assign;
  };
  // Entry commands need a focused entry rather than a group row. LibAssign also needs a dictionary
  // that is not already the master. Register and Update are enabled in every state.
  const TState states[] = {
      {"nothing focused", [&] { Pane().List().setCurrentIndex({}); }, false, false},
      {"a group row", [&] { Pane().List().setCurrentIndex(Pane().Model().index(TLibModel::grCollections, 0)); }, false, false},
      {"a collection", [&] { Focus(names); }, true, false},
      {"a dictionary", [&] { Focus(elves); }, true, true},
      {"the master dictionary", [&] { shell->AssignMasterDictionary(elves); Focus(elves); }, true, false},
  };
  for (const TState& s : states) {
    s.focus();
    for (const char* command : {"LibOpen", "LibHide", "LibDescription", "LibLocate", "LibRecycle"})
      EXPECT_EQ(Enabled(command), s.entry) << s.what << ": " << command;
    EXPECT_EQ(Enabled("LibAssign"), s.assign) << s.what;
    EXPECT_TRUE(Enabled("LibRegister")) << s.what;
    EXPECT_TRUE(Enabled("LibUpdate")) << s.what;
  }
}

TEST_F(LibFormTest, ActivatingMakesADictionaryMasterAndOpensTheRest) {
  const QString names = files.Collection("names.qcu", "Names");
  const QString elves = files.Dictionary("elves.qdx", "Elves");
  shell->Library().ShowFile(names);
  shell->Library().ShowFile(elves);
  Focus(elves);
  // Activating a dictionary makes it the generator's master, and the master's row is shown
  // underlined.
  Pane().Activate();
  EXPECT_EQ(shell->Generator().DicFile(), elves);
  EXPECT_TRUE(Pane().Model().IndexOf(shell->Library().FindEntry(elves)).data(Qt::FontRole).value<QFont>().underline());
  EXPECT_FALSE(Pane().Model().IndexOf(shell->Library().FindEntry(names)).data(Qt::FontRole).value<QFont>().underline());
  EXPECT_FALSE(Enabled("LibAssign")) << "it is the master dictionary now";
  Focus(names);
  // Activating a collection opens it as the one document in the window.
  Pane().Activate();
  ASSERT_EQ(Window().Documents().Count(), 1);
  EXPECT_EQ(Window().Documents().Active()->FileName(), names);
  // The Recent LibFile list puts the most recent activation first.
  EXPECT_EQ(shell->Recent().Values("LibFile"), (QStringList{names, elves}));
}

TEST_F(LibFormTest, RemovedEntriesComeBackWithTheirFirstDate) {
  const QString names = files.Collection("names.qcu", "Names");
  shell->Library().ShowFile(names);
  // The date the entry was first added, for comparison after it comes back.
  const TDateTime added = shell->Library().FindEntry(names)->Added;
  Focus(names);
  Trigger("LibHide");
  EXPECT_TRUE(QFileInfo::exists(names));
  EXPECT_FALSE(Pane().Model().IndexOf(shell->Library().FindEntry(names)).isValid());
  // Hiding the only collection leaves its group empty, and the group row is hidden.
  EXPECT_TRUE(Pane().List().isRowHidden(TLibModel::grCollections, {})) << "an empty group is not shown";
  dialogs.open = {names};
  Trigger("LibRegister");
  EXPECT_EQ(dialogs.opened, 1);
  const QModelIndex back = Pane().Model().IndexOf(shell->Library().FindEntry(names));
  ASSERT_TRUE(back.isValid());
  EXPECT_EQ(Pane().List().currentIndex(), back) << "the new row is focused";
  EXPECT_FALSE(Pane().List().isRowHidden(TLibModel::grCollections, {}));
  // The re-registered entry keeps its first Added date, not the time it was registered again.
  EXPECT_EQ(shell->Library().FindEntry(names)->Added, added);
}

TEST_F(LibFormTest, AnEntryComingInBringsTheLibraryForward) {
  NewCollection();
  // A new collection document puts another tab in front.
  ASSERT_NE(Window().Tabs().currentIndex(), 0);
  const QString names = files.Collection("names.qcu", "Names");
  shell->Library().ShowFile(names);
  // Tab 0 is the library, and showing a file brings it forward with that entry focused.
  EXPECT_EQ(Window().Tabs().currentIndex(), 0);
  EXPECT_EQ(Pane().FocusedItem(), shell->Library().FindEntry(names));
}

// Saving a document the library lists updates its row and leaves the document in front, with
// its caption, its Document menu and the keyboard; describing it and closing the description
// does too.
TEST_F(LibFormTest, SavingOrDescribingAListedDocumentKeepsItInFront) {
  const QString names = files.Collection("names.qcu", "Names");
  shell->Library().ShowFile(names);
  Window().OpenFiles({names});
  QApplication::setActiveWindow(&Window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  // Valid only because the active document is the collection just opened.
  auto& d = static_cast<TColDocument&>(*Window().Documents().Active());
  TDocFrame* frame = Window().FrameOf(&d);
  // The frame gets the keyboard focus, so inFront can check that the focus stays inside it.
  frame->setFocus();
  const auto inFront = [&](const char* after) {
    EXPECT_EQ(Window().Tabs().currentIndex(), 1) << after;
    EXPECT_EQ(Window().Documents().Active(), &d) << after;
    EXPECT_EQ(Window().windowTitle().toStdString(), "Glossmith - [Names]") << after;
    EXPECT_TRUE(Window().Menus().DocumentMenu(ftCollection)->menuAction()->isVisible()) << after;
    // The window's focus (the platform here gives a window no focus back after a dialog).
    EXPECT_TRUE(frame->isAncestorOf(Window().focusWidget())) << after;
  };
  inFront("opened");
  TLibItem& entry = *shell->Library().FindEntry(names);
  // An edit that makes FileSave actually write the file.
  d.AddTexts({"Ann"});
  // The file counts as changed whatever the clock's resolution.
  entry.ContentStamp = 0;
  Window().Commands()["FileSave"]->trigger();
  ASSERT_FALSE(d.Modified());
  EXPECT_NE(entry.ContentStamp, 0) << "the entry was read again";
  inFront("saved");
  entry.ContentStamp = 0;
  // Escape closes the description dialog as soon as it opens.
  WhenDialogOpens([](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  Window().Commands()["FileDescription"]->trigger();
  inFront("described");
}

// A dictionary made the master from the library shows its parameters: the settings panel
// leaves its List page.
TEST_F(LibFormTest, MakingADictionaryTheMasterShowsItsParameters) {
  const QString elves = files.Dictionary("elves.qdx", "Elves");
  shell->Library().ShowFile(elves);
  // Page 1 is the List page; the master's parameters are on page 0.
  Window().Commands()["SetPanelPageList"]->trigger();
  ASSERT_EQ(Window().SetPanel().Page(), 1);
  Focus(elves);
  Trigger("LibAssign");
  ASSERT_EQ(shell->Generator().DicFile().toStdString(), elves.toStdString());
  // The page changes later rather than during the trigger, so the test polls for up to 1000 ms.
  EXPECT_TRUE(QTest::qWaitFor([&] { return Window().SetPanel().Page() == 0; }, 1000));
  EXPECT_EQ(shell->Settings().setPanelPage, 0);
  // Assigned again (a run does so), the page stays where the user put it.
  Window().Commands()["SetPanelPageList"]->trigger();
  // A repeated assignment of the same master does not move the page again.
  shell->AssignMasterDictionary(elves);
  QTest::qWait(50);
  EXPECT_EQ(Window().SetPanel().Page(), 1);
}

TEST_F(LibFormTest, RemovingFromDiscAsksFirstAndSaysWhenItFails) {
  QTemporaryDir data;
  // Points the freedesktop trash at a temporary folder for this test. It is unset again at the
  // end.
  qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
  const QString elves = files.Dictionary("elves.qdx", "Elves");
  shell->Library().ShowFile(elves);
  shell->AssignMasterDictionary(elves);
  Focus(elves);
  Trigger("LibRecycle");
  EXPECT_EQ(asked, std::vector<int>{msgTrashFile});
  // The default answer, No, leaves the file, its entry and the master in place.
  EXPECT_TRUE(QFileInfo::exists(elves)) << "answered No";

  // The file vanishes while the question is open: moving it fails and says so.
  answer = [&](int id) {
    // Renaming the file while the question is open makes the later move to the trash fail.
    if (id == msgTrashFile) QFile::rename(elves, elves + ".away");
    return TMsgAnswer::Yes;
  };
  asked.clear();
  Trigger("LibRecycle");
  EXPECT_EQ(asked, (std::vector<int>{msgTrashFile, msgTrashFailed}));
  // After the failure, the entry and the master assignment both remain.
  EXPECT_NE(shell->Library().FindEntry(elves), nullptr);
  EXPECT_EQ(shell->Generator().DicFile(), elves);

  QFile::rename(elves + ".away", elves);
  answer = [](int) { return TMsgAnswer::Yes; };
  Trigger("LibRecycle");
  // Yes on an existing file removes the file, its entry and the master assignment.
  EXPECT_FALSE(QFileInfo::exists(elves));
  EXPECT_EQ(shell->Library().FindEntry(elves), nullptr);
  EXPECT_TRUE(shell->Generator().DicFile().isEmpty()) << "the master dictionary went with its file";
  qunsetenv("XDG_DATA_HOME");
}

TEST_F(LibFormTest, TheLayoutAndTheGroupsComeBack) {
  shell->Library().ShowFile(files.Collection("names.qcu", "Names"));
  shell->Library().ShowFile(files.Container("all.qpc", "All"));
  QTreeView& list = Pane().List();
  // A collapsed group and a sort by author are the layout that Restart must bring back.
  list.collapse(Pane().Model().index(TLibModel::grContainers, 0));
  list.sortByColumn(TLibModel::colAuthor, Qt::DescendingOrder);
  Restart();
  QTreeView& again = Pane().List();
  EXPECT_FALSE(again.isExpanded(Pane().Model().index(TLibModel::grContainers, 0)));
  EXPECT_TRUE(again.isExpanded(Pane().Model().index(TLibModel::grCollections, 0)));
  EXPECT_EQ(again.header()->sortIndicatorSection(), TLibModel::colAuthor);
  EXPECT_EQ(again.header()->sortIndicatorOrder(), Qt::DescendingOrder);
  // The dictionaries group is hidden again because it is still empty.
  EXPECT_TRUE(again.isRowHidden(TLibModel::grDictionaries, {}));
}

// ---- The description dialog

TEST(DescDialog, ShowsTheHeaderAndLinksOnlySafeAddresses) {
  struct TCase {
    const char* title;
    const char* author;
    const char* url;
    QString shownTitle, shownAuthor, link;
  };
  // An empty title falls back to the file's base name, and an empty author shows Unknown. The
  // second and third cases expect no link.
  const TCase cases[] = {
      {"Elven Names", "Ann", "https://example.org/ann", "Elven Names", "Ann", "https://example.org/ann"},
      {"", "Ann", "javascript:alert(1)", "elves", "Ann", ""},
      {"Elves", "", "https://example.org", "Elves", "Unknown", ""},
  };
  for (const TCase& c : cases) {
    TInfo header;
    header.Title().SetEnglishText(QString::fromUtf8(c.title));
    header.SetAuthor(QString::fromUtf8(c.author));
    header.SetURL(QString::fromUtf8(c.url));
    // The hint's CRLF line break is shown as a single LF.
    header.Hint().SetEnglishText("Names\r\nof the woods");
    // The header is given directly, so the path only names the dialog and need not exist.
    TDescDialog dialog(nullptr, "/nowhere/elves.qdx", header, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Description: elves.qdx");
    EXPECT_EQ(dialog.Pane().TitleText(), c.shownTitle);
    EXPECT_EQ(dialog.Pane().AuthorText(), c.shownAuthor);
    EXPECT_EQ(dialog.Pane().Link(), c.link);
    EXPECT_EQ(dialog.Pane().HintText(), "Names\nof the woods");
  }
}

TEST(DescDialog, AnUnreadableFileIsDescribedByItsName) {
  QTemporaryDir dir;
  const QString file = dir.filePath("broken.qcu");
  // Bytes that do not form a readable header, so the dialog must fall back on the file's name.
  WriteFile(file, "QCU\x01 not a header");
  TProgramState state;
  state.AnswerMessages([](const TMsgData&, const QString&) { return TMsgAnswer::No; });
  // Without a header, the dialog reads the file itself. Messages raised while reading are answered
  // No.
  TDescDialog dialog(nullptr, file, nullptr);
  EXPECT_EQ(dialog.Pane().TitleText(), "broken");
  EXPECT_EQ(dialog.Pane().AuthorText(), "Unknown");
}

} // namespace
