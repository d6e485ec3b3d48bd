// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

#include "platform/Memory.h"

#include "documents/DocTextBuild.h"
#include "documents/DocTextDump.h"
#include "formats/Info.h"
#include "formats/InfoJson.h"
#include "model/DicTextForm.h"
#include "platform/JsonWriter.h"
#include "platform/Paths.h"
#include "platform/TextDecode.h"
#include "formats/FileMessages.h"
#include "shell/AnalyseCommand.h"
#include "shell/GenerateCommand.h"
#include "shell/ImportCommand.h"
#include "shell/LearnCommand.h"
#include "engine/Session.h"
#include "shell/SessionDump.h"
#include "shell/PackageCommands.h"
#include "shell/RunOptions.h"
#include "shell/Usage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace gs {
namespace {

// Options that take a value.
const char16_t* const kValueOptions[] = {u"--home", u"-o",       u"--output", u"-n",      u"--count",  u"--seed",
                                         u"-p",     u"--param", u"--timeout", u"--tries", u"--format",
                                         u"--list", u"--session", u"--line-limit", u"--samples", u"--start",
                                         u"--order", u"--title", u"--copies", u"--jobs"};

// Compares the name exactly against each entry, so a long name must already be lower-cased, as
// ParseArgs does before it asks; short names such as "-o" keep their case.
bool TakesValue(QStringView name) {
  for (const char16_t* o : kValueOptions)
    if (name == QStringView(o)) return true;
  return false;
}

// The switches of the program's own command-line jobs.
const char16_t* const kProgramSwitches[] = {u"--install", u"--uninstall", u"--register", u"--select", u"--pack", u"--silent"};

// An exact comparison with each switch, so callers pass the "--" form in lower case.
bool IsProgramSwitch(QStringView name) {
  for (const char16_t* s : kProgramSwitches)
    if (name == QStringView(s)) return true;
  return false;
}

// "/Name" or "/Name=value" for a program switch or an option of every start.
bool IsSlashSwitch(const QString& arg) {
  // Drops the slash, cuts at the first '=' and lower-cases the rest: "/Select=x" becomes
  // "--select".
  const QString name = QStringLiteral("--") + arg.mid(1).section(u'=', 0, 0).toLower();
  // Only the program switches and the three options of every start count, so "/seed" or "/o" is
  // never a switch and ParseArgs keeps it as a path.
  return IsProgramSwitch(name) || name == u"--home" || name == u"--help" || name == u"--version";
}

// Sessions and installers, by their extension. A session is read as the program reads it:
// what comes before damage.
int DumpPackedFile(const QString& fileName, TFileType type, QTextStream& out, QTextStream& err) {
  // A missing name or a folder is reported as a wrong file name before anything is read.
  if (!QFileInfo(fileName).isFile()) return ReportFileFault(EWrongFileName(fileName), fileName, err);
  if (type == ftSession) {
    DumpSessionFile(fileName, out);  // a line at a time: a session of any size
    return exitOk;
  }
  // Opening the installer may throw; the fault is reported as one of opening that file.
  try {
    TInsFile installer(fileName);
    out << DumpInstaller(installer);
  } catch (const std::exception& e) {
    return ReportFileFault(e, fileName, err);
  }
  return exitOk;
}

// Subcommands and how many file names each takes.
struct TCommand {
  // The word that follows the program name, compared with the first positional argument.
  const char16_t* name;
  // How many positional arguments must follow the command word; a negative count means one or
  // more.
  int files;
};
// -1: one file or more.
const TCommand kCommands[] = {{u"info", 1},     {u"dump", 1},    {u"build", 1},   {u"generate", 1},
                              {u"analyse", 1},  {u"import", 1},  {u"learn", 1},   {u"pack", 2},
                              {u"install", -1}};

} // namespace

// True for any occurrence of the name, with or without a value.
bool TParsedArgs::Has(QStringView name) const {
  for (const auto& o : options)
    if (o.first == name) return true;
  return false;
}

// Scans every option and overwrites on each match; the fallback is returned untouched when the
// name never occurs, and "--name=" yields an empty value rather than the fallback.
QString TParsedArgs::Value(QStringView name, const QString& fallback) const {
  QString value = fallback;
  for (const auto& o : options)
    if (o.first == name) value = o.second;
  return value;
}

// value is written even when false is returned: 0 for text that is no number, the parsed number
// when it lies outside the inclusive range ("10" with 1..5 leaves 10 and returns false).
bool OptionNumber(const QString& text, qint64 low, qint64 high, qint64& value) {
  bool ok = false;
  value = text.toLongLong(&ok);
  return ok && value >= low && value <= high;
}

// Only CRLF pairs are turned into LF; a lone CR stays.
QString PlainLines(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

int ReportFileFault(const std::exception& e, const QString& fileName, QTextStream& err) {
  // Errors here are always worded as faults of opening the file, whatever step failed.
  err << PlainLines(FileErrorText(e, fileName, TFileErrorContext::Opening)) << "\n";
  return exitFileError;
}

bool OutputIsInput(const QString& output, const QStringList& inputs, QTextStream& err) {
  for (const QString& input : inputs) {
    // The first input that is the same file stops the scan; the caller must then write nothing.
    if (!SameFile(output, input)) continue;
    err << "glossmith: " << output << " is also the input " << input << ": nothing was written\n";
    return true;
  }
  return false;
}

bool ReportJsonFault(const std::exception& e, const QString& jsonName, QTextStream& err) {
  // A syntax fault is tried before a text form fault; any other exception returns false so the
  // caller can report it another way.
  if (const auto* syntax = dynamic_cast<const EJsonSyntax*>(&e)) {
    err << ExtractFileName(jsonName) << ":" << syntax->Line() << ":" << syntax->Column() << ": " << syntax->Message() << "\n";
    return true;
  }
  if (const auto* form = dynamic_cast<const ETextForm*>(&e)) {
    err << ExtractFileName(jsonName) << ": " << form->Text() << "\n";
    return true;
  }
  return false;
}

QString ProgramVersionText() {
  // The version macro is a string literal joined to the name at compile time.
  return QStringLiteral("Glossmith " GLOSSMITH_VERSION);
}

TParsedArgs ParseArgs(const QStringList& args) {
  TParsedArgs parsed;
  bool optionsEnded = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString& a = args[i];
    // A lone "-" or "/" is an ordinary argument because an option needs at least two characters.
    const bool looksLikeOption = a.size() > 1 && (a.startsWith(u'-') || a.startsWith(u'/'));
    // A leading "/" is a switch only when it names one and no existing path: "/missing.qdx"
    // is a file that is not there.
    const bool path = a.startsWith(u'/') && (QFileInfo::exists(a) || !IsSlashSwitch(a));
    // After "--" every argument is positional, a later "--" included; "--" itself reaches the next
    // test because it is neither a path nor too short.
    if (optionsEnded || !looksLikeOption || path) {
      parsed.positional.append(a);
      continue;
    }
    if (a == u"--") {
      optionsEnded = true;
      continue;
    }
    QString name = a, value;
    bool hasValue = false;
    // eq > 0 keeps "=x" from splitting; "--name=" gives an empty value that still counts as given.
    if (const qsizetype eq = a.indexOf(u'='); eq > 0) {
      name = a.left(eq);
      value = a.mid(eq + 1);
      hasValue = true;
    }
    // A slash switch becomes its "--" form here, so "/Home=dir" is handled as "--home=dir".
    if (name.startsWith(u'/')) name = QStringLiteral("--") + name.mid(1);
    // Only long names are lower-cased; "-O" stays distinct from "-o".
    if (name.startsWith(u"--")) name = name.toLower();
    // The next argument is taken as the value whatever it looks like: "--seed --help" makes
    // "--help" the seed text and skips it as an option.
    if (TakesValue(name) && !hasValue) {
      if (i + 1 >= args.size()) {
        parsed.error = name + QStringLiteral(" needs a value");
        return parsed;
      }
      value = args[++i];
    }
    // --home never enters options, so Has and Value do not see it; a later --home replaces an
    // earlier one.
    if (name == u"--home") {
      // An empty name would make the current folder the program folder without a word.
      if (value.isEmpty()) {
        parsed.error = QStringLiteral("--home needs a folder");
        return parsed;
      }
      // A relative folder is resolved against the current folder at parse time.
      parsed.home = QDir(value).absolutePath();
    }
    else parsed.options.emplace_back(name, value);
  }
  return parsed;
}

bool IsCommandName(const QString& word) {
  // Case matters here, unlike for long option names.
  for (const TCommand& c : kCommands)
    if (word == QStringView(c.name)) return true;
  return false;
}

std::optional<int> RunHeadless(const QStringList& args, QTextStream& out, QTextStream& err) {
  const TParsedArgs parsed = ParseArgs(args);
  // The first positional argument is taken as the command even when it names a file; the loop
  // below then finds no command and the windows get it.
  const QString command = parsed.positional.isEmpty() ? QString() : parsed.positional.front();
  // The usage of the command named first, else the program's.
  const auto usage = [&command] {
    const QString text = CommandUsage(command);
    return text.isEmpty() ? ProgramUsage() : text;
  };
  // Parse faults win over --version and --help.
  if (!parsed.error.isEmpty()) {
    err << "glossmith: " << parsed.error << "\n" << usage();
    return exitUsage;
  }
  // --version is answered before --help and with any command, and no command's own checks run.
  if (parsed.Has(u"--version")) {
    out << ProgramVersionText() << "\n";
    return exitOk;
  }
  if (parsed.Has(u"--help") || parsed.Has(u"-h")) {
    out << usage();
    return exitOk;
  }
  for (const TCommand& c : kCommands) {
    if (command != QStringView(c.name)) continue;
    // The count includes the command word: "pack a b" needs 3 positional arguments, "install a" at
    // least 2.
    if (c.files >= 0 ? parsed.positional.size() != 1 + c.files : parsed.positional.size() < 2) {
      err << usage();
      return exitUsage;
    }
    if (command == u"generate") {
      // Only a generation job needs it, and before its thread starts; a window's threads keep
      // their own heaps.
      TuneAllocator();
      return RunGenerate(parsed, out, err);
    }
    if (command == u"analyse") return RunAnalyse(parsed, out, err);
    if (command == u"import") return RunImport(parsed, out, err);
    if (command == u"learn") return RunLearn(parsed, out, err);
    // pack given any option falls through to the loop below, where its first option is refused as
    // unknown.
    if (command == u"pack" && parsed.options.empty()) return RunPack(parsed, out, err);
    if (command == u"install") return RunInstall(parsed, out, err);
    // Of the remaining commands only build accepts options, and only -o and --output; info and
    // dump take none.
    for (const auto& [name, value] : parsed.options) {
      if (command == u"build" && (name == u"-o" || name == u"--output")) continue;
      err << "glossmith: unknown option " << name << " for " << command << "\n" << usage();
      return exitUsage;
    }
    const QString file = parsed.positional[1];
    if (command == u"info") return RunInfo(file, out, err);
    if (command == u"dump") return RunDump(file, out, err);
    // The last -o wins over any --output; with neither, the output is the input with its extension
    // changed to ".qdx".
    return RunBuild(file, parsed.Value(u"-o", parsed.Value(u"--output", ChangeFileExt(file, QStringLiteral(".qdx")))), out, err);
  }
  // No command matched: the options are only checked here; the windows read the start again
  // themselves.
  if (const QString fault = ReadWindowStart(parsed).fault; !fault.isEmpty()) {
    err << "glossmith: " << fault << "\n" << usage();
    return exitUsage;
  }
  return std::nullopt;
}

TWindowStart ReadWindowStart(const TParsedArgs& parsed) {
  TWindowStart start;
  QString programSwitch;
  for (const auto& [name, value] : parsed.options) {
    // When several switches are given, the last one is kept for the message below.
    if (IsProgramSwitch(name)) {
      programSwitch = name;
    } else if (name == u"--seed") {
      qint64 n = 0;
      // The range covers every quint32, so the cast below loses nothing; on failure the function
      // returns with the fault it was handed to fill.
      if (!ReadOptionNumber(name, value, 0, 0xFFFFFFFFLL, n, start.fault)) return start;
      start.seed = quint32(n);
    } else {
      // The first option that is neither a program switch nor --seed stops the reading.
      start.fault = QStringLiteral("unknown option ") + name;
      return start;
    }
  }
  // A switch's job ends the program before any run.
  if (start.seed && !programSwitch.isEmpty()) start.fault = QStringLiteral("--seed is for the window; ") + programSwitch + QStringLiteral(" takes none");
  return start;
}

int RunInfo(const QString& fileName, QTextStream& out, QTextStream& err) {
  // The library's reader: every kind and version shows its header.
  TInfo info(true);
  try {
    // A fault of reading the header is reported as an opening fault with exit status
    // exitFileError.
    info.LoadHeader(fileName);
  } catch (const std::exception& e) {
    return ReportFileFault(e, fileName, err);
  }
  // The signature, format version and version lead the object; WriteInfoJson adds the rest after
  // them.
  TJsonWriter json;
  json.BeginObject();
  json.Key(u"signature");
  json.String(SignatureText(info.Signature()));
  json.Key(u"formatVersion");
  json.Integer(info.FormatVersion());
  json.Key(u"version");
  json.String(info.Version().ToString());
  WriteInfoJson(json, info, QString());
  json.EndObject();
  out << json.Text() << "\n";
  return exitOk;
}

int RunDump(const QString& fileName, QTextStream& out, QTextStream& err) {
  // The absolute path gives the folder handed to the dump functions, whatever folder the name was
  // relative to.
  const QString absolute = QFileInfo(fileName).absoluteFilePath();
  const QString folder = ExtractFileDir(absolute);
  // Documents by their signature; a file whose signature is unreadable by the kind its name
  // claims (a damaged collection is reported as a collection); anything else as a dictionary.
  const TFileType type = FileTypeOf(absolute);
  if (type == ftSession || type == ftInstaller) return DumpPackedFile(absolute, type, out, err);
  // The kind read from the content wins; when it cannot be told, the kind by extension is used.
  TFileType kind = FileKindOf(absolute);
  if (kind == ftNone) kind = type;
  if (kind != ftCollection && kind != ftContainer && kind != ftDictionary) {
    // A missing file is reported as a wrong name before the "none of the files" message.
    if (!QFileInfo(absolute).isFile()) return ReportFileFault(EWrongFileName(absolute), absolute, err);
    // Not read as a dictionary: the fault would be a dictionary's ("not a valid QDX file").
    err << "glossmith: " << ExtractFileName(absolute)
        << " is none of the files dump shows (a dictionary, collection, container, session or installer)\n";
    return exitFileError;
  }
  std::unique_ptr<TFile> doc = CreateDocument(kind);
  try {
    doc->LoadFromFile(absolute);
  } catch (const std::exception& e) {
    return ReportFileFault(e, absolute, err);
  }
  // The last branch casts without a check because kind was one of the three document kinds.
  if (auto* col = dynamic_cast<TColFile*>(doc.get())) out << DumpCollection(*col, folder);
  else if (auto* con = dynamic_cast<TConFile*>(doc.get())) out << DumpContainer(*con, folder);
  else out << DumpDictionary(static_cast<TDicFile&>(*doc), folder);
  return exitOk;
}

int RunBuild(const QString& jsonName, const QString& outName, QTextStream& out, QTextStream& err) {
  const QString json = QFileInfo(jsonName).absoluteFilePath();
  const QString target = QFileInfo(outName).absoluteFilePath();
  QFile file(json);
  // Existence is checked before the output test, so a missing input is reported as a wrong name,
  // not as overwriting.
  if (!QFileInfo(json).isFile()) return ReportFileFault(EWrongFileName(json), json, err);
  // Writing over the input is a usage fault (exitUsage), not a file fault.
  if (OutputIsInput(target, {json}, err)) return exitUsage;
  if (!file.open(QIODevice::ReadOnly)) return ReportFileFault(EFileAccess(json, false), json, err);
  try {
    const TJsonValue document = ParseJson(DecodeText(file.readAll()).text);
    // A document that is no object, or has no string "type", is built as a dictionary.
    const TJsonValue* type = document.IsObject() ? document.Find(u"type") : nullptr;
    const QString kind = type && type->IsString() ? type->String() : QString();
    if (kind == u"collection") {
      TColFile col;
      BuildCollection(document, ExtractFileDir(json), col);
      col.SaveToFile(target);
    } else if (kind == u"container") {
      TConFile con;
      BuildContainer(document, ExtractFileDir(json), con);
      con.SaveToFile(target);
    } else {
      TDicFile dic;
      BuildDictionary(document, ExtractFileDir(json), dic);
      dic.SaveToFile(target);
    }
  } catch (const std::exception& e) {
    // JSON faults name the input; any other exception, a failed save among them, is reported
    // against the target.
    return ReportJsonFault(e, json, err) ? exitFileError : ReportFileFault(e, target, err);
  }
  Q_UNUSED(out);
  return exitOk;
}

} // namespace gs
