// SPDX-License-Identifier: GPL-3.0-or-later
// `glossmith generate DICTIONARY [options]`: lines on standard output, one per line.
#pragma once

#include "shell/CommandLine.h"

namespace gs {

int RunGenerate(const TParsedArgs& args, QTextStream& out, QTextStream& err);

} // namespace gs
