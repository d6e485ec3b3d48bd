// SPDX-License-Identifier: GPL-3.0-or-later
// TItemDialog: "Container Item", the name, file name and hidden mark of one container item.
#pragma once

#include "documents/ConFiles.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace gs {

class TItemDialog : public QDialog, public TLangForm {
public:
  TItemDialog(QWidget* parent, const TItem& item, const QString& browseFolder);
  // The name's table with the typed text as the current language's.
  const TLangStr& Name();
  QString FileName() const;
  bool Hidden() const;

private:
  TLangStr m_name;
  QLineEdit* m_nameEdit;
  QLineEdit* m_fileEdit = nullptr;
  QCheckBox* m_hidden;
};

} // namespace gs
