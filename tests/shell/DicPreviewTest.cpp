// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/AnswerIndex.h"
#include "model/DicTextForm.h"
#include "shell/DicDocument.h"
#include "shell/DicPreview.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace gs;

namespace {

// Names of two syllables, each drawn from three.
const char* const kNames = R"({"nodes": [
  {"request": "Part Count", "children": [{"kind": "answer", "value": "2"}]},
  {"request": "Part", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "ar"}, {"kind": "answer", "value": "bel"}, {"kind": "answer", "value": "cor"}]}]}]})";

// A line that never ends by itself: a loop that holds only a command runs until the time-out.
const char* const kEndless = R"({"nodes": [{"request": "Line", "children": [
  {"kind": "order", "order": "Loop", "children": [{"kind": "command", "value": {"call": "Line"}}]}]}]})";

void Build(TDicDocument& doc, const char* json) {
  BuildDictionary(ParseJson(QString::fromUtf8(json)), QString(), doc.Dictionary());
}

TPreviewRequest Request(const TDicDocument& doc, quint32 seed = 7, int count = 12) {
  TPreviewRequest r;
  r.snapshot = doc.SnapshotBytes();
  r.revision = doc.Dictionary().Revision();
  r.seed = seed;
  r.count = count;
  return r;
}

std::vector<std::string> Texts(const TPreviewResult& result) {
  std::vector<std::string> texts;
  for (const TPreviewSample& s : result.samples) texts.push_back(s.failed ? "!" : s.text.toStdString());
  return texts;
}

const auto kNever = [] { return false; };

} // namespace

TEST(DicPreview, SamplesComeFromSeedsOfTheirOwnAndNameTheirAnswers) {
  TDicDocument doc;
  Build(doc, kNames);
  const TPreviewResult first = TDicPreview::Make(Request(doc), kNever);
  ASSERT_EQ(first.samples.size(), 12u);
  EXPECT_TRUE(first.fault.isEmpty());
  EXPECT_EQ(Texts(TDicPreview::Make(Request(doc), kNever)), Texts(first)) << "one seed, one set of samples";
  EXPECT_NE(Texts(TDicPreview::Make(Request(doc, 8), kNever)), Texts(first)) << "New samples";
  // Each sample has its own draws: fewer samples are the first of them.
  const std::vector<std::string> firstTexts = Texts(first);
  const std::vector<std::string> six = Texts(TDicPreview::Make(Request(doc, 7, 6), kNever));
  EXPECT_EQ(six, std::vector<std::string>(firstTexts.begin(), firstTexts.begin() + 6));

  const std::vector<const TDicNode*> answers = AnswersInOrder(doc.Dictionary().Root());
  for (const TPreviewSample& s : first.samples) {
    ASSERT_FALSE(s.failed);
    ASSERT_FALSE(s.answers.empty());
    // The count's answer first, then the syllables in the order taken (a syllable taken twice
    // is named once).
    ASSERT_EQ(s.answers.front(), 0u);
    QString made;
    for (size_t k = 1; k < s.answers.size(); ++k) {
      ASSERT_LT(s.answers[k], answers.size());
      made += answers[s.answers[k]]->Value1()->Text();
    }
    EXPECT_EQ(s.text, s.answers.size() == 3 ? made : made + made);
  }

  // An edit changes only the samples that pass through what it touched.
  TDicNode& bel = doc.Dictionary().Root().Child(1).Child(0).Child(1);
  doc.BeginEdit();
  doc.ApplyEditResult(*bel.Value1(), QStringLiteral("Tquo"));
  doc.EndEdit();
  const std::vector<std::string> edited = Texts(TDicPreview::Make(Request(doc), kNever));
  int changed = 0;
  for (size_t i = 0; i < edited.size(); ++i) {
    QString expected = QString::fromStdString(firstTexts[i]);
    expected.replace(QStringLiteral("bel"), QStringLiteral("quo"));
    EXPECT_EQ(edited[i], expected.toStdString());
    changed += edited[i] != firstTexts[i] ? 1 : 0;
  }
  EXPECT_GT(changed, 0);
}

TEST(DicPreview, AFailingSampleCarriesItsReportAndTheOthersGoOn) {
  TDicDocument doc;
  Build(doc, R"({"nodes": [
    {"request": "Line", "children": [{"kind": "answer", "value": "x y"}]},
    {"request": "Word Count", "children": [
      {"kind": "order", "order": "Direct", "children": [{"kind": "answer", "value": {"call": "Line"}}]}]}]})");
  const TPreviewResult result = TDicPreview::Make(Request(doc, 1, 3), kNever);
  ASSERT_EQ(result.samples.size(), 3u);
  for (const TPreviewSample& s : result.samples) {
    EXPECT_TRUE(s.failed);
    ASSERT_TRUE(s.error.has_value());
    EXPECT_EQ(s.error->message.toStdString(),
              "Illegal answer \"Line\" for the request \"Word Count\": value \"x y\" consists of other symbols, than the availible \"0123456789-\"");
    EXPECT_EQ(s.error->indexes, (std::vector<int>{1, 0, 0})) << "the failing node's place in the tree";
  }
  // A snapshot that cannot be read says so and makes nothing.
  TPreviewRequest broken = Request(doc);
  broken.snapshot.chop(5);
  const TPreviewResult none = TDicPreview::Make(broken, kNever);
  EXPECT_FALSE(none.fault.isEmpty());
  EXPECT_TRUE(none.samples.empty());
}

// Many changes in a row make one preview; a newer request stops the older one's line and only
// the newest result is delivered; the worker walks its own copy while the tree goes on
// changing. (Run under ThreadSanitizer.)
TEST(DicPreview, ChangesAreDebouncedAndANewerRequestCancelsTheOlder) {
  TDicDocument doc;
  Build(doc, kNames);
  TDicPreview preview;
  int snapshots = 0;
  std::vector<TPreviewResult> delivered;
  preview.OnSnapshot = [&] {
    ++snapshots;
    return Request(doc);
  };
  preview.OnReady = [&](const TPreviewResult& r) { delivered.push_back(r); };
  for (int i = 0; i < 10; ++i) preview.Schedule();
  EXPECT_EQ(snapshots, 0) << "nothing before the changes have settled";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 20000));
  QTest::qWait(2 * TDicPreview::kDebounceMs);
  EXPECT_EQ(snapshots, 1);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].samples.size(), 12u);

  // An endless line (its time-out far away) is stopped by the request after it.
  TDicDocument endless;
  Build(endless, kEndless);
  delivered.clear();
  preview.OnSnapshot = [&] {
    TPreviewRequest r = Request(endless, 1, 3);
    r.timeoutMs = 600000;
    return r;
  };
  preview.RequestNow();
  const quint64 stopped = preview.Requested();
  QTest::qWait(50);
  preview.OnSnapshot = [&] { return Request(doc); };
  preview.RequestNow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, 20000)) << "the endless line was never stopped";
  QTest::qWait(50);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_NE(delivered[0].id, stopped);
  EXPECT_EQ(delivered[0].samples.size(), 12u);
  EXPECT_FALSE(preview.Busy());

  // The tree changes under a preview at work: every request reads its own snapshot.
  delivered.clear();
  TDicNode& block = doc.Dictionary().Root().Child(1).Child(0);
  for (int i = 0; i < 30; ++i) {
    doc.BeginEdit();
    TDicNode* added = block.Add(std::make_unique<TDicNode>(nkAnswer));
    added->Value1()->SetText(QStringLiteral("n%1").arg(i));
    doc.EndEdit();
    preview.RequestNow();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.Busy(); }, 20000));
  ASSERT_FALSE(delivered.empty());
  EXPECT_EQ(delivered.back().revision, doc.Dictionary().Revision()) << "the last result is of the last tree";

  // Going away while a line runs stops it.
  preview.OnSnapshot = [&] {
    TPreviewRequest r = Request(endless, 1, 3);
    r.timeoutMs = 600000;
    return r;
  };
  preview.RequestNow();
  QTest::qWait(20);
}
