// SPDX-License-Identifier: GPL-3.0-or-later
// The standard functions of the catalogue, computed from their arguments and from what their
// host (the generator that calls them) shows of the line being built.
#pragma once

#include "engine/FunctionHost.h"

namespace gs {

// The function of the catalogue with that number; numbers without an implementation give the
// empty text. Raises the engine's failures (conversion, division, list index, missing file).
QString CallStandardFunction(TFunctionHost& host, quint16 id, const TArgList& args);
// The standard functions that measure the line in integers (those the catalogue marks
// lrLineInteger: Word Count, Word Index, Position, ...): true, with the measure, for those.
bool IntegerMeasure(const TFunctionHost& host, quint16 id, qint32& value);

} // namespace gs
