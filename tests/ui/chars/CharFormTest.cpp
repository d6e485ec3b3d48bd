// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharForm.h"

#include "formats/IniFilesEx.h"
#include "shell/Settings.h"
#include "ui/WindowFixture.h"
#include "ui/base/Commands.h"
#include "ui/chars/CharGrid.h"
#include "ui/chars/CharModel.h"
#include "ui/controls/Editors.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/SetPanel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QDialog>
#include <QLineEdit>
#include <QWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace gs;

namespace {

// The characters window over a stand-in main window, with its own settings and registry.
struct TFormFixture {
  // settings.chars is filled before the form is constructed, so the form is built over that set.
  // commands is bound to main in the initializer list.
  explicit TFormFixture(const char* chars) : commands(&main) {
    settings.chars = QString::fromUtf8(chars);
    main.resize(700, 500);
    main.show();
    // The context fills only the settings, the in-memory ini and the command registry; its other
    // parts are null or empty. main is the form's parent.
    form = std::make_unique<TCharForm>(TUiContext{nullptr, &settings, nullptr, &ini, &commands, {}}, &main);
    form->show();
    // Later steps depend on focus and activation, which only work once the window is exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }
  // Asks the window system to activate the window and also sets Qt's active window directly. It
  // then waits until the window is reported active, so focus-dependent command states have
  // settled.
  void Activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // The grid with the keyboard, its cell at position focused.
  void FocusCell(int position) {
    Activate(form.get());
    form->Grid().setFocus();
    form->Grid().FocusPosition(position);
    // Lets the focus change be delivered before the registry recomputes which commands are
    // enabled.
    QApplication::processEvents();
    // The tests read isEnabled right after focusing, so the enabled states are refreshed here.
    commands.Update();
  }
  // Reads back the set the form writes into settings, as UTF-8 for gtest comparisons.
  std::string Chars() const { return settings.chars.toStdString(); }

  TSettings settings;
  // An ini with an empty file name, so nothing here touches the app's ini file.
  TIniFileEx ini{QString(), TTextEncoding::Utf8, true, false};
  QWidget main;
  TCommands commands;
  // Declared last so it is destroyed first. If main, its parent, went first, it would delete the
  // form and the unique_ptr would delete it again.
  std::unique_ptr<TCharForm> form;
};

TEST(CharForm, ThePopupOffersTheCommandsInOrderAndEnablesThemByTheFocusedCell) {
  TFormFixture f("ab");
  QStringList shown;
  // A separator is recorded as "-" and every other action by its objectName, so the expected
  // string checks both the order and where the separators fall.
  for (QAction* action : f.form->Popup().actions()) shown << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
  EXPECT_EQ(shown.join(u' ').toStdString(), "CharSend - CharCut CharCopy CharPaste - CharDelete");
  EXPECT_EQ(f.form->windowTitle().toStdString(), "Characters");
  f.FocusCell(-1);
  // A clipboard holding only a line break offers nothing pasteable, because line breaks are never
  // taken into the set.
  QApplication::clipboard()->setText(QStringLiteral("\n"));
  f.commands.Update();
  for (const char* name : {"CharSend", "CharCut", "CharCopy", "CharDelete", "CharPaste"})
    EXPECT_FALSE(f.commands[name]->isEnabled()) << name << ": no cell focused, nothing to paste";
  // With cell 1 focused and a pasteable "z" on the clipboard, every command of the popup becomes
  // enabled.
  f.FocusCell(1);
  QApplication::clipboard()->setText(QStringLiteral("z"));
  f.commands.Update();
  for (const char* name : {"CharSend", "CharCut", "CharCopy", "CharDelete", "CharPaste"})
    EXPECT_TRUE(f.commands[name]->isEnabled()) << name;
  // The main window's edit commands act on the grid while it has the focus.
  for (const char* name : {"EditCut", "EditCopy", "EditPaste"})
    EXPECT_EQ(f.commands.HandlerOf(name), TCommandContext::Of(&f.form->Grid())) << name;
  // While the grid holds the edit commands, undo is not passed on to whatever lies behind it.
  EXPECT_FALSE(f.commands["EditUndo"]->isEnabled()) << "not the document's behind";
}

TEST(CharForm, AnEmptySetTakesThePastedCharacter) {
  TFormFixture f("");
  EXPECT_EQ(f.form->Model().rowCount(), 0);
  f.FocusCell(0);
  // An empty set has no cell, so asking for position 0 leaves nothing focused.
  EXPECT_EQ(f.form->Grid().FocusedPosition(), -1);
  // Only the first character of this clipboard text is taken, as the next checks show.
  QApplication::clipboard()->setText(QString::fromUtf8("\xC3\xB1ope"));
  f.commands.Update();
  ASSERT_TRUE(f.commands["CharPaste"]->isEnabled());
  f.commands["CharPaste"]->trigger();
  EXPECT_EQ(f.Chars(), "\xC3\xB1");
  // The inserted character becomes the focused cell.
  EXPECT_EQ(f.form->Grid().FocusedPosition(), 0);
  EXPECT_EQ(f.form->Model().rowCount(), 1);
}

TEST(CharForm, PasteTakesTheFirstCharacterThatCanStandInTheSet) {
  struct TCase {
    const char* clipboard;
    int focused;
    const char* chars;
  };
  // The last case holds two characters outside the basic plane: only the first is taken, and it
  // goes before the focused "b" at position 1.
  const TCase cases[] = {
      {"\nx", -1, "axb"},  // before the last character when none is focused; the line break is left out
      {"\nx", 0, "xab"},   // before the focused one
      {"\r\n", 0, "ab"},   // nothing to take
      {"\xF0\x9D\x94\x84\xF0\x9D\x94\x85", 1, "a\xF0\x9D\x94\x84" "b"},
  };
  for (const TCase& c : cases) {
    // A fresh fixture per case, so each case starts from "ab" with an empty history of edits.
    TFormFixture f("ab");
    f.FocusCell(c.focused);
    QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    // Paste is called directly rather than through the command, so it runs whatever the command's
    // enabled state.
    f.form->Paste();
    EXPECT_EQ(f.Chars(), c.chars) << c.clipboard << " at " << c.focused;
  }
}

TEST(CharForm, ACharacterOutsideTheBasicPlaneIsSentCutAndDeletedWhole) {
  TFormFixture f("a\xF0\x9D\x94\x84" "b");
  // The set has three characters even though the middle one takes two UTF-16 units.
  ASSERT_EQ(f.form->Model().Count(), 3);
  f.FocusCell(1);
  f.commands["CharSend"]->trigger();
  EXPECT_EQ(f.form->Edit().text().toStdString(), "\xF0\x9D\x94\x84") << "no field remembered: the own field";
  // Return sends the focused character again, appending a second copy to the own field.
  QTest::keyClick(&f.form->Grid(), Qt::Key_Return);
  EXPECT_EQ(f.form->Edit().text().toStdString(), "\xF0\x9D\x94\x84\xF0\x9D\x94\x84");
  QTest::keyClick(&f.form->Grid(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "\xF0\x9D\x94\x84");
  // Delete removes the whole character. Position 1 stays focused and now holds "b".
  QTest::keyClick(&f.form->Grid(), Qt::Key_Delete);
  EXPECT_EQ(f.Chars(), "ab");
  EXPECT_EQ(f.form->Grid().FocusedPosition(), 1) << "the next character";
  // Cutting "b", the last character, leaves "a" with position 0 focused. The next paste inserts
  // the clipboard's "b" before it, giving "ba".
  QTest::keyClick(&f.form->Grid(), Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(f.Chars(), "a");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "b");
  QTest::keyClick(&f.form->Grid(), Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(f.Chars(), "ba");
  // Copy outside the grid is the edit field's.
  f.form->Edit().setFocus();
  // Two UTF-16 units are exactly the first of the two copies of the character outside the basic
  // plane.
  f.form->Edit().setSelection(0, 2);
  // With the edit field focused, Copy copies that field's selection instead of the grid's cell.
  f.form->Copy();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "\xF0\x9D\x94\x84");
}

TEST(CharForm, ACharacterGoesToTheOwnFieldWhenTheRememberedOneIsGone) {
  struct TCase {
    const char* what;
    std::function<void(QWidget& window, QLineEdit*& field)> lose;
  };
  // Each case loses the remembered field in a different way. The lambda takes the pointer by
  // reference, so the delete case can null it for the check at the end.
  const TCase cases[] = {
      {"the field is destroyed (an in-place editor that closed)", [](QWidget&, QLineEdit*& field) { delete field; field = nullptr; }},
      {"its window is closed", [](QWidget& window, QLineEdit*&) { window.hide(); }},
      {"the field became read-only", [](QWidget&, QLineEdit*& field) { field->setReadOnly(true); }},
  };
  for (const TCase& c : cases) {
    TFormFixture f("\xC3\xA9");
    // A second top-level window owns the field, standing in for the main window.
    QWidget other;
    auto* field = new QLineEdit(&other);
    other.show();
    f.form->SetEditField(field);
    f.FocusCell(0);
    // While a usable field is remembered, the form's own field is disabled.
    EXPECT_FALSE(f.form->Edit().isEnabled()) << c.what << ": typing goes to the main window's field";
    c.lose(other, field);
    // Delivers the deletion or hide before the windows are switched.
    QApplication::processEvents();
    // Switching to the main window and back gives the form a fresh activation, after which it
    // finds the field unusable.
    f.Activate(&f.main);
    f.Activate(f.form.get());
    EXPECT_TRUE(f.form->Edit().isEnabled()) << c.what;
    f.form->Send();
    EXPECT_EQ(f.form->Edit().text().toStdString(), "\xC3\xA9") << c.what;
    // field is null only in the case that deleted it; otherwise the lost field must have received
    // nothing.
    if (field) {
      EXPECT_TRUE(field->text().isEmpty()) << c.what;
    }
  }
}

TEST(CharForm, SendReplacesTheSelectionOfTheRememberedField) {
  TFormFixture f("\xC3\xB8");
  QWidget other;
  auto* plain = new QPlainTextEdit(&other);
  plain->setPlainText(QStringLiteral("Bjrn"));
  QTextCursor cursor = plain->textCursor();
  // Anchors at 2 and extends to 3, selecting the single "r" of "Bjrn".
  cursor.setPosition(2);
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  plain->setTextCursor(cursor);
  other.show();
  f.form->SetEditField(plain);
  f.FocusCell(0);
  f.form->Send();
  // The selection is replaced, not just added to: "Bj" plus the character plus "n".
  EXPECT_EQ(plain->toPlainText().toStdString(), "Bj\xC3\xB8n");
  EXPECT_TRUE(f.form->Edit().text().isEmpty());
  // Offering a part of the form itself clears the remembered field instead of keeping the earlier
  // one.
  f.form->SetEditField(f.form->Grid().viewport());
  EXPECT_EQ(f.form->EditField(), nullptr) << "the window's own parts are never remembered";
}

TEST(CharForm, EscapeHidesTheWindow) {
  TFormFixture f("a");
  f.FocusCell(0);
  QTest::keyClick(&f.form->Grid(), Qt::Key_Escape);
  EXPECT_FALSE(f.form->isVisible());
}

// ---- In the main window

class CharWindowTest : public WindowTest {
protected:
  // The characters window that the main window owns.
  TCharForm& Chars() { return Window().Chars(); }
  // ASSERT is usable here because the helper returns void, so a window that never activates ends
  // the test.
  void Activate(QWidget* window) {
    window->activateWindow();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  }
  // Reads the app ini file from disk as UTF-8; gives an empty string when the file cannot be
  // opened.
  QString IniText() {
    QFile file(shell->AppIniFile().FileName());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

TEST_F(CharWindowTest, SendInsertsAtTheCaretOfTheValueEditorTheMainWindowWasLeftIn) {
  // A dictionary with one variable, so the parameter list has a single row to edit.
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("hero.qdx", R"({"variables": [
      {"name": "Hero", "title": "Hero", "options": {"default": ""}}],
      "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "a"}]}]})")));
  // Lets the newly assigned dictionary reach the parameter list before its rows are used.
  QTest::qWait(0);
  QCoreApplication::processEvents();
  TParamList& params = Window().Settings().Params();
  Activate(&Window());
  params.setFocus();
  params.setCurrentIndex(params.model()->index(0, 0));
  // Return on the first row opens the in-place value editor.
  QTest::keyClick(&params, Qt::Key_Return);
  // The line edit sits inside the TEditor child. The guard leaves edit null, for the ASSERT below,
  // when no editor opened.
  auto* edit = params.findChild<TEditor*>() ? params.findChild<TEditor*>()->findChild<QLineEdit*>() : nullptr;
  ASSERT_NE(edit, nullptr);
  QTest::keyClicks(edit, "Arn");
  // After typing "Arn", the caret is moved to sit after "A".
  edit->setCursorPosition(1);
  // The command shows the window, and its checked state follows the window's visibility.
  Window().Commands()["ToolsChars"]->trigger();
  EXPECT_TRUE(Window().Commands()["ToolsChars"]->isChecked());
  Activate(&Chars());
  EXPECT_EQ(Chars().EditField(), edit) << "the field the main window was left in";
  EXPECT_FALSE(Chars().Edit().isEnabled());
  // The position of the character in the shell's default set. ASSERT guards against a set without
  // it.
  const int at = int(shell->Settings().chars.indexOf(QString::fromUtf8("\xC3\xA1")));
  ASSERT_GE(at, 0);
  Chars().Grid().setFocus();
  Chars().Grid().FocusPosition(at);
  // The character is inserted at caret 1, giving "A" + character + "rn", and the caret moves past
  // it to 2.
  QTest::keyClick(&Chars().Grid(), Qt::Key_Return);
  EXPECT_EQ(edit->text().toStdString(), "A\xC3\xA1rn");
  EXPECT_EQ(edit->cursorPosition(), 2);
  EXPECT_TRUE(Chars().Edit().text().isEmpty());
  QTest::keyClick(&Chars().Grid(), Qt::Key_Escape);
  EXPECT_FALSE(Chars().isVisible());
  // The checked state is only refreshed by UpdateActions, after Escape has hidden the window.
  Window().UpdateActions();
  EXPECT_FALSE(Window().Commands()["ToolsChars"]->isChecked());
}

// A modal dialog leaves the characters window usable: it stands over the dialog (which then
// blocks it no more) and sends into the dialog's field it was reached from.
TEST_F(CharWindowTest, WhileADialogIsOpenTheWindowSendsIntoTheDialogsField) {
  Window().Commands()["ToolsChars"]->trigger();
  ASSERT_TRUE(Chars().isVisible());
  QDialog dialog(&Window());
  auto* field = new QLineEdit(&dialog);
  // An application-modal dialog would normally block input to every other window.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  Activate(&dialog);
  field->setFocus();
  // Waits up to 2000 ms for the window to be re-parented over the dialog's window.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Chars().windowHandle()->transientParent() == dialog.windowHandle(); }, 2000))
      << "the window stands over the dialog";
  Activate(&Chars());
  Chars().Grid().setFocus();
  EXPECT_EQ(Chars().EditField(), field) << "the dialog's field it was reached from";
  Chars().Grid().FocusPosition(0);
  Chars().Send();
  // left(1) is the set's first UTF-16 unit, so this holds only while the set's first character is
  // a single unit.
  EXPECT_EQ(field->text(), shell->Settings().chars.left(1));
  dialog.hide();
  QCoreApplication::processEvents();
  // Once the dialog is gone, the window is placed over the main window again.
  EXPECT_EQ(Chars().windowHandle()->transientParent(), Window().windowHandle()) << "back over the main window";
}

TEST_F(CharWindowTest, ThePlaceSizeVisibilityAndSetComeBackAtTheNextStart) {
  // On a first start with no saved state, the window is hidden and not placed from settings.
  EXPECT_FALSE(Chars().isVisible()) << "hidden unless it was left showing";
  EXPECT_FALSE(Chars().PlacedFromSettings());
  Window().Commands()["ToolsChars"]->trigger();
  ASSERT_TRUE(Chars().isVisible());
  const QPoint centre = Chars().frameGeometry().center() - Window().frameGeometry().center();
  // The offset between the two frame centres may be at most 2 pixels, counted as x plus y
  // distance.
  EXPECT_LE(centre.manhattanLength(), 2) << "centred on the main window";
  Chars().resize(400, 250);
  Chars().Grid().FocusPosition(0);
  QApplication::clipboard()->setText(QStringLiteral("\nx"));
  // Pastes "x" in front of position 0; the leading line break is passed over.
  Chars().Paste();
  Restart();
  // The stored value begins with "x" right at the start of its ini line.
  EXPECT_TRUE(IniText().contains(QStringLiteral("\nChars=x"))) << "the line break was left out, the x stored";
  EXPECT_TRUE(shell->AppIniFile().ReadBool(u"Characters", u"Visible", false));
  // A window that was only centred stores no position, so the next start centres it again.
  EXPECT_FALSE(shell->AppIniFile().ValueExists(u"Characters", u"Left")) << "a centred window is centred again";
  EXPECT_EQ(shell->AppIniFile().ReadInteger(u"Characters", u"Width", 0), 400);
  EXPECT_EQ(shell->AppIniFile().ReadInteger(u"Characters", u"Height", 0), 250);
  EXPECT_TRUE(shell->Settings().chars.startsWith(QStringLiteral("x")));
  EXPECT_EQ(shell->Settings().chars.size(), 47);

  // A position is written into the ini, so the next window is placed from settings.
  shell->AppIniFile().WriteInteger(u"Characters", u"Left", 120);
  shell->AppIniFile().WriteInteger(u"Characters", u"Top", 90);
  Window();
  QTest::qWait(0);
  QCoreApplication::processEvents();
  EXPECT_TRUE(Chars().isVisible()) << "shown at start as it was left";
  EXPECT_TRUE(Chars().PlacedFromSettings());
  // The position comes from the two written values and the size from the earlier run's 400 by 250.
  EXPECT_EQ(Chars().geometry(), QRect(120, 90, 400, 250));
  EXPECT_EQ(shell->Settings().chars.left(1).toStdString(), "x");
  // Moving the window makes the stored position differ from the written one.
  Chars().move(Chars().pos() + QPoint(10, 5));
  const QRect moved = Chars().geometry();
  Window().Commands()["ToolsChars"]->trigger();
  EXPECT_FALSE(Chars().isVisible());
  Restart();
  // The hidden state and the moved position are both kept.
  EXPECT_FALSE(shell->AppIniFile().ReadBool(u"Characters", u"Visible", true));
  EXPECT_EQ(shell->AppIniFile().ReadInteger(u"Characters", u"Left", 0), moved.left());
  EXPECT_EQ(shell->AppIniFile().ReadInteger(u"Characters", u"Top", 0), moved.top());

  // The desktop hides a tool window with the window that owns it: it showed when the program
  // was closed, and shows at the next start.
  Window().Commands()["ToolsChars"]->trigger();
  // The main window closes while the characters window is showing. The characters window is then
  // hidden as the desktop would hide it along with its owner.
  Window().close();
  Chars().hide();
  // The window is destroyed before the shell, then a new shell starts and reads the ini.
  window.reset();
  shell.reset();
  StartShell();
  EXPECT_TRUE(shell->AppIniFile().ReadBool(u"Characters", u"Visible", false));
}

} // namespace
