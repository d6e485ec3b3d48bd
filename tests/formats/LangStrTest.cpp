// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/LangStr.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {

// Sets the current language for one test and restores EnglishLangID on exit, so the display
// fallbacks of later tests are not changed.
struct LanguageGuard {
  explicit LanguageGuard(quint16 id) { SetCurrentLanguage(id); }
  ~LanguageGuard() { SetCurrentLanguage(EnglishLangID); }
};

QByteArray Written(const TLangStr& s) {
  TStreamWriter w;
  s.WriteTo(w);
  return w.Bytes();
}

// Also checks that the reader consumed the whole buffer, so a table that writes more than it reads
// fails here.
TLangStr ReadBack(const QByteArray& bytes) {
  TLangStr s;
  TStreamReader r(bytes);
  s.ReadFrom(r);
  EXPECT_TRUE(r.AtEnd());
  return s;
}

} // namespace

// The lookup order is the current language, then the English entry 1033, then the first entry
// stored. It is empty when the table holds nothing.
TEST(LangStr, DisplayTextFallsBackToEnglishThenFirst) {
  TLangStr s;
  EXPECT_EQ(s.DisplayText(), "");
  s.SetText(1049, "ru");
  EXPECT_EQ(s.DisplayText(), "ru");  // the first entry
  s.SetText(1033, "en");
  EXPECT_EQ(s.DisplayText(), "en");
  LanguageGuard german(1031);
  EXPECT_EQ(s.DisplayText(), "en");
  s.SetText(1031, "de");
  EXPECT_EQ(s.DisplayText(), "de");
}

// A new entry is skipped when its text equals the English one, since display falls back to English
// anyway. An entry that already exists is overwritten, even with the English text or an empty one.
TEST(LangStr, SetTextStoresOnlyWhatDiffersFromEnglish) {
  TLangStr s;
  s.SetEnglishText("");  // empty English on an empty table stores nothing
  ASSERT_EQ(s.Count(), 0);
  s.SetEnglishText("Name");
  s.SetText(1049, "Name");  // equal to English: falls back, nothing stored
  ASSERT_EQ(s.Count(), 1);
  s.SetText(1049, "Imya");
  ASSERT_EQ(s.Count(), 2);
  s.SetText(1049, "Name");  // an existing entry is overwritten and kept
  ASSERT_EQ(s.Count(), 2);
  EXPECT_EQ(s.GetText(1049), "Name");
  s.SetText(1049, "");
  ASSERT_EQ(s.Count(), 2);
  EXPECT_TRUE(s.GetText(1049).isEmpty());
}

TEST(LangStr, WritesLastEntryFirstAndDropsCopiesOfEnglish) {
  TLangStr s;
  s.SetText(1033, "e");
  s.SetText(1049, "r");
  s.SetText(1031, "d");
  // The layout is a one-byte entry count, then per entry a 16-bit id and a wide text. Entries are
  // written in reverse order of insertion.
  const QByteArray bytes = Written(s);
  TStreamReader r(bytes);
  EXPECT_EQ(r.ReadU8(), 3);
  for (quint16 id : {1031, 1049, 1033}) {
    EXPECT_EQ(r.ReadU16(), id);
    r.ReadWideText();
  }

  TLangStr same;
  same.SetText(1031, "x");  // no English entry yet, so it is stored
  same.SetText(1033, "x");
  ASSERT_EQ(same.Count(), 2);
  // On writing, a non-English entry equal to the English text is dropped. So 2 stored entries read
  // back as 1, and language 1031 then falls back to English.
  const TLangStr back = ReadBack(Written(same));
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.LangID(0), 1033);
  LanguageGuard german(1031);
  EXPECT_EQ(back.DisplayText(), "x");
}

// Entries are matched by id whatever their order, and texts must match exactly. A table with an
// empty English text counts as empty.
TEST(LangStr, SameAsIsUnorderedAndExact) {
  TLangStr a, b;
  a.SetText(1033, "e");
  a.SetText(1049, "r");
  b.SetText(1049, "r");
  b.SetText(1033, "e");
  EXPECT_TRUE(a.SameAs(b));
  b.SetText(1049, "R");
  EXPECT_FALSE(a.SameAs(b));
  TLangStr c;
  c.SetText(1033, "e");
  EXPECT_FALSE(a.SameAs(c));
  EXPECT_TRUE(TLangStr().IsEmpty());
  c.SetText(1033, "");
  EXPECT_TRUE(c.IsEmpty());
}

TEST(LangStr, AssignFromWithTransform) {
  TLangStr a, b;
  a.SetText(1033, "e");
  a.SetText(1049, "r");
  b.SetText(1031, "old");
  // AssignFrom replaces the whole table, passing each text through the transform. The old 1031
  // entry is gone afterwards.
  b.AssignFrom(a, [](const QString& t) { return t.toUpper(); });
  EXPECT_EQ(b.GetText(1033), "E");
  EXPECT_EQ(b.GetText(1049), "R");
  EXPECT_EQ(b.GetText(1031), "");
}

TEST(LangStr, TruncatedTablesRaiseAtEveryLength) {
  TLangStr s;
  s.SetText(1033, "abc");
  s.SetText(1049, "def");
  const QByteArray bytes = Written(s);
  // Every proper prefix of a two-entry table raises EWrongStructure, from the missing count byte
  // to a cut-off final text.
  for (qsizetype n = 0; n < bytes.size(); ++n) {
    TLangStr t;
    const QByteArray prefix = bytes.left(n);
    TStreamReader r(prefix);
    EXPECT_THROW(t.ReadFrom(r), EWrongStructure) << n;
  }
  TLangStr t;
  const QByteArray announced("\xFF", 1);  // 255 entries announced, none there
  TStreamReader r(announced);
  EXPECT_THROW(t.ReadFrom(r), EWrongStructure);
}
