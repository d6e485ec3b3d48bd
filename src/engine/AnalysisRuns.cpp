// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/AnalysisRuns.h"

#include "engine/DicFileList.h"
#include "engine/DistinctEstimate.h"
#include "engine/DrawWalk.h"
#include "engine/Generator.h"

#include <QSet>
#include <functional>

namespace gs {

// Indexes run in preorder, with the root excluded. For example, root children A (with child B) and
// C give A 0, B 1, C 2.
TNodeTable::TNodeTable(const TDicFile& dic) {
  const TDicNode& root = dic.Root();
  for (int i = 0; i < root.Count(); ++i) Add(root.Child(i));
}

void TNodeTable::Add(const TDicNode& node) {
  m_index.emplace(&node, int(m_nodes.size()));
  m_nodes.push_back(&node);
  for (int i = 0; i < node.Count(); ++i) Add(node.Child(i));
}

// Resets the countdown, then tests the whole budget first. During the walk, a slow line raises
// EDrawLimit to abandon the walk; otherwise it raises ELineTimeOut, which fails only that try.
void TAnalysisClock::Check() {
  m_countdown = kVisitsPerCheck;
  const qint64 now = m_clock.elapsed();
  if (now > m_budgetMs) throw EAnalysisBudget("the analysis ran out of its time");
  if (m_walkEnd > 0 && now > m_walkEnd) throw EDrawLimit("the walk took longer than its time");
  if (m_lineMs > 0 && now - m_lineStart > qint64(m_lineMs)) {
    if (m_walkEnd > 0) throw EDrawLimit("a line took longer than the time-out");
    throw ELineTimeOut();
  }
}

void TReachRecorder::LineBegun(const TGenerator& g) {
  // Lines of nested levels (links) are part of the level-0 try and do not restart it.
  if (g.Level() != 0) return;
  m_clock.LineBegun();
  // A fresh stamp per line spares clearing m_stamps. On wrapping to 0, all stamps are cleared and
  // the count restarts at 1, because 0 would match every unmarked node.
  if (++m_stamp == 0) {
    std::fill(m_stamps.begin(), m_stamps.end(), 0);
    m_stamp = 1;
  }
  m_visited.clear();
  m_stopped = false;
  // The input seeds the derivation, so the same answers under different inputs give different
  // derivations.
  m_derivation = MixDerivation(0, quint64(m_input));
}

void TReachRecorder::NodeVisited(const TGenerator& g, const TDicNode& node) {
  m_clock.NodeVisited();
  // Answers are left to AnswerTaken, so only answers actually taken count as reached.
  if (g.Level() == 0 && node.Kind() != nkAnswer) Mark(node);
}

void TReachRecorder::AnswerTaken(const TGenerator& g, const TDicNode& node) {
  // The mix is chained, so order matters; answers of every level enter the derivation, but only
  // level-0 nodes are marked.
  m_derivation = MixDerivation(m_derivation, quint64(quintptr(&node)));
  if (g.Level() == 0) Mark(node);
}

void TReachRecorder::LineEnded(const TGenerator& g, const TLineResult&, bool stopped) {
  if (g.Level() == 0) m_stopped = stopped;
}

void TReachRecorder::Mark(const TDicNode& node) {
  const int i = m_table.IndexOf(node);
  // A node outside the table (-1) is ignored, and a node already stamped this line is listed once.
  if (i < 0 || m_stamps[size_t(i)] == m_stamp) return;
  m_stamps[size_t(i)] = m_stamp;
  m_visited.push_back(i);
}

TTry RunTry(TGenerator& g, TReachRecorder& recorder, const TNameValues& parameters) {
  TLineResult result;
  try {
    g.Generate(parameters, result);
  } catch (const EDrawLimit&) {
    g.Stop();
    throw;
  } catch (const EAnalysisBudget&) {
    g.Stop();
    throw;
  } catch (const std::exception&) {
    // A failed try, as the job counts it; the generator is left inside the line.
    g.Stop();
    return {};
  }
  // A stopped line counts as a try that produced nothing.
  if (recorder.Stopped()) return {};
  return {true, std::move(result.text), *recorder.Derivation()};
}

void TTally::Add(const TTry& t, double weight, const std::vector<int>& visited) {
  // Reach is summed for failed tries as well as produced ones.
  for (int i : visited) m_reach[size_t(i)] += weight;
  if (!t.produced) {
    m_failed += weight;
    return;
  }
  // m_produced counts tries unweighted, for the estimates; m_lineWeight is weighted, for the mean
  // length.
  ++m_produced;
  m_lineWeight += weight;
  const int length = int(t.text.size());
  m_lengthSum += weight * length;
  m_minLength = std::min(m_minLength, length);
  m_maxLength = std::max(m_maxLength, length);
}

namespace {

// What a kept text costs: its characters and the hash's entry.
constexpr quint64 kEntryBytes = 48;

} // namespace

// During sampling, running over the budget ends the analysis; during the exact walk, it only gives
// up the walk.
void TTally::Spend(quint64 bytes, bool sampling) {
  m_kept += bytes;
  if (m_kept <= m_bytes) return;
  if (sampling) throw EAnalysisBudget("the analysis ran out of its memory");
  throw EDrawLimit("the walk needed more memory than its share");
}

void TTally::Count(const TTry& t) {
  const QString folded = t.text.toCaseFolded();
  quint32& n = m_counts[folded];
  // Only the first sighting spends: for example, "Hello" costs 48 + 5 × 2 = 58 bytes.
  if (++n == 1) Spend(kEntryBytes + quint64(folded.size()) * 2, true);
  if (++m_derivationCounts[t.derivation] == 1) Spend(kEntryBytes, true);
}

void TTally::Keep(const TTry& t) {
  // Only a hash of the folded text is kept, costing a fixed entry.
  if (m_texts.insert(qHash(t.text.toCaseFolded(), 0)).second) Spend(kEntryBytes, false);
  if (m_derivations.insert(t.derivation).second) Spend(kEntryBytes, false);
}

void TTally::FillLengths(TAnalysis& a) const {
  // m_minLength stays INT_MAX when nothing was produced, so 0 is reported instead.
  a.minLength = m_produced ? m_minLength : 0;
  a.maxLength = m_maxLength;
  a.meanLength = m_lineWeight > 0 ? m_lengthSum / m_lineWeight : 0;
}

void TTally::FillExact(TAnalysis& a, double total) const {
  a.distinct = a.distinctLow = a.distinctHigh = double(m_texts.size());
  a.paths = a.pathsLow = a.pathsHigh = double(m_derivations.size());
  a.coverage = 1;
  a.failed = total > 0 ? m_failed / total : 0;
  FillLengths(a);
}

namespace {

template <typename TKey>
TDistinctEstimate Estimate(const QHash<TKey, quint32>& counts, quint64 sample, quint64& once) {
  // The numbers seen once and twice feed EstimateDistinct; once is also handed back to the caller.
  quint64 twice = 0;
  once = 0;
  for (quint32 n : counts) {
    if (n == 1) ++once;
    else if (n == 2) ++twice;
  }
  return EstimateDistinct(quint64(counts.size()), once, twice, sample);
}

} // namespace

void TTally::FillSampled(TAnalysis& a, double total, double bound) const {
  quint64 once = 0;
  const TDistinctEstimate texts = Estimate(m_counts, m_produced, once);
  a.distinct = texts.value;
  a.distinctLow = texts.low;
  a.distinctHigh = texts.high;
  // The choices close the interval, and neither the estimate nor its lower end may claim more
  // than they allow. (A bound below the texts seen would be a fault of the count: the sample
  // then stands alone.)
  if (bound >= double(m_counts.size())) {
    a.distinctHigh = std::min(a.distinctHigh, bound);
    a.distinct = std::min(a.distinct, bound);
    a.distinctLow = std::min(a.distinctLow, bound);
  }
  // Good and Turing: the share of the lines' probability that the texts seen make up.
  a.coverage = m_produced ? 1 - double(once) / double(m_produced) : 0;
  const TDistinctEstimate paths = Estimate(m_derivationCounts, m_produced, once);
  a.paths = paths.value;
  a.pathsLow = paths.low;
  a.pathsHigh = paths.high;
  a.failed = total > 0 ? m_failed / total : 0;
  FillLengths(a);
}

namespace {

// "Chance" and "Randomize" outside the links category count, searched through all arguments.
bool ValueReadsChance(const TValue& v) {
  if (v.Kind() == vkFunc && v.Function() && v.Function()->Category() != fcLinks) {
    const quint16 id = v.Function()->Id();
    if (id == fnChance || id == fnRandomize) return true;
  }
  for (int i = 0; i < v.ArgCount(); ++i)
    if (ValueReadsChance(v.Arg(i))) return true;
  return false;
}

bool TreeReadsChance(const TDicNode& node) {
  if ((node.Value1() && ValueReadsChance(*node.Value1())) || (node.Value2() && ValueReadsChance(*node.Value2()))) return true;
  for (int i = 0; i < node.Count(); ++i)
    if (TreeReadsChance(node.Child(i))) return true;
  return false;
}

// Each linked file is marked before it is searched, so files that link each other are read only
// once.
bool ReadsChanceOf(const TDicFile& dic, QSet<QString>& seen) {
  if (dic.HasRequest(rcRandomize) || TreeReadsChance(dic.Root())) return true;
  for (int i = 0; i < dic.Links().Count(); ++i) {
    const QString file = dic.Links().Link(i)->FileName();
    if (seen.contains(file)) continue;
    seen.insert(file);
    try {
      if (ReadsChanceOf(*DicFileList().Get(file), seen)) return true;
    } catch (const std::exception&) {
      // A link that cannot be loaded fails its calls; it reads nothing.
    }
  }
  return false;
}

} // namespace

bool ReadsChance(const TDicFile& dic) {
  QSet<QString> seen;
  return ReadsChanceOf(dic, seen);
}

} // namespace gs
