// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ui/WindowFixture.h"
#include "engine/Generator.h"
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "platform/Paths.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "ui/controls/Editors.h"
#include "ui/generator/ParamList.h"
#include "ui/generator/ParamModel.h"
#include "ui/base/CommandContext.h"
#include "ui/base/Panels.h"
#include "ui/generator/SetPanel.h"
#include "ui/generator/RowSync.h"
#include "ui/generator/ShownValue.h"
#include "ui/controls/Title.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStackedWidget>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Builds editor options of the given style with a pick list and a fixed flag. The unique_ptr owns
// them, and the cases below hold raw pointers from get() for the length of the test.
std::unique_ptr<TEditorOptions> Options(TEditorStyle style, std::initializer_list<const char*> picks = {}, bool fixed = false) {
  auto o = std::make_unique<TEditorOptions>(style);
  QStringList items;
  for (const char* p : picks) items << QString::fromUtf8(p);
  o->PickList().SetItems(items);
  o->SetFixed(fixed);
  return o;
}

// Each case steps a stored value by delta under one set of options and compares what SteppedValue
// returns.
TEST(SteppedValue, WholeNumbersWrapAndListsMoveToTheirNeighbours) {
  auto range = Options(esInteger);
  range->SetMinimal(-3);
  range->SetMaximal(5);
  auto wide = Options(esInteger);
  // The full qint32 range checks that stepping wraps at both ends without overflowing.
  wide->SetMinimal(std::numeric_limits<qint32>::min());
  wide->SetMaximal(std::numeric_limits<qint32>::max());
  // A fixed pick list steps to its neighbours; the free list below leaves values alone.
  auto list = Options(esString, {"a", "b", "c"}, true);
  auto free = Options(esString, {"a", "b"});
  struct Case {
    const TEditorOptions* options;
    const char* value;
    int delta;
    // std::nullopt means SteppedValue returns no value.
    std::optional<QString> expected;
  } cases[] = {
      {range.get(), "4", 1, "5"},
      {range.get(), "5", 1, "-3"},  // past the maximum: the minimum
      {range.get(), "-3", -1, "5"},
      {range.get(), "99", 1, "-3"},
      {range.get(), "x", 1, std::nullopt},  // no number: nothing is written
      {wide.get(), "2147483647", 1, "-2147483648"},  // no overflow before the test
      {wide.get(), "-2147483648", -1, "2147483647"},
      {list.get(), "b", 1, "c"},
      {list.get(), "c", 1, "a"},
      {list.get(), "a", -1, "c"},
      {list.get(), "zz", -1, "c"},
      {free.get(), "q", 1, "q"},  // any other options: unchanged
  };
  // On failure, each case reports its value and delta.
  for (const Case& c : cases)
    EXPECT_EQ(SteppedValue(*c.options, QString::fromUtf8(c.value), c.delta), c.expected) << c.value << " " << c.delta;
}

// Each case shows a stored value under options and a context, and checks both the shown text and
// whether it is a placeholder.
TEST(ShowParamValue, PlaceholdersListsAndFiles) {
  TShownContext context;
  context.masterFolder = QStringLiteral("/data/dics");
  context.listFile = QStringLiteral("/data/lists/heroes.txt");
  context.listTitle = QStringLiteral("Heroes");
  context.listLines = 12;
  context.listLoaded = true;
  // Only paths shorter than 20 characters fit. "/data/dics/a.txt" has 16 characters and is shown
  // in full, while "/data/dics/deep/long-name.txt" has 29 and "/data/lists/heroes.txt" has 22, so
  // both become placeholders.
  context.fits = [](const QString& path) { return path.size() < 20; };
  // A placeholder for a path that does not fit is "T:" plus the file name.
  context.titleOf = [](const QString& path) { return QStringLiteral("T:") + ExtractFileName(path); };
  auto text = Options(esString);
  auto file = Options(esFileName);
  auto aliased = Options(esString, {"f", "m"}, true);
  // The alias lines pair with the pick items in order, so a stored "m" shows as "Male".
  aliased->AliasList().SetCurrentText(QStringLiteral("Female\r\nMale"));
  struct Case {
    const char* ident;
    const char* stored;
    const TEditorOptions* options;
    const char* shown;
    bool placeholder;
  } cases[] = {
      {"Name", "Ardil", text.get(), "Ardil", false},
      {"Name", "", text.get(), "<Empty>", true},
      {"Name", "   ", text.get(), "<Space> (3)", true},
      {"String", "", text.get(), "<Heroes> (12)", true},
      {"String", "given", text.get(), "given", false},
      {"ListFile", "", file.get(), "<T:heroes.txt>", true},  // the program's list, too long to fit
      {"Map", "a.txt", file.get(), "/data/dics/a.txt", false},  // expanded against the dictionary's folder
      {"Map", "deep/long-name.txt", file.get(), "<T:long-name.txt>", true},
      {"Gender", "m", aliased.get(), "Male", false},
  };
  for (const Case& c : cases) {
    // A case with an empty stored value checks how a placeholder is built: spaces show their
    // count, and "String" shows the list's title and its line count.
    const TShownValue v = ShowParamValue(QString::fromUtf8(c.ident), QString::fromUtf8(c.stored), *c.options, context);
    EXPECT_EQ(v.text.toStdString(), c.shown) << c.ident << " " << c.stored;
    EXPECT_EQ(v.placeholder, c.placeholder) << c.ident << " " << c.stored;
  }
  // The source field keeps the full path expanded against masterFolder.
  EXPECT_EQ(ShowParamValue("Map", "deep/long-name.txt", *file, context).source.toStdString(), "/data/dics/deep/long-name.txt")
      << "the hint of a placeholder is the full path";
}

// Three parameters plus Inner, which is marked as no parameter and so gets no row.
const char* kParams = R"({"variables": [
  {"name": "Gender", "title": "Gender", "options": {"fixed": true, "default": "f", "pickList": ["f", "m"]}},
  {"name": "Age", "title": "Age", "options": {"style": "integer", "default": "3", "minimal": 1, "maximal": 9}},
  {"name": "Motto", "title": "Motto", "options": {"default": "", "maxLength": 5}},
  {"name": "Inner", "title": "Inner", "parameter": false, "options": {"default": "x"}}
], "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "a"}]}]})";

// Fixture for the settings panel: the parameter list, its model and the master dictionary.
class SetPanelTest : public WindowTest {
protected:
  TParamList& Params() { return Window().Settings().Params(); }
  TParamModel& Model() { return Window().Settings().ParamModel(); }
  QString Shown(int row) { return Model().index(row, TParamModel::colValue).data().toString(); }
  // Assigns the master dictionary and lets the panel catch up. An ASSERT failing here returns from
  // this helper only, so callers go on unless they check.
  void Select(const QString& file) {
    ASSERT_TRUE(shell->AssignMasterDictionary(file));
    QTest::qWait(0);  // the panel hears of it through the event loop
    QCoreApplication::processEvents();
  }
};

TEST_F(SetPanelTest, ParametersAndTheCountRowFollowTheMasterDictionary) {
  Window();
  QAbstractItemModelTester tester(&Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(Model().rowCount(), 1) << "no dictionary: the count alone";
  EXPECT_TRUE(Window().SetPanel().Title().Grey());
  EXPECT_EQ(Window().SetPanel().Title().Text().toStdString(), "No dictionary");
  Select(Dictionary("params.qdx", kParams));
  // Rows 0 to 2 follow the order of the variables (Gender, Age, Motto), and the count comes last.
  ASSERT_EQ(Model().rowCount(), 4) << "three parameters, not the inner variable, and the count";
  EXPECT_EQ(Model().index(3, 0).data().toString().toStdString(), "Count");
  // 25 is the count's default, as DeleteOnTheCount and ValueDefault also show.
  EXPECT_EQ(Shown(3).toStdString(), "25");
  EXPECT_EQ(Shown(0).toStdString(), "f");
  // Motto's default is empty, and an empty value shows as <Empty>.
  EXPECT_EQ(Shown(2).toStdString(), "<Empty>");
  EXPECT_EQ(Window().SetPanel().Title().Text().toStdString(), "params") << "the library's title";
  EXPECT_FALSE(Window().SetPanel().Title().Grey());

  // A dictionary with a parameter "String" has no count row; with a list loaded the value
  // stands for the list.
  QFile list(QDir(home.path()).filePath("twelve.txt"));
  ASSERT_TRUE(list.open(QIODevice::WriteOnly));
  // Writes the lines "1" to "12", one per line: twelve lines.
  for (int i = 1; i <= 12; ++i) list.write(QByteArray::number(i) + "\n");
  list.close();
  // The list is set before string.qdx is selected, so the String row shows the list when it
  // appears.
  shell->SetListFile(list.fileName());
  Select(Dictionary("string.qdx", R"({"variables": [{"name": "String", "options": {"default": ""}}],
      "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "a"}]}]})"));
  // The only row is String; no count row is added.
  ASSERT_EQ(Model().rowCount(), 1);
  EXPECT_EQ(Shown(0).toStdString(), "<twelve.txt> (12)");
  // A set ForegroundRole marks the placeholder as grey.
  EXPECT_TRUE(Model().index(0, 1).data(Qt::ForegroundRole).isValid()) << "grey";
}

TEST_F(SetPanelTest, ClicksKeysAndCommandsWriteTheValues) {
  Select(Dictionary("params.qdx", kParams));
  TParamList& list = Params();
  // Clicks the centre of the value cell in the given row.
  const auto click = [&](int row) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualRect(Model().index(row, 1)).center());
  };
  // Gender is a fixed list of two entries, so each click flips it (f to m, then back) without
  // opening an editor.
  click(0);
  EXPECT_EQ(shell->DicIniFile().ReadValue("Gender", "").toStdString(), "m") << "a two-entry list flips with a click";
  EXPECT_FALSE(list.Editing());
  click(0);
  EXPECT_EQ(shell->DicIniFile().ReadValue("Gender", "").toStdString(), "f");

  list.setFocus();
  list.setCurrentIndex(Model().index(1, 0));
  // Age starts at its default of 3; six steps reach the maximum of 9.
  for (int i = 0; i < 6; ++i) QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(Shown(1).toStdString(), "9");
  QTest::keyClick(&list, Qt::Key_Right);
  EXPECT_EQ(Shown(1).toStdString(), "1") << "past the maximum: the minimum";
  QTest::keyClick(&list, Qt::Key_Left);
  EXPECT_EQ(Shown(1).toStdString(), "9");
  Window().UpdateActions();
  // ValueDefault removes the stored value, so the row shows the default, 3, again.
  ASSERT_TRUE(Window().Commands()["ValueDefault"]->isEnabled());
  Window().Commands()["ValueDefault"]->trigger();
  EXPECT_FALSE(shell->DicIniFile().HasValue("Age")) << "the stored value is gone";
  EXPECT_EQ(Shown(1).toStdString(), "3");

  list.setCurrentIndex(Model().index(3, 0));
  // On the count row, ValueDefault puts the count back to 25.
  shell->Fields().SetCount(7);
  Window().Commands()["ValueDefault"]->trigger();
  EXPECT_EQ(shell->Fields().Count(), 25);

  // Paste is normalised by the options: what breaks them is never stored.
  list.setCurrentIndex(Model().index(2, 0));
  // Eight characters against a maxLength of 5; only the stored length is checked.
  QApplication::clipboard()->setText("abcdefgh");
  EXPECT_TRUE(list.Context().Enabled("EditPaste"));
  list.Context().Run("EditPaste");
  EXPECT_LE(shell->DicIniFile().ReadValue("Motto", "").size(), 5);
  QApplication::clipboard()->setText("abcde");
  list.Context().Run("EditPaste");
  EXPECT_EQ(shell->DicIniFile().ReadValue("Motto", "").toStdString(), "abcde");
  EXPECT_TRUE(list.Context().Enabled("EditCut"));
  list.Context().Run("EditCut");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "abcde");
  EXPECT_EQ(shell->DicIniFile().ReadValue("Motto", "?").toStdString(), "");
  // Delete is off once the value is already empty.
  EXPECT_FALSE(list.Context().Enabled("EditDelete")) << "already the empty value";
  list.Context().Run("EditUndo");
  EXPECT_EQ(shell->DicIniFile().ReadValue("Motto", "").toStdString(), "abcde") << "undo restores the replaced value";
  list.setCurrentIndex(Model().index(0, 0));
  EXPECT_FALSE(list.Context().Enabled("EditDelete")) << "a fixed list cannot be emptied";

  // Written straight into the file: three spaces show as a placeholder with their count.
  shell->DicIniFile().WriteValue("Motto", "   ");
  EXPECT_EQ(Shown(2).toStdString(), "<Space> (3)");
  // DicReset removes every stored value, including Gender's.
  Window().Commands()["DicReset"]->trigger();
  EXPECT_FALSE(shell->DicIniFile().HasValue("Motto"));
  EXPECT_FALSE(shell->DicIniFile().HasValue("Gender"));
}

TEST_F(SetPanelTest, TheInPlaceEditorWritesOnEnterAndEndsWithTheDictionary) {
  const QString file = Dictionary("params.qdx", kParams);
  Select(file);
  TParamList& list = Params();
  list.setFocus();
  list.setCurrentIndex(Model().index(2, 0));
  // Return opens the in-place editor on the Motto row.
  QTest::keyClick(&list, Qt::Key_Return);
  ASSERT_TRUE(list.Editing());
  EXPECT_FALSE(list.Context().Enabled("EditCopy")) << "the edit commands are off while editing";
  auto* editor = list.findChild<TEditor*>();
  ASSERT_NE(editor, nullptr);
  QLineEdit* edit = editor->findChild<QLineEdit*>();
  ASSERT_NE(edit, nullptr);
  // Motto's maxLength of 5 keeps "Brave" and drops the rest.
  QTest::keyClicks(edit, "Brave heart");
  EXPECT_EQ(edit->text().toStdString(), "Brave") << "the options refuse what is too long";
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_FALSE(list.Editing());
  EXPECT_EQ(shell->DicIniFile().ReadValue("Motto", "").toStdString(), "Brave");

  list.setCurrentIndex(Model().index(1, 0));
  QTest::keyClick(&list, Qt::Key_Return);
  ASSERT_TRUE(list.Editing());
  // Selects another dictionary while the Age row is being edited.
  Select(Dictionary("other.qdx", R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "a"}]}]})"));
  EXPECT_FALSE(list.Editing()) << "a new master dictionary ends the editing";
  // other.qdx has no variables, so the count row is left alone.
  EXPECT_EQ(Model().rowCount(), 1);
}

// Enter writes the count and closes its editor once: the write brings the rows anew, which
// closes the editor already (Qt warned of an editor that no longer belonged to the view).
TEST_F(SetPanelTest, EnterOnTheCountClosesItsEditorOnce) {
  Select(Dictionary("params.qdx", kParams));
  TParamList& list = Params();
  int countRow = -1;
  for (int row = 0; row < Model().rowCount(); ++row)
    if (Model().IsCountRow(row)) countRow = row;
  ASSERT_GE(countRow, 0);
  // Static because the handler must be a lambda without captures to convert to a QtMessageHandler;
  // a static local needs no capture.
  static QStringList warnings;
  warnings.clear();
  const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    warnings << text;
  });
  list.setFocus();
  list.setCurrentIndex(Model().index(countRow, 0));
  QTest::keyClick(&list, Qt::Key_Return);
  // If no editor opened, the typing is skipped so the handler is still restored before the
  // assertion below can return.
  QLineEdit* edit = list.findChild<TEditor*>() ? list.findChild<TEditor*>()->findChild<QLineEdit*>() : nullptr;
  if (edit) {
    edit->selectAll();
    QTest::keyClicks(edit, "30");
    QTest::keyClick(edit, Qt::Key_Return);
  }
  // Lets queued events run so a warning raised after Return is still collected.
  QTest::qWait(0);
  qInstallMessageHandler(previous);
  ASSERT_NE(edit, nullptr);
  EXPECT_FALSE(list.Editing());
  EXPECT_EQ(shell->Fields().Count(), 30);
  EXPECT_TRUE(warnings.filter(QStringLiteral("does not belong to this view")).isEmpty()) << warnings.join(u'\n').toStdString();
}

TEST_F(SetPanelTest, ListCommandsChooseCreateAndClearTheList) {
  Window();
  const QString existing = QDir(home.path()).filePath("names.txt");
  QFile keep(existing);
  ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
  // 5 + 1 + 7 + 1 = 14 bytes, the size checked after the cancelled New.
  keep.write("Ardil\nBel\tmor\n");
  keep.close();
  // The open dialog returns this file.
  dialogs.open = {existing};
  Window().UpdateActions();
  Window().Commands()["ListSelectBrowse"]->trigger();
  EXPECT_EQ(shell->AppIniFile().ListFile(), existing);
  EXPECT_EQ(Window().Settings().ListView().model()->rowCount(), 2);
  EXPECT_EQ(Window().Settings().ListView().model()->index(1, 0).data().toString().toStdString(), "Belmor") << "tabs removed";
  EXPECT_EQ(Window().SetPanel().Page(), 1) << "the list page comes forward";
  EXPECT_EQ(Window().SetPanel().Title().Text().toStdString(), "names");

  dialogs.save = QDir(home.path()).filePath("fresh.txt");
  Window().Commands()["ListSelectNew"]->trigger();
  EXPECT_EQ(shell->AppIniFile().ListFile(), dialogs.save);
  // Only the UTF-16 little-endian byte order mark, with no lines.
  EXPECT_EQ(ReadFile(dialogs.save), QByteArray("\xFF\xFE", 2)) << "a new list is an empty UTF-16 file";
  // Reads the text of the label on the list page (page 1).
  const auto emptyText = [&] { return Window().SetPanel().Pages().widget(1)->findChild<QLabel*>()->text().toStdString(); };
  EXPECT_EQ(emptyText(), "The list file is empty.") << "its title names it: it is loaded";
  // An empty save name makes the New dialog count as cancelled.
  dialogs.save.clear();
  Window().Commands()["ListSelectNew"]->trigger();  // cancelled
  EXPECT_EQ(QFileInfo(existing).size(), 14) << "nothing else was touched";

  Window().UpdateActions();
  // Clearing the list empties the stored file name and greys the title.
  Window().Commands()["ListSelectNone"]->trigger();
  EXPECT_TRUE(shell->AppIniFile().ListFile().isEmpty());
  EXPECT_TRUE(Window().SetPanel().Title().Grey());
  EXPECT_EQ(emptyText(), "No list file is loaded.");
}

// Delete (and Cut) on the Count row bring the count's default back, as Reset does: an empty
// count is none.
TEST_F(SetPanelTest, DeleteOnTheCountBringsItsDefault) {
  Window();
  TParamList& list = Params();
  shell->Fields().SetCount(7);
  list.setFocus();
  // With no dictionary, the last row is the only one: the count row.
  list.setCurrentIndex(Model().index(Model().rowCount() - 1, 0));
  ASSERT_TRUE(Model().IsCountRow(list.currentIndex().row()));
  // Run returns true when the command ran.
  ASSERT_TRUE(TCommandContext::Of(&list)->Run("EditDelete"));
  EXPECT_EQ(shell->Fields().Count(), 25);
  shell->Fields().SetCount(7);
  ASSERT_TRUE(TCommandContext::Of(&list)->Run("EditCut"));
  EXPECT_EQ(shell->Fields().Count(), 25);
  // Cut put the old count on the clipboard before bringing the default back.
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "7");
}

TEST(RowSync, TwoListsKeepToTheSameRowWhileTheConditionHolds) {
  QStringListModel left(QStringList{"a", "b", "c"}), right(QStringList{"1", "2", "3"});
  QListView a, b;
  a.setModel(&left);
  b.setModel(&right);
  bool active = true;
  // The lambda is asked on each change of the current row; while it returns false, the lists are
  // left apart.
  TRowSync sync(a, b, [&active] { return active; }, nullptr);
  a.setCurrentIndex(left.index(2, 0));
  EXPECT_EQ(b.currentIndex().row(), 2);
  b.setCurrentIndex(right.index(1, 0));
  EXPECT_EQ(a.currentIndex().row(), 1) << "and the reverse";
  active = false;
  a.setCurrentIndex(left.index(0, 0));
  // b stays on row 1, where it was before the condition failed.
  EXPECT_EQ(b.currentIndex().row(), 1) << "not while the condition fails";
}

} // namespace
