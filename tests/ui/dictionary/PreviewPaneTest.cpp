// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DicDocument.h"
#include "shell/Settings.h"
#include "ui/WindowFixture.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/PreviewModel.h"
#include "ui/dictionary/PreviewPane.h"

#include <QAbstractItemModelTester>
#include <QLabel>
#include <QListView>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

namespace {

const char* const kNames = R"({"nodes": [{"request": "Line", "children": [{"kind": "order", "order": "Random",
    "children": [{"kind": "answer", "value": "Ardil"}, {"kind": "answer", "value": "Belmor"}]}]}]})";

class PreviewPaneTest : public WindowTest {
protected:
  TDicDoc& OpenNames() {
    Window().OpenFiles({Dictionary("names.qdx", kNames)});
    auto* frame = qobject_cast<TDicDoc*>(Window().FrameOf(Window().Documents().Active()));
    EXPECT_NE(frame, nullptr);
    return *frame;
  }
  // Whether the pane comes to show twelve samples with exactly these texts (the seeds are
  // fixed: a dozen draws of two answers show both).
  static bool Shows(TPreviewPane& pane, const QSet<QString>& expected) {
    return QTest::qWaitFor([&] {
      const QAbstractItemModel& model = pane.Model();
      QSet<QString> shown;
      for (int r = 0; r < model.rowCount(); ++r) shown << model.index(r, 0).data().toString();
      return model.rowCount() == 12 && shown == expected;
    }, 10000);
  }
};

// The samples are the dictionary's as it stands in the editor: an unsaved edit changes them, its
// undo brings them back, and New Samples draws others from the same tree.
TEST_F(PreviewPaneTest, SamplesFollowTheTreeAsItStandsAndNewSamplesDrawOthers) {
  TDicDoc& frame = OpenNames();
  TPreviewPane& pane = frame.PreviewPane();
  QAbstractItemModelTester tester(&pane.Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  EXPECT_TRUE(pane.isVisible()) << "shown by default";
  EXPECT_TRUE(Shows(pane, {"Ardil", "Belmor"}));
  // The estimate follows the samples (they never wait for it).
  const auto says = [&pane](const QString& figure) {
    return QTest::qWaitFor([&] { return pane.Estimate().text().contains(figure); }, 10000);
  };
  EXPECT_TRUE(says(QStringLiteral("2 (exact)"))) << pane.Estimate().text().toStdString();

  TDicDocument& document = frame.Document();
  TDicNode& ardil = document.Dictionary().Root().Child(0).Child(0).Child(0);
  document.SetDisabled({&ardil}, true);
  EXPECT_TRUE(document.Modified());
  EXPECT_TRUE(Shows(pane, {"Belmor"})) << "the disabled answer is gone from the samples";
  EXPECT_TRUE(says(QStringLiteral("1 (exact)"))) << pane.Estimate().text().toStdString();

  frame.Run("EditUndo");
  EXPECT_TRUE(Shows(pane, {"Ardil", "Belmor"}));

  const quint32 seed = pane.Seed();
  frame.Run("PreviewNewSamples");
  EXPECT_NE(pane.Seed(), seed);
  EXPECT_TRUE(Shows(pane, {"Ardil", "Belmor"}));
}

// View, Preview hides the pane and brings it back; the setting keeps the choice.
TEST_F(PreviewPaneTest, TheViewMenuHidesAndShowsThePreview) {
  TDicDoc& frame = OpenNames();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  ASSERT_TRUE(frame.PreviewPane().isVisible());
  Window().Commands()["ViewPreview"]->trigger();
  EXPECT_FALSE(frame.PreviewPane().isVisible());
  EXPECT_FALSE(shell->Settings().dicShowPreview);
  EXPECT_FALSE(Window().Commands()["PreviewNewSamples"]->isEnabled()) << "no samples to draw while hidden";
  Window().Commands()["ViewPreview"]->trigger();
  EXPECT_TRUE(frame.PreviewPane().isVisible());
  EXPECT_TRUE(shell->Settings().dicShowPreview);
}

} // namespace
