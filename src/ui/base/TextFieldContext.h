// SPDX-License-Identifier: GPL-3.0-or-later
// TTextFieldContext: the edit commands on the text field that has the focus (a line edit, a
// text box, the field of a spin box or an editable drop-down list, an in-place editor), so that
// Edit, Undo or Copy from the menu act where the user types.
#pragma once

#include "ui/base/CommandContext.h"

#include <QMetaObject>
#include <QPointer>

class QLineEdit;
class QPlainTextEdit;

namespace gs {

// The text field that widget is or holds (the line edit of a spin box or of an editable
// drop-down list): a QLineEdit or a QPlainTextEdit; null for none.
QWidget* TextFieldOf(QWidget* widget);

class TTextFieldContext : public TCommandContext {
public:
  // update: called when what the field offers changes (typing, selecting).
  explicit TTextFieldContext(std::function<void()> update);
  ~TTextFieldContext();

  // Takes the field that widget is, or holds; false when widget holds no text field.
  bool Target(QWidget* widget);

private:
  void Watch(QWidget* field);

  std::function<void()> m_update;
  // The field as a widget too: a field being destroyed is compared without a cast to what it
  // no longer is.
  QPointer<QWidget> m_field;
  QPointer<QLineEdit> m_line;
  QPointer<QPlainTextEdit> m_plain;
  QMetaObject::Connection m_changed, m_selected;
};

} // namespace gs
