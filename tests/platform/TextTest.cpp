// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Masks.h"
#include "platform/Text.h"

#include <QLocale>
#include <QStringEncoder>
#include <gtest/gtest.h>

using namespace gs;

TEST(Text, StrToIntReadsTheProgramsNumbers) {
  struct Case {
    const char16_t* text;
    std::optional<qint32> value;
  };
  // Leading spaces and a sign are accepted, and hex is marked by $, x or 0x in either case, with
  // the sign before the marker. Hex fills all 32 bits, so $FFFFFFFF reads as -1 and $100000000 is
  // refused, while decimal outside the int32 range is refused; trailing spaces, letters, signs and
  // fractions fail.
  const Case cases[] = {
      {u"0", 0},           {u"42", 42},          {u"  -17", -17},        {u"+5", 5},
      {u"$1F", 31},        {u"x10", 16},         {u"X10", 16},           {u"0x1f", 31},
      {u"0X10", 16},       {u"-$10", -16},       {u"$FFFFFFFF", -1},     {u"2147483647", INT32_MAX},
      {u"-2147483648", INT32_MIN},               {u"2147483648", std::nullopt},
      {u"-2147483649", std::nullopt},            {u"$100000000", std::nullopt},
      {u"", std::nullopt}, {u" ", std::nullopt}, {u"-", std::nullopt},   {u"$", std::nullopt},
      {u"12a", std::nullopt}, {u"5-", std::nullopt}, {u"1 ", std::nullopt}, {u"1.5", std::nullopt},
      {u"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    EXPECT_EQ(StrToIntOpt(text), c.value) << text.toStdString();
  }
  // A text that does not read gives the default back.
  EXPECT_EQ(StrToIntDef(u"no", 7), 7);
}

TEST(Text, SplitLinesAtEveryBreakStyle) {
  // CR LF counts as one break; a lone LF or a lone CR counts as one each.
  EXPECT_EQ(SplitLines(u"a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
  // A final break adds no empty line, but two breaks in a row do: "\n" alone is one empty line and
  // empty text is no line.
  EXPECT_EQ(SplitLines(u"a\r\n"), QStringList({"a"}));
  EXPECT_EQ(SplitLines(u"a\n\nb"), QStringList({"a", "", "b"}));
  EXPECT_EQ(SplitLines(u"\n"), QStringList({""}));
  EXPECT_TRUE(SplitLines(u"").isEmpty());
}

TEST(Text, CaseInsensitiveComparison) {
  EXPECT_TRUE(SameText(u"Title", u"TITLE"));
  EXPECT_TRUE(SameText(QString::fromUtf8("Жук"), QString::fromUtf8("жУК")));
  EXPECT_FALSE(SameText(u"Title", u"Titles"));
  EXPECT_LT(CompareText(u"apple", u"BANANA"), 0);
  // Only letters fold: signs one case bit apart stay different, and a text that turns
  // non-ASCII halfway is folded from there on.
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"@", "`", false}, {"[", "{", false}, {"^", "~", false}, {"1", "1", true},   {"", "", true},
      {"aZ", "Az", true}, {"Ra\xc3\xa9", "rA\xc3\x89", true}, {"\xc3\xa9x", "\xc3\x89Y", false},
  };
  // "\xc3\xa9x" against "\xc3\x89Y" differs only in x and Y, so the fold after the non-ASCII
  // letter must still tell them apart.
  for (const auto& c : cases)
    EXPECT_EQ(SameText(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same) << c.a << " / " << c.b;
  // The order agrees with Qt's folding for every pair: ASCII signs between the cases, lengths,
  // and a text that turns non-ASCII halfway.
  const char* texts[] = {"", "a", "A", "ab", "aB", "Z", "_", "z", "[", "a_", "AZ", "Ã©", "Ã", "eÃ©",
                         "EÃx", "1", "10", "9"};
  // Only the direction is compared, since CompareText and QString::compare may give different
  // magnitudes.
  const auto sign = [](int v) { return (v > 0) - (v < 0); };
  // Every ordered pair is tried, each text with itself included, so both directions of each order
  // are checked.
  for (const char* a : texts)
    for (const char* b : texts) {
      const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
      EXPECT_EQ(sign(CompareText(x, y)), sign(x.compare(y, Qt::CaseInsensitive))) << a << " / " << b;
    }
}

// The fast paths agree with whole-text folding and the locale's casing for every input:
// letters beyond the first plane (a pair of UTF-16 units each) and a Turkish locale, whose "i"
// is upper-cased to "İ".
TEST(Text, FastPathsAgreeWithTheLocaleAwareOnes) {
  // Capital and small forms of the same Deseret letter, each a surrogate pair in UTF-16.
  const QString deseretCapital = QString::fromUcs4(U"\U00010400"), deseretSmall = QString::fromUcs4(U"\U00010428");
  const QString texts[] = {
      deseretCapital, deseretSmall, "x" + deseretCapital + "y", "X" + deseretSmall + "Y",
      deseretCapital + QString::fromUcs4(U"\U00010401"), deseretSmall + QString::fromUcs4(U"\U00010429"),
      "i", "I", QString::fromUtf8("\xc4\xb0"), QString::fromUtf8("\xc4\xb1"), "title", "TITLE",
      QString::fromUtf8("i\xc3\xa7"), QString::fromUtf8("I\xc3\x87"), QString::fromUtf8("stra\xc3\x9f" "e"), "", "@", "`",
  };
  const QLocale saved;
  // UpperCase is checked against the default locale's casing, so under Turkish "i" must become
  // "İ"; SameText is checked against locale-free case folding under every locale.
  for (const QLocale& locale : {QLocale(QLocale::C), QLocale(QLocale::English), QLocale(QLocale::Turkish), QLocale(QLocale::German)}) {
    QLocale::setDefault(locale);
    for (const QString& a : texts) {
      EXPECT_EQ(UpperCase(a), locale.toUpper(a)) << locale.name().toStdString() << " " << a.toStdString();
      for (const QString& b : texts)
        EXPECT_EQ(SameText(a, b), a.toCaseFolded() == b.toCaseFolded()) << a.toStdString() << " / " << b.toStdString();
    }
  }
  // Put back so later tests do not run under the last locale of the loop.
  QLocale::setDefault(saved);
  // Outside the locale loop, a surrogate pair still folds as one letter, alone and after an ASCII
  // letter.
  EXPECT_TRUE(SameText(deseretCapital, deseretSmall));
  EXPECT_TRUE(SameText("x" + deseretCapital, "X" + deseretSmall));
}

// Stored texts end at their first NUL, short or long.
TEST(Text, UpToNulCutsAtTheFirstNul) {
  // Each size is tried with no NUL, then with a NUL at the start, middle and last position.
  for (const qsizetype size : {0, 1, 5, 64, 65, 300}) {
    const QString plain(size, u'a');
    EXPECT_EQ(UpToNul(plain), plain) << size;
    for (const qsizetype at : {qsizetype(0), size / 2, size - 1}) {
      // Size 0 gives positions 0 and -1, both skipped; size 1 tries position 0 three times.
      if (at < 0 || at >= size) continue;
      QString text = plain;
      text[at] = QChar(0);
      if (at + 1 < size) text[size - 1] = QChar(0);  // a later NUL does not count
      EXPECT_EQ(UpToNul(text), plain.first(at)) << size << " " << at;
    }
  }
}

// The same bytes as the encoder behind QTextStream, text after text, whatever the surrogates.
TEST(Text, AppendUtf8WritesWhatQtsEncoderWrites) {
  // Besides valid text up to U+10FFFF, these hold a lone high and low surrogate, a reversed pair,
  // a dangling high one and a high one before a valid pair; each must come out byte for byte as
  // Qt's encoder writes it.
  const char16_t* const texts[] = {u"", u"plain", u"\u00e6l\u00f6", u"\u20ac\uffff\u0800\u07ff\u007f",
                                   u"x\U0001F600y", u"\U0010FFFF",
                                   u"\xD800", u"a\xDC00" u"b", u"\xDC00\xD800", u"\xD83D", u"\xD83D\xD83D\xDE00", u"\xDE00\xD83D"};
  // Both buffers start with "head" and grow text after text, so AppendUtf8 must add to what is
  // there rather than replace it.
  QByteArray ours("head");
  QStringEncoder encoder(QStringConverter::Utf8);
  QByteArray qts("head");
  for (const char16_t* text : texts) {
    const QString line = QString::fromUtf16(text) + u'\n';
    AppendUtf8(ours, line);
    qts += encoder.encode(line);
    EXPECT_EQ(ours, qts) << QString::fromUtf16(text).toUtf8().toHex().toStdString();
  }
  // NUL characters must be written as zero bytes, not cut off.
  const QString nul(3, QChar(0));
  AppendUtf8(ours, nul);
  EXPECT_EQ(ours.right(3), QByteArray(3, '\0'));
}

TEST(Masks, Patterns) {
  struct Case {
    const char16_t* name;
    const char16_t* mask;
    bool match;
  };
  // Matching ignores case; [..] takes sets, ranges and ! for negation, an unclosed [ stands for
  // itself, and * also matches nothing.
  const Case cases[] = {
      {u"roots.txt", u"*.txt", true},   {u"roots.TXT", u"*.txt", true},
      {u"roots.txt", u"*", true},       {u"", u"*", true},
      {u"roots.txt", u"*.qdx", false},  {u"a.txt", u"?.txt", true},
      {u"ab.txt", u"?.txt", false},     {u"b.txt", u"[abc].txt", true},
      {u"B.txt", u"[abc].txt", true},   {u"d.txt", u"[abc].txt", false},
      {u"m.txt", u"[a-z].txt", true},   {u"5.txt", u"[a-z].txt", false},
      {u"d.txt", u"[!abc].txt", true},  {u"a.txt", u"[!abc].txt", false},
      {u"a[.txt", u"a[.txt", true},     {u"names.txt", u"n*s.t?t", true},
      {u"nameq.txt", u"n*s.t?t", false}, {u"aaa", u"a*a*a", true},
      {u"aa", u"a*a*a", false},         {u"roots.txt", u"roots.txt", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesMask(QString::fromUtf16(c.name), QString::fromUtf16(c.mask)), c.match)
        << QString::fromUtf16(c.name).toStdString() << " ~ " << QString::fromUtf16(c.mask).toStdString();
}

TEST(Masks, ManyStarsStayFast) {
  // Backtracking on every star would take exponential time here.
  const QString name(2000, u'a');
  // The name holds no b, so no match is possible; a matcher trying each place for each of the 200
  // stars would take exponential time before giving up.
  const QString mask = QStringLiteral("*a").repeated(200) + u'b';
  EXPECT_FALSE(MatchesMask(name, mask));
}
