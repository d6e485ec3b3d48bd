// The four small dialogs of the collection editor: line, new group, hint and properties.
#pragma once

#include "documents/ColFiles.h"

#include "ui/LangForm.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;

namespace gs {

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

// "Hint": a multi-line text whose size is kept in the settings under "HintDialog".
class THintDialog : public QDialog, public TLangForm {
public:
  THintDialog(QWidget* parent, const TLangStr& hint, TIniFileEx* settings);
  ~THintDialog() override;
  const TLangStr& Result();

private:
  TLangStr m_copy;
  QPlainTextEdit* m_text;
  TIniFileEx* m_settings;
};

// "Properties: %s": title, author, URL, comment and icon of the collection's header.
class TColDialog : public QDialog, public TLangForm {
public:
  TColDialog(QWidget* parent, const QString& name, const TColInfo& info, TRecent* recent, const QString& iconDir);
  const TColInfo& Result();

private:
  void UpdateIcon();

  TColInfo m_copy;
  TRecent* m_recent;
  QString m_iconDir;
  QLineEdit* m_title;
  QComboBox* m_author;
  QComboBox* m_url;
  QPlainTextEdit* m_comment;
  QToolButton* m_icon;
};

} // namespace gs
