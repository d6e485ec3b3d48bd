// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/RunOptions.h"

#include <QFileInfo>

namespace gs {
namespace {

// Reads one of the shared options into o: false when name is none of them.
bool ReadSharedOption(const QString& name, const QString& value, TRunOptions& o, QString& fault) {
  // Returns true for every name it knows, even when the value is bad, so the caller separates
  // "known but bad" (fault set) from "unknown" (false). The number n is shared by the two numeric
  // options.
  qint64 n = 0;
  if (name == u"-p" || name == u"--param") {
    // An index of 0 or below rejects both a missing '=' (-1) and an empty name ("=x" gives 0). The
    // value may be empty, so "a=" sets a to an empty value.
    const qsizetype eq = value.indexOf(u'=');
    if (eq <= 0) fault = QStringLiteral("--param takes NAME=VALUE");
    else o.params.SetValue(value.left(eq), value.mid(eq + 1));
  } else if (name == u"--seed") {
    // Unlike --timeout below, --seed reports its range through ReadOptionNumber's generic message.
    if (ReadOptionNumber(name, value, 0, 0xFFFFFFFFLL, n, fault)) o.seed = quint32(n);
  } else if (name == u"--timeout") {
    if (!OptionNumber(value, 0, 0xFFFFFFFFLL, n)) fault = QStringLiteral("--timeout takes milliseconds");
    else o.timeout = quint32(n);
  } else if (name == u"--list") {
    // Resolved against the current folder while the options are read, so the job gets an absolute
    // path.
    o.list = QFileInfo(value).absoluteFilePath();
  } else {
    return false;
  }
  return true;
}

// Joins the names with ", " and puts " or " before the last one: formats a, b, c give "--format is
// a, b or c", and a single one gives "--format is a".
QString FormatFault(std::initializer_list<const char16_t*> formats) {
  QString text = QStringLiteral("--format is ");
  int i = 0;
  for (const char16_t* f : formats) {
    if (i > 0) text += i + 1 == int(formats.size()) ? QStringLiteral(" or ") : QStringLiteral(", ");
    text += QString::fromUtf16(f);
    ++i;
  }
  return text;
}

} // namespace

bool ReadOptionNumber(const QString& name, const QString& value, qint64 low, qint64 high, qint64& number, QString& fault) {
  if (OptionNumber(value, low, high, number)) return true;
  fault = name + QStringLiteral(" takes a whole number from ") + QString::number(low) + QStringLiteral(" to ") + QString::number(high);
  return false;
}

QString ReadRunOptions(const TParsedArgs& args, QStringView command, std::initializer_list<const char16_t*> formats,
                       TRunOptions& o, const TOwnOption& own) {
  // A format already set in o wins. Otherwise the first listed one becomes the default before the
  // options are read, so any --format overrides it.
  if (o.format.isEmpty() && formats.size() > 0) o.format = QString::fromUtf16(*formats.begin());
  for (const auto& [name, value] : args.options) {
    QString fault;
    // With no formats, --format gets no special handling and goes on to the shared and own
    // options.
    if (name == u"--format" && formats.size() > 0) {
      const QString& wanted = value;  // clang before 16 cannot capture a structured binding
      if (std::find_if(formats.begin(), formats.end(), [&](const char16_t* f) { return wanted == QStringView(f); }) == formats.end())
        return FormatFault(formats);
      o.format = value;
    } else if (!ReadSharedOption(name, value, o, fault) && !(own && own(name, value, fault))) {
      return QStringLiteral("unknown option ") + name + QStringLiteral(" for ") + command.toString();
    }
    // Reading stops at the first bad value, and the options before it have already been written
    // into o.
    if (!fault.isEmpty()) return fault;
  }
  return {};
}

} // namespace gs
