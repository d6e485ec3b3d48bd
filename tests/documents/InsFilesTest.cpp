// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "InstallerWriter.h"
#include "documents/ConFiles.h"
#include "documents/InsFiles.h"
#include "documents/ZStream.h"
#include "formats/Exceptions.h"
#include "model/DicFiles.h"
#include "platform/BuildDate.h"

#include <QDir>
#include <limits>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

QString SaveDictionary(const QString& path) {
  TDicFile dic;
  dic.Info().Title().SetEnglishText("Elves");
  dic.SaveToFile(path);
  return path;
}

class Installer : public testing::Test {
protected:
  QString In(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QString Target(const char* name) const { return m_target.filePath(QString::fromUtf8(name)); }
  QTemporaryDir m_dir, m_target;
};

} // namespace

TEST_F(Installer, PackAndExtractADictionary) {
  SaveDictionary(In("elves.qdx"));
  Pack(In("elves.qdx"), In("elves.qpi"));
  TInsFile ins(In("elves.qpi"));
  ASSERT_EQ(ins.FileCount(), 1);
  EXPECT_EQ(ins.MainFile(), "elves.qdx");
  EXPECT_EQ(ins.Info().Title().EnglishText(), "Elves");  // the main document's header
  TDicFile original;
  original.LoadFromFile(In("elves.qdx"));
  EXPECT_EQ(ins.Info().Guid(), original.Info().Guid());
  EXPECT_GT(ins.Info().Created(), 0.0);

  QStringList installed;
  ins.OnFileInstalled = [&](TInsFile&, const QString& path, TDateTime) { installed << path; };
  ins.Extract(m_target.path());
  EXPECT_EQ(installed, QStringList{Target("elves.qdx")});
  EXPECT_EQ(ins.MainPath(), Target("elves.qdx"));
  TDicFile carried;
  carried.LoadFromFile(Target("elves.qdx"));
  EXPECT_TRUE(carried.Info().Blocked());
  EXPECT_FALSE(original.Info().Blocked());  // the packed file is unchanged
  EXPECT_EQ(FileModified(Target("elves.qdx")), FileModified(In("elves.qdx")));
}

TEST_F(Installer, AContainerCarriesWhatItRefersTo) {
  QDir(m_dir.path()).mkpath("lists");
  WriteFile(In("lists/roots.txt"), "ash\noak\n");
  SaveDictionary(In("elves.qdx"));
  TConFile con;
  TItem* folder = con.Root().AddChild(std::make_unique<TItem>(ikFolder));
  for (const QString& f : {In("elves.qdx"), In("lists/roots.txt"), In("gone.txt"), QStringLiteral("D:\\other\\x.qdx")}) {
    auto item = std::make_unique<TItem>(ikFile);
    item->SetFileName(f);
    folder->AddChild(std::move(item));
  }
  con.SaveToFile(In("all.qpc"));
  Pack(In("all.qpc"), In("all.qpi"));
  TInsFile ins(In("all.qpi"));
  ASSERT_EQ(ins.FileCount(), 3);  // the container and the two files that exist on this drive
  const std::vector<TInsFile::TEntry> entries = ins.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "all.qpc");  // the main document first
  EXPECT_EQ(entries[2].name, "lists\\roots.txt");
  EXPECT_EQ(entries[2].size, 8u);

  QStringList folders;
  ins.OnDirCreated = [&](TInsFile&, const QString& path) { folders << path; };
  ins.Extract(m_target.path());
  EXPECT_EQ(folders, QStringList{Target("lists")});
  EXPECT_EQ(ReadFile(Target("lists/roots.txt")), "ash\noak\n");
  TConFile carried;
  carried.LoadFromFile(Target("all.qpc"));
  EXPECT_TRUE(carried.Info().Blocked());
  TConFile onDisk;
  onDisk.LoadFromFile(In("all.qpc"));
  EXPECT_FALSE(onDisk.Info().Blocked());
}

TEST_F(Installer, ABuildDateMakesTheSameInstallerEachTime) {
  const QByteArray before = qgetenv("SOURCE_DATE_EPOCH");
  const bool wasSet = qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH");
  qputenv("SOURCE_DATE_EPOCH", "1700000000");  // 2023-11-14 22:13:20 UTC
  const TDateTime buildDate = *BuildDate();
  const TDateTime older = 43831.5;  // 2020-01-01, before the build date
  QDir(m_dir.path()).mkpath("lists");
  SaveDictionary(In("elves.qdx"));
  WriteFile(In("lists/roots.txt"), "ash\noak\n");
  ASSERT_TRUE(SetFileModified(In("lists/roots.txt"), older));
  TConFile con;
  for (const QString& f : {In("elves.qdx"), In("lists/roots.txt")}) {
    auto item = std::make_unique<TItem>(ikFile);
    item->SetFileName(f);
    con.Root().AddChild(std::move(item));
  }
  con.SaveToFile(In("all.qpc"));
  Pack(In("all.qpc"), In("first.qpi"));
  // Later, the files written again: the same installer.
  ASSERT_TRUE(SetFileModified(In("elves.qdx"), Now() + 1));
  ASSERT_TRUE(SetFileModified(In("all.qpc"), Now() + 2));
  Pack(In("all.qpc"), In("second.qpi"));
  EXPECT_EQ(ReadFile(In("first.qpi")), ReadFile(In("second.qpi")));

  TInsFile ins(In("second.qpi"));
  EXPECT_EQ(ins.Info().Created(), buildDate);
  const std::vector<TInsFile::TEntry> entries = ins.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].modified, ToDosResolution(buildDate));  // newer than the build: its date
  EXPECT_EQ(entries[1].modified, ToDosResolution(buildDate));
  EXPECT_EQ(entries[2].modified, ToDosResolution(older));      // older: as it is

  // Without a build date, the installer is made now.
  qunsetenv("SOURCE_DATE_EPOCH");
  Pack(In("all.qpc"), In("third.qpi"));
  EXPECT_NEAR(TInsFile(In("third.qpi")).Info().Created(), Now(), 1.0 / 24);
  EXPECT_GT(TInsFile(In("third.qpi")).Entries()[0].modified, buildDate);
  if (wasSet) qputenv("SOURCE_DATE_EPOCH", before);
}

TEST_F(Installer, OverwriteDecisionsArePerFile) {
  WriteInstaller(In("x.qpi"), {{"a.txt", "new a"}, {"b.txt", "new b"}, {"c.txt", "new c"}});
  WriteFile(Target("a.txt"), "old a");
  WriteFile(Target("c.txt"), "old c");
  TInsFile ins(In("x.qpi"));
  QStringList asked;
  ins.OnOverwrite = [&](TInsFile&, const QString& path, TInsFile::TOverwrite& answer, quint32 size, TDateTime) {
    asked << QFileInfo(path).fileName();
    EXPECT_EQ(size, 5u);
    answer.writeThis = false;  // "No" for this one only
  };
  ins.Extract(m_target.path());
  EXPECT_EQ(asked, (QStringList{"a.txt", "c.txt"}));
  EXPECT_EQ(ReadFile(Target("a.txt")), "old a");
  EXPECT_EQ(ReadFile(Target("b.txt")), "new b");
  EXPECT_EQ(ReadFile(Target("c.txt")), "old c");

  TInsFile again(In("x.qpi"));
  asked.clear();
  again.OnOverwrite = [&](TInsFile&, const QString& path, TInsFile::TOverwrite& answer, quint32, TDateTime) {
    asked << QFileInfo(path).fileName();
    answer.yesToAll = true;
  };
  again.Extract(m_target.path());
  EXPECT_EQ(asked, QStringList{"a.txt"});  // Yes to All: no further question
  EXPECT_EQ(ReadFile(Target("c.txt")), "new c");
}

TEST_F(Installer, HostileEntriesAreNotWritten) {
  QDir(m_dir.path()).mkpath("t");
  const QString target = In("t");
  WriteInstaller(In("bad.qpi"), {{"ok.txt", "fine"},
                                 {"../escape.txt", "out"},
                                 {"sub/../../escape2.txt", "out"},
                                 {In("abs.txt"), "out"},
                                 {"C:\\win.txt", "out"},
                                 {"", "empty"},
                                 {"after.txt", "still"}});
  TInsFile ins(In("bad.qpi"));
  QStringList refused;
  ins.OnEntryRefused = [&](TInsFile&, const QString& name, TInsFile::TRefusal) { refused << name; };
  ins.Extract(target);
  ASSERT_EQ(refused.size(), 5);
  EXPECT_FALSE(QFileInfo::exists(In("escape.txt")));
  EXPECT_FALSE(QFileInfo::exists(In("escape2.txt")));
  EXPECT_FALSE(QFileInfo::exists(In("abs.txt")));
  EXPECT_EQ(ReadFile(In("t/ok.txt")), "fine");
  EXPECT_EQ(ReadFile(In("t/after.txt")), "still");  // the refused contents were skipped
}

TEST_F(Installer, ShortStreamsKeepTheUsersFiles) {
  // The payload ends inside the second entry, which a file of the user already has.
  WriteInstaller(In("cut.qpi"), {{"a.txt", QByteArray(1000, 'a')}, {"b.txt", QByteArray(200000, 'b')}}, 40);
  WriteFile(Target("b.txt"), "mine");
  TInsFile cut(In("cut.qpi"));
  cut.OnOverwrite = [](TInsFile&, const QString&, TInsFile::TOverwrite& a, quint32, TDateTime) { a.yesToAll = true; };
  EXPECT_THROW(cut.Extract(m_target.path()), EWrongStructure);
  EXPECT_EQ(ReadFile(Target("a.txt")).size(), 1000);
  EXPECT_EQ(ReadFile(Target("b.txt")), "mine");

  // A size larger than the stream delivers ends the extraction the same way.
  WriteInstaller(In("big.qpi"), {{"c.txt", "tiny", 1u << 30}});
  TInsFile big(In("big.qpi"));
  EXPECT_THROW(big.Extract(m_target.path()), EWrongStructure);
  EXPECT_FALSE(QFileInfo::exists(Target("c.txt")));

  // A stream that inflates beyond the declared sizes is read only as far as they say.
  WriteInstaller(In("bomb.qpi"), {{"d.txt", QByteArray(5000000, 'x'), 10}});
  TInsFile bomb(In("bomb.qpi"));
  bomb.Extract(m_target.path());
  EXPECT_EQ(ReadFile(Target("d.txt")), QByteArray(10, 'x'));
}

TEST_F(Installer, DamagedHeadersRaise) {
  WriteFile(In("junk.qpi"), "QPI");
  EXPECT_THROW(TInsFile(In("junk.qpi")), EWrongStructure);
  WriteFile(In("other.qpi"), "XYZ and more bytes than a header needs.........................");
  EXPECT_THROW(TInsFile(In("other.qpi")), EWrongFormat);
  EXPECT_THROW(TInsFile(In("none.qpi")), EWrongFileName);
  WriteInstaller(In("garbage.qpi"), {{"a.txt", "x"}});
  QByteArray bytes = ReadFile(In("garbage.qpi"));
  bytes[bytes.size() - 6] = char(bytes[bytes.size() - 6] ^ 0x55);
  WriteFile(In("garbage.qpi"), bytes);
  TInsFile garbage(In("garbage.qpi"));
  EXPECT_THROW(garbage.Extract(m_target.path()), EWrongStructure);
}

// Date-times no date can be (a fuzzed header held -3.5e184): damage, never a conversion of a
// double into an integer it cannot fit.
TEST_F(Installer, ImpossibleDatesAreDamage) {
  for (const double bad : {-3.5e184, 1e300, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    SCOPED_TRACE(bad);
    WriteInstaller(In("created.qpi"), {{"a.txt", "x"}}, 0, bad);
    EXPECT_THROW(TInsFile(In("created.qpi")), EWrongStructure);
    WriteInstaller(In("modified.qpi"), {{"a.txt", "x", -1, bad}});
    TInsFile installer(In("modified.qpi"));
    EXPECT_THROW(installer.Extract(m_target.path()), EWrongStructure);
    EXPECT_FALSE(QFileInfo::exists(Target("a.txt")));
  }
  WriteInstaller(In("fine.qpi"), {{"a.txt", "x", -1, 0.0}}, 0, -693593.5);  // no date; the first day
  TInsFile fine(In("fine.qpi"));
  fine.Extract(m_target.path());
  EXPECT_TRUE(QFileInfo::exists(Target("a.txt")));
}

// Entry names: only those that stay below the target folder are written, under the path they
// name (separators of either kind).
TEST(InstallerEntryPath, OnlyNamesBelowTheTarget) {
  const QString target = QStringLiteral("/home/u/Packages/t");
  const struct {
    const char* name;
    const char* path;  // empty: refused
  } cases[] = {
      {"a.qdx", "/home/u/Packages/t/a.qdx"},
      {"a\\b.txt", "/home/u/Packages/t/a/b.txt"},
      {"a/b.txt", "/home/u/Packages/t/a/b.txt"},
      {"a\\..\\b.txt", "/home/u/Packages/t/b.txt"},
      {"..\\x", ""},
      {"../t2/x", ""},  // beside the target, sharing its name's start
      {"..\\t2\\x", ""},
      {"a/../../x", ""},
      {"a/../..", ""},
      {".", ""},
      {"..", ""},
      {"", ""},
      {"/abs", ""},
      {"/home/u/Packages/t/a.qdx", ""},  // absolute, even inside
      {"\\abs", ""},
      {"C:\\x", ""},
      {"c:x", ""},
      {"\\\\srv\\share\\x", ""},
      {"a/", ""},   // a folder's name, not a file's
      {"a\\", ""},
      {"tab\there.txt", ""},
      {"line\nbreak.txt", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(InstallerEntryPath(target, QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
    EXPECT_EQ(InstallerEntryPath(target + u'/', QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
  }
  // A NUL would cut the name where the system reads it: "good" would be written for this one.
  const QString withNul = QStringLiteral("good") + QChar(0) + QStringLiteral("bad.txt");
  EXPECT_EQ(InstallerEntryPath(target, withNul), QString());
  EXPECT_EQ(EntryNameRefusal(withNul), TInsFile::rfBadName);
  EXPECT_EQ(EntryNameRefusal(QStringLiteral("../x")), TInsFile::rfOutside);
}

// Links beneath the target folder, put there by the user or another program, are never
// followed: an entry whose way passes one, or whose place holds one, is refused and nothing
// outside the folder is written; the entries after it are still installed.
TEST_F(Installer, LinksBeneathTheTargetAreNeverFollowed) {
  const QString target = In("t"), outside = In("outside");
  const struct {
    const char* shape;  // what the tree holds before the installation
    const char* entry;
    TInsFile::TRefusal why;
  } cases[] = {
      {"linkdir -> outside", "linkdir/pwn.txt", TInsFile::rfLink},
      {"victim.txt -> outside/victim.txt", "victim.txt", TInsFile::rfLink},
      {"dangling.txt -> outside/new.txt", "dangling.txt", TInsFile::rfLink},
      {"a/b -> outside", "a/b/c/deep.txt", TInsFile::rfLink},
      {"inside -> sub", "inside/x.txt", TInsFile::rfLink},  // a link even to a folder beneath
      {"plain.txt", "plain.txt/x.txt", TInsFile::rfLink},   // a file where a folder should be
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shape);
    QDir(target).removeRecursively();
    QDir(outside).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(outside));
    ASSERT_TRUE(QDir().mkpath(target + "/sub"));
    WriteFile(outside + "/victim.txt", "outside");
    const QString shape = QString::fromUtf8(c.shape);
    if (shape.contains(u" -> ")) {
      const QString link = target + u'/' + shape.section(QStringLiteral(" -> "), 0, 0);
      const QString to = shape.section(QStringLiteral(" -> "), 1);
      QDir().mkpath(QFileInfo(link).absolutePath());
      ASSERT_TRUE(QFile::link(to.startsWith(u"outside") ? In(to.toUtf8().constData()) : target + u'/' + to, link));
    } else {
      WriteFile(target + u'/' + shape, "a file");
    }
    WriteInstaller(In("links.qpi"), {{QString::fromUtf8(c.entry), "package"}, {"after.txt", "still"}});
    TInsFile ins(In("links.qpi"));
    std::vector<std::pair<QString, TInsFile::TRefusal>> refused;
    ins.OnEntryRefused = [&](TInsFile&, const QString& name, TInsFile::TRefusal why) { refused.emplace_back(name, why); };
    ins.OnOverwrite = [](TInsFile&, const QString&, TInsFile::TOverwrite& a, quint32, TDateTime) { a.yesToAll = true; };
    ins.Extract(target);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].first, QString::fromUtf8(c.entry));
    EXPECT_EQ(refused[0].second, c.why);
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"victim.txt"});
    EXPECT_EQ(ReadFile(outside + "/victim.txt"), "outside");
    EXPECT_EQ(ReadFile(target + "/after.txt"), "still");
    EXPECT_TRUE(QDir(target + "/sub").isEmpty());
  }
}

// A file replaced with consent can be kept beside its place; the one written is the packed one.
TEST_F(Installer, AReplacedFileCanBeKeptBeside) {
  WriteFile(Target("mine.txt"), "USER DATA");
  WriteFile(Target("mine.txt~"), "an older keep");
  WriteInstaller(In("keep.qpi"), {{"mine.txt", "package"}});
  TInsFile ins(In("keep.qpi"));
  ins.KeepReplaced = [](const QString&) { return true; };
  QStringList kept;
  ins.OnFileKept = [&](TInsFile&, const QString& path, const QString& keptAs) { kept << path << keptAs; };
  ins.Extract(m_target.path());
  EXPECT_EQ(ReadFile(Target("mine.txt")), "package");
  EXPECT_EQ(ReadFile(Target("mine.txt~")), "an older keep");
  EXPECT_EQ(ReadFile(Target("mine.txt~2")), "USER DATA");
  EXPECT_EQ(kept, QStringList({Target("mine.txt"), Target("mine.txt~2")}));
  // Nothing else was left beside them (no temporary file).
  EXPECT_EQ(QDir(m_target.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"mine.txt", "mine.txt~", "mine.txt~2"}));
}

// The listing of a payload that ends before its count says is damage, not a short list.
TEST_F(Installer, EntriesOfAShortPayloadAreDamage) {
  WriteInstaller(In("one.qpi"), {{"a.txt", "x"}});
  TInsFile probe(In("one.qpi"));
  WriteInstaller(In("many.qpi"), {{"a.txt", "x"}}, 0, 0, 0x7fffffff);
  TInsFile many(In("many.qpi"));
  ASSERT_EQ(many.FileCount(), 0x7fffffff);
  EXPECT_THROW(many.Entries(), EWrongStructure);
  EXPECT_EQ(probe.Entries().size(), 1u);
}
