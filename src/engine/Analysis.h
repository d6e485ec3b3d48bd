// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis of a dictionary: how many different lines it can make and by how many
// derivations, how likely each node is to take part in a line, which nodes no line can reach
// and why, and how long the lines are.
//
// Every figure is exact when each line run of the dictionary can be walked: the analysis then
// runs the generator once for every sequence of random draws a line can take (TDrawEnumerator),
// each sequence weighed by its probability. A dictionary with too many sequences for the limits,
// one that reads the chance of its requests, or one whose lines depend on the clock (a Loop
// block stopped by the time-out) is sampled instead: the figures are measured over the sampled
// lines and flagged, and the distinct lines and derivations are estimated (DistinctEstimate.h).
//
// Lines are taken as each would come out of a fresh start: a caching link is called anew every
// time. A node's reach is the probability that one try at a line passes through it: for an
// answer, that it is taken; for any other node, that the walk runs or tests it. Only the nodes
// of the dictionary analysed count (not those of linked dictionaries).
//
// Threads: runs a generator of its own on the calling thread (any thread: each has its own
// active generator, which error reports read). It never draws from the
// process-wide random source (its samples have a seeded source of their own).
#pragma once

#include "model/NameValues.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace gs {

class TDicFile;
class TDicNode;

struct TAnalysisOptions {
  TNameValues parameters;  // the line's parameters over the variables' defaults
  // The inputs of a list-mode dictionary (values of "String"), one line each; empty: one input,
  // the parameters as they are.
  QStringList inputs;
  quint32 samples = 10000;   // lines drawn when the figures cannot be exact
  quint32 seed = 1;          // of the samples
  quint32 timeout = 1000;    // of the generator, in milliseconds
  quint64 maxPaths = 10'000'000;  // draw sequences walked at most
  double maxSeconds = 1.0;        // spent on the walk at most before sampling
  // The whole analysis's budget: past its time, or past its memory for the texts and
  // derivations it keeps, it stops and tells what it found so far. A line is stopped at the
  // time-out wherever it is (checked every few thousand nodes it passes).
  double budgetSeconds = 30.0;
  quint64 budgetBytes = 512ull << 20;
  // When given, told every produced line with its weight: its probability in the walk (a
  // walk given up before its end told some already), 1 for a sampled line.
  std::function<void(const QString& text, double weight)> onLine;
  // Asked between tries (from the analysing thread): true gives the analysis up at once with
  // EAnalysisStopped. Told how far the sampling is, from 0 to 1.
  std::function<bool()> stop;
  std::function<void(double done)> progress;
};

// The analysis was given up (TAnalysisOptions::stop).
class EAnalysisStopped : public std::exception {
public:
  const char* what() const noexcept override { return "the analysis was stopped"; }
};

struct TNodeAnalysis {
  const TDicNode* node = nullptr;  // in TAnalysis::dictionary
  QString path;                    // the index path (model/NodePaths.h)
  quint8 kind = 0;
  QString text;                    // as the editor shows the node
  double reach = 0;  // 0 to 1
  bool exact = false;
};

struct TUnreachableNode {
  const TDicNode* node = nullptr;
  QString path;
  QString reason;
};

struct TAnalysis {
  // The dictionary whose nodes the results name (the snapshot the generator walked).
  std::shared_ptr<const TDicFile> dictionary;
  bool exact = false;  // every figure below is exact
  QString inexactReason;  // why the lines were sampled instead
  quint32 samples = 0;    // lines sampled (0 when exact)

  // Different texts of produced lines; texts that differ only in letter case are one line, as
  // the unique filter and a collection's duplicates take them. When estimated, distinct is
  // Chao's estimate (a lower bound for lines of unequal chances), distinctLow the lower end
  // of its 95% interval, and distinctHigh the most the dictionary's choices allow
  // (StructuralBound, for all inputs together) or infinity when no upper bound is known; the
  // estimate and its lower end never exceed it.
  double distinct = 0;
  double distinctLow = 0, distinctHigh = 0;
  // Derivations of produced lines: the answers taken in order (in linked dictionaries too) and
  // the draws of functions; several may make one text. With the 95% interval when estimated.
  double paths = 0;
  double pathsLow = 0, pathsHigh = 0;
  // A symbol (a case of "Compute") that can compute itself again: the lines are unbounded
  // (they nest as deep as the engine lets them). Empty when none can, and whenever the
  // choices bound the lines (distinctHigh finite).
  QString recursion;
  // Why the sampling ended before its count (the budget ran out); empty when it did not.
  QString stopped;
  // The share of the lines' probability that the texts seen make up (Good and Turing's
  // estimate 1 - f1/n); 1 when exact. Far below 1 the sample saw few of the texts, and the
  // estimate of the distinct lines is a lower bound.
  double coverage = 1;
  double failed = 0;    // the probability that a try fails
  int minLength = 0, maxLength = 0;  // in characters, of produced lines
  double meanLength = 0;

  std::vector<TNodeAnalysis> nodes;  // every node in tree order
  std::vector<TUnreachableNode> unreachable;

  const TNodeAnalysis* Find(const TDicNode* node) const;
  const TNodeAnalysis* Find(QStringView path) const;
};

// Analyses the dictionary file. Raises the reader's failures when it cannot be loaded.
TAnalysis AnalyseDictionary(const QString& fileName, const TAnalysisOptions& options);
// The same of a dictionary held in memory (an editor's copy) that stands for fileName: its links
// and lists are found as that file's.
TAnalysis AnalyseDictionary(std::shared_ptr<TDicFile> dictionary, const QString& fileName, const TAnalysisOptions& options);

} // namespace gs
