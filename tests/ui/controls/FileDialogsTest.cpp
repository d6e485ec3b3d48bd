// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "formats/FileFilter.h"
#include "shell/Settings.h"
#include "ui/WindowFixture.h"
#include "ui/base/DocFrame.h"
#include "ui/controls/FileDialogs.h"

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QStandardPaths>

using namespace gs;

namespace {

TEST(FileDialogs, FilterListsBecomeOneNameFilterPerType) {
  struct TCase {
    QString list;
    QStringList filters;
  };
  const TCase cases[] = {
      {"All Supported (*.qcu; *.qdx; *.qpc)|*.qcu; *.qdx; *.qpc|Collection (*.qcu)|*.qcu|All Files (*.*)|*.*|",
       {"All Supported (*.qcu *.qdx *.qpc)", "Collection (*.qcu)", "All Files (*)"}},
      {"Text files|*.txt;*.lst", {"Text files (*.txt *.lst)"}},  // an editor's own filter: no brackets, no closing bar
      {"Names|", {}},                                              // no patterns: no filter
      {"", {}},
  };
  for (const TCase& c : cases) EXPECT_EQ(NameFilters(c.list), c.filters) << c.list.toStdString();
  EXPECT_EQ(NameFilters(BuildFileFilter({ftCollection, ftDictionary, ftContainer}, true, true)),
            (QStringList{"All Supported (*.qcu *.qdx *.qpc)", "Collection (*.qcu)", "Dictionary (*.qdx)", "Container (*.qpc)",
                         "All Files (*)"}));
}

TEST(FileDialogs, ASaveDialogProposesAnAbsolutePathInAnExistingFolder) {
  QTemporaryDir dir;
  EXPECT_EQ(SaveDialogStart(dir.path(), "Collection1", ".txt"), QDir(dir.path()).filePath("Collection1.txt"));
  EXPECT_EQ(SaveDialogStart(dir.path(), "/elsewhere/names.qpc", ".qpi"), QDir(dir.path()).filePath("names.qpi"));
  // A folder that is gone, or a relative one: the documents folder, made when missing.
  for (const QString& folder : {QDir(dir.path()).filePath("gone"), QStringLiteral("root/Documents"), QString()}) {
    const QString start = SaveDialogStart(folder, "Session", ".qgs");
    EXPECT_TRUE(QFileInfo(start).isAbsolute()) << start.toStdString();
    EXPECT_TRUE(QFileInfo(start).dir().exists()) << start.toStdString();
    EXPECT_EQ(QFileInfo(start).fileName(), "Session.qgs");
  }
}

using FileDialogsWindowTest = WindowTest;

// The save dialogs of the window propose their document's name in an existing folder.
TEST_F(FileDialogsWindowTest, SaveDialogsStartFromAFileInAnExistingFolder) {
  TSettings& s = shell->Settings();
  s.sessionDir = QDir(home.path()).filePath("removed");
  s.exportDir = QStringLiteral("relative/folder");
  Window().Commands()["SessionSave"]->trigger();
  EXPECT_EQ(QFileInfo(dialogs.lastStart).fileName(), "Session.qgs");
  EXPECT_TRUE(QFileInfo(dialogs.lastStart).isAbsolute());
  EXPECT_TRUE(QFileInfo(dialogs.lastStart).dir().exists());
  EXPECT_EQ(dialogs.lastFilters, QStringList{"Session (*.qgs)"});
  TColDocument& d = NewCollection();
  d.AddTexts({"x"});
  auto* frame = Window().FrameOf(&d);
  frame->Tree().selectAll();
  frame->Run("DocumentExport");
  EXPECT_EQ(QFileInfo(dialogs.lastStart).fileName(), "Collection1.txt");
  EXPECT_TRUE(QFileInfo(dialogs.lastStart).dir().exists());
  EXPECT_EQ(dialogs.lastFilters, (QStringList{"Text File (*.txt)", "All Files (*)"}));
}

// The real dialog, opened by File, Open, lists the documents of a folder under "All Supported",
// and every file under "All Files"; the samples' folder is among its places.
TEST_F(FileDialogsWindowTest, TheRealOpenDialogListsTheFiles) {
  QTemporaryDir folder, samples;
  for (const char* name : {"b.qcu", "a.qdx", "notes.txt"}) WriteFile(folder.filePath(name), "x");
  shell->Settings().openDir = folder.path();
  Window();  // the window sets the folder of its shell's samples (none here)
  SetFileDialogs(nullptr);
  SetSamplesFolder(samples.path());
  QStringList supported, all;
  QList<QUrl> places;
  TDialogAnswerer answerer([&](QDialog& d) {
    auto* dialog = qobject_cast<QFileDialog*>(&d);
    if (!dialog) return d.reject();
    places = dialog->sidebarUrls();
    auto* view = dialog->findChild<QAbstractItemView*>("listView");
    ASSERT_NE(view, nullptr);
    const auto shown = [&] {
      QStringList names;
      auto* model = view->model();
      // The folder is read on a worker of the dialog's model.
      const QDeadlineTimer deadline(5000);
      while (model->rowCount(view->rootIndex()) == 0 && !deadline.hasExpired()) QTest::qWait(20);
      QTest::qWait(100);
      for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
        names << model->index(r, 0, view->rootIndex()).data().toString();
      names.sort();
      return names;
    };
    supported = shown();
    dialog->selectNameFilter(dialog->nameFilters().back());
    all = shown();
    d.reject();
  });
  Window().Commands()["FileOpen"]->trigger();
  EXPECT_EQ(supported, (QStringList{"a.qdx", "b.qcu"}));
  EXPECT_EQ(all, (QStringList{"a.qdx", "b.qcu", "notes.txt"}));
  EXPECT_TRUE(places.contains(QUrl::fromLocalFile(samples.path())));
  SetSamplesFolder(QString());
}

} // namespace
