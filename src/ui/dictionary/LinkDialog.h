// SPDX-License-Identifier: GPL-3.0-or-later
// TLinkDialog ("Link"): one link of a dictionary: the linked file, its title, its parameters
// as read from the file, and whether its data is cached. Works on a copy of the link that OK
// assigns to it; a new file is read before the dialog closes.
#pragma once

#include "model/Links.h"
#include "ui/controls/LangForm.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace gs {

class TEditor;
class TShell;

class TLinkDialog : public QDialog, public TLangForm {
public:
  // link and links: not owned (link may be a new one, not yet among links); baseFolder: the
  // dictionary's folder. Read-only: nothing is applied.
  TLinkDialog(QWidget* parent, TLink& link, const TLinks& links, bool readOnly, const QString& baseFolder, TShell& shell);

  const TLink& Working() const { return m_work; }
  // Reads the file's title and parameters into the copy; false (with the message) when it
  // cannot be read.
  bool Update();
  void Translate() override;
  void accept() override;

  // Answers Yes to "visit the program's site" after a newer file.
  std::function<void()> OnVisitWebSite;

  TEditor* NameEditor() const { return m_name; }
  TEditor* FileEditor() const { return m_file; }
  QLabel* ParamLabel() const { return m_params; }
  QCheckBox* CachingCheckBox() const { return m_caching; }
  QPushButton* OkButton() const { return m_ok; }

private:
  void ShowParams();
  void ShowTitle();
  bool LinkedElsewhere(const QString& fileName) const;

  TLink& m_link;
  const TLinks& m_links;
  bool m_readOnly;
  QString m_baseFolder;
  TShell& m_shell;
  TLink m_work;
  bool m_showing = false;
  TEditor* m_name;
  TEditor* m_file;
  QLabel* m_params;
  QPushButton* m_update;
  QCheckBox* m_caching;
  QPushButton* m_ok;
};

} // namespace gs
