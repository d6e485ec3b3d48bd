// SPDX-License-Identifier: GPL-3.0-or-later
// TCharForm: the characters window. A small tool window over the main window with an edit field
// across the top and the grid of the user's characters below; a chosen character goes into the
// text field the user was typing in when the main window was last left (or into the window's
// own field when there is none). The set is the settings' "General"/"Chars"; the window's
// place, size and whether it shows are kept in "Characters".
#pragma once

#include "ui/base/CommandContext.h"
#include "ui/base/UiContext.h"
#include "ui/controls/LangForm.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QMenu;

namespace gs {

class TCharGrid;
class TCharModel;

class TCharForm : public QWidget, public TLangForm {
  Q_OBJECT
public:
  // context: the settings (the set and the view), the settings file (the placement) and the
  // command registry; parent: the main window, which the tool window stays above.
  TCharForm(const TUiContext& context, QWidget* parent);
  // Writes the placement: Left and Top only when they came from the settings file.
  ~TCharForm() override;
  // The main window closes: whether this window shows is what the user left, even when the
  // desktop hides it with its owner before it is destroyed.
  void OwnerClosing();

  TCharModel& Model() { return *m_model; }
  TCharGrid& Grid() { return *m_grid; }
  QLineEdit& Edit() { return *m_edit; }
  QMenu& Popup() { return *m_popup; }
  bool PlacedFromSettings() const { return m_placed; }

  // The field that had the focus in the main window when it was left (the line edit of a spin
  // box or drop-down list stands for it); anything else forgets the field.
  void SetEditField(QWidget* widget);
  // The remembered field while characters can go there: alive, showing, enabled and writable.
  QWidget* EditField() const;
  // The character of the focused cell; empty when none is focused.
  QString FocusedChar() const;

  void Send();
  void Cut();
  void Copy();
  void Paste();
  void Delete();
  void UpdateView();

Q_SIGNALS:
  void VisibilityChanged();

protected:
  // A modal dialog does not shut the window out: it stays above the dialog and sends
  // characters into the dialog's fields.
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

private:
  void BuildCommands();
  void RestorePlacement();
  void SavePlacement();
  void UpdateEditEnabled();
  void UpdateActions();

  TUiContext m_context;
  TCharModel* m_model = nullptr;
  TCharGrid* m_grid = nullptr;
  QLineEdit* m_edit = nullptr;
  QMenu* m_popup = nullptr;
  TCommandContext m_formCommands;
  TCommandContext m_gridCommands;
  QPointer<QWidget> m_field;
  QPointer<QWidget> m_overDialog;  // the modal dialog the window stands over
  QMetaObject::Connection m_fieldGone;
  bool m_placed = false;   // Left and Top came from the settings file
  bool m_centred = false;  // placed over the main window at its first showing
  bool m_ownerClosed = false;
  bool m_shownAtClose = false;
};

} // namespace gs
