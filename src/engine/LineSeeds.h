// SPDX-License-Identifier: GPL-3.0-or-later
// The per-line scheme of a run: every try of a line draws from a random stream of its own,
// seeded from the run's seed, the line's index and the try, so a line comes out the same
// whichever worker makes it and whatever was made before it. A caching link's line is drawn
// from a stream of its file and arguments, so the cache holds the same line whichever line
// asked for it first.
#pragma once

#include "engine/Random.h"

#include <QStringView>

namespace gs {

// The seed of try attempt (from 1) of line index (from 1).
quint32 LineSeed(quint32 runSeed, quint32 index, quint32 attempt);
// The seed of a caching link's line: its file's name (without case) and its argument key.
quint32 LinkSeed(quint32 runSeed, QStringView fileName, QStringView key);

// A source of the program's kind from a seed of its own, put in front of a thread's draws.
class TLineStream final : public TDrawHook {
public:
  explicit TLineStream(quint32 seed) : m_state(seed) {}
  quint32 Draw(quint32 n, TDrawKind) override { return RandomStep(m_state, n); }

private:
  quint32 m_state;
};

} // namespace gs
