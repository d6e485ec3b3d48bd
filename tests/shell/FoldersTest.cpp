// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Folders.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// A prefix with bin/ and, when asked, the installed data folder with some of its resources.
class ProgramFolders : public testing::Test {
protected:
  // Builds prefix/bin inside the temporary folder, and the data folder reached from bin by
  // GLOSSMITH_DATA_FROM_BIN, cleaned and ending in '/' so that tests can append names to it.
  void SetUp() override {
    m_bin = m_dir.filePath("prefix/bin");
    QDir().mkpath(m_bin);
    m_data = QDir::cleanPath(QDir(m_bin).filePath(QStringLiteral(GLOSSMITH_DATA_FROM_BIN))) + u'/';
    // The per-user data folder of this test, away from the user's own.
    m_oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", m_dir.filePath("user").toUtf8());
  }
  void TearDown() override {
    // An empty saved value is restored by unsetting the variable, so one that was absent before
    // the test stays absent.
    if (m_oldDataHome.isEmpty()) qunsetenv("XDG_DATA_HOME");
    else qputenv("XDG_DATA_HOME", m_oldDataHome);
  }
  // Creates folders only under m_data; tests call it before Resolve, because Resolve looks at
  // which folders exist.
  void Install(const char* folder) { QDir().mkpath(m_data + QString::fromUtf8(folder)); }

  // Removed together with the fixture, so every folder the tests create or resolve lives inside
  // it.
  QTemporaryDir m_dir;
  QString m_bin, m_data;
  QByteArray m_oldDataHome;
};

} // namespace

TEST_F(ProgramFolders, ABuildTreeIsItsOwnProgramFolder) {
  // With no home folder and nothing installed, every folder falls back to the bin folder, while
  // dataDir and samplesDir stay empty.
  const TFolders f = TFolders::Resolve(QString(), m_bin, QStringLiteral("glossmith"));
  EXPECT_EQ(f.programDir, m_bin + u'/');
  EXPECT_TRUE(f.dataDir.isEmpty());
  EXPECT_TRUE(f.samplesDir.isEmpty()) << "no samples beside the program";
  EXPECT_EQ(f.helpDir, m_bin + QStringLiteral("/Help/"));
  EXPECT_EQ(f.languagesDir, m_bin + QStringLiteral("/Languages/"));
  EXPECT_EQ(f.settingsFile, m_bin + QStringLiteral("/glossmith.ini"));
}

TEST_F(ProgramFolders, AnInstalledProgramKeepsItsFilesInThePerUserFolderAndReadsTheInstalledResources) {
  Install("Help/English");
  Install("Languages");
  Install("samples");
  // The bin folder is writable here (as it is for root): the program must still stay out of it.
  const TFolders f = TFolders::Resolve(QString(), m_bin, QStringLiteral("glossmith"));
  EXPECT_EQ(f.dataDir, m_data);
  // Expected with a trailing '/', and checked to lie under the redirected XDG_DATA_HOME so that
  // the user's real folder is never used.
  const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u'/';
  EXPECT_TRUE(user.startsWith(m_dir.filePath("user"))) << user.toStdString();
  EXPECT_EQ(f.programDir, user);
  EXPECT_EQ(f.packagesDir, user + QStringLiteral("Packages/"));
  EXPECT_EQ(f.helpDir, m_data + QStringLiteral("Help/"));
  EXPECT_EQ(f.languagesDir, m_data + QStringLiteral("Languages/"));
  EXPECT_EQ(f.samplesDir, m_data + QStringLiteral("samples/"));
}

TEST_F(ProgramFolders, ResourcesBelowTheProgramFolderComeFirst) {
  Install("Help/English");
  const QString home = m_dir.filePath("home");
  QDir().mkpath(home + QStringLiteral("/Languages"));
  // Languages exists only under home and Help only under the data folder, so each is taken from
  // where it exists.
  const TFolders f = TFolders::Resolve(home, m_bin, QStringLiteral("glossmith"));
  EXPECT_EQ(f.programDir, home + u'/');
  EXPECT_EQ(f.languagesDir, home + QStringLiteral("/Languages/"));
  EXPECT_EQ(f.helpDir, m_data + QStringLiteral("Help/"));
  // Nothing installed: the program folder's own names, for the messages that name them.
  EXPECT_EQ(TFolders::Resolve(home, home, QStringLiteral("glossmith")).helpDir, home + QStringLiteral("/Help/"));
}

TEST(FolderHelpPage, TheFormatsHelpFileBecomesTheLanguagesIndexPage) {
  const struct {
    const char* helpFile;
    const char* page;
  } cases[] = {
      {"English.chm", "/h/Help/English/index.html"},
      {"Deutsch.CHM", "/h/Help/Deutsch/index.html"},
      {"Fr/guide.chm", "/h/Help/Fr/guide/index.html"},
      {"Español/index.html", "/h/Help/Español/index.html"},
  };
  // The ".chm" ending is dropped whatever its case, then "/index.html" is appended: "Fr/guide.chm"
  // gives "/h/Help/Fr/guide/index.html", and a name without that ending is kept as it is.
  for (const auto& c : cases)
    EXPECT_EQ(HelpPage(QStringLiteral("/h/Help/"), QString::fromUtf8(c.helpFile)), QString::fromUtf8(c.page)) << c.helpFile;
}
