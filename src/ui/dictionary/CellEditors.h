// SPDX-License-Identifier: GPL-3.0-or-later
// The in-place editors of the dictionary's cells and of the value dialog: a drop-down list of
// picker items (group headers drawn bold and never delivered) and a value field over TEditor
// with the value's options. Enter accepts, Escape cancels, leaving the editor accepts; each
// editor ends once. Result is what accepting delivers: nothing when the choice is the one it
// started with (unless always apply is set, as in the change-type mode).
#pragma once

#include "model/EO.h"
#include "ui/dictionary/Pickers.h"

#include <QWidget>
#include <optional>

class QAbstractItemView;
class QCompleter;
class QLineEdit;
class QModelIndex;

namespace gs {

class TDicDocument;
class TEditor;
class TValue;

class TCellEditor : public QWidget {
  Q_OBJECT
public:
  virtual std::optional<QString> Result() const = 0;
  // Ends the edit from outside: accepted or cancelled, once.
  void Finish(bool accept);
  // Ends it without a word (the view closed it).
  void Stop() { m_stopped = true; }

Q_SIGNALS:
  void Accepted();
  void Cancelled();

protected:
  TCellEditor(QWidget* parent, bool alwaysApply);
  // The inner control: focus goes there, and its keys and its leaving end the edit.
  void SetInner(QWidget* inner);
  bool AlwaysApply() const { return m_alwaysApply; }
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool m_alwaysApply;
  bool m_stopped = false;
};

// The picker: a field over the cell whose text filters the list of choices under it (any item
// containing what is typed, letter case ignored), opened at once. Up and Down walk the list,
// Enter takes the highlighted item (the first one shown when none is), a click takes the item
// clicked; group headers are never taken.
class TListCellEditor : public TCellEditor {
  Q_OBJECT
public:
  TListCellEditor(QWidget* parent, TPickerItems list, bool alwaysApply = false);
  std::optional<QString> Result() const override;
  QLineEdit* Filter() const { return m_filter; }
  QAbstractItemView* Popup() const;
  const TPickerItems& List() const { return m_list; }
  // The item highlighted (an index of List().items), -1 for none; setting a header highlights
  // the item after it.
  int Current() const;
  void SetCurrent(int index);
  // Takes an item and ends the edit.
  void Choose(int index);
  // Opens the list under the field with everything in it.
  void OpenList();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  int ItemOf(const QModelIndex& shown) const;
  // The first item shown that can be taken; -1 when none is shown.
  int FirstShown() const;

  TPickerItems m_list;
  QLineEdit* m_filter;
  QCompleter* m_completer;
  int m_chosen = -1;
};

class TTextCellEditor : public TCellEditor {
  Q_OBJECT
public:
  TTextCellEditor(QWidget* parent, const QString& text, const QString& baseFolder, const TEditorOptions& options,
                  bool alwaysApply = false);
  std::optional<QString> Result() const override;
  TEditor* Editor() const { return m_editor; }

private:
  TEditor* m_editor;
  QString m_initial;
};

// The editor of a value cell (the dictionary tree's and the value dialog's): the function picker
// for a call (or a constant edited as one), a picker of the entries of a fixed list, else a
// field with the value's options (a value naming a variable: the document's own names).
TCellEditor* CreateValueEditor(QWidget* parent, const TDicDocument& document, const TValue& value, bool changeType);

} // namespace gs
