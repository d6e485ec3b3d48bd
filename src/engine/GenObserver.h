// SPDX-License-Identifier: GPL-3.0-or-later
// TGenObserver: watches a generator walk a dictionary, for the analysis (which nodes a line
// passes through) and for traces (which answers made a line). A generator without one pays a
// null test per node.
#pragma once

namespace gs {

class TGenerator;
class TDicNode;
struct TLineResult;

class TGenObserver {
public:
  virtual ~TGenObserver() = default;
  // False for an observer that ignores NodeVisited: the generator then spares the call at
  // every node it walks.
  virtual bool WatchesVisits() const { return true; }
  // A line starts (any generator: a link's child has a level above 0).
  virtual void LineBegun(const TGenerator&) {}
  // The walk reaches a node: a request node or case whose block runs, a node executed in a
  // block, a condition child tested.
  virtual void NodeVisited(const TGenerator&, const TDicNode&) {}
  // An answer survived its conditions and its value is the request's answer.
  virtual void AnswerTaken(const TGenerator&, const TDicNode&) {}
  // The line ended normally (stopped: the generator was stopped during it, so it is abandoned).
  // Not called when a failure leaves Generate.
  virtual void LineEnded(const TGenerator&, const TLineResult&, bool /*stopped*/) {}
};

} // namespace gs
