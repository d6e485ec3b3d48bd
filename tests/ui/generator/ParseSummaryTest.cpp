// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Session.h"
#include "shell/Summary.h"
#include "ui/generator/ParseList.h"
#include "ui/generator/ParseModel.h"
#include "ui/generator/ShownValue.h"
#include "ui/generator/SummaryModel.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Each pair is a group and an element; one result line carries them all.
void AddParse(TSession& session, const std::vector<std::pair<QString, QString>>& elements) {
  TParse parse;
  for (const auto& [group, text] : elements) parse.Add(group, text);
  // A default result line is passed by address; the parse is what the tests inspect.
  const TResultLine line;
  session.AddResult(&line, parse, 45000.0, 45000.0);
}

// The rows as "value:count", a group's elements in brackets after it.
QString ShownRows(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
  QStringList parts;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex at = model.index(row, pcValue, parent);
    QString part = at.data().toString() + u':' + model.index(row, pcCount, parent).data().toString();
    // Only rows with children, the groups, get a bracketed part, so nesting is shown one level
    // deep here.
    if (model.rowCount(at) > 0) part += u'[' + ShownRows(model, at) + u']';
    parts << part;
  }
  return parts.join(u' ');
}

std::string Shown(const QAbstractItemModel& model) {
  return ShownRows(model).toStdString();
}

class ParseModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The first line gives Kind elf twice and dwarf once, plus unnamed 7, 10, x and two spaces;
    // the second adds a third elf and the group Home.
    AddParse(session, {{"Kind", "elf"}, {"Kind", "elf"}, {"Kind", "dwarf"}, {"", "7"}, {"", "10"}, {"", "x"}, {"", "  "}});
    AddParse(session, {{"Kind", "elf"}, {"Home", "Vale"}});
  }
  TSession session;
};

TEST_F(ParseModelTest, GroupsComeFirstWithTheirElementsAndUnnamedElementsAreTopRows) {
  TParseModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // The blank element "  " is shown as "<Space> (2)", with the count of its spaces.
  EXPECT_EQ(Shown(model), "Kind:4[elf:3 dwarf:1] Home:1[Vale:1] 7:1 10:1 x:1 <Space> (2):1");
  const QModelIndex kind = model.index(0, 0);
  EXPECT_TRUE(model.IsGroup(kind));
  // Size is Kind's two distinct elements; the length 4 matches the four letters of Kind, as elf 3
  // and dwarf 5 do in the copied rows below.
  EXPECT_EQ(model.index(0, pcSize).data().toString(), "2");
  EXPECT_EQ(model.index(0, pcLength).data().toString(), "4");
  // Percent is an element's share of its group's count: elf 3 of 4 gives 75, dwarf 1 of 4 gives
  // 25.
  EXPECT_EQ(model.index(0, pcPercent, kind).data().toString(), "75");
  EXPECT_EQ(model.index(1, pcPercent, kind).data().toString(), "25");
  // Ratio compares a count with the largest in the same group: dwarf 1 against elf 3 gives 33.333.
  EXPECT_EQ(model.index(1, pcRatio, kind).data().toString(), "33.333");
  // Top-level row 5 comes after Kind, Home, 7, 10 and x, so it is the blank element.
  EXPECT_TRUE(model.index(5, pcValue).data(Qt::ForegroundRole).isValid()) << "a blank value is drawn grey";
  // Value returns the raw text, not the placeholder.
  EXPECT_EQ(model.Value(model.index(5, 0)), "  ");
}

TEST_F(ParseModelTest, SortingIsATotalOrderWithGroupsFirstAndCountsLargestFirst) {
  TParseModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TParseList list(model, nullptr);
  list.SortBy(pcCount);
  EXPECT_EQ(Shown(model), "Kind:4[elf:3 dwarf:1] Home:1[Vale:1] 7:1 10:1 x:1 <Space> (2):1");
  // A second click on the same column reverses the order.
  list.SortBy(pcCount);
  EXPECT_EQ(Shown(model), "Home:1[Vale:1] Kind:4[dwarf:1 elf:3] 7:1 10:1 x:1 <Space> (2):1")
      << "the second click shows the smallest counts first, groups still before elements";
  for (int i = 0; i < 3; ++i) {
    list.SortBy(pcValue);
    // The three clicks switch the order back and forth, so the text is checked only on the
    // ascending ones; 7 comes before 10 by number and the blank before x.
    if (model.SortOrder() == Qt::AscendingOrder) {
      EXPECT_EQ(Shown(model), "Home:1[Vale:1] Kind:4[dwarf:1 elf:3] 7:1 10:1 <Space> (2):1 x:1");
    }
  }
  EXPECT_EQ(list.header()->sortIndicatorSection(), pcValue);
}

TEST(ParseValueLess, NumbersByValueThenTextsWithoutCase) {
  QStringList values{"A", "", "10", "1a", "9", "a", "b"};
  for (int i = 0; i < 3; ++i) {
    // Sorting again after each reverse checks that the result does not depend on the input order;
    // numbers come first by value (9 before 10), then texts.
    std::sort(values.begin(), values.end(), ParseValueLess);
    EXPECT_EQ(values, (QStringList{"9", "10", "", "1a", "A", "a", "b"}));
    std::reverse(values.begin(), values.end());
  }
}

TEST_F(ParseModelTest, RefreshAppendsNewElementsAndKeepsTheSelectionOnItsRow) {
  TParseModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TParseList list(model, nullptr);
  list.SortBy(pcCount);  // largest first
  const QModelIndex kind = model.index(0, 0);
  // With counts largest first, row 1 of Kind is dwarf (1), behind elf (3).
  list.selectionModel()->select(model.index(1, 0, kind), QItemSelectionModel::Select | QItemSelectionModel::Rows);
  AddParse(session, {{"Kind", "dwarf"}, {"Kind", "dwarf"}, {"Kind", "dwarf"}, {"Kind", "orc"}, {"New", "one"}, {"", "y"}});
  model.Refresh();
  // Three more dwarfs raise it to 4 and to the top, and Kind to 8 (4 + 3 + 1); the new group New
  // and the unnamed y join the existing ones.
  EXPECT_EQ(Shown(model), "Kind:8[dwarf:4 elf:3 orc:1] Home:1[Vale:1] New:1[one:1] 7:1 10:1 x:1 <Space> (2):1 y:1");
  ASSERT_EQ(list.SelectedRows().size(), 1);
  EXPECT_EQ(model.Value(list.SelectedRows().front()), "dwarf") << "the selection follows its element";
  session.Clear();
  model.Refresh();
  EXPECT_EQ(model.rowCount(), 0) << "an emptied session empties the page";
}

TEST_F(ParseModelTest, CopyGivesRowsAsTextAndCopyAsLineTheValuesAlone) {
  TParseModel model(session);
  TParseList list(model, nullptr);
  const QModelIndex kind = model.index(0, 0);
  // Rows are selected out of display order and include a group, Kind.
  for (const QModelIndex& row : {model.index(1, 0, kind), model.index(2, 0), kind, model.index(0, 0, kind)})
    list.selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
  // The values come in display order, Kind, elf, dwarf, 7, whatever order they were selected in.
  EXPECT_EQ(list.ValuesLine().toStdString(), "Kindelfdwarf7") << "display order, nothing between";
  list.Context().Run("EditCopyAsLine");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Kindelfdwarf7");
  // Tab-separated columns per row: value, size, length, count, percent, ratio; the group fills
  // only size, length and count, and 7's percent is 25 because four unnamed elements share the top
  // level.
  EXPECT_EQ(list.RowsText().toStdString(), "Kind\t2\t4\t4\t\t\nelf\t\t3\t3\t75\t100\ndwarf\t\t5\t1\t25\t33.333\n7\t\t1\t1\t25\t100\n");
  list.selectionModel()->clear();
  // With nothing selected the command is disabled.
  EXPECT_FALSE(list.Context().Enabled("EditCopyAsLine"));
}

TEST(ShownValue, PlaceholdersAndShortDecimals) {
  EXPECT_EQ(BlankPlaceholder(""), "<Empty>");
  EXPECT_EQ(BlankPlaceholder("   "), "<Space> (3)");
  // Text that is not blank gets no placeholder.
  EXPECT_FALSE(BlankPlaceholder(" a "));
  const std::pair<double, const char*> decimals[] = {{75, "75"}, {33.33333, "33.333"}, {0.5, "0.5"}, {12.0004, "12"}};
  // At most three decimals, with trailing zeros dropped: 12.0004 becomes "12".
  for (const auto& [value, text] : decimals) EXPECT_EQ(ShortDecimal(value), text) << value;
}

TEST(SummaryModel, FiveGroupsAndACollapsedGroupShowsItsLastRow) {
  TSession session;
  AddParse(session, {{"", "a"}});
  session.UpdateStats([](TSessionStats& s) {
    s.Amount = 4;
    s.Processed = 1;
  });
  // The callback sets the number of top-level groups, here five.
  TSummaryModel model(session, [] { return 5u; });
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(model.rowCount(), 5);
  const QModelIndex result = model.index(0, 0);
  EXPECT_EQ(result.data().toString(), "Result");
  EXPECT_EQ(model.index(0, 1).data().toString(), "") << "an expanded group shows no figures";
  EXPECT_EQ(model.index(3, 0, result).data().toString(), "Amount");
  EXPECT_EQ(model.index(3, 2, result).data().toString(), "3");
  EXPECT_TRUE(model.index(1, 0, result).data(Qt::ForegroundRole).isValid()) << "Checked is grey";
  // After the group is collapsed, its row shows figures in columns 1 and 3.
  model.SetExpanded(0, false);
  EXPECT_EQ(model.index(0, 1).data().toString(), "1");
  EXPECT_EQ(model.index(0, 3).data().toString(), "4");
  session.UpdateStats([](TSessionStats& s) { s.Processed = 2; });
  // Column 1 of the collapsed row follows Processed once the model is refreshed.
  model.Refresh();
  EXPECT_EQ(model.index(0, 1).data().toString(), "2");
}

} // namespace
