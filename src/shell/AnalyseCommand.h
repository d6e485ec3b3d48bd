// `glossmith analyse DICTIONARY [options]`: what a dictionary can produce, printed as text or
// JSON (shell/AnalysisReport.h).
#pragma once

#include "shell/Commands.h"

namespace gs {

int RunAnalyse(const TParsedArgs& args, QTextStream& out, QTextStream& err);

} // namespace gs
