// SPDX-License-Identifier: GPL-3.0-or-later
// `glossmith learn EXAMPLES.txt [-o FILE.qdx] [--order N] [--title TEXT] [--copies PERCENT]
// [--seed N]`: a dictionary that makes new lines like the examples (shell/Learn.h).
#pragma once

#include "shell/CommandLine.h"

namespace gs {

int RunLearn(const TParsedArgs& args, QTextStream& out, QTextStream& err);

} // namespace gs
