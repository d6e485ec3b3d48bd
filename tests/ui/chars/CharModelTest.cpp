// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/chars/CharModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Converts to std::string so that gtest can print mismatches.
std::vector<std::string> Std(const QStringList& list) {
  std::vector<std::string> out;
  for (const QString& s : list) out.push_back(s.toStdString());
  return out;
}

TEST(CharModel, CellsAreWholeCharacters) {
  struct TCase {
    const char* text;
    std::vector<std::string> cells;
  };
  const TCase cases[] = {
      {"", {}},
      {"ab", {"a", "b"}},
      {"\xF0\x9D\x94\x84x", {"\xF0\x9D\x94\x84", "x"}},                   // U+1D504 outside the BMP: two UTF-16 units
      {"e\xCC\x81o\xCC\x88\xCC\x81", {"e\xCC\x81", "o\xCC\x88\xCC\x81"}},  // letters with combining marks
      {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA!", {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA", "!"}},  // a flag of two code points
  };
  // SplitCharacters returns one string per character as it is seen, however many code points or
  // UTF-16 units it spans. An empty text gives no cells.
  for (const TCase& c : cases) EXPECT_EQ(Std(SplitCharacters(QString::fromUtf8(c.text))), c.cells) << c.text;
}

TEST(CharModel, OnlyACharacterThatCanStandInTheSetIsPasted) {
  struct TCase {
    const char* clipboard;
    const char* taken;
  };
  // In the last two cases, a leading unit that cannot stand is passed over for the character after
  // it, and a letter with its mark is taken whole.
  const TCase cases[] = {
      {"xyz", "x"},
      {"\nx", "x"},                          // a line break is passed over, never stored
      {"\r\n", ""},
      {"\xE2\x80\xA8y", "y"},                // line separator
      {"\xE2\x80\xA9", ""},                  // paragraph separator
      {"\t \xC2\xA0z", "z"},                 // blanks: invisible, and trimmed off the stored value
      {"\xCC\x81" "a", "a"},                 // a lone combining mark would fuse with its neighbour
      {"\xE2\x80\x8D", ""},                  // a lone joiner shows nothing
      {"\x01\xF0\x9D\x94\x84", "\xF0\x9D\x94\x84"},
      {"e\xCC\x81", "e\xCC\x81"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(FirstSetCharacter(QString::fromUtf8(c.clipboard)).toStdString(), c.taken) << c.clipboard;
}

TEST(CharModel, TheCellsFlowIntoTheColumnsThatFit) {
  QString chars = QStringLiteral("abcde");
  // The model works on chars by reference, which is why the other test can check the set after
  // edits.
  TCharModel model(chars);
  // The tester aborts on any inconsistent row, column or index signal during the changes below.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  struct TCase {
    int fit, rows, columns;
  };
  // With five characters: fit 2 gives ceil(5/2)=3 rows; fit 10 caps at 5 columns in 1 row; fit 0
  // falls back to 1 column and 5 rows; fit 3 gives 2 rows.
  for (const TCase& c : {TCase{2, 3, 2}, TCase{10, 1, 5}, TCase{0, 5, 1}, TCase{3, 2, 3}}) {
    model.SetFit(c.fit);
    EXPECT_EQ(model.rowCount(), c.rows) << c.fit;
    EXPECT_EQ(model.columnCount(), c.columns) << c.fit;
  }
  // With fit 3, cell (1, 1) is position 1*3+1 = 4, which holds "e".
  EXPECT_EQ(model.index(1, 1).data().toString().toStdString(), "e");
  // Cell (1, 2) would be position 5, past the last character, so it has no position, no data and
  // no flags.
  EXPECT_EQ(model.PositionOf(model.index(1, 2)), -1) << "past the end";
  EXPECT_FALSE(model.index(1, 2).data().isValid());
  EXPECT_EQ(model.flags(model.index(1, 2)), Qt::NoItemFlags);
  EXPECT_EQ(model.IndexOf(4), model.index(1, 1));
  // The tooltip gives the code point as "U+" and four hex digits.
  EXPECT_EQ(model.index(0, 0).data(Qt::ToolTipRole).toString().toStdString(), "U+0061");
}

TEST(CharModel, EditsWriteTheSetBackAndKeepTheModelWhole) {
  QString chars = QString::fromUtf8("a\xF0\x9D\x94\x84" "b");
  TCharModel model(chars);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Fit 2 over three characters makes two rows.
  model.SetFit(2);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Removing position 1 takes out both UTF-16 units of the middle character. It leaves one row and
  // signals one dataChanged.
  model.Remove(1);
  EXPECT_EQ(chars.toStdString(), "ab") << "the whole character goes, no half of it is left";
  EXPECT_EQ(model.Count(), 2);
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(changed.count(), 1);
  // Inserting before "b" makes three characters again, so two rows.
  model.Insert(1, QString::fromUtf8("\xC3\xB1"));
  EXPECT_EQ(chars.toStdString(), "a\xC3\xB1" "b");
  EXPECT_EQ(model.rowCount(), 2);
  // What would fuse in the stored set fuses at once: the cells are what the next start shows.
  model.Insert(1, QString::fromUtf8("\xCC\x81"));
  EXPECT_EQ(Std(SplitCharacters(chars)), (std::vector<std::string>{"a\xCC\x81", "\xC3\xB1", "b"}));
  // The inserted mark joined "a", so there are still three cells.
  EXPECT_EQ(model.Count(), 3);
  for (int i = model.Count(); i > 0; --i) model.Remove(0);
  EXPECT_TRUE(chars.isEmpty());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.columnCount(), 0);
  // On an empty set, a position past the end appends.
  model.Insert(5, QStringLiteral("z"));
  EXPECT_EQ(chars.toStdString(), "z");
  EXPECT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.columnCount(), 1);
  // Position 3 is past the one character, so nothing is removed.
  model.Remove(3);
  EXPECT_EQ(chars.toStdString(), "z") << "no character there: nothing goes";
}

} // namespace
