// SPDX-License-Identifier: GPL-3.0-or-later
// Translating windows: a widget, menu or action carries its language id and English text in
// dynamic properties; TranslateForm walks a window and sets every text from the current
// language, the English text where the language file has none.
#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QObject;
class QWidget;

namespace gs {

// The base of the program's windows: each is translated when it is made and again, with every
// other open window, when the language changes.
class TLangForm {
public:
  explicit TLangForm(QWidget* window);
  virtual ~TLangForm();
  TLangForm(const TLangForm&) = delete;
  TLangForm& operator=(const TLangForm&) = delete;

  // The base sets the texts that carry ids; windows with further texts add them.
  virtual void Translate();
  bool Translating() const { return m_translating; }
  // Every open window, in the order they were made.
  static void TranslateAll();

private:
  QWidget* m_window;
  bool m_translating = false;
};

// Gives the object its id; its current texts become the defaults (caption, hint).
void SetLangId(QObject* object, quint16 id);
// Sets every text of window and of what it contains; the window's title too.
void TranslateForm(QWidget* window);
// The translated OK and Cancel buttons of a dialog, accepting and rejecting it.
QDialogButtonBox* OkCancel(QDialog* dialog);
// The caption for an id with an English default ("|" becomes a line break).
QString LangCaption(quint16 id, const char16_t* english);
// A name shown in a tab or menu item as it is written: its "&" takes no letter.
QString LiteralCaption(QString text);

// A row of form with a label carrying the language id, its letter giving field the focus.
void AddLabelledRow(QFormLayout* form, QWidget* owner, quint16 id, const char16_t* caption, QWidget* field);

} // namespace gs
