// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/container/ConFrame.h"

#include "formats/FileFilter.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/Buffers.h"
#include "shell/Library.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/collection/ColDialogs.h"
#include "ui/container/ConModel.h"
#include "ui/container/ItemDialog.h"
#include "ui/controls/Clipboard.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/HintMark.h"
#include "ui/controls/ShellServices.h"
#include "ui/controls/TreeColumns.h"
#include "ui/library/DescDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QToolBar>
#include <functional>

namespace gs {
namespace {

// True for the three kinds of file that open as documents. Opening, registering and describing an
// item are offered only for these; OpenFile also lets an installer through.
bool IsDocumentKind(TFileType kind) {
  return kind == ftCollection || kind == ftDictionary || kind == ftContainer;
}

// Every item below parent, depth first.
void WalkItems(TItem& parent, const std::function<void(TItem&)>& visit) {
  // Visits each child before that child's own children, so the order is depth first. The parent
  // itself is never visited, which is why ItemDeleting notes the deleted item separately.
  for (int i = 0; i < parent.ChildCount(); ++i) {
    visit(parent.Child(i));
    WalkItems(parent.Child(i), visit);
  }
}

} // namespace

// The model's callbacks read the shell at each call, not here, so a master dictionary or list file
// chosen later still shows in the rows.
TConDoc::TConDoc(TConDocument& document, TShell& shell, const TUiContext& context, QWidget* parent)
    : TDocFrame(document, context, csContainer, parent), m_document(document), m_shell(shell) {
  m_model = new TConModel(document, &shell.Library(), this);
  m_model->MasterFile = [this] { return m_shell.Generator().DicFile(); };
  m_model->ListFile = [this] { return m_shell.AppIniFile().ListFile(); };
  m_model->OnRename = [this](TItem& item, const QString& text) { m_document.Rename(item, text); };
  auto* tree = new TDocTree(this);
  tree->setObjectName(QStringLiteral("Tree"));
  tree->setHeaderHidden(true);
  tree->setUniformRowHeights(true);
  tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  tree->setModel(m_model);
  tree->setItemDelegate(new THintMarkDelegate(tree));
  // Before the frame's own connection, which updates the commands from the selection.
  connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { m_selectionValid = false; });
  SetTree(tree);
  // Only file items are activated; a double click on a folder does nothing here.
  connect(tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (TItem* item = m_model->ItemAt(index); item && item->Kind() == ikFile) Activate(*item);
  });
  // The popup is chosen when it is asked for, so a document that becomes blocked gets the short
  // menu, which has no editing commands.
  connect(tree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { ShowPopup(m_document.Blocked() ? m_shortPopup : m_popup, at); });
  BindCommands();
  BindItemCommands();
  BindEditCommands();
  BuildPopups();
  // SelectedItems caches item pointers. Any reset, relayout, insert or remove drops that cache, so
  // the next call reads the tree again instead of handing out items from before the change.
  const auto invalidate = [this] { m_selectionValid = false; };
  connect(m_model, &QAbstractItemModel::modelReset, this, invalidate);
  connect(m_model, &QAbstractItemModel::layoutChanged, this, invalidate);
  connect(m_model, &QAbstractItemModel::rowsInserted, this, invalidate);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, invalidate);
  // The document notifies this frame through this link; the destructor clears it again.
  document.SetConView(this);
  UpdateView();
  // Runs after UpdateView, so the model has already been reset to match the blocked state before
  // any row is expanded.
  RevealMarked();  // the document may have been loaded before its frame was made
}

TConDoc::~TConDoc() {
  m_document.SetConView(nullptr);
}

void TConDoc::BindCommands() {
  TCommandContext& c = Context();
  // The commands share these enable tests: open means the document is not blocked, and focused
  // also needs a current item.
  const auto open = [this] { return !m_document.Blocked(); };
  const auto focused = [this] { return !m_document.Blocked() && FocusedItem(); };
  c.Bind("InsertSibling", [this] { InsertFiles(false); }, open);
  // Children can be inserted only under a folder.
  c.Bind("InsertChild", [this] { InsertFiles(true); }, [this] {
    return !m_document.Blocked() && FocusedItem() && FocusedItem()->Kind() == ikFolder;
  });
  // FocusedItem may be empty here, since only the open test guards this command; the new folder
  // gets a translated default name.
  c.Bind("InsertFolder", [this] { m_document.InsertFolder(FocusedItem(), LangString(TLangSection::Strings, 110)); }, open);
  // Enabled only when the focused item has a sibling before it. Move down likewise needs one after
  // it: with three children, index 2 gives 3 < 3, so it stays off.
  c.Bind("DocumentMoveUp", [this] { m_document.MoveUp(*FocusedItem()); }, [this] {
    return !m_document.Blocked() && FocusedItem() && FocusedItem()->Index() > 0;
  });
  c.Bind("DocumentMoveDown", [this] { m_document.MoveDown(*FocusedItem()); }, [this] {
    const TItem* item = FocusedItem();
    return !m_document.Blocked() && item && item->Index() + 1 < item->ParentItem()->ChildCount();
  });
  // The action's checked state is HiddenState of the selection, and triggering it gives every
  // selected item the negation of that state.
  c.Bind("DocumentHidden", [this] {
    const TItemList items = SelectedItems();
    m_document.SetHidden(items, !TConDocument::HiddenState(items));
  }, [this] { return !m_document.Blocked() && !SelectedItems().empty(); },
         [this] { return TConDocument::HiddenState(SelectedItems()); });
  c.Bind("DocumentHint", [this] {
    if (TItem* item = FocusedItem()) EditHint(item->Hint(), [this, item](const TLangStr& hint) { m_document.SetHint(*item, hint); });
  }, focused);
  // Sorts by the model's display text, so the order matches the names the tree shows.
  c.Bind("SortByName", [this] {
    m_document.SortByName(*FocusedItem(), [this](const TItem& item) { return m_model->DisplayText(item); });
  }, focused);
  c.Bind("SortByFilename", [this] { m_document.SortByFileName(*FocusedItem()); }, focused);
  // Packing needs a saved file name, since the installer is made from the file on disk.
  c.Bind("DocumentPack", [this] { Pack(); }, [this] { return !m_document.FileName().isEmpty(); });
  c.Bind("DocumentProperties", [this] { EditProperties(); });
}

void TConDoc::BindItemCommands() {
  TCommandContext& c = Context();
  // The focused item, but only when it is a file. Each action below dereferences this result and
  // relies on its own enable test having checked it.
  const auto file = [this]() -> const TItem* {
    const TItem* item = FocusedItem();
    return item && item->Kind() == ikFile ? item : nullptr;
  };
  c.Bind("ItemOpen", [this, file] { OpenFile(*file()); }, [file] { return file() != nullptr; });
  // Offered only for a dictionary that is not already the master.
  c.Bind("ItemSelect", [this, file] { m_shell.AssignMasterDictionary(file()->FileName()); }, [this, file] {
    const TItem* item = file();
    return item && FileTypeOf(item->FileName()) == ftDictionary && !IsMaster(*item);
  });
  // Offered while the library has no entry for the file, or has one that is not visible.
  c.Bind("ItemRegister", [this, file] { m_shell.Library().ShowFile(file()->FileName()); }, [this, file] {
    const TItem* item = file();
    if (!item || !IsDocumentKind(FileTypeOf(item->FileName()))) return false;
    const TLibItem* entry = m_shell.Library().FindEntry(item->FileName());
    return !entry || !entry->Visible();
  });
  c.Bind("ItemDescription", [this, file] {
    TDescDialog dialog(this, file()->FileName(), &m_shell.Library());
    dialog.exec();
  }, [file] { return file() && IsDocumentKind(FileTypeOf(file()->FileName())); });
}

void TConDoc::BindEditCommands() {
  TCommandContext& c = Context();
  // Copying needs only that no in-place edit is running, so it also works in a blocked document;
  // the other edits also need the document open.
  const auto idle = [this] { return !Tree().Editing(); };
  const auto open = [this] { return !Tree().Editing() && !m_document.Blocked(); };
  c.Bind("EditEdit", [this] { Tree().edit(Tree().currentIndex()); }, [this, open] { return open() && FocusedItem(); });
  c.Bind("EditEditWindow", [this] { EditItemWindow(); }, [this, open] { return open() && FocusedItem(); });
  c.Bind("EditCopy", [this] { SetClipboardText(TConDocument::CopyItems(SelectedItems())); },
         [this, idle] { return idle() && !SelectedItems().empty(); });
  // The same list is copied first and then deleted, so the clipboard holds exactly what was
  // removed.
  c.Bind("EditCut", [this] {
    const TItemList items = SelectedItems();
    SetClipboardText(TConDocument::CopyItems(items));
    m_document.DeleteItems(items);
  }, [this, open] { return open() && !SelectedItems().empty(); });
  // The buffer's items while the clipboard still holds their copy; text copied elsewhere is
  // no container item.
  c.Bind("EditPaste", [this] { m_document.Paste(FocusedItem()); },
         [open] { return open() && !ConBuffer().IsEmpty() && ClipboardIsOwn(); });
  c.Bind("EditDelete", [this] { m_document.DeleteItems(SelectedItems()); },
         [this, open] { return open() && !SelectedItems().empty(); });
  // Tests only the top-level row count.
  c.Bind("EditSelectAll", [this] { Tree().selectAll(); }, [this] { return m_model->rowCount() > 0; });
}

void TConDoc::BuildDocumentMenu(TCommands& c, QMenu* menu) {
  auto* insert = menu->addMenu(QStringLiteral("&Insert"));
  // The submenu captions get language ids so that translation can replace the placeholder text.
  SetLangId(insert, 3216);
  c.AddItems(insert, {"InsertSibling", "InsertChild", "InsertFolder"});
  c.AddItems(menu, {"-", "DocumentMoveUp", "DocumentMoveDown"});
  auto* sort = menu->addMenu(QStringLiteral("&Sort"));
  SetLangId(sort, 3217);
  c.AddItems(sort, {"SortByName", "SortByFilename"});
  c.AddItems(menu, {"-", "DocumentHidden", "DocumentHint", "-", "ItemOpen", "ItemSelect", "ItemRegister", "ItemDescription",
                    "-", "DocumentPack", "DocumentProperties"});
}

// Two popups are built: the full one, and a short one for blocked documents that offers only the
// item commands and copying. Both open the item by default.
void TConDoc::BuildPopups() {
  TCommands& c = Registry();
  m_popup = new QMenu(this);
  c.AddItems(m_popup, {"ItemOpen", "ItemSelect", "ItemRegister", "ItemDescription", "-"});
  auto* insert = m_popup->addMenu(QStringLiteral("&Insert"));
  SetLangId(insert, 3216);
  c.AddItems(insert, {"InsertSibling", "InsertChild", "InsertFolder"});
  auto* sort = m_popup->addMenu(QStringLiteral("&Sort"));
  SetLangId(sort, 3217);
  c.AddItems(sort, {"SortByName", "SortByFilename"});
  c.AddItems(m_popup, {"-", "EditCut", "EditCopy", "EditPaste", "EditDelete", "-", "DocumentHidden", "DocumentHint"});
  m_popup->setDefaultAction(c["ItemOpen"]);
  m_shortPopup = new QMenu(this);
  c.AddItems(m_shortPopup, {"ItemOpen", "ItemSelect", "ItemRegister", "ItemDescription", "-", "EditCopy"});
  m_shortPopup->setDefaultAction(c["ItemOpen"]);
  // In the toolbar list a name starting with '-' stands for a separator.
  for (const char* name : {"InsertSibling", "InsertFolder", "-", "DocumentMoveUp", "DocumentMoveDown", "-", "DocumentHidden",
                           "-", "DocumentPack", "DocumentProperties"})
    if (name[0] == '-') ToolBar().addSeparator();
    else ToolBar().addAction(c[name]);
}

// ---- Items

TItemList TConDoc::SelectedItems() const {
  // The cache stays valid until a selection or model change clears it.
  if (m_selectionValid) return m_selection;
  // From the selection's ranges, not row by row: many selected rows are a few ranges.
  const auto path = [](QModelIndex index) {
    std::vector<int> p;
    for (; index.isValid(); index = index.parent()) p.insert(p.begin(), index.row());
    return p;
  };
  std::vector<std::pair<std::vector<int>, QItemSelectionRange>> ranges;
  for (const QItemSelectionRange& range : Tree().selectionModel()->selection())
    if (range.isValid()) ranges.emplace_back(path(range.topLeft()), range);
  // After this sort the items come out in display order, whatever order the ranges were selected
  // in.
  std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_selection.clear();
  // Each range covers rows top to bottom under one parent; its column-0 index gives the item, and
  // rows without one are skipped.
  for (const auto& [top, range] : ranges)
    for (int row = range.top(); row <= range.bottom(); ++row)
      if (TItem* item = m_model->ItemAt(m_model->index(row, 0, range.parent()))) m_selection.push_back(item);
  m_selectionValid = true;
  return m_selection;
}

TItem* TConDoc::FocusedItem() const {
  return m_model->ItemAt(Tree().currentIndex());
}

// An empty master name never matches, so with no master no item is marked.
bool TConDoc::IsMaster(const TItem& item) const {
  const QString master = m_shell.Generator().DicFile();
  return !master.isEmpty() && SameText(master, item.FileName());
}

bool TConDoc::IsListFile(const TItem& item) const {
  const QString list = m_shell.AppIniFile().ListFile();
  return !list.isEmpty() && SameText(list, item.FileName());
}

// A dictionary that is not the master becomes the master, and a text file that is not the list
// becomes the list. Anything else, including the current master or list, is opened instead, and
// that path returns before the repaint.
void TConDoc::Activate(TItem& item) {
  const TFileType kind = FileTypeOf(item.FileName());
  if (kind == ftDictionary && !IsMaster(item)) m_shell.AssignMasterDictionary(item.FileName());
  else if (kind == ftText && !IsListFile(item)) {
    m_shell.SetListFile(item.FileName());
    if (Ui().showListPage) Ui().showListPage();
  }
  else return OpenFile(item);
  // Repaints so the marks for the master and the list move to their new items.
  Tree().viewport()->update();
}

void TConDoc::OpenFile(const TItem& item) {
  const QString file = item.FileName();
  const TFileType kind = FileTypeOf(file);
  // The program's own kinds open here; anything else (a script, say) is only shown in the
  // file manager, never run.
  if (IsDocumentKind(kind) || kind == ftInstaller) {
    if (Ui().documents) Ui().documents->Open(file, true);
  } else if (!ShowInFileManager(file)) {
    ShowLangMessage(msgFileNotFound, {ExtractFileName(file)});
  }
}

void TConDoc::InsertFiles(bool asChildren) {
  TSettings* s = Ui().settings;
  const QStringList filters = NameFilters(BuildFileFilter({ftCollection, ftDictionary, ftContainer, ftInstaller, ftText}, true, true));
  const QStringList files =
      FileDialogs().OpenFiles(this, LangCaption(3218, u"Insert"), s ? s->insertDir : QString(), filters, true);
  if (files.isEmpty()) return;
  // The next insert dialog starts in the folder of the last chosen file.
  if (s) s->insertDir = QFileInfo(files.back()).absolutePath();
  QStringList full;
  for (const QString& f : files) full << QFileInfo(f).absoluteFilePath();
  m_document.InsertFiles(FocusedItem(), full, asChildren);
}

// Gives up when the document has no file name or there is no document manager to save with.
void TConDoc::Pack() {
  if (m_document.FileName().isEmpty() || !Ui().documents) return;
  // The installer carries the saved file: unsaved changes are saved first, or left out
  // knowingly.
  if (m_document.Modified()) {
    // On Cancel nothing is packed, and on Yes a failed save stops the pack. Any other answer packs
    // the file as last saved.
    const TMsgAnswer answer = ShowLangMessage(509, {m_document.DisplayName()});
    if (answer == TMsgAnswer::Cancel) return;
    if (answer == TMsgAnswer::Yes && !Ui().documents->Save(m_document)) return;
  }
  TSettings* s = Ui().settings;
  // Starts in the remembered pack folder, otherwise in the document's own folder.
  const QString folder = s && !s->packDir.isEmpty() ? s->packDir : ExtractFileDir(m_document.FileName());
  const QString start = SaveDialogStart(folder, m_document.FileName(), QStringLiteral(".qpi"));
  const QString installer = FileDialogs().SaveFile(this, LangCaption(3219, u"Pack"), start,
                                                   NameFilters(BuildFileFilter({ftInstaller}, false, false)), QStringLiteral("qpi"));
  if (installer.isEmpty()) return;
  // The folder is remembered only when the installer was made there.
  if (m_shell.PackFile(m_document.FileName(), installer) && s) s->packDir = QFileInfo(installer).absolutePath();
}

void TConDoc::EditItemWindow() {
  TItem* item = FocusedItem();
  // Checked again here because the enable test is not the only way in.
  if (!item || m_document.Blocked()) return;
  TItemDialog dialog(this, *item, Ui().settings ? Ui().settings->insertDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.ApplyItem(*item, dialog.Name(), dialog.FileName(), dialog.Hidden());
}

void TConDoc::EditProperties() {
  TConDialog dialog(this, m_document.DisplayName(), m_document.Container().Info(), Ui().recent,
                    Ui().settings ? Ui().settings->iconDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.AssignHeader(dialog.Result());
}

// ---- The document's view

void TConDoc::BeginViewUpdate() {
  BeginSelectionUpdate();
  m_model->BeginUpdate();
}

void TConDoc::EndViewUpdate() {
  m_model->EndUpdate();
  EndSelectionUpdate();
  // A file just loaded shows where the master dictionary and the list file are.
  if (!m_document.History().Recording() && !m_document.History().Busy() && !SelectionUpdating()) RevealMarked();
}

void TConDoc::RevealMarked() {
  WalkItems(m_document.Container().Root(), [this](TItem& item) {
    if (item.Kind() != ikFile || !(IsMaster(item) || IsListFile(item))) return;
    // Expands every ancestor, starting at the item's parent and climbing until the index is
    // invalid.
    for (QModelIndex p = m_model->IndexOf(item.ParentItem()); p.isValid(); p = p.parent()) Tree().expand(p);
  });
}

QModelIndex TConDoc::IndexOfObject(const void* object) const {
  // Objects passed here are TItems; the cast assumes it.
  return m_model->IndexOf(static_cast<const TItem*>(object));
}

void TConDoc::UpdateView() {
  const bool blocked = m_document.Blocked();
  // A catalogue shows no hidden items: the rows are others.
  if (blocked != m_shownBlocked) {
    m_shownBlocked = blocked;
    m_model->Reset();
  }
  // Without settings only the commands are refreshed.
  if (!Ui().settings) return UpdateCommands();
  const TSettings& s = *Ui().settings;
  ToolBar().setVisible(s.conShowToolbar && !blocked);
  // Small icons are 16 pixels with 18-pixel rows, large ones 24 with 26.
  const int icon = s.conSmallIcons ? 16 : 24;
  Tree().setIconSize(QSize(icon, icon));
  Tree().setEditTriggers(blocked ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
  Tree().setStyleSheet(ItemStyleSheet(s.conShowGrid, s.conSmallIcons ? 18 : 26, false));
  UpdateCommands();
}

void TConDoc::ItemInserting(TItem& parent, int index) {
  m_model->ItemInserting(parent, index);
}

void TConDoc::ItemInserted(TItem& item) {
  // Tells the model first, then notes the item for the selection.
  m_model->ItemInserted();
  NoteInserted(&item);
}

void TConDoc::ItemDeleting(TItem& item) {
  // Every descendant is noted as gone along with the item before the model removes its rows, since
  // WalkItems skips the item itself.
  NoteGone(&item);
  WalkItems(item, [this](TItem& child) { NoteGone(&child); });
  m_model->ItemDeleting(item);
}

void TConDoc::ItemDeleted(TItem&, int) {
  m_model->ItemDeleted();
}

void TConDoc::ItemChanged(TItem& item) {
  m_model->ItemChanged(item);
}

void TConDoc::EnterPressed(bool shift) {
  // A catalogue cannot be edited: there Enter opens what it lists.
  TItem* item = FocusedItem();
  if (!shift && item && m_document.Blocked() && item->Kind() == ikFile) return Activate(*item);
  // With Shift, or on anything but a file in a blocked document, the frame's default handling
  // applies.
  TDocFrame::EnterPressed(shift);
}

void TConDoc::Translate() {
  TranslateForm(this);
}

} // namespace gs
