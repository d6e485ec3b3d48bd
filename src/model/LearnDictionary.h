// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary learnt from example lines: an ordinary dictionary that makes new lines like the
// examples, letter by letter, each letter following the few before it as often as it does in
// the examples (a letter context model). What it learnt stays readable and editable:
//
//   Line      a Loop block: Compute(Name), made again while it equals a line of the examples'
//             text list (Line Index), at most MaxLearnTries times
//   Compute   Name: the line, letter by letter, until Next is empty
//             Next: a selector on the last `order` letters of the line so far (one case per
//             context the examples show; shorter ones at the start), each holding a selector
//             on Random(total) whose cases are the running totals of the next letters' counts
//             (empty: the end), so each letter comes as often as it does in the examples
//
// Hints say what each part stands for and how many examples back it.
#pragma once

#include "model/DicFiles.h"
#include "model/LearnExamples.h"

namespace gs {

constexpr int DefaultLearnOrder = 2;
constexpr int MaxLearnOrder = 9;
// How often a line equal to an example is made again before the line fails.
constexpr int MaxLearnTries = 100;

struct TLearnOptions {
  int order = DefaultLearnOrder;  // letters of context, 1 to MaxLearnOrder
  QString title;                  // the dictionary's title
  QString source;                 // the list's name, for the hints
  // The chance in percent that a line equal to an example is kept all the same; 100 keeps
  // every line and needs no list.
  int copies = 0;
  // The text list of the examples that the check reads, as the dictionary stores it
  // (relative to baseFolder, or absolute).
  QString examplesFile;
  QString baseFolder;
};

struct TLearnStats {
  int contexts = 0;  // cases of the context selector
  int choices = 0;   // answers that add a letter or end the line
};

// The letters that follow each context in the examples: the learnt model, before it becomes
// a dictionary. Letters are UTF-16 units, as the engine counts them; a surrogate pair stays
// whole since a low surrogate is only ever learnt after its high one.
struct TLetterCounts {
  struct TNext {
    QString letter;  // empty: the end of the line
    int count = 0;
  };
  struct TContext {
    QString text;              // the letters before (fewer than order at the start)
    int examples = 0;          // examples in which the context stands
    int total = 0;             // the counts of its next letters added up
    std::vector<TNext> nexts;  // the most frequent first
  };
  std::vector<TContext> contexts;  // the start first (shortest contexts first), then by text
};
TLetterCounts CountLetters(const QStringList& examples, int order);

// Builds the dictionary into dic (which it replaces). Raises ELearnInput (TooManyNodes) when
// a selector would hold more cases than a node can hold; dic is then untouched.
TLearnStats LearnDictionary(const TExampleList& list, const TLearnOptions& options, TDicFile& dic);

} // namespace gs
