// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/DescDialog.h"

#include "formats/FileFunctions.h"
#include "formats/Info.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Library.h"
#include "ui/controls/IconList.h"
#include "ui/library/InfoPane.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace gs {
// LoadHeader may throw; any exception is swallowed so the dialog still opens, showing whatever the
// header holds after the failed read, and the pane's title falls back to the file's own name.
TDescDialog::TDescDialog(QWidget* parent, const QString& fileName, TLibrary* library)
    : QDialog(parent), TLangForm(this), m_fileName(fileName) {
  TInfo header(true);
  try {
    header.LoadHeader(fileName);
  } catch (...) {
    // A file that cannot be read is described by its name alone.
  }
  Build(header, library);
}

// Takes a header the caller has already read, so no file is opened here; only the library lookup
// in Build touches the file name.
TDescDialog::TDescDialog(QWidget* parent, const QString& fileName, const TInfo& header, TLibrary* library)
    : QDialog(parent), TLangForm(this), m_fileName(fileName) {
  Build(header, library);
}

void TDescDialog::Build(const TInfo& header, TLibrary* library) {
  QIcon icon;
  // The icon is looked up in order: first the library entry's own icon (RegisterFile enters the
  // file if it is new), then, when that gives nothing, the icon of the document kind found from
  // the header's signature; with neither, the pane shows no picture.
  if (library)
    if (const TLibItem* item = library->RegisterFile(m_fileName, true)) icon = IconList().IconOr(item->Icon, FileTypeOf(m_fileName));
  if (icon.isNull()) {
    const TFileType kind = DocumentKindOf(header.Signature());
    if (kind != ftNone) icon = KindIcon(kind);
  }
  // The fallback title is the file name without folder or extension, so "/data/Words.dic" stands
  // as "Words" when the header has no title.
  m_pane = new TInfoPane(header, icon, ChangeFileExt(ExtractFileName(m_fileName), QString()), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // With its letter, as every other control of the program has.
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Close"));
  SetLangId(buttons->button(QDialogButtonBox::Close), 102);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pane, 1);
  layout->addWidget(buttons);
  // Translate runs last because it reaches m_pane and sets the window title from the file name.
  Translate();
}

void TDescDialog::Translate() {
  TLangForm::Translate();
  setWindowTitle(FormatLang(LangCaption(2710, u"Description: %s"), {ExtractFileName(m_fileName)}));
  m_pane->Translate();
}

} // namespace gs
