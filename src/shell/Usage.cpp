// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Usage.h"

#include <span>

namespace gs {
namespace {

// One line of the option help: the option's spellings and its text. An embedded '\n' in text
// starts a continuation line, which OptionLines indents to the text column.
struct TOptionHelp {
  const char* names;  // "-n, --count COUNT"
  const char* text;
};

// The name is char16_t, so CommandUsage can compare it directly with a QStringView. An empty
// options span prints no command-specific option lines.
struct TCommandHelp {
  const char16_t* name;
  const char* synopsis;  // after "glossmith NAME "
  const char* brief;     // one line for the program's usage
  const char* details;
  std::span<const TOptionHelp> options;
};

// The options that every command and the window take.
const TOptionHelp kCommonOptions[] = {
    {"--home DIR", "the program folder: settings, Dictionaries.ini, the databases, Session.qgs, Packages/"},
    {"--", "ends the options: what follows is a file name"},
    {"-h, --help", "this text; glossmith COMMAND --help tells a command's options"},
    {"--version", "the program's version"},
};

// Listed only in ProgramUsage, under "Options of the window".
const TOptionHelp kWindowOptions[] = {
    {"--seed N", "the seed of the window's first run (0 to 4294967295); on all processor cores\n"
                 "(Generator Settings) it makes the lines of generate --jobs J --seed N"},
};

// Also listed only in ProgramUsage; these are printed under "Switches", not under a command.
const TOptionHelp kSwitches[] = {
    {"--install FILE...", "installs the installers (.qpi) into the program folder's Packages/"},
    {"--uninstall", "uninstalls every package"},
    {"--register FILE...", "adds the documents to the library"},
    {"--select FILE...", "a dictionary becomes the master dictionary, any other file the list"},
    {"--pack DOCUMENT INSTALLER", "packs the document and every file it needs"},
    {"--silent", "asks no questions (with --install and --uninstall)"},
};

// A text of several lines here is split by OptionLines at each '\n' and indented to the text
// column.
const TOptionHelp kGenerateOptions[] = {
    {"-n, --count COUNT", "how many lines (1 to 2147483647)"},
    {"--seed N", "the random seed (0 to 4294967295): the same seed gives the same lines"},
    {"--jobs N", "N workers (0: one a core) make the lines, each from a stream of its own seeded\n"
                 "from the seed, its index and its try: a seed gives the same lines for every\n"
                 "N; without --jobs all lines come in turn from one stream (other lines)"},
    {"-p, --param NAME=VALUE", "a parameter's value for this run only (repeatable)"},
    {"--timeout MS", "milliseconds one line may take, the lines of its links included"},
    {"--line-limit N", "the most characters a line (or a text made for it) may have; longer fails"},
    {"--tries N", "tries per line before it counts as failed"},
    {"--format FORMAT", "text (default; a line break in a line is printed as it is), tsv (text, rating,\n"
                        "group, checked; a tab, line break or backslash in a field as \\t, \\n, \\r or\n"
                        "\\\\) or json"},
    {"--list FILE", "each line of FILE is one input of the variable \"String\""},
    {"--session FILE", "saves the session to FILE as well"},
    {"--append", "adds to the last session instead of starting a new one"},
    {"--unique", "keeps only lines the session has not produced yet"},
    {"--parse", "prints the parse (the recorded elements) as JSON on standard error"},
    {"--summary", "prints the run's figures on standard error"},
    {"--trace", "adds to each line (tsv or json) the index paths of the answers that made it"},
};

const TOptionHelp kAnalyseOptions[] = {
    {"-p, --param NAME=VALUE", "a parameter's value for this analysis (repeatable)"},
    {"--list FILE", "each line of FILE is one input of the variable \"String\""},
    {"--samples N", "lines sampled when the figures cannot be exact (default 10000)"},
    {"--seed N", "the random seed of the samples (default 1)"},
    {"--timeout MS", "milliseconds one line may take"},
    {"--format FORMAT", "text (default) or json"},
};

const TOptionHelp kImportOptions[] = {
    {"-o, --output FILE", "the dictionary to write (default: GRAMMAR.json with the extension .qdx)"},
    {"--start NAME", "the symbol each line expands (default: origin)"},
    {"--partial", "imports what can be mapped and lists each omission"},
};

const TOptionHelp kLearnOptions[] = {
    {"-o, --output FILE", "the dictionary to write (default: EXAMPLES.txt with the extension .qdx)"},
    {"--order N", "letters of context, 1 to 9 (default 2): higher copies more of the examples"},
    {"--title TEXT", "the dictionary's title (default: the list's name)"},
    {"--copies PERCENT", "the chance that a line equal to an example is kept (default 0: never)"},
    {"--seed N", "the random seed of the sample lines shown"},
};

const TOptionHelp kInstallOptions[] = {
    {"--overwrite", "replaces files that no package put there, keeping each beside as NAME~;\n"
                    "without it such an installation is refused, or asked about at a terminal"},
};

const TOptionHelp kBuildOptions[] = {
    {"-o, --output FILE", "the file to write (default: FILE.json with the extension .qdx)"},
};

// The order of this table is the order of the command list in ProgramUsage. CommandUsage finds an
// entry by its exact name.
const TCommandHelp kCommands[] = {
    {u"generate", "DICTIONARY [OPTION...]", "lines from a dictionary, printed one a line",
     "Generates lines from DICTIONARY (.qdx) and prints them. The count, time-out and tries default to\n"
     "the settings; the parameter values stored for the dictionary apply, --param overrides them. The\n"
     "lines form the generation session, kept in Session.qgs of the program folder.",
     kGenerateOptions},
    {u"analyse", "DICTIONARY [OPTION...]", "how many lines a dictionary can make, and the reach of its nodes",
     "Analyses DICTIONARY (.qdx): the distinct lines it can make and the derivations (paths) that make\n"
     "them, the probability that a line passes through each node, the nodes no line can reach and why,\n"
     "and the lengths of the lines. The figures are exact when every line can be walked; otherwise they\n"
     "are measured over sampled lines and the distinct lines are estimated with a 95% interval.",
     kAnalyseOptions},
    {u"import", "GRAMMAR.json [OPTION...]", "the dictionary of a Tracery grammar",
     "Imports a Tracery grammar (JSON: symbols with their rules) as a dictionary whose lines are those\n"
     "the grammar makes: symbols, modifiers (capitalize, capitalizeAll, s, a, ed, firstS, replace) and\n"
     "actions. What cannot be mapped is listed with its symbol and rule, and nothing is written (exit\n"
     "status 1) unless --partial is given.",
     kImportOptions},
    {u"learn", "EXAMPLES.txt [OPTION...]", "a dictionary that makes new lines like the examples",
     "Learns from EXAMPLES.txt (one example a line; blank lines and duplicates are ignored) an ordinary\n"
     "dictionary that makes new lines like them: each letter follows the letters before it as often as\n"
     "it does in the examples. Its parts are named and hinted, so it can be read, edited and analysed.\n"
     "A line equal to an example is made again (the examples are written beside the dictionary as\n"
     "FILE.examples.txt for that check). Prints what was read and a few sample lines.",
     kLearnOptions},
    {u"dump", "FILE", "a document, session or installer as JSON",
     "Prints FILE as JSON: a dictionary in its text form (glossmith build reads it back), a collection,\n"
     "a container, a session (.qgs) or an installer (.qpi).",
     {}},
    {u"build", "FILE.json [-o FILE]", "the dictionary, collection or container of a JSON form",
     "Builds the dictionary, collection or container of a JSON text form.", kBuildOptions},
    {u"pack", "DOCUMENT INSTALLER.qpi", "an installer of a document and every file it needs",
     "Packs DOCUMENT and every file it needs (links, lists, icons) into an installer.", {}},
    {u"install", "INSTALLER.qpi...", "installs packages into the program folder's Packages/",
     "Installs each installer into the program folder's Packages/ and records its package. A file of\n"
     "the installer that would replace a file no package put there is asked about at a terminal; without\n"
     "one the installer is refused (exit status 3) unless --overwrite is given. An entry that leads outside\n"
     "Packages/ or passes a link is left out and named (exit status 1).",
     kInstallOptions},
    {u"info", "FILE", "the common header of a document, as JSON",
     "Prints the common header of a document (signature, versions, title, hint, author), or the\n"
     "Info.ini metadata of any other file, as JSON.",
     {}},
};

// Appended to both the program's usage and every command's usage.
const char kStatus[] =
    "Exit status: 0 all done, 1 some line could not be generated (or an import or an install left\n"
    "something out),\n"
    "2 a usage error, 3 a file could not be read or written.\n";

// One option a line, the texts in a column; a long name puts its text on the next line, and a
// text of several lines keeps to the column.
QString OptionLines(std::span<const TOptionHelp> options) {
  // Two spaces of indent, the names padded to 24 characters, then two spaces, so every text starts
  // at column 26.
  constexpr int kColumn = 26;
  QString text;
  for (const TOptionHelp& o : options) {
    const QString names = QString::fromUtf8(o.names);
    // leftJustified pads but does not truncate, so a name longer than 24 characters keeps its full
    // length.
    text += QStringLiteral("  ") + names.leftJustified(kColumn - 2);
    // A name of 24 characters or more would run into its text, so the text moves to the next line
    // and starts at column 26. For example, "--pack DOCUMENT INSTALLER" has 25 characters and
    // takes this path, while "-n, --count COUNT" has 17 and stays on the same line.
    if (names.size() >= kColumn - 2) text += u'\n' + QString(kColumn, u' ');
    else text += QStringLiteral("  ");
    // Each embedded line break is followed by 26 spaces, so the continuation lines of a long text
    // stay in the column.
    text += QString::fromUtf8(o.text).replace(u'\n', u'\n' + QString(kColumn, u' ')) + u'\n';
  }
  return text;
}

} // namespace

// Built in this order: the synopsis, the command list, the window's options, the switches, the
// common options, the exit status and the pointer to further help.
QString ProgramUsage() {
  QString text = QStringLiteral(
      "Usage: glossmith [--home DIR] [--seed N] [FILE...]\n"
      "       glossmith COMMAND [OPTION...] FILE...\n"
      "       glossmith --install|--uninstall|--register|--select|--pack [--silent] FILE...\n"
      "\n"
      "Without a command the main window opens with the FILEs: collections (.qcu), containers (.qpc)\n"
      "and dictionaries (.qdx); an installer (.qpi) is installed. A second start with the same program\n"
      "folder hands its files to the first.\n"
      "\n"
      "Commands (they need no display):\n");
  // Names are padded to 10 characters; the longest, "generate", has 8, so every brief starts in
  // the same column.
  for (const TCommandHelp& c : kCommands)
    text += QStringLiteral("  ") + QString::fromUtf16(c.name).leftJustified(10) + QString::fromUtf8(c.brief) + u'\n';
  text += QStringLiteral("\nOptions of the window:\n") + OptionLines(kWindowOptions);
  text += QStringLiteral("\nSwitches:\n") + OptionLines(kSwitches);
  text += QStringLiteral("\nOptions of every command:\n") + OptionLines(kCommonOptions);
  text += QStringLiteral("\nOptions may stand anywhere on the line.\n") + QString::fromUtf8(kStatus);
  text += QStringLiteral("See glossmith COMMAND --help, man glossmith and the help pages (Help, Contents).\n");
  return text;
}

// Searches kCommands one entry at a time for an exact, case-sensitive name match.
QString CommandUsage(QStringView command) {
  for (const TCommandHelp& c : kCommands) {
    if (command != QStringView(c.name)) continue;
    QString text = QStringLiteral("Usage: glossmith ") + QString::fromUtf16(c.name) + u' ' + QString::fromUtf8(c.synopsis) + u'\n';
    text += u'\n' + QString::fromUtf8(c.details) + u'\n';
    // Only the first two common options, "--home" and "--", are appended after the command's own.
    // "--help" and "--version" appear only in ProgramUsage.
    text += QStringLiteral("\nOptions:\n") + OptionLines(c.options) + OptionLines(std::span(kCommonOptions).first(2));
    text += u'\n' + QString::fromUtf8(kStatus);
    return text;
  }
  // An unknown command gives an empty string, not an error text.
  return {};
}

} // namespace gs
