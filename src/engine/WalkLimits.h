// SPDX-License-Identifier: GPL-3.0-or-later
// The bounds of one line's work in the generator (the time-out is a setting of its own).
#pragma once

#include <QtGlobal>

namespace gs {

// How deep a line's walk may nest: blocks, evaluations and link calls together. A nested symbol
// of an imported Tracery grammar takes about six of these levels, so a line can nest well over a
// thousand symbols. The job's threads have the stack for it; on a thread with less stack the
// walk fails in the same way before the stack runs out.
constexpr int kMaxWalkDepth = 10000;

// The time-out of a line by default, in milliseconds: what a new generator has until the
// settings give it theirs. The time-out bounds a line's whole work, so a generator without one
// (0) would stop every line that takes a millisecond.
constexpr quint32 kDefaultTimeout = 1000;

// The line's length by default: its characters and words, and the length of any text computed
// for it. Far beyond any real line; it bounds what a hostile dictionary can make.
constexpr qint32 kDefaultLineLimit = 1 << 20;

} // namespace gs
