// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/library/PkgDialog.h"

#include "formats/FileFilter.h"
#include "formats/IniFilesEx.h"
#include "formats/LangFrm.h"
#include "shell/Shell.h"
#include "shell/Packages.h"
#include "ui/controls/FileDialogs.h"
#include "ui/library/InstallDialog.h"
#include "ui/library/PkgModel.h"
#include "ui/controls/TreeColumns.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace gs {
namespace {

// The layout is stored under "Packages" with one entry per column, four in the order of
// TPkgModel's columns.
const TColumnLayoutDef kPkgLayout = {QStringLiteral("Packages"), {{240, true}, {140, true}, {120, true}, {120, true}}};

} // namespace

TPkgDialog::TPkgDialog(QWidget* parent, TShell& shell, const TUiContext& context)
    : QDialog(parent), TLangForm(this), m_shell(shell), m_context(context) {
  // The model and the view are children of the dialog and are freed with it.
  m_model = new TPkgModel(shell.Packages(), this);
  m_list = new QTreeView(this);
  m_list->setObjectName(QStringLiteral("List"));
  m_list->setRootIsDecorated(false);
  m_list->setUniformRowHeights(true);
  m_list->setAllColumnsShowFocus(true);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setModel(m_model);
  m_list->setSortingEnabled(true);
  m_list->header()->setFirstSectionMovable(false);
  m_list->header()->setContextMenuPolicy(Qt::CustomContextMenu);
  const TSettings* s = context.settings;
  // Without settings the small icons are used; the row height in the style sheet follows the icon
  // size, 18 for 16 pixels and 26 for 24.
  const bool small = !s || s->pkgSmallIcons;
  m_list->setIconSize(small ? QSize(16, 16) : QSize(24, 24));
  m_list->setStyleSheet(ItemStyleSheet(s && s->pkgShowGrid, small ? 18 : 26));
  if (context.ini) ReadColumnLayout(*context.ini, kPkgLayout, *m_list->header());
  else ApplyDefaultLayout(kPkgLayout, *m_list->header());
  // Sorts the model by the sort indicator the saved or default layout left on the header.
  m_list->sortByColumn(m_list->header()->sortIndicatorSection(), m_list->header()->sortIndicatorOrder());
  m_list->setMinimumSize(660, 240);

  auto* buttons = new QDialogButtonBox(this);
  m_install = buttons->addButton(QStringLiteral("&Install..."), QDialogButtonBox::ActionRole);
  // SetLangId ties each button to a language id so that Translate can replace the English default
  // text.
  SetLangId(m_install, 2401);
  m_uninstall = buttons->addButton(QStringLiteral("&Uninstall"), QDialogButtonBox::ActionRole);
  SetLangId(m_uninstall, 2402);
  QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
  close->setText(QStringLiteral("&Close"));
  SetLangId(close, 102);
  connect(m_install, &QPushButton::clicked, this, [this] { Install(); });
  connect(m_uninstall, &QPushButton::clicked, this, [this] { Uninstall(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // A double click goes to Uninstall, which still asks for confirmation.
  connect(m_list, &QTreeView::doubleClicked, this, [this] { Uninstall(); });
  connect(m_list->header(), &QHeaderView::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowColumnMenu(*m_list->header(), at); });
  connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateButtons(); });
  // Removing rows can take away the selected package, so the Uninstall button is checked again.
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { UpdateButtons(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list, 1);
  layout->addWidget(buttons);
  // Uninstall starts disabled unless a row is selected.
  UpdateButtons();
  Translate();
}

TPkgDialog::~TPkgDialog() {
  // The column layout is written back only when an ini file was given.
  if (m_context.ini) WriteColumnLayout(*m_context.ini, kPkgLayout, *m_list->header());
}

void TPkgDialog::Translate() {
  TLangForm::Translate();
  setWindowTitle(LangCaption(2400, u"Packages"));
  m_model->Retranslate();
}

void TPkgDialog::UpdateButtons() {
  m_uninstall->setEnabled(m_list->selectionModel()->hasSelection());
}

void TPkgDialog::Install() {
  TSettings* s = m_context.settings;
  // The file dialog starts in the last folder used for installing, or in the shell's installers
  // folder when none is remembered.
  const QString start = s && !s->installDir.isEmpty() ? s->installDir : m_shell.Folders().installersDir;
  const QStringList files = FileDialogs().OpenFiles(this, LangCaption(2407, u"Install"), start,
                                                    NameFilters(BuildFileFilter({ftInstaller}, false, true)), false);
  if (files.isEmpty()) return;
  // The folder of the chosen file is remembered; only the first file is installed.
  if (s) s->installDir = QFileInfo(files.front()).absolutePath();
  InstallPackage(m_shell, files.front());
  // Refresh re-sorts and repaints because the installation may have changed fields of listed
  // packages.
  m_model->Refresh();
}

void TPkgDialog::Uninstall() {
  const QModelIndexList rows = m_list->selectionModel()->selectedRows();
  const TPackage* package = rows.isEmpty() ? nullptr : m_model->PackageAt(rows.front());
  if (!package) return;
  // The store is read again under the program folder's lock, which makes new package
  // objects: the package is found again by its identity.
  const TGuid guid = package->Guid;
  // Any answer other than Yes cancels before the store is touched.
  if (ShowLangMessage(511, {package->Title.DisplayText()}) != TMsgAnswer::Yes) return;
  // If the package is gone after the store is read again, the lambda uninstalls nothing; a
  // non-empty result is shown in the write-locked message.
  const QString unrecorded = m_shell.UpdateStores([&] {
    if (TPackage* current = m_shell.Packages().FindByGuid(guid)) m_shell.Packages().Uninstall(*current, true);
  });
  if (!unrecorded.isEmpty()) ShowLangMessage(msgFileWriteLocked, {unrecorded});
  m_model->Refresh();
  UpdateButtons();
}

} // namespace gs
