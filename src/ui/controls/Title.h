// SPDX-License-Identifier: GPL-3.0-or-later
// TTitle: the title bar of a panel: an icon, a text (grey when it only says what is missing)
// and small buttons on the right. Dragging it moves the panel; a double click runs the
// panel's own command instead of floating it.
#pragma once

#include <QIcon>
#include <QWidget>
#include <functional>

class QLabel;
class QHBoxLayout;
class QToolButton;

namespace gs {

class TTitle : public QWidget {
  Q_OBJECT
public:
  explicit TTitle(QWidget* parent);

  QString Text() const { return m_fullText; }
  bool Grey() const { return m_grey; }
  void SetText(const QString& text, bool grey = false);
  void SetIcon(const QIcon& icon);
  QToolButton* AddButton(const QString& objectName, const QIcon& icon, const QString& hint);

  std::function<void()> OnDoubleClick;
  // Asked first: true when it took the double click (a floating panel docks again).
  std::function<bool()> OnDoubleClickFirst;
  std::function<void()> OnIconClick;
  std::function<void(const QPoint& global)> OnMenu;

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void Elide();

  QHBoxLayout* m_layout;
  QLabel* m_icon;
  QLabel* m_text;
  QString m_fullText;
  bool m_grey = false;
};

} // namespace gs
