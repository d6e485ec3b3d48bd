// SPDX-License-Identifier: GPL-3.0-or-later
// TValueDialog: one value with all its arguments as a tree ("Value", "Name"), each edited in
// place with the dictionary's cell editors. Everything is edited on a working copy; OK
// assigns it to the value (the document records that change), Cancel leaves the value as it
// was whatever was edited inside.
#pragma once

#include "ui/controls/LangForm.h"
#include "ui/dictionary/CellDelegate.h"

#include <QDialog>
#include <memory>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace gs {

class TDicDocument;
class TIniFileEx;
class TValue;

class TValueDialog : public QDialog, public TLangForm, public TCellEditing {
  Q_OBJECT
public:
  // settings: where the size and the columns are kept (may be null); grid: "Dictionary"/"ShowGrid".
  TValueDialog(QWidget* parent, TDicDocument& document, TValue& value, TIniFileEx* settings, bool grid);
  ~TValueDialog() override;

  TValue& Working() const { return *m_working; }
  QTreeWidget* Tree() const { return m_tree; }
  QAction* Action(const char* name) const;
  // The focused row's value; null when no row is focused.
  TValue* FocusedValue() const;
  // Starts the in-place edit of the focused row (as the other kind with changeType).
  void EditFocused(bool changeType);

  void accept() override;

  // TCellEditing
  TCellEditor* CreateCellEditor(QWidget* parent, const QModelIndex& index) override;
  void CommitCell(const QModelIndex& index, const QString& result) override;
  void CellEditEnded() override;
  void CellEditFailed(const QString& message) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void BuildActions();
  // The row's texts and images, and its argument rows made again from its value.
  void Fill(QTreeWidgetItem* row, TValue& value);
  void Refresh(QTreeWidgetItem* row);
  TValue* ValueOf(const QTreeWidgetItem* row) const;
  void UpdateActions();

  TDicDocument& m_document;
  TValue& m_value;
  std::unique_ptr<TValue> m_working;
  TIniFileEx* m_settings;
  QTreeWidget* m_tree;
  QPushButton* m_ok = nullptr;
  QMetaObject::Connection m_focusWatch;
  QMenu* m_popup;
  std::vector<std::pair<const char*, QAction*>> m_actions;
  bool m_changeType = false;
  bool m_editing = false;
};

} // namespace gs
