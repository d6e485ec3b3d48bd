// SPDX-License-Identifier: GPL-3.0-or-later
// TResultReroll: Re-roll Lines of the Result page: the selected lines are drawn again from the
// master dictionary, each with a new seed from the program's random source, and replaced in
// place as one step; Undo and Redo (the edit commands while the page has the focus) go back and
// forth over the steps. A line that could not be drawn again stays as it was, and the user is
// told why. After a run over the list whose every line was produced, a line is drawn again
// from its own list line.
//
// The lines are drawn on the window's thread, with no run under way: each try is bounded by
// the generator's time-out and line limit.
#pragma once

#include "engine/LineReroll.h"

#include <QObject>
#include <functional>

namespace gs {

class TResultList;
class TShell;

class TResultReroll : public QObject {
  Q_OBJECT
public:
  // running: whether a run is under way (nothing is drawn then).
  TResultReroll(TShell& shell, TResultList& list, std::function<bool()> running, QObject* parent);

  bool CanReroll() const;
  void Reroll();
  TRerollHistory& History() { return m_history; }

  // After a change of lines (the session is kept soon after).
  std::function<void()> OnChanged;

private:
  void Changed(const std::vector<int>& lines);

  TShell& m_shell;
  TResultList& m_list;
  std::function<bool()> m_running;
  TRerollHistory m_history;
};

// A new seed from the program's random source, all 32 bits of it.
quint32 NewRollSeed();

} // namespace gs
