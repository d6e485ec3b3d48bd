// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramState.h"
#include "model/EO.h"
#include "shell/AppIniFile.h"
#include "shell/DicIniFile.h"
#include "shell/Fields.h"
#include "shell/Folders.h"
#include "shell/Recent.h"
#include "shell/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Each test runs with a fresh temporary folder as the program's home. Relative paths in the ini
// files are taken against that folder, and files written by one test never reach another.
class Settings : public testing::Test {
protected:
  void SetUp() override { m_state.UseHome(m_dir.path()); }
  QString Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }

  QTemporaryDir m_dir;
  TProgramState m_state;
};

} // namespace

TEST_F(Settings, DefaultsAndStoredPaths) {
  // An ini with no file behind it and no keys, so every read falls back to its default.
  TIniFileEx empty(QString(), TTextEncoding::Utf8, true, false);
  TSettings s;
  s.Read(empty, Folders());
  EXPECT_EQ(s.count, 25);
  EXPECT_EQ(s.timeOut, 1000);
  EXPECT_EQ(s.tryCount, 5);
  EXPECT_TRUE(s.sort);
  EXPECT_TRUE(s.storeSession);
  ASSERT_EQ(s.chars.size(), 46);
  // The folder defaults come from Folders(), which points into the temporary home set in SetUp.
  EXPECT_EQ(s.openDir, Folders().packagesDir);
  EXPECT_EQ(s.installDir, Folders().installersDir);
  EXPECT_EQ(s.sessionDir, Folders().documentsDir);
  EXPECT_TRUE(s.dicFile.isEmpty());

  // Paths inside and outside the program folder; a damaged number keeps its default.
  s.dicFile = Path("Packages/elves/elves.qdx");
  s.exportDir = QStringLiteral("/elsewhere/out/");
  s.storeRecent = false;
  s.chars.clear();
  TIniFileEx ini(QString(), TTextEncoding::Utf8, true, false);
  // dicFile lies inside the home and is stored relative to it, with backslashes. exportDir lies
  // outside and is stored as a relative path from the home, also with backslashes. An empty chars
  // list writes no Chars key.
  s.Write(ini);
  EXPECT_EQ(ini.ReadString(u"Generator", u"DicFile", {}), "Packages\\elves\\elves.qdx");
  EXPECT_EQ(ini.ReadString(u"DialogPaths", u"Export", {}), QDir(m_dir.path()).relativeFilePath("/elsewhere/out").replace(u'/', u'\\'));
  EXPECT_FALSE(ini.ValueExists(u"General", u"Chars"));
  // Overwrites Count with text that is not a number; reading it back must keep the default of 25.
  ini.WriteString(u"Generator", u"Count", QStringLiteral("many"));
  TSettings back;
  back.Read(ini, Folders());
  EXPECT_EQ(back.dicFile, s.dicFile);
  // cleanPath drops the trailing slash the setting was given, so only the folder itself is
  // compared.
  EXPECT_EQ(QDir::cleanPath(back.exportDir), QStringLiteral("/elsewhere/out"));
  EXPECT_FALSE(back.storeRecent);
  EXPECT_EQ(back.count, 25);
  ASSERT_EQ(back.chars.size(), 46);  // a deleted key reads as the default
}

TEST_F(Settings, ValuesTrimmedInSettingsButNotInParameters) {
  // The stored setting has spaces around the file name. Reading trims them, so the list file
  // resolves to list.txt in the home.
  WriteFile(Path("glossmith.ini"), "[Generator]\nListFile= list.txt \n");
  WriteFile(Path("list.txt"), "one\ntwo\n");
  TRecent recent;
  TAppIniFile app(Path("glossmith.ini"), &recent);
  app.Load();
  EXPECT_EQ(app.ListFile(), Path("list.txt"));
  app.ReloadList();
  EXPECT_TRUE(app.ListLoaded());
  EXPECT_EQ(app.List(), (QStringList{"one", "two"}));
  // Loading the list also puts its file at the top of the ListFile recent list.
  EXPECT_EQ(recent.Value(QStringLiteral("ListFile"), 0), Path("list.txt"));

  TDicIniFile dic(Path("Dictionaries.ini"), &recent);
  dic.SetDictionary(Path("d.qdx"));
  // The section for a dictionary is its path relative to the home folder.
  EXPECT_EQ(dic.Section(), "d.qdx");
  dic.WriteValue(QStringLiteral("Race"), QStringLiteral(" a "));
  TDicIniFile reread(Path("Dictionaries.ini"), &recent);
  reread.Load();
  reread.SetDictionary(Path("d.qdx"));
  // Parameter names match regardless of case, and the value keeps its surrounding spaces, unlike
  // the trimmed setting above.
  EXPECT_EQ(reread.ReadValue(QStringLiteral("race"), {}), " a ");
  EXPECT_EQ(recent.Value(QStringLiteral("Race"), 0), " a ");  // every parameter has its own recent list
}

TEST_F(Settings, ListFileChangesAndFailures) {
  TRecent recent;
  TAppIniFile app(Path("glossmith.ini"), &recent);
  int loaded = 0, changed = 0;
  app.OnListLoaded = [&](TAppIniFile&) { ++loaded; };
  app.OnListFileChanged = [&](TAppIniFile&) { ++changed; };
  WriteFile(Path("a.txt"), "x\n");
  app.SetListFile(Path("a.txt"));
  app.SetListFile(Path("a.txt"));
  // Setting the same file twice reloads it both times but reports a change of name only once. The
  // ini is written on each set, not at shutdown.
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(ReadFile(Path("glossmith.ini")).contains("ListFile=a.txt"), true);  // written at once

  // A missing file leaves nothing loaded and an empty list. The setting keeps the name, and the
  // file is not added to the recent list, which still holds only a.txt.
  app.SetListFile(Path("missing.txt"));
  EXPECT_FALSE(app.ListLoaded());
  EXPECT_TRUE(app.List().isEmpty());
  EXPECT_EQ(app.ListFile(), Path("missing.txt"));  // the setting keeps the name
  EXPECT_EQ(recent.Values(QStringLiteral("ListFile")), QStringList{Path("a.txt")});
}

TEST_F(Settings, ParameterUndoTogglesAndResets) {
  TDicIniFile dic(Path("Dictionaries.ini"), nullptr);
  int changes = 0;
  dic.OnChange = [&](TDicIniFile&) { ++changes; };
  dic.SetDictionary(Path("d.qdx"));
  EXPECT_FALSE(dic.CanUndo());
  dic.WriteValue(QStringLiteral("Race"), QStringLiteral("elf"));
  dic.WriteValue(QStringLiteral("Race"), QStringLiteral("dwarf"));
  EXPECT_TRUE(dic.CanUndo());
  // UndoLast toggles between the last two values: the first call restores elf, the second brings
  // dwarf back.
  dic.UndoLast();
  EXPECT_EQ(dic.ReadValue(QStringLiteral("Race"), {}), "elf");
  dic.UndoLast();
  EXPECT_EQ(dic.ReadValue(QStringLiteral("Race"), {}), "dwarf");

  dic.WriteValue(QStringLiteral("Gender"), QStringLiteral("f"));
  TNameValues all;
  all.SetValue(QStringLiteral("Race"), QStringLiteral("default"));
  all.SetValue(QStringLiteral("Age"), QStringLiteral("old"));
  // ReadAll lays the stored values over what the list already holds. Race is replaced, Gender is
  // added, and the unstored Age keeps its value.
  dic.ReadAll(all);
  EXPECT_EQ(all.Value(u"Race"), "dwarf");
  EXPECT_EQ(all.Value(u"Age"), "old");
  EXPECT_EQ(all.Value(u"Gender"), "f");

  dic.ResetOne(QStringLiteral("Race"));
  EXPECT_FALSE(dic.HasValue(QStringLiteral("Race")));
  EXPECT_TRUE(dic.HasValue(QStringLiteral("Gender")));
  dic.ResetAll();
  EXPECT_FALSE(dic.HasValue(QStringLiteral("Gender")));
  // Seven matches the calls above that change stored values: two writes and two undos of Race, the
  // Gender write, and the two resets.
  EXPECT_EQ(changes, 7);
  EXPECT_FALSE(ReadFile(Path("Dictionaries.ini")).contains("Gender"));  // rewritten

  // Another dictionary has its own section.
  dic.WriteValue(QStringLiteral("Race"), QStringLiteral("orc"));
  // Switching dictionary switches the section, so the orc written for d.qdx is not seen for
  // other.qdx.
  dic.SetDictionary(Path("other.qdx"));
  EXPECT_FALSE(dic.HasValue(QStringLiteral("Race")));
}

// The job reads the stored values again only when the revision has moved: every change of
// what ReadAll gives must move it, reading must not.
TEST_F(Settings, ParameterRevisionMovesWithEveryChange) {
  WriteFile(Path("Dictionaries.ini"), "[d.qdx]\nRace=elf\n");
  TDicIniFile dic(Path("Dictionaries.ini"), nullptr);
  // The changes run in this order on one object, so UndoLast has the write before it to undo and
  // ResetOne finds Race set.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"Load", [&] { dic.Load(); }},
      {"SetDictionary", [&] { dic.SetDictionary(Path("d.qdx")); }},
      {"WriteValue", [&] { dic.WriteValue(QStringLiteral("Race"), QStringLiteral("orc")); }},
      {"UndoLast", [&] { dic.UndoLast(); }},
      {"ResetOne", [&] { dic.ResetOne(QStringLiteral("Race")); }},
      {"ResetAll", [&] { dic.ResetAll(); }},
  };
  for (const auto& [name, change] : changes) {
    const quint64 before = dic.Revision();
    change();
    EXPECT_NE(dic.Revision(), before) << name;
    const quint64 after = dic.Revision();
    // After each change, a full read and a single read must leave the revision where the change
    // put it.
    TNameValues all;
    dic.ReadAll(all);
    dic.ReadValue(QStringLiteral("Race"), {});
    EXPECT_EQ(dic.Revision(), after) << name;
  }
}

TEST_F(Settings, RecentListRules) {
  TRecent recent;
  TEditorOptions options(esInteger);
  recent.AttachOptions(QStringLiteral("GenCount"), &options);
  // List names match without case, so gencount and GenCount are one list. At most ten entries are
  // kept, newest first, so adding 1 to 11 leaves 11 down to 2.
  for (int i = 1; i <= 11; ++i) recent.AddNumber(QStringLiteral("gencount"), i);
  EXPECT_EQ(recent.Count(QStringLiteral("GenCount")), 10);
  EXPECT_EQ(recent.Value(QStringLiteral("GenCount"), 0), "11");
  EXPECT_EQ(recent.Value(QStringLiteral("GenCount"), 9), "2");  // the oldest was dropped
  // A value already in the list moves to the front instead of being added again, so the count
  // stays at ten.
  recent.Add(QStringLiteral("GenCount"), QStringLiteral("5"));
  EXPECT_EQ(recent.Value(QStringLiteral("GenCount"), 0), "5");
  EXPECT_EQ(recent.Count(QStringLiteral("GenCount")), 10);
  // Attached editor options get the same items as the recent list.
  EXPECT_EQ(options.PickList().Items(), recent.Values(QStringLiteral("GenCount")));
  recent.Add(QStringLiteral("Author"), QStringLiteral("Ann"));
  // The duplicate is found without case, and the stored text stays "Ann".
  recent.Add(QStringLiteral("Author"), QStringLiteral("ANN"));
  EXPECT_EQ(recent.Values(QStringLiteral("Author")), QStringList{"Ann"});  // moved, text unchanged
  recent.Add(QStringLiteral("Author"), QString());
  EXPECT_EQ(recent.Count(QStringLiteral("Author")), 1);
  // An unknown list, or an index past the end of a list, reads as an empty string.
  EXPECT_EQ(recent.Value(QStringLiteral("Nothing"), 3), QString());

  // File names that do not exist leave a list of file-name style.
  TEditorOptions files(esFileName);
  WriteFile(Path("here.qdx"), "x");
  recent.AttachOptions(QStringLiteral("DicFile"), &files);
  // With file-name options attached, a file that does not exist is not recorded, while one that
  // exists is.
  recent.Add(QStringLiteral("DicFile"), Path("gone.qdx"));
  recent.Add(QStringLiteral("DicFile"), Path("here.qdx"));
  EXPECT_EQ(recent.Values(QStringLiteral("DicFile")), QStringList{Path("here.qdx")});

  // Round trip; a newer file is ignored as a whole.
  recent.SaveToFile(Path("Recent.db"));
  TRecent back;
  back.LoadFromFile(Path("Recent.db"));
  EXPECT_EQ(back.Values(QStringLiteral("GenCount")), recent.Values(QStringLiteral("GenCount")));
  EXPECT_EQ(back.Values(QStringLiteral("Author")), QStringList{"Ann"});
  for (const char* version : {"\x01\x01", "\x02\x00"}) {
    QByteArray bytes = ReadFile(Path("Recent.db"));
    // The first two bytes of the saved file are overwritten with each of two header values, and
    // neither load keeps any list.
    bytes.replace(0, 2, QByteArray(version, 2));
    WriteFile(Path("newer.db"), bytes);
    TRecent newer;
    newer.LoadFromFile(Path("newer.db"));
    ASSERT_EQ(newer.ListCount(), 0);
  }
  // Cut short: the lists before the cut are kept.
  QByteArray cut = ReadFile(Path("Recent.db"));
  // Dropping the last three bytes damages only the final list in the file: GenCount loads whole
  // and DicFile comes back empty.
  cut.chop(3);
  WriteFile(Path("cut.db"), cut);
  TRecent partial;
  partial.LoadFromFile(Path("cut.db"));
  EXPECT_EQ(partial.Values(QStringLiteral("GenCount")), recent.Values(QStringLiteral("GenCount")));
  EXPECT_EQ(partial.Count(QStringLiteral("DicFile")), 0);
}

TEST_F(Settings, At255ListsNoFurtherListIsCreated) {
  TRecent recent;
  // 300 distinct names are added, but only kMaxLists lists are created, p0 through p254, so p255
  // has none.
  for (int i = 0; i < 300; ++i) recent.Add(QStringLiteral("p%1").arg(i), QStringLiteral("v"));
  ASSERT_EQ(recent.ListCount(), TRecent::kMaxLists);
  EXPECT_EQ(recent.Count(QStringLiteral("p255")), 0);
  recent.Add(QStringLiteral("p0"), QStringLiteral("w"));  // existing lists still take values
  EXPECT_EQ(recent.Value(QStringLiteral("p0"), 0), "w");
  recent.SaveToFile(Path("Recent.db"));
  TRecent back;
  // The full set of lists survives a save and load.
  back.LoadFromFile(Path("Recent.db"));
  ASSERT_EQ(back.ListCount(), TRecent::kMaxLists);
  EXPECT_EQ(back.Value(QStringLiteral("p254"), 0), "v");
}

TEST_F(Settings, FieldsCount) {
  TRecent recent;
  TFields fields(&recent);
  int changes = 0;
  fields.OnChange = [&](TFields&) { ++changes; };
  fields.SetCount(25);
  // After SetCount(25), text that is not a number is ignored and no change is reported.
  fields.SetCountText(QStringLiteral("many"));
  EXPECT_EQ(changes, 0);
  // Text with spaces around a number is trimmed and taken. It is reported once and recorded in the
  // GenCount recent list.
  fields.SetCountText(QStringLiteral(" 40 "));
  ASSERT_EQ(fields.Count(), 40);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(recent.Value(QStringLiteral("GenCount"), 0), "40");
}
