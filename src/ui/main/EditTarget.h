// What a focused widget offers to the routed edit commands (undo, redo, edit, cut, copy,
// paste, delete). The main window asks the nearest focused widget that implements it.
#pragma once

namespace gs {

enum class TEditCommand { Undo, Redo, Edit, EditWindow, Cut, Copy, Paste, Delete, SelectAll, CopyAsLine };

class TEditTarget {
public:
  virtual ~TEditTarget() = default;
  virtual bool CanRun(TEditCommand command) const = 0;
  virtual void Run(TEditCommand command) = 0;
};

} // namespace gs
