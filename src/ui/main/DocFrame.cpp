/*
 * Creates the frame and the blank document for the two kinds the window edits, collections and
 * containers. Both factories return null for any other kind.
 */
#include "ui/main/DocFrame.h"

#include "shell/ColDocument.h"
#include "shell/ConDocument.h"
#include "shell/Shell.h"
#include "ui/collection/ColFrame.h"
#include "ui/container/ConFrame.h"

namespace gs {

TDocFrame* CreateDocFrame(TDocument& document, TShell& shell, const TUiContext& context, QWidget* parent) {
  switch (document.Kind()) {
  // The static casts hold only while Kind() names the document's real class.
  case ftCollection: return new TColDoc(static_cast<TColDocument&>(document), context, parent);
  case ftContainer: return new TConDoc(static_cast<TConDocument&>(document), shell, context, parent);
  default: return nullptr;
  }
}

std::unique_ptr<TDocument> CreateEditedDocument(TFileType kind, TShell& shell) {
  switch (kind) {
  case ftCollection: return std::make_unique<TColDocument>();
  case ftContainer: {
    auto document = std::make_unique<TConDocument>();
    // A new container gets the shell's library before the caller can use it.
    document->SetLibrary(&shell.Library());
    return document;
  }
  default: return nullptr;
  }
}

} // namespace gs
