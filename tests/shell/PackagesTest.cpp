// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramState.h"
#include "documents/ConFiles.h"
#include "documents/InsFiles.h"
#include "model/DicFiles.h"
#include "shell/Folders.h"
#include "formats/LangFrm.h"
#include "shell/Library.h"
#include "shell/Packages.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

class Packages : public testing::Test {
protected:
  void SetUp() override {
    m_state.UseHome(m_home.path());
    m_packages = std::make_unique<TPackages>(&m_library, Folders().packagesDir);
    // A container with a dictionary and a list in a subfolder.
    QDir(m_src.path()).mkpath("lists");
    WriteFile(Src("lists/roots.txt"), "ash\n");
    TDicFile dic;
    dic.Info().Title().SetEnglishText("Elves");
    dic.SaveToFile(Src("elves.qdx"));
    TConFile con;
    con.Info().Title().SetEnglishText("All");
    for (const QString& f : {Src("elves.qdx"), Src("lists/roots.txt")}) {
      auto item = std::make_unique<TItem>(ikFile);
      item->SetFileName(f);
      con.Root().AddChild(std::move(item));
    }
    con.SaveToFile(Src("all.qpc"));
    Pack(Src("all.qpc"), Src("all.qpi"));
  }
  void TearDown() override { m_packages.reset(); }
  QString Src(const char* name) const { return m_src.filePath(QString::fromUtf8(name)); }
  QString Pkg(const char* name) const { return Folders().packagesDir + QString::fromUtf8(name); }

  QTemporaryDir m_home, m_src;
  TProgramState m_state;
  TLibrary m_library;
  std::unique_ptr<TPackages> m_packages;
};

} // namespace

TEST_F(Packages, InstallRecordsRegistersAndUpdatesInPlace) {
  int added = 0;
  m_packages->OnPackageAdd = [&](TPackages&, TPackage&) { ++added; };
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  ASSERT_EQ(m_packages->Count(), 1);
  const TPackage& p = m_packages->Package(0);
  EXPECT_EQ(p.Title.DisplayText(), "All");
  EXPECT_EQ(p.Folder, Folders().packagesDir);
  // Three files and the one folder the installation created.
  ASSERT_EQ(p.EntryCount(), 4);
  EXPECT_TRUE(QFileInfo::exists(Pkg("lists/roots.txt")));
  EXPECT_NE(m_library.FindEntry(Pkg("elves.qdx")), nullptr);  // every written file is registered
  EXPECT_NE(m_library.FindEntry(Pkg("all.qpc")), nullptr);

  // The same installer again: one package, files written again. A file the user changed is
  // replaced only with consent: with nobody to ask the installation is refused untouched.
  WriteFile(Pkg("elves.qdx"), "changed by the user");
  SetFileModified(Pkg("elves.qdx"), Now() + 1);  // a time of its own, not the recorded one
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Refused);
  EXPECT_EQ(m_packages->LastConflicts(), QStringList{Pkg("elves.qdx")});
  EXPECT_EQ(ReadFile(Pkg("elves.qdx")), "changed by the user");
  m_packages->OnOverwrite = [](const QString&, bool& writeThis, bool&, quint32, TDateTime) { writeThis = true; };
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  ASSERT_EQ(m_packages->Count(), 1);
  EXPECT_EQ(added, 1);
  // The user's change survived removal, became a leftover, and was then replaced with consent,
  // kept beside it.
  ASSERT_EQ(m_packages->Leftovers().EntryCount(), 1);
  TDicFile dic;
  EXPECT_NO_THROW(dic.LoadFromFile(Pkg("elves.qdx")));
  EXPECT_EQ(ReadFile(Pkg("elves.qdx~")), "changed by the user");
  ASSERT_EQ(m_packages->LastReport().kept.size(), 1u);
  EXPECT_EQ(m_packages->LastReport().kept[0], std::make_pair(Pkg("elves.qdx"), Pkg("elves.qdx~")));

  EXPECT_EQ(m_packages->InstallFile(Src("missing.qpi"), true), TPackages::TInstallResult::Failed);  // silently nothing
  WriteFile(Src("junk.qpi"), "junk");
  EXPECT_EQ(m_packages->InstallFile(Src("junk.qpi"), true), TPackages::TInstallResult::Failed);
  ASSERT_EQ(m_packages->Count(), 1);
}

TEST_F(Packages, UninstallLeavesTheUsersFiles) {
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  WriteFile(Pkg("lists/mine.txt"), "the user's own");
  m_packages->UninstallAll(true);
  ASSERT_EQ(m_packages->Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Pkg("elves.qdx")));
  EXPECT_FALSE(QFileInfo::exists(Pkg("lists/roots.txt")));
  EXPECT_TRUE(QFileInfo::exists(Pkg("lists/mine.txt")));
  ASSERT_EQ(m_packages->Leftovers().EntryCount(), 1);  // the folder that still holds it
  EXPECT_EQ(m_packages->Leftovers().Entry(0).PathKind, pkFolder);
  EXPECT_EQ(m_library.FindEntry(Pkg("elves.qdx")), nullptr);  // the library forgot vanished files

  QFile::remove(Pkg("lists/mine.txt"));
  m_packages->RemoveLeftovers();
  ASSERT_EQ(m_packages->Leftovers().EntryCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(Pkg("lists")));
}

TEST_F(Packages, UninstallAsksUnlessSilent) {
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  QString asked;
  m_state.AnswerMessages([&](const TMsgData&, const QString& text) {
    asked = text;
    return TMsgAnswer::No;
  });
  m_packages->Uninstall(m_packages->Package(0), false);
  EXPECT_EQ(asked, "Uninstall package \"All\"?");
  ASSERT_EQ(m_packages->Count(), 1);
  EXPECT_TRUE(QFileInfo::exists(Pkg("elves.qdx")));
}

TEST_F(Packages, StoreFileVersions) {
  const QString db = m_home.filePath("Packages.db");
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  m_packages->Leftovers().AddEntry(pkFile, m_home.filePath("old.txt"), 12.5);
  m_packages->SaveToFile(db);
  ASSERT_EQ(ReadFile(db).left(2), QByteArray("\x02\x02"));

  TPackages back(nullptr, Folders().packagesDir);
  back.LoadFromFile(db);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Package(0).Guid, m_packages->Package(0).Guid);
  EXPECT_EQ(back.Package(0).EntryCount(), 4);
  EXPECT_EQ(back.Package(0).Entry(0).Path, m_packages->Package(0).Entry(0).Path);
  ASSERT_EQ(back.Leftovers().EntryCount(), 1);

  // Version 2.0 has no leftover list; a newer store is kept as it is.
  QByteArray v20 = ReadFile(db);
  v20[1] = 0;
  WriteFile(db, v20);
  TPackages old(nullptr, Folders().packagesDir);
  old.LoadFromFile(db);
  ASSERT_EQ(old.Count(), 1);
  ASSERT_EQ(old.Leftovers().EntryCount(), 0);
  QByteArray v30 = v20;
  v30[0] = 3;
  WriteFile(db, v30);
  TPackages newer(nullptr, Folders().packagesDir);
  newer.LoadFromFile(db);
  ASSERT_EQ(newer.Count(), 0);
  newer.SaveToFile(db);
  EXPECT_EQ(ReadFile(db), v30);

  // Cut anywhere: what came before stays, and the damaged file is kept aside; an empty store
  // deletes the file (an empty file is left as it is: nothing changed).
  for (qsizetype size = 1; size < v20.size(); size += 7) {
    WriteFile(db, v20.left(size));
    QFile::remove(db + ".damaged");
    TPackages cut(nullptr, Folders().packagesDir);
    cut.LoadFromFile(db);
    EXPECT_LE(cut.Count(), 1);
    EXPECT_TRUE(cut.SaveToFile(db));
    if (cut.Count() == 0) {
      EXPECT_EQ(ReadFile(db + ".damaged"), v20.left(size));
      EXPECT_FALSE(QFileInfo::exists(db));
    }
  }
  // A list that never read the file changed nothing: it leaves the file alone.
  WriteFile(db, v20);
  EXPECT_TRUE(TPackages(nullptr, Folders().packagesDir).SaveToFile(db));
  EXPECT_EQ(ReadFile(db), v20);
}

// A count too large for the file keeps the packages read before the fault, and the damaged
// file is kept aside before the store is written again.
TEST_F(Packages, ADamagedCountKeepsThePackagesBeforeIt) {
  const QString db = m_home.filePath("Packages.db");
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  m_packages->SaveToFile(db);
  QByteArray damaged = ReadFile(db);
  damaged[2] = char(0xE8);  // 1,000 packages
  damaged[3] = char(0x03);
  WriteFile(db, damaged);
  TPackages back(nullptr, Folders().packagesDir);
  back.LoadFromFile(db);
  ASSERT_EQ(back.Count(), 1);
  EXPECT_EQ(back.Package(0).Guid, m_packages->Package(0).Guid);
  EXPECT_EQ(back.Package(0).EntryCount(), 4);
  EXPECT_EQ(ReadFile(db + ".damaged"), damaged);
  back.SaveToFile(db);
  TPackages again(nullptr, Folders().packagesDir);
  again.LoadFromFile(db);
  ASSERT_EQ(again.Count(), 1);
}

// The install question sees the package an installer would update; cancelling changes nothing.
TEST_F(Packages, TheConfirmationSeesTheInstalledPackageAndMayCancel) {
  std::vector<const TPackage*> seen;
  bool go = true;
  m_packages->OnConfirm = [&](const TInsFile& installer, const TPackage* installed) {
    EXPECT_EQ(installer.Info().Title().DisplayText(), "All");
    seen.push_back(installed);
    return go;
  };
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), false), TPackages::TInstallResult::Installed);
  go = false;
  const QByteArray before = ReadFile(Pkg("elves.qdx"));
  EXPECT_EQ(m_packages->InstallFile(Src("all.qpi"), false), TPackages::TInstallResult::Cancelled);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], nullptr);
  EXPECT_EQ(seen[1], &m_packages->Package(0));
  EXPECT_EQ(ReadFile(Pkg("elves.qdx")), before);
  EXPECT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed) << "silent: no question";
  EXPECT_EQ(seen.size(), 2u);
}

// Each existing file is asked about on its own; No keeps it byte for byte, Yes to All stops
// the questions.
TEST_F(Packages, OverwriteAnswersDecideFileByFile) {
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  struct TCase {
    const char* what;
    bool writeThis, yesToAll;
    int questions;      // for the two files the user changed
    bool keepsTheUsers;
  };
  const TCase cases[] = {
      {"No", false, false, 2, true},
      {"Yes", true, false, 2, false},
      {"Yes to All", true, true, 1, false},
  };
  for (const TCase& c : cases) {
    for (const char* name : {"elves.qdx", "lists/roots.txt"}) {
      WriteFile(Pkg(name), "the user's own");
      SetFileModified(Pkg(name), Now() + 1);
    }
    int questions = 0;
    m_packages->OnOverwrite = [&](const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime) {
      EXPECT_TRUE(path == Pkg("elves.qdx") || path == Pkg("lists/roots.txt")) << path.toStdString();
      EXPECT_GT(size, 0u);
      ++questions;
      writeThis = c.writeThis;
      yesToAll = c.yesToAll;
    };
    ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed) << c.what;
    EXPECT_EQ(questions, c.questions) << c.what;
    EXPECT_EQ(ReadFile(Pkg("elves.qdx")) == "the user's own", c.keepsTheUsers) << c.what;
    EXPECT_EQ(ReadFile(Pkg("lists/roots.txt")) == "the user's own", c.keepsTheUsers) << c.what;
  }
}

// An update whose installer breaks off half way leaves the previous installation as it was.
TEST_F(Packages, AnUpdateThatFailsHalfWayPutsThePreviousBack) {
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  const TPackage& p = m_packages->Package(0);
  std::vector<std::pair<QString, QByteArray>> files;
  for (int i = 0; i < p.EntryCount(); ++i)
    if (p.Entry(i).PathKind == pkFile) files.emplace_back(p.Entry(i).Path, ReadFile(p.Entry(i).Path));
  const int entries = p.EntryCount();
  const QByteArray whole = ReadFile(Src("all.qpi"));
  // With someone to ask there is no look at the files first: the installation starts and
  // breaks off inside.
  m_packages->OnOverwrite = [](const QString&, bool&, bool&, quint32, TDateTime) {};
  // Every cut of the payload that fails must leave the package usable.
  int failures = 0;
  for (qsizetype cut = whole.size() - 1; cut > whole.size() - 60; cut -= 3) {
    WriteFile(Src("cut.qpi"), whole.left(cut));
    if (m_packages->InstallFile(Src("cut.qpi"), true) != TPackages::TInstallResult::Failed) continue;
    ++failures;
    ASSERT_EQ(m_packages->Count(), 1);
    EXPECT_EQ(p.EntryCount(), entries) << cut;
    for (const auto& [path, bytes] : files) EXPECT_EQ(ReadFile(path), bytes) << path.toStdString() << " cut " << cut;
  }
  EXPECT_GT(failures, 0) << "no cut made the installation fail";
  // And it can still be uninstalled cleanly.
  m_packages->UninstallAll(true);
  for (const auto& [path, bytes] : files) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
  EXPECT_EQ(QDir(Folders().packagesDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// A first installation that cannot write everything (here a folder stands where the list must
// go, as a full disc or a read-only folder would stop it) leaves nothing behind: no package is
// listed and the files it did write are gone.
TEST_F(Packages, ANewPackageThatCannotBeWrittenWholeLeavesNothing) {
  ASSERT_TRUE(QDir().mkpath(Pkg("lists/roots.txt")));
  EXPECT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Failed);
  EXPECT_EQ(m_packages->Count(), 0);
  EXPECT_FALSE(QFileInfo::exists(Pkg("elves.qdx")));
  EXPECT_FALSE(QFileInfo::exists(Pkg("all.qpc")));
  EXPECT_TRUE(QFileInfo(Pkg("lists/roots.txt")).isDir()) << "what was there before stays";
}

namespace {

// An installer of a container in a folder of its own that carries the files named, each with
// the content given.
QString SharingInstaller(const QString& folder, const char* container, const std::vector<std::pair<const char*, QByteArray>>& files) {
  QDir().mkpath(folder);
  TConFile con;
  for (const auto& [name, content] : files) {
    WriteFile(QDir(folder).filePath(QString::fromUtf8(name)), content);
    auto item = std::make_unique<TItem>(ikFile);
    item->SetFileName(QDir(folder).filePath(QString::fromUtf8(name)));
    con.Root().AddChild(std::move(item));
  }
  const QString main = QDir(folder).filePath(QString::fromUtf8(container));
  con.SaveToFile(main);
  const QString installer = main + QStringLiteral(".qpi");
  Pack(main, installer);
  return installer;
}

} // namespace

// A file two packages carry goes with the last of them, whichever goes first, and an update of
// one leaves it to the other.
TEST_F(Packages, AFileGoesWithItsLastOwner) {
  const QString a = SharingInstaller(Src("a"), "a.qpc", {{"shared.txt", "same"}, {"only-a.txt", "a"}});
  const QString b = SharingInstaller(Src("b"), "b.qpc", {{"shared.txt", "same"}});
  for (const bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst);
    ASSERT_EQ(m_packages->InstallFile(a, true), TPackages::TInstallResult::Installed);
    ASSERT_EQ(m_packages->InstallFile(b, true), TPackages::TInstallResult::Installed) << "another package's file is no file of the user's";
    EXPECT_TRUE(m_packages->LastReport().kept.empty());
    // Updating the first leaves the file to the second too.
    ASSERT_EQ(m_packages->InstallFile(a, true), TPackages::TInstallResult::Installed);
    ASSERT_EQ(m_packages->Count(), 2);
    EXPECT_EQ(ReadFile(Pkg("shared.txt")), "same");
    TPackage& first = *m_packages->FindByGuid(TInsFile(a).Info().Guid());
    TPackage& second = *m_packages->FindByGuid(TInsFile(b).Info().Guid());
    m_packages->Uninstall(firstGoesFirst ? first : second, true);
    EXPECT_EQ(ReadFile(Pkg("shared.txt")), "same") << "the other package still needs it";
    EXPECT_EQ(QFileInfo::exists(Pkg("only-a.txt")), !firstGoesFirst);
    m_packages->UninstallAll(true);
    EXPECT_FALSE(QFileInfo::exists(Pkg("shared.txt"))) << "gone with its last owner";
    EXPECT_EQ(m_packages->Leftovers().EntryCount(), 0);
    EXPECT_EQ(QDir(Folders().packagesDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
  }
}

// A file of the user's is never replaced without consent; with it, it is kept beside, so the
// uninstall that removes the package's file loses nothing of the user's.
TEST_F(Packages, TheUsersFileIsReplacedOnlyWithConsentAndKept) {
  const QString installer = SharingInstaller(Src("p"), "p.qpc", {{"mine.txt", "package"}});
  QDir().mkpath(Folders().packagesDir);
  WriteFile(Pkg("mine.txt"), "USER DATA");
  ASSERT_EQ(m_packages->InstallFile(installer, true), TPackages::TInstallResult::Refused);
  EXPECT_EQ(m_packages->LastConflicts(), QStringList{Pkg("mine.txt")});
  EXPECT_EQ(m_packages->Count(), 0);
  EXPECT_EQ(QDir(Folders().packagesDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"mine.txt"});

  QStringList asked;
  bool yes = false;
  m_packages->OnOverwrite = [&](const QString& path, bool& writeThis, bool&, quint32, TDateTime) {
    asked << path;
    writeThis = yes;
  };
  ASSERT_EQ(m_packages->InstallFile(installer, true), TPackages::TInstallResult::Installed);
  EXPECT_EQ(asked, QStringList{Pkg("mine.txt")});
  EXPECT_EQ(ReadFile(Pkg("mine.txt")), "USER DATA") << "No keeps it";
  m_packages->UninstallAll(true);
  EXPECT_EQ(ReadFile(Pkg("mine.txt")), "USER DATA") << "a file the package did not write is not its file";

  yes = true;
  ASSERT_EQ(m_packages->InstallFile(installer, true), TPackages::TInstallResult::Installed);
  EXPECT_EQ(ReadFile(Pkg("mine.txt")), "package");
  EXPECT_EQ(ReadFile(Pkg("mine.txt~")), "USER DATA");
  m_packages->UninstallAll(true);
  EXPECT_FALSE(QFileInfo::exists(Pkg("mine.txt")));
  EXPECT_EQ(ReadFile(Pkg("mine.txt~")), "USER DATA");
}

// Removal goes beneath the packages folder only, never through a link put there after the
// installation: the outside file, with the very time the record holds, stays.
TEST_F(Packages, UninstallNeverFollowsALink) {
  ASSERT_EQ(m_packages->InstallFile(Src("all.qpi"), true), TPackages::TInstallResult::Installed);
  const TPackage& p = m_packages->Package(0);
  TDateTime recorded = 0;
  for (int i = 0; i < p.EntryCount(); ++i)
    if (p.Entry(i).Path == Pkg("lists/roots.txt")) recorded = p.Entry(i).Modified;
  ASSERT_NE(recorded, 0.0);
  QTemporaryDir outside;
  WriteFile(outside.filePath("roots.txt"), "not the package's");
  ASSERT_TRUE(SetFileModified(outside.filePath("roots.txt"), recorded));
  ASSERT_TRUE(QFile::remove(Pkg("lists/roots.txt")));
  ASSERT_TRUE(QDir().rmdir(Pkg("lists")));
  ASSERT_TRUE(QFile::link(outside.path(), Pkg("lists")));
  m_packages->UninstallAll(true);
  EXPECT_EQ(ReadFile(outside.filePath("roots.txt")), "not the package's");
  EXPECT_FALSE(QFileInfo::exists(Pkg("elves.qdx")));
}
