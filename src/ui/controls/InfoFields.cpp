// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/InfoFields.h"

#include "formats/Info.h"
#include "shell/Recent.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/HintDialog.h"
#include "ui/controls/IconList.h"
#include "ui/controls/LangForm.h"
#include "ui/controls/Memo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>

namespace gs {

// Builds a form of title, author, URL, comment and icon over a TInfo that the caller owns. The
// fields start from that copy, and Collect writes them back: an untouched title or comment is left
// as it was, and a non-empty author or URL joins its recent list. The icon button's menu (browse,
// copy, paste, reset) changes the copy's icon at once and repaints it through UpdateIcon, so
// Collect does not handle the icon. The read-only state lives in the title field, and the menu
// enables its commands from that state each time it opens.
QComboBox* RecentCombo(QWidget* parent, const QStringList& values, const QString& text) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->addItems(values);
  combo->setCurrentText(text);
  return combo;
}

TInfoFields::TInfoFields(QWidget* parent, TInfo& copy, TFileType kind, TRecent* recent, const QString& iconDir)
    : QWidget(parent), m_copy(copy), m_kind(kind), m_recent(recent), m_iconDir(iconDir) {
  m_title = new QLineEdit(copy.Title().DisplayText(), this);
  m_title->setMinimumWidth(320);
  // Without a recent list, the drop-downs offer no values but still hold the current one as their
  // editable text.
  m_author = RecentCombo(this, recent ? recent->Values(QStringLiteral("Author")) : QStringList(), copy.Author());
  m_url = RecentCombo(this, recent ? recent->Values(QStringLiteral("URL")) : QStringList(), copy.URL());
  m_comment = new TMemo(PlainText(copy.Hint().DisplayText()), this);
  m_icon = new QToolButton(this);
  m_icon->setIconSize(QSize(32, 32));
  // With MenuButtonPopup, clicking the button itself browses and its arrow opens the menu.
  m_icon->setPopupMode(QToolButton::MenuButtonPopup);
  BuildIconMenu();
  UpdateIcon();
  m_form = new QFormLayout(this);
  m_form->setContentsMargins(0, 0, 0, 0);
  AddLabelledRow(m_form, this, 3301, u"&Title:", m_title);
  AddLabelledRow(m_form, this, 3302, u"&Author:", m_author);
  AddLabelledRow(m_form, this, 3303, u"&URL:", m_url);
  AddLabelledRow(m_form, this, 3304, u"Co&mment:", m_comment);
  AddLabelledRow(m_form, this, 3305, u"&Icon:", m_icon);
}

void TInfoFields::BuildIconMenu() {
  auto* menu = new QMenu(m_icon);
  QAction* browse = menu->addAction(QStringLiteral("&Browse..."));
  menu->addSeparator();
  QAction* copy = menu->addAction(QStringLiteral("&Copy"));
  QAction* paste = menu->addAction(QStringLiteral("&Paste"));
  menu->addSeparator();
  QAction* reset = menu->addAction(QStringLiteral("&Reset"));
  SetLangId(browse, 3306);
  SetLangId(copy, 3307);
  SetLangId(paste, 3308);
  SetLangId(reset, 3309);
  m_icon->setMenu(menu);
  // Enabling is worked out each time the menu opens, so it follows the read-only state and the
  // clipboard as they are at that moment. Copy stays available in a read-only form.
  connect(menu, &QMenu::aboutToShow, this, [=, this] {
    const bool open = !ReadOnly();
    copy->setEnabled(!m_copy.Icon().isEmpty());
    reset->setEnabled(open && !m_copy.Icon().isEmpty());
    paste->setEnabled(open && !QApplication::clipboard()->text().isEmpty());
    browse->setEnabled(open);
  });
  connect(m_icon, &QToolButton::clicked, this, [this] {
    if (!ReadOnly()) BrowseIcon();
  });
  connect(browse, &QAction::triggered, this, [this] { BrowseIcon(); });
  connect(copy, &QAction::triggered, this, [this] { QApplication::clipboard()->setText(m_copy.Icon()); });
  connect(paste, &QAction::triggered, this, [this] {
    // The trimmed clipboard text becomes the icon name without any check; if it cannot be read,
    // UpdateIcon shows the kind's image instead.
    m_copy.SetIcon(QApplication::clipboard()->text().trimmed());
    UpdateIcon();
  });
  connect(reset, &QAction::triggered, this, [this] {
    m_copy.SetIcon(QString());
    UpdateIcon();
  });
}

void TInfoFields::BrowseIcon() {
  // Browsing starts at the current icon when it is an existing file, and otherwise at the last
  // browsed folder.
  const QString start = QFileInfo(m_copy.Icon()).isFile() ? m_copy.Icon() : m_iconDir;
  const QStringList names = FileDialogs().OpenFiles(this, QString(), start, QStringList{QStringLiteral("Icons (*.ico *.png)")}, false);
  if (names.isEmpty()) return;
  m_copy.SetIcon(names.front());
  // The folder is kept for the next browse and is what IconDir returns.
  m_iconDir = QFileInfo(names.front()).absolutePath();
  UpdateIcon();
}

void TInfoFields::SetReadOnly(bool readOnly) {
  m_title->setReadOnly(readOnly);
  m_comment->setReadOnly(readOnly);
  // The combo boxes are disabled rather than set read-only.
  m_author->setEnabled(!readOnly);
  m_url->setEnabled(!readOnly);
}

bool TInfoFields::ReadOnly() const {
  // The title field stands for the whole form, since SetReadOnly always sets all the fields
  // together.
  return m_title->isReadOnly();
}

void TInfoFields::UpdateIcon() {
  m_icon->setIcon(IconList().IconOr(m_copy.Icon(), m_kind));
  m_icon->setToolTip(m_copy.Icon());
}

void TInfoFields::Collect() {
  // Untouched fields leave the copy as it was: a title in another language, or a comment with
  // lone line feeds, is not rewritten by merely opening the dialog.
  if (m_title->text() != m_copy.Title().DisplayText()) m_copy.Title().SetCurrentText(m_title->text());
  // Author and URL are written every time, even when unchanged.
  m_copy.SetAuthor(m_author->currentText());
  m_copy.SetURL(m_url->currentText());
  QString comment = m_comment->toPlainText();
  // The comment is compared in its field form with '\n' breaks, and only a changed comment is
  // stored, with '\r\n' breaks.
  if (comment != PlainText(m_copy.Hint().DisplayText())) {
    m_copy.Hint().SetCurrentText(comment.replace(u'\n', QStringLiteral("\r\n")));
  }
  if (m_recent) {
    if (!m_copy.Author().isEmpty()) m_recent->Add(QStringLiteral("Author"), m_copy.Author());
    if (!m_copy.URL().isEmpty()) m_recent->Add(QStringLiteral("URL"), m_copy.URL());
  }
}

} // namespace gs
