// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of the value editor: an edit field and a drop-down list whose every change of text
// is checked against editor options (typing, paste, drop and input methods alike), and an
// up-down pair.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

namespace gs {

class TEditorOptions;

// Accepts a text when every character passes the options' filter and it is not too long;
// anything else is refused before it enters the field.
class TOptionsValidator : public QValidator {
  Q_OBJECT
public:
  TOptionsValidator(const TEditorOptions& options, QObject* parent);
  State validate(QString& input, int& pos) const override;

private:
  const TEditorOptions& m_options;
};

class TEditEx : public QLineEdit {
  Q_OBJECT
public:
  using QLineEdit::QLineEdit;
};

// With fixed options the items show their aliases and keep the stored values as item data.
class TComboBoxEx : public QComboBox {
  Q_OBJECT
public:
  using QComboBox::QComboBox;
  // The stored value of the current item (fixed lists), else the text.
  QString Value() const;
  void SetValue(const QString& value);
};

// Two arrow buttons, up and down.
class TUpDownEx : public QWidget {
  Q_OBJECT
public:
  explicit TUpDownEx(QWidget* parent = nullptr);

Q_SIGNALS:
  void Up();
  void Down();
};

} // namespace gs
