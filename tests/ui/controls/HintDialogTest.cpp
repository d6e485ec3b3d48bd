// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/HintDialog.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

// Return confirms and Tab moves on, as in any field; Ctrl+Return breaks the line.
TEST(HintDialog, ReturnConfirmsAndCtrlReturnBreaksTheLine) {
  TLangStr hint;
  hint.SetEnglishText("first");
  // The hint starts as "first", and the cursor is moved to its end before typing.
  THintDialog dialog(nullptr, hint, nullptr);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* memo = dialog.findChild<QPlainTextEdit*>();
  ASSERT_NE(memo, nullptr);
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  // Ctrl+Return breaks the line after "first" and keeps the dialog open.
  QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
  QTest::keyClicks(memo, "second");
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_NE(QApplication::focusWidget(), memo) << "Tab moved on";
  EXPECT_EQ(memo->toPlainText(), "first\nsecond");
  memo->setFocus();
  // Plain Return accepts the dialog.
  QTest::keyClick(memo, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The result joins its lines with CRLF, though the field itself holds "\n".
  EXPECT_EQ(dialog.Result().DisplayText(), "first\r\nsecond");
}
