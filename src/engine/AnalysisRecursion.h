// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a dictionary's lines can nest without end: a case of the "Compute" request (a symbol
// of an imported grammar) whose answers compute, directly or through other cases, that case
// again. Its lines are then unbounded in number (they nest as deep as the engine allows).
#pragma once

#include <QString>

namespace gs {

class TDicFile;

// The text of a case that can reach itself from a line, or empty. Only calls with a constant
// ident are followed; texts are compared without regard to case.
QString FindRecursion(const TDicFile& dic);

} // namespace gs
