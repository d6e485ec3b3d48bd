// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the analysis that run the generator: the observer that records the nodes one
// try passes through, and the tallies of the tries (exact, weighed by probability, or sampled).
#pragma once

#include "engine/Analysis.h"
#include "engine/GenObserver.h"

#include <QElapsedTimer>
#include <QHash>
#include <climits>
#include <stdexcept>
#include <unordered_set>

namespace gs {

class TGenerator;

// The nodes of the dictionary in tree order, each with its index in the results.
class TNodeTable {
public:
  explicit TNodeTable(const TDicFile& dic);
  int Count() const { return int(m_nodes.size()); }
  const TDicNode& Node(int i) const { return *m_nodes[i]; }
  int IndexOf(const TDicNode& node) const {
    const auto it = m_index.find(&node);
    return it == m_index.end() ? -1 : it->second;
  }

private:
  void Add(const TDicNode& node);
  std::vector<const TDicNode*> m_nodes;
  std::unordered_map<const TDicNode*, int> m_index;
};

// The analysis has spent its time or memory: it ends with what it found so far.
class EAnalysisBudget : public std::runtime_error {
public:
  explicit EAnalysisBudget(const char* what) : std::runtime_error(what) {}
};

// A sampled line ran past the time-out: its try fails.
class ELineTimeOut : public std::runtime_error {
public:
  ELineTimeOut() : std::runtime_error("the line took longer than the time-out") {}
};

// The clocks of an analysis, read every few thousand nodes a line passes: the whole budget,
// the walk's share of it (EDrawLimit: the lines are sampled instead) and one line's time-out
// (the walk gives up too; a sampled line fails).
class TAnalysisClock {
public:
  TAnalysisClock(double budgetSeconds, quint32 lineMs) : m_budgetMs(qint64(budgetSeconds * 1000)), m_lineMs(lineMs) { m_clock.start(); }
  // While the exact walk runs: its end, from now; 0: the walk is over.
  void SetWalk(double seconds) { m_walkEnd = seconds > 0 ? m_clock.elapsed() + qint64(seconds * 1000) : 0; }
  bool Walking() const { return m_walkEnd > 0; }
  void LineBegun() {
    m_lineStart = m_clock.elapsed();
    Check();
  }
  void NodeVisited() {
    if (--m_countdown == 0) Check();
  }
  void Check();

private:
  static constexpr int kVisitsPerCheck = 4096;
  QElapsedTimer m_clock;
  qint64 m_budgetMs;
  quint32 m_lineMs;  // 0: none
  qint64 m_walkEnd = 0;
  qint64 m_lineStart = 0;
  int m_countdown = kVisitsPerCheck;
};

// Records the nodes of the table that one try of the analysed generator (level 0) passes
// through (answers taken, other nodes run or tested), and the try's derivation: the answers it
// took, in order, at every level (links included), with the draws the hooks mix in.
class TReachRecorder : public TGenObserver {
public:
  TReachRecorder(const TNodeTable& table, TAnalysisClock& clock) : m_table(table), m_clock(clock), m_stamps(size_t(table.Count()), 0) {}
  void LineBegun(const TGenerator& g) override;
  void NodeVisited(const TGenerator& g, const TDicNode& node) override;
  void AnswerTaken(const TGenerator& g, const TDicNode& node) override;
  void LineEnded(const TGenerator& g, const TLineResult& result, bool stopped) override;
  const std::vector<int>& Visited() const { return m_visited; }
  bool Stopped() const { return m_stopped; }
  // The input that the next tries run with (it starts their derivations).
  void SetInput(int input) { m_input = input; }
  quint64* Derivation() { return &m_derivation; }

private:
  void Mark(const TDicNode& node);
  const TNodeTable& m_table;
  TAnalysisClock& m_clock;
  std::vector<quint32> m_stamps;
  quint32 m_stamp = 0;
  std::vector<int> m_visited;
  bool m_stopped = false;
  int m_input = 0;
  quint64 m_derivation = 0;
};

// One try: the line when it was produced, and its derivation.
struct TTry {
  bool produced = false;
  QString text;
  quint64 derivation = 0;
};

// Runs one try; a failure or a stop gives no line. EDrawLimit and EAnalysisBudget pass on.
TTry RunTry(TGenerator& g, TReachRecorder& recorder, const TNameValues& parameters);

// The sums of the tries, each weighed (by its probability, or 1 for a sampled one).
class TTally {
public:
  // Past bytes of texts and derivations kept, Count raises EAnalysisBudget and Keep EDrawLimit.
  TTally(int nodes, quint64 bytes) : m_reach(size_t(nodes), 0.0), m_bytes(bytes) {}
  void Add(const TTry& t, double weight, const std::vector<int>& visited);
  // Sampling: the texts and derivations seen are counted; texts that differ only in letter
  // case are one.
  void Count(const TTry& t);
  // Exact: the texts and derivations only need telling apart.
  void Keep(const TTry& t);
  quint64 Produced() const { return m_produced; }

  // Fills the figures of a: exact over the total weight, or estimated from the samples. bound:
  // the most different lines the dictionary can make (StructuralBound), or infinity.
  void FillExact(TAnalysis& a, double total) const;
  void FillSampled(TAnalysis& a, double total, double bound) const;
  // The sum of a node's weights may pass the total by a rounding error: a share is at most 1.
  double Reach(int i, double total) const { return total > 0 ? std::min(1.0, m_reach[size_t(i)] / total) : 0; }

private:
  void FillLengths(TAnalysis& a) const;
  void Spend(quint64 bytes, bool sampling);
  std::vector<double> m_reach;
  quint64 m_bytes;       // the budget
  quint64 m_kept = 0;    // spent of it
  double m_failed = 0, m_lineWeight = 0, m_lengthSum = 0;
  quint64 m_produced = 0;
  int m_minLength = INT_MAX, m_maxLength = 0;
  std::unordered_set<size_t> m_texts;
  std::unordered_set<quint64> m_derivations;
  QHash<QString, quint32> m_counts;
  QHash<quint64, quint32> m_derivationCounts;
};

// Whether the dictionary or one it links (directly or not) reads the chance of its requests.
bool ReadsChance(const TDicFile& dic);

} // namespace gs
