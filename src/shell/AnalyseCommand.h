// SPDX-License-Identifier: GPL-3.0-or-later
// `glossmith analyse DICTIONARY [options]`: what a dictionary can produce, printed as text or
// JSON (shell/AnalysisReport.h).
#pragma once

#include "engine/Analysis.h"
#include "shell/CommandLine.h"

namespace gs {

class TDicFile;
class TShell;

int RunAnalyse(const TParsedArgs& args, QTextStream& out, QTextStream& err);

// The parameters of an analysis as a job builds a line's: the variables' defaults, the values
// stored for the dictionary with the overrides over them, and the list file (list, when given,
// stands for the program's); in list mode with "String" empty, the list's lines are the inputs.
TAnalysisOptions JobAnalysisOptions(TShell& shell, const TDicFile& dic, const TNameValues& overrides = {},
                                    const QString& list = {});

} // namespace gs
