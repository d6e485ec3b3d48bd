// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/InfoPane.h"

#include "formats/Info.h"
#include "formats/LangFrm.h"
#include "ui/controls/Memo.h"
#include "ui/controls/ShellServices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace gs {

// Each channel drops by 4 and stops at 0: a window colour of (240, 240, 240) gives (236, 236,
// 236), and black stays black.
QColor ShadedColor(const QPalette& palette) {
  const QColor c = palette.color(QPalette::Window);
  return QColor(std::max(c.red() - 4, 0), std::max(c.green() - 4, 0), std::max(c.blue() - 4, 0));
}

TInfoPane::TInfoPane(const TInfo& header, const QIcon& icon, const QString& fallbackTitle, QWidget* parent)
    : QWidget(parent), m_authorName(header.Author()) {
  m_icon = new QLabel(this);
  m_icon->setObjectName(QStringLiteral("Icon"));
  if (!icon.isNull()) m_icon->setPixmap(icon.pixmap(32, 32));
  // The fixed 36 by 36 size keeps the title column in place even when no icon was given and the
  // label stays empty.
  m_icon->setFixedSize(36, 36);
  m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

  const QString title = header.Title().DisplayText();
  m_title = new QLabel(this);
  m_title->setObjectName(QStringLiteral("Title"));
  // Plain text, so a title holding markup characters is shown exactly as written.
  m_title->setTextFormat(Qt::PlainText);
  m_title->setText(title.isEmpty() ? fallbackTitle : title);
  QFont bold = m_title->font();
  bold.setBold(true);
  m_title->setFont(bold);
  m_title->setWordWrap(true);

  m_author = new QLabel(this);
  m_author->setObjectName(QStringLiteral("Author"));
  // The address comes from the file: only a web or mail address becomes a link.
  if (!m_authorName.isEmpty() && IsWebAddress(header.URL())) {
    m_link = header.URL().trimmed();
    m_author->setTextFormat(Qt::RichText);
    // Both the address and the name are HTML-escaped before they go into the anchor, and the link
    // takes the palette's Highlight colour.
    m_author->setText(QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
                          .arg(m_link.toHtmlEscaped(), palette().color(QPalette::Highlight).name(), m_authorName.toHtmlEscaped()));
    m_author->setToolTip(m_link);
    m_author->setCursor(Qt::PointingHandCursor);
    connect(m_author, &QLabel::linkActivated, this, [](const QString& url) { OpenWebAddress(url); });
  } else {
    m_author->setTextFormat(Qt::PlainText);
    m_author->setText(m_authorName);
    // With no author the label is greyed here and its text comes from Translate.
    if (m_authorName.isEmpty()) {
      QPalette grey = m_author->palette();
      grey.setColor(QPalette::WindowText, palette().color(QPalette::Disabled, QPalette::Text));
      m_author->setPalette(grey);
    }
  }

  m_hint = new TMemo(this);
  m_hint->setObjectName(QStringLiteral("Hint"));
  m_hint->setReadOnly(true);
  m_hint->setPlainText(QString(header.Hint().DisplayText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  QPalette shaded = m_hint->palette();
  shaded.setColor(QPalette::Base, ShadedColor(palette()));
  m_hint->setPalette(shaded);
  m_hint->setMinimumSize(360, 140);

  auto* heading = new QVBoxLayout;
  heading->addWidget(m_title);
  heading->addWidget(m_author);
  auto* top = new QHBoxLayout;
  top->addWidget(m_icon);
  top->addLayout(heading, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(top);
  layout->addWidget(m_hint, 1);
  Translate();
}

void TInfoPane::Translate() {
  // Only the placeholder is translated; a real author's name, linked or not, is never overwritten.
  if (m_authorName.isEmpty()) m_author->setText(LangString(TLangSection::Strings, 6));
}

QString TInfoPane::TitleText() const {
  return m_title->text();
}

QString TInfoPane::AuthorText() const {
  // Returns the header's author when there is one, otherwise the placeholder text the label
  // currently shows.
  return m_authorName.isEmpty() ? m_author->text() : m_authorName;
}

QString TInfoPane::HintText() const {
  return m_hint->toPlainText();
}

} // namespace gs
