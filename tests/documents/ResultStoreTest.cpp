// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/ResultStore.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

constexpr qsizetype kChunk = TResultStore::kChunkUnits;

QString Units(qsizetype count, char16_t first) {
  QString text(count, Qt::Uninitialized);
  for (qsizetype i = 0; i < count; ++i) text[i] = QChar(char16_t(first + i % 23));
  return text;
}

template <class File>
QByteArray Saved(const File& file) {
  TStreamWriter w;
  file.SaveToStream(w, QString());
  return w.Bytes();
}

// Every field of every line, as one text a line, to compare stores and collections.
QStringList Fields(const TResultStore& s) {
  QStringList all;
  for (int i = 0; i < s.Count(); ++i)
    all << QStringLiteral("%1|%2|%3|%4|%5|%6")
               .arg(s.Text(i).toString(), QString::number(s.Rating(i)), s.Group(i), QString::number(s.Checked(i)),
                    QString::number(s.Changed(i), 'g', 17), s.Hint(i).EnglishText());
  return all;
}

// Lines of every kind: groups spelled two ways, checked marks, ratings, an empty text, a NUL,
// characters beyond the first plane.
std::vector<TResultLine> Mixed() {
  return {TResultLine(QStringLiteral("Orin"), 3, QStringLiteral("Orcs"), true, 46000.5),
          TResultLine(QString(), 0, QString(), false, 46000.25),
          TResultLine(QStringLiteral("Ælin"), 5, QStringLiteral("orcs"), false, 46001.0),
          TResultLine(QStringLiteral("a\tb"), 1, QStringLiteral("Elves"), true, 46002.0),
          TResultLine(QString::fromUtf16(u"x\U0001F600y"), 0, QString(), false, 46003.0),
          TResultLine(QStringLiteral("cut") + QChar(0) + QStringLiteral("off"), 2, QStringLiteral("Elves"), false, 46004.0)};
}

} // namespace

// Lines across page and chunk boundaries, empty texts, texts longer than a chunk: each reads
// back as it was added, and no line moves while more come (readers hold on to them).
TEST(ResultStore, LinesKeepTheirPlacesAcrossChunksAndPages) {
  TResultStore store;
  QStringList texts;
  std::vector<const QChar*> places;
  const auto add = [&](const QString& text, bool staged) {
    texts << text;
    const quint8 rating = quint8(texts.size() % 6);
    const bool checked = texts.size() % 7 == 0;
    const TDateTime changed = 46000.0 + texts.size();
    if (staged) store.Stage(text, rating, QString(), checked, changed);
    else store.Add(TResultLine(text, rating, QString(), checked, changed));
  };
  const qsizetype sizes[] = {0, 1, 11, kChunk - 5, 7, 0, kChunk, 2, kChunk + 1, 3, 2 * kChunk + 9, 0, 5};
  for (int round = 0; round < 2; ++round) {
    for (const qsizetype size : sizes) add(Units(size, u'a' + char16_t(round)), round == 1);
    // Enough short lines to fill more than a page of lines.
    for (int i = 0; i < TResultStore::kPageLines + 17; ++i) add(QStringLiteral("n%1").arg(i), round == 1);
    if (round == 1) {
      EXPECT_EQ(store.Count(), texts.size() / 2) << "staged lines are not there yet";
      EXPECT_EQ(store.StagedCount(), texts.size() / 2);
      store.Publish();
      EXPECT_EQ(store.StagedCount(), 0);
    }
    for (int i = int(places.size()); i < store.Count(); ++i) places.push_back(store.Text(i).data());
  }
  ASSERT_EQ(store.Count(), texts.size());
  int checked = 0;
  for (int i = 0; i < store.Count(); ++i) {
    ASSERT_EQ(store.Text(i), texts[i]) << i;
    ASSERT_EQ(store.Text(i).data(), places[size_t(i)]) << "line " << i << " moved";
    EXPECT_EQ(store.Rating(i), quint8((i + 1) % 6));
    EXPECT_EQ(store.Changed(i), 46000.0 + i + 1);
    checked += store.Checked(i);
  }
  EXPECT_EQ(store.CheckedCount(), checked);
  // Short texts after one longer than a chunk go on filling the chunk they were filling.
  const int longer = 8;  // kChunk + 1, between texts of 2 and 3 units
  ASSERT_EQ(store.Text(longer).size(), kChunk + 1);
  EXPECT_EQ(store.Text(longer + 1).data(), store.Text(longer - 1).data() + 2);
  store.Clear();
  EXPECT_EQ(store.Count(), 0);
  EXPECT_EQ(store.CheckedCount(), 0);
}

// Clear keeps some of the memory for the next lines, a bounded amount; the lines that come
// after it read as in a new store, whatever the old ones left in that memory.
TEST(ResultStore, AClearedStoreFilledAgainReadsAsANewOne) {
  // The first round leaves more memory than Clear keeps; the second writes other values over
  // what it kept.
  const auto fill = [](TResultStore& store, int round) {
    if (round == 0) {
      for (const TResultLine& line : Mixed()) store.Add(line);
      store.Add(TResultLine(Units(2 * kChunk + 9, u'k')));  // a block of its own
    }
    const int lines = round == 0 ? 5 * TResultStore::kPageLines : TResultStore::kPageLines + 17;
    for (int i = 0; i < lines; ++i)
      store.Stage(QStringLiteral("r%1-%2").arg(round).arg(i), quint8((i + round) % 6),
                  round == 0 ? QStringLiteral("Old") : QString(), (i + round) % 5 == 0, 46000.0 + i + round * 0.5);
    store.Publish();
  };
  TResultStore store;
  fill(store, 0);
  EXPECT_EQ(store.KeptBytes(), 0u);
  store.Clear();
  const std::size_t kept = store.KeptBytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LE(kept, TResultStore::kKeptBytes);
  fill(store, 1);
  EXPECT_LT(store.KeptBytes(), kept) << "the new lines took kept memory";
  TResultStore fresh;
  fill(fresh, 1);
  EXPECT_EQ(Fields(store), Fields(fresh));
  EXPECT_EQ(store.CheckedCount(), fresh.CheckedCount());
  store.Clear();
  EXPECT_LE(store.KeptBytes(), TResultStore::kKeptBytes) << "kept before and kept now";
}

// A store cleared for a refill keeps all its memory for the lines that come, reads as a new
// store once filled, and gives back what they left unused.
TEST(ResultStore, ARefillTakesTheMemoryOfTheLinesBeforeAndReleasesTheRest) {
  const auto fill = [](TResultStore& store, int lines) {
    for (int i = 0; i < lines; ++i)
      store.Stage(QStringLiteral("line %1").arg(i), quint8(i % 6), i % 3 == 0 ? QStringLiteral("G") : QString(), i % 5 == 0, 46000.0 + i);
    store.Publish();
  };
  const int many = 5 * TResultStore::kPageLines;
  TResultStore store;
  fill(store, many);
  store.Clear(TResultStore::TClear::Refill);
  const std::size_t kept = store.KeptBytes();
  EXPECT_GT(kept, TResultStore::kKeptBytes) << "a refill keeps more than a plain clear";
  fill(store, many);
  EXPECT_LT(store.KeptBytes(), kept / 4) << "the new lines took the kept memory";
  TResultStore fresh;
  fill(fresh, many);
  EXPECT_EQ(Fields(store), Fields(fresh));
  store.Clear(TResultStore::TClear::Refill);
  fill(store, 100);
  EXPECT_GT(store.KeptBytes(), TResultStore::kKeptBytes);
  store.ReleaseSpare();
  EXPECT_LE(store.KeptBytes(), TResultStore::kKeptBytes);
  TResultStore few;
  fill(few, 100);
  EXPECT_EQ(Fields(store), Fields(few)) << "releasing leaves the lines alone";
}

// The store writes the bytes of a collection with the same lines, reads them back, and reads
// what a collection wrote.
TEST(ResultStore, WritesAndReadsTheBytesOfACollection) {
  TColFile col;
  TResultStore store;
  for (const TResultLine& line : Mixed()) {
    col.Add(std::make_unique<TColLine>(line.text, line.rating, line.group, line.checked, line.changed));
    store.Stage(line.text, line.rating, line.group, line.checked, line.changed);
  }
  col.Line(3).SetHint([] {
    TLangStr hint;
    hint.SetEnglishText(QStringLiteral("kept"));
    return hint;
  }());
  col.Info().SetGuid(store.Info().Guid());
  EXPECT_EQ(store.CheckedCount(), 0);
  store.Publish();
  EXPECT_EQ(store.CheckedCount(), col.CheckedCount());
  EXPECT_EQ(store.Group(0), "Orcs");
  EXPECT_EQ(store.Group(2), "orcs") << "the line's own spelling";
  // Without the hint the bytes are the same; the store takes the hint from the collection's file.
  TColFile bare;
  bare.Info().SetGuid(store.Info().Guid());
  for (const TResultLine& line : Mixed())
    bare.Add(std::make_unique<TColLine>(line.text, line.rating, line.group, line.checked, line.changed));
  ASSERT_EQ(Saved(store), Saved(bare));

  const QByteArray bytes = Saved(col);
  TResultStore loaded;
  TStreamReader reader(bytes);
  loaded.LoadFromStream(reader, QString());
  EXPECT_TRUE(reader.AtEnd());
  ASSERT_EQ(loaded.Count(), col.Count());
  EXPECT_EQ(loaded.Hint(3).EnglishText(), "kept");
  EXPECT_EQ(loaded.Group(2), "Orcs") << "one spelling of a name, the first met";
  EXPECT_EQ(Saved(loaded), bytes);
  // A line object where a document needs one: every field.
  const std::unique_ptr<TColLine> line = loaded.MakeLine(3);
  EXPECT_EQ(line->Text(), "a\tb");
  EXPECT_EQ(line->Rating(), 1);
  EXPECT_EQ(line->Group(), "Elves");
  EXPECT_TRUE(line->Checked());
  EXPECT_EQ(line->Changed(), 46002.0);
  EXPECT_EQ(line->Hint().EnglishText(), "kept");
  loaded.SetChecked(3, false);
  loaded.SetChecked(3, false);
  EXPECT_EQ(loaded.CheckedCount(), col.CheckedCount() - 1);
}

// Cut anywhere, the file gives back the lines whose records lie whole before the cut, and
// says so with a structural error; a count larger than the file keeps the lines too.
TEST(ResultStore, ATruncatedFileKeepsTheLinesBeforeTheCut) {
  TResultStore store;
  for (const TResultLine& line : Mixed()) store.Add(line);
  const QByteArray bytes = Saved(store);
  TResultStore full;  // as written: a text ends at its first NUL
  TStreamReader reader(bytes);
  full.LoadFromStream(reader, QString());
  const QStringList all = Fields(full);
  ASSERT_EQ(all.size(), store.Count());
  // A record is its text and 17 bytes: length, rating, group, checked, date, empty hint.
  std::vector<qsizetype> recordEnds(size_t(full.Count()));
  qsizetype end = bytes.size();
  for (int i = full.Count() - 1; i >= 0; --i) {
    recordEnds[size_t(i)] = end;
    end -= 17 + 2 * full.Text(i).size();
  }
  for (qsizetype size = 0; size < bytes.size(); ++size) {
    const QByteArray cut = bytes.left(size);
    TResultStore loaded;
    TStreamReader partial(cut);
    EXPECT_THROW(loaded.LoadFromStream(partial, QString()), EWrongStructure) << size;
    const auto whole = std::count_if(recordEnds.begin(), recordEnds.end(), [size](qsizetype e) { return e <= size; });
    ASSERT_EQ(loaded.Count(), int(whole)) << size;
    EXPECT_EQ(Fields(loaded), all.mid(0, int(whole))) << size;
  }
  // The count says a million: the six lines there are read, then the fault.
  QByteArray overstated = bytes;
  const qsizetype countAt = end - 4;
  overstated[countAt + 2] = 0x0F;
  TResultStore loaded;
  TStreamReader more(overstated);
  EXPECT_THROW(loaded.LoadFromStream(more, QString()), EWrongStructure);
  EXPECT_EQ(Fields(loaded), all);
  EXPECT_EQ(loaded.DeclaredCount(), 0x0F0006);
}
