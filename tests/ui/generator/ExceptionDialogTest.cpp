// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/generator/ExceptionDialog.h"

#include "formats/IniFilesEx.h"
#include "model/DicTextForm.h"
#include "shell/DicDocument.h"
#include "ui/collection/ColModel.h"
#include "ui/dictionary/DicModel.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// A chain of every kind of painting: a request (plain title), a selector with its sign and a
// call, a case with a constant (bold), an answer with a hint, and a condition whose second value
// is blank (grey) and whose first names a variable by its title.
// A chain of every kind of painting: a request (plain title), a selector with its sign calling a
// function with a variable (shown by its title), a case with a constant (bold), an answer with a
// hint, and a condition whose second value is blank (grey).
const char* const kDictionary = R"({
  "variables": [{"name": "Sea", "title": "Sea of the coast", "options": {"fixed": true, "default": "north", "pickList": ["north", "south"]}}],
  "nodes": [
    {"request": "Word", "children": [
      {"kind": "selector", "value": {"call": "Variable", "args": {"Ident": "Sea"}}, "sign": "=", "children": [
        {"kind": "case", "value": "south", "children": [
          {"kind": "answer", "value": {"call": "Line"}, "hint": "Where the name comes from.", "children": [
            {"kind": "condition", "value": {"call": "Line"}, "sign": "!=", "value2": " "}]}]}]}]}]
})";

class ExceptionDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    BuildDictionary(ParseJson(QString::fromUtf8(kDictionary)), QStringLiteral("/d"), source.Dictionary());
  }
  // The failing node: the condition, four levels down.
  const TDicNode& Failing() const { return source.Dictionary().Root().Child(0).Child(0).Child(0).Child(0).Child(0); }
  TErrorReport Report(bool fatal) const {
    TErrorReport report;
    report.heading = "File \"words.qdx\" raised generation time error.";
    report.message = "Value \"abc\" of parameter \"Count\" of function \"Word Count\" is invalid. \"abc\" is not an integer value.";
    report.file = "/d/words.qdx";
    SetErrorPath(report, &Failing());
    report.fatal = fatal;
    return report;
  }
  // The rows of the dialog's tree, root first.
  static std::vector<QModelIndex> Rows(const QTreeView& view) {
    std::vector<QModelIndex> rows;
    for (QModelIndex at; view.model()->rowCount(at) > 0;) {
      EXPECT_EQ(view.model()->rowCount(at), 1);
      at = view.model()->index(0, 0, at);
      rows.push_back(at);
    }
    return rows;
  }

  TDicDocument source;
};

TEST_F(ExceptionDialogTest, ShowsTheReportAndItsNodeChain) {
  TExceptionDialog dialog(nullptr, Report(false));
  EXPECT_EQ(dialog.windowTitle(), "Generator Exception");
  EXPECT_EQ(dialog.Heading().text(), "File \"words.qdx\" raised generation time error.");
  EXPECT_TRUE(dialog.Message().text().contains("is not an integer value"));
  // Each node is the only child of the one before it, root first.
  const QAbstractItemModel& model = *dialog.Nodes().model();
  QStringList chain;
  for (const QModelIndex& at : Rows(dialog.Nodes())) {
    chain << at.data().toString();
    EXPECT_TRUE(dialog.Nodes().isExpanded(at) || model.rowCount(at) == 0);
  }
  EXPECT_EQ(chain.join(u'|').toStdString(), "Word|<Sea of the coast>|south|Line|Line");
  EXPECT_EQ(model.index(0, 1, model.index(0, 0)).data().toString(), "=");
}

TEST_F(ExceptionDialogTest, RowsAreDrawnAsTheEditorDrawsTheirNodes) {
  TExceptionDialog dialog(nullptr, Report(false));
  QAbstractItemModelTester tester(dialog.Nodes().model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  const TDicModel editor(source);
  const std::vector<QModelIndex> rows = Rows(dialog.Nodes());
  ASSERT_EQ(rows.size(), 5u);
  std::vector<const TDicNode*> nodes;
  for (const TDicNode* n = &Failing(); n->Parent(); n = n->Parent()) nodes.insert(nodes.begin(), n);
  for (size_t r = 0; r < rows.size(); ++r)
    for (int column = 0; column < 3; ++column) {
      SCOPED_TRACE(testing::Message() << "row " << r << " column " << column);
      const QModelIndex shown = rows[r].siblingAtColumn(column);
      const QModelIndex edited = editor.IndexOf(nodes[r], column);
      EXPECT_EQ(shown.data().toString().toStdString(), edited.data().toString().toStdString());
      EXPECT_EQ(shown.data(Qt::DecorationRole).value<QIcon>().cacheKey(), edited.data(Qt::DecorationRole).value<QIcon>().cacheKey());
      EXPECT_EQ(shown.data(Qt::FontRole), edited.data(Qt::FontRole));
      EXPECT_EQ(shown.data(Qt::ForegroundRole), edited.data(Qt::ForegroundRole));
      EXPECT_EQ(shown.data(TColModel::HintRole), edited.data(TColModel::HintRole));
    }
  // What that means for the painting: the kinds' images in the first column, a constant bold, a
  // blank one grey, the condition's sign and second value in their columns.
  EXPECT_EQ(rows[2].data(Qt::DecorationRole).value<QIcon>().cacheKey(), TDicModel::KindIcon(nkCase).cacheKey());
  EXPECT_TRUE(rows[2].data(Qt::FontRole).value<QFont>().bold());
  EXPECT_FALSE(rows[3].data(Qt::FontRole).isValid()) << "a call is not bold";
  EXPECT_EQ(rows[4].siblingAtColumn(1).data().toString(), "!=");
  EXPECT_TRUE(rows[4].siblingAtColumn(2).data(Qt::ForegroundRole).isValid()) << "a blank constant is grey";
  EXPECT_FALSE(rows[4].data(Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(ExceptionDialogTest, RowsCannotBeClosedAndTheTreeFitsThem) {
  int located = 0;
  TExceptionDialog::OnLocate = [&located](const TErrorReport&) { ++located; };
  TExceptionDialog dialog(nullptr, Report(false));
  QTreeView& nodes = dialog.Nodes();
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_FALSE(nodes.itemsExpandable());
  const std::vector<QModelIndex> rows = Rows(nodes);
  const auto allOpen = [&] {
    for (size_t r = 0; r + 1 < rows.size(); ++r)
      if (!nodes.isExpanded(rows[r])) return false;
    return true;
  };
  ASSERT_TRUE(allOpen());
  nodes.setFocus();
  nodes.setCurrentIndex(rows[1]);
  QTest::keyClick(&nodes, Qt::Key_Left);
  EXPECT_TRUE(allOpen()) << "Left";
  QTest::keyClick(&nodes, Qt::Key_Minus);
  EXPECT_TRUE(allOpen()) << "Minus";
  const QPoint at = nodes.visualRect(rows[0]).center();
  QTest::mouseClick(nodes.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(nodes.viewport(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(allOpen()) << "a double click";
  EXPECT_EQ(located, 1) << "a double click shows the node in its dictionary";
  nodes.collapse(rows[2]);
  EXPECT_TRUE(allOpen()) << "collapse";
  TExceptionDialog::OnLocate = nullptr;

  // Every row shows whole, with no more room below them than the 16 pixels to spare.
  const int bottom = nodes.visualRect(rows.back()).bottom();
  EXPECT_LT(bottom, nodes.viewport()->height());
  EXPECT_LE(nodes.height() - bottom, 16 + 1);
}

TEST_F(ExceptionDialogTest, TheColumnsAndGridAreTheEditors) {
  TIniFileEx ini(QString(), TTextEncoding::Utf8, true, false);
  ini.WriteString(QStringLiteral("Dictionary"), QStringLiteral("ListColumnWidths"), QStringLiteral("260,40,90,70"));
  TExceptionDialog plain(nullptr, Report(false));
  EXPECT_EQ(plain.Nodes().header()->sectionSize(0), 200) << "the editor's default";
  EXPECT_TRUE(plain.Nodes().header()->isSectionHidden(TDicModel::cReach));
  EXPECT_FALSE(plain.Nodes().styleSheet().contains("border-bottom"));
  TExceptionDialog stored(nullptr, Report(false), &ini, true);
  EXPECT_EQ(stored.Nodes().header()->sectionSize(0), 260);
  EXPECT_EQ(stored.Nodes().header()->sectionSize(1), 40);
  EXPECT_EQ(stored.Nodes().header()->sectionSize(2), 90);
  EXPECT_TRUE(stored.Nodes().styleSheet().contains("border-bottom")) << "grid lines";
}

// A long node text is shown whole: its column grows to it and the window is as wide as the
// columns (the header that could widen them is hidden).
TEST_F(ExceptionDialogTest, ALongNodeTextIsShownWhole) {
  TDicDocument source;
  BuildDictionary(ParseJson(QString::fromUtf8(R"({"nodes": [{"request": "Word", "children": [
      {"kind": "answer", "value": "The answer whose text runs on past the first column"}]}]})")),
                  QStringLiteral("/d"), source.Dictionary());
  TErrorReport report = Report(false);
  SetErrorPath(report, &source.Dictionary().Root().Child(0).Child(0));
  TExceptionDialog dialog(nullptr, report);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const QTreeView& nodes = dialog.Nodes();
  const QHeaderView& header = *nodes.header();
  EXPECT_GE(header.sectionSize(0), static_cast<const QAbstractItemView&>(nodes).sizeHintForColumn(0));
  EXPECT_GT(header.sectionSize(0), 200);
  EXPECT_LE(header.sectionViewportPosition(1) + header.sectionSize(1), nodes.viewport()->width()) << "the text and the sign are in view";
}

TEST_F(ExceptionDialogTest, ContinueOnlyWhenTheRunCanGoOn) {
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

TEST_F(ExceptionDialogTest, TheReportKeepsItsOwnCopyOfTheChain) {
  TErrorReport report = Report(false);
  ASSERT_NE(report.chain, nullptr);
  EXPECT_EQ(report.indexes, (std::vector<int>{0, 0, 0, 0, 0}));
  ASSERT_EQ(report.path.size(), 5u);
  EXPECT_EQ(report.path[1][0].toStdString(), "<Sea of the coast>") << "the variable's title, as the editor shows it";
  EXPECT_EQ(report.path[4][1].toStdString(), "!=");
  source.Dictionary().Root().ClearChildren();  // the generator's dictionary goes
  TExceptionDialog dialog(nullptr, report);
  EXPECT_EQ(Rows(dialog.Nodes()).size(), 5u);
  EXPECT_EQ(Rows(dialog.Nodes())[3].data().toString(), "Line");
}

} // namespace
