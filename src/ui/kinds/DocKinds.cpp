// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/kinds/DocKinds.h"

#include "shell/ColDocument.h"
#include "shell/ConDocument.h"
#include "shell/DicDocument.h"
#include "shell/Shell.h"
#include "ui/collection/ColFrame.h"
#include "ui/container/ConFrame.h"
#include "ui/dictionary/DicFrame.h"

namespace gs {
namespace {

// The rows are in New menu order. The lambdas capture nothing, so they convert to the plain
// function pointers of TDocKind.
const TDocKind kKinds[] = {
    {ftCollection, "NewCollection", false,
     [](TShell&) -> std::unique_ptr<TDocument> { return std::make_unique<TColDocument>(); },
     [](TDocument& d, TShell&, const TUiContext& c, QWidget* parent) -> TDocFrame* {
       // The cast holds only when the frame is made for a document created by the same row's
       // createDocument.
       return new TColDoc(static_cast<TColDocument&>(d), c, parent);
     },
     &TColDoc::BuildDocumentMenu},
    {ftDictionary, "NewDictionary", false,
     [](TShell&) -> std::unique_ptr<TDocument> { return std::make_unique<TDicDocument>(); },
     [](TDocument& d, TShell& shell, const TUiContext& c, QWidget* parent) -> TDocFrame* {
       return new TDicDoc(static_cast<TDicDocument&>(d), shell, c, parent);
     },
     &TDicDoc::BuildDocumentMenu},
    {ftContainer, "NewContainer", true,
     [](TShell& shell) -> std::unique_ptr<TDocument> {
       auto document = std::make_unique<TConDocument>();
       // Its items show their library titles.
       document->SetLibrary(&shell.Library());
       return document;
     },
     [](TDocument& d, TShell& shell, const TUiContext& c, QWidget* parent) -> TDocFrame* {
       return new TConDoc(static_cast<TConDocument&>(d), shell, c, parent);
     },
     &TConDoc::BuildDocumentMenu},
};

} // namespace

// The span views the static table, so it stays valid for the whole run.
std::span<const TDocKind> DocKinds() {
  return kKinds;
}

// Linear search returning the first row of the type.
const TDocKind* FindDocKind(TFileType type) {
  for (const TDocKind& kind : kKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

std::vector<TFileType> DocKindTypes() {
  std::vector<TFileType> types;
  for (const TDocKind& kind : kKinds) types.push_back(kind.type);
  return types;
}

} // namespace gs
