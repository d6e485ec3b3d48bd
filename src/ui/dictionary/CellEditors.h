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

class QComboBox;

namespace gs {

class TEditor;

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

class TListCellEditor : public TCellEditor {
  Q_OBJECT
public:
  TListCellEditor(QWidget* parent, TPickerItems list, bool alwaysApply = false);
  std::optional<QString> Result() const override;
  QComboBox* Combo() const { return m_combo; }
  const TPickerItems& List() const { return m_list; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A header chosen moves the choice to the item after it (before it, going up).
  void SkipHeader(int index);

  TPickerItems m_list;
  QComboBox* m_combo;
  int m_current = 0;
  bool m_listOpen = false;  // the list is dropped down (or has just closed with a choice)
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

} // namespace gs
