// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/RecentEditor.h"

#include "shell/Recent.h"
#include "shell/Shell.h"
#include "ui/controls/Editors.h"

namespace gs {

// Builds a TEditor over the values of the named recent list, using that list's options from the
// shell or default-constructed options when the shell has none. The editor's object name is the
// list name. AddRecent adds only non-empty values to the list.
TEditor* RecentEditor(QWidget* parent, TShell& shell, const QString& list, const QString& baseFolder) {
  const TEditorOptions* options = shell.RecentOptions(list);
  const TEditorOptions fallback;
  auto* editor = new TEditor(parent, shell.Recent().Values(list), baseFolder, options ? *options : fallback);
  editor->setObjectName(list);
  return editor;
}

void AddRecent(TShell& shell, const QString& list, const QString& value) {
  if (!value.isEmpty()) shell.Recent().Add(list, value);
}

} // namespace gs
