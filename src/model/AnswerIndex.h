// SPDX-License-Identifier: GPL-3.0-or-later
// Answers numbered in tree order: walking a dictionary's tree depth first, the first answer
// node met is number 0, the next 1, and so on (disabled ones count). A number is short to keep
// for every generated line, but it names the same node only in a tree of the same form: the
// fingerprint tells two trees apart wherever they differ in a node's kind, option, disabled
// flag, number of children or a value's kind or constant text.
#pragma once

#include <QtGlobal>
#include <vector>

namespace gs {

class TDicNode;

// The answer nodes under root, in tree order.
std::vector<const TDicNode*> AnswersInOrder(const TDicNode& root);
// The fingerprint of the tree under root.
quint64 TreeFingerprint(const TDicNode& root);

} // namespace gs
