// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSupport.h"
#include "ProgramRun.h"
#include "ui/WindowFixture.h"
#include "engine/Session.h"
#include "model/DicTextForm.h"
#include "model/TraceryImport.h"
#include "shell/AppIniFile.h"
#include "shell/Fields.h"
#include "shell/Settings.h"
#include "shell/ColDocument.h"
#include "shell/DicDocument.h"
#include "ui/controls/Editors.h"
#include "ui/generator/ExceptionDialog.h"
#include "ui/generator/GenDialog.h"
#include "platform/Paths.h"
#include <QCheckBox>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include "engine/GenThread.h"
#include "engine/Generator.h"
#include "engine/Random.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"

#include <QDir>
#include <QEventLoop>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace gs;

namespace {

const char* kNever = R"({"nodes": [{"request": "Word", "children": [{"kind": "order", "order": "Loop", "children": [
    {"kind": "answer", "value": "no", "children": [{"kind": "condition", "value": "1", "value2": "2"}]}]}]}]})";
// The line's text is no integer: every try fails with a conversion error.
const char* kFailing = R"({"nodes": [{"request": "Word Count", "children": [{"kind": "answer", "value": {"call": "Line"}}]}]})";

class GenRunTest : public WindowTest {
protected:
  // Runs the event loop until the run ends, at most the given time.
  bool WaitForEnd(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (Window().Run().Running() && clock.elapsed() < ms) QTest::qWait(10);
    return !Window().Run().Running();
  }
  int Rows() { return Window().Results().model()->rowCount(); }
};

TEST_F(GenRunTest, RunFillsTheResultPageWithTheAskedCount) {
  ASSERT_TRUE(shell->AssignMasterDictionary(QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx")));
  shell->Fields().SetCount(5);
  Window().UpdateActions();
  ASSERT_TRUE(Window().Commands()["GeneratorRun"]->isEnabled());
  QTest::keyClick(&Window(), Qt::Key_G, Qt::ControlModifier);
  EXPECT_TRUE(Window().Commands()["GeneratorTerminate"]->isEnabled() || !Window().Run().Running());
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_EQ(Rows(), 5);
  EXPECT_EQ(shell->Session().ResultCount(), 5);
  Window().Commands()["GeneratorAppend"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_EQ(Rows(), 10) << "appended to the session";
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_EQ(Rows(), 5) << "a new run starts afresh";
}

TEST_F(GenRunTest, SessionsAreSavedAndLoadedButNotLoadedDuringARun) {
  ASSERT_TRUE(shell->AssignMasterDictionary(QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx")));
  shell->Fields().SetCount(4);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  dialogs.save = QDir(home.path()).filePath("four.qgs");
  Window().Commands()["SessionSave"]->trigger();
  ASSERT_TRUE(QFileInfo::exists(dialogs.save));
  shell->Fields().SetCount(2);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  ASSERT_EQ(Rows(), 2);
  dialogs.open = {dialogs.save};
  Window().UpdateActions();
  Window().Commands()["SessionLoad"]->trigger();
  EXPECT_EQ(Rows(), 4);

  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("never.qdx", kNever)));
  shell->Generator().SetTimeout(60000);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(Window().Run().Running());
  Window().UpdateActions();
  EXPECT_FALSE(Window().Commands()["SessionLoad"]->isEnabled());
  EXPECT_TRUE(Window().Commands()["SessionSave"]->isEnabled());
  Window().Commands()["GeneratorTerminate"]->trigger();
  ASSERT_TRUE(WaitForEnd(5000));
}

// With "Sort result" on, the lines of a session read at start or loaded show sorted, as after
// a run; with it off, in the order they were made.
TEST_F(GenRunTest, ReadAndLoadedSessionsShowSortedWhenSortIsOn) {
  const auto save = [this](const QString& name, std::initializer_list<const char*> texts) {
    TSession session;
    for (const char* text : texts) {
      const TResultLine line{QString::fromUtf8(text)};
      session.AddResult(&line, TParse(), 46000.0, 46000.0);
    }
    const QString file = QDir(home.path()).filePath(name);
    EXPECT_TRUE(session.SaveToFile(file));
    return file;
  };
  const auto shown = [this] {
    QStringList texts;
    for (int row = 0; row < Rows(); ++row) texts << Window().Results().model()->index(row, 0).data().toString();
    return texts.join(u',');
  };
  for (const bool sort : {true, false}) {
    SCOPED_TRACE(sort ? "sorted" : "unsorted");
    window.reset();
    shell.reset();  // which writes its own session
    save(QStringLiteral("Session.qgs"), {"Zorvan", "Ael", "Mira"});
    StartShell();
    shell->Settings().sort = sort;
    const QString read = sort ? "Ael,Mira,Zorvan" : "Zorvan,Ael,Mira";
    (void)QTest::qWaitFor([&] { return shown() == read; }, 2000);  // the check below says what came
    EXPECT_EQ(shown(), read);
    dialogs.open = {save(QStringLiteral("loaded.qgs"), {"Tam", "Bryn", "Kes", "Aru"})};
    Window().UpdateActions();
    Window().Commands()["SessionLoad"]->trigger();
    const QString loaded = sort ? "Aru,Bryn,Kes,Tam" : "Tam,Bryn,Kes,Aru";
    (void)QTest::qWaitFor([&] { return shown() == loaded; }, 2000);
    EXPECT_EQ(shown(), loaded);
  }
}

TEST_F(GenRunTest, TerminateKeepsWhatWasMade) {
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("never.qdx", kNever)));
  shell->Generator().SetTimeout(60000);
  shell->Fields().SetCount(3);
  EXPECT_FALSE(Window().Commands()["GeneratorTerminate"]->isVisible()) << "Terminate shows only while a run is under way";
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(Window().Run().Running());
  EXPECT_TRUE(Window().Commands()["GeneratorTerminate"]->isVisible());
  QTest::qWait(150);
  EXPECT_FALSE(Window().Results().ProgressShown()) << "not before the line has run half a second";
  QTest::qWait(600);
  EXPECT_TRUE(Window().Results().ProgressShown()) << "a line running longer brings the progress display";
  Window().UpdateActions();
  ASSERT_TRUE(Window().Commands()["GeneratorTerminate"]->isEnabled());
  EXPECT_FALSE(Window().Commands()["GeneratorRun"]->isEnabled());
  auto* runButton = qobject_cast<QToolButton*>(Window().ToolBar().widgetForAction(Window().Menus().ButtonOf(Window().Commands()["GeneratorRun"])));
  ASSERT_NE(runButton, nullptr);
  EXPECT_EQ(runButton->defaultAction(), Window().Commands()["GeneratorTerminate"]) << "the Run button stops the run";
  runButton->click();
  ASSERT_TRUE(WaitForEnd(5000));
  EXPECT_FALSE(Window().Commands()["GeneratorTerminate"]->isVisible());
  EXPECT_FALSE(Window().Results().ProgressShown()) << "the rows are back at the end";
  EXPECT_EQ(Rows(), shell->Session().ResultCount());
  EXPECT_EQ(runButton->defaultAction(), Window().Commands()["GeneratorRun"]);
}

TEST_F(GenRunTest, AFailingTryShowsTheErrorWindowAndTerminateEndsTheRun) {
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("words.qdx", kFailing)));
  shell->Fields().SetCount(3);
  QString heading;
  bool continueOffered = false;
  int shown = 0;
  TDialogAnswerer answer([&](QDialog& d) {
    auto* error = qobject_cast<TExceptionDialog*>(&d);
    ASSERT_NE(error, nullptr);
    ++shown;
    heading = error->Heading().text();
    continueOffered = error->ContinueButton().isEnabled();
    error->TerminateButton().click();
  });
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_EQ(shown, 1) << "Terminate ends the run at the first failure";
  EXPECT_EQ(heading, "File \"words.qdx\" raised generation time error.");
  EXPECT_TRUE(continueOffered);
  EXPECT_EQ(Rows(), 0);
}

// However a run ends, the window hears of it after the job's end notice has returned: the job
// object is freed then, never inside its own notification.
TEST_F(GenRunTest, TheRunEndsOutsideTheJobsEndNotice) {
  struct Case {
    const char* name;
    const char* dictionary;
    int count;
    bool terminate;  // Terminate while the run is under way
  };
  const Case cases[] = {{"every line made", nullptr, 5, false},
                        {"terminated", kNever, 3, true},
                        {"ended in the error window", kFailing, 3, false}};
  TDialogAnswerer answer([](QDialog& d) {
    if (auto* error = qobject_cast<TExceptionDialog*>(&d)) error->TerminateButton().click();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = c.dictionary ? Dictionary("ending.qdx", c.dictionary) : QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx");
    ASSERT_TRUE(shell->AssignMasterDictionary(file));
    shell->Generator().SetTimeout(60000);
    shell->Fields().SetCount(c.count);
    const std::function<void()> finished = Window().Run().OnFinished;
    int ended = 0;
    bool inNotice = true;
    Window().Run().OnFinished = [&] {
      ++ended;
      inNotice = TGenThread::InEndNotice();
      finished();
    };
    Window().Commands()["GeneratorRun"]->trigger();
    if (c.terminate) {
      QTest::qWait(50);
      Window().Commands()["GeneratorTerminate"]->trigger();
    }
    ASSERT_TRUE(WaitForEnd(10000));
    Window().Run().OnFinished = finished;
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(inNotice);
  }
}

// The run is paused while the error window is open: the time it stays open is downtime, not
// generation, and Continue goes on with the next try.
TEST_F(GenRunTest, TheTimeTheErrorWindowIsOpenIsDowntime) {
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("words.qdx", kFailing)));
  shell->Fields().SetCount(1);
  shell->SetTryCount(2);
  int shown = 0;
  TDialogAnswerer answer([&](QDialog& d) {
    auto* error = qobject_cast<TExceptionDialog*>(&d);
    ASSERT_NE(error, nullptr);
    ++shown;
    QTest::qWait(150);
    error->ContinueButton().click();
  });
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_EQ(shown, 2) << "Continue goes on with the next try";
  const TSessionStats s = shell->Session().Stats();
  EXPECT_EQ(s.Processed, 1u);
  EXPECT_GE(DaysToMs(s.Downtime), 2 * 140u);
  EXPECT_LT(DaysToMs(s.GenerationTime), DaysToMs(s.Downtime)) << "the open windows are not generation";
}

// A dictionary whose line never ends by itself (forty levels of symbols, each made of two of the
// next): each try is stopped by the time-out however deep the work is, the run ends, and the
// window keeps serving its events meanwhile (the run never ended before).
TEST_F(GenRunTest, AHostileDictionaryFailsItsTriesAndTheRunEnds) {
  QStringList rules{QStringLiteral(R"("origin": ["#a0#"])")};
  for (int i = 0; i < 40; ++i) rules << QStringLiteral(R"("a%1": ["#a%2##a%2#"])").arg(i).arg(i + 1);
  rules << QStringLiteral(R"("a40": ["x"])");
  TDicFile dic;
  ImportTracery(ParseJson(u'{' + rules.join(u", ") + u'}'), {}, dic);
  const QString file = QDir(home.path()).filePath(QStringLiteral("doubling.qdx"));
  dic.SaveToFile(file);
  ASSERT_TRUE(shell->AssignMasterDictionary(file));
  shell->Generator().SetTimeout(100);
  shell->Generator().SetLineLimit(1 << 30);  // the time, not the length, ends each try
  shell->SetTryCount(2);
  shell->Fields().SetCount(2);
  int ticks = 0;
  QTimer ticking;
  QObject::connect(&ticking, &QTimer::timeout, [&] { ++ticks; });
  ticking.start(10);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(20000));
  EXPECT_GT(ticks, 10) << "the window served its events during the run";
  const TSessionStats s = shell->Session().Stats();
  EXPECT_EQ(s.Processed, 2u);
  EXPECT_EQ(s.Failed(shell->Session().ResultCount()), 2u);
  EXPECT_EQ(s.MaxAttempt, 2u);
}

TEST_F(GenRunTest, ClosingDuringARunEndsItWithoutHanging) {
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("never.qdx", kNever)));
  shell->Generator().SetTimeout(600000);
  shell->Fields().SetCount(1000);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(Window().Run().Running());
  QTest::qWait(100);
  answer = [](int) { return TMsgAnswer::No; };
  EXPECT_FALSE(Window().close()) << "answered No: the run goes on";
  EXPECT_TRUE(Window().Run().Running());
  answer = [](int id) { return id == 513 ? TMsgAnswer::Yes : TMsgAnswer::No; };
  QElapsedTimer clock;
  clock.start();
  EXPECT_TRUE(Window().close());
  window.reset();
  EXPECT_LT(clock.elapsed(), 5000);
}

// The documents are asked about first: a Cancel there leaves the run untouched; only then is the
// run paused for the question whether to end it.
TEST_F(GenRunTest, ClosingAsksAboutTheDocumentsBeforeTheRun) {
  ASSERT_TRUE(shell->AssignMasterDictionary(QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx")));
  shell->Settings().storeDocs = false;
  shell->Fields().SetCount(50000000);
  Window().Commands()["NewCollection"]->trigger();
  static_cast<TColDocument*>(Window().Documents().Active())->AddTexts({"unsaved"});
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(Window().Run().Running());
  asked.clear();
  answer = [](int id) { return id == 509 ? TMsgAnswer::Cancel : TMsgAnswer::Yes; };
  EXPECT_FALSE(Window().close());
  EXPECT_EQ(asked, std::vector<int>{509}) << "the run is not asked about before the documents";
  EXPECT_TRUE(Window().Run().Running());
  EXPECT_EQ(Window().Documents().Count(), 1);
  asked.clear();
  // While the question is open, the run waits.
  quint32 before = 0, after = 0;
  answer = [&](int id) {
    if (id != 513) return TMsgAnswer::No;
    QTest::qWait(100);  // the line under way ends
    before = shell->Session().Stats().Processed;
    QTest::qWait(300);
    after = shell->Session().Stats().Processed;
    return TMsgAnswer::No;
  };
  EXPECT_FALSE(Window().close());
  EXPECT_EQ(asked, (std::vector<int>{509, 513}));
  EXPECT_EQ(before, after) << "paused during the question";
  EXPECT_TRUE(Window().Run().Running()) << "and running again after No";
  answer = [](int id) { return id == 513 ? TMsgAnswer::Yes : TMsgAnswer::No; };
  EXPECT_TRUE(Window().close());
  window.reset();
}

} // namespace

namespace {

// A master dictionary that can no longer be read is found before the old lines are given up.
TEST_F(GenRunTest, ARunThatCannotReadTheDictionaryKeepsTheSession) {
  const QString file = Dictionary("master.qdx", R"({"nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Ardil"}]}]})");
  ASSERT_TRUE(shell->AssignMasterDictionary(file));
  shell->Fields().SetCount(3);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  ASSERT_EQ(Rows(), 3);
  QFile damaged(file);
  ASSERT_TRUE(damaged.open(QIODevice::ReadWrite));
  damaged.resize(damaged.size() / 2);
  damaged.close();
  asked.clear();
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(10000));
  EXPECT_FALSE(asked.empty()) << "the user is told";
  EXPECT_EQ(shell->Session().ResultCount(), 3);
  EXPECT_EQ(Rows(), 3);
}

TEST_F(GenRunTest, TheSettingsDialogAppliesOnlyWithAUsableDictionary) {
  ASSERT_TRUE(shell->AssignMasterDictionary(QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx")));
  shell->Fields().SetCount(25);
  TGenDialog dialog(&Window(), *shell);
  EXPECT_EQ(dialog.Count().Text(), "25");
  EXPECT_TRUE(dialog.Dictionary().Text().endsWith("names.qdx"));
  EXPECT_FALSE(dialog.Dictionary().Text().contains(u'\\')) << "shown with this system's separator";

  dialog.Count().SetText("7");
  dialog.TimeOut().SetText("1500");
  dialog.TryCount().SetText("3");
  dialog.Sort().setChecked(false);
  dialog.Dictionary().SetText("missing.qdx");
  EXPECT_FALSE(dialog.Apply()) << "the dialog stays open";
  EXPECT_EQ(asked, std::vector<int>{msgFileNotFound});
  EXPECT_EQ(shell->Fields().Count(), 25) << "nothing else changed";

  dialog.Dictionary().SetText(MakeRelative(shell->Folders().programDir, QStringLiteral(GLOSSMITH_SAMPLES "/places.qdx")));
  ASSERT_TRUE(dialog.Apply());
  EXPECT_TRUE(shell->Generator().DicFile().endsWith("places.qdx"));
  EXPECT_EQ(shell->Fields().Count(), 7);
  EXPECT_EQ(shell->Generator().Timeout(), 1500u);
  EXPECT_EQ(shell->Settings().tryCount, 3);
  EXPECT_FALSE(shell->Settings().sort);
  EXPECT_EQ(shell->Recent().Values("TimeOut").front(), "1500");
  EXPECT_EQ(shell->Recent().Values("TryCount").front(), "3");
}

// Paths outside the program folder are shown whole, stay whole when browsed and come back as
// they were: the program folder of an installed program is a hidden data folder.
TEST_F(GenRunTest, TheSettingsDialogShowsAndKeepsWholePaths) {
  QTemporaryDir elsewhere;
  const QString params = Dictionary("params.qdx", kNever);
  const QString moved = QDir(elsewhere.path()).filePath("params.qdx");
  ASSERT_TRUE(QFile::rename(params, moved));
  const QString other = QDir(elsewhere.path()).filePath("other.qdx");
  ASSERT_TRUE(QFile::copy(moved, other));
  const QString list = QDir(elsewhere.path()).filePath("names.txt");
  WriteFile(list, "Ann\n");
  ASSERT_TRUE(shell->AssignMasterDictionary(moved));
  shell->SetListFile(list);
  TGenDialog dialog(&Window(), *shell);
  EXPECT_EQ(dialog.Dictionary().Text().toStdString(), moved.toStdString());
  EXPECT_EQ(dialog.List().Text().toStdString(), list.toStdString());
  dialogs.open = {other};
  dialog.Dictionary().BrowseButton()->click();
  EXPECT_EQ(dialog.Dictionary().Text().toStdString(), other.toStdString()) << "a browsed file is shown whole";
  ASSERT_TRUE(dialog.Apply());
  EXPECT_EQ(shell->Generator().DicFile().toStdString(), other.toStdString());
  EXPECT_EQ(shell->AppIniFile().ListFile().toStdString(), list.toStdString());
}

} // namespace

namespace {

// The settings dialog by keyboard: each label's letter reaches its field, the count's recent
// values do not complete what is typed, and the buttons have their letters.
TEST_F(GenRunTest, TheSettingsDialogWorksFromTheKeyboard) {
  shell->Recent().Add(QStringLiteral("GenCount"), QStringLiteral("2000000"));
  TGenDialog dialog(&Window(), *shell);
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  struct TCase {
    Qt::Key key;
    TEditor* field;
  };
  const TCase cases[] = {{Qt::Key_D, &dialog.Dictionary()}, {Qt::Key_L, &dialog.List()}, {Qt::Key_U, &dialog.Count()}};
  for (const TCase& c : cases) {
    QTest::keyClick(&dialog, c.key, Qt::AltModifier);
    EXPECT_TRUE(c.field->isAncestorOf(QApplication::focusWidget())) << char(c.key);
  }
  QWidget* count = QApplication::focusWidget();
  QTest::keyClick(count, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(count, "20");
  EXPECT_EQ(dialog.Count().Text(), "20") << "no value completed from the recent list";
  QStringList buttons;
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) buttons << button->text();
  EXPECT_TRUE(buttons.contains("&OK")) << buttons.join(',').toStdString();
  EXPECT_TRUE(buttons.contains("&Cancel")) << buttons.join(',').toStdString();
}

} // namespace

namespace {

// Word Count is 1 or a text that is no integer: about half the tries fail.
const char* kSometimesFailing = R"({"nodes": [
  {"request": "Word Count", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "1"}, {"kind": "answer", "value": {"call": "Line"}}]}]},
  {"request": "Word", "children": [{"kind": "order", "order": "Random", "children": [
    {"kind": "answer", "value": "ka"}, {"kind": "answer", "value": "ro"}, {"kind": "answer", "value": "mi"}]}]}]})";

QStringList SessionTexts(const TSession& session) {
  const auto lock = session.Lock();
  QStringList texts;
  for (int i = 0; i < session.Results().Count(); ++i) texts << session.Results().Text(i).toString();
  return texts;
}

// On all cores a window's run makes the lines of `generate --jobs N --seed S` (the same for any
// N): the first run takes the seed the program started with, later runs the random source as
// it stands, and each run moves the source on.
TEST_F(GenRunTest, ASeededRunOnAllCoresMakesTheLinesOfGenerate) {
  const QString dic = QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx");
  const int count = 1500;  // several blocks of the workers
  ASSERT_TRUE(shell->Settings().allCores);
  ASSERT_TRUE(shell->AssignMasterDictionary(dic));
  shell->Fields().SetCount(count);
  Window().UpdateActions();
  const auto run = [&] {
    Window().Commands()["GeneratorRun"]->trigger();
    EXPECT_TRUE(WaitForEnd(60000));
    return SessionTexts(shell->Session());
  };
  const QStringList first = run();
  ASSERT_EQ(first.size(), count);
  const quint32 next = RandomState();
  const QStringList second = run();
  EXPECT_NE(first, second) << "the next run goes on from the source";
  EXPECT_NE(RandomState(), next);
  QTemporaryDir programHome;
  for (const char* jobs : {"1", "3"}) {
    SCOPED_TRACE(jobs);
    const QStringList args{"generate", dic, "-n", QString::number(count), "--jobs", jobs};
    const TRun a = RunProgramIn(programHome.path(), args + QStringList{"--seed", "1"});  // the fixture's start seed
    ASSERT_EQ(a.status, 0) << a.err.toStdString();
    EXPECT_EQ(first.join(u'\n') + u'\n', a.out);
    const TRun b = RunProgramIn(programHome.path(), args + QStringList{"--seed", QString::number(next)});
    EXPECT_EQ(second.join(u'\n') + u'\n', b.out);
  }
}

// Off, a run draws its lines in turn from the program's one random stream, as before.
TEST_F(GenRunTest, ARunOnOneStreamDrawsFromTheProgramsSource) {
  shell->Settings().allCores = false;
  ASSERT_TRUE(shell->AssignMasterDictionary(QStringLiteral(GLOSSMITH_SAMPLES "/names.qdx")));
  shell->Fields().SetCount(600);
  Window().UpdateActions();
  RandomSeed(41);
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(60000));
  const QStringList windowLines = SessionTexts(shell->Session());
  ASSERT_EQ(windowLines.size(), 600);
  const quint32 after = RandomState();
  // The same job without the window, from the same state of the source.
  RandomSeed(41);
  TSession session;
  TJobInputs inputs = shell->JobInputs();
  inputs.assignMaster = nullptr;
  TGenThread job(shell->Generator(), session, std::move(inputs), false);
  QEventLoop loop;
  job.OnTerminate = [&](TGenThread&) { loop.quit(); };
  job.Start();
  loop.exec();
  job.wait();
  EXPECT_EQ(SessionTexts(session), windowLines);
  EXPECT_EQ(RandomState(), after) << "the lines drew from the source, nothing else did";
}

// Ctrl+G runs the dictionary in front as it stands in the editor: every worker walks a copy of
// it, not its file, whether it has a file or not.
TEST_F(GenRunTest, AllCoresRunTheEditedDictionaryNotItsFile) {
  const char* stored = R"({"nodes": [{"request": "Line", "children": [{"kind": "order", "order": "Random", "children": [
      {"kind": "answer", "value": "stored1"}, {"kind": "answer", "value": "stored2"}, {"kind": "answer", "value": "edited"}]}]}]})";
  const QString grammar = QDir(home.path()).filePath("edited.json");
  WriteFile(grammar, R"({"origin": ["edited"]})");
  shell->Fields().SetCount(2000);
  for (const QString& file : {Dictionary("edited.qdx", stored), grammar}) {
    SCOPED_TRACE(file.toStdString());
    Window().OpenFiles({file});
    auto* front = static_cast<TDicDocument*>(Window().Documents().Active());
    ASSERT_TRUE(front && front->Kind() == ftDictionary);
    if (file.endsWith(".qdx")) {
      // Only the answer "edited" is left, unsaved.
      TDicNode& block = front->Dictionary().Root().Child(0).Child(0);
      front->DeleteNodes({&block.Child(0), &block.Child(1)});
    }
    ASSERT_TRUE(front->Modified());
    Window().UpdateActions();
    QTest::keyClick(&Window(), Qt::Key_G, Qt::ControlModifier);
    ASSERT_TRUE(WaitForEnd(60000));
    const QStringList texts = SessionTexts(shell->Session());
    ASSERT_EQ(texts.size(), 2000);
    EXPECT_EQ(texts.count("edited"), 2000) << texts.filter("stored").size() << " lines of the file";
  }
}

// With workers, the error window still comes for each failed try (with the report of the try,
// made by a worker), holds the run while it is open, and Terminate ends it.
TEST_F(GenRunTest, TheErrorWindowHoldsAndTerminateEndsARunOnAllCores) {
  ASSERT_TRUE(shell->AssignMasterDictionary(Dictionary("sometimes.qdx", kSometimesFailing)));
  ASSERT_TRUE(shell->Settings().allCores);
  shell->Fields().SetCount(5000);
  shell->SetTryCount(1);
  int shown = 0;
  QString heading;
  int heldBefore = -1, heldAfter = -2;
  TDialogAnswerer answer([&](QDialog& d) {
    auto* error = qobject_cast<TExceptionDialog*>(&d);
    ASSERT_NE(error, nullptr);
    if (++shown < 4) {
      heading = error->Heading().text();
      error->ContinueButton().click();
      return;
    }
    heldBefore = shell->Session().ResultCount();
    QTest::qWait(200);
    heldAfter = shell->Session().ResultCount();
    error->TerminateButton().click();
  });
  Window().Commands()["GeneratorRun"]->trigger();
  ASSERT_TRUE(WaitForEnd(20000));
  EXPECT_EQ(shown, 4);
  EXPECT_EQ(heading, "File \"sometimes.qdx\" raised generation time error.");
  EXPECT_EQ(heldBefore, heldAfter) << "no line comes while the error window is open";
  const TSessionStats s = shell->Session().Stats();
  EXPECT_LT(s.Processed, 5000u) << "terminated";
  EXPECT_EQ(s.Failed(shell->Session().ResultCount()), 3u) << "the line terminated is not counted";
  EXPECT_EQ(Rows(), shell->Session().ResultCount());
}

// The check box of Generator Settings: on by default, kept in the settings file, reachable by
// its letter.
TEST_F(GenRunTest, UseAllCoresIsASettingOnByDefault) {
  {
    TGenDialog dialog(&Window(), *shell);
    EXPECT_TRUE(dialog.AllCores().isChecked());
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
    QTest::qWait(250);  // a button's letter clicks it as an animated click
    EXPECT_FALSE(dialog.AllCores().isChecked()) << "Alt+P " << dialog.AllCores().text().toStdString();
    EXPECT_TRUE(shell->Settings().allCores) << "not before OK";
    ASSERT_TRUE(dialog.Apply());
    EXPECT_FALSE(shell->Settings().allCores);
  }
  Restart();
  EXPECT_FALSE(shell->Settings().allCores) << "kept between starts";
  EXPECT_TRUE(ReadFile(shell->Folders().settingsFile).contains("AllCores=0"));
  TGenDialog dialog(&Window(), *shell);
  EXPECT_FALSE(dialog.AllCores().isChecked());
  dialog.AllCores().setChecked(true);
  ASSERT_TRUE(dialog.Apply());
  EXPECT_TRUE(shell->Settings().allCores);
}

} // namespace
