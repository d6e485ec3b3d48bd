// SPDX-License-Identifier: GPL-3.0-or-later
// The nodes of a dictionary that no line can reach, found from the tree alone: disabled nodes,
// requests the generator never raises, answers and blocks after a sibling that always answers in
// a Direct block, cases that an earlier case always takes first, and answers, commands and cases
// whose test holds for no value it can compare (constants, or a parameter with a fixed list of
// values that nothing assigns).
#pragma once

#include <QString>
#include <vector>

namespace gs {

class TDicFile;
class TDicNode;

struct TUnreachableNode;

// The unreachable nodes in tree order; below a node listed, nothing more is listed.
std::vector<TUnreachableNode> FindUnreachable(const TDicFile& dic);

// Whether a node of the tree always yields an answer when run (an answer with no test, or a
// block holding one), with no common condition in force.
bool AlwaysAnswers(const TDicNode& node);

} // namespace gs
