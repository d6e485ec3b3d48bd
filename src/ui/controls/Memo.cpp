// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Memo.h"

#include <QKeyEvent>

namespace gs {

// Makes Tab and Shift+Tab move the focus as in other fields. Ctrl+Tab with no other modifier
// inserts a tab character when the field is editable, and is consumed either way.
TMemo::TMemo(const QString& text, QWidget* parent) : QPlainTextEdit(text, parent) {
  setTabChangesFocus(true);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
    if (!isReadOnly()) insertPlainText(QStringLiteral("\t"));
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

} // namespace gs
