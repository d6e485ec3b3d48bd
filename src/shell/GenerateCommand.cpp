// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GenerateCommand.h"

#include "engine/EngineErrors.h"
#include "engine/ErrorReport.h"
#include "engine/Generator.h"
#include "engine/Random.h"
#include "platform/JsonWriter.h"
#include "platform/Text.h"
#include "engine/GenThread.h"
#include "engine/LineTrace.h"
#include "engine/TextFileList.h"
#include "platform/Paths.h"
#include "formats/FileMessages.h"
#include "shell/Folders.h"
#include "shell/Shell.h"
#include "formats/LangFrm.h"
#include "shell/SessionDump.h"
#include "shell/ResultPrinter.h"
#include "shell/RunOptions.h"
#include "shell/Summary.h"

#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <QFileInfo>

namespace gs {
namespace {

// How often the results of a running job are printed, in milliseconds.
constexpr int kPrintInterval = 20;
// How often they are written to the session's file: often enough that little is left at the end.
constexpr int kSessionInterval = 5;
// More workers than this only hold more lines in memory.
constexpr int kMaxJobs = 256;

struct TOptions : TRunOptions {
  int count = 25;
  int tries = 5;
  int lineLimit = kDefaultLineLimit;
  bool parse = false;
  QString session;
  bool append = false;
  bool unique = false;
  bool summary = false;
  bool trace = false;
  std::optional<int> jobs;  // --jobs: the per-line scheme with this many workers (0: one a core)

  TOutputFormat Format() const {
    return format == u"tsv" ? TOutputFormat::Tsv : format == u"json" ? TOutputFormat::Json : TOutputFormat::Text;
  }
};

// Reads the options over the defaults; returns an error text for a usage fault.
QString ReadOptions(const TParsedArgs& args, TOptions& o) {
  const QString fault = ReadRunOptions(args, u"generate", {u"text", u"tsv", u"json"}, o,
                                       [&o](const QString& name, const QString& value, QString& fault) {
    qint64 n = 0;
    if (name == u"-n" || name == u"--count") {
      if (ReadOptionNumber(QStringLiteral("--count"), value, 1, INT32_MAX, n, fault)) o.count = int(n);
    } else if (name == u"--line-limit") {
      if (ReadOptionNumber(name, value, 1, INT32_MAX, n, fault)) o.lineLimit = int(n);
    } else if (name == u"--tries") {
      if (ReadOptionNumber(name, value, 1, INT32_MAX, n, fault)) o.tries = int(n);
    } else if (name == u"--session") {
      o.session = QFileInfo(value).absoluteFilePath();
    } else if (name == u"--parse") {
      o.parse = true;
    } else if (name == u"--append") {
      o.append = true;
    } else if (name == u"--unique") {
      o.unique = true;
    } else if (name == u"--summary") {
      o.summary = true;
    } else if (name == u"--trace") {
      o.trace = true;
    } else if (name == u"--jobs") {
      if (ReadOptionNumber(name, value, 0, kMaxJobs, n, fault)) o.jobs = int(n);
    } else {
      return false;
    }
    return true;
  });
  if (!fault.isEmpty()) return fault;
  if (o.trace && o.Format() == TOutputFormat::Text) return QStringLiteral("--trace needs --format tsv or json");
  return {};
}

void PrintReport(const TErrorReport& report, QTextStream& err) {
  err << PlainLines(report.heading) << "\n" << PlainLines(report.message) << "\n";
  for (const auto& row : report.path) {
    QString line = row[0];
    for (int c = 1; c < 3; ++c)
      if (!row[c].isEmpty()) line += u' ' + row[c];
    err << "  " << PlainLines(line) << "\n";
  }
}

void PrintSummary(const TSession& session, quint32 tries, QTextStream& err) {
  for (const TSummaryGroup& group : BuildSummary(session, tries)) {
    err << group.own.caption << "\n";
    for (const TSummaryRow& row : group.rows) {
      if (row.value.isEmpty()) continue;  // a figure the command line does not know
      err << "  " << row.caption << ": " << row.value;
      if (!row.total.isEmpty()) err << " (remaining " << row.remaining << " of " << row.total << ")";
      err << "\n";
    }
  }
}

struct TJobOutcome {
  quint32 duplicateLines = 0;
  bool stoppedForDuplicates = false;
  bool fatal = false;  // ended by a failure that no further try can escape
};

// Runs the job to its end on a thread of its own while this thread answers its calls and
// prints the results.
TJobOutcome RunJob(TShell& shell, TJobInputs inputs, bool append, TResultPrinter& printer, QTextStream& err) {
  TGenThread thread(shell.Generator(), shell.Session(), std::move(inputs), append);
  QEventLoop loop;
  QTimer printing;
  QObject::connect(&printing, &QTimer::timeout, [&] { printer.PrintNew(shell.Session()); });
  printing.start(kPrintInterval);
  QTimer storing;
  if (TSessionStream* stream = shell.StreamSession()) {
    QObject::connect(&storing, &QTimer::timeout, [stream] { stream->Feed(); });
    storing.start(kSessionInterval);
  }
  bool fatal = false;
  bool outOfMemory = false;
  thread.OnError = [&err, &fatal, &outOfMemory](TGenThread& job, const std::exception& e) {
    // No further try can have the memory this one lacked.
    if (dynamic_cast<const std::bad_alloc*>(&e)) {
      outOfMemory = fatal = true;
      job.Terminate();
      return;
    }
    if (const TErrorReport* report = job.FailedReport()) PrintReport(*report, err);
    else if (const TGenerator* active = job.FailedGenerator()) PrintReport(BuildErrorReport(*active, e), err);
    // A recursion comes back at every try: the report offers only Terminate. Anything else is
    // answered as "Continue": the job goes on with the next try.
    if (dynamic_cast<const ERecursionError*>(&e)) {
      fatal = true;
      job.Terminate();
    }
  };
  thread.OnTerminate = [&loop](TGenThread&) { loop.quit(); };
  thread.Start();
  loop.exec();
  thread.wait();
  if (outOfMemory || thread.OutOfMemory()) {
    err << "glossmith: out of memory: the run stopped after " << shell.Session().ResultCount() << " lines\n";
    fatal = true;
  }
  return {thread.DuplicateLines(), thread.StoppedForDuplicates(), fatal};
}

} // namespace

int RunGenerate(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  // The options are checked, and the seed taken, before the shell starts: the random source is
  // seeded before the program's generator exists, and a usage fault touches no file.
  TOptions o;
  if (const QString fault = ReadOptions(args, o); !fault.isEmpty()) {
    err << "glossmith: " << fault << "\n";
    return exitUsage;
  }
  if (!o.session.isEmpty() && OutputIsInput(o.session, {QFileInfo(args.positional[1]).absoluteFilePath(), o.list}, err)) return exitUsage;
  // A run that does not append replaces the session: the old one is not read. One that appends
  // holds the session from reading to writing, so that two at once lose no line.
  TShell shell({args.home, StartedProgramDir(), StartedProgramName(),
                true, o.seed, o.append, o.append});
  // Read again over the settings' defaults.
  o = TOptions();
  o.count = shell.Fields().Count();
  o.timeout = quint32(std::max(0, shell.Settings().timeOut));  // unless the options say otherwise
  o.tries = std::max(1, shell.Settings().tryCount);
  o.lineLimit = shell.Settings().lineLimit;
  ReadOptions(args, o);
  const QString file = QFileInfo(args.positional[1]).absoluteFilePath();
  TGenerator& generator = shell.Generator();
  generator.SetTimeout(*o.timeout);
  generator.SetLineLimit(o.lineLimit);
  TJobInputs inputs = shell.JobInputs(o.params, o.unique);
  try {
    generator.SetFileName(file);
    if (!o.list.isEmpty()) {
      inputs.list = TextFileList().Get(o.list)->Lines();
      inputs.listLoaded = true;
      inputs.listFile = o.list;
    }
  } catch (const std::exception& e) {
    return ReportFileFault(e, o.list.isEmpty() || generator.DicFile() != file ? file : o.list, err);
  }
  shell.DicIniFile().SetDictionary(file);
  inputs.count = quint32(o.count);
  if (o.jobs) {
    // The run's seed (the clock's when none was given) seeds each line's stream.
    inputs.lineSeed = o.seed ? *o.seed : RandomState();
    // A traced run watches the lines as they are made: the job makes them itself.
    inputs.workers = o.trace ? 0 : *o.jobs > 0 ? *o.jobs : std::max(1, QThread::idealThreadCount());
  }
  inputs.tryCount = [tries = quint32(o.tries)] { return tries; };
  inputs.assignMaster = [&generator] {
    generator.Reload();  // picks up a changed file; a failure ends the job
    return generator.Dictionary() != nullptr;
  };

  // From here on the run replaces the session, which shutdown then writes; a run that failed
  // before leaves the file as it was.
  if (!o.append) shell.ReplaceSession();
  const int before = o.append ? shell.Session().ResultCount() : 0;
  const quint32 processedBefore = o.append ? shell.Session().Stats().Processed : 0;
  TLineTrace trace;
  if (o.trace) generator.SetObserver(&trace);
  TResultPrinter printer(o.Format(), before, out, o.trace ? &trace : nullptr);
  const TJobOutcome outcome = RunJob(shell, std::move(inputs), o.append, printer, err);
  generator.SetObserver(nullptr);

  const TSession& session = shell.Session();
  printer.Finish(session);
  const auto lock = session.Lock();
  const TResultStore& results = session.Results();
  if (o.parse) {
    TJsonWriter parse;
    WriteParseJson(parse, session.SessionParse());
    err << parse.Text() << "\n";
  }
  if (o.summary) PrintSummary(session, quint32(o.tries), err);
  QString reason;
  if (!o.session.isEmpty() && !session.SaveToFile(o.session, &reason)) {
    err << PlainLines(WriteFailureText(o.session, reason)) << "\n";
    return exitFileError;
  }
  const int produced = results.Count() - before;
  const quint32 finished = session.Stats().Processed - processedBefore;
  const quint32 failed = finished - quint32(produced);
  const quint32 lostToDuplicates = std::min(failed, outcome.duplicateLines);
  // Fewer lines than asked for is a run that could not make them all, duplicates or not.
  const bool tooFewDistinct = o.unique && produced < o.count && (lostToDuplicates > 0 || outcome.stoppedForDuplicates);
  if (tooFewDistinct) err << "only " << produced << " distinct lines could be generated\n";
  const int status = outcome.fatal || failed > lostToDuplicates || tooFewDistinct ? exitPartial : exitOk;
  // The stored session is part of the run's result: a run whose lines could not be kept says so.
  shell.Shutdown();
  if (const std::optional<QString>& reason = shell.SessionFailure()) {
    err << PlainLines(WriteFailureText(shell.SessionFile(), *reason)) << "\n";
    return exitFileError;
  }
  return status;
}

} // namespace gs
