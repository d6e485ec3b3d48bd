// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/TextFieldContext.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace gs {

TTextFieldContext::TTextFieldContext(std::function<void()> update) : TCommandContext(true), m_update(std::move(update)) {
  // line and plain make rules that are false unless a field of that type is targeted; either joins
  // two rules; run acts on the line edit if there is one, else on the plain text edit.
  const auto line = [this](auto test) { return [this, test] { return m_line && test(*m_line); }; };
  const auto plain = [this](auto test) { return [this, test] { return m_plain && test(*m_plain); }; };
  const auto either = [](auto onLine, auto onPlain) { return [onLine, onPlain] { return onLine() || onPlain(); }; };
  const auto run = [this](auto onLine, auto onPlain) {
    return [this, onLine, onPlain] {
      if (m_line) onLine(*m_line);
      else if (m_plain) onPlain(*m_plain);
    };
  };
  const auto hasClipboardText = [] { return !QApplication::clipboard()->text().isEmpty(); };
  Bind("EditUndo", run([](QLineEdit& e) { e.undo(); }, [](QPlainTextEdit& e) { e.undo(); }),
       either(line([](QLineEdit& e) { return !e.isReadOnly() && e.isUndoAvailable(); }),
              plain([](QPlainTextEdit& e) { return !e.isReadOnly() && e.document()->isUndoAvailable(); })));
  Bind("EditRedo", run([](QLineEdit& e) { e.redo(); }, [](QPlainTextEdit& e) { e.redo(); }),
       either(line([](QLineEdit& e) { return !e.isReadOnly() && e.isRedoAvailable(); }),
              plain([](QPlainTextEdit& e) { return !e.isReadOnly() && e.document()->isRedoAvailable(); })));
  // Copy and cut need Normal echo mode, so selected text in a masked field cannot be taken out;
  // Delete does not check it.
  const auto lineSelection = [](QLineEdit& e) { return e.hasSelectedText() && e.echoMode() == QLineEdit::Normal; };
  const auto plainSelection = [](QPlainTextEdit& e) { return e.textCursor().hasSelection(); };
  Bind("EditCut", run([](QLineEdit& e) { e.cut(); }, [](QPlainTextEdit& e) { e.cut(); }),
       either(line([=](QLineEdit& e) { return !e.isReadOnly() && lineSelection(e); }),
              plain([=](QPlainTextEdit& e) { return !e.isReadOnly() && plainSelection(e); })));
  Bind("EditCopy", run([](QLineEdit& e) { e.copy(); }, [](QPlainTextEdit& e) { e.copy(); }),
       either(line(lineSelection), plain(plainSelection)));
  // Paste needs a writable field and non-empty clipboard text.
  Bind("EditPaste", run([](QLineEdit& e) { e.paste(); }, [](QPlainTextEdit& e) { e.paste(); }),
       either(line([=](QLineEdit& e) { return !e.isReadOnly() && hasClipboardText(); }),
              plain([=](QPlainTextEdit& e) { return !e.isReadOnly() && hasClipboardText(); })));
  Bind("EditDelete", run([](QLineEdit& e) { e.del(); }, [](QPlainTextEdit& e) { e.textCursor().removeSelectedText(); }),
       either(line([=](QLineEdit& e) { return !e.isReadOnly() && e.hasSelectedText(); }),
              plain([=](QPlainTextEdit& e) { return !e.isReadOnly() && plainSelection(e); })));
  // Select All is enabled whenever there is text, read-only or not.
  Bind("EditSelectAll", run([](QLineEdit& e) { e.selectAll(); }, [](QPlainTextEdit& e) { e.selectAll(); }),
       either(line([](QLineEdit& e) { return !e.text().isEmpty(); }),
              plain([](QPlainTextEdit& e) { return !e.document()->isEmpty(); })));
}

TTextFieldContext::~TTextFieldContext() {
  // Drops the watches on the current field, so they no longer call back into this context.
  QObject::disconnect(m_changed);
  QObject::disconnect(m_selected);
}

QWidget* TextFieldOf(QWidget* widget) {
  QWidget* field = widget;
  // A spin box or an editable drop-down list has the focus; its line edit holds the text.
  if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
    field = widget->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  return qobject_cast<QLineEdit*>(field) || qobject_cast<QPlainTextEdit*>(field) ? field : nullptr;
}

bool TTextFieldContext::Target(QWidget* widget) {
  QWidget* field = widget ? TextFieldOf(widget) : nullptr;
  auto* line = qobject_cast<QLineEdit*>(field);
  auto* plain = qobject_cast<QPlainTextEdit*>(field);
  // The field is rebound and watched again only when it changes. A null widget unbinds it. The
  // return value tells whether a text field is targeted now.
  if (field != m_field.data()) {
    m_field = field;
    m_line = line;
    m_plain = plain;
    Watch(field);
  }
  return line || plain;
}

void TTextFieldContext::Watch(QWidget* field) {
  // The previous field's connections are dropped first. The new ones use the field as their
  // context object, so they end when it is destroyed.
  QObject::disconnect(m_changed);
  QObject::disconnect(m_selected);
  const auto update = [this] { if (m_update) m_update(); };
  if (m_line) {
    m_changed = QObject::connect(m_line, &QLineEdit::textChanged, field, update);
    m_selected = QObject::connect(m_line, &QLineEdit::selectionChanged, field, update);
  } else if (m_plain) {
    m_changed = QObject::connect(m_plain, &QPlainTextEdit::textChanged, field, update);
    m_selected = QObject::connect(m_plain, &QPlainTextEdit::selectionChanged, field, update);
  }
}

} // namespace gs
