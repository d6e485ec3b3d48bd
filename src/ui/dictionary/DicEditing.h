// SPDX-License-Identifier: GPL-3.0-or-later
// TDicEditing: the in-place edits of the dictionary tree's cells. It chooses the editor of a
// cell (a picker for an option, the function picker or a value field for a value), opens the
// document's edit group when a result is accepted, and ends it: at once, or, when the value
// now calls a function with arguments, after the value dialog, whose Cancel reverts the whole
// edit. The change-type mode makes the next edit of a value edit it as the other kind.
#pragma once

#include "ui/dictionary/CellDelegate.h"

#include <QObject>

namespace gs {

class TDicDocument;
class TDicModel;
class TDicNode;
class TDocTree;
class TIniFileEx;
class TValue;
struct TSettings;

class TDicEditing : public QObject, public TCellEditing {
  Q_OBJECT
public:
  TDicEditing(TDicDocument& document, TDicModel& model, TDocTree& tree, QWidget* owner);

  void SetSettings(TIniFileEx* ini, const TSettings* settings) {
    m_ini = ini;
    m_settings = settings;
  }
  bool ChangeType() const { return m_changeType; }
  // Starts the in-place edit of a cell; false when the cell takes none.
  bool EditCell(const QModelIndex& index, bool changeType);
  // The value dialog on the value of a cell, in a group that always ends.
  void EditInWindow(TDicNode& node, int column);
  // Whether the value dialog would run instead of an in-place editor.
  bool EditsInDialog(const TValue& value, bool changeType) const;

  // TCellEditing
  TCellEditor* CreateCellEditor(QWidget* parent, const QModelIndex& index) override;
  void CommitCell(const QModelIndex& index, const QString& result) override;
  void CellEditEnded() override;
  void CellEditFailed(const QString& message) override;

  // Runs the value dialog; true for OK. Tests replace it.
  std::function<bool(TValue& value)> RunValueDialog;

private:
  // After the in-place editor closed: the value dialog fills the new function's arguments.
  void FinishWithDialog(TDicNode* node, int column);
  bool StillInTree(const TDicNode* node) const;

  TDicDocument& m_document;
  TDicModel& m_model;
  TDocTree& m_tree;
  QWidget* m_owner;
  TIniFileEx* m_ini = nullptr;
  const TSettings* m_settings = nullptr;
  bool m_changeType = false;
  // An accepted result whose group is still open.
  TDicNode* m_editNode = nullptr;
  int m_editColumn = 0;
  bool m_editCall = false;
  bool m_editOpen = false;
};

} // namespace gs
