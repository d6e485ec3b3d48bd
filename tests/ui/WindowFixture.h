// SPDX-License-Identifier: GPL-3.0-or-later
// Test support for the window tests: scripted file dialogs and a main window over a shell in a
// temporary program folder.
#pragma once

#include "ProgramState.h"
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "shell/ColDocument.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/controls/FileDialogs.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/main/MainFrm.h"
#include "ui/main/MainMenus.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>

namespace gs {

// Runs once the next modal dialog is up: the test's hand on it.
inline void WhenDialogOpens(std::function<void(QDialog&)> act) {
  QTimer::singleShot(0, [act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

// Answers every modal dialog that comes up while it lives, nested ones included, with the
// handler (which closes it).
class TDialogAnswerer {
public:
  explicit TDialogAnswerer(std::function<void(QDialog&)> handler) : m_handler(std::move(handler)) {
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog && dialog->isVisible()) m_handler(*dialog);
    });
    m_timer.start(10);
  }

private:
  std::function<void(QDialog&)> m_handler;
  QTimer m_timer;
};

// File dialogs that answer from a script, count the questions and keep what the last one was
// given (the folder or proposed file, and the name filters).
struct TScriptedDialogs : TFileDialogs {
  QStringList OpenFiles(QWidget*, const QString& title, const QString& start, const QStringList& filters, bool) override {
    ++opened;
    lastTitle = title;
    lastStart = start;
    lastFilters = filters;
    return open;
  }
  QString SaveFile(QWidget*, const QString& title, const QString& start, const QStringList& filters, const QString&) override {
    ++saved;
    lastTitle = title;
    lastStart = start;
    lastFilters = filters;
    return save;
  }
  QString Folder(QWidget*, const QString&, const QString&) override { return folder; }
  int opened = 0, saved = 0;
  QStringList open;
  QString save, folder;
  QString lastTitle, lastStart;
  QStringList lastFilters;
};

// A shell over a temporary program folder and its main window, made on first use; messages
// are answered No and recorded, file dialogs answered from a script.
class WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetFileDialogs(&dialogs);
    state.AnswerMessages([this](const TMsgData& m, const QString&) {
      asked.push_back(m.id);
      return answer ? answer(m.id) : TMsgAnswer::No;
    });
    StartShell();
  }
  void TearDown() override {
    window.reset();
    shell.reset();
    SetFileDialogs(nullptr);
  }
  void StartShell() {
    shell = std::make_unique<TShell>(TStartOptions{home.path(), home.path(), QStringLiteral("glossmith"), false, 1});
  }
  TMainForm& Window() {
    if (!window) {
      window = std::make_unique<TMainForm>(*shell);
      window->resize(1100, 760);
      window->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    return *window;
  }
  // Closes the window as the user would, then makes a new one over a new shell.
  void Restart() {
    window->close();
    window.reset();
    shell.reset();
    StartShell();
  }
  // A dictionary built from its text form, saved in the program folder.
  QString Dictionary(const char* name, const char* json) {
    TDicFile dic;
    BuildDictionary(ParseJson(QString::fromUtf8(json)), home.path(), dic);
    const QString file = QDir(home.path()).filePath(QString::fromUtf8(name));
    dic.SaveToFile(file);
    return file;
  }
  // A run of count lines from the master dictionary in file, waited for to its end, with the
  // rows sorted after it in place.
  void RunToEnd(const QString& file, int count) {
    ASSERT_TRUE(shell->AssignMasterDictionary(file));
    shell->Fields().SetCount(count);
    Window().UpdateActions();
    Window().Commands()["GeneratorRun"]->trigger();
    for (int waited = 0; Window().Run().Running() && waited < 10000; waited += 10) QTest::qWait(10);
    ASSERT_FALSE(Window().Run().Running());
    // The rows sorted after the run come now, not under the test's hand.
    Window().Results().Model().WaitForSorter();
    QCoreApplication::processEvents();
    ASSERT_EQ(Window().Results().model()->rowCount(), count);
  }
  TColDocument& NewCollection() {
    Window().Commands()["NewCollection"]->trigger();
    return static_cast<TColDocument&>(*Window().Documents().Active());
  }

  QTemporaryDir home;
  TProgramState state;
  TScriptedDialogs dialogs;
  std::unique_ptr<TShell> shell;
  std::unique_ptr<TMainForm> window;
  std::vector<int> asked;
  std::function<TMsgAnswer(int id)> answer;  // No when unset
};

} // namespace gs
