// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ColFiles.h"
#include "formats/FileFunctions.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Builds a detached line with its text, group and checked flag already set, ready to hand to Add,
// Insert or InsertMany.
std::unique_ptr<TColLine> MakeLine(const char* text, const char* group = "", bool checked = false) {
  auto l = std::make_unique<TColLine>();
  l->SetText(QString::fromUtf8(text));
  l->SetGroup(QString::fromUtf8(group));
  l->SetChecked(checked);
  return l;
}

// Serialises the whole collection with "/c/" as its folder. The save also rebuilds the group
// table, which GroupTableFollowsTheLines relies on.
QByteArray Saved(const TColFile& col) {
  TStreamWriter w;
  col.SaveToStream(w, QStringLiteral("/c/"));
  return w.Bytes();
}

// Measures the header alone by writing it to a separate stream, so callers can cut the body off a
// full save with mid(HeaderSize(...)). The const_cast is there because GetInfo is called on a
// non-const file.
qsizetype HeaderSize(const TColFile& col) {
  TStreamWriter w;
  const_cast<TColFile&>(col).GetInfo().WriteToStream(w, QStringLiteral("/c/"));
  return w.Bytes().size();
}

} // namespace

TEST(ColFile, BodyLayouts) {
  TColFile empty;
  // With no lines, the body is two zero 32-bit values: an empty group-name text and a line count
  // of 0.
  EXPECT_EQ(Saved(empty).mid(HeaderSize(empty)), QByteArray("\0\0\0\0\0\0\0\0", 8));
  TColFile ungrouped;
  ungrouped.Add(MakeLine("a"));
  ungrouped.Add(MakeLine("b"));
  const QByteArray body = Saved(ungrouped).mid(HeaderSize(ungrouped));
  // The group table is one length-prefixed UTF-16 text of names, each ending in CR LF. Two
  // ungrouped lines share the single empty name, which gives length 2 and the text "\r\n".
  EXPECT_EQ(body.left(8), QByteArray("\x02\0\0\0\r\0\n\0", 8));  // one empty name
  EXPECT_EQ(body.mid(8, 4), QByteArray("\x02\0\0\0", 4));
  // Offset 19 is 12 bytes of table and count, then the first line's 4-byte length, the 2 bytes of
  // "a" and one more byte. The 2-byte group index sits after these.
  EXPECT_EQ(body.mid(12 + 4 + 2 + 1, 2), QByteArray("\0\0", 2));  // group index 0
}

// The group table follows lines that gain, change, lose and take away their groups.
TEST(ColFile, GroupTableFollowsTheLines) {
  TColFile col;
  col.Add(MakeLine("a"));
  col.Add(MakeLine("b"));
  const auto groups = [&col] {
    // The table is read only after a save, because saving is what brings it up to date with the
    // lines.
    Saved(col);
    QStringList names;
    for (int i = 0; i < col.Groups().Count(); ++i) names << col.Groups()[i];
    return names;
  };
  EXPECT_EQ(groups(), QStringList({""}));
  col.Line(1).SetGroup(QStringLiteral("Orcs"));
  EXPECT_EQ(groups(), QStringList({"", "Orcs"}));
  col.Line(0).SetGroup(QStringLiteral("Elves"));
  // Once no line is ungrouped, the empty name drops out, and the remaining names stay sorted.
  EXPECT_EQ(groups(), QStringList({"Elves", "Orcs"}));
  col.Line(0).SetGroup(QString());
  col.Delete(&col.Line(1));
  EXPECT_EQ(groups(), QStringList({""}));
  col.Add(MakeLine("c", "Dwarves"));
  col.Clear();
  // After Clear the table is empty rather than holding a single empty name, even though "Dwarves"
  // had been added just before.
  EXPECT_EQ(groups(), QStringList());
  col.Add(MakeLine("d"));
  EXPECT_EQ(groups(), QStringList({""}));
}

TEST(ColFile, RoundTripAndGroups) {
  TColFile col;
  col.Add(MakeLine("Ael", "Orcs", true));
  col.Add(MakeLine("Bor", "orcs"));
  col.Add(MakeLine("Cir", "Elves"));
  TLangStr hint;
  hint.SetEnglishText("a hint");
  hint.SetText(1049, "podskazka");
  col.Line(2).SetHint(hint);
  col.Line(1).SetRating(4);
  const QByteArray bytes = Saved(col);
  ASSERT_EQ(col.Groups().Count(), 2);
  // "Orcs" and "orcs" fall into one group compared without case, and "Elves" sorts before it at
  // index 0.
  EXPECT_EQ(col.Groups()[1], "Orcs");  // the first spelling met, sorted without case

  TColFile back;
  TStreamReader r(bytes);
  back.LoadFromStream(r, QStringLiteral("/c/"));
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(back.Count(), 3);
  // The line saved with "orcs" reads back under the stored spelling "Orcs".
  EXPECT_EQ(back.Line(1).Group(), "Orcs");
  EXPECT_EQ(back.Line(1).Rating(), 4);
  EXPECT_EQ(back.Line(0).Changed(), col.Line(0).Changed());
  EXPECT_TRUE(back.Line(2).Hint().SameAs(hint));
  // The checked count is rebuilt from the flags that were read.
  ASSERT_EQ(back.CheckedCount(), 1);
  // A table of two languages is read as stored and written last entry first, so the bytes come
  // back after two trips.
  TColFile again;
  const QByteArray once = Saved(back);
  TStreamReader a(once);
  again.LoadFromStream(a, QStringLiteral("/c/"));
  EXPECT_EQ(Saved(again), bytes);

  // Every cut between the end of the header and the last byte must raise EWrongStructure, so no
  // prefix can pass as a shorter valid file.
  for (qsizetype n = HeaderSize(col); n < bytes.size(); ++n) {
    const QByteArray prefix = bytes.left(n);
    TColFile cut;
    TStreamReader t(prefix);
    EXPECT_THROW(cut.LoadFromStream(t, QStringLiteral("/c/")), EWrongStructure) << n;
  }
  QByteArray badGroup = bytes;
  // "Elves\r\nOrcs\r\n" is 13 characters (26 bytes) and "Ael" takes 6 bytes, so the offset is
  // header + 4 + 26 + 4 + 4 + 6 + 1 = header + 45. That is the low byte of the first line's group
  // index, which is 1 for "Orcs".
  const qsizetype firstGroupIndex = HeaderSize(col) + 4 + 2 * qsizetype(QStringLiteral("Elves\r\nOrcs\r\n").size()) + 4 + 4 + 6 + 1;
  // Index 9 lies beyond the two groups in the table, so loading must reject it.
  badGroup[firstGroupIndex] = 9;
  TColFile bad;
  TStreamReader b(badGroup);
  EXPECT_THROW(bad.LoadFromStream(b, QStringLiteral("/c/")), EWrongStructure);
}

TEST(ColFile, ChangedAndCheckedCount) {
  TColFile col;
  TColLine* line = col.Add(MakeLine("x"));
  line->SetChanged(1.0);
  line->SetRating(3);
  // A rating change leaves the change time alone.
  EXPECT_EQ(line->Changed(), 1.0);  // only a text change moves it
  line->SetText("y");
  // A text change stamps the line with a current date-time value, far above the 1.0 set before.
  EXPECT_GT(line->Changed(), 40000.0);
  line->SetChecked(true);
  ASSERT_EQ(col.CheckedCount(), 1);
  line->SetText("z");  // any change of a checked line keeps the count
  ASSERT_EQ(col.CheckedCount(), 1);
  TColLine copy;
  copy.Assign(*line);
  copy.SetChecked(false);
  // Assigning an unchecked copy onto a line held by the file updates the file's checked count.
  line->Assign(copy);
  ASSERT_EQ(col.CheckedCount(), 0);
  TColLine* second = col.Add(MakeLine("w", "", true));
  ASSERT_EQ(col.CheckedCount(), 1);
  std::unique_ptr<TColLine> kept;
  // Returning a pointer to kept hands ownership of the deleted line to kept instead of destroying
  // it.
  col.OnLineDelete = [&](TColFile&, TColLine&) { return &kept; };
  col.Delete(second);
  ASSERT_EQ(col.CheckedCount(), 0);
  EXPECT_EQ(kept.get(), second);
  // The removed line is detached: its OnChange is cleared, so later edits no longer reach the
  // file's count.
  EXPECT_FALSE(kept->OnChange);
  col.Add(MakeLine("v", "", true));
  col.Clear();
  ASSERT_EQ(col.CheckedCount(), 0);
  ASSERT_EQ(col.Count(), 0);
}

TEST(ColFile, RemoveDuplicatesKeepsTheEarliest) {
  TColFile col;
  // Duplicates are matched without regard to case, including non-ASCII letters such as É and é.
  for (const char* t : {"Anna", "bob", "ANNA", "Bob", "anna", "Éva", "éVA"}) col.Add(MakeLine(t));
  // The subscriber (the undo history) sees each removal as a Delete of the list as it stands:
  // the line's index, the count, and the line it takes over.
  std::vector<std::tuple<QString, int, int>> seen;
  std::vector<std::unique_ptr<TColLine>> kept(4);
  col.OnLineDelete = [&](TColFile& f, TColLine& line) -> std::unique_ptr<TColLine>* {
    // The notification comes while the line is still in the list, at the index it reports.
    EXPECT_EQ(&f.Line(f.IndexOf(&line)), &line);
    seen.emplace_back(line.Text(), f.IndexOf(&line), f.Count());
    // Each removal gets its own slot in kept, four in all.
    return &kept[seen.size() - 1];
  };
  col.RemoveDuplicates();
  ASSERT_EQ(col.Count(), 3);
  EXPECT_EQ(col.Line(0).Text(), "Anna");
  EXPECT_EQ(col.Line(1).Text(), "bob");
  EXPECT_EQ(col.Line(2).Text(), QString::fromUtf8("Éva"));
  // Trace: with seven lines, "ANNA" goes from index 2 of 7, then "Bob" from 2 of 6 and "anna" from
  // 2 of 5. That leaves Anna bob Éva éVA, so "éVA" goes from 3 of 4.
  const std::vector<std::tuple<QString, int, int>> expected{
      {"ANNA", 2, 7}, {"Bob", 2, 6}, {"anna", 2, 5}, {QString::fromUtf8("éVA"), 3, 4}};
  EXPECT_EQ(seen, expected);
  ASSERT_NE(kept[3], nullptr);
  EXPECT_EQ(kept[3]->Text(), QString::fromUtf8("éVA"));  // the subscriber owns what was removed

  // Without a subscriber the list is compacted; the result and the checked count are the same.
  TColFile plain;
  for (const char* t : {"Anna", "bob", "ANNA", "Bob", "anna", "Éva", "éVA"}) plain.Add(MakeLine(t, "", true));
  plain.RemoveDuplicates();
  ASSERT_EQ(plain.Count(), 3);
  EXPECT_EQ(plain.Line(1).Text(), "bob");
  // All seven lines were checked, so the count falls to the three that are kept.
  ASSERT_EQ(plain.CheckedCount(), 3);
}

TEST(ColFile, OldFormatHintsTakeTheCurrentLanguage) {
  TStreamWriter w;
  w.WriteBytes("QCU");
  w.WriteU8(1);
  w.WriteU8(1);
  w.WriteU8(0);
  for (int i = 0; i < 16; ++i) w.WriteU8(0);
  w.WriteWideText(u"Title");
  w.WriteWideText(u"");
  w.WriteWideText(u"");
  w.WriteShortAnsi(u"");
  w.WriteWideText(u"\r\n");
  w.WriteI32(1);
  w.WriteWideText(u"line");
  w.WriteU8(2);
  w.WriteU16(0);
  w.WriteU8(1);
  w.WriteDouble(44000.5);
  w.WriteWideText(u"old hint");
  // A hint in the old layout carries no language, so it is filed under the language that is
  // current during the load.
  SetCurrentLanguage(1049);
  TColFile col;
  TStreamReader r(w.Bytes());
  col.LoadFromStream(r, QStringLiteral("/c/"));
  // Restores English so that later tests read hints as before.
  SetCurrentLanguage(EnglishLangID);
  EXPECT_TRUE(r.AtEnd());
  ASSERT_EQ(col.Count(), 1);
  EXPECT_EQ(col.Line(0).Hint().GetText(1049), "old hint");
  EXPECT_EQ(col.Line(0).Hint().EnglishText(), "");
  ASSERT_EQ(col.CheckedCount(), 1);
  const QByteArray saved = Saved(col);
  // The byte after the three-letter signature was written as 1 above and is 2 in the saved file,
  // so the save writes the newer layout.
  EXPECT_EQ(saved[3], '\x02');
}

TEST(ColFile, FilesOnDisk) {
  QTemporaryDir dir;
  TColFile col;
  col.Add(MakeLine("Ael", "Elves"));
  col.SaveToFile(dir.filePath("c.qcu"));
  // The saved file is recognised from its contents as a collection.
  EXPECT_EQ(FileKindOf(dir.filePath("c.qcu")), ftCollection);
  TColFile back;
  back.LoadFromFile(dir.filePath("c.qcu"));
  EXPECT_EQ(back.Line(0).Text(), "Ael");
  TColFile wrong;
  // A file of another kind is refused with EWrongFormat rather than read as a collection.
  EXPECT_THROW(wrong.LoadFromFile(QStringLiteral(GLOSSMITH_BUILT_DATA "/elves.qdx")), EWrongFormat);
}

namespace {

// Joins the line texts, each followed by a space, so that two files can be compared by order in
// one string.
QString Texts(const TColFile& f) {
  QString s;
  for (int i = 0; i < f.Count(); ++i) s += f.Line(i).Text() + u' ';
  return s;
}

// Many insertions in one pass land exactly where inserting them one by one puts them.
TEST(ColFile, InsertManyEqualsInsertingInTurn) {
  // The cases include repeated indexes, indexes past the end and a negative one. Whatever Insert
  // does with each of these, InsertMany must match it.
  const std::vector<std::vector<int>> cases = {
      {0, 0, 0}, {3, 3, 3}, {9, 9, 9}, {1, 4, 2, 7, 0}, {2, 2, 3, 3, 4}, {-5, 100, 1}, {5, 1, 5, 1, 5, 1, 6}};
  for (const auto& indexes : cases) {
    TColFile one, many;
    for (const char* t : {"a", "b", "c"}) {
      one.Add(MakeLine(t));
      many.Add(MakeLine(t));
    }
    std::vector<TColFile::TInsertion> insertions;
    int notified = 0;
    many.OnLineInsert = [&](TColFile& f, TColLine& line) {
      ++notified;
      // During each notification, NotifiedIndex gives the place of the line just inserted.
      EXPECT_EQ(&f.Line(f.NotifiedIndex()), &line);
    };
    for (size_t i = 0; i < indexes.size(); ++i) {
      const QByteArray text = QByteArray::number(int(i));
      one.Insert(indexes[i], MakeLine(text.constData()));
      insertions.emplace_back(indexes[i], MakeLine(text.constData()));
    }
    many.InsertMany(std::move(insertions));
    EXPECT_EQ(Texts(many), Texts(one));
    // There is one notification per insertion, even when all of them are made in one pass.
    EXPECT_EQ(notified, int(indexes.size()));
  }
}

} // namespace
