// SPDX-License-Identifier: GPL-3.0-or-later
// The four small dialogs of the collection editor: line, new group, hint and properties.
#pragma once

#include "documents/ColFiles.h"
#include "documents/ConFiles.h"

#include "ui/controls/HintDialog.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace gs {

class TInfoFields;
class TRecent;
class TIniFileEx;

// "Line": works on a copy of the line.
class TLineDialog : public QDialog, public TLangForm {
public:
  TLineDialog(QWidget* parent, const TColLine& line, const TGroupTable& groups);
  // The copy with the dialog's values.
  const TColLine& Result();

private:
  TColLine m_copy;
  QLineEdit* m_text;
  QSpinBox* m_rating;
  QComboBox* m_group;
  QCheckBox* m_checked;
};

// "New Group": one name, offering the recent list "Group".
class TGroupDialog : public QDialog, public TLangForm {
public:
  TGroupDialog(QWidget* parent, const QStringList& recent);
  QString Name() const;

private:
  QComboBox* m_name;
};

// "Properties: %s": title, author, URL, comment and icon of the collection's header.
class TColDialog : public QDialog, public TLangForm {
public:
  TColDialog(QWidget* parent, const QString& name, const TColInfo& info, TRecent* recent, const QString& iconDir);
  const TColInfo& Result() { return static_cast<const TColInfo&>(Collect()); }

protected:
  // Works on copy, an assigned copy of the header; kind gives the default image.
  TColDialog(QWidget* parent, const QString& name, std::unique_ptr<TInfo> copy, TFileType kind, TRecent* recent,
             const QString& iconDir);
  // The copy with the dialog's values; the author and URL join their recent lists.
  const TInfo& Collect();
  QFormLayout* Form() const;
  // Read-only fields for a header that may not be changed.
  void SetReadOnly(bool readOnly);
  QPushButton* OkButton() const { return m_ok; }

private:
  std::unique_ptr<TInfo> m_copy;
  TInfoFields* m_fields;
  QPushButton* m_ok = nullptr;
};

// The container's properties: the collection's fields and "&Blocked". A blocked header is
// read-only, and OK waits until the box is clicked.
class TConDialog : public TColDialog {
public:
  TConDialog(QWidget* parent, const QString& name, const TConInfo& info, TRecent* recent, const QString& iconDir);
  const TConInfo& Result();

private:
  QCheckBox* m_blocked;
};

} // namespace gs
