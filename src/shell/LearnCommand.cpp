// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LearnCommand.h"

#include "engine/Random.h"
#include "formats/FileMessages.h"
#include "platform/Paths.h"
#include "shell/Learn.h"

#include <QFileInfo>

namespace gs {
namespace {

// Number of sample lines drawn after the dictionary is written; the warning below also reports
// failures out of this count.
constexpr int kSamples = 5;

// Options gathered from the command line: target stays empty unless -o/--output was given, and
// seed stays unset without --seed, so RunLearn picks the defaults.
struct TOptions {
  TLearnOptions learn;
  QString target;
  std::optional<quint32> seed;
};

// Reads the options; returns an error text for a usage fault.
QString ReadOptions(const TParsedArgs& args, TOptions& o) {
  // Options are read in the order given, so a repeated option keeps its last value; the first bad
  // value stops the loop and its text is returned.
  for (const auto& [name, value] : args.options) {
    qint64 n = 0;
    if (name == u"-o" || name == u"--output") {
      o.target = value;
    } else if (name == u"--order") {
      if (!OptionNumber(value, 1, MaxLearnOrder, n)) return QStringLiteral("--order takes a whole number from 1 to %1").arg(MaxLearnOrder);
      o.learn.order = int(n);
    } else if (name == u"--title") {
      o.learn.title = value;
    } else if (name == u"--copies") {
      if (!OptionNumber(value, 0, 100, n)) return QStringLiteral("--copies takes a percentage from 0 to 100");
      o.learn.copies = int(n);
    } else if (name == u"--seed") {
      // The upper bound is the largest quint32, so the cast below never loses bits.
      if (!OptionNumber(value, 0, 0xFFFFFFFFLL, n)) return QStringLiteral("--seed takes a whole number from 0 to 4294967295");
      o.seed = quint32(n);
    } else {
      return QStringLiteral("unknown option ") + name + QStringLiteral(" for learn");
    }
  }
  // An empty text means no usage fault; RunLearn tests for exactly that.
  return {};
}

// Turns each CRLF pair into a single LF, so messages reach the terminal with plain line ends.
QString Plain(QString text) {
  return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

int RunLearn(const TParsedArgs& args, QTextStream& out, QTextStream& err) {
  TOptions o;
  if (const QString fault = ReadOptions(args, o); !fault.isEmpty()) {
    err << "glossmith: " << fault << "\n";
    return exitUsage;
  }
  // The examples file is the second positional argument; making it absolute lets LearnToFile
  // compare it with the target path.
  const QString input = QFileInfo(args.positional[1]).absoluteFilePath();
  // Without -o the dictionary goes beside the examples: /w/names.txt gives /w/names.qdx.
  const QString target = QFileInfo(o.target.isEmpty() ? ChangeFileExt(input, QStringLiteral(".qdx")) : o.target).absoluteFilePath();
  // The default title drops only the last extension: "names.v2.txt" gives "names.v2".
  if (o.learn.title.isEmpty()) o.learn.title = QFileInfo(input).completeBaseName();
  o.learn.source = ExtractFileName(input);
  TExampleList list;
  TLearnStats stats;
  // ELearnWrite is a std::runtime_error, so the specific handlers must come before the
  // std::exception one, which would otherwise report it as a fault in opening the input.
  try {
    list = ReadExampleFile(input);
    // Passing input lets LearnToFile refuse a target or text list that would overwrite the
    // examples being read.
    stats = LearnToFile(list, o.learn, target, input);
  } catch (const ELearnInput& e) {
    err << ExtractFileName(input) << ": " << Plain(e.Text()) << "\n";
    return exitFileError;
  } catch (const ELearnWrite& e) {
    err << Plain(WriteFailureText(e.FileName(), e.Reason())) << "\n";
    return exitFileError;
  } catch (const std::exception& e) {
    err << Plain(FileErrorText(e, input, TFileErrorContext::Opening)) << "\n";
    return exitFileError;
  }
  out << Plain(ExampleSummary(list)) << "\n";
  out << "Wrote " << ExtractFileName(target) << " (order " << o.learn.order << ": " << stats.contexts << " letter contexts, "
      << stats.choices << " choices)";
  // The text list beside the dictionary is written only when not every copy is kept, so it is
  // named only then.
  if (o.learn.copies < 100) out << " and " << ExtractFileName(ExamplesFileFor(target));
  out << ".\n";
  int failed = 0;
  // A given --seed makes repeated runs print the same samples; otherwise the seed comes from
  // RandomState.
  const QStringList samples = SampleLines(target, kSamples, o.seed.value_or(RandomState()), failed);
  if (!samples.isEmpty()) out << "Samples: " << samples.join(QStringLiteral(", ")) << "\n";
  // Failed samples are only a warning: the dictionary was written and the exit status stays
  // exitOk.
  if (failed > 0)
    out << "Warning: " << failed << " of " << kSamples << " sample lines failed: the examples allow few lines that are not "
        << "one of them (--copies keeps some copies; more examples or a lower --order make more new lines).\n";
  return exitOk;
}

} // namespace gs
