// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramState.h"
#include "engine/EngineTestSupport.h"
#include "formats/LangStr.h"
#include "model/Functions.h"
#include "platform/Paths.h"
#include "shell/Library.h"
#include "shell/Shell.h"
#include "formats/LangFrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace gs;

namespace {

const char* kSimple = R"({"variables": [{"name": "Race", "options": {"default": "elf"}}],
    "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "x"}]}]})";

// Each shell test records every message the shell shows, by id and text, and answers No to all of
// them, so failures can be checked without a dialog.
class Shell : public TEngineTest {
protected:
  void SetUp() override {
    m_state.AnswerMessages([this](const TMsgData& data, const QString& text) {
      m_messages.push_back({data.id, text});
      return TMsgAnswer::No;
    });
  }
  void TearDown() override {
    // The current language is set process-wide, so it goes back to 1033 after every test.
    SetCurrentLanguage(1033);
    ApplyLanguage();
  }
  // Starts a shell whose program folder is the temporary home. Each call reads whatever the
  // previous shell wrote there when it was destroyed.
  std::unique_ptr<TShell> Start() { return std::make_unique<TShell>(TStartOptions{m_home.path(), QString(), QStringLiteral("glossmith"), false, std::nullopt}); }
  QString Home(const char* name) const { return m_home.filePath(QString::fromUtf8(name)); }

  QTemporaryDir m_home;
  TProgramState m_state;
  std::vector<std::pair<int, QString>> m_messages;
};

} // namespace

TEST_F(Shell, FirstStartUsesDefaultsAndShutdownWritesTheFiles) {
  auto shell = Start();
  EXPECT_EQ(shell->Folders().programDir, QDir(m_home.path()).absolutePath() + u'/');
  EXPECT_EQ(shell->Language().LocaleID(), 1033);
  ASSERT_EQ(shell->Fields().Count(), 25);
  EXPECT_EQ(shell->Generator().Timeout(), 1000u);
  EXPECT_EQ(shell->Generator().Dictionary(), nullptr);
  // On a first start, the TimeOut recent list is seeded with four values and TryCount's pick list
  // holds six.
  EXPECT_EQ(shell->Recent().Values(QStringLiteral("TimeOut")), (QStringList{"1000", "2000", "5000", "10000"}));
  EXPECT_EQ(shell->RecentOptions(QStringLiteral("TryCount"))->PickList().Count(), 6);
  EXPECT_TRUE(m_messages.empty());
  shell->Fields().SetCount(7);
  // Destroying the shell is the shutdown: it writes the ini, the recent lists and the session
  // file, and the next start reads back the count of 7.
  shell.reset();
  EXPECT_TRUE(QFileInfo::exists(Home("glossmith.ini")));
  EXPECT_TRUE(QFileInfo::exists(Home("Recent.db")));
  EXPECT_TRUE(QFileInfo::exists(Home("Session.qgs")));
  ASSERT_EQ(Start()->Fields().Count(), 7);
}

// The shipped samples are in a new user's library; what the user then does with the library
// stays their own (a sample taken out is not listed again).
TEST_F(Shell, TheFirstStartListsTheSamplesInTheLibrary) {
  QDir().mkpath(Home("samples"));
  const QString sample = Home("samples/names.qdx");
  ASSERT_TRUE(QFile::copy(Dictionary(kSimple), sample));
  WriteFile(Home("samples/names.json"), "{}");  // the text forms beside them are no documents
  {
    auto shell = Start();
    EXPECT_EQ(shell->Folders().samplesDir, Home("samples") + u'/');
    // Only the .qdx file is listed.
    ASSERT_EQ(shell->Library().Count(), 1);
    EXPECT_EQ(shell->Library().Item(0).FileName, sample);
    EXPECT_TRUE(shell->Library().Item(0).Visible());
    // Hiding is stored, so the next start still knows the entry but keeps it hidden instead of
    // listing the sample again.
    shell->Library().HideFile(sample);
  }
  auto shell = Start();
  ASSERT_NE(shell->Library().FindEntry(sample), nullptr);
  EXPECT_FALSE(shell->Library().FindEntry(sample)->Visible());
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(Shell, SelectAssignsTheMasterDictionaryForTheNextStart) {
  const QString dic = Dictionary(kSimple);
  WriteFile(Home("list.txt"), "a\nb\n");
  {
    auto shell = Start();
    // A bare file name returns false. --SELECT with a dictionary and a list file assigns both and
    // returns true.
    EXPECT_FALSE(shell->ProcessCommandLine({dic}));  // no switch: nothing to do
    EXPECT_TRUE(shell->ProcessCommandLine({QStringLiteral("--SELECT"), dic, Home("list.txt")}));
    EXPECT_NE(shell->Generator().Dictionary(), nullptr);
  }
  // The next start restores the assignment. The dictionary loads again, the list is read, the file
  // is first in the recent list, and the parameter section is its path relative to the program
  // folder.
  auto shell = Start();
  EXPECT_EQ(shell->Generator().DicFile(), dic);
  EXPECT_NE(shell->Generator().Dictionary(), nullptr);
  EXPECT_EQ(shell->AppIniFile().List(), (QStringList{"a", "b"}));
  EXPECT_EQ(shell->Recent().Value(QStringLiteral("DicFile"), 0), dic);
  EXPECT_EQ(shell->DicIniFile().Section(), MakeRelative(shell->Folders().programDir, dic));
  EXPECT_TRUE(m_messages.empty());
}

TEST_F(Shell, AssignMasterDictionaryFailures) {
  auto shell = Start();
  const QString good = Dictionary(kSimple);
  ASSERT_TRUE(shell->AssignMasterDictionary(good));

  // A missing file shows message 500 and drops the dictionary assigned before. The recent list
  // keeps only the good file.
  EXPECT_FALSE(shell->AssignMasterDictionary(Home("missing.qdx")));
  ASSERT_EQ(m_messages.size(), 1u);
  EXPECT_EQ(m_messages[0].first, 500);
  EXPECT_TRUE(m_messages[0].second.contains(u"\"missing.qdx\""));  // the name without folder
  EXPECT_EQ(shell->Generator().Dictionary(), nullptr);               // left without a dictionary
  EXPECT_EQ(shell->Recent().Values(QStringLiteral("DicFile")), QStringList{good});

  WriteFile(Home("junk.qdx"), "not a dictionary at all");
  // A file that is not a dictionary shows message 503 and is not recorded.
  EXPECT_FALSE(shell->AssignMasterDictionary(Home("junk.qdx")));
  ASSERT_EQ(m_messages.size(), 2u);
  EXPECT_EQ(m_messages[1].first, 503);
  EXPECT_EQ(shell->Recent().Count(QStringLiteral("DicFile")), 1);

  // Damaged after a good header: the question to open it in the editor.
  QByteArray bytes = ReadFile(good);
  // Cutting four bytes from the end keeps the header readable, so message 506 is shown. The
  // fixture answers No, so OnOpenDocument is never called.
  WriteFile(Home("cut.qdx"), bytes.left(bytes.size() - 4));
  bool opened = false;
  shell->OnOpenDocument = [&](const QString&) { opened = true; };
  EXPECT_FALSE(shell->AssignMasterDictionary(Home("cut.qdx")));
  ASSERT_EQ(m_messages.size(), 3u);
  EXPECT_EQ(m_messages[2].first, 506);
  EXPECT_FALSE(opened);  // answered No
}

TEST_F(Shell, StoreSwitchesOffDeleteTheFiles) {
  {
    auto shell = Start();
    shell->Recent().Add(QStringLiteral("Author"), QStringLiteral("Ann"));
  }
  ASSERT_TRUE(QFileInfo::exists(Home("Recent.db")));
  {
    auto shell = Start();
    EXPECT_EQ(shell->Recent().Value(QStringLiteral("Author"), 0), "Ann");
    // With both store switches off, shutdown deletes the recent and session files, and the ini
    // records StoreRecent=0.
    shell->Settings().storeRecent = false;
    shell->Settings().storeSession = false;
  }
  EXPECT_FALSE(QFileInfo::exists(Home("Recent.db")));
  EXPECT_FALSE(QFileInfo::exists(Home("Session.qgs")));
  EXPECT_TRUE(ReadFile(Home("glossmith.ini")).contains("StoreRecent=0"));
}

TEST_F(Shell, LanguageFromTheSettings) {
  QDir().mkpath(Home("Languages"));
  // A language file in the Languages folder with its own locale id and one string under key 0400,
  // chosen by name in the ini.
  WriteFile(Home("Languages/ru.ini"), "[General]\nLocaleID=1049\n[Strings]\n0400=Создано\n");
  WriteFile(Home("glossmith.ini"), "[General]\nLanguage=ru.ini\n");
  auto shell = Start();
  EXPECT_EQ(shell->Language().LocaleID(), 1049);
  // The key 0400 in the Strings section is read as string id 400.
  EXPECT_EQ(LangString(TLangSection::Strings, 400), QString::fromUtf8("Создано"));
  // psCredits2 is not in the file, yet it shows in the selected language.
  EXPECT_EQ(shell->ProgramString(psCredits2).DisplayText(), QString::fromUtf8("Разработка, дизайн и тестирование"));
  shell.reset();
  // Shutdown keeps the language choice in the ini.
  EXPECT_TRUE(ReadFile(Home("glossmith.ini")).contains("Language=ru.ini"));
}

TEST_F(Shell, JobInputsLayStoredValuesAndOverrides) {
  auto shell = Start();
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary(kSimple)));
  shell->DicIniFile().WriteValue(QStringLiteral("Race"), QStringLiteral("dwarf"));
  shell->DicIniFile().WriteValue(QStringLiteral("Age"), QStringLiteral("old"));
  TNameValues overrides;
  overrides.SetValue(QStringLiteral("Age"), QStringLiteral("young"));
  // Stored values are laid down first and overrides over them: Race keeps the stored dwarf, and
  // Age takes young.
  const TJobInputs in = shell->JobInputs(overrides);
  TNameValues list;
  in.storedValues(list);
  EXPECT_EQ(list.Value(u"Race"), "dwarf");
  EXPECT_EQ(list.Value(u"Age"), "young");
  EXPECT_EQ(in.count, 25u);
  shell->SetTryCount(9);
  // tryCount is called at each use, so a change made after JobInputs was built still shows.
  ASSERT_EQ(in.tryCount(), 9u);  // read at every line
  EXPECT_EQ(shell->DicIniFile().ReadValue(QStringLiteral("Age"), {}), "old");  // overrides are not stored
}

// What shutdown does with a session file this process could not read (a later version's): a
// shell started without the session leaves it alone until it replaces the session; one that
// read it and was refused, until the session gets a line or is cleared; with "StoreSession" off
// the file goes.
TEST_F(Shell, TheSessionFileIsWrittenOnlyOnceTheSessionWasReadOrReplaced) {
  // A session file whose header this build does not accept, written again before each case.
  const QByteArray later = QByteArray("QGS\x09") + QByteArray(1, 0) + " a session of a later version";
  enum class TStep { None, Read, Replace, AddLine, Clear };
  const struct {
    bool readAtStart;
    TStep step;
    bool store;
    const char* expected;  // "kept", "rewritten" or "removed"
  } cases[] = {
      {false, TStep::None, true, "kept"},         {false, TStep::Read, true, "kept"},
      {false, TStep::Replace, true, "rewritten"}, {true, TStep::None, true, "kept"},
      {true, TStep::AddLine, true, "rewritten"},  {true, TStep::Clear, true, "rewritten"},
      {true, TStep::Replace, true, "rewritten"},  {false, TStep::None, false, "removed"},
  };
  // Each case writes the unread session file and the StoreSession switch, then runs one shell with
  // the chosen start option and step. After shutdown the file is judged by whether it exists and
  // whether its bytes still equal the original.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "read at start " << c.readAtStart << ", step " << int(c.step) << ", store " << c.store);
    WriteFile(Home("Session.qgs"), later);
    WriteFile(Home("glossmith.ini"), c.store ? "[General]\nStoreSession=1\n" : "[General]\nStoreSession=0\n");
    {
      // The sixth start option decides whether the shell reads the session when it starts.
      TShell shell(TStartOptions{m_home.path(), QString(), QStringLiteral("glossmith"), false, std::nullopt, c.readAtStart});
      if (c.step == TStep::Read) shell.ReadSession();
      if (c.step == TStep::Replace) shell.ReplaceSession();
      if (c.step == TStep::Clear) shell.Session().Clear();
      if (c.step == TStep::AddLine) {
        const TResultLine line(QStringLiteral("Orin"));
        shell.Session().AddResult(&line, TParse(), 46000.0, 46000.0);
      }
    }
    const QString fate = !QFileInfo::exists(Home("Session.qgs")) ? "removed" : ReadFile(Home("Session.qgs")) == later ? "kept" : "rewritten";
    EXPECT_EQ(fate.toStdString(), c.expected);
  }
}
