// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramState.h"
#include "documents/ColFiles.h"
#include "model/EO.h"
#include "model/Values.h"
#include "shell/Folders.h"
#include "formats/LangFrm.h"
#include "shell/Library.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Tests TLibrary, the register of collections, dictionaries and text lists with their titles,
// authors and visibility, and its database file. The fixture points the program state's home at a
// temporary folder and answers every message No while recording its id. This lets a test check
// which file faults were reported. Collection writes a collection file with the given title and
// the author Ann, for the library to read.
class Library : public testing::Test {
protected:
  void SetUp() override {
    m_state.UseHome(m_dir.path());
    m_state.AnswerMessages([this](const TMsgData& data, const QString&) {
      m_messages.push_back(data.id);
      return TMsgAnswer::No;
    });
  }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QString Collection(const char* name, const char* title) {
    TColFile col;
    col.Info().Title().SetEnglishText(QString::fromUtf8(title));
    col.Info().SetAuthor("Ann");
    col.SaveToFile(Path(name));
    return Path(name);
  }

  QTemporaryDir m_dir;
  TProgramState m_state;
  std::vector<int> m_messages;
};

} // namespace

TEST_F(Library, RegisterShowAndHide) {
  TLibrary library;
  int added = 0, hidden = 0, shown = 0;
  library.OnItemAdd = [&](TLibrary&, TLibItem&) { ++added; };
  library.OnItemHide = [&](TLibrary&, TLibItem&) { ++hidden; };
  library.OnItemShow = [&](TLibrary&, TLibItem&) { ++shown; };
  const QString names = Collection("names.qcu", "Names");
  TLibItem* item = library.RegisterFile(names, true);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->DisplayTitle(), "Names");
  EXPECT_EQ(item->Author, "Ann");
  EXPECT_EQ(item->IconIndex, 0);
  EXPECT_EQ(library.RegisterFile(names, true), item);  // one entry per file
  EXPECT_EQ(added, 1);
  // The Added date survives hiding and showing, so showing does not register the file afresh.
  const TDateTime first = item->Added;
  library.HideFile(names);
  EXPECT_FALSE(item->Visible());
  library.ShowFile(names);
  EXPECT_TRUE(item->Visible());
  EXPECT_EQ(item->Added, first);
  EXPECT_EQ(hidden, 1);
  EXPECT_EQ(shown, 1);

  // Other kinds and missing files are not entered, silently; an unreadable document is, with
  // its message.
  WriteFile(Path("x.qpi"), "x");
  EXPECT_EQ(library.RegisterFile(Path("x.qpi"), true), nullptr);
  EXPECT_EQ(library.RegisterFile(Path("none.qcu"), true), nullptr);
  EXPECT_TRUE(m_messages.empty());
  WriteFile(Path("bad.qdx"), QByteArray("QDX\x02\x00", 5));
  // Registering it returns null and the count stays at 1, yet message 505 is raised, unlike for
  // the other kind and the missing file.
  EXPECT_EQ(library.RegisterFile(Path("bad.qdx"), true), nullptr);
  EXPECT_EQ(m_messages, std::vector<int>{505});
  ASSERT_EQ(library.Count(), 1);

  // The title seam of the values.
  TEditorOptions fileNames(esFileName);
  TValue value;
  value.SetOptions(&fileNames);
  value.SetText(QString(names).replace(u'/', u'\\'));
  // A file-name value that names a registered file shows the library title in angle brackets, even
  // when the path uses backslashes.
  EXPECT_EQ(CellText(value), "<Names>");
}

TEST_F(Library, TextListsTakeTheirTitleFromInfoIni) {
  TLibrary library;
  WriteFile(Path("roots.txt"), "ash\n");
  WriteFile(Path("Info.ini"), "[roots.txt]\nTitle=Tree roots\n");
  // Passing false registers the list hidden.
  TLibItem* item = library.RegisterFile(Path("roots.txt"), false);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->DisplayTitle(), "Tree roots");
  EXPECT_FALSE(item->Visible());
  QThread::msleep(2100);  // content dates have two-second steps
  WriteFile(Path("Info.ini"), "[roots.txt]\nTitle=Roots\n");
  // Info.ini now has a later content date, and RefreshEntry picks up the new title.
  library.RefreshEntry(*item);
  EXPECT_EQ(item->DisplayTitle(), "Roots");
}

TEST_F(Library, RefreshAllDropsVanishedAndBrokenFiles) {
  TLibrary library;
  library.RegisterFile(Collection("a.qcu", "A"), true);
  library.RegisterFile(Collection("b.qcu", "B"), true);
  library.RegisterFile(Collection("c.qcu", "C"), true);
  QFile::remove(Path("a.qcu"));
  WriteFile(Path("b.qcu"), "QCU broken now");
  // The broken file gets a later date so that RefreshAll reads it again instead of keeping its
  // stored entry.
  SetFileModified(Path("b.qcu"), Now() + 1);  // a new content date
  int deleted = 0;
  library.OnItemDelete = [&](TLibrary&, TLibItem&) { ++deleted; };
  library.RefreshAll();
  ASSERT_EQ(library.Count(), 1);
  EXPECT_EQ(library.Item(0).DisplayTitle(), "C");
  EXPECT_EQ(deleted, 2);
  // Dropping entries here raises no messages, unlike a broken file passed to RegisterFile.
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(Library, DatabaseVersions) {
  const QString db = Path("Library.db");
  {
    TLibrary library;
    library.RegisterFile(Collection("a.qcu", "A"), true);
    library.HideFile(Collection("b.qcu", "B"));
    library.SaveToFile(db);
  }
  const QByteArray bytes = ReadFile(db);
  // Files are written as version 2.0: first byte 2, second byte 0.
  ASSERT_EQ(bytes.left(2), QByteArray("\x02\x00", 2));
  TLibrary back;
  back.LoadFromFile(db);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Item(0).FileName, Path("a.qcu"));
  EXPECT_EQ(back.Item(1).DisplayTitle(), "B");
  EXPECT_FALSE(back.Item(1).Visible());

  // Version 1.0: file, dates, the title as English text, author; visible.
  TStreamWriter old;
  // Two version bytes, 1 and 0, then an entry count of 1, then that single entry's fields.
  old.WriteU8(1);
  old.WriteU8(0);
  old.WriteI32(1);
  old.WriteWideText(QStringLiteral("a.qcu"));
  old.WriteDouble(46000);
  old.WriteDouble(0);
  old.WriteWideText(QStringLiteral("Old title"));
  old.WriteWideText(QStringLiteral("Bob"));
  WriteFile(db, old.Bytes());
  TLibrary one;
  one.LoadFromFile(db);
  ASSERT_EQ(one.Count(), 1);
  EXPECT_EQ(one.Item(0).Title.EnglishText(), "Old title");
  EXPECT_EQ(one.Item(0).Author, "Bob");
  EXPECT_TRUE(one.Item(0).Visible());

  // Newer: nothing read, the file kept; empty: the file deleted.
  QByteArray newer = bytes;
  newer[0] = 3;
  WriteFile(db, newer);
  TLibrary n;
  n.LoadFromFile(db);
  ASSERT_EQ(n.Count(), 0);
  // A library that refused the newer file leaves it byte for byte when saved, so its data is not
  // overwritten.
  n.SaveToFile(db);
  EXPECT_EQ(ReadFile(db), newer);
  WriteFile(db, bytes);
  TLibrary untouched;  // never read the file: changed nothing, writes nothing
  EXPECT_TRUE(untouched.SaveToFile(db));
  EXPECT_EQ(ReadFile(db), bytes);
  TLibrary emptied;
  emptied.LoadFromFile(db);
  while (emptied.Count() > 0) emptied.DeleteEntry(&emptied.Item(0));
  // A library emptied after loading deletes its database file instead of writing an empty one, and
  // still reports success.
  EXPECT_TRUE(emptied.SaveToFile(db));
  EXPECT_FALSE(QFileInfo::exists(db));
  // Damaged anywhere: what came before stays.
  for (qsizetype size = 0; size < bytes.size(); size += 5) {
    // Cuts at every fifth length from 0 up: loading must neither crash nor produce more than the
    // two entries saved.
    WriteFile(db, bytes.left(size));
    TLibrary cut;
    cut.LoadFromFile(db);
    EXPECT_LE(cut.Count(), 2);
  }
}

// A count too large for the file keeps the entries read before the fault; the damaged file is
// kept aside.
TEST_F(Library, ADamagedCountKeepsTheEntriesBeforeIt) {
  const QString db = Path("Library.db");
  {
    TLibrary library;
    library.RegisterFile(Collection("a.qcu", "A"), true);
    library.RegisterFile(Collection("b.qcu", "B"), true);
    library.SaveToFile(db);
  }
  QByteArray damaged = ReadFile(db);
  // Bytes 2 to 5 hold the entry count, which follows the two version bytes; they are overwritten
  // with a count far larger than the file holds.
  damaged[2] = char(0xFF);
  damaged[3] = char(0xFF);
  damaged[4] = char(0xFF);
  damaged[5] = char(0x0F);
  WriteFile(db, damaged);
  TLibrary back;
  back.LoadFromFile(db);
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.Item(1).DisplayTitle(), "B");
  // Besides keeping the two entries it read, loading copies the damaged file unchanged to a
  // .damaged name beside it.
  EXPECT_EQ(ReadFile(db + ".damaged"), damaged);
}
