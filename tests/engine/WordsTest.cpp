// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Random.h"
#include "engine/Words.h"

#include <gtest/gtest.h>

using namespace gs;

namespace {
bool BlankIsSpacer(int, QChar c) {
  return c == u' ';
}
bool NeverSpacer(int, QChar) {
  return false;
}
} // namespace

TEST(Words, SplitAndJoin) {
  struct Case {
    const char* templ;
    bool (*classify)(int, QChar);
    int count;
    const char* word1;
    const char* spacer0;
  };
  const Case cases[] = {
      {"  Orc  chief", BlankIsSpacer, 2, "Orc", "  "},
      {"Black Rock", NeverSpacer, 1, "Black Rock", ""},
      {"   ", BlankIsSpacer, 0, "", "   "},
      {"", BlankIsSpacer, 0, "", ""},
      {"a b", BlankIsSpacer, 2, "a", ""},
  };
  for (const Case& c : cases) {
    TWords w;
    w.Split(QString::fromUtf8(c.templ), c.classify);
    ASSERT_EQ(w.Count(), c.count) << c.templ;
    EXPECT_EQ(w.GetWord(1), c.word1) << c.templ;
    EXPECT_EQ(w.GetSpacer(0), c.spacer0) << c.templ;
    EXPECT_EQ(w.GetWord(0), "");
    EXPECT_EQ(w.Line(), QString::fromUtf8(c.templ)) << c.templ;
  }
  TWords w;
  w.Split(QStringLiteral("  Orc  chief"), BlankIsSpacer);
  EXPECT_EQ(w.GetSpacer(1), "  ");
  EXPECT_EQ(w.GetWord(2), "chief");
  EXPECT_EQ(w.GetWord(7), "");  // reading beyond does not grow the list
  ASSERT_EQ(w.Count(), 2);
  w.SetWord(4, "x");
  ASSERT_EQ(w.Count(), 4);
  EXPECT_EQ(w.Line(), "  Orc  chiefx");
}

// LineInto gives Line's text, null or empty alike, into a buffer of its own that it keeps
// while it has room; a text that shares the buffer keeps its own characters.
TEST(Words, LineIntoReusesItsOwnBufferOnly) {
  const char* const templates[] = {"  Orc  chief", "Black Rock", "   ", "", "a b", "one"};
  QString line;
  for (const char* templ : templates) {
    TWords w;
    w.Split(QString::fromUtf8(templ), BlankIsSpacer);
    w.LineInto(line);
    EXPECT_EQ(line, w.Line()) << templ;
    EXPECT_EQ(line.isNull(), w.Line().isNull()) << templ;
  }
  TWords w;
  w.Split(QStringLiteral("  Orc  chief"), BlankIsSpacer);
  line = QString(64, u'x');
  const QChar* buffer = line.constData();
  w.LineInto(line);
  EXPECT_EQ(line, "  Orc  chief");
  EXPECT_EQ(line.constData(), buffer);
  const QString kept = line;  // now shared
  w.SetWord(1, QStringLiteral("Elf"));
  w.LineInto(line);
  EXPECT_EQ(line, "  Elf  chief");
  EXPECT_EQ(kept, "  Orc  chief");
}

TEST(Words, SchemeAndMeasures) {
  const std::pair<const char*, const char*> schemes[] = {
      {"Ork-Ёлка 2", "@$$-@$$@ 2"}, {"", ""}, {"Yr", "@$"}, {"объём", "@$^@$"}, {"ÇÆŊ", "$@$"}, {"日本", "日本"}};
  for (auto [text, scheme] : schemes)
    EXPECT_EQ(WordScheme(QString::fromUtf8(text)), QString::fromUtf8(scheme)) << text;
  // Every ASCII character, either case: consonants "$", vowels (y among them) "@", the rest stay.
  for (char16_t c = 0; c < 128; ++c) {
    const char lower = char(c | 0x20);
    const bool letter = lower >= 'a' && lower <= 'z';
    const QChar expected = !letter ? QChar(c) : QByteArrayView("aeiouy").contains(lower) ? QChar(u'@') : QChar(u'$');
    EXPECT_EQ(WordScheme(QString(QChar(c))), QString(expected)) << int(c);
  }
  EXPECT_EQ(LengthToEnd(6, 3, "st"), 2);
  EXPECT_EQ(WordStart("castle", 3), "ca");
  EXPECT_EQ(WordEnd("castle", 6, 3, "st"), "le");
  EXPECT_EQ(WordStart("castle", 1), "");
  EXPECT_EQ(WordEnd("castle", 6, 5, "le"), "");
}

// 1-based starts; a start below 1 counts as 1 without shortening the count; past the end "".
TEST(Words, SubstringsAndCopiesOfViews) {
  const struct {
    int start, count;
    const char* part;
  } cases[] = {{1, 2, "ca"}, {3, 10, "stle"}, {0, 2, "ca"}, {-5, 3, "cas"}, {6, 1, "e"},
               {7, 1, ""},   {2, 0, ""},     {2, -1, ""}, {1, 6, "castle"}};
  const QString word = QStringLiteral("castle");
  QString sample;
  sample.reserve(8);
  for (const auto& c : cases) {
    EXPECT_EQ(Substring(word, c.start, c.count), QString::fromUtf8(c.part)) << c.start << " " << c.count;
    EXPECT_EQ(SubstringView(word, c.start, c.count), QString::fromUtf8(c.part)) << c.start << " " << c.count;
    CopyInto(sample, SubstringView(word, c.start, c.count));
    EXPECT_EQ(sample, QString::fromUtf8(c.part));
  }

}

TEST(Random, OneSeedOneSequence) {
  // state := state * 134775813 + 1; Random(n) is the high half of state * n.
  RandomSeed(0);
  EXPECT_EQ(Random(100), 0u);                   // state 1
  EXPECT_EQ(RandomState(), 1u);
  EXPECT_EQ(Random(0xFFFFFFFFu), 134775813u);   // state 134775814: (s * (2^32 - 1)) >> 32 = s - 1
  RandomSeed(42);
  std::vector<quint32> first;
  for (int i = 0; i < 5; ++i) first.push_back(Random(1000));
  RandomSeed(42);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Random(1000), first[i]);
  EXPECT_EQ(Random(0), 0u);
}


// The elements are reused line after line: each keeps a buffer of its own, filled in place,
// never one shared with the text it was set from (which would be let go and shared again on
// every line).
TEST(Words, ElementsKeepTheirOwnBuffersFromLineToLine) {
  const QString word = QString::fromLatin1("Orc");
  const QString spacer = QString::fromLatin1(" ");
  TWords w;
  const QChar* wordBuffer = nullptr;
  const QChar* spacerBuffer = nullptr;
  for (int line = 0; line < 3; ++line) {
    w.Clear();
    w.SetSpacer(0, QString());
    w.SetWord(1, word);
    w.SetSpacer(1, spacer);
    ASSERT_EQ(w.Line(), "Orc ");
    EXPECT_FALSE(w.GetWord(1).isSharedWith(word));
    EXPECT_FALSE(w.GetSpacer(1).isSharedWith(spacer));
    EXPECT_TRUE(w.GetWord(1).isDetached());
    EXPECT_TRUE(w.GetSpacer(1).isDetached());
    if (line == 0) {
      wordBuffer = w.GetWord(1).constData();
      spacerBuffer = w.GetSpacer(1).constData();
    }
    EXPECT_EQ(w.GetWord(1).constData(), wordBuffer) << line;
    EXPECT_EQ(w.GetSpacer(1).constData(), spacerBuffer) << line;
  }
  EXPECT_EQ(word, "Orc");
  EXPECT_EQ(spacer, " ");
}
