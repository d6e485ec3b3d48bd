// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PackageCommands.h"

#include "documents/InsFiles.h"
#include "formats/Exceptions.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "formats/FileMessages.h"
#include "shell/Folders.h"
#include "shell/Shell.h"

#include <QFileInfo>
#include <unistd.h>

namespace gs {
namespace {

TStartOptions StartOptions(const TParsedArgs& args) {
  // Packing and installing leave the session as it is.
  return {args.home, StartedProgramDir(), StartedProgramName(), true,
          std::nullopt, false};
}

// A path as the user knows it: beneath the packages folder, relative to it.
QString Shown(const TShell& shell, const QString& path) {
  // Cuts the packages folder's text off the front, e.g. folder "/d/pk/" and path "/d/pk/a/b.qdx"
  // give "a/b.qdx"; the comparison is a plain, case-sensitive prefix test.
  const QString folder = shell.Folders().packagesDir;
  return path.startsWith(folder) ? path.mid(folder.size()) : path;
}

// A refusal code outside the three known ones yields an empty reason.
QString RefusalText(int why) {
  switch (TInsFile::TRefusal(why)) {
  case TInsFile::rfOutside: return QStringLiteral("it leads outside the package folder");
  case TInsFile::rfBadName: return QStringLiteral("it is no file name");
  case TInsFile::rfLink: return QStringLiteral("a link lies on its way or in its place");
  }
  return {};
}

// The window's overwrite question, on the terminal: yes, yes to all, or no (also at the end of
// the input).
TPackage::TOverwriteAsk TerminalQuestion(QTextStream& err) {
  // err is captured by reference, so the stream must outlive the package's OnOverwrite; RunInstall
  // keeps both in one scope.
  return [&err](const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime modified) {
    const QFileInfo existing(path);
    const auto facts = [](qint64 bytes, const QDateTime& changed) {
      return FormatLang(LangString(TLangSection::Captions, 2901), {QString::number(bytes), changed.toString(Qt::ISODate)})
          .replace(u'|', QStringLiteral(", "));
    };
    // Both texts come from the language file: '|' separates lines in the question and becomes ", "
    // between the size and the date.
    err << PlainLines(FormatLang(LangString(TLangSection::Strings, 700), {ExtractFileName(path)})).replace(u'|', u'\n') << "\n"
        << "  existing: " << facts(existing.size(), existing.lastModified()) << "\n"
        << "  packed:   " << facts(size, DateTimeToQt(modified)) << "\n"
        << "[y]es, yes to [a]ll, [n]o? ";
    // Flushed so the prompt is on the terminal before the read blocks.
    err.flush();
    QTextStream in(stdin);
    // Only the first letter counts, in any case: "Yes" writes this file, "all" writes it and every
    // later one, and anything else, including an empty line or end of input, writes nothing.
    const QString answer = in.readLine().trimmed().toLower();
    writeThis = answer.startsWith(u'y') || answer.startsWith(u'a');
    yesToAll = answer.startsWith(u'a');
  };
}

// What an installation left out or set aside, one line each; false when it left an entry out.
bool PrintInstallReport(TShell& shell, const QString& file, QTextStream& err) {
  // The report of the most recent installation only; each InstallFile clears it first.
  const TPackage::TReport& report = shell.Packages().LastReport();
  for (const auto& [name, why] : report.refused)
    err << "glossmith: " << ExtractFileName(file) << ": entry \"" << name << "\" left out: " << RefusalText(why) << "\n";
  for (const auto& [path, kept] : report.kept)
    err << "glossmith: " << Shown(shell, path) << " was replaced; the file that was there is kept as " << Shown(shell, kept) << "\n";
  // Replaced files that were kept aside are only reported; only a refused entry makes the result
  // partial.
  return report.refused.empty();
}

} // namespace

int RunPack(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  const QString main = QFileInfo(args.positional[1]).absoluteFilePath();
  const QString installer = QFileInfo(args.positional[2]).absoluteFilePath();
  // A missing main file is reported as not found before any shell is set up or anything is
  // written.
  if (!QFileInfo(main).isFile()) return ReportFileFault(EWrongFileName(main), main, err);
  // Refuses an installer path that would overwrite the main file being packed.
  if (OutputIsInput(installer, {main}, err)) return exitUsage;
  TShell shell(StartOptions(args));
  try {
    const QStringList leftOut = Pack(main, installer);
    for (const QString& file : leftOut)
      err << "glossmith: " << file << " left out: it lies outside the folder of " << ExtractFileName(main)
          << ", and an installation would refuse it\n";
    // The written installer is opened again only to count its files for the report.
    TInsFile packed(installer);
    out << "packed " << packed.FileCount() << " files into " << installer << "\n";
    return exitOk;
  } catch (const std::exception& e) {
    return ReportFileFault(e, installer, err);
  }
}

int RunInstall(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  bool overwrite = false;
  // Any option but --overwrite is a usage fault; giving --overwrite twice changes nothing.
  for (const auto& [name, value] : args.options) {
    if (name != u"--overwrite") {
      err << "glossmith: unknown option " << name << " for install\n";
      return exitUsage;
    }
    overwrite = true;
  }
  TShell shell(StartOptions(args));
  // Files of the user's are replaced only with consent: given on the line, or asked for at a
  // terminal. Without either, an installation that would replace one is refused.
  if (overwrite)
    shell.Packages().OnOverwrite = [](const QString&, bool& writeThis, bool& yesToAll, quint32, TDateTime) { writeThis = yesToAll = true; };
  else if (isatty(STDIN_FILENO) && isatty(STDERR_FILENO))
    shell.Packages().OnOverwrite = TerminalQuestion(err);
  // Every file is tried even after one fails. A later failure overwrites the status, and
  // exitPartial replaces only exitOk, so a failed file followed by a partial one still exits with
  // exitFileError.
  int status = exitOk;
  for (qsizetype i = 1; i < args.positional.size(); ++i) {
    const QString file = QFileInfo(args.positional[i]).absoluteFilePath();
    // The GUID is read first, so a file that cannot even be opened is reported and skipped; the
    // GUID later finds the package record for the title.
    TGuid guid{};
    try {
      const TInsFile installer(file);
      guid = installer.Info().Guid();
    } catch (const std::exception& e) {
      status = ReportFileFault(e, file, err);
      continue;
    }
    QString unrecorded;
    const TPackages::TInstallResult result = shell.InstallPackage(file, true, &unrecorded);
    if (!unrecorded.isEmpty()) {
      // Without its record a package could never be uninstalled: a new one was taken back out.
      err << "glossmith: " << ExtractFileName(file) << " could not be recorded in \"" << unrecorded << "\"\n";
      status = exitFileError;
      continue;
    }
    // Refused comes when no overwrite handler was set: neither --overwrite was given nor could a
    // terminal be asked.
    if (result == TPackages::TInstallResult::Refused) {
      err << "glossmith: " << ExtractFileName(file) << " was not installed: it would replace these files, which no package put there:\n";
      for (const QString& path : shell.Packages().LastConflicts()) err << "  " << Shown(shell, path) << "\n";
      err << "(--overwrite replaces them, keeping each beside as NAME~)\n";
      status = exitFileError;
      continue;
    }
    // Any other result that is not Installed, such as Failed or Cancelled, ends up here with the
    // package store's last error text.
    if (result != TPackages::TInstallResult::Installed) {
      err << "glossmith: " << ExtractFileName(file) << " could not be installed into " << shell.Folders().packagesDir;
      const QString reason = PlainLines(shell.Packages().LastError());
      err << (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) << "\n";
      status = exitFileError;
      continue;
    }
    if (!PrintInstallReport(shell, file, err) && status == exitOk) status = exitPartial;
    // The title comes from the package record when it can be found by GUID, and from the
    // installer's file name otherwise.
    const TPackage* package = shell.Packages().FindByGuid(guid);
    out << "installed \"" << (package ? package->Title.DisplayText() : ExtractFileName(file)) << "\" from "
        << ExtractFileName(file) << " into " << shell.Folders().packagesDir << "\n";
  }
  return status;
}

} // namespace gs
