// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/IniFilesEx.h"
#include "platform/FileTimes.h"
#include "ui/controls/TreeColumns.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QLocale>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Layout for section "Test" with default widths 150, 90 and 60; the third column starts hidden
// because its flag is false, which the first read checks.
const TColumnLayoutDef kDef = {QStringLiteral("Test"), {{150, true}, {90, true}, {60, false}}};

// A sortable three-column tree; the model is set first so the header has three sections for the
// layout to size, hide and sort.
struct TTree {
  TTree() : model(0, 3) {
    view.setModel(&model);
    view.setSortingEnabled(true);
  }
  QStandardItemModel model;
  QTreeView view;
  QHeaderView& header() { return *view.header(); }
};

TEST(TreeColumns, ALayoutComesBackAndABadOneIsIgnored) {
  // The INI is created with an empty file name, and the same object carries the layout from the
  // first tree to the second.
  TIniFileEx ini(QString(), TTextEncoding::Utf8, true, false);
  {
    // The inner scope ends the first tree before the second one reads what it wrote.
    TTree tree;
    ReadColumnLayout(ini, kDef, tree.header());
    EXPECT_EQ(tree.header().sectionSize(0), 150);
    EXPECT_TRUE(tree.header().isSectionHidden(2));
    tree.header().setSectionHidden(2, false);
    tree.header().resizeSection(2, 77);
    tree.header().setSectionHidden(1, true);
    // The sort column and order are saved with the layout and must come back on the new tree.
    tree.header().setSortIndicator(2, Qt::DescendingOrder);
    WriteColumnLayout(ini, kDef, tree.header());
  }
  // The stored text has one visibility flag per column, in column order: column 1 was hidden and
  // column 2 was shown, so the text is "1, 0, 1".
  EXPECT_EQ(ini.ReadString(u"Test", u"ListColumns", QString()), "1, 0, 1");
  TTree again;
  ReadColumnLayout(ini, kDef, again.header());
  EXPECT_TRUE(again.header().isSectionHidden(1));
  EXPECT_FALSE(again.header().isSectionHidden(2));
  EXPECT_EQ(again.header().sectionSize(2), 77);
  EXPECT_EQ(again.header().sortIndicatorSection(), 2);
  EXPECT_EQ(again.header().sortIndicatorOrder(), Qt::DescendingOrder);

  // A list that hides the first column, or widths that make a column vanish: the designed layout.
  const struct { const char* columns; const char* widths; } bad[] = {{"0, 1, 1", "150, 90, 60"}, {"1, 1, 1", "150, 0, 60"},
                                                                     {"1, 1, 1", "150, x, 60"}, {"1, 1, 1", "150, -5, 60"}};
  // Whatever the stored text says, every visible column must be at least 8 wide and column 0 must
  // stay shown.
  for (const auto& b : bad) {
    ini.WriteString(u"Test", u"ListColumns", QString::fromLatin1(b.columns));
    ini.WriteString(u"Test", u"ListColumnWidths", QString::fromLatin1(b.widths));
    TTree tree;
    ReadColumnLayout(ini, kDef, tree.header());
    // Hidden sections are skipped because a hidden section reports a size of zero.
    for (int i = 0; i < 3; ++i)
      if (!tree.header().isSectionHidden(i)) EXPECT_GE(tree.header().sectionSize(i), 8) << b.columns << " " << b.widths;
    EXPECT_FALSE(tree.header().isSectionHidden(0)) << b.columns;
  }
}

} // namespace

namespace {

// A moment of today shows its time to the second; another day its short date.
TEST(TreeColumns, MomentsShowTheTimeTodayAndTheDateOtherwise) {
  // "Today" is passed to MomentText explicitly, so the result does not depend on the clock.
  const QDate today(2026, 12, 13);
  const TDateTime morning = DateTimeFromQt(QDateTime(today, QTime(9, 5, 7)));
  const TDateTime yesterday = DateTimeFromQt(QDateTime(today.addDays(-1), QTime(23, 59, 0)));
  // The hour has no leading zero, while the minutes and seconds are padded: 9:05:07.
  EXPECT_EQ(MomentText(morning, today), "9:05:07");
  // Even 23:59 on the day before counts as another day, so the text is the locale's short date.
  EXPECT_EQ(MomentText(yesterday, today), QLocale().toString(today.addDays(-1), QLocale::ShortFormat));
  // A zero moment yields an empty text.
  EXPECT_EQ(MomentText(0, today), "");
}

} // namespace
