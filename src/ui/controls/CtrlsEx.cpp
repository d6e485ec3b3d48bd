// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/CtrlsEx.h"

#include "model/EO.h"

#include <QApplication>
#include <QToolButton>
#include <QVBoxLayout>

namespace gs {

TOptionsValidator::TOptionsValidator(const TEditorOptions& options, QObject* parent) : QValidator(parent), m_options(options) {}

QValidator::State TOptionsValidator::validate(QString& input, int&) const {
  const qint32 maxLength = m_options.EffectiveMaxLength();
  // An EffectiveMaxLength of 0 or less sets no limit. A text over the limit is refused without a
  // beep.
  if (maxLength > 0 && input.size() > maxLength) return Invalid;
  // The typing rule for every character: a text that Correct would keep.
  if (m_options.PassesFilter(input, true)) return Acceptable;
  QApplication::beep();
  return Invalid;
}

QString TComboBoxEx::Value() const {
  const QVariant data = currentData();
  // A fixed list shows aliases and returns the stored item data. An editable box, or an item
  // without data, gives its text.
  return !isEditable() && data.isValid() ? data.toString() : currentText();
}

void TComboBoxEx::SetValue(const QString& value) {
  // Stored values are matched without regard to case. When nothing matches, the current item
  // stays.
  if (isEditable()) return setEditText(value);
  for (int i = 0; i < count(); ++i)
    if (itemData(i).toString().compare(value, Qt::CaseInsensitive) == 0) return setCurrentIndex(i);
}

TUpDownEx::TUpDownEx(QWidget* parent) : QWidget(parent) {
  auto* up = new QToolButton(this);
  auto* down = new QToolButton(this);
  up->setObjectName(QStringLiteral("Up"));
  down->setObjectName(QStringLiteral("Down"));
  up->setArrowType(Qt::UpArrow);
  down->setArrowType(Qt::DownArrow);
  // The buttons repeat while held and never take the focus, so the field keeps it. Their height is
  // left to the layout.
  for (QToolButton* b : {up, down}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    b->setFixedWidth(16);
  }
  connect(up, &QToolButton::clicked, this, &TUpDownEx::Up);
  connect(down, &QToolButton::clicked, this, &TUpDownEx::Down);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(up);
  layout->addWidget(down);
}

} // namespace gs
