// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ui/WindowFixture.h"
#include "documents/InsFiles.h"
#include "platform/FileTimes.h"
#include "shell/Packages.h"
#include "ui/library/InfoPane.h"
#include "ui/library/InstallDialog.h"
#include "ui/library/PkgDialog.h"
#include "ui/library/PkgModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Every install in these tests reads this samples installer, whose folder is set when the tests
// are built.
const QString kSamples = QStringLiteral(GLOSSMITH_SAMPLES "/glossmith-samples.qpi");

// The cases show that only the calendar day counts, the whole part of the TDateTime. An installer
// from 46001.1 falls on a later day than the package's 46000.75 and updates it. Any time on day
// 46000 or earlier restores it. A null package means nothing is installed, so the choice is
// Install.
TEST(InstallChoice, ByTheDaysTheInstallerAndThePackageWereMade) {
  TPackage installed;
  installed.Created = 46000.75;  // a day, 18:00
  struct TCase {
    TDateTime installer;
    const TPackage* package;
    TInstallChoice choice;
  };
  const TCase cases[] = {
      {46000.5, nullptr, TInstallChoice::Install},
      {46001.1, &installed, TInstallChoice::Update},   // the next day, early
      {46000.9, &installed, TInstallChoice::Restore},  // the same day, later
      {46000.1, &installed, TInstallChoice::Restore},  // the same day, earlier
      {45999.9, &installed, TInstallChoice::Restore},  // the day before
  };
  // Streaming the installer's date names the failing case in the report.
  for (const TCase& c : cases) EXPECT_EQ(InstallChoice(c.installer, c.package), c.choice) << c.installer;
}

class PackagesUiTest : public WindowTest {
protected:
  // The first file the samples package wrote.
  QString InstalledFile() const {
    // This assumes the samples are installed as package 0. It returns an empty string when the
    // package wrote only folders.
    const TPackage& p = shell->Packages().Package(0);
    for (int i = 0; i < p.EntryCount(); ++i)
      if (p.Entry(i).PathKind == pkFile) return p.Entry(i).Path;
    return {};
  }
  // Installs the samples, answering the install dialog with its own button; returns that
  // button's caption.
  QString InstallSamples() {
    QString button;
    // Only the install dialog is accepted. Any other dialog, such as an overwrite question, is
    // rejected. The caption of its Go button shows whether this run installs or restores.
    TDialogAnswerer answer([&](QDialog& d) {
      if (auto* install = qobject_cast<TInstallDialog*>(&d)) {
        button = install->findChild<QPushButton*>("Go")->text();
        d.accept();
      } else {
        d.reject();
      }
    });
    Window().OpenFiles({kSamples});
    return button;
  }
};

TEST_F(PackagesUiTest, InstallingTwiceRestoresTheOnePackage) {
  // The first run finds no package, so the dialog offers Install.
  EXPECT_EQ(InstallSamples(), "&Install");
  ASSERT_EQ(shell->Packages().Count(), 1);
  EXPECT_EQ(Window().Documents().Count(), 0) << "an installer is installed, not opened";
  EXPECT_EQ(Window().Tabs().currentIndex(), 0) << "the library shows what came in";
  EXPECT_NE(shell->Library().FindEntry(InstalledFile()), nullptr);
  // The same installer a second time finds its own package, so it offers Restore and adds no
  // second package.
  EXPECT_EQ(InstallSamples(), "&Restore");
  EXPECT_EQ(shell->Packages().Count(), 1);
  EXPECT_TRUE(asked.empty());

  // Cancel: nothing is written.
  const QString file = InstalledFile();
  // A marker in the installed file shows whether a cancelled run wrote anything.
  WriteFile(file, "mine");
  {
    // The block ends this answerer before the broken installer is opened.
    TDialogAnswerer cancel([](QDialog& d) { d.reject(); });
    Window().OpenFiles({kSamples});
  }
  EXPECT_EQ(ReadFile(file), "mine");
  EXPECT_TRUE(asked.empty()) << "a cancelled installation is not a failure";

  WriteFile(QDir(home.path()).filePath("broken.qpi"), "not an installer");
  Window().OpenFiles({QDir(home.path()).filePath("broken.qpi")});
  // A file that is not an installer raises exactly one failure message.
  EXPECT_EQ(asked, std::vector<int>{msgInstallFailed});
}

TEST_F(PackagesUiTest, TheOverwriteQuestionKeepsTheUsersFileUnlessToldOtherwise) {
  InstallSamples();
  const QString file = InstalledFile();
  // This keeps what the package wrote, to compare against after Yes overwrites the user's text.
  const QByteArray packed = ReadFile(file);
  struct TCase {
    const char* what;
    std::function<void(QDialog&)> answer;
    bool kept;
  };
  // This matches the caption with its mnemonic. It returns at the first click and fails the test
  // if no button matches.
  const auto press = [](const char* text) {
    return [text](QDialog& d) {
      for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == QString::fromUtf8(text)) return b->click();
      ADD_FAILURE() << "no button " << text;
    };
  };
  // Every way of declining keeps the user's file, and both Yes answers restore the packed content.
  const TCase cases[] = {
      {"No", press("&No"), true},
      {"the window's close button", [](QDialog& d) { d.close(); }, true},
      {"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, true},
      {"Yes", press("&Yes"), false},
      {"Yes to All", press("Yes to &All"), false},
  };
  for (const TCase& c : cases) {
    WriteFile(file, "the user's own");
    // The file is dated after now, so it is newer than what the install wrote.
    SetFileModified(file, Now() + 1);
    QString message, existing;
    TDialogAnswerer answer([&](QDialog& d) {
      // The install dialog is accepted, and any other dialog is taken as the overwrite question.
      if (qobject_cast<TInstallDialog*>(&d)) return d.accept();
      message = d.findChild<QLabel*>("Message")->text();
      existing = d.findChild<QLabel*>("Existing")->text();
      c.answer(d);
    });
    Window().OpenFiles({kSamples});
    EXPECT_EQ(message, QStringLiteral("File \"%1\" also exists.\n\nOverwrite the existing file with the following?")
                           .arg(QFileInfo(file).fileName())) << c.what;
    // The size is 14 bytes, the length of "the user's own" written above.
    EXPECT_TRUE(existing.startsWith("Size: 14 bytes\nChanged: ")) << existing.toStdString();
    EXPECT_EQ(ReadFile(file), c.kept ? QByteArray("the user's own") : packed) << c.what;
  }
}

TEST_F(PackagesUiTest, ThePackagesDialogUninstallsAndKeepsChangedFiles) {
  InstallSamples();
  const QString changed = InstalledFile();
  const QString packagesDir = shell->Folders().packagesDir;
  WriteFile(changed, "changed by the user");
  SetFileModified(changed, Now() + 1);
  TPkgDialog dialog(&Window(), *shell, {&Window().Documents(), &shell->Settings(), &shell->Recent(), &shell->AppIniFile()});
  // Fatal mode aborts as soon as the model breaks the item-model rules while rows are shown or
  // removed.
  QAbstractItemModelTester tester(&dialog.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(dialog.Model().rowCount(), 1);
  EXPECT_EQ(dialog.Model().index(0, 0).data(Qt::ToolTipRole).toString(), shell->Packages().Package(0).Folder);
  // Uninstall stays off until a row is current.
  EXPECT_FALSE(dialog.UninstallButton().isEnabled());
  dialog.List().setCurrentIndex(dialog.Model().index(0, 0));
  EXPECT_TRUE(dialog.UninstallButton().isEnabled());

  // With the default No answer, question 511 is asked and the package stays.
  dialog.Uninstall();  // answered No
  EXPECT_EQ(asked, std::vector<int>{511});
  EXPECT_EQ(shell->Packages().Count(), 1);

  // From here every question is answered Yes.
  answer = [](int) { return TMsgAnswer::Yes; };
  dialog.List().setCurrentIndex(dialog.Model().index(0, 0));
  dialog.Uninstall();
  EXPECT_EQ(shell->Packages().Count(), 0);
  EXPECT_EQ(dialog.Model().rowCount(), 0);
  EXPECT_FALSE(dialog.UninstallButton().isEnabled());
  // The file the user changed outlives the uninstall and is recorded among the leftovers.
  EXPECT_EQ(ReadFile(changed), "changed by the user") << "a changed file stays";
  QStringList left;
  for (const QString& name : QDir(packagesDir).entryList(QDir::Files)) left << name;
  EXPECT_EQ(left, QStringList{QFileInfo(changed).fileName()}) << "everything else went";
  ASSERT_EQ(shell->Packages().Leftovers().EntryCount() > 0, true);

  // Install... from the dialog adds the row again.
  dialogs.open = {kSamples};
  {
    TDialogAnswerer accept([](QDialog& d) {
      if (qobject_cast<TInstallDialog*>(&d)) d.accept();
      else d.reject();
    });
    // The file dialog answers with the samples installer, and the accepted install brings the row
    // back.
    dialog.Install();
  }
  ASSERT_EQ(dialog.Model().rowCount(), 1);
  EXPECT_EQ(dialog.Model().index(0, 0).data().toString(), shell->Packages().Package(0).Title.DisplayText());
  // Without this check, two empty titles would make the equality above pass.
  EXPECT_FALSE(dialog.Model().index(0, 0).data().toString().isEmpty());
}

TEST(InstallDialog, ShowsTheInstallersHeader) {
  TInsFile installer(kSamples);
  TInstallDialog dialog(nullptr, installer, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Install: glossmith-samples.qpi");
  // The pane shows the title from the installer's own header, and the check below rules out an
  // empty match.
  EXPECT_EQ(dialog.Pane().TitleText(), installer.Info().Title().DisplayText());
  EXPECT_FALSE(dialog.Pane().TitleText().isEmpty());
}

} // namespace
