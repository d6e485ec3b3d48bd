// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextBuffers.h"

#include <gtest/gtest.h>

using namespace gs;

// Buffers are written in place: a copy handed out before must not change, the text
// must stay terminated, and appending a string to itself must double it.
TEST(TextBuffers, WrittenInPlaceKeepCopiesApart) {
  QString word;
  CopyInto(word, QStringLiteral("kalo"));
  word.reserve(16);
  const QString handedOut = word;  // shares the buffer
  AppendTo(word, QStringLiteral("mir"));
  EXPECT_EQ(handedOut, u"kalo");
  EXPECT_EQ(word, u"kalomir");
  const QString second = word;
  CopyInto(word, QStringLiteral("an"));
  EXPECT_EQ(second, u"kalomir");
  EXPECT_EQ(word, u"an");
  const qsizetype room = word.capacity();
  AppendTo(word, word);
  EXPECT_EQ(word, u"anan");
  CopyInto(word, QString(room + 5, u'x'));  // past the room: a new buffer
  EXPECT_EQ(word, QString(room + 5, u'x'));
  CopyInto(word, QString());
  EXPECT_TRUE(word.isEmpty());
  AppendTo(word, QStringLiteral("ith"));
  EXPECT_EQ(word, u"ith");
  EXPECT_EQ(word.utf16()[word.size()], 0);
  QString null;
  CopyInto(null, QString());
  EXPECT_TRUE(null.isNull());
}

TEST(TextBuffers, ViewsOfTheTargetItself) {
  // A view of the target itself, its own buffer: moved down, then cut.
  QString own = QStringLiteral("abcdef");
  own.reserve(16);
  CopyInto(own, QStringView(own).sliced(2, 3));
  EXPECT_EQ(own, u"cde");
  EXPECT_EQ(own.utf16()[3], 0);
  const QString shared = own;  // no longer own: a new buffer, the copy untouched
  CopyInto(own, QStringView(own).sliced(1));
  EXPECT_EQ(own, u"de");
  EXPECT_EQ(shared, u"cde");
}

// Emptied in place only when the buffer is its own: a copy handed out keeps its text.
TEST(TextBuffers, MakeEmptyKeepsSharedCopies) {
  QString word = QStringLiteral("kalo");
  word.reserve(16);
  const QString handedOut = word;
  MakeEmpty(word);
  EXPECT_TRUE(word.isEmpty());
  EXPECT_EQ(handedOut, u"kalo");
  AppendTo(word, QStringLiteral("x"));
  EXPECT_EQ(handedOut, u"kalo");
  const qsizetype room = word.capacity();
  MakeEmpty(word);  // its own now: the buffer stays, terminated
  EXPECT_TRUE(word.isEmpty());
  EXPECT_EQ(word.capacity(), room);
  EXPECT_EQ(word.utf16()[0], 0);
  QString literal = QStringLiteral("static");  // storage that is not the string's own
  MakeEmpty(literal);
  EXPECT_TRUE(literal.isEmpty());
}
