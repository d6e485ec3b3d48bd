// SPDX-License-Identifier: GPL-3.0-or-later
// `glossmith import GRAMMAR.json [-o FILE.qdx] [--start NAME] [--partial]`: the dictionary of a
// Tracery grammar (model/TraceryImport.h).
#pragma once

#include "shell/CommandLine.h"

namespace gs {

int RunImport(const TParsedArgs& args, QTextStream& out, QTextStream& err);

} // namespace gs
