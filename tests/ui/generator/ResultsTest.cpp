// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ui/WindowFixture.h"
#include "documents/ColFiles.h"
#include "formats/LangTables.h"
#include "engine/Session.h"
#include "shell/Buffers.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/generator/ResultSort.h"
#include "ui/base/Panels.h"
#include "ui/collection/ColFrame.h"

#include <QAbstractItemModelTester>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <gtest/gtest.h>

using namespace gs;

namespace {

void AddResults(TSession& session, const QStringList& texts) {
  TParse parse;
  for (const QString& text : texts) {
    const TResultLine line{text};
    session.AddResult(&line, parse, 45000.0, 45000.0);
  }
}

QStringList Shown(const QAbstractItemModel& model) {
  QStringList texts;
  for (int row = 0; row < model.rowCount(); ++row) texts << model.index(row, 0).data().toString();
  return texts;
}

// Waits for a SortLater and delivers its notice: true when the model showed the order.
bool FinishSort(TResultModel& model) {
  bool sorted = false;
  model.OnSorted = [&sorted] { sorted = true; };
  model.WaitForSorter();
  QCoreApplication::processEvents();
  model.OnSorted = nullptr;
  return sorted;
}

TEST(ResultModel, SortsByOneTotalOrderAndDropsTabs) {
  TSession session;
  AddResults(session, {"9", "10", "1a", "A", "", "a\tb"});
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(Shown(model), (QStringList{"9", "10", "1a", "A", "", "ab"})) << "session order until sorted";
  for (int i = 0; i < 3; ++i) {
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(Shown(model), (QStringList{"9", "10", "", "1a", "A", "ab"}));
  }
  model.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(Shown(model), (QStringList{"ab", "A", "1a", "", "10", "9"}));
}

TEST(ResultModel, SortingByPackedKeysMatchesTheOrderOfResultLess) {
  // Heads around the packed code units (shared, longer, shorter, a trailing NUL), characters
  // above 0x7FFF, numbers.
  const QString h = QStringLiteral("abcdefghijklmnopqrstuvwxyz").left(TResultKey::kHead);
  QStringList texts{h, h.chopped(1), h + "m", h + "a", h + "\u0001", h.chopped(1) + QChar(0), h + "mo", h + "mn",
                    "Zeta", "\u00e1bc", "\uffeeq", "\U0001F600x", "ab", "", "-5", "12", "012", "x12", h, h + "mn"};
  // Enough lines for the sort in two halves.
  for (int i = 0; i < 40000; ++i) texts << QStringLiteral("name%1").arg((i * 7919) % 1000) << QString::number((i * 31) % 97 - 40);
  TSession session;
  AddResults(session, texts);
  TResultModel model(session);
  QStringList expected = texts;
  for (QString& t : expected) t.remove(u'\t');
  std::stable_sort(expected.begin(), expected.end(), ResultLess);
  model.sort(0, Qt::AscendingOrder);
  EXPECT_EQ(Shown(model), expected);
  model.SortLater(Qt::DescendingOrder);
  ASSERT_TRUE(FinishSort(model));
  std::reverse(expected.begin(), expected.end());
  QStringList reversed = Shown(model);
  // Equal texts keep their session order in both directions, so compare as sequences of texts.
  EXPECT_EQ(reversed, expected);
}

TEST(ResultSort, RunsMergedFromBothEndsMakeTheStableOrder) {
  // Few distinct texts, so equal keys meet wherever the two ends of the merge meet.
  TResultStore results;
  std::vector<TResultRow> lines;
  for (int i = 0; i < 140001; ++i) {
    results.Add(TResultLine(i % 3 == 0 ? QStringLiteral("7") : i % 3 == 1 ? QStringLiteral("same") : QStringLiteral("same but longer")));
    lines.push_back(TResultRow(i));
  }
  const std::vector<std::vector<size_t>> splits{{140001}, {0, 70000, 1, 70000, 0}, {3, 5}, {100000, 40001}, {1, 1, 1, 139998}};
  for (const std::vector<size_t>& sizes : splits) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      std::vector<TResultRun> runs;
      size_t from = 0;
      for (size_t size : sizes) {
        runs.push_back(ResultKeys(results, lines.data() + from, size));
        SortResultRun(results, runs.back(), order);
        from += size;
      }
      std::vector<TResultRow> expected(lines.begin(), lines.begin() + std::ptrdiff_t(from));
      std::stable_sort(expected.begin(), expected.end(), [&results, order](TResultRow a, TResultRow b) {
        const QString x = results.Text(int(a)).toString(), y = results.Text(int(b)).toString();
        return order == Qt::AscendingOrder ? ResultLess(x, y) : ResultLess(y, x);
      });
      std::vector<TResultRow> merged(from);
      MergeResultRuns(results, std::vector<TResultSpan>(runs.begin(), runs.end()), order, merged.data());
      EXPECT_TRUE(merged == expected) << sizes.size() << " runs of " << from << (order == Qt::AscendingOrder ? " up" : " down");
    }
  }
}

// The sorter's runs: each sorted, merged into the stable order, on one thread or two; once
// stop is set no run is begun and a merge writes nothing more.
TEST(ResultSort, SortedRunsMergeIntoTheStableOrderAndAStopEndsThem) {
  TResultStore results;
  std::vector<TResultRow> lines;
  const size_t run = TResultSorter::kRun;
  for (size_t i = 0; i < 2 * run + 3; ++i) {
    const size_t k = i * 7919 % 4001;
    results.Add(TResultLine(k % 5 == 0 ? QString::number(int(k % 301) - 150) : QStringLiteral("n%1").arg(k % 1999)));
    lines.push_back(TResultRow(i));
  }
  // Each line's place among the distinct texts in the order of ResultLess, to sort by quickly.
  QStringList distinct;
  for (TResultRow line : lines) distinct << results.Text(int(line)).toString();
  distinct.removeDuplicates();
  std::sort(distinct.begin(), distinct.end(), ResultLess);
  std::vector<qsizetype> rank;
  for (TResultRow line : lines) rank.push_back(distinct.indexOf(results.Text(int(line)).toString()));
  const std::atomic<bool> go{false}, stop{true};
  for (const size_t count : {size_t(0), size_t(1), run - 1, run, 2 * run + 3}) {
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
      std::vector<TResultRow> expected(lines.begin(), lines.begin() + std::ptrdiff_t(count));
      std::stable_sort(expected.begin(), expected.end(), [&rank, order](TResultRow a, TResultRow b) {
        return order == Qt::AscendingOrder ? rank[a] < rank[b] : rank[b] < rank[a];
      });
      for (const bool two : {false, true}) {
        const std::vector<TResultRun> runs = SortedRuns(results, lines.data(), count, order, go, two);
        ASSERT_EQ(runs.size(), (count + run - 1) / run);
        std::vector<TResultRow> merged(count);
        MergeResultRuns(results, std::vector<TResultSpan>(runs.begin(), runs.end()), order, merged.data(), &go);
        EXPECT_TRUE(merged == expected) << count << (two ? " on two threads" : "") << (order == Qt::AscendingOrder ? " up" : " down");
        for (const TResultRun& stopped : SortedRuns(results, lines.data(), count, order, stop, two))
          EXPECT_TRUE(stopped.empty()) << count;
        if (runs.size() < 2) continue;
        std::vector<TResultRow> untouched(count, 0xFFFFFFFFu);
        MergeResultRuns(results, std::vector<TResultSpan>(runs.begin(), runs.end()), order, untouched.data(), &stop);
        EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](TResultRow r) { return r == 0xFFFFFFFFu; })) << count;
      }
    }
  }
}

// A new run clears the page while a long sort is under way: the sort is given up (Clear does
// not wait for it to end) and never shows, and the next run's lines sort right.
TEST(ResultModel, ASortGivenUpForANewRunNeverShowsAndTheNextSortsRight) {
  TSession session;
  QStringList first, second;
  for (int i = 0; i < 3 * int(TResultSorter::kRun) + 11; ++i) {
    first << QStringLiteral("f%1").arg(i * 7919 % 5003);
    if (i % 3 == 0) second << QStringLiteral("s%1").arg(i * 31 % 977);
  }
  AddResults(session, first);
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  int sorts = 0;
  model.OnSorted = [&sorts] { ++sorts; };
  model.SortLater(Qt::AscendingOrder);
  model.Clear();
  session.Clear(TResultStore::TClear::Refill);
  QCoreApplication::processEvents();
  EXPECT_EQ(sorts, 0);
  EXPECT_EQ(model.rowCount(), 0);
  AddResults(session, second);
  model.SetPresort(true);
  model.Refresh();
  model.SortLater(Qt::AscendingOrder);
  model.WaitForSorter();
  QCoreApplication::processEvents();
  EXPECT_EQ(sorts, 1);
  std::stable_sort(second.begin(), second.end(), ResultLess);
  EXPECT_EQ(Shown(model), second);
}

// The list lays out a long list in batches between events: the first rows at once, the last
// ones later, and in the end every row, which the keyboard reaches.
TEST(ResultList, AListLongerThanALayoutBatchIsLaidOutInBatchesAndWhole) {
  TSession session;
  QStringList texts;
  for (int i = 0; i < 2 * TResultList::kLayoutBatch + 7; ++i) texts << QStringLiteral("line %1").arg(i);
  AddResults(session, texts);
  TResultModel model(session);
  TResultList list(model, nullptr);
  list.resize(300, 200);
  list.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
  const QModelIndex last = model.index(model.rowCount() - 1, 0);
  const auto laidOut = [&] { return list.visualRect(model.index(0, 0)).isValid() && list.visualRect(last).isValid(); };
  ASSERT_TRUE(QTest::qWaitFor(laidOut));
  // The rows anew, as after a sort: the first batch at once, the rest between events.
  model.Reload();
  list.doItemsLayout();
  EXPECT_TRUE(list.visualRect(model.index(0, 0)).isValid());
  EXPECT_FALSE(list.visualRect(last).isValid()) << "laid out in one go";
  // The keyboard reaches every row meanwhile.
  list.setFocus();
  QTest::keyClick(&list, Qt::Key_Home);
  QTest::keyClick(&list, Qt::Key_End);
  EXPECT_EQ(list.currentIndex().row(), last.row());
  EXPECT_TRUE(list.viewport()->rect().contains(list.visualRect(last))) << "the last row is scrolled into view";
  EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->maximum());
}

TEST(ResultModel, LinesSortedInRunsDuringARunMergeIntoTheSameOrder) {
  TSession session;
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetPresort(true);
  QStringList all;
  // Three batches, each sorted on the worker as it comes; the sort at the end merges them.
  for (int batch = 0; batch < 3; ++batch) {
    QStringList texts;
    for (int i = 0; i < 70000; ++i) {
      const int k = (batch * 70000 + i) * 7919 % 150001;
      texts << (k % 5 == 0 ? QString::number(k % 301 - 150) : QStringLiteral("n%1").arg(k % 2003));
    }
    AddResults(session, texts);
    all << texts;
    model.Refresh();
    model.WaitForSorter();
  }
  model.SortLater(Qt::AscendingOrder);
  ASSERT_TRUE(FinishSort(model));
  std::stable_sort(all.begin(), all.end(), ResultLess);
  EXPECT_EQ(Shown(model), all);
  // Equal texts from different runs keep their session order.
  std::vector<int> lines(size_t(session.ResultCount()));
  std::iota(lines.begin(), lines.end(), 0);
  const TResultStore& results = session.Results();
  std::stable_sort(lines.begin(), lines.end(),
                   [&results](int a, int b) { return ResultLess(results.Text(a).toString(), results.Text(b).toString()); });
  for (int row = 0; row < model.rowCount(); ++row) ASSERT_EQ(model.LineAt(row), lines[size_t(row)]) << row;
}

TEST(ResultModel, ASortOnTheWorkerIsDroppedWhenTheRowsChangedMeanwhile) {
  TSession session;
  AddResults(session, {"c", "a", "b"});
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SortLater(Qt::AscendingOrder);
  EXPECT_TRUE(FinishSort(model));
  EXPECT_EQ(Shown(model), (QStringList{"a", "b", "c"}));
  model.SortLater(Qt::DescendingOrder);
  model.Clear();  // a new run empties the page before the session lets its lines go
  session.Clear();
  EXPECT_FALSE(FinishSort(model)) << "the order of freed lines is never shown";
  EXPECT_EQ(model.rowCount(), 0);
}

// During a run the view lays out every row again whenever it learns of new ones: it learns of
// them while they are few, then as they double, and of all of them when the run ends.
TEST(ResultModel, DuringARunTheViewLearnsOfRowsWhileFewThenAsTheyDouble) {
  const int few = int(TResultModel::kFewRows);
  const auto texts = [](int from, int count) {
    QStringList list;
    for (int i = from; i < from + count; ++i) list << QStringLiteral("r%1").arg(i);
    return list;
  };
  TSession session;
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.SetRunning(true);
  // Each step: the lines added, and the rows the view knows of after the refresh.
  const std::vector<std::pair<int, int>> steps{{few - 1, few - 1}, {1, few}, {few / 2, few}, {few / 2 - 1, few}, {1, 2 * few}, {7, 2 * few}};
  int lines = 0;
  for (const auto& [added, shown] : steps) {
    AddResults(session, texts(lines, added));
    lines += added;
    model.Refresh();
    EXPECT_EQ(model.rowCount(), shown) << lines << " lines";
  }
  model.SetRunning(false);
  EXPECT_EQ(Shown(model), texts(0, lines)) << "the end of the run shows every line";
  AddResults(session, texts(lines, 3));
  model.Refresh();
  EXPECT_EQ(model.rowCount(), lines + 3) << "out of a run, rows come at once";
}

TEST(ResultModel, RowsComingUnderTheProgressDisplayReachTheViewWhenItGoes) {
  TSession session;
  AddResults(session, {"a", "b"});
  TResultModel model(session);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  TResultList list(model, nullptr);
  list.ShowProgress(40, QStringLiteral("Amount: 2 / 5"));
  AddResults(session, {"c", "d", "e"});
  model.Refresh();
  EXPECT_EQ(Shown(model), (QStringList{"a", "b"}));
  list.HideProgress();
  EXPECT_EQ(Shown(model), (QStringList{"a", "b", "c", "d", "e"}));
  AddResults(session, {"f"});
  model.Refresh();
  EXPECT_EQ(model.rowCount(), 6) << "without the display, rows come at once";
  // A sort started before the display goes brings the rows held back, laid out once.
  list.ShowProgress(90, QStringLiteral("Amount: 8 / 8"));
  AddResults(session, {"0", "z"});
  model.Refresh();
  int inserted = 0;
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&inserted] { ++inserted; });
  model.SortLater(Qt::AscendingOrder);
  list.HideProgress();
  EXPECT_EQ(inserted, 0);
  ASSERT_TRUE(FinishSort(model));
  EXPECT_EQ(Shown(model), (QStringList{"0", "a", "b", "c", "d", "e", "f", "z"}));
}

class ResultsTest : public WindowTest {
protected:
  void SetUp() override {
    WindowTest::SetUp();
    AddResults(shell->Session(), {"Ardil", "Belmor", "Cirdan"});
  }
};

TEST_F(ResultsTest, AddToCollectionSendsTheSelectedLinesAndMarksThemSent) {
  TResultList& list = Window().Results();
  ASSERT_EQ(list.model()->rowCount(), 3);
  EXPECT_TRUE(list.isVisibleTo(&Window().GenPanel())) << "the list replaces the empty text";
  EXPECT_FALSE(Window().Commands()["SessionSend"]->isEnabled());
  list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::Select);
  list.selectionModel()->select(list.model()->index(2, 0), QItemSelectionModel::Select);
  Window().UpdateActions();
  ASSERT_TRUE(Window().Commands()["SessionSend"]->isEnabled());
  Window().Commands()["SessionSend"]->trigger();

  ASSERT_NE(Window().Documents().Active(), nullptr);
  auto& target = static_cast<TColDocument&>(*Window().Documents().Active());
  ASSERT_EQ(target.Collection().Count(), 2);
  EXPECT_EQ(target.Collection().Line(0).Text(), "Ardil");
  EXPECT_EQ(target.Collection().Line(1).Text(), "Cirdan");
  EXPECT_TRUE(IsSent(shell->Session().Results(), list.Model().LineAt(0)));
  EXPECT_FALSE(IsSent(shell->Session().Results(), list.Model().LineAt(1)));
  EXPECT_TRUE(list.model()->index(0, 0).data(Qt::ForegroundRole).isValid()) << "a sent line is grey";
  EXPECT_FALSE(list.model()->index(1, 0).data(Qt::ForegroundRole).isValid());

  // The active collection takes the next lines, in one undo step; the session keeps the marks.
  list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::ClearAndSelect);
  Window().Commands()["SessionSend"]->trigger();
  EXPECT_EQ(target.Collection().Count(), 3);
  EXPECT_EQ(Window().Documents().Count(), 1);
  target.Undo();
  EXPECT_EQ(target.Collection().Count(), 2);
  list.selectionModel()->select(list.model()->index(0, 0), QItemSelectionModel::ClearAndSelect);
  Window().Commands()["SessionSend"]->trigger();  // a line sent before
  ASSERT_EQ(target.Collection().Count(), 3);
  EXPECT_FALSE(target.Collection().Line(2).Checked()) << "the sent mark stays with the result";
  target.Undo();
  const QString file = QDir(home.path()).filePath("kept.qgs");
  ASSERT_TRUE(shell->Session().SaveToFile(file));
  TSession back;
  back.LoadFromFile(file);
  ASSERT_EQ(back.Results().Count(), 3);
  EXPECT_TRUE(IsSent(back.Results(), 0) && IsSent(back.Results(), 1) && IsSent(back.Results(), 2));
}

// Result lines sent with the mouse while a new line is typed in the collection: the typed line
// is finished first, and the sent lines are an undo step of their own.
TEST_F(ResultsTest, LinesSentWhileALineIsTypedComeAsAStepOfTheirOwn) {
  TColDocument& target = NewCollection();
  auto* frame = static_cast<TColDoc*>(Window().FrameOf(&target));
  QApplication::setActiveWindow(&Window());
  ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
  frame->List().setFocus();
  ASSERT_TRUE(frame->Run("DocumentAddLine"));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "Typed");
  TResultList& list = Window().Results();
  list.selectionModel()->select(list.model()->index(1, 0), QItemSelectionModel::Select);
  Window().UpdateActions();
  Window().Commands()["SessionSend"]->trigger();
  ASSERT_EQ(target.Collection().Count(), 2);
  EXPECT_EQ(target.Collection().Line(0).Text(), "Typed");
  EXPECT_EQ(target.Collection().Line(1).Text(), "Belmor");
  EXPECT_FALSE(frame->List().Editing());
  target.Undo();
  ASSERT_EQ(target.Collection().Count(), 1);
  EXPECT_EQ(target.Collection().Line(0).Text(), "Typed");
  EXPECT_TRUE(target.Modified());
}

// Session, Load of a file that is no session (or a newer one) names it and keeps the session;
// a damaged session is loaded as far as it goes, and the user is told. The dialogs bear their
// commands' names.
TEST_F(ResultsTest, LoadingAFileThatIsNoSessionKeepsTheSession) {
  Window();
  const QString collection = QDir(home.path()).filePath("names.qcu");
  TColFile().SaveToFile(collection);
  const QString newer = QDir(home.path()).filePath("newer.qgs");
  WriteFile(newer, QByteArray("QGS\x09\x00", 5));
  const QString tiny = QDir(home.path()).filePath("tiny.qgs");
  WriteFile(tiny, "Q");
  const std::pair<QString, int> refused[] = {{collection, msgWrongFormat}, {tiny, msgWrongFormat}, {newer, msgWrongVersion}};
  for (const auto& [file, message] : refused) {
    asked.clear();
    dialogs.open = {file};
    Window().Commands()["SessionLoad"]->trigger();
    EXPECT_EQ(dialogs.lastTitle.toStdString(), "Load Session");
    EXPECT_EQ(asked, std::vector<int>{message}) << file.toStdString();
    EXPECT_EQ(shell->Session().ResultCount(), 3) << file.toStdString();
    EXPECT_EQ(Window().Results().model()->rowCount(), 3) << file.toStdString();
  }
  const QString kept = QDir(home.path()).filePath("kept.qgs");
  dialogs.save = kept;
  Window().Commands()["SessionSave"]->trigger();
  EXPECT_EQ(dialogs.lastTitle.toStdString(), "Save Session");
  QFile damaged(kept);
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  ASSERT_TRUE(damaged.resize(damaged.size() - 4));
  damaged.close();
  asked.clear();
  dialogs.open = {kept};
  Window().Commands()["SessionLoad"]->trigger();
  EXPECT_EQ(asked, std::vector<int>{msgWrongStructure}) << "a damaged session is loaded as far as it goes";
  EXPECT_EQ(Window().Results().model()->rowCount(), shell->Session().ResultCount());
}

TEST_F(ResultsTest, CopyPutsTheTextsOnTheClipboardAndTheLinesInTheBuffer) {
  TResultList& list = Window().Results();
  list.setFocus();
  list.selectAll();
  ASSERT_TRUE(list.Context().Enabled("EditCopy"));
  list.Context().Run("EditCopy");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Ardil\nBelmor\nCirdan\n");
  EXPECT_EQ(ColBuffer().Count(), 3);
  ColBuffer().Clear();
}

} // namespace
