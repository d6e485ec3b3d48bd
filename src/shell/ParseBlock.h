// SPDX-License-Identifier: GPL-3.0-or-later
// Parse elements sent into a dictionary: one random order block with an answer per element. An
// element rarer than the most frequent one of its group gets a condition that lets its answer
// take part only while the request's chance is within the element's ratio, so that the block
// draws the elements about as often as the run made them.
#pragma once

#include "shell/DicDocument.h"

#include <QString>
#include <memory>
#include <vector>

namespace gs {

class TDocuments;

// One selected element: its value and its ratio (percent of the group's highest count).
struct TParseChoice {
  QString value;
  double ratio = 100;
};

// The ratio on the scale of the request's chance (1..100000), rounded as "Milliratio" rounds
// (halves to even); a ratio that is no number counts as 100 percent.
qint32 ChanceBound(double ratio);

// The order block ("Random") with one answer per choice, in order; an answer whose bound is
// below 100000 holds the condition Chance <= bound. Detached: no dictionary hears of it.
std::unique_ptr<TDicNode> BuildParseBlock(const std::vector<TParseChoice>& choices);

// Where the block goes in a dictionary: into the focused node when it can hold an order block
// (at its end), else right after the nearest of its ancestors' children that lies in a node
// which can; null parent when none can (nothing focused, or only the root above it).
TDicDocument::TPlace ParseBlockPlace(TDicNode* focused);

// In one step of the document: the block built from the choices goes to ParseBlockPlace, or,
// when there is none, into a new request put at the top of the root. Returns the block; null
// (nothing changed) when the dictionary is blocked, there is nothing to send, the choices are
// more than a node can hold, or there is no room for the block.
TDicNode* SendParseElements(TDicDocument& document, TDicNode* focused, const std::vector<TParseChoice>& choices);

// The dictionary that takes parse elements: the active document when it is a dictionary that
// is not blocked, else a new dictionary, made active. Null when none can be made.
TDicDocument* ParseTargetDocument(TDocuments& documents);

} // namespace gs
