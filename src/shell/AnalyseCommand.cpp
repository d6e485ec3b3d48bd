// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/AnalyseCommand.h"

#include "engine/Analysis.h"
#include "engine/DicFileList.h"
#include "engine/GenThread.h"
#include "engine/TextFileList.h"
#include "formats/FileMessages.h"
#include "shell/AnalysisReport.h"
#include "shell/DicIniFile.h"
#include "shell/Settings.h"
#include "shell/Folders.h"
#include "shell/RunOptions.h"
#include "shell/Shell.h"

#include <QFileInfo>

namespace gs {
namespace {

// Adds --samples to the shared run options: the number of lines an inexact analysis draws. It
// stays 10000 unless the option is given.
struct TOptions : TRunOptions {
  quint32 samples = 10000;
};

// Reads the options; returns an error text for a usage fault.
QString ReadOptions(const TParsedArgs& args, TOptions& o) {
  // Extra options go through the callback. It returns false for any name but --samples. For
  // --samples it returns true whether or not the number was valid, leaving the error in fault.
  return ReadRunOptions(args, u"analyse", {u"text", u"json"}, o, [&o](const QString& name, const QString& value, QString& fault) {
    qint64 n = 0;
    if (name != u"--samples") return false;
    // The range 1 to INT32_MAX makes the conversion to quint32 lossless. When the number is
    // refused, samples keeps its default.
    if (ReadOptionNumber(name, value, 1, INT32_MAX, n, fault)) o.samples = quint32(n);
    return true;
  });
}

// Starts from the job's parameters for the dictionary, then lays the command line's sample count,
// seed and timeout over them.
TAnalysisOptions AnalysisInputs(TShell& shell, const TDicFile& dic, const TOptions& o) {
  TAnalysisOptions a = JobAnalysisOptions(shell, dic, o.params, o.list);
  a.samples = o.samples;
  if (o.seed) a.seed = *o.seed;
  // Without --timeout the stored setting is used. A negative setting is clamped before the
  // unsigned conversion, so -5 gives 0.
  a.timeout = o.timeout.value_or(quint32(std::max(0, shell.Settings().timeOut)));
  return a;
}

} // namespace

TAnalysisOptions JobAnalysisOptions(TShell& shell, const TDicFile& dic, const TNameValues& overrides, const QString& list) {
  TAnalysisOptions a;
  dic.Info().Variables().FillDefaults(a.parameters);
  const TJobInputs job = shell.JobInputs(overrides);
  TNameValues stored;
  job.storedValues(stored);
  // Stored values are set after the defaults, so they replace them. Variables absent from the
  // stored set keep their default.
  for (const auto& entry : stored.Entries()) a.parameters.SetValue(entry.name, entry.value);
  QString listFile = job.listFile;
  QStringList lines = job.list;
  bool listLoaded = job.listLoaded;
  // A given list replaces the program's loaded list and counts as loaded. Reading it may throw,
  // and RunAnalyse then blames that list's name.
  if (!list.isEmpty()) {
    lines = TextFileList().Get(list)->Lines();
    listLoaded = true;
    listFile = list;
  }
  // ListFile is set only when the stored values lack it, so a stored ListFile wins over both the
  // program's list and the given one.
  if (stored.IndexOfName(u"ListFile") < 0) a.parameters.SetValue(QStringLiteral("ListFile"), listFile);
  // A dictionary with a variable named String runs in list mode. The lines become the inputs only
  // when String's value is empty and a list was loaded; otherwise inputs keep their default.
  const bool listMode = dic.Info().Variables().IndexOf(u"String") >= 0;
  if (listMode && a.parameters.Value(u"String").isEmpty() && listLoaded) a.inputs = lines;
  return a;
}

int RunAnalyse(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  TOptions o;
  if (const QString fault = ReadOptions(args, o); !fault.isEmpty()) {
    err << "glossmith: " << fault << "\n";
    return exitUsage;
  }
  TShell shell({args.home, StartedProgramDir(), StartedProgramName(), true, {},
                false});  // the session stays as it is
  const QString file = QFileInfo(args.positional[1]).absoluteFilePath();
  // Points the shell's dictionary settings at this file before the inputs are gathered below.
  shell.DicIniFile().SetDictionary(file);
  TAnalysis analysis;
  // Names the file a thrown exception is blamed on. It is the dictionary while loading, the --list
  // file (when given) while the inputs are built, and the dictionary again during the analysis.
  QString failing = file;
  try {
    const std::shared_ptr<TDicFile> dic = DicFileList().Get(file);
    failing = o.list.isEmpty() ? file : o.list;
    const TAnalysisOptions inputs = AnalysisInputs(shell, *dic, o);
    failing = file;
    analysis = AnalyseDictionary(file, inputs);
  } catch (const std::exception& e) {
    return ReportFileFault(e, failing, err);
  }
  out << (o.format == u"json" ? AnalysisJson(analysis) : AnalysisText(analysis));
  return exitOk;
}

} // namespace gs
