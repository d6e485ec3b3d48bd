// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "engine/DicFileList.h"
#include "engine/EngineStores.h"
#include "engine/LinkCache.h"
#include "engine/TextFileList.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

// A changed file is a new object; the one handed out before stays as it was for its holder.
TEST(Stores, DictionariesAreSnapshotsAChangedFileReplaces) {
  QTemporaryDir dir;
  const QString file = dir.filePath("d.qdx");
  TDicFile dic;
  dic.Info().Title().SetEnglishText("first");
  dic.SaveToFile(file);
  TDicFileList list;
  std::shared_ptr<TStoredDictionary> a = list.Get(file);
  EXPECT_EQ(a->Info().Title().EnglishText(), "first");
  EXPECT_EQ(list.Get(file), a);  // same object while the file stays
  dic.Info().Title().SetEnglishText("second");
  dic.SaveToFile(file);
  const std::shared_ptr<TStoredDictionary> b = list.Get(file);
  EXPECT_NE(b, a);
  EXPECT_EQ(b->Info().Title().EnglishText(), "second");
  EXPECT_EQ(a->Info().Title().EnglishText(), "first");  // untouched for its holder
  const std::weak_ptr<TStoredDictionary> old = a;
  a.reset();
  EXPECT_TRUE(old.expired());  // freed with its last holder
  EXPECT_EQ(list.Get(file), b);

  WriteFile(file, "QDX broken");
  EXPECT_THROW(list.Get(file), EWrongFormat);
  QFile::remove(file);
  EXPECT_THROW(list.Get(file), EWrongFileName);  // checked on every call
  EXPECT_EQ(b->Info().Title().EnglishText(), "second");
}

TEST(Stores, TextFilesEncodingsAndLineBreaks) {
  struct Case {
    QByteArray bytes;
    QStringList lines;
  };
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"", {}},
      {QByteArray("a\nb\0c\n", 6), {"a", "b"}},  // a NUL ends the text
      {"\xEF\xBB\xBF\xC3\xA9\n", {QString::fromUtf8("é")}},
      {QByteArray("\xFE\xFF\0x\0\n\0y", 8), {"x", "y"}},
      {"\xE9t\xE9", {QString::fromUtf8("été")}},  // the code page
  };
  QTemporaryDir dir;
  TTextFileList list;
  int n = 0;
  for (const Case& c : cases) {
    const QString file = dir.filePath(QStringLiteral("t%1.txt").arg(++n));
    WriteFile(file, c.bytes);
    EXPECT_EQ(list.Get(file)->Lines(), c.lines) << c.bytes.toHex().constData();
  }
  const QString file = dir.filePath("search.txt");
  WriteFile(file, "Orc\nelf\nORC\n");
  const TFileLines& lines = *list.Get(file);
  EXPECT_EQ(lines.IndexOf(u"orc"), 2);  // the last equal line
  EXPECT_EQ(lines.IndexOf(u"dwarf"), -1);
  EXPECT_THROW(list.Get(dir.filePath("none.txt")), EWrongFileName);
}

// The stores exist between start-up and shutdown only: a use outside is a clear failure, not
// a store made on the spot that outlives everything.
TEST(Stores, LiveFromStartUpToShutdown) {
  DicFileList();
  FreeEngineStores();
  EXPECT_THROW(DicFileList(), std::logic_error);
  EXPECT_THROW(TextFileList(), std::logic_error);
  EXPECT_THROW(LinkCache(), std::logic_error);
  CreateEngineStores();
  EXPECT_NO_THROW(LinkCache());
}
