// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ImportCommand.h"

#include "formats/FileMessages.h"
#include "model/DicTextForm.h"
#include "model/TraceryImport.h"
#include "platform/Paths.h"
#include "formats/Stream.h"
#include "platform/SaveFiles.h"

#include <QFile>
#include <QFileInfo>

namespace gs {
namespace {

// One omission a line: the symbol, the rule and the reason.
void ListOmissions(const std::vector<TTraceryOmission>& omissions, bool partial, QTextStream& err) {
  for (const TTraceryOmission& o : omissions) {
    // With --partial an omission is reported as something skipped. Without it, the same omission
    // stops the import.
    err << (partial ? "omitted: " : "cannot import: ") << "symbol \"" << o.symbol << "\"";
    // A long rule (a hostile one may be megabytes) is named by its start.
    if (!o.rule.isEmpty())
      err << ", rule \"" << (o.rule.size() > 80 ? o.rule.left(60) + QStringLiteral("\u2026\" (%1 characters)").arg(o.rule.size()) : o.rule + u'"');
    err << ": " << o.reason << "\n";
  }
}

} // namespace

int RunImport(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  TTraceryImportOptions options;
  QString target;
  bool partial = false;
  // Any option other than these three is a usage fault, reported before any file is looked at.
  for (const auto& [name, value] : args.options) {
    if (name == u"-o" || name == u"--output") target = value;
    else if (name == u"--start") options.start = value;
    else if (name == u"--partial") partial = true;
    else {
      err << "glossmith: unknown option " << name << " for import\n";
      return exitUsage;
    }
  }
  const QString grammarFile = QFileInfo(args.positional[1]).absoluteFilePath();
  // The default target is the grammar's name with its extension changed to .qdx, e.g. "words.json"
  // becomes "words.qdx".
  if (target.isEmpty()) target = ChangeFileExt(grammarFile, QStringLiteral(".qdx"));
  target = QFileInfo(target).absoluteFilePath();
  QFile file(grammarFile);
  // The grammar must exist and must not also be the target before it is opened. Each fault is
  // reported against the grammar file.
  if (!QFileInfo(grammarFile).isFile()) return ReportFileFault(EWrongFileName(grammarFile), grammarFile, err);
  if (OutputIsInput(target, {grammarFile}, err)) return exitUsage;
  if (!file.open(QIODevice::ReadOnly)) return ReportFileFault(EFileAccess(grammarFile, false), grammarFile, err);
  // completeBaseName drops only the last extension, so "a.b.json" gives the title "a.b".
  options.title = QFileInfo(grammarFile).completeBaseName();
  std::vector<TTraceryOmission> omissions;
  bool refused = false;
  try {
    const TJsonValue grammar = ReadGrammar(file.readAll());
    file.close();
    QString reason;
    // Written as it is made, so the dictionary is never whole in memory; kept only when whole
    // or partial is asked for.
    const bool saved = SaveWhole(target, [&](QSaveFile& save) {
      TStreamWriter stream(&save);
      omissions = WriteTracery(grammar, options, stream);
      stream.Flush();
      // The refusal is recorded inside the writer, so the omissions are listed after the save ends
      // whether or not the file was kept.
      refused = !omissions.empty() && !partial;
      return !refused;
    }, &reason);
    ListOmissions(omissions, partial, err);
    // A refusal is answered as a partial run and takes precedence over a failed write.
    if (refused) return exitPartial;
    if (!saved) {
      err << PlainLines(WriteFailureText(target, reason)) << "\n";
      return exitFileError;
    }
  } catch (const std::bad_alloc&) {
    err << ExtractFileName(grammarFile) << ": not enough memory to import it\n";
    return exitFileError;
  } catch (const std::exception& e) {
    // Only faults that ReportJsonFault recognizes become a file error. Any other exception goes on
    // to the caller.
    if (ReportJsonFault(e, grammarFile, err)) return exitFileError;
    throw;
  }
  Q_UNUSED(out);
  return exitOk;
}

} // namespace gs
