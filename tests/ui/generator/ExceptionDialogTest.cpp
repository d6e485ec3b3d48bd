#include "ui/generator/ExceptionDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace gs;

namespace {

TErrorReport Report(bool fatal) {
  TErrorReport report;
  report.heading = "File \"words.qdx\" raised generation time error.";
  report.message = "Value \"abc\" of parameter \"Count\" of function \"Word Count\" is invalid. \"abc\" is not an integer value.";
  report.path = {{"Words", "", ""}, {"Count", "=", "abc"}, {"Word Count", "", ""}};
  report.fatal = fatal;
  return report;
}

TEST(ExceptionDialog, ShowsTheReportAndItsNodeChain) {
  TExceptionDialog dialog(nullptr, Report(false));
  EXPECT_EQ(dialog.windowTitle(), "Generator Exception");
  EXPECT_EQ(dialog.Heading().text(), "File \"words.qdx\" raised generation time error.");
  EXPECT_TRUE(dialog.Message().text().contains("is not an integer value"));
  // Each node is the only child of the one before it, root first.
  const QAbstractItemModel& model = *dialog.Nodes().model();
  QModelIndex at;
  QStringList chain;
  while (model.rowCount(at) > 0) {
    ASSERT_EQ(model.rowCount(at), 1);
    at = model.index(0, 0, at);
    chain << at.data().toString();
    EXPECT_TRUE(dialog.Nodes().isExpanded(at) || model.rowCount(at) == 0);
  }
  EXPECT_EQ(chain, (QStringList{"Words", "Count", "Word Count"}));
  EXPECT_EQ(model.index(0, 1, model.index(0, 0)).data().toString(), "=");
}

TEST(ExceptionDialog, ContinueOnlyWhenTheRunCanGoOn) {
  struct TCase {
    bool fatal;
    int key;
    bool continues;
  };
  const TCase cases[] = {{false, Qt::Key_Return, true}, {false, Qt::Key_Escape, false}, {true, Qt::Key_Return, false}};
  for (const TCase& c : cases) {
    TExceptionDialog dialog(nullptr, Report(c.fatal));
    EXPECT_EQ(dialog.ContinueButton().isEnabled(), !c.fatal);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key(c.key));
    EXPECT_FALSE(dialog.isVisible()) << c.fatal << " " << c.key;
    EXPECT_EQ(dialog.Continues(), c.continues) << c.fatal << " " << c.key;
  }
  TExceptionDialog closed(nullptr, Report(false));
  closed.show();
  closed.close();
  EXPECT_FALSE(closed.Continues()) << "the window's close button ends the run";
}

} // namespace
