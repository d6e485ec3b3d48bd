// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Title.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace gs {

TTitle::TTitle(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Title"));
  m_layout = new QHBoxLayout(this);
  m_layout->setContentsMargins(4, 2, 2, 2);
  m_layout->setSpacing(4);
  m_icon = new QLabel(this);
  // The icon keeps 16 by 16 pixels and stays hidden until SetIcon gets a non-null icon.
  m_icon->setFixedSize(16, 16);
  m_icon->hide();
  m_text = new QLabel(this);
  m_text->setObjectName(QStringLiteral("TitleText"));
  m_text->setMinimumWidth(20);
  // With an ignored horizontal policy the label never asks for its text's width, so a long title
  // cannot widen the panel; Elide cuts the text to the width it is given.
  m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  QFont bold = m_text->font();
  bold.setBold(true);
  m_text->setFont(bold);
  m_layout->addWidget(m_icon);
  // Stretch 1 gives the text all spare room, so buttons added later by AddButton sit at the right
  // edge.
  m_layout->addWidget(m_text, 1);
}

void TTitle::SetText(const QString& text, bool grey) {
  // The full text is kept apart from the label's elided copy, so Text returns it uncut and each
  // resize elides afresh.
  m_fullText = text;
  m_grey = grey;
  // Grey is drawn by disabling the label, which then uses the palette's disabled colour.
  m_text->setEnabled(!grey);
  Elide();
}

void TTitle::SetIcon(const QIcon& icon) {
  m_icon->setVisible(!icon.isNull());
  m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(16, 16));
}

QToolButton* TTitle::AddButton(const QString& objectName, const QIcon& icon, const QString& hint) {
  auto* button = new QToolButton(this);
  button->setObjectName(objectName);
  button->setIcon(icon);
  button->setToolTip(hint);
  button->setAutoRaise(true);
  button->setIconSize(QSize(12, 12));
  // NoFocus keeps a click on a button from taking the keyboard focus from the panel's contents.
  button->setFocusPolicy(Qt::NoFocus);
  m_layout->addWidget(button);
  return button;
}

void TTitle::Elide() {
  // The middle is cut, so both start and end stay visible; the floor of 20 matches the minimum
  // width, so before layout (width 0) the text is cut to 20 pixels rather than emptied.
  m_text->setText(m_text->fontMetrics().elidedText(m_fullText, Qt::ElideMiddle, std::max(20, m_text->width())));
}

void TTitle::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Elide();
}

void TTitle::mouseDoubleClickEvent(QMouseEvent* event) {
  // When OnDoubleClickFirst takes the click, OnDoubleClick does not run; an ignored event goes on
  // to the parent.
  if (event->button() == Qt::LeftButton && OnDoubleClickFirst && OnDoubleClickFirst()) return event->accept();
  if (event->button() == Qt::LeftButton && OnDoubleClick) {
    OnDoubleClick();
    return event->accept();
  }
  event->ignore();
}

void TTitle::mousePressEvent(QMouseEvent* event) {
  // The icon is a direct child, so its geometry and the event position share the title's
  // coordinates.
  if (event->button() == Qt::LeftButton && OnIconClick && m_icon->isVisible() &&
      m_icon->geometry().contains(event->position().toPoint())) {
    OnIconClick();
    return event->accept();
  }
  event->ignore();  // the panel moves when its title is dragged
}

void TTitle::contextMenuEvent(QContextMenuEvent* event) {
  // With no OnMenu set, nothing is shown.
  if (OnMenu) OnMenu(event->globalPos());
}

} // namespace gs
