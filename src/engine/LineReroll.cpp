// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/LineReroll.h"

#include "engine/ErrorReport.h"
#include "engine/Generator.h"
#include "engine/LineSeeds.h"
#include "engine/OriginRecorder.h"
#include "engine/Session.h"
#include "formats/LangFrm.h"
#include "platform/FileTimes.h"

#include <algorithm>

namespace gs {
namespace {

// The generator's hooks of a job, set for the re-roll and given back after it.
class TRerollScope {
public:
  // The generator's current OnStop is moved into m_onStop so the destructor can hand it back. The
  // recorder is bound to this scope's own origins and to an empty result store, so the stretch it
  // begins starts at index 0.
  TRerollScope(TGenerator& generator, quint32 rollSeed, bool& stopped)
      : m_generator(generator), m_onStop(std::move(generator.OnStop)), m_recorder(m_origins, m_results) {
    // Only raises the caller's flag. RerollLine clears the flag before each try, so a stop is read
    // per try.
    generator.OnStop = [&stopped](TGenerator&) { stopped = true; };
    generator.SetLineSeeds(rollSeed);
    // An observer that is already set keeps watching. The recorder is then never installed, and
    // Produced gives an empty origin.
    if (!generator.Observer()) generator.SetObserver(&m_recorder);
  }
  // Undoes the constructor: the observer is removed only if it is still this scope's recorder, the
  // line seeds are unset, and the saved OnStop is restored.
  ~TRerollScope() {
    if (m_generator.Observer() == &m_recorder) m_generator.SetObserver(nullptr);
    m_generator.SetLineSeeds(std::nullopt);
    m_generator.OnStop = std::move(m_onStop);
  }
  TRerollScope(const TRerollScope&) = delete;
  TRerollScope& operator=(const TRerollScope&) = delete;

  // The origin of the line just produced: the recorder's one line.
  TLineOrigins::TOrigin Produced() {
    // No origin was recorded when another observer watched the line.
    if (m_generator.Observer() != &m_recorder) return {};
    // Stages the recorded answers and then publishes them. Because the store is empty, the stretch
    // began at 0 and the line just produced is found at index 0.
    m_recorder.LineProduced();
    m_origins.Publish();
    TLineOrigins::TOrigin origin = m_origins.Find(0);
    origin.keptLines = 1;
    return origin;
  }

private:
  TGenerator& m_generator;
  TGenerator::TNotify m_onStop;
  TLineOrigins m_origins;
  TResultStore m_results;  // stays empty: the line is the recorder's first
  TOriginRecorder m_recorder;
};

} // namespace

// Makes at least one try: tries 0 is treated as 1. Example: with tries 3, if tries 1 and 2 throw
// and try 3 succeeds, the kept seed is LineSeed(rollSeed, 1, 3). If every try fails, produced
// stays false and failure holds the last try's reason.
TRerolled RerollLine(TGenerator& generator, const TNameValues& parameters, quint32 tries, quint32 rollSeed) {
  TRerolled rolled;
  bool stopped = false;
  TRerollScope scope(generator, rollSeed, stopped);
  TLineResult result;
  for (quint32 attempt = 1; attempt <= std::max<quint32>(1, tries); ++attempt) {
    const quint32 seed = LineSeed(rollSeed, 1, attempt);
    // The stream and its draw scope live for one iteration, so each try's draws come only from its
    // own seed, and the hook is removed before the next try.
    TLineStream stream(seed);
    const TDrawScope draws(&stream);
    // Reset per try, so a stop in an earlier try does not mark a later one.
    stopped = false;
    try {
      generator.Generate(parameters, result);
    } catch (const std::exception& e) {
      // A generator still inside the line tells where it failed; the report is built there.
      if (const TGenerator* active = ActiveGenerator(); active && !generator.Idle()) {
        rolled.failure = BuildErrorReport(*active, e).message;
        generator.Stop();
      }
      // The exception's own text is used only when failure is still empty at this point.
      if (rolled.failure.isEmpty()) rolled.failure = QString::fromUtf8(e.what());
      continue;
    }
    if (stopped) {
      // A stop counts as a failed try, with the time-out message filled in from the generator's
      // Timeout().
      rolled.failure = FormatLang(LangString(TLangSection::Strings, 134), {QString::number(generator.Timeout())});
      continue;
    }
    rolled.produced = true;
    // Drops the reason left by an earlier failed try, since this one produced the line.
    rolled.failure.clear();
    rolled.line = TResultLine(result.text, result.rating, result.group, result.checked, Now());
    // Pairs the origin with the kept try's seed, so that seed draws the same line again.
    rolled.replacement = {scope.Produced(), seed};
    break;
  }
  return rolled;
}

// A snapshot of everything a re-roll replaces, taken under the session's lock. The text is copied
// out of the store with toString.
TRolledLine ReadRolledLine(const TSession& session, int line) {
  const auto lock = session.Lock();
  const TResultStore& results = session.Results();
  TRolledLine state;
  state.line = TResultLine(results.Text(line).toString(), results.Rating(line), results.Group(line), results.Checked(line),
                           results.Changed(line));
  state.hint = results.Hint(line);
  state.replacement = session.Origins().ReplacementOf(line);
  return state;
}

// Results and origins are replaced under one lock, so nothing reads a line whose text and origin
// disagree.
void WriteRolledLine(TSession& session, int line, const TRolledLine& state) {
  const auto lock = session.Lock();
  session.Results().Replace(line, state.line, state.hint);
  session.Origins().Replace(line, state.replacement);
}

// ---- TRerollHistory

TRerollHistory::TRerollHistory(TSession& session) : m_session(session) {
  // Takes the current clear count, so clears made before the history existed do not void it.
  const auto lock = session.Lock();
  m_clears = session.Clears();
}

// Mutable state lets the const queries call this. Any Clear of the session since the last check
// drops every step, because their line indexes no longer refer to the same lines.
void TRerollHistory::Check() const {
  const auto lock = m_session.Lock();
  if (m_session.Clears() == m_clears) return;
  m_clears = m_session.Clears();
  m_steps.clear();
  m_done = 0;
}

// Check runs first, so steps made before a clear are dropped before the new step reads its before
// states.
void TRerollHistory::Do(std::vector<std::pair<int, TRolledLine>> changes) {
  Check();
  if (changes.empty()) return;
  TStep step;
  for (auto& [line, state] : changes) {
    step.lines.push_back(line);
    // The before states are all read before anything is written.
    step.before.push_back(ReadRolledLine(m_session, line));
    step.after.push_back(std::move(state));
  }
  // Drops the undone steps. Example: with 3 steps and one undone (m_done 2), the third is
  // discarded, the new step becomes the third, and m_done becomes 3.
  m_steps.resize(m_done);
  m_steps.push_back(std::move(step));
  Apply(m_steps.back(), true);
  ++m_done;
}

bool TRerollHistory::CanUndo() const {
  Check();
  return m_done > 0;
}

bool TRerollHistory::CanRedo() const {
  Check();
  return m_done < m_steps.size();
}

// Moves m_done back first, then writes the step's before states.
std::vector<int> TRerollHistory::Undo() {
  if (!CanUndo()) return {};
  return Apply(m_steps[--m_done], false);
}

// Writes the step's after states, then moves m_done past it.
std::vector<int> TRerollHistory::Redo() {
  if (!CanRedo()) return {};
  return Apply(m_steps[m_done++], true);
}

// Leaves m_clears alone, so a later session clear is still detected.
void TRerollHistory::Clear() {
  m_steps.clear();
  m_done = 0;
}

// Lines are written in the order the step lists them. before and after are built alongside lines
// in Do, so their sizes match.
std::vector<int> TRerollHistory::Apply(const TStep& step, bool forward) {
  const std::vector<TRolledLine>& states = forward ? step.after : step.before;
  for (size_t i = 0; i < step.lines.size(); ++i) WriteRolledLine(m_session, step.lines[i], states[i]);
  return step.lines;
}

} // namespace gs
