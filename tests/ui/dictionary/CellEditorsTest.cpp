// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/Functions.h"
#include "model/Links.h"
#include "model/Values.h"
#include "shell/DicDocument.h"
#include "ui/controls/Editors.h"
#include "ui/dictionary/CellEditors.h"
#include "ui/dictionary/Pickers.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <algorithm>

using namespace gs;

namespace {

// True when a non-header item carries the number; headers are left out because each one has number
// -1.
bool Lists(const TPickerItems& list, int number) {
  return std::any_of(list.items.begin(), list.items.end(), [number](const TPickItem& i) { return !i.header && i.number == number; });
}

// Counts the group headers, so a test can see that adding a link adds exactly one group.
int Headers(const TPickerItems& list) {
  return int(std::count_if(list.items.begin(), list.items.end(), [](const TPickItem& i) { return i.header; }));
}

} // namespace

TEST(Pickers, TheFunctionListHidesHiddenFunctionsAndShowsLinksOnlyWhenThereAreAny) {
  TDicDocument doc;
  // The function passed as current; the picker should start on it.
  const TFunction* substring = StdFuncs().Get(fnSubstring);
  TPickerItems list = FunctionPicker(doc, substring);
  EXPECT_TRUE(list.groupMode);
  EXPECT_EQ(list.prefix, "F");
  // Counts the hidden functions the catalogue knows, so the check below cannot pass with no cases
  // at all.
  int hiddenKnown = 0;
  for (quint16 hidden : HiddenFunctions)
    if (const TFunction* f = StdFuncs().Get(hidden)) {
      ++hiddenKnown;
      // Functions are matched by the document's edit token as an int, the number a picker item
      // carries.
      EXPECT_FALSE(Lists(list, doc.EditToken(f).toInt())) << hidden;
    }
  EXPECT_GT(hiddenKnown, 0) << "the catalogue holds hidden functions";
  EXPECT_TRUE(Lists(list, doc.EditToken(substring).toInt()));
  // initial is an index into items, not an item number.
  EXPECT_EQ(list.items[size_t(list.initial)].number, doc.EditToken(substring).toInt()) << "the current function is chosen";
  EXPECT_TRUE(list.items.front().header);
  // Every header has number -1, so no header can match a real function token.
  for (const TPickItem& item : list.items)
    if (item.header) {
      EXPECT_EQ(item.number, -1) << item.text.toStdString();
    }
  const int headers = Headers(list);

  // Once the dictionary holds a link, a Links group appears at the end: its header is second to
  // last and the link is last.
  auto link = std::make_unique<TLink>();
  link->SetFileName(QStringLiteral("/nowhere/places.qdx"));
  const TLink* added = doc.Dictionary().Links().Add(std::move(link));
  list = FunctionPicker(doc, added);
  EXPECT_EQ(Headers(list), headers + 1) << "the Links group";
  EXPECT_TRUE(list.items[list.items.size() - 2].header);
  EXPECT_EQ(list.items.back().number, doc.EditToken(added).toInt());
  // Passing the link as the current callee makes it the initial item.
  EXPECT_EQ(size_t(list.initial), list.items.size() - 1) << "the link called is chosen";
}

TEST(Pickers, OptionCellsHaveThePickerOfTheirKind) {
  // {kind, column, option}: the picker's length (0 for a cell without one) and what it starts on.
  struct Case {
    quint8 kind;
    int column;
    int option;
    bool picker;
  };
  // Cases without a picker are an answer cell, column 0 of a condition and column 2 of a selector.
  for (const Case& c : {Case{nkRequest, 0, rcChecked, true}, Case{nkOrder, 0, 1, true}, Case{nkLogic, 0, 2, true},
                        Case{nkRequisite, 0, 1, true}, Case{nkSelector, 1, 0, true}, Case{nkCondition, 1, 3, true},
                        Case{nkAnswer, 0, 0, false}, Case{nkCondition, 0, 0, false}, Case{nkSelector, 2, 0, false}}) {
    const TPickerItems list = OptionPicker(c.kind, c.column, c.option);
    SCOPED_TRACE(testing::Message() << int(c.kind) << "/" << c.column);
    // An empty items list stands for a cell without a picker.
    EXPECT_EQ(!list.items.empty(), c.picker);
    if (c.picker) {
      // The picker starts on the item whose number equals the cell's current option.
      EXPECT_EQ(list.items[size_t(list.initial)].number, c.option);
    }
  }
}

TEST(CellEditors, TheListDeliversItsChoiceNeverAHeaderAndNothingUnchanged) {
  TPickerItems items;
  // Headers sit at indexes 0 and 3; the choices are at 1, 2 and 4, with numbers 1, 2 and 3.
  items.items = {{"Group A", -1, true}, {"one", 1, false}, {"two", 2, false}, {"Group B", -1, true}, {"three", 3, false}};
  items.initial = 1;
  items.groupMode = true;
  items.prefix = QStringLiteral("F");
  {
    TListCellEditor editor(nullptr, items);
    editor.show();
    editor.OpenList();
    EXPECT_TRUE(editor.Popup()->isVisible()) << "the list opens at once";
    EXPECT_EQ(editor.Current(), 1) << "on the choice it started with";
    EXPECT_FALSE(editor.Result().has_value()) << "nothing taken, nothing changes";
    // Index 3 is "Group B", a header, so the highlight moves on to index 4, "three".
    editor.SetCurrent(3);
    EXPECT_EQ(editor.Current(), 4) << "a header passes the highlight on";
    // Index 0 is the "Group A" header and is never delivered.
    editor.Choose(0);
    EXPECT_FALSE(editor.Result().has_value()) << "a header is never taken";
    // Index 1 is the choice the editor started with, so taking it again is no change.
    editor.Choose(1);
    EXPECT_FALSE(editor.Result().has_value()) << "the same choice again";
  }
  {
    // Typing filters the list; Enter takes the highlighted item in one press.
    TListCellEditor editor(nullptr, items);
    QSignalSpy accepted(&editor, &TCellEditor::Accepted);
    editor.show();
    editor.OpenList();
    // Only "three" contains "hr", so the filtered popup has a single row; Current still reports
    // index 4 in the full list.
    QTest::keyClicks(editor.Filter(), "hr");
    EXPECT_EQ(editor.Popup()->model()->rowCount(), 1) << "only three contains it";
    EXPECT_EQ(editor.Current(), 4);
    QTest::keyClick(editor.Popup(), Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
    // The result is the prefix "F" followed by the item's number, 3.
    EXPECT_EQ(editor.Result().value_or(QString()).toStdString(), "F3");
  }
  // With the trailing true, even the unchanged initial choice is delivered, giving "F1".
  TListCellEditor always(nullptr, items, true);
  EXPECT_EQ(always.Result().value_or(QString()).toStdString(), "F1") << "the change-type mode applies even the same choice";
}

// The entries of a fixed list are a picker too: shown by their aliases, delivering the entry.
TEST(CellEditors, AFixedListIsPickedByItsAliases) {
  // The stored entries are "f" and "m"; the aliases are given one per line, separated by CR LF.
  TEditorOptions options;
  options.PickList().SetItems({QStringLiteral("f"), QStringLiteral("m")});
  options.SetFixed(true);
  options.AliasList().SetCurrentText(QStringLiteral("Female\r\nMale"));
  // Items show the aliases, and the current value "m" is the second entry, so initial is 1.
  const TPickerItems list = FixedListPicker(options, QStringLiteral("m"));
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].text.toStdString(), "Female");
  EXPECT_EQ(list.initial, 1);
  TListCellEditor editor(nullptr, list);
  editor.show();
  editor.OpenList();
  QTest::keyClicks(editor.Filter(), "fem");
  QTest::keyClick(editor.Popup(), Qt::Key_Return);
  // Typing "fem" finds "Female", but the result is "T" plus the stored entry "f", not the alias.
  EXPECT_EQ(editor.Result().value_or(QString()).toStdString(), "Tf");
  // A value that is not in the pick list gives initial -1.
  EXPECT_EQ(FixedListPicker(options, QStringLiteral("x")).initial, -1) << "a value none of them";
}

TEST(CellEditors, TheTextFieldDeliversAnyChangeAndEndsOnce) {
  TTextCellEditor editor(nullptr, QStringLiteral("Anna"), QString(), *StdOptions().eoString);
  EXPECT_FALSE(editor.Result().has_value());
  // Only the letter case differs from "Anna", yet this still counts as a change and is delivered
  // with prefix "T".
  editor.Editor()->SetText(QStringLiteral("anna"));
  EXPECT_EQ(editor.Result().value_or(QString()).toStdString(), "Tanna") << "a change of case is a change";
  QSignalSpy accepted(&editor, &TCellEditor::Accepted);
  QSignalSpy cancelled(&editor, &TCellEditor::Cancelled);
  // Only the first Finish emits anything; once the editor has ended, later accepts and cancels are
  // ignored.
  editor.Finish(true);
  editor.Finish(false);
  editor.Finish(true);
  EXPECT_EQ(accepted.count(), 1);
  EXPECT_EQ(cancelled.count(), 0);

  // The trailing true delivers the text even when it is unchanged.
  TTextCellEditor always(nullptr, QStringLiteral("Anna"), QString(), *StdOptions().eoString, true);
  EXPECT_EQ(always.Result().value_or(QString()).toStdString(), "TAnna");
}
