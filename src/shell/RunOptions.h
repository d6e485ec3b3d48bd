// SPDX-License-Identifier: GPL-3.0-or-later
// The options of the commands that run a dictionary (generate, analyse): one reader for the
// options they share and for the checks of a value, each command adding its own.
#pragma once

#include "model/NameValues.h"
#include "shell/CommandLine.h"

#include <functional>
#include <initializer_list>
#include <optional>

namespace gs {

struct TRunOptions {
  TNameValues params;             // -p, --param NAME=VALUE
  std::optional<quint32> seed;    // --seed
  std::optional<quint32> timeout; // --timeout
  QString list;                   // --list FILE, absolute
  QString format;                 // --format, one of the command's; empty: the first of them
};

// A command's own option: false when name is none of them; fault tells a bad value.
using TOwnOption = std::function<bool(const QString& name, const QString& value, QString& fault)>;

// Reads the options of args over o: the shared ones, --format among formats, and the others
// through own. Returns the usage fault ("unknown option --x for analyse"), or empty.
QString ReadRunOptions(const TParsedArgs& args, QStringView command, std::initializer_list<const char16_t*> formats,
                       TRunOptions& o, const TOwnOption& own);

// The value of option name as a whole number from low to high; fault says what it takes.
bool ReadOptionNumber(const QString& name, const QString& value, qint64 low, qint64 high, qint64& number, QString& fault);

} // namespace gs
