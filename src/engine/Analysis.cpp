// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/Analysis.h"

#include "engine/AnalysisBound.h"
#include "engine/AnalysisRecursion.h"
#include "engine/AnalysisRuns.h"
#include "engine/DicFileList.h"
#include "engine/DrawWalk.h"
#include "engine/Generator.h"
#include "engine/Unreachable.h"
#include "model/NodePaths.h"

#include <QElapsedTimer>
#include <cmath>
#include <cstdint>

namespace gs {

const TNodeAnalysis* TAnalysis::Find(const TDicNode* node) const {
  for (const TNodeAnalysis& n : nodes)
    if (n.node == node) return &n;
  return nullptr;
}

const TNodeAnalysis* TAnalysis::Find(QStringView path) const {
  for (const TNodeAnalysis& n : nodes)
    if (n.path == path) return &n;
  return nullptr;
}

namespace {

// The parameter lists of the inputs: the variables' defaults with the given values over them;
// one list, or one per list line with "String" set.
std::vector<TNameValues> InputParameters(const TDicFile& dic, const TAnalysisOptions& o) {
  TNameValues base;
  dic.Info().Variables().FillDefaults(base);
  for (const auto& entry : o.parameters.Entries()) base.SetValue(entry.name, entry.value);
  if (o.inputs.isEmpty()) return {base};
  std::vector<TNameValues> lists;
  for (const QString& input : o.inputs) {
    lists.push_back(base);
    lists.back().SetValue(QStringLiteral("String"), input);
  }
  return lists;
}

bool HasLoop(const TDicNode& node) {
  if (node.Disabled()) return false;
  if (node.Kind() == nkOrder && node.Option() == okLoop) return true;
  for (int i = 0; i < node.Count(); ++i)
    if (HasLoop(node.Child(i))) return true;
  return false;
}

class TAnalyser {
public:
  TAnalyser(const QString& fileName, const TAnalysisOptions& options) : m_options(options) {
    m_generator.SetTimeout(options.timeout);
    m_generator.SetFileName(fileName);
    m_dic = DicFileList().Get(fileName);
    // The walk must name the nodes of the snapshot the generator holds.
    if (m_dic.get() != m_generator.Dictionary()) {
      m_generator.SetFileName(QString());
      m_generator.SetFileName(fileName);
    }
    Prepare();
  }
  // A dictionary held in memory (an editor's copy) standing for fileName.
  TAnalyser(std::shared_ptr<TDicFile> dictionary, const QString& fileName, const TAnalysisOptions& options)
      : m_options(options) {
    m_generator.SetTimeout(options.timeout);
    m_generator.UseDictionary(dictionary, fileName);
    m_dic = std::move(dictionary);
    Prepare();
  }

  void Prepare() {
    m_table = std::make_unique<TNodeTable>(*m_generator.Dictionary());
    m_recorder = std::make_unique<TReachRecorder>(*m_table, m_clock);
    m_generator.SetObserver(m_recorder.get());
    m_generator.SetLinkCacheUsed(false);
    m_inputs = InputParameters(*m_dic, m_options);
  }

  TAnalysis Run() {
    TAnalysis a;
    a.dictionary = m_dic;
    TTally tally(m_table->Count(), m_options.budgetBytes / 2);
    double total = 0;
    try {
      if (ReadsChance(*m_dic)) throw EDrawLimit("the dictionary reads the chance of its requests");
      m_clock.SetWalk(m_options.maxSeconds);
      total = Enumerate(tally);
      m_clock.SetWalk(0);
      a.exact = true;
      tally.FillExact(a, total);
    } catch (const EDrawLimit& e) {
      m_clock.SetWalk(0);
      a.inexactReason = QString::fromUtf8(e.what());
      tally = TTally(m_table->Count(), m_options.budgetBytes);
      total = Sample(tally, a.stopped);
      a.samples = quint32(total);
      // One bound for each input: the lines of all inputs are at most their sum.
      tally.FillSampled(a, total, StructuralBound(*m_dic) * double(m_inputs.size()));
      // Where the choices bound the lines no symbol reaches itself: a cycle found by the names
      // alone (FindRecursion folds their case) is then not one the generator follows.
      if (!std::isfinite(a.distinctHigh)) a.recursion = FindRecursion(*m_dic);
    }
    FillNodes(a, tally, total);
    return a;
  }

private:
  // Walks every draw sequence of every input; the total weight is the number of inputs.
  double Enumerate(TTally& tally) {
    TDrawEnumerator walk(false, 100000, quint32(std::min<quint64>(m_options.maxPaths, UINT32_MAX)));
    walk.SetDerivation(m_recorder->Derivation());
    const TDrawScope hook(&walk);
    quint64 runs = 0;
    const bool loops = HasLoop(m_dic->Root());
    for (size_t input = 0; input < m_inputs.size(); ++input) {
      const TNameValues& parameters = m_inputs[input];
      m_recorder->SetInput(int(input));
      do {
        walk.BeginRun();
        const TTry t = RunTry(m_generator, *m_recorder, parameters);
        if (loops && m_recorder->Stopped()) throw EDrawLimit("a line was stopped by the time-out of a Loop block");
        if (m_options.stop && m_options.stop()) throw EAnalysisStopped();
        tally.Add(t, walk.Probability(), m_recorder->Visited());
        if (t.produced) {
          tally.Keep(t);
          if (m_options.onLine) m_options.onLine(t.text, walk.Probability() / double(m_inputs.size()));
        }
        if (++runs > m_options.maxPaths) throw EDrawLimit("more derivations than the limit");
        m_clock.Check();
      } while (walk.Advance());
      if (walk.Diverged()) throw EDrawLimit("the lines depend on more than the random draws");
    }
    return double(m_inputs.size());
  }

  // Draws the samples from a source of their own, seeded; returns their number. The budget
  // may end them early: stopped then tells why.
  double Sample(TTally& tally, QString& stopped) {
    TDrawSampler draws(ReadsChance(*m_dic), m_options.seed);
    draws.SetDerivation(m_recorder->Derivation());
    const TDrawScope hook(&draws);
    const quint32 count = std::max<quint32>(1, m_options.samples);
    quint32 k = 0;
    try {
      for (; k < count; ++k) {
        if (m_options.stop && m_options.stop()) throw EAnalysisStopped();
        if (m_options.progress && k % 64 == 0) m_options.progress(double(k) / count);
        m_recorder->SetInput(int(k % m_inputs.size()));
        const TTry t = RunTry(m_generator, *m_recorder, m_inputs[k % m_inputs.size()]);
        tally.Add(t, 1.0, m_recorder->Visited());
        if (!t.produced) continue;
        tally.Count(t);
        if (m_options.onLine) m_options.onLine(t.text, 1.0);
      }
    } catch (const EAnalysisBudget& e) {
      stopped = QString::fromUtf8(e.what());
    }
    return double(k);
  }

  void FillNodes(TAnalysis& a, const TTally& tally, double total) {
    for (int i = 0; i < m_table->Count(); ++i) {
      const TDicNode& node = m_table->Node(i);
      a.nodes.push_back({&node, NodeIndexPath(node), node.Kind(), NodeText(node), tally.Reach(i, total), a.exact});
    }
    const std::vector<TUnreachableNode> found = FindUnreachable(*m_dic);
    const TDicNode& root = m_dic->Root();
    for (int i = 0; i < root.Count(); ++i) ListUnreachable(a, root.Child(i), found);
  }

  // The nodes found from the tree, and, when the figures are exact, the nodes that no try
  // reached; below a node listed nothing more is.
  void ListUnreachable(TAnalysis& a, const TDicNode& node, const std::vector<TUnreachableNode>& found) {
    for (const TUnreachableNode& u : found)
      if (u.node == &node) return a.unreachable.push_back(u);
    const int index = m_table->IndexOf(node);
    const TNodeAnalysis* n = index >= 0 ? &a.nodes[size_t(index)] : nullptr;
    if (a.exact && n && n->reach == 0) {
      const bool answer = node.Kind() == nkAnswer;
      return a.unreachable.push_back({&node, n->path, answer ? QStringLiteral("no line takes it with these parameter values")
                                                             : QStringLiteral("no line reaches it with these parameter values")});
    }
    for (int i = 0; i < node.Count(); ++i) ListUnreachable(a, node.Child(i), found);
  }

  const TAnalysisOptions& m_options;
  TAnalysisClock m_clock{m_options.budgetSeconds, m_options.timeout};
  // The analysis never draws from the process-wide source: not even the chance that its
  // generator draws when it is made (the hook outlives the generator).
  TNoDraws m_noDraws;
  TDrawScope m_quiet{&m_noDraws};
  TGenerator m_generator;
  std::shared_ptr<TDicFile> m_dic;
  std::unique_ptr<TNodeTable> m_table;
  std::unique_ptr<TReachRecorder> m_recorder;
  std::vector<TNameValues> m_inputs;
};

} // namespace

TAnalysis AnalyseDictionary(const QString& fileName, const TAnalysisOptions& options) {
  return TAnalyser(fileName, options).Run();
}

TAnalysis AnalyseDictionary(std::shared_ptr<TDicFile> dictionary, const QString& fileName, const TAnalysisOptions& options) {
  return TAnalyser(std::move(dictionary), fileName, options).Run();
}

} // namespace gs
