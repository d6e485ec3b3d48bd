// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs of an installation: TInstallDialog ("Install: %s") shows an installer's header
// and offers Install, Update or Restore; TOverwriteDialog asks whether a file that exists is
// replaced by the packed one. InstallPackage runs a whole installation from the window.
#pragma once

#include "platform/FileTimes.h"
#include "ui/controls/LangForm.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace gs {

class TInfoPane;
class TInsFile;
class TPackage;
class TShell;

enum class TInstallChoice { Install, Update, Restore };

// Install for a package not installed; Update when the installer was made on a later day than
// the installed package; Restore when on the same day or earlier.
TInstallChoice InstallChoice(TDateTime installerCreated, const TPackage* installed);

class TInstallDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  TInstallDialog(QWidget* parent, const TInsFile& installer, const TPackage* installed);
  void Translate() override;
  TInstallChoice Choice() const { return m_choice; }
  TInfoPane& Pane() { return *m_pane; }

private:
  QString m_fileName;
  TInstallChoice m_choice;
  TInfoPane* m_pane = nullptr;
  QPushButton* m_go = nullptr;
};

class TOverwriteDialog : public QDialog, public TLangForm {
  Q_OBJECT
public:
  enum TAnswer { Yes, YesToAll, No };

  TOverwriteDialog(QWidget* parent, const QString& path, quint32 packedSize, TDateTime packedTime);
  void Translate() override;
  // No unless a button said otherwise: closing the window keeps the user's file.
  TAnswer Answer() const { return m_answer; }
  // Shows the dialog and sets the two flags of the question from the answer.
  static void Ask(QWidget* parent, const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime modified);

private:
  QString m_path;
  quint32 m_packedSize;
  TDateTime m_packedTime;
  TAnswer m_answer = No;
  QLabel* m_message = nullptr;
  QLabel* m_existing = nullptr;
  QLabel* m_packed = nullptr;
};

// Installs an installer through the stores (the install dialog asks first); a failure is
// reported with the file's name. True when it was installed.
bool InstallPackage(TShell& shell, const QString& fileName);

} // namespace gs
