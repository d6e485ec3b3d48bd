// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ColDocument.h"
#include "shell/Docs.h"
#include "shell/DocsJournal.h"

#include "FileSupport.h"
#include "ProgramState.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

std::unique_ptr<TDocument> Collections(TFileType kind) {
  return kind == ftCollection ? std::make_unique<TColDocument>() : nullptr;
}

QStringList Texts(TDocument& d) {
  auto& col = static_cast<TColDocument&>(d);
  QStringList texts;
  for (int i = 0; i < col.Collection().Count(); ++i) texts << col.Collection().Line(i).Text();
  return texts;
}

class DocsJournalTest : public ::testing::Test {
protected:
  void SetUp() override {
    state.UseHome(dir.path());
    state.AnswerMessages([this](const TMsgData& m, const QString&) {
      asked.push_back(m.id);
      return TMsgAnswer::No;
    });
    docs.SetFactory(Collections);
  }
  QString Path(const QString& name) const { return dir.filePath(name); }
  QString Saved(const QString& name, const QStringList& texts) {
    TColDocument d;
    d.AddTexts(texts);
    d.SaveToFile(Path(name));
    return Path(name);
  }

  QTemporaryDir dir;
  TProgramState state;
  TDocuments docs;
  std::vector<int> asked;
};

} // namespace

// What "Docs.db" would hold is journaled after every change; a start after a crash reads the
// journal: unsaved changes come back as modified documents tied to their files, the saved ones
// from their files, the one in front in front again.
TEST_F(DocsJournalTest, EveryChangeIsJournaledAndTheJournalBringsTheDocumentsBack) {
  const QString journalFile = TDocsJournal::FileBeside(Path("Docs.db"));
  TDocsJournal journal(docs, journalFile);
  docs.OnStoreChanged = [&journal] { journal.Changed(); };
  const QString front = Saved("front.qcu", {"a"});
  const QString edited = Saved("edited.qcu", {"b"});
  auto& untitled = static_cast<TColDocument&>(*docs.New(ftCollection, true));
  EXPECT_TRUE(journal.Due()) << "a document came";
  untitled.AddTexts({"kept"});
  auto& changed = static_cast<TColDocument&>(*docs.Open(edited, true));
  changed.AddTexts({"unsaved"});
  docs.Open(front, true);
  journal.WriteNow();
  journal.Flush();
  EXPECT_FALSE(journal.Due());
  ASSERT_EQ(journal.Written(), 1);
  EXPECT_EQ(ReadFile(journalFile), docs.StoreBytes()) << "the file holds what the documents are";

  // A change after the write: due again; undoing it is a change too.
  changed.AddTexts({"more"});
  EXPECT_TRUE(journal.Due());
  changed.Undo();
  journal.WriteNow();
  journal.Flush();
  EXPECT_EQ(journal.Written(), 2);

  TDocuments next;
  next.SetFactory(Collections);
  next.ReadStore(journalFile);
  ASSERT_EQ(next.Count(), 3);
  EXPECT_EQ(Texts(next.Item(0)), QStringList{"kept"});
  EXPECT_TRUE(next.Item(0).FileName().isEmpty());
  EXPECT_EQ(next.Item(1).FileName(), edited) << "tied to its file";
  EXPECT_EQ(Texts(next.Item(1)), (QStringList{"b", "unsaved"}));
  EXPECT_TRUE(next.Item(1).Modified());
  EXPECT_EQ(next.Item(2).FileName(), front);
  EXPECT_FALSE(next.Item(2).Modified());
  EXPECT_EQ(next.Active(), &next.Item(2)) << "the one in front";
  EXPECT_TRUE(asked.empty());

  // A save and a close are journaled; an orderly end removes the journal, and nothing comes
  // after it.
  docs.Save(changed);
  EXPECT_TRUE(journal.Due());
  docs.Close(docs.Item(2));
  journal.Remove();
  EXPECT_FALSE(QFileInfo::exists(journalFile));
  changed.AddTexts({"after"});
  EXPECT_FALSE(journal.Due());
  journal.WriteNow();
  journal.Flush();
  EXPECT_FALSE(QFileInfo::exists(journalFile));
  docs.OnStoreChanged = nullptr;
}
