// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/dictionary/LinkDialog.h"

#include "formats/FileMessages.h"
#include "formats/Exceptions.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "ui/controls/Editors.h"
#include "ui/controls/RecentEditor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {

// The dialog edits m_work, a copy of link, and only accept assigns that copy back, so Cancel or a
// refused accept leaves link as it was. The file editor shows the name relative to the base
// folder, and its handler stores the name expanded again.
TLinkDialog::TLinkDialog(QWidget* parent, TLink& link, const TLinks& links, bool readOnly, const QString& baseFolder,
                         TShell& shell)
    : QDialog(parent), TLangForm(this), m_link(link), m_links(links), m_readOnly(readOnly), m_baseFolder(baseFolder),
      m_shell(shell) {
  // The copy is made before any widget is built, because the file text, the caching box and the
  // shown title are all read from m_work.
  m_work.Assign(link);
  // Names are resolved against a file of the folder.
  if (!m_baseFolder.isEmpty() && !m_baseFolder.endsWith(u'/')) m_baseFolder += u'/';
  setWindowTitle(QStringLiteral("Link"));
  SetLangId(this, 3900);
  m_name = new TEditor(this, {}, QString(), *StdOptions().eoLinkIdent);
  m_file = RecentEditor(this, shell, QStringLiteral("LinkFile"), m_baseFolder);
  m_file->setMinimumWidth(360);
  // An empty file name stays empty instead of becoming the bare base folder.
  m_file->SetText(m_work.FileName().isEmpty() ? QString() : MakeRelative(m_baseFolder, m_work.FileName()));
  m_params = new QLabel(this);
  m_params->setMinimumWidth(200);
  m_update = new QPushButton(QStringLiteral("&Update"), this);
  m_update->setToolTip(QStringLiteral("Update the parameters of the link"));
  SetLangId(m_update, 3904);
  m_caching = new QCheckBox(QStringLiteral("C&ache data"), this);
  m_caching->setChecked(m_work.Caching());
  SetLangId(m_caching, 3905);
  auto* params = new QHBoxLayout;
  params->addWidget(m_params, 1);
  params->addWidget(m_update);
  auto* form = new QFormLayout;
  AddLabelledRow(form, this, 3901, u"&Name:", m_name);
  AddLabelledRow(form, this, 3902, u"&Filename:", m_file);
  auto* paramsLabel = new QLabel(QStringLiteral("&Parameters:"), this);
  paramsLabel->setBuddy(m_update);
  SetLangId(paramsLabel, 3903);
  form->addRow(paramsLabel, params);
  form->addRow(QString(), m_caching);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  QDialogButtonBox* buttons = OkCancel(this);
  m_ok = buttons->button(QDialogButtonBox::Ok);
  // In read-only mode OK is disabled, and accept also returns at once, so the link is never
  // assigned.
  m_ok->setEnabled(!readOnly);
  layout->addWidget(buttons);
  // A typed file name replaces the copy's name with the expanded path, or with an empty string
  // when the text is empty. The guard skips this while ShowTitle is writing the editors.
  m_file->OnChange = [this](TEditor& e) {
    if (m_showing) return;
    m_work.SetFileName(e.Text().isEmpty() ? QString() : ExpandRelative(m_baseFolder, e.Text()));
    ShowTitle();
  };
  // ShowTitle writes the display text into this editor with m_showing set, and this handler skips
  // that write. Otherwise the display text would be stored back as the title's current text.
  m_name->OnChange = [this](TEditor& e) {
    if (!m_showing) m_work.Title().SetCurrentText(e.Text());
  };
  connect(m_caching, &QCheckBox::toggled, this, [this](bool on) { m_work.SetCaching(on); });
  connect(m_update, &QPushButton::clicked, this, [this] { Update(); });
  // Translate runs ShowTitle and ShowParams again after the language captions are applied.
  ShowParams();
  Translate();
}

// m_showing is raised around SetText so that the name editor's OnChange does not echo the text
// back into the title.
void TLinkDialog::ShowTitle() {
  m_showing = true;
  m_name->SetText(m_work.Title().DisplayText());
  m_showing = false;
}

void TLinkDialog::ShowParams() {
  // With no parameters the label shows a language string instead of names, and it uses the
  // disabled text colour.
  const bool any = m_work.ParamCount() > 0;
  // Cut at its end when the names are too many for the line.
  const QString text = any ? m_work.ParamNames() : LangString(TLangSection::Strings, 4);
  // Eliding uses the label's width at the time of the call, so the text is only cut again when
  // ShowParams runs again.
  m_params->setText(m_params->fontMetrics().elidedText(text, Qt::ElideRight, m_params->width()));
  // The tooltip holds the full list of names, which the elided line may cut. It is cleared when
  // there are no names.
  m_params->setToolTip(any ? text : QString());
  QPalette palette = m_params->palette();
  palette.setColor(QPalette::WindowText, QApplication::palette().color(any ? QPalette::Active : QPalette::Disabled,
                                                                        any ? QPalette::ButtonText : QPalette::Text));
  m_params->setPalette(palette);
}

void TLinkDialog::Translate() {
  TLangForm::Translate();
  ShowTitle();
  ShowParams();
}

// Update returns false without a message when no file name is set, and puts the focus on the file
// editor. Otherwise Refresh reads the file into the copy. If it throws, the read failure is
// reported and false is returned. A version error answered with Yes also calls OnVisitWebSite when
// that is set. On success the parameters and the title are shown from the refreshed copy.
bool TLinkDialog::Update() {
  if (m_work.FileName().isEmpty()) {
    m_file->setFocus();
    return false;
  }
  try {
    m_work.Refresh();
  } catch (const std::exception& e) {
    const TMsgAnswer answer = ShowReadFailure(e, m_work.FileName());
    if (dynamic_cast<const EWrongVersion*>(&e) && answer == TMsgAnswer::Yes && OnVisitWebSite) OnVisitWebSite();
    return false;
  }
  ShowParams();
  ShowTitle();
  return true;
}

// The check compares with every link except the edited one, by address and with SameText. A new
// link that is not yet in links is therefore compared with all of them.
bool TLinkDialog::LinkedElsewhere(const QString& fileName) const {
  for (int i = 0; i < m_links.Count(); ++i) {
    const TLink* other = m_links.Link(i);
    if (other != &m_link && SameText(other->FileName(), fileName)) return true;
  }
  return false;
}

// The checks run in this order: read-only, empty title, empty file name, then (only for a changed
// file) a duplicate check and a read. Each failed check returns with the dialog still open.
void TLinkDialog::accept() {
  if (m_readOnly) return;
  if (m_work.Title().DisplayText().isEmpty()) {
    m_name->setFocus();
    return;
  }
  if (m_work.FileName().isEmpty()) {
    m_file->setFocus();
    return;
  }
  // An unchanged file is not read again: its parameters are the ones the link has.
  if (!SameText(m_work.FileName(), m_link.FileName())) {
    if (LinkedElsewhere(m_work.FileName())) {
      // The message names only the bare file name of the duplicate, not its folder.
      ShowLangMessage(508, {ExtractFileName(m_work.FileName())});
      return;
    }
    if (!Update()) return;
  }
  // The link is assigned only after every check has passed, so a refused OK never changes it.
  m_link.Assign(m_work);
  // The expanded path goes into the recent list under the same "LinkFile" key the file editor was
  // created with.
  AddRecent(m_shell, QStringLiteral("LinkFile"), m_work.FileName());
  QDialog::accept();
}

} // namespace gs
