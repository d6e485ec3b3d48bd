// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/WindowFixture.h"
#include "documents/ColFiles.h"
#include "model/EO.h"
#include "model/Values.h"
#include "ui/collection/ColDialogs.h"
#include "ui/controls/HintDialog.h"
#include "ui/controls/Memo.h"
#include "ui/dictionary/EODialog.h"
#include "ui/dictionary/VarDialog.h"

#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace gs;

namespace {

using MemoTest = WindowTest;

// In every multi-line field of a form Tab and Shift+Tab move on, as in any other field, and
// Ctrl+Tab types a tab character.
TEST_F(MemoTest, TabMovesOnAndCtrlTabTypesATabInEveryMultiLineFieldOfAForm) {
  const TColInfo info;
  const TVariables variables;
  TEditorOptions options(esString);
  const TLangStr hint;
  // Each factory builds its dialog only when its turn comes, and the unique_ptr destroys it at the
  // end of that pass of the loop.
  const std::pair<const char*, std::function<std::unique_ptr<QDialog>()>> forms[] = {
      {"collection properties", [&] { return std::make_unique<TColDialog>(nullptr, "names.qcu", info, nullptr, QString()); }},
      {"hint", [&] { return std::make_unique<THintDialog>(nullptr, hint, nullptr); }},
      {"variable", [&] { return std::make_unique<TVarDialog>(nullptr, false, variables, *shell); }},
      {"editor options", [&] { return std::make_unique<TEODialog>(nullptr, options, *shell); }},
  };
  for (const auto& [what, make] : forms) {
    const std::unique_ptr<QDialog> dialog = make();
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get())) << what;
    bool tried = false;
    for (QPlainTextEdit* memo : dialog->findChildren<QPlainTextEdit*>()) {
      // Hidden, disabled and read-only fields are skipped; only fields a user can type into are
      // tried.
      if (!memo->isVisible() || !memo->isEnabled() || memo->isReadOnly()) continue;
      tried = true;
      // The text "a" with the cursor at its end makes the Ctrl+Tab result exactly "a\t".
      memo->setPlainText("a");
      memo->setFocus();
      memo->moveCursor(QTextCursor::End);
      QTest::keyClick(memo, Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), memo) << what << ": Tab moves on";
      memo->setFocus();
      // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so that is what is sent.
      QTest::keyClick(memo, Qt::Key_Backtab, Qt::ShiftModifier);
      EXPECT_NE(QApplication::focusWidget(), memo) << what << ": Shift+Tab moves back";
      memo->setFocus();
      memo->moveCursor(QTextCursor::End);
      QTest::keyClick(memo, Qt::Key_Tab, Qt::ControlModifier);
      EXPECT_EQ(QApplication::focusWidget(), memo) << what << ": Ctrl+Tab stays";
      EXPECT_EQ(memo->toPlainText().toStdString(), "a\t") << what;
    }
    // Each form must have at least one field that could be tried.
    EXPECT_TRUE(tried) << what << " has a multi-line field";
  }
}

} // namespace
