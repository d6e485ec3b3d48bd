// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColDocument.h"
#include "shell/Docs.h"

#include "FileSupport.h"
#include "ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Each test gets a fresh temporary folder as the program's home, a document list whose factory
// makes only collections, and a message handler that records every message id and text and replies
// from the answers queue.
class DocsTest : public ::testing::Test {
protected:
  void SetUp() override {
    state.UseHome(dir.path());
    docs.SetFactory([](TFileType kind) -> std::unique_ptr<TDocument> {
      if (kind == ftCollection) return std::make_unique<TColDocument>();
      return nullptr;
    });
    // Answers are taken front first, one per message; once the queue is empty every further
    // message is answered No.
    state.AnswerMessages([this](const TMsgData& data, const QString& text) {
      asked.push_back(data.id);
      texts.push_back(text);
      if (answers.empty()) return TMsgAnswer::No;
      const TMsgAnswer a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
    // An empty saveName makes the callback return an empty name, which the tests treat as no name
    // given; otherwise the name is saveName, "_" and the display name, so "saved" and
    // "Collection1" give "saved_Collection1".
    docs.OnGetSaveName = [this](TDocument& d) { return saveName.isEmpty() ? QString() : Path(saveName + "_" + d.DisplayName()); };
  }

  QString Path(const QString& name) const { return dir.filePath(name); }
  // The cast holds only because the factory set up above makes a TColDocument for ftCollection.
  TColDocument& NewCol() { return static_cast<TColDocument&>(*docs.New(ftCollection, true)); }
  // A saved collection file with the given lines.
  QString SavedCollection(const QString& name, const QStringList& texts) {
    TColDocument d;
    d.AddTexts(texts);
    d.SaveToFile(Path(name));
    return Path(name);
  }
  static QStringList Texts(TColDocument& d) {
    QStringList texts;
    for (int i = 0; i < d.Collection().Count(); ++i) texts << d.Collection().Line(i).Text();
    return texts;
  }
  // Adding one line is enough to give the document an undo step and mark it modified.
  static void Change(TColDocument& d, const QString& text) { d.AddTexts({text}); }

  QTemporaryDir dir;
  TProgramState state;
  TDocuments docs;
  std::vector<int> asked;
  QStringList texts;
  std::vector<TMsgAnswer> answers;
  QString saveName;
};

// Untitled numbers come from a counter that closing does not rewind: after Collection1 and
// Collection2, closing Collection1 still leaves the next one as Collection3.
TEST_F(DocsTest, UntitledNumbersAreDrawnPerKindAndNeverReused) {
  TColDocument& first = NewCol();
  EXPECT_EQ(NewCol().DisplayName(), "Collection2");
  EXPECT_EQ(first.DisplayName(), "Collection1");
  EXPECT_EQ(first.DefaultFileName(), "Collection1.qcu");
  ASSERT_TRUE(docs.Close(first));
  EXPECT_EQ(NewCol().DisplayName(), "Collection3");
  // Kinds the factory returns nullptr for cannot be created, so New returns nullptr instead of a
  // document.
  EXPECT_EQ(docs.New(ftDictionary, true), nullptr);  // no editor for the kind here
  EXPECT_EQ(docs.New(ftInstaller, true), nullptr);
}

TEST_F(DocsTest, CaptionIsTitleOrNameWithAStarWhenModified) {
  TColDocument& d = NewCol();
  EXPECT_EQ(d.Caption(), "Collection1");
  Change(d, "a");
  EXPECT_EQ(d.Caption(), "Collection1*");
  d.Collection().Info().Title().SetCurrentText("Elven Names");
  EXPECT_EQ(d.Caption(), "Elven Names*");
}

TEST_F(DocsTest, ClosingActivatesTheNeighbourAndReportsBeforeFreeing) {
  struct TCase { int count, closed, active; };
  // Each case is count, closed index, expected active index: the document after the closed one
  // becomes active, or the one before it when the last was closed, and none when it was the only
  // one.
  for (const TCase c : {TCase{1, 0, -1}, TCase{3, 2, 1}, TCase{3, 0, 1}, TCase{3, 1, 2}}) {
    TDocuments list;
    list.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
    std::vector<TDocument*> made;
    for (int i = 0; i < c.count; ++i) made.push_back(list.New(ftCollection, true));
    list.SetActive(made[size_t(c.closed)]);
    bool alive = false;
    // The handler looks up the index it is given, so it passes only if the closing document is
    // still in the list when OnRemove runs.
    list.OnRemove = [&](int index) { alive = &list.Item(index) == made[size_t(c.closed)]; };
    ASSERT_TRUE(list.Close(*made[size_t(c.closed)]));
    EXPECT_TRUE(alive) << "OnRemove comes while the document still exists";
    const TDocument* expected = c.active < 0 ? nullptr : made[size_t(c.active)];
    EXPECT_EQ(list.Active(), expected) << c.count << " documents, closing " << c.closed;
  }
}

TEST_F(DocsTest, ClosingAModifiedDocumentAsks) {
  TColDocument& d = NewCol();
  Change(d, "a");
  // Three rounds on one modified untitled document: Cancel keeps it, Yes without a name keeps it,
  // Yes with a name saves and closes it; each round asks with message 509.
  answers = {TMsgAnswer::Cancel};
  EXPECT_FALSE(docs.Close(d));
  EXPECT_EQ(docs.Count(), 1);
  answers = {TMsgAnswer::Yes};  // an untitled document needs a name; none given: stays
  EXPECT_FALSE(docs.Close(d));
  EXPECT_EQ(docs.Count(), 1);
  saveName = "saved";
  answers = {TMsgAnswer::Yes};
  EXPECT_TRUE(docs.Close(d));
  EXPECT_TRUE(QFileInfo::exists(Path("saved_Collection1")));
  EXPECT_EQ(asked, (std::vector<int>{509, 509, 509}));
  EXPECT_TRUE(texts.front().contains("Collection1"));
}

TEST_F(DocsTest, CloseAllCancelledClosesNothingEvenAfterASave) {
  TColDocument& a = NewCol();
  TColDocument& b = NewCol();
  Change(a, "a");
  Change(b, "b");
  saveName = "s";
  // CloseAll asks from the last document backwards, so b answers Yes and is saved, and then a's
  // Cancel stops everything, leaving both documents open.
  answers = {TMsgAnswer::Yes, TMsgAnswer::Cancel};  // b is asked first and saved
  EXPECT_FALSE(docs.CloseAll());
  EXPECT_EQ(docs.Count(), 2);
  EXPECT_FALSE(b.Modified());
  EXPECT_TRUE(a.Modified());
  answers = {TMsgAnswer::No};
  std::vector<int> removed;
  docs.OnRemove = [&](int index) { removed.push_back(index); };
  EXPECT_TRUE(docs.CloseAll());
  // The removal indexes {1, 0} show that documents are removed from the end of the list.
  EXPECT_EQ(removed, (std::vector<int>{1, 0}));
  EXPECT_EQ(docs.Active(), nullptr);
}

TEST_F(DocsTest, AFailedSaveAsKeepsTheIdentityAndTheMark) {
  TColDocument& d = NewCol();
  Change(d, "a");
  const TGuid before = d.FileInfo().Guid();
  // The folder does not exist, so the write fails with message 533, and the guid and the modified
  // mark must stay as they were.
  docs.OnGetSaveName = [&](TDocument&) { return Path("no-such-folder/x.qcu"); };
  EXPECT_FALSE(docs.SaveAs(d));
  EXPECT_EQ(d.FileInfo().Guid(), before);
  EXPECT_TRUE(d.Modified());
  EXPECT_EQ(asked, std::vector<int>{533}) << "the system's reason, not a file taken by another process";
  docs.OnGetSaveName = [&](TDocument&) { return Path("x.qcu"); };
  EXPECT_TRUE(docs.SaveAs(d));
  // A successful SaveAs gives the document a new guid as well as the new file name.
  EXPECT_NE(d.FileInfo().Guid(), before);
  EXPECT_FALSE(d.Modified());
  EXPECT_EQ(d.FileName(), Path("x.qcu"));
}

// Modified compares against the undo position that was saved: undo and redo move away from it and
// back, but a new change after an undo drops the saved step, so no later undo can clear the mark.
TEST_F(DocsTest, ModifiedFollowsTheSavedPosition) {
  // Save at step 2, undo, change: the saved step is gone, the mark stays.
  TColDocument& d = NewCol();
  Change(d, "a");
  Change(d, "b");
  saveName = "m";
  ASSERT_TRUE(docs.Save(d));
  d.Undo();
  EXPECT_TRUE(d.Modified());
  d.Redo();
  EXPECT_FALSE(d.Modified());
  d.Undo();
  Change(d, "c");
  EXPECT_TRUE(d.Modified());
  d.Undo();
  EXPECT_TRUE(d.Modified());
  answers = {TMsgAnswer::Cancel};
  EXPECT_FALSE(docs.Close(d)) << "closing still asks";
}

TEST_F(DocsTest, OpeningActivatesReportsAndQueues) {
  const QString file = SavedCollection("a.qcu", {"x", "y"});
  TDocument* opened = docs.Open(file, true);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(Texts(static_cast<TColDocument&>(*opened)), (QStringList{"x", "y"}));
  EXPECT_FALSE(opened->Modified());
  NewCol();
  // Opening a file that is already open adds nothing; it returns the existing document and makes
  // it active.
  EXPECT_EQ(docs.Open(file, true), opened);
  EXPECT_EQ(docs.Active(), opened);
  EXPECT_EQ(docs.Count(), 2);

  EXPECT_EQ(docs.Open(Path("missing.qcu"), true), nullptr);
  WriteFile(Path("foreign.qcu"), "not a collection at all");
  EXPECT_EQ(docs.Open(Path("foreign.qcu"), true), nullptr);
  // A missing file is reported with 500 and unreadable content with 503; neither adds a document.
  EXPECT_EQ(asked, (std::vector<int>{500, 503}));
  EXPECT_EQ(docs.Count(), 2);

  QString installed;
  // A .qpi file is passed to OnInstall with its full path and opens no document.
  docs.OnInstall = [&](const QString& name) { installed = name; };
  EXPECT_EQ(docs.Open(Path("p.qpi"), true), nullptr);
  EXPECT_EQ(installed, Path("p.qpi"));
}

TEST_F(DocsTest, AFileAskedForWhileAnotherOpensIsOpenedAfterIt) {
  const QString first = SavedCollection("first.qcu", {"1"});
  const QString second = SavedCollection("second.qcu", {"2"});
  // A second instance's request arrives while the first document loads.
  bool handed = false;
  // OnDocumentChange fires while the first Open is still running, so Opening() is true; the nested
  // Open returns nullptr and the file is opened once the first has finished, ending up after it
  // and active.
  docs.OnDocumentChange = [&](TDocument&) {
    if (docs.Opening() && !handed) {
      handed = true;
      EXPECT_EQ(docs.Open(second, true), nullptr);
    }
  };
  ASSERT_NE(docs.Open(first, true), nullptr);
  ASSERT_TRUE(handed);
  EXPECT_EQ(docs.IndexOfFile(first), 0);
  EXPECT_EQ(docs.IndexOfFile(second), 1);
  EXPECT_EQ(docs.Active(), &docs.Item(1));
}

// A damaged file opens as it was read, unmodified: a reflexive save finds nothing to write, and
// saving it over the damaged file asks first, offering another name.
TEST_F(DocsTest, ADamagedFileOpensUnmodifiedAndSavingOverItAsksFirst) {
  // The collection is saved with three lines and then loses its last three bytes, which the list
  // reads as damage.
  const auto damaged = [this](const char* name) {
    const QString file = SavedCollection(name, {"one", "two", "three"});
    QByteArray bytes = ReadFile(file);
    bytes.chop(3);
    WriteFile(file, bytes);
    return file;
  };
  const QString file = damaged("d.qcu");
  const QByteArray before = ReadFile(file);
  TDocument* opened = docs.Open(file, true);
  ASSERT_NE(opened, nullptr);
  // Opening a damaged file reports 505 once, and the document opens unmodified but keeps the
  // damage flag.
  EXPECT_EQ(asked, std::vector<int>{505});
  EXPECT_FALSE(opened->Modified());
  EXPECT_TRUE(opened->ReadWithDamage());
  auto& d = static_cast<TColDocument&>(*opened);
  Change(d, "new");
  EXPECT_TRUE(d.Modified());
  d.Undo();
  EXPECT_FALSE(d.Modified());

  asked.clear();
  // Saving a document read with damage asks with msgSaveDamaged before writing; Cancel must leave
  // the file byte for byte as it was.
  answers = {TMsgAnswer::Cancel};
  EXPECT_FALSE(docs.Save(d));
  EXPECT_EQ(asked, std::vector<int>{msgSaveDamaged});
  EXPECT_EQ(ReadFile(file), before) << "cancelled: the damaged file stays";
  // Yes saves under another name; the damaged file stays as it was.
  saveName = "copy";
  answers = {TMsgAnswer::Yes};
  EXPECT_TRUE(docs.Save(d));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(d.FileName(), Path("copy_d.qcu"));
  EXPECT_FALSE(d.ReadWithDamage()) << "its own file now";
  asked.clear();
  // Once the copy has been written the document has its own file, so a further Save writes without
  // asking.
  EXPECT_TRUE(docs.Save(d));
  EXPECT_TRUE(asked.empty());

  // No saves over the damaged file, which then holds what could be read.
  const QString other = damaged("e.qcu");
  auto& e = static_cast<TColDocument&>(*docs.Open(other, true));
  // No writes over the damaged file; reading it again in a separate list reports nothing and gives
  // the same lines.
  answers = {TMsgAnswer::No};
  EXPECT_TRUE(docs.Save(e));
  TDocuments again;
  again.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
  asked.clear();
  auto& reread = static_cast<TColDocument&>(*again.Open(other, true));
  EXPECT_TRUE(asked.empty()) << "repaired";
  EXPECT_EQ(Texts(reread), Texts(e));
}

// A file that grants nobody writing opens read-only (its caption says so): Save saves under
// another name and the file stays as it is.
TEST_F(DocsTest, AFileThatCannotBeWrittenOpensReadOnlyAndSaveOffersAnotherName) {
  const QString file = SavedCollection("sample.qcu", {"one"});
  // Taking write permission from everyone makes the file open read-only; the last line of the test
  // gives the owner write permission back.
  QFile(file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  const QByteArray before = ReadFile(file);
  auto& d = static_cast<TColDocument&>(*docs.Open(file, true));
  EXPECT_TRUE(d.ReadOnly());
  EXPECT_EQ(d.Caption().toStdString(), "sample.qcu (read-only)");
  Change(d, "mine");
  saveName = "own";
  // Save on a read-only document goes through OnGetSaveName, so the unwritable file keeps its
  // bytes and the document moves to the new name.
  EXPECT_TRUE(docs.Save(d));
  EXPECT_EQ(ReadFile(file), before);
  EXPECT_EQ(d.FileName(), Path("own_sample.qcu"));
  EXPECT_FALSE(d.ReadOnly());
  EXPECT_EQ(d.Caption().toStdString(), "own_sample.qcu");
  QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// ---- "Docs.db"

TEST_F(DocsTest, TheStoreBringsBackUnsavedAndSavedDocuments) {
  const QString saved = SavedCollection("saved.qcu", {"on disc"});
  TColDocument& untitled = NewCol();
  Change(untitled, "kept");
  auto& opened = static_cast<TColDocument&>(*docs.Open(saved, true));
  TColDocument& changed = static_cast<TColDocument&>(*docs.Open(SavedCollection("changed.qcu", {"old"}), true));
  Change(changed, "unsaved");
  // This empty, unchanged untitled document is still written, as the four documents read back
  // show.
  NewCol();  // empty, untitled, unchanged
  docs.SetActive(&opened);
  const QString store = Path("Docs.db");
  ASSERT_TRUE(docs.WriteStore(store));

  TDocuments next;
  next.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
  next.ReadStore(store);
  ASSERT_EQ(next.Count(), 4);
  EXPECT_EQ(next.Item(0).DisplayName(), "Collection1");
  EXPECT_EQ(Texts(static_cast<TColDocument&>(next.Item(0))), QStringList{"kept"});
  EXPECT_TRUE(next.Item(0).Modified());
  EXPECT_EQ(next.Item(1).FileName(), saved);
  EXPECT_FALSE(next.Item(1).Modified());
  auto& restored = static_cast<TColDocument&>(next.Item(2));
  EXPECT_EQ(Texts(restored), (QStringList{"old", "unsaved"}));
  EXPECT_TRUE(restored.Modified());
  // Restored untitled documents keep their numbers, so this one is still Collection2.
  EXPECT_EQ(next.Item(3).DisplayName(), "Collection2");
  EXPECT_FALSE(next.Item(3).Modified());
  EXPECT_EQ(next.Active(), &next.Item(1));
  // Restored changes exist in no file: a change and its undo leave the mark.
  Change(restored, "more");
  restored.Undo();
  EXPECT_TRUE(restored.Modified());
  EXPECT_TRUE(asked.empty());
}

TEST_F(DocsTest, ATruncatedStoreKeepsWhatItHeldAndIsKeptAside) {
  TColDocument& a = NewCol();
  Change(a, "first");
  TColDocument& b = NewCol();
  Change(b, "second");
  const QString store = Path("Docs.db");
  ASSERT_TRUE(docs.WriteStore(store));
  const QByteArray whole = ReadFile(store);
  // Every prefix of the store, from empty to one byte short, is read: at most the two documents
  // come back, each marked modified, and the store is copied aside as ".damaged".
  for (qsizetype size = 0; size < whole.size(); ++size) {
    WriteFile(store, whole.left(size));
    // The old copy is removed first so that each read has to make its own.
    QFile::remove(store + ".damaged");
    TDocuments next;
    next.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
    next.ReadStore(store);
    ASSERT_LE(next.Count(), 2) << size;
    for (int i = 0; i < next.Count(); ++i) EXPECT_TRUE(next.Item(i).Modified()) << size;
    EXPECT_TRUE(QFileInfo::exists(store + ".damaged")) << size;
  }
  // A record of an unknown kind ends reading there.
  QByteArray foreign = whole;
  // Setting the byte at offset 10 to 200 gives a record kind the reader does not know, so reading
  // stops before any document.
  foreign[10] = char(200);
  WriteFile(store, foreign);
  {
    TDocuments next;
    next.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
    next.ReadStore(store);
    EXPECT_EQ(next.Count(), 0);
    EXPECT_TRUE(QFileInfo::exists(store + ".damaged"));
  }
  // A later program's file is left alone.
  QByteArray newer = whole;
  // Raising the first byte to 2 marks the file as coming from a later program: nothing is read and
  // no ".damaged" copy is made.
  newer[0] = 2;
  WriteFile(store, newer);
  QFile::remove(store + ".damaged");
  TDocuments next;
  next.ReadStore(store);
  EXPECT_EQ(next.Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(store + ".damaged"));
}

// The stored active index is checked against the documents read: one past the last (or any
// other that names none) activates nothing.
TEST_F(DocsTest, AStoredActiveIndexOutsideTheDocumentsActivatesNone) {
  NewCol();
  NewCol();
  const QString store = Path("Docs.db");
  ASSERT_TRUE(docs.WriteStore(store));
  const QByteArray whole = ReadFile(store);
  struct TCase {
    qint32 active;
    int expected;  // -1: none
  };
  // With two documents only 0 and 1 name a document; 2 is one past the last, and it, negatives and
  // 1000 activate none.
  for (const TCase& c : {TCase{1, 1}, TCase{2, -1}, TCase{-1, -1}, TCase{1000, -1}, TCase{-5, -1}}) {
    QByteArray bytes = whole;
    // The active index is written little-endian into bytes 2 to 5; -1, for example, becomes four
    // 0xFF bytes.
    for (int i = 0; i < 4; ++i) bytes[2 + i] = char((quint32(c.active) >> (8 * i)) & 0xFF);
    WriteFile(store, bytes);
    TDocuments next;
    next.SetFactory([](TFileType) { return std::make_unique<TColDocument>(); });
    next.ReadStore(store);
    ASSERT_EQ(next.Count(), 2) << c.active;
    EXPECT_EQ(next.IndexOf(next.Active()), c.expected) << c.active;
  }
}

// WriteStore returns false when the store's folder does not exist.
TEST_F(DocsTest, AStoreThatCannotBeWrittenSaysSo) {
  Change(NewCol(), "x");
  EXPECT_FALSE(docs.WriteStore(Path("no-such-folder/Docs.db")));
}

} // namespace
