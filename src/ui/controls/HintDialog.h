// SPDX-License-Identifier: GPL-3.0-or-later
// THintDialog: "Hint", the multi-line hint of a line, an item or a node, its size kept in the
// settings under "HintDialog". Tab moves on and Return confirms, as in every other field;
// Ctrl+Return breaks the line.
#pragma once

#include "formats/LangStr.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QPlainTextEdit;

namespace gs {

class TIniFileEx;

class THintDialog : public QDialog, public TLangForm {
public:
  THintDialog(QWidget* parent, const TLangStr& hint, TIniFileEx* settings);
  ~THintDialog() override;
  const TLangStr& Result();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TLangStr m_copy;
  QPlainTextEdit* m_text;
  TIniFileEx* m_settings;
};

// A stored text ("\r\n" line breaks) as a text field shows it.
QString PlainText(const QString& text);

} // namespace gs
