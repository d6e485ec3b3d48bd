// SPDX-License-Identifier: GPL-3.0-or-later
// Re-rolling result lines: a line of the session drawn again from the master dictionary with a
// new seed, in the per-line scheme (LineSeeds.h). Try k of a re-roll draws from
// LineSeed(rollSeed, 1, k), as line 1 of a per-line run from rollSeed would, so the seed of the
// kept try gives the line again. The line's text, fields, origin and seed are replaced in place;
// TRerollHistory keeps each re-roll as one step that undo and redo give back exactly.
//
// Threads: the thread that owns the generator and the session's lines meanwhile (the window's,
// with no job running).
#pragma once

#include "documents/ResultStore.h"
#include "engine/LineOrigins.h"
#include "model/NameValues.h"

#include <optional>
#include <utility>
#include <vector>

namespace gs {

class TGenerator;
class TSession;

struct TRerolled {
  bool produced = false;
  TResultLine line;
  TLineOrigins::TReplacement replacement;  // the new origin and the kept try's seed
  QString failure;  // why the last try failed, when none produced the line
};

// Draws one line, up to tries tries; the generator's time-out and line limit bound each. The
// origin is kept unless the generator has an observer already.
TRerolled RerollLine(TGenerator& generator, const TNameValues& parameters, quint32 tries, quint32 rollSeed);

// What re-rolling changes of a session's line, and what undo gives back.
struct TRolledLine {
  TResultLine line;
  TLangStr hint;
  std::optional<TLineOrigins::TReplacement> replacement;  // none: what the line's stretch holds
  bool operator==(const TRolledLine&) const = default;
};
// Under the session's lock (they take it).
TRolledLine ReadRolledLine(const TSession& session, int line);
void WriteRolledLine(TSession& session, int line, const TRolledLine& state);

// The re-rolls of a session's lines, for undo and redo. Emptying the session (a run, a load)
// makes the steps void: they are forgotten.
class TRerollHistory {
public:
  explicit TRerollHistory(TSession& session);

  // One step: the lines (indexes of result lines, each once) take the states given; their
  // states before are read first. Steps undone before are dropped.
  void Do(std::vector<std::pair<int, TRolledLine>> changes);
  bool CanUndo() const;
  bool CanRedo() const;
  // The lines changed; none when there was nothing to do.
  std::vector<int> Undo();
  std::vector<int> Redo();
  void Clear();

private:
  struct TStep {
    std::vector<int> lines;
    std::vector<TRolledLine> before, after;
  };
  // Forgets the steps when the session was emptied since they were made.
  void Check() const;
  std::vector<int> Apply(const TStep& step, bool forward);

  TSession& m_session;
  mutable std::vector<TStep> m_steps;
  mutable size_t m_done = 0;  // the steps before it are done
  mutable quint64 m_clears = 0;
};

} // namespace gs
