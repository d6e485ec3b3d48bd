// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's help: the program's usage (`glossmith --help`) and each command's own
// (`glossmith COMMAND --help`), with one line per option. The man page and the bash completion
// name the same commands and options; a test holds them to these texts.
#pragma once

#include <QString>
#include <QStringView>

namespace gs {

// The usage of the whole program: its forms, the commands, the switches and the options that
// every command takes.
QString ProgramUsage();

// The usage of one command ("generate", "dump", ...) with its options; empty for a word that
// names no command.
QString CommandUsage(QStringView command);

} // namespace gs
