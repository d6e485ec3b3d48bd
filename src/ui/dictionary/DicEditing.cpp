// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/DicEditing.h"

#include "platform/Paths.h"
#include "formats/LangFrm.h"
#include "model/Functions.h"
#include "shell/DicDocument.h"
#include "shell/Settings.h"
#include "ui/dictionary/CellEditors.h"
#include "ui/dictionary/DicModel.h"
#include "ui/dictionary/Pickers.h"
#include "ui/dictionary/ValueDialog.h"
#include "ui/base/DocFrame.h"

#include <QTimer>

namespace gs {

TDicEditing::TDicEditing(TDicDocument& document, TDicModel& model, TDocTree& tree, QWidget* owner)
    : QObject(owner), m_document(document), m_model(model), m_tree(tree), m_owner(owner) {
  // The dialog shows a grid only when settings were given and they ask for one.
  RunValueDialog = [this](TValue& value) {
    TValueDialog dialog(m_owner, m_document, value, m_ini, m_settings && m_settings->dicShowGrid);
    return dialog.exec() == QDialog::Accepted;
  };
}

// The change-type mode flips the kind edited. Example: a function value normally edits as a call,
// but with changeType it edits as a constant. The dialog takes over only for a call to a function
// with arguments.
bool TDicEditing::EditsInDialog(const TValue& value, bool changeType) const {
  const bool asCall = (value.Kind() == vkFunc) != changeType;
  return asCall && value.Kind() == vkFunc && value.ArgCount() > 0;
}

bool TDicEditing::EditCell(const QModelIndex& index, bool changeType) {
  TDicNode* node = m_model.NodeAt(index);
  if (!node || !m_document.CanEdit(*node, index.column()) || m_tree.Editing()) return false;
  // The mode is set before edit() because the view calls CreateCellEditor from inside it; it is
  // reset when no editor opened.
  m_changeType = changeType;
  m_tree.setCurrentIndex(index);
  m_tree.edit(index);
  if (!m_tree.Editing()) m_changeType = false;
  return m_tree.Editing();
}

TCellEditor* TDicEditing::CreateCellEditor(QWidget* parent, const QModelIndex& index) {
  TDicNode* node = m_model.NodeAt(index);
  const int column = index.column();
  if (!node || !m_document.CanEdit(*node, column)) return nullptr;
  TValue* value = TDicDocument::ValueOfCell(*node, column);
  if (!value) {
    // A cell with no value is an option cell: it gets a picker of options, or no editor when there
    // are none.
    TPickerItems list = OptionPicker(node->Kind(), column, node->Option());
    return list.items.empty() ? nullptr : new TListCellEditor(parent, std::move(list));
  }
  // The mode is read before it is reset below, and it applies to this one edit only.
  const bool changeType = m_changeType;
  if (EditsInDialog(*value, changeType)) {
    // No editor in the cell: the dialog, once the tree is done starting the edit.
    m_changeType = false;
    // The dialog is deferred so that the tree finishes its edit attempt first. The node is checked
    // again because it may have left the tree before the timer fires.
    QTimer::singleShot(0, this, [this, node, column] {
      if (StillInTree(node)) EditInWindow(*node, column);
    });
    return nullptr;
  }
  const bool asCall = (value->Kind() == vkFunc) != changeType;
  // A hidden function gets no in-place editor.
  if (asCall && value->Kind() == vkFunc && IsHiddenFunction(value->Function()->Id())) return nullptr;
  return CreateValueEditor(parent, m_document, *value, changeType);
}

void TDicEditing::CommitCell(const QModelIndex& index, const QString& result) {
  TDicNode* node = m_model.NodeAt(index);
  // While a group from an earlier result is still open, another commit is ignored.
  if (!node || m_editOpen) return;
  const int column = index.column();
  TValue* value = TDicDocument::ValueOfCell(*node, column);
  m_document.BeginEdit();
  m_editOpen = true;
  m_editNode = node;
  m_editColumn = column;
  // A result beginning with 'F' for a value cell marks a function choice, which may need the
  // dialog afterwards. Option cells take a number.
  m_editCall = value && result.startsWith(u'F');
  if (value) m_document.ApplyEditResult(*value, result);
  else m_document.ApplyOption(*node, quint8(result.toInt()));
}

void TDicEditing::CellEditEnded() {
  m_changeType = false;
  // Only an open group is ended here. A call to a function with arguments keeps the group open
  // until the dialog has run.
  if (!std::exchange(m_editOpen, false)) return;
  const TValue* value = TDicDocument::ValueOfCell(*m_editNode, m_editColumn);
  if (m_editCall && value && value->Kind() == vkFunc && value->ArgCount() > 0) {
    // The arguments of the new function are filled in the dialog, after the editor is gone.
    TDicNode* node = m_editNode;
    const int column = m_editColumn;
    QTimer::singleShot(0, this, [this, node, column] { FinishWithDialog(node, column); });
    return;
  }
  m_document.EndEdit();
}

void TDicEditing::FinishWithDialog(TDicNode* node, int column) {
  // If the group was already closed, nothing is left to end. OK keeps the whole edit; Cancel, or a
  // node gone from the tree, reverts it together with the function choice.
  if (!m_document.Editing()) return;
  TValue* value = StillInTree(node) ? TDicDocument::ValueOfCell(*node, column) : nullptr;
  if (value && RunValueDialog(*value)) m_document.EndEdit();
  else m_document.CancelEdit();
}

void TDicEditing::CellEditFailed(const QString& message) {
  // The edit ends here, once: what it began is undone and the reason shown after the editor
  // is gone, so that no message box runs inside the editor's own events.
  if (std::exchange(m_editOpen, false)) m_document.CancelEdit();
  QTimer::singleShot(0, this, [message] { ShowLangMessage(msgEditFailed, {message}); });
}

void TDicEditing::EditInWindow(TDicNode& node, int column) {
  TValue* value = TDicDocument::ValueOfCell(node, column);
  if (!value || m_document.Blocked()) return;
  m_document.BeginEdit();
  RunValueDialog(*value);
  // The group opened here is ended whatever the dialog returns.
  m_document.EndEdit();  // Cancel changed nothing: the empty group is dropped
}

bool TDicEditing::StillInTree(const TDicNode* node) const {
  if (!node) return false;
  // A node that was removed no longer leads up to the document's root, so the walk ends elsewhere
  // and the answer is false.
  const TDicNode* n = node;
  while (n->Parent()) n = n->Parent();
  return n == &m_document.Dictionary().Root();
}

} // namespace gs
