// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds of document the window edits, one row each: the main window makes, shows and offers
// a kind only through its row, so that a new kind is a row here and a frame of its own. The
// extension and the file dialogs' filter of a kind come with its file type (the command line
// and the library know them too), its image from KindIcon.
#pragma once

#include "formats/FileFunctions.h"
#include "ui/base/UiContext.h"

#include <memory>
#include <span>

class QMenu;
class QWidget;

namespace gs {

class TCommands;
class TDocFrame;
class TDocument;
class TShell;

struct TDocKind {
  TFileType type;
  const char* newCommand;  // File, New's item for an empty document of the kind
  bool newGroup;           // the item begins a group of the New menu (a separator before it)
  std::unique_ptr<TDocument> (*createDocument)(TShell& shell);
  TDocFrame* (*createFrame)(TDocument& document, TShell& shell, const TUiContext& context, QWidget* parent);
  // The kind's "&Document" menu, built once from the commands into menu.
  void (*buildMenu)(TCommands& commands, QMenu* menu);
};

// In the order of the New menu.
std::span<const TDocKind> DocKinds();
// The row of a kind; null for a kind the window does not edit.
const TDocKind* FindDocKind(TFileType type);
// The file types of the rows, for the open dialog's filter.
std::vector<TFileType> DocKindTypes();

} // namespace gs
