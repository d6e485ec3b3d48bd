// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFixture.h"
#include "model/EO.h"
#include "ui/controls/CtrlsEx.h"
#include "ui/controls/Editors.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <limits>

using namespace gs;

namespace {

// In an expression such as *Options(style), the returned options live only until the end of that
// statement.
std::unique_ptr<TEditorOptions> Options(TEditorStyle style) {
  auto options = std::make_unique<TEditorOptions>(style);
  return options;
}

TEST(Editor, StepsStayWithinTheBoundsWithoutWrapping) {
  // start and after are qint64, so the cases at the qint32 limits hold their values exactly.
  constexpr qint32 lo = std::numeric_limits<qint32>::min(), hi = std::numeric_limits<qint32>::max();
  struct TCase {
    qint32 minimal, maximal;
    qint64 start;
    int delta;
    qint64 after;
  };
  // Steps move by one inside the bounds and stop at them: 10 plus 1 stays 10, and hi plus 1 stays
  // hi instead of wrapping to lo.
  const TCase cases[] = {
      {0, 10, 5, 1, 6},   {0, 10, 5, -1, 4},  {0, 10, 10, 1, 10}, {0, 10, 0, -1, 0},
      {lo, hi, hi, 1, hi}, {lo, hi, lo, -1, lo}, {lo, hi, hi - 1, 1, hi},
  };
  for (const TCase& c : cases) {
    auto options = Options(esInteger);
    options->SetMaximal(c.maximal);
    options->SetMinimal(c.minimal);
    TEditor editor(nullptr, {}, QString(), *options);
    editor.SetPosition(c.start);
    ASSERT_EQ(editor.Position(), c.start);
    int changes = 0;
    editor.OnChange = [&](TEditor&) { ++changes; };
    editor.Step(c.delta);
    EXPECT_EQ(editor.Position(), c.after) << c.start << " " << c.delta;
    // OnChange fires once for a real move and never when the step is held at a bound.
    EXPECT_EQ(changes, c.after == c.start ? 0 : 1);
    // The integer style always has an up-down control.
    ASSERT_NE(editor.UpDown(), nullptr);
  }
}

// An editor made again for other options keeps its place in the tab order of its window.
TEST(Editor, ANewStyleKeepsTheTabOrder) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* before = new QLineEdit(&window);
  auto* editor = new TEditor(&window, {}, QString(), *Options(esString));
  auto* after = new QLineEdit(&window);
  // The tab order to check is before, then the editor, then after.
  for (QWidget* w : std::initializer_list<QWidget*>{before, editor, after}) layout->addWidget(w);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  for (const TEditorStyle style : {esInteger, esFileName, esString}) {
    SCOPED_TRACE(int(style));
    editor->SetOptions(*Options(style));
    QTest::qWait(0);  // the layout shows the new parts
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    // Tab from the field before lands on the editor's inner line edit, not on the editor widget.
    EXPECT_EQ(QApplication::focusWidget(), editor->Edit());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The file name style adds its browse button between the edit and the next field.
    if (style == esFileName) {
      EXPECT_EQ(QApplication::focusWidget(), editor->BrowseButton());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), after);
  }
}

// However a character arrives (typed, pasted, dropped or from an input method, which all
// insert through the field), the options' filter decides.
TEST(Editor, AForbiddenCharacterNeverEntersTheField) {
  auto options = Options(esString);
  // The filter lists the allowed characters, here the ten digits.
  options->SetFilter("0123456789");
  TEditor editor(nullptr, {}, QString(), *options);
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
  QLineEdit* field = editor.Edit();
  ASSERT_NE(field, nullptr);
  field->setFocus();
  // Of "1a2" the letter is dropped and the digits kept.
  QTest::keyClicks(field, "1a2");
  EXPECT_EQ(field->text(), "12");
  QGuiApplication::clipboard()->setText("34x");
  QTest::keySequence(field, QKeySequence::Paste);
  EXPECT_EQ(field->text(), "12") << "a paste with one forbidden character pastes nothing";
  field->insert("5b");  // what a drop or an input method commits
  EXPECT_EQ(field->text(), "12");
  // A text made only of allowed characters is inserted whole.
  field->insert("56");
  EXPECT_EQ(field->text(), "1256");
}

TEST(Editor, ListsComeFromTheOptionsOrFromRealRecentChoices) {
  auto fixed = Options(esString);
  // The stored values m and f get the aliases Male and Female, given as one CRLF-separated text;
  // SetFixed makes the combo a choice that cannot be typed into.
  fixed->PickList().SetItems({"m", "f"});
  fixed->AliasList().SetCurrentText("Male\r\nFemale");
  fixed->SetFixed(true);
  // The recent values x and y play no part here: the fixed list's aliases fill the combo.
  TEditor choice(nullptr, {"x", "y"}, QString(), *fixed);
  ASSERT_NE(choice.Combo(), nullptr);
  EXPECT_FALSE(choice.Combo()->isEditable());
  EXPECT_EQ(choice.Combo()->itemText(1), "Female");
  // A text of "F" ends as the stored value "f".
  choice.SetText("F");
  EXPECT_EQ(choice.Text(), "f") << "the stored value, not its alias";
  EXPECT_EQ(choice.BrowseButton(), nullptr);

  auto open = Options(esString);
  open->PickList().SetItems({"own"});
  // A single recent value is ignored and the options' own list is shown.
  TEditor single(nullptr, {"recent"}, QString(), *open);
  ASSERT_NE(single.Combo(), nullptr);
  EXPECT_EQ(single.Combo()->itemText(0), "own") << "one recent value is no choice";
  // Two or more recent values fill the combo in place of the options' list.
  TEditor two(nullptr, {"r1", "r2"}, QString(), *open);
  EXPECT_EQ(two.Combo()->itemText(0), "r1");

  // Whole numbers by value, then the other texts: the same order every time.
  auto numbers = Options(esInteger);
  numbers->SetMaximal(1000);
  // For integers "9" comes before "10" by value, and the texts that are not whole numbers ("",
  // "1a", "A") follow in text order.
  TEditor sorted(nullptr, {"9", "10", "1a", "A", ""}, QString(), *numbers);
  QStringList items;
  for (int i = 0; i < sorted.Combo()->count(); ++i) items << sorted.Combo()->itemText(i);
  EXPECT_EQ(items, (QStringList{"9", "10", "", "1a", "A"}));
}

TEST(Editor, ATextThatNormalisesToTheCurrentOneIsNoChange) {
  auto options = Options(esInteger);
  options->SetMaximal(50);
  TEditor editor(nullptr, {}, QString(), *options);
  editor.SetText("20");
  int changes = 0;
  editor.OnChange = [&](TEditor&) { ++changes; };
  // "020" normalises to the current "20", so OnChange does not fire.
  editor.SetText("020");
  EXPECT_EQ(changes, 0);
  // 99 is above the maximum of 50, so it is held at 50, and that counts as one change.
  editor.SetText("99");
  EXPECT_EQ(editor.Text(), "50");
  EXPECT_EQ(changes, 1);
}

// Uses the window fixture so the test's file and folder dialogs answer the browse buttons.
class EditorBrowse : public WindowTest {};

TEST_F(EditorBrowse, FilesAndFoldersComeFromTheDialogs) {
  auto file = Options(esFileName);
  // The third argument is the base folder that chosen paths are made relative to.
  TEditor files(nullptr, {}, home.path(), *file);
  ASSERT_NE(files.BrowseButton(), nullptr);
  dialogs.open = {home.path() + "/chosen.txt"};
  files.BrowseButton()->click();
  EXPECT_EQ(files.Text(), "chosen.txt") << "stored relative to the base folder";
  EXPECT_EQ(files.Edit()->cursorPosition(), files.Text().size()) << "the file name is visible";

  auto folder = Options(esDirectory);
  TEditor folders(nullptr, {}, home.path(), *folder);
  // The folder is made before browsing, so the chosen folder exists.
  QDir(home.path()).mkpath("lists/old");
  dialogs.folder = home.path() + "/lists/old";
  folders.BrowseButton()->click();
  EXPECT_EQ(folders.Text(), "lists/old/") << "shown with this system's separator";
}

// A path typed or pasted into a file or folder field keeps its "/" separators.
TEST(Editor, PathsTypedWithSlashesStayWhole) {
  auto file = Options(esFileName);
  // A typed or pasted absolute path stays absolute and is not made relative to "/base".
  TEditor files(nullptr, {}, QStringLiteral("/base"), *file);
  files.show();
  files.Edit()->setFocus();
  QTest::keyClicks(files.Edit(), "/home/me/lists/roots.txt");
  EXPECT_EQ(files.Text(), "/home/me/lists/roots.txt");
  QApplication::clipboard()->setText(QStringLiteral("/tmp/pasted/list.txt"));
  files.Edit()->selectAll();
  files.Edit()->paste();
  EXPECT_EQ(files.Text(), "/tmp/pasted/list.txt");
  QTest::keyClick(files.Edit(), Qt::Key_Bar);
  EXPECT_EQ(files.Text(), "/tmp/pasted/list.txt") << "a character no file name holds is refused";
  auto folder = Options(esDirectory);
  TEditor folders(nullptr, {}, QStringLiteral("/base"), *folder);
  // A folder's text gets a trailing separator.
  folders.SetText(QStringLiteral("/home/me"));
  EXPECT_EQ(folders.Text(), "/home/me/");
}

} // namespace
