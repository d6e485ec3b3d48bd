// SPDX-License-Identifier: GPL-3.0-or-later
// TInfoPane: a file's header as the description and install dialogs show it: an icon, the
// title in bold, the author (a link when the header names a web or mail address, "Unknown" in
// grey when there is none) and the hint in a read-only shaded memo.
#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QPlainTextEdit;

namespace gs {

class TInfo;

class TInfoPane : public QWidget {
  Q_OBJECT
public:
  // fallbackTitle stands when the header has no title.
  TInfoPane(const TInfo& header, const QIcon& icon, const QString& fallbackTitle, QWidget* parent);

  void Translate();
  QString TitleText() const;
  QString AuthorText() const;
  QString HintText() const;
  // The address the author links to; empty when there is no safe one.
  const QString& Link() const { return m_link; }

private:
  QLabel* m_icon = nullptr;
  QLabel* m_title = nullptr;
  QLabel* m_author = nullptr;
  QPlainTextEdit* m_hint = nullptr;
  QString m_authorName;
  QString m_link;
};

// The window colour with 4 taken from each of red, green and blue: memos and group rows.
QColor ShadedColor(const QPalette& palette);

} // namespace gs
