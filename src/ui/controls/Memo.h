// SPDX-License-Identifier: GPL-3.0-or-later
// TMemo: a multi-line field of a form. Tab and Shift+Tab move on as in every other field;
// Ctrl+Tab types a tab character.
#pragma once

#include <QPlainTextEdit>

namespace gs {

class TMemo : public QPlainTextEdit {
  Q_OBJECT
public:
  explicit TMemo(QWidget* parent = nullptr) : TMemo(QString(), parent) {}
  TMemo(const QString& text, QWidget* parent);

protected:
  void keyPressEvent(QKeyEvent* event) override;
};

} // namespace gs
