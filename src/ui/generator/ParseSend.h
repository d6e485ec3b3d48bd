// SPDX-License-Identifier: GPL-3.0-or-later
// Add to Collection of the Parse page: the selected elements become a random order block of a
// dictionary (see shell/ParseBlock), shown open and selected in its editor.
#pragma once

#include "shell/ParseBlock.h"

#include <vector>

namespace gs {

class TDocuments;

// Into the active dictionary near its focused node when it is not blocked, else into a new
// dictionary; one undo step. Returns the block, or null when nothing was sent (no elements,
// or more than a block can hold: the user is told).
TDicNode* SendParseToDictionary(TDocuments& documents, const std::vector<TParseChoice>& choices);

} // namespace gs
