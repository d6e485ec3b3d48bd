// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharGrid.h"
#include "ui/chars/CharModel.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// chars is declared before the model and the model before the grid, because each is constructed
// over the one before it.
struct TGridFixture {
  explicit TGridFixture(const char* text, int width, int height = 200) : chars(QString::fromUtf8(text)), model(chars), grid(model) {
    grid.resize(width, height);
    grid.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
  }
  QString chars;
  TCharModel model;
  TCharGrid grid;
};

TEST(CharGrid, AWideGridShowsOneRowWithAColumnPerCharacter) {
  // At 600 pixels all six cells fit in one row.
  TGridFixture f("abcdef", 600);
  EXPECT_EQ(f.model.rowCount(), 1);
  EXPECT_EQ(f.model.columnCount(), 6);
  // Cells are squares of kCellSize.
  EXPECT_EQ(f.grid.columnWidth(0), TCharGrid::kCellSize);
  EXPECT_EQ(f.grid.rowHeight(0), TCharGrid::kCellSize);
  // Exactly three cells plus the frame on both sides fit three columns, so six characters take two
  // rows.
  f.grid.resize(3 * TCharGrid::kCellSize + 2 * f.grid.frameWidth(), 200);
  EXPECT_EQ(f.model.columnCount(), 3);
  EXPECT_EQ(f.model.rowCount(), 2);
}

TEST(CharGrid, AGridNarrowerThanACellHasOneColumn) {
  // A grid narrower than one cell still gets one column, so three characters make three rows.
  TGridFixture f("abc", 20, 300);
  EXPECT_EQ(f.grid.FittingColumns(), 1);
  EXPECT_EQ(f.model.columnCount(), 1);
  EXPECT_EQ(f.model.rowCount(), 3);
  // Even at 1 by 1 the column count never drops to zero.
  f.grid.resize(1, 1);
  EXPECT_EQ(f.model.columnCount(), 1);
}

TEST(CharGrid, ArrowsStayInTheRowAndKeysAndClicksAskForSendAndDelete) {
  // The width assumes a frame of 2 pixels on each side; the ASSERT checks that three columns
  // resulted. The rows are "abc" and "de" plus an empty cell.
  TGridFixture f("abcde", 3 * TCharGrid::kCellSize + 2 * 2, 300);
  ASSERT_EQ(f.model.columnCount(), 3);
  QSignalSpy send(&f.grid, &TCharGrid::SendRequested);
  QSignalSpy remove(&f.grid, &TCharGrid::DeleteRequested);
  f.grid.setFocus();
  f.grid.FocusPosition(1);
  struct TStep {
    Qt::Key key;
    int focused;
  };
  // b, then c at the row's end; right stays; the next row begins with d; e is the last.
  for (const TStep& s : {TStep{Qt::Key_Right, 2}, TStep{Qt::Key_Right, 2}, TStep{Qt::Key_Left, 1},
                         TStep{Qt::Key_Left, 0}, TStep{Qt::Key_Left, 0}}) {
    QTest::keyClick(&f.grid, s.key);
    EXPECT_EQ(f.grid.FocusedPosition(), s.focused);
  }
  f.grid.FocusPosition(3);
  QTest::keyClick(&f.grid, Qt::Key_Left);
  // Left at the start of the second row does not wrap into the row above.
  EXPECT_EQ(f.grid.FocusedPosition(), 3) << "not into the row above";
  QTest::keyClick(&f.grid, Qt::Key_Right);
  QTest::keyClick(&f.grid, Qt::Key_Right);
  // From "e", Right does not move onto the empty third cell of the row.
  EXPECT_EQ(f.grid.FocusedPosition(), 4) << "not onto the empty cell";
  QTest::keyClick(&f.grid, Qt::Key_Return);
  QTest::keyClick(&f.grid, Qt::Key_Delete);
  EXPECT_EQ(send.count(), 1);
  // The grid only emits the requests, once for each key; it does not change the set itself.
  EXPECT_EQ(remove.count(), 1);

  const QPoint b = f.grid.visualRect(f.model.index(0, 1)).center();
  QTest::mouseClick(f.grid.viewport(), Qt::LeftButton, {}, b);
  EXPECT_EQ(f.grid.FocusedPosition(), 1);
  // A double click on a character's cell asks for a send.
  QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, b);
  EXPECT_EQ(send.count(), 2);
  // Cell (1, 2) is the empty cell after "e".
  QTest::mouseDClick(f.grid.viewport(), Qt::LeftButton, {}, f.grid.visualRect(f.model.index(1, 2)).center());
  EXPECT_EQ(send.count(), 2) << "an empty cell sends nothing";
  EXPECT_EQ(f.grid.FocusedPosition(), 1);
}

TEST(CharGrid, TheFocusStaysOnItsPlaceWhileTheCellsFlow) {
  TGridFixture f("abcdef", 600);
  f.grid.FocusPosition(4);
  // Two columns put position 4 ("e") at row 2, column 0.
  f.grid.resize(2 * TCharGrid::kCellSize + 2 * f.grid.frameWidth(), 300);
  ASSERT_EQ(f.model.columnCount(), 2);
  EXPECT_EQ(f.grid.currentIndex(), f.model.index(2, 0));
  // Removing the focused "e" moves the focus to "f", which now sits at position 4.
  f.model.Remove(4);
  EXPECT_EQ(f.grid.FocusedPosition(), 4) << "the next character";
  // Removing the last character moves the focus back to the new last, position 3.
  f.model.Remove(4);
  EXPECT_EQ(f.grid.FocusedPosition(), 3) << "the last one";
  // With the set emptied, no cell can hold the focus.
  for (int i = 0; i < 4; ++i) f.model.Remove(0);
  EXPECT_EQ(f.grid.FocusedPosition(), -1);
}

} // namespace
