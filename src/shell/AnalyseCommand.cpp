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
#include "shell/Shell.h"

#include <QFileInfo>

namespace gs {
namespace {

struct TOptions : TRunOptions {
  quint32 samples = 10000;
  bool json = false;
};

// Reads the options; returns an error text for a usage fault.
QString ReadOptions(const TParsedArgs& args, TOptions& o) {
  for (const auto& [name, value] : args.options) {
    qint64 n = 0;
    QString fault;
    if (ReadRunOption(name, value, o, fault)) {
      if (!fault.isEmpty()) return fault;
    } else if (name == u"--samples") {
      if (!OptionNumber(value, 1, INT32_MAX, n)) return QStringLiteral("--samples takes a whole number from 1");
      o.samples = quint32(n);
    } else if (name == u"--format") {
      if (value != u"text" && value != u"json") return QStringLiteral("--format is text or json");
      o.json = value == u"json";
    } else {
      return QStringLiteral("unknown option ") + name + QStringLiteral(" for analyse");
    }
  }
  return {};
}

QString Plain(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

TAnalysisOptions AnalysisInputs(TShell& shell, const TDicFile& dic, const TOptions& o) {
  TAnalysisOptions a = JobAnalysisOptions(shell, dic, o.params, o.list);
  a.samples = o.samples;
  if (o.seed) a.seed = *o.seed;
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
  for (const auto& entry : stored.Entries()) a.parameters.SetValue(entry.name, entry.value);
  QString listFile = job.listFile;
  QStringList lines = job.list;
  bool listLoaded = job.listLoaded;
  if (!list.isEmpty()) {
    lines = TextFileList().Get(list)->Lines();
    listLoaded = true;
    listFile = list;
  }
  if (stored.IndexOfName(u"ListFile") < 0) a.parameters.SetValue(QStringLiteral("ListFile"), listFile);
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
  shell.DicIniFile().SetDictionary(file);
  TAnalysis analysis;
  QString failing = file;
  try {
    const std::shared_ptr<TDicFile> dic = DicFileList().Get(file);
    failing = o.list.isEmpty() ? file : o.list;
    const TAnalysisOptions inputs = AnalysisInputs(shell, *dic, o);
    failing = file;
    analysis = AnalyseDictionary(file, inputs);
  } catch (const std::exception& e) {
    err << Plain(FileErrorText(e, failing, TFileErrorContext::Opening)) << "\n";
    return exitFileError;
  }
  out << (o.json ? AnalysisJson(analysis) : AnalysisText(analysis));
  return exitOk;
}

} // namespace gs
