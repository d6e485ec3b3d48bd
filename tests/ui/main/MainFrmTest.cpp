// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/base/Panels.h"
#include "ui/collection/ColFrame.h"
#include "ui/collection/ColModel.h"
#include "ui/controls/FileDialogs.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParamModel.h"
#include "ui/generator/SetPanel.h"
#include "ui/library/LibForm.h"
#include "ui/main/MainFrm.h"

#include "FileSupport.h"
#include "ProgramState.h"
#include "ui/WindowFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace gs;

namespace {

using MainFrmTest = WindowTest;

// The menu bar's menus named by their captions.
QMenu* MenuOf(QMainWindow& window, const QString& caption) {
  for (QAction* action : window.menuBar()->actions())
    if (action->menu() && action->text() == caption) return action->menu();
  return nullptr;
}

// Alt+E opens the Edit menu with the enabling of what has the focus (the settings panel's Count
// row), as a click on it does, not that of the document behind it: what is enabled is what the
// command does there.
TEST_F(MainFrmTest, TheEditMenuOpenedByItsKeyServesTheFocus) {
  // Everything from here to the wait prepares one state: the window is active, and the focus and
  // the current row sit in the settings list.
  TMainForm& w = Window();
  // Alt+E only opens the menu bar of the active window, so the test fails here early rather than
  // sending the key to an inactive one.
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // A collection with one line, selected below, gives the document behind the focus edit commands
  // of its own, so the enabling the menu shows can differ depending on which of the two it serves.
  TColDocument& d = NewCollection();
  d.AddTexts({"line"});
  auto* frame = static_cast<TColDoc*>(w.FrameOf(&d));
  frame->List().setCurrentIndex(frame->Model().index(0, 0));
  frame->List().selectAll();
  TParamList& params = w.Settings().Params();
  params.setFocus();
  // The current row is set to the last row of the list; the assertion below checks that this is
  // the Count row.
  params.setCurrentIndex(params.model()->index(params.model()->rowCount() - 1, 0));
  ASSERT_TRUE(w.Settings().ParamModel().IsCountRow(params.currentIndex().row()));
  // The snapshot is taken after an explicit update while the list has the focus, and it is the
  // reference the menu opened by its key must reproduce.
  w.UpdateActions();
  QMenu* edit = MenuOf(w, "&Edit");
  ASSERT_NE(edit, nullptr);
  // Keyed by object name, so the second pass compares action by action; separators are skipped in
  // both passes.
  std::map<QString, bool> expected;
  for (QAction* action : edit->actions())
    if (!action->isSeparator()) expected[action->objectName()] = action->isEnabled();
  // If either guard failed, the snapshot would not be the Count row's, and the comparison below
  // would prove nothing.
  ASSERT_FALSE(expected["EditEditWindow"]) << "the Count has no dialog";
  ASSERT_TRUE(expected["EditDelete"]) << "the Count goes back to its default";

  // The key is sent to the focused list, as a user's key would be. The popup opens through the
  // event loop, so its visibility is polled for up to two seconds.
  QTest::keyClick(&params, Qt::Key_E, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }, 2000));
  // Any update of the enabling that runs when the menu opens must finish before the states are
  // read.
  QApplication::processEvents();
  for (QAction* action : edit->actions()) {
    if (!action->isSeparator()) {
      EXPECT_EQ(action->isEnabled(), expected[action->objectName()]) << action->objectName().toStdString();
    }
  }
  // The first Escape closes the popup and the second goes to the menu bar itself. Only then is the
  // menu polled until it is hidden.
  QTest::keyClick(edit, Qt::Key_Escape);
  QTest::keyClick(w.menuBar(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !edit->isVisible(); }, 2000));
}

// The caption and the library pane follow the number of documents, both on opening and on closing.
TEST_F(MainFrmTest, WithoutDocumentsTheCaptionIsBareAndTheLibraryShows) {
  TMainForm& w = Window();
  EXPECT_EQ(w.windowTitle(), "Glossmith");
  EXPECT_TRUE(w.LibraryPane().isVisible());
  NewCollection();
  EXPECT_EQ(w.windowTitle(), "Glossmith - [Collection1]");
  EXPECT_FALSE(w.LibraryPane().isVisible());
  // One tab stays even without documents (the count falls back to 1 below), so one document makes
  // two.
  EXPECT_EQ(w.Tabs().count(), 2);
  // The document is closed through the command, the same path a menu item or key takes.
  w.Commands()["FileClose"]->trigger();
  EXPECT_EQ(w.windowTitle(), "Glossmith");
  EXPECT_TRUE(w.LibraryPane().isVisible());
  EXPECT_EQ(w.Tabs().count(), 1);
}

TEST_F(MainFrmTest, APanelKeepsItsExtentWhenItChangesSide) {
  TMainForm& w = Window();
  // The width is applied through the layout, so events are processed before it is checked.
  w.resizeDocks({&w.SetPanel()}, {300}, Qt::Horizontal);
  QApplication::processEvents();
  ASSERT_EQ(w.SetPanel().width(), 300);
  // Moving the panel to the top must carry the 300 pixels over from width to height. The align
  // commands act as an exclusive group: the checked mark moves from Left to Top.
  w.Commands()["SetPanelAlignTop"]->trigger();
  QApplication::processEvents();
  EXPECT_EQ(w.dockWidgetArea(&w.SetPanel()), Qt::TopDockWidgetArea);
  EXPECT_EQ(w.SetPanel().height(), 300);
  EXPECT_TRUE(w.Commands()["SetPanelAlignTop"]->isChecked());
  EXPECT_FALSE(w.Commands()["SetPanelAlignLeft"]->isChecked());
}

TEST_F(MainFrmTest, ShortcutsWorkWithTheMenuHidden) {
  TMainForm& w = Window();
  w.activateWindow();
  // F10 toggles the menu bar; Ctrl+O must still open the file dialog, which the counter shows by
  // rising to one.
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_FALSE(w.menuBar()->isVisible());
  QTest::keyClick(&w, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(dialogs.opened, 1);
  QTest::keyClick(&w, Qt::Key_F10);
  EXPECT_TRUE(w.menuBar()->isVisible());
}

TEST_F(MainFrmTest, NextTabWrapsFromTheLastToTheFirst) {
  TMainForm& w = Window();
  TColDocument& first = NewCollection();
  NewCollection();
  // The document created last becomes active.
  TColDocument& third = NewCollection();
  EXPECT_EQ(w.Documents().Active(), &third);
  // Ctrl+Tab from the last document wraps to the first. Its tab is at index 1 because index 0 is
  // the tab that stays without documents.
  QTest::keyClick(&w, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(w.Documents().Active(), &first);
  EXPECT_EQ(w.Tabs().currentIndex(), 1);
}

TEST_F(MainFrmTest, EditCommandsGoToTheFocusedDocument) {
  TMainForm& w = Window();
  TColDocument& d = NewCollection();
  // Adding texts marks the document modified, which the asterisk in the caption shows.
  d.AddTexts({"a", "b"});
  w.FrameOf(&d)->setFocus();
  w.UpdateActions();
  EXPECT_TRUE(w.Commands()["EditUndo"]->isEnabled());
  EXPECT_EQ(w.windowTitle(), "Glossmith - [Collection1*]");
  // Ctrl+Z is sent to the window but reaches the focused frame. One undo empties the collection,
  // so both texts were added as one step. Undoing back to the unchanged state also clears the
  // modified flag.
  QTest::keyClick(&w, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(d.Collection().Count(), 0);
  EXPECT_FALSE(d.Modified());
  w.UpdateActions();
  EXPECT_FALSE(w.Commands()["EditUndo"]->isEnabled());
  EXPECT_TRUE(w.Commands()["EditRedo"]->isEnabled());
}

TEST_F(MainFrmTest, HidingAGroupOfButtonsHidesItsSeparator) {
  TMainForm& w = Window();
  const QList<QAction*> actions = w.ToolBar().actions();
  QAction* undo = w.Commands()["EditUndo"];
  QAction* redo = w.Commands()["EditRedo"];
  // ButtonOf gives the toolbar action that stands for a command. The separator right after Redo's
  // button closes the Undo/Redo group.
  const int at = int(actions.indexOf(w.Menus().ButtonOf(redo)));
  ASSERT_TRUE(actions[at + 1]->isSeparator());
  QAction* separator = actions[at + 1];
  EXPECT_TRUE(separator->isVisible());
  // Edit and Edit in Window are hidden at first, and so is their separator.
  const int edit = int(actions.indexOf(w.Menus().ButtonOf(w.Commands()["EditEditWindow"])));
  // indexOf returns -1 when the button is missing, so requiring more than 0 also proves it was
  // found.
  ASSERT_GT(edit, 0);
  EXPECT_FALSE(w.Menus().ButtonShown(w.Commands()["EditEditWindow"]));
  EXPECT_FALSE(actions[edit + 1]->isVisible());
  // Hiding one button of the group keeps the separator; it disappears only when every button of
  // the group is hidden, and it comes back with any one of them.
  w.Menus().ShowButton(undo, false);
  EXPECT_TRUE(separator->isVisible());
  w.Menus().ShowButton(redo, false);
  EXPECT_FALSE(separator->isVisible());
  EXPECT_TRUE(undo->isVisible()) << "the command stays in the menus";
  w.Menus().ShowButton(undo, true);
  EXPECT_TRUE(separator->isVisible());
}

TEST_F(MainFrmTest, UnsavedDocumentsAndThePlacementComeBack) {
  TMainForm& w = Window();
  TColDocument& d = NewCollection();
  d.AddTexts({"kept line"});
  // The panel side and the hidden Undo button are placement state. Both are checked again after
  // the restart, together with the unsaved text.
  w.AlignPanel(w.GenPanel(), 3);
  w.Menus().ShowButton(w.Commands()["EditUndo"], false);
  Restart();
  EXPECT_TRUE(asked.empty()) << "with StoreDocs nothing is asked";
  EXPECT_TRUE(QFileInfo::exists(QDir(home.path()).filePath("Docs.db")));
  TMainForm& again = Window();
  // The restored document keeps its modified flag, so it is still treated as unsaved.
  ASSERT_EQ(again.Documents().Count(), 1);
  auto& restored = static_cast<TColDocument&>(again.Documents().Item(0));
  EXPECT_TRUE(restored.Modified());
  ASSERT_EQ(restored.Collection().Count(), 1);
  EXPECT_EQ(restored.Collection().Line(0).Text(), "kept line");
  QApplication::setActiveWindow(&again);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
  // The restored frame must contain the widget holding the focus, so the activation wait comes
  // first.
  EXPECT_TRUE(again.FrameOf(&restored)->isAncestorOf(QApplication::focusWidget())) << "the restored document has the keyboard";
  EXPECT_EQ(again.dockWidgetArea(&again.GenPanel()), Qt::BottomDockWidgetArea);
  EXPECT_FALSE(again.Menus().ButtonShown(again.Commands()["EditUndo"]));
  EXPECT_TRUE(again.Menus().ButtonShown(again.Commands()["EditRedo"]));
}

TEST_F(MainFrmTest, ADocsStoreThatCannotBeWrittenAsksInstead) {
  TMainForm& w = Window();
  NewCollection().AddTexts({"x"});
  // The program folder's Docs.db is a folder: the store cannot be written.
  ASSERT_TRUE(QDir(home.path()).mkpath("Docs.db/blocked"));
  EXPECT_TRUE(w.close()) << "the answer No lets the window close";
  // Exactly one question is recorded.
  EXPECT_EQ(asked, std::vector<int>{509}) << "but only after asking";
}

TEST_F(MainFrmTest, APlacementOffEveryScreenIsBroughtBack) {
  // The position and width are written before the window is constructed directly, so its
  // constructor reads them.
  shell->AppIniFile().WriteInteger(u"MainForm", u"Left", 90000);
  shell->AppIniFile().WriteInteger(u"MainForm", u"Top", 90000);
  shell->AppIniFile().WriteInteger(u"MainForm", u"Width", 50000);
  window = std::make_unique<TMainForm>(*shell);
  TMainForm& w = *window;
  w.show();
  QRect screens;
  // The union of every screen's available area; the window must overlap it and be no wider than
  // it.
  for (const QScreen* s : QGuiApplication::screens()) screens |= s->availableGeometry();
  EXPECT_TRUE(screens.intersects(w.frameGeometry()));
  EXPECT_LE(w.width(), screens.width());
}

TEST_F(MainFrmTest, AFileHandedOverDuringADialogOpensAfterIt) {
  TMainForm& w = Window();
  const QString file = QDir(home.path()).filePath("handed.qcu");
  {
    TColDocument d;
    d.AddTexts({"from a second start"});
    d.SaveToFile(file);
  }
  QDialog modal(&w);
  modal.setModal(true);
  modal.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &modal);
  // While a modal dialog is showing, the handed-over file is held back, and no document opens.
  w.ReceiveFiles({file});
  EXPECT_EQ(w.Documents().Count(), 0);
  modal.close();
  // After the dialog closes, opening happens through the event loop, so the count is polled for up
  // to five seconds.
  ASSERT_TRUE(QTest::qWaitFor([&w] { return w.Documents().Count() == 1; }, 5000));
  EXPECT_EQ(w.Documents().Item(0).FileName(), file);
}

TEST_F(MainFrmTest, ALanguageSwitchTranslatesTheOpenWindow) {
  TMainForm& w = Window();
  NewCollection();
  const QString dir = shell->Folders().languagesDir;
  QDir().mkpath(dir);
  const QString file = QDir(dir).filePath("Test.ini");
  // Captions, Hints and Strings are keyed by number; Hints supply status tips, and Strings supply
  // texts such as the library's empty text.
  WriteFile(file, "[General]\r\nTitle=Testish\r\n[Captions]\r\n1000=&Fichier\r\n1004=&Ouvrir...\r\n3130=Ligne\r\n"
                  "[Hints]\r\n1004=Ouvrir un document\r\n[Strings]\r\n0009=Aucun document\r\n");
  shell->SwitchLanguage(file);
  EXPECT_EQ(w.menuBar()->actions().front()->text(), "&Fichier");
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Ouvrir...");
  EXPECT_EQ(w.Commands()["FileOpen"]->statusTip(), "Ouvrir un document");
  EXPECT_EQ(w.Commands()["FileSave"]->text(), "&Save") << "a missing entry keeps its text";
  auto* frame = static_cast<TColDoc*>(w.FrameOf(w.Documents().Active()));
  // The open frame's column header is retranslated as well, not only the menus and commands.
  EXPECT_EQ(frame->Model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Ligne");
  w.Documents().CloseAll();
  // The empty text is only refreshed by the update after closing the documents; startsWith is used
  // because more follows after the newline.
  w.UpdateActions();
  EXPECT_TRUE(w.LibraryPane().EmptyText().startsWith("Aucun document\n")) << w.LibraryPane().EmptyText().toStdString();
  // An empty path brings back the built-in English.
  shell->SwitchLanguage(QString());
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Open...");
}

} // namespace

namespace {

TEST_F(MainFrmTest, TheOptionsDialogSwitchesTheLanguageAndTheShutdownFlags) {
  TMainForm& w = Window();
  const QString dir = shell->Folders().languagesDir;
  QDir().mkpath(dir);
  WriteFile(QDir(dir).filePath("b.ini"), "[General]\r\nTitle=Zulu\r\n[Captions]\r\n1004=Zulu open\r\n");
  WriteFile(QDir(dir).filePath("a.ini"), "[General]\r\nTitle=Alpha\r\n[Captions]\r\n1004=Alpha open\r\n2500=Alpha options\r\n");
  QString title;
  WhenDialogOpens([&title](QDialog& d) {
    title = d.windowTitle();
    auto* combo = d.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    // English plus the two files.
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), "English") << "the built-in language first";
    EXPECT_EQ(combo->currentIndex(), 0) << "in use";
    EXPECT_EQ(combo->itemText(1), "Alpha") << "the files sorted by title";
    // Index 2 is Zulu, because the files come after English sorted by title. Unticking every check
    // box clears both store flags.
    combo->setCurrentIndex(2);
    for (QCheckBox* box : d.findChildren<QCheckBox*>()) box->setChecked(false);
    d.accept();
  });
  w.Commands()["ToolsOptions"]->trigger();
  // The title is read before the switch, so it is still in English.
  EXPECT_EQ(title, "Options");
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "Zulu open");
  EXPECT_FALSE(shell->Settings().storeDocs);
  EXPECT_FALSE(shell->Settings().storeRecent);
  // The translated caption of the dialog itself.
  WhenDialogOpens([](QDialog& d) {
    auto* combo = d.findChild<QComboBox*>();
    combo->setCurrentIndex(1);
    d.accept();
  });
  w.Commands()["ToolsOptions"]->trigger();
  // Opening and rejecting the dialog only reads its title, now translated through entry 2500 of
  // Alpha.
  WhenDialogOpens([&title](QDialog& d) {
    title = d.windowTitle();
    d.reject();
  });
  w.Commands()["ToolsOptions"]->trigger();
  EXPECT_EQ(title, "Alpha options");
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "Alpha open");
  // The built-in English can be chosen back, from the dialog and from View, Language.
  WhenDialogOpens([](QDialog& d) {
    auto* combo = d.findChild<QComboBox*>();
    // The combo opens on the language in use.
    EXPECT_EQ(combo->currentText(), "Alpha");
    combo->setCurrentIndex(0);
    d.accept();
  });
  w.Commands()["ToolsOptions"]->trigger();
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Open...");
  // Choosing English stores an empty language.
  EXPECT_TRUE(shell->Settings().language.isEmpty());
  QMenu* language = w.findChild<QMenu*>("Language");
  ASSERT_NE(language, nullptr);
  // The Language menu is filled when it is about to show. Each item below is marked with a star
  // when checked.
  Q_EMIT language->aboutToShow();
  QStringList items;
  for (QAction* item : language->actions()) items << item->text() + (item->isChecked() ? "*" : "");
  EXPECT_EQ(items.join(u',').toStdString(), "English*,Alpha,Zulu");
  // Choosing items of this menu switches the language just as the dialog does.
  language->actions().at(2)->trigger();
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "Zulu open");
  language->actions().at(0)->trigger();
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Open...");
}

TEST_F(MainFrmTest, WithoutLanguageFilesEnglishIsOfferedAndChecked) {
  TMainForm& w = Window();
  bool enabled = false;
  QStringList offered;
  WhenDialogOpens([&](QDialog& d) {
    auto* combo = d.findChild<QComboBox*>();
    // With no language files the combo still offers English and stays enabled.
    enabled = combo->isEnabled();
    for (int i = 0; i < combo->count(); ++i) offered << combo->itemText(i);
    d.reject();
  });
  w.Commands()["ToolsOptions"]->trigger();
  EXPECT_TRUE(enabled);
  EXPECT_EQ(offered, QStringList{"English"});
  QMenu* language = nullptr;
  // The menu is found by its translated title, including the ampersand.
  for (QMenu* menu : w.findChildren<QMenu*>())
    if (menu->title() == "&Language") language = menu;
  ASSERT_NE(language, nullptr);
  Q_EMIT language->aboutToShow();
  ASSERT_EQ(language->actions().size(), 1);
  EXPECT_EQ(language->actions().front()->text(), "English");
  EXPECT_TRUE(language->actions().front()->isEnabled());
  EXPECT_TRUE(language->actions().front()->isChecked());
}

TEST_F(MainFrmTest, TheViewDialogAppliesOnlyOnOk) {
  TMainForm& w = Window();
  const auto untickToolbar = [](QDialog& d) {
    for (QCheckBox* box : d.findChildren<QCheckBox*>())
      if (box->text() == "Toolb&ar" && box->parentWidget()->property("title").toString() == "Main Window") {
        box->setChecked(false);
        break;
      }
  };
  WhenDialogOpens([&](QDialog& d) {
    untickToolbar(d);
    d.reject();
  });
  // Rejecting leaves the toolbar shown; accepting applies both changes and stores the toolbar
  // flag.
  w.Commands()["ViewPreferences"]->trigger();
  EXPECT_TRUE(w.ToolBar().isVisible());
  WhenDialogOpens([&](QDialog& d) {
    untickToolbar(d);
    for (QRadioButton* radio : d.findChildren<QRadioButton*>())
      if (radio->text() == "&Bottom" && radio->parentWidget()->property("title").toString() == "Settings Panel")
        radio->setChecked(true);
    d.accept();
  });
  w.Commands()["ViewPreferences"]->trigger();
  EXPECT_FALSE(w.ToolBar().isVisible());
  EXPECT_FALSE(shell->Settings().showToolbar);
  EXPECT_EQ(w.dockWidgetArea(&w.SetPanel()), Qt::BottomDockWidgetArea);
}

} // namespace

namespace {

TEST_F(MainFrmTest, AnOpenDialogIsTranslatedWithTheWindow) {
  TMainForm& w = Window();
  const QString dir = shell->Folders().languagesDir;
  QDir().mkpath(dir);
  const QString file = QDir(dir).filePath("t.ini");
  WriteFile(file, "[Captions]\r\n2500=Optionen\r\n2510=Beim Beenden\r\n1004=Oeffnen\r\n");
  QString during, group;
  WhenDialogOpens([&](QDialog& d) {
    // Switching the language while the dialog is open retranslates the dialog itself; its title
    // and group title are read after the switch, still inside the callback.
    shell->SwitchLanguage(file);
    during = d.windowTitle();
    group = d.findChild<QGroupBox*>()->title();
    d.reject();
  });
  w.Commands()["ToolsOptions"]->trigger();
  EXPECT_EQ(during, "Optionen");
  EXPECT_EQ(group, "Beim Beenden");
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "Oeffnen");
}

} // namespace

namespace {

TEST_F(MainFrmTest, TheRecentFilesMenuLeavesOutTheActiveDocument) {
  TMainForm& w = Window();
  QStringList files;
  for (const char* name : {"one.qcu", "two.qcu"}) {
    TColDocument d;
    d.AddTexts({name});
    files << QDir(home.path()).filePath(name);
    d.SaveToFile(files.back());
  }
  // The file opened last becomes active.
  w.OpenFiles(files);  // two.qcu is active
  QMenu* recent = nullptr;
  for (QMenu* menu : w.findChildren<QMenu*>())
    if (menu->title() == "Recent Files" && menu->objectName() != "Recent") recent = menu;  // the File menu's
  ASSERT_NE(recent, nullptr);
  Q_EMIT recent->aboutToShow();
  QStringList tips;
  for (QAction* item : recent->actions()) tips << item->statusTip();
  // Status tips hold native paths; only the inactive file is listed.
  EXPECT_EQ(tips, QStringList{QDir::toNativeSeparators(files[0])});
}

} // namespace

namespace {

// A text the new language lacks stays as the previous language showed it; choosing no language
// file brings every built-in English text back.
TEST_F(MainFrmTest, ATextMissingInTheNewLanguageKeepsThePreviousOne) {
  TMainForm& w = Window();
  const QString dir = shell->Folders().languagesDir;
  QDir().mkpath(dir);
  const QString a = QDir(dir).filePath("a.ini"), b = QDir(dir).filePath("b.ini");
  WriteFile(a, "[Captions]\r\n1000=&Datei\r\n1004=&Oeffnen...\r\n");
  WriteFile(b, "[Captions]\r\n1004=&Ouvrir...\r\n");
  // The switches run in order a then b; b lacks entry 1000, so a's File caption stays until the
  // empty path restores all English.
  shell->SwitchLanguage(a);
  shell->SwitchLanguage(b);
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Ouvrir...");
  EXPECT_EQ(w.menuBar()->actions().front()->text(), "&Datei") << "b has no File menu caption: a's stays";
  shell->SwitchLanguage(QString());
  EXPECT_EQ(w.Commands()["FileOpen"]->text(), "&Open...");
  EXPECT_EQ(w.menuBar()->actions().front()->text(), "&File");
}

} // namespace
