// SPDX-License-Identifier: GPL-3.0-or-later
// TInfoFields: the description fields of a document's header (title, author, URL, comment and
// icon with its commands), edited on a copy that the dialog owns. The collection, container and
// dictionary properties dialogs share them.
#pragma once

#include "formats/FileFunctions.h"

#include <QWidget>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace gs {

class TInfo;
class TRecent;

// An editable drop-down list offering the values of a recent list.
QComboBox* RecentCombo(QWidget* parent, const QStringList& values, const QString& text);

class TInfoFields : public QWidget {
public:
  // copy: not owned; kind gives the image shown without an icon; iconDir: where browsing starts.
  TInfoFields(QWidget* parent, TInfo& copy, TFileType kind, TRecent* recent, const QString& iconDir);

  // Read-only fields for a header that may not be changed.
  void SetReadOnly(bool readOnly);
  bool ReadOnly() const;
  // The fields into the copy; the author and URL join their recent lists.
  void Collect();
  QFormLayout* Form() const { return m_form; }
  // The folder of the icon last chosen by browsing.
  const QString& IconDir() const { return m_iconDir; }
  QToolButton* IconButton() const { return m_icon; }

private:
  void BuildIconMenu();
  void BrowseIcon();
  void UpdateIcon();

  TInfo& m_copy;
  TFileType m_kind;
  TRecent* m_recent;
  QString m_iconDir;
  QLineEdit* m_title;
  QComboBox* m_author;
  QComboBox* m_url;
  QPlainTextEdit* m_comment;
  QToolButton* m_icon;
  QFormLayout* m_form;
};

} // namespace gs
