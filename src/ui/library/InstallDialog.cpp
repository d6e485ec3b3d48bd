// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/InstallDialog.h"

#include "documents/InsFiles.h"
#include "formats/FileFunctions.h"
#include "formats/FileMessages.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Shell.h"
#include "shell/Packages.h"
#include "ui/controls/IconList.h"
#include "ui/library/InfoPane.h"
#include "ui/controls/TreeColumns.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <cmath>

namespace gs {
namespace {

// The caption holds two parts split by "|"; the callers turn that bar into a line break, so a file
// of 1024 bytes shows "Size: 1024 bytes" above its "Changed:" line.
QString FileFacts(quint64 size, TDateTime changed) {
  return FormatLang(LangCaption(2901, u"Size: %d bytes|Changed: %s"), {QString::number(size), MomentText(changed)});
}

} // namespace

TInstallChoice InstallChoice(TDateTime installerCreated, const TPackage* installed) {
  if (!installed) return TInstallChoice::Install;
  // Days compared on the date part only.
  return std::floor(installerCreated) > std::floor(installed->Created) ? TInstallChoice::Update : TInstallChoice::Restore;
}

// ---- Install

TInstallDialog::TInstallDialog(QWidget* parent, const TInsFile& installer, const TPackage* installed)
    : QDialog(parent), TLangForm(this), m_fileName(installer.FileName()), m_choice(InstallChoice(installer.Info().Created(), installed)) {
  // The installer icon is always used, and the file name, extension included, stands in when the
  // header has no title.
  m_pane = new TInfoPane(installer.Info(), KindIcon(ftInstaller), ExtractFileName(m_fileName), this);
  auto* buttons = new QDialogButtonBox(this);
  // The main button starts with no caption; Translate names it Install, Update or Restore from
  // m_choice, and its accept role closes the dialog through accepted.
  m_go = buttons->addButton(QString(), QDialogButtonBox::AcceptRole);
  m_go->setObjectName(QStringLiteral("Go"));
  m_go->setDefault(true);
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setText(QStringLiteral("&Cancel"));
  // Language id 101 lets TLangForm::Translate replace the Cancel caption.
  SetLangId(cancel, 101);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pane, 1);
  layout->addWidget(buttons);
  Translate();
}

void TInstallDialog::Translate() {
  TLangForm::Translate();
  setWindowTitle(FormatLang(LangCaption(2800, u"Install: %s"), {ExtractFileName(m_fileName)}));
  // The caption depends only on m_choice, which is fixed in the constructor, so it stays the same
  // across retranslations.
  switch (m_choice) {
  case TInstallChoice::Install: m_go->setText(LangCaption(2801, u"&Install")); break;
  case TInstallChoice::Update: m_go->setText(LangCaption(2802, u"&Update")); break;
  case TInstallChoice::Restore: m_go->setText(LangCaption(2803, u"&Restore")); break;
  }
  m_pane->Translate();
}

// ---- Overwrite

TOverwriteDialog::TOverwriteDialog(QWidget* parent, const QString& path, quint32 packedSize, TDateTime packedTime)
    : QDialog(parent), TLangForm(this), m_path(path), m_packedSize(packedSize), m_packedTime(packedTime) {
  auto* question = new QLabel(this);
  question->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
  question->setAlignment(Qt::AlignTop);
  m_message = new QLabel(this);
  m_message->setObjectName(QStringLiteral("Message"));
  m_message->setTextFormat(Qt::PlainText);
  m_message->setWordWrap(true);
  const QIcon kind = KindIcon(FileTypeOf(path));
  // Builds one side of the comparison: a row holding the kind icon and a facts label, and it hands
  // the label back through the reference. It is called twice, the existing file on the left and
  // the packed one on the right.
  const auto filePane = [&](QLabel*& facts) {
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(kind.pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    facts = new QLabel(this);
    facts->setTextFormat(Qt::PlainText);
    row->addWidget(icon);
    row->addWidget(facts, 1);
    return row;
  };
  auto* panes = new QHBoxLayout;
  panes->addLayout(filePane(m_existing), 1);
  panes->addSpacing(16);
  panes->addLayout(filePane(m_packed), 1);
  // The names are set here because the lambda that creates the two labels does not name them.
  m_existing->setObjectName(QStringLiteral("Existing"));
  m_packed->setObjectName(QStringLiteral("Packed"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* yes = buttons->addButton(QDialogButtonBox::Yes);
  QPushButton* all = buttons->addButton(QDialogButtonBox::YesToAll);
  QPushButton* no = buttons->addButton(QDialogButtonBox::No);
  yes->setText(QStringLiteral("&Yes"));
  SetLangId(yes, 103);
  all->setText(QStringLiteral("Yes to &All"));
  SetLangId(all, 2902);
  no->setText(QStringLiteral("&No"));
  SetLangId(no, 2903);
  yes->setDefault(true);
  // Each button stores its answer before it closes the dialog: Yes and Yes to All accept, No
  // rejects. Closing the window any other way leaves the default No.
  connect(yes, &QPushButton::clicked, this, [this] { m_answer = Yes; accept(); });
  connect(all, &QPushButton::clicked, this, [this] { m_answer = YesToAll; accept(); });
  connect(no, &QPushButton::clicked, this, [this] { m_answer = No; reject(); });

  auto* top = new QHBoxLayout;
  top->addWidget(question);
  top->addWidget(m_message, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(panes);
  layout->addWidget(buttons);
  Translate();
}

void TOverwriteDialog::Translate() {
  TLangForm::Translate();
  setWindowTitle(LangCaption(2900, u"Overwrite"));
  QString message = FormatLang(LangString(TLangSection::Strings, 700), {ExtractFileName(m_path)});
  // Both CRLF pairs and "|" separators in the message become line breaks.
  m_message->setText(message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'|', u'\n'));
  const QFileInfo existing(m_path);
  // The existing file's size and time are read from disk each time Translate runs, while the
  // packed file's values are the ones given to the constructor.
  m_existing->setText(FileFacts(quint64(existing.size()), FileModified(m_path)).replace(u'|', u'\n'));
  m_packed->setText(FileFacts(m_packedSize, m_packedTime).replace(u'|', u'\n'));
}

// After exec, writeThis is true for Yes and Yes to All, and yesToAll only for Yes to All; a closed
// window gives false for both.
void TOverwriteDialog::Ask(QWidget* parent, const QString& path, bool& writeThis, bool& yesToAll, quint32 size, TDateTime modified) {
  TOverwriteDialog dialog(parent, path, size, modified);
  dialog.exec();
  writeThis = dialog.Answer() != No;
  yesToAll = dialog.Answer() == YesToAll;
}

// ---- The whole installation

bool InstallPackage(TShell& shell, const QString& fileName) {
  // The shell fills unrecorded with a file name when something could not be written down; that
  // file, resolved through the program folders, is then reported as a write failure.
  QString unrecorded;
  const auto result = shell.InstallPackage(fileName, false, &unrecorded);
  if (!unrecorded.isEmpty()) ShowWriteFailure(shell.Folders().ProgramFile(unrecorded), QString());
  // Every outcome is reported, but only Installed counts as success for the caller.
  shell.ReportInstall(fileName, result);
  return result == TPackages::TInstallResult::Installed;
}

} // namespace gs
