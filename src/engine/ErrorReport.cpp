// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ErrorReport.h"

#include "engine/EngineErrors.h"
#include "engine/Generator.h"
#include "platform/Paths.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "model/NodePaths.h"

namespace gs {
namespace {

QString Shown(const TValue* value) {
  return value ? ShownForm(*value) : QString();
}

// A function being evaluated wins over the current node. Its parameter is named only when
// CurrentParam is a valid index, otherwise the function alone. For a node, only cases, answers and
// conditions give context; any other kind, or no node, gives the empty text.
QString Context(const TGenerator& g) {
  if (const TFunction* f = g.CurrentFunction) {
    if (g.CurrentParam >= 0 && g.CurrentParam < f->ParamCount())
      return FormatLang(LangMessage(601), {f->ParamTitle(g.CurrentParam), f->DisplayName()});
    return FormatLang(LangMessage(602), {f->DisplayName()});
  }
  const TDicNode* node = g.CurrentNode;
  if (!node) return {};
  switch (node->Kind()) {
  case nkCase: return FormatLang(LangMessage(603), {Shown(g.CurrentValue), Shown(node->NearestSelectorValue())});
  case nkAnswer: return FormatLang(LangMessage(604), {Shown(g.CurrentValue), RequestTitle(node->NearestRequestCode())});
  case nkCondition: return FormatLang(LangMessage(605), {Shown(g.CurrentValue), SignText(node->Option())});
  default: return {};
  }
}

// Errors of the EO kind are tested first, then engine errors. Any other error is given to
// FileErrorText, and its what() text, read as UTF-8, is used only when that yields nothing.
QString Failure(const std::exception& error, const TGenerator& g) {
  if (const auto* eo = dynamic_cast<const EEOException*>(&error)) return EOMessage(*eo);
  if (const auto* engine = dynamic_cast<const EEngineError*>(&error)) return engine->Message();
  const QString file = FileErrorText(error, g.DicFile(), TFileErrorContext::Generation);
  return file.isEmpty() ? QString::fromUtf8(error.what()) : file;
}

} // namespace

TErrorReport BuildErrorReport(const TGenerator& g, const std::exception& error) {
  TErrorReport report;
  report.heading = FormatLang(LangMessage(600), {ExtractFileName(g.DicFile())});
  const QString context = Context(g);
  const QString failure = Failure(error, g);
  // Without a context the message is the failure alone, so it never starts with a space.
  report.message = context.isEmpty() ? failure : context + u' ' + failure;
  report.fatal = dynamic_cast<const ERecursionError*>(&error) != nullptr;
  report.file = g.DicFile();
  SetErrorPath(report, g.CurrentNode);
  return report;
}

// Clears what an earlier call set, so that a null node or the root (no parent) leaves the report
// with no path, no indexes and no copy.
void SetErrorPath(TErrorReport& report, const TDicNode* node) {
  report.path.clear();
  report.indexes.clear();
  report.chain.reset();
  if (!node || !node->Parent()) return;
  std::shared_ptr<TDicFile> chain = CopyNodeChain(*node);
  // Values that name a variable show its title, as in the editor.
  const TVarNamesDisplay names(&chain->Info().Variables().NamesOptions());
  // Walks up from the node and inserts each index at the front, so the list reads from the top. A
  // node that is child 2 of child 0 of the root gives {0, 2}.
  for (const TDicNode* n = node; n->Parent(); n = n->Parent()) report.indexes.insert(report.indexes.begin(), n->Index());
  // Follows only the first child at each level of the copy, starting below its root. The root
  // itself gets no row.
  for (const TDicNode* n = &chain->Root(); n->Count() > 0;) {
    n = &n->Child(0);
    report.path.push_back({NodeCellText(*n, 0), NodeCellText(*n, 1), NodeCellText(*n, 2)});
  }
  report.chain = std::move(chain);
}

} // namespace gs
