// SPDX-License-Identifier: GPL-3.0-or-later
// The report of a failed try: what the generation error window and the command line show.
#pragma once

#include <QString>
#include <array>
#include <exception>
#include <memory>
#include <vector>

namespace gs {

class TDicFile;
class TDicNode;
class TGenerator;

struct TErrorReport {
  QString heading;   // "File "x.qdx" raised generation time error."
  QString message;   // the context and the failure
  // The path of nodes from the request down to the current node, as the dictionary tree's
  // columns show them: title or value, sign, second value.
  std::vector<std::array<QString, 3>> path;
  // The same path as nodes: a copy of them (CopyNodeChain), which a window shows as the
  // dictionary editor does; null when no node was involved. The copy is the report's own: it
  // outlives the generator's dictionary.
  std::shared_ptr<const TDicFile> chain;
  // The dictionary that failed and the place of the node in its tree (child indexes from the
  // top), so that a window can show the node itself.
  QString file;
  std::vector<int> indexes;
  bool fatal = false;  // only Terminate can follow (the recursion failure)
};

// Reads the context from the generator in which the failure happened.
TErrorReport BuildErrorReport(const TGenerator& generator, const std::exception& error);
// The path, its places and its copy for the node being processed (null: none).
void SetErrorPath(TErrorReport& report, const TDicNode* node);

} // namespace gs
