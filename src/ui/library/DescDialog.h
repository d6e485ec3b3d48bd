// SPDX-License-Identifier: GPL-3.0-or-later
// TDescDialog: "Description: %s", the metadata of a file as a reader meets it: its icon, its
// title in bold, the author (a link when the header names a web address) and the hint.
#pragma once

#include "ui/controls/LangForm.h"

#include <QDialog>

namespace gs {

class TInfo;
class TInfoPane;
class TLibrary;

class TDescDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  // Reads the file's header (a failure leaves the fields empty); the file is entered in the
  // library, so that its entry gives the icon. library may be null.
  TDescDialog(QWidget* parent, const QString& fileName, TLibrary* library);
  // Shows a header already read (an installer's, a document's).
  TDescDialog(QWidget* parent, const QString& fileName, const TInfo& header, TLibrary* library);

  void Translate() override;
  TInfoPane& Pane() { return *m_pane; }

private:
  void Build(const TInfo& header, TLibrary* library);

  QString m_fileName;
  TInfoPane* m_pane = nullptr;
};

} // namespace gs
