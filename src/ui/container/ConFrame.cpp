#include "ui/container/ConFrame.h"

#include "formats/FileFilter.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "shell/Buffers.h"
#include "shell/Shell.h"
#include "ui/collection/ColDialogs.h"
#include "ui/main/CommandTable.h"
#include "ui/container/ConModel.h"
#include "ui/library/DescDialog.h"
#include "ui/controls/TreeColumns.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/HintMark.h"
#include "ui/container/ItemDialog.h"
#include "ui/controls/ShellServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>
#include <unordered_map>

namespace gs {
namespace {

// Ids 3200 to 3299: the container editor.
const TCommandDef kConCommands[] = {
    {"InsertSibling", 3201, u"&Sibling", u"Insert files after the focused item", "Ins", "list-add", false},
    {"InsertChild", 3202, u"&Child", u"Insert files into the focused folder", "Ctrl+Shift+Ins", "", false},
    {"InsertFolder", 3203, u"&Folder", u"Insert a new folder", "Ctrl+Shift+F", "folder-new", false},
    {"DocumentMoveUp", 3204, u"Move &Up", u"Move the focused item one place up", "Shift+Up", "go-up", false},
    {"DocumentMoveDown", 3205, u"Move &Down", u"Move the focused item one place down", "Shift+Down", "go-down", false},
    {"DocumentHidden", 3206, u"Hidd&en", u"Hide or show the selected items", "", "view-hidden", true},
    {"DocumentHint", 3207, u"&Hint...", u"Edit the hint of the focused item", "Ctrl+H", "", false},
    {"SortByName", 3208, u"&Name", u"Sort the focused item and its siblings by name", "", "", false},
    {"SortByFilename", 3209, u"&Filename", u"Sort the focused item and its siblings by file name", "", "", false},
    {"FileOpen", 3210, u"&Open", u"Open the file of the focused item", "", "document-open", false},
    {"FileSelect", 3211, u"&Select", u"Make the dictionary the master dictionary of generator", "", "", false},
    {"FileRegister", 3212, u"&Put to Library", u"Add the file to the library", "", "", false},
    {"FileDescription", 3213, u"&Description...", u"Show the description of the file", "", "documentinfo", false},
    {"DocumentPack", 3214, u"&Pack...", u"Pack the container and its files into an installer", "", "package-x-generic", false},
    {"DocumentProperties", 3215, u"&Properties...", u"Edit the properties of the document", "Ctrl+Alt+D", "document-properties", false},
};

bool IsDocumentKind(TFileType kind) {
  return kind == ftCollection || kind == ftDictionary || kind == ftContainer;
}

// Every item below parent, depth first.
void WalkItems(TItem& parent, const std::function<void(TItem&)>& visit) {
  for (int i = 0; i < parent.ChildCount(); ++i) {
    visit(parent.Child(i));
    WalkItems(parent.Child(i), visit);
  }
}

} // namespace

TConDoc::TConDoc(TConDocument& document, TShell& shell, const TUiContext& context, QWidget* parent)
    : TDocFrame(parent), m_document(document), m_shell(shell), m_context(context) {
  m_model = new TConModel(document, &shell.Library(), this);
  m_model->MasterFile = [this] { return m_shell.Generator().DicFile(); };
  m_model->ListFile = [this] { return m_shell.AppIniFile().ListFile(); };
  m_model->OnRename = [this](TItem& item, const QString& text) { m_document.Rename(item, text); };
  m_tree = new TConTreeView(this);
  m_tree->setObjectName(QStringLiteral("Tree"));
  m_tree->setHeaderHidden(true);
  m_tree->setUniformRowHeights(true);
  m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_tree->setEditTriggers(QAbstractItemView::EditKeyPressed);
  m_tree->setModel(m_model);
  m_tree->setItemDelegate(new THintMarkDelegate(m_tree));
  m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
  m_tree->installEventFilter(this);
  connect(m_tree, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
    if (TItem* item = m_model->ItemAt(index); item && item->Kind() == ikFile) Activate(*item);
  });
  m_toolbar = new QToolBar(this);
  m_toolbar->setIconSize(QSize(16, 16));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(m_toolbar);
  layout->addWidget(m_tree);
  BuildCommands();
  BuildMenus();
  setFocusProxy(m_tree);
  connect(m_tree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    m_commands->Update();
    (m_document.Blocked() ? m_shortPopup : m_popup)->popup(m_tree->viewport()->mapToGlobal(at));
  });
  connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { m_commands->Update(); });
  connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { m_selectionValid = false; });
  connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectionValid = false; });
  document.SetConView(this);
  UpdateView();
  RevealMarked();  // the document may have been loaded before its frame was made
}

TConDoc::~TConDoc() {
  m_document.SetConView(nullptr);
}

QAbstractItemView& TConDoc::ItemView() {
  return *m_tree;
}

void TConDoc::BuildCommands() {
  m_commands = std::make_unique<TCommands>(this, kConCommands, std::size(kConCommands));
  for (QAction* action : m_commands->Actions()) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  TCommands& c = *m_commands;
  const auto open = [this] { return !m_document.Blocked(); };
  const auto focused = [this] { return !m_document.Blocked() && FocusedItem(); };
  const auto file = [this]() -> const TItem* {
    const TItem* item = FocusedItem();
    return item && item->Kind() == ikFile ? item : nullptr;
  };
  c.Bind("InsertSibling", [this] { InsertFiles(false); }, open);
  c.Bind("InsertChild", [this] { InsertFiles(true); }, [this] {
    return !m_document.Blocked() && FocusedItem() && FocusedItem()->Kind() == ikFolder;
  });
  c.Bind("InsertFolder", [this] {
    m_document.InsertFolder(FocusedItem(), LangString(TLangSection::Strings, 110));
  }, open);
  c.Bind("DocumentMoveUp", [this] { m_document.MoveUp(*FocusedItem()); }, [this] {
    return !m_document.Blocked() && FocusedItem() && FocusedItem()->Index() > 0;
  });
  c.Bind("DocumentMoveDown", [this] { m_document.MoveDown(*FocusedItem()); }, [this] {
    const TItem* item = FocusedItem();
    return !m_document.Blocked() && item && item->Index() + 1 < item->ParentItem()->ChildCount();
  });
  c.Bind("DocumentHidden", [this] {
    const TItemList items = SelectedItems();
    m_document.SetHidden(items, !TConDocument::HiddenState(items));
  }, [this] { return !m_document.Blocked() && !SelectedItems().empty(); },
         [this] { return TConDocument::HiddenState(SelectedItems()); });
  c.Bind("DocumentHint", [this] { EditHint(); }, focused);
  c.Bind("SortByName", [this] { m_document.SortByName(*FocusedItem()); }, focused);
  c.Bind("SortByFilename", [this] { m_document.SortByFileName(*FocusedItem()); }, focused);
  c.Bind("FileOpen", [this, file] { OpenFile(*file()); }, [file] { return file() != nullptr; });
  c.Bind("FileSelect", [this, file] { m_shell.AssignMasterDictionary(file()->FileName()); }, [this, file] {
    const TItem* item = file();
    return item && FileTypeOf(item->FileName()) == ftDictionary && !IsMaster(*item);
  });
  c.Bind("FileRegister", [this, file] { m_shell.Library().ShowFile(file()->FileName()); }, [this, file] {
    const TItem* item = file();
    if (!item || !IsDocumentKind(FileTypeOf(item->FileName()))) return false;
    const TLibItem* entry = m_shell.Library().FindEntry(item->FileName());
    return !entry || !entry->Visible();
  });
  c.Bind("FileDescription", [this, file] {
    TDescDialog dialog(this, file()->FileName(), &m_shell.Library());
    dialog.exec();
  }, [file] { return file() && IsDocumentKind(FileTypeOf(file()->FileName())); });
  c.Bind("DocumentPack", [this] { Pack(); }, [this] { return !m_document.FileName().isEmpty(); });
  c.Bind("DocumentProperties", [this] { EditProperties(); });
}

void TConDoc::BuildMenus() {
  TCommands& c = *m_commands;
  m_menu = new QMenu(QStringLiteral("&Document"), this);
  SetLangId(m_menu, 3000);
  auto* insert = new QMenu(QStringLiteral("&Insert"), m_menu);
  SetLangId(insert, 3216);
  for (const char* name : {"InsertSibling", "InsertChild", "InsertFolder"}) insert->addAction(c[name]);
  auto* sort = new QMenu(QStringLiteral("&Sort"), m_menu);
  SetLangId(sort, 3217);
  sort->addAction(c["SortByName"]);
  sort->addAction(c["SortByFilename"]);
  const auto fill = [&](QMenu* menu, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (name[0] == '-') menu->addSeparator();
      else if (name[0] == 'I' && name[1] == 0) menu->addMenu(insert);
      else if (name[0] == 'S' && name[1] == 0) menu->addMenu(sort);
      else menu->addAction(c[name]);
    }
    connect(menu, &QMenu::aboutToShow, this, [this] { m_commands->Update(); });
  };
  fill(m_menu, {"I", "-", "DocumentMoveUp", "DocumentMoveDown", "S", "-", "DocumentHidden", "DocumentHint", "-", "FileOpen",
                "FileSelect", "FileRegister", "FileDescription", "-", "DocumentPack", "DocumentProperties"});
  m_popup = new QMenu(this);
  fill(m_popup, {"FileOpen", "FileSelect", "FileRegister", "FileDescription", "-", "I", "S", "-", "DocumentHidden",
                 "DocumentHint"});
  m_popup->setDefaultAction(c["FileOpen"]);
  m_shortPopup = new QMenu(this);
  fill(m_shortPopup, {"FileOpen", "FileSelect", "FileRegister", "FileDescription"});
  for (const char* name : {"InsertSibling", "InsertFolder", "-", "DocumentMoveUp", "DocumentMoveDown", "-", "DocumentHidden",
                           "-", "DocumentPack", "DocumentProperties"})
    if (name[0] == '-') m_toolbar->addSeparator();
    else m_toolbar->addAction(c[name]);
}

// ---- Items

TItemList TConDoc::SelectedItems() const {
  if (m_selectionValid) return m_selection;
  // From the selection's ranges, not row by row: many selected rows are a few ranges.
  const auto path = [](QModelIndex index) {
    std::vector<int> p;
    for (; index.isValid(); index = index.parent()) p.insert(p.begin(), index.row());
    return p;
  };
  std::vector<std::pair<std::vector<int>, QItemSelectionRange>> ranges;
  for (const QItemSelectionRange& range : m_tree->selectionModel()->selection())
    if (range.isValid()) ranges.emplace_back(path(range.topLeft()), range);
  std::sort(ranges.begin(), ranges.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  m_selection.clear();
  for (const auto& [top, range] : ranges)
    for (int row = range.top(); row <= range.bottom(); ++row)
      if (TItem* item = m_model->ItemAt(m_model->index(row, 0, range.parent()))) m_selection.push_back(item);
  m_selectionValid = true;
  return m_selection;
}

TItem* TConDoc::FocusedItem() const {
  return m_model->ItemAt(m_tree->currentIndex());
}

bool TConDoc::IsMaster(const TItem& item) const {
  const QString master = m_shell.Generator().DicFile();
  return !master.isEmpty() && SameText(master, item.FileName());
}

bool TConDoc::IsListFile(const TItem& item) const {
  const QString list = m_shell.AppIniFile().ListFile();
  return !list.isEmpty() && SameText(list, item.FileName());
}

void TConDoc::Activate(TItem& item) {
  const TFileType kind = FileTypeOf(item.FileName());
  if (kind == ftDictionary && !IsMaster(item)) m_shell.AssignMasterDictionary(item.FileName());
  else if (kind == ftText && !IsListFile(item)) m_shell.SetListFile(item.FileName());
  else return OpenFile(item);
  m_tree->viewport()->update();
}

void TConDoc::OpenFile(const TItem& item) {
  const QString file = item.FileName();
  const TFileType kind = FileTypeOf(file);
  // The program's own kinds open here; anything else (a script, say) is only shown in the
  // file manager, never run.
  if (IsDocumentKind(kind) || kind == ftInstaller) {
    if (m_context.documents) m_context.documents->Open(file, true);
  } else if (!ShowInFileManager(file)) {
    ShowLangMessage(msgFileNotFound, {ExtractFileName(file)});
  }
}

void TConDoc::InsertFiles(bool asChildren) {
  TSettings* s = m_context.settings;
  const QString filter = BuildFileFilter({ftCollection, ftDictionary, ftContainer, ftInstaller, ftText}, true, true);
  const QStringList files =
      FileDialogs().OpenFiles(this, LangCaption(3218, u"Insert"), s ? s->insertDir : QString(), filter, true);
  if (files.isEmpty()) return;
  if (s) s->insertDir = QFileInfo(files.back()).absolutePath();
  QStringList full;
  for (const QString& f : files) full << QFileInfo(f).absoluteFilePath();
  m_document.InsertFiles(FocusedItem(), full, asChildren);
}

void TConDoc::Pack() {
  if (m_document.FileName().isEmpty() || !m_context.documents) return;
  // The installer carries the saved file: unsaved changes are saved first, or left out
  // knowingly.
  if (m_document.Modified()) {
    const TMsgAnswer answer = ShowLangMessage(509, {m_document.DisplayName()});
    if (answer == TMsgAnswer::Cancel) return;
    if (answer == TMsgAnswer::Yes && !m_context.documents->Save(m_document)) return;
  }
  TSettings* s = m_context.settings;
  const QString name = ChangeFileExt(ExtractFileName(m_document.FileName()), QStringLiteral(".qpi"));
  const QString folder = s && !s->packDir.isEmpty() ? s->packDir : ExtractFileDir(m_document.FileName());
  const QString installer = FileDialogs().SaveFile(this, LangCaption(3219, u"Pack"), QDir(folder).filePath(name),
                                                   BuildFileFilter({ftInstaller}, false, false), QStringLiteral("qpi"));
  if (installer.isEmpty()) return;
  if (s) s->packDir = QFileInfo(installer).absolutePath();
  m_shell.PackFile(m_document.FileName(), installer);
}

void TConDoc::EditItemWindow() {
  TItem* item = FocusedItem();
  if (!item || m_document.Blocked()) return;
  TItemDialog dialog(this, *item, m_context.settings ? m_context.settings->insertDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.ApplyItem(*item, dialog.Name(), dialog.FileName(), dialog.Hidden());
}

void TConDoc::EditHint() {
  TItem* item = FocusedItem();
  if (!item) return;
  THintDialog dialog(this, item->Hint(), m_context.ini);
  if (dialog.exec() == QDialog::Accepted) m_document.SetHint(*item, dialog.Result());
}

void TConDoc::EditProperties() {
  TConDialog dialog(this, m_document.DisplayName(), m_document.Container().Info(), m_context.recent,
                    m_context.settings ? m_context.settings->iconDir : QString());
  if (dialog.exec() == QDialog::Accepted) m_document.AssignHeader(dialog.Result());
}

// ---- The document's view

void TConDoc::BeginViewUpdate() {
  if (m_updateDepth++ > 0) return;
  m_expanded.clear();
  WalkItems(m_document.Container().Root(), [this](TItem& item) {
    if (item.Kind() == ikFolder && m_tree->isExpanded(m_model->IndexOf(&item))) m_expanded.insert(&item);
  });
  m_keptSelection = SelectedItems();
  m_keptFocus = FocusedItem();
  m_inserted.clear();
  m_gone.clear();
  m_selectionCleared = false;
  m_model->BeginReset();
}

void TConDoc::EndViewUpdate() {
  if (m_updateDepth == 0 || --m_updateDepth > 0) return;
  m_model->EndReset();
  // What was open stays open; the deleted items are never looked at again.
  WalkItems(m_document.Container().Root(), [this](TItem& item) {
    if (m_expanded.count(&item)) m_tree->setExpanded(m_model->IndexOf(&item), true);
  });
  TItemList select;
  if (!m_inserted.empty()) {
    for (TItem* item : m_inserted)
      if (!m_gone.count(item)) select.push_back(item);
  } else if (!m_selectionCleared) {
    for (TItem* item : m_keptSelection)
      if (!m_gone.count(item)) select.push_back(item);
  }
  SelectItems(select);
  if (!m_document.History().Recording() && !m_document.History().Busy()) RevealMarked();
  if (select.empty() && m_keptFocus && !m_gone.count(m_keptFocus))
    m_tree->selectionModel()->setCurrentIndex(m_model->IndexOf(m_keptFocus), QItemSelectionModel::NoUpdate);
  m_inserted.clear();
  m_keptSelection.clear();
  m_gone.clear();
  m_expanded.clear();
  m_commands->Update();
}

void TConDoc::RevealMarked() {
  // A file just loaded shows where the master dictionary and the list file are.
  WalkItems(m_document.Container().Root(), [this](TItem& item) {
    if (item.Kind() != ikFile || !(IsMaster(item) || IsListFile(item))) return;
    for (QModelIndex p = m_model->IndexOf(item.ParentItem()); p.isValid(); p = p.parent()) m_tree->expand(p);
  });
}

void TConDoc::SelectItems(const TItemList& items) {
  // Rows by parent, found in one pass over each parent's children; neighbouring rows make one
  // range each.
  std::unordered_map<TItem*, std::vector<int>> rows;
  std::unordered_map<TItem*, std::unordered_map<const TItem*, int>> known;
  TItem* lastParent = nullptr;
  int lastRow = -1;
  for (TItem* item : items) {
    TItem* parent = item->ParentItem();
    if (!parent) continue;
    auto it = known.find(parent);
    if (it == known.end()) it = known.emplace(parent, m_model->RowsOf(*parent)).first;
    const auto row = it->second.find(item);
    if (row == it->second.end()) continue;
    rows[parent].push_back(row->second);
    lastParent = parent;
    lastRow = row->second;
  }
  QItemSelection selection;
  for (auto& [parent, list] : rows) {
    const QModelIndex parentIndex = m_model->IndexOf(parent);
    for (QModelIndex p = parentIndex; p.isValid(); p = p.parent()) m_tree->expand(p);
    std::sort(list.begin(), list.end());
    for (size_t i = 0; i < list.size();) {
      size_t j = i;
      while (j + 1 < list.size() && list[j + 1] == list[j] + 1) ++j;
      selection.select(m_model->index(list[i], 0, parentIndex), m_model->index(list[j], 0, parentIndex));
      i = j + 1;
    }
  }
  m_tree->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  if (lastParent) {
    const QModelIndex focus = m_model->index(lastRow, 0, m_model->IndexOf(lastParent));
    m_tree->selectionModel()->setCurrentIndex(focus, QItemSelectionModel::NoUpdate);
    m_tree->scrollTo(focus);
  }
}

void TConDoc::UpdateView() {
  if (!m_context.settings) return;
  const TSettings& s = *m_context.settings;
  const bool blocked = m_document.Blocked();
  m_toolbar->setVisible(s.conShowToolbar && !blocked);
  const int icon = s.conSmallIcons ? 16 : 24;
  m_tree->setIconSize(QSize(icon, icon));
  m_tree->setEditTriggers(blocked ? QAbstractItemView::NoEditTriggers : QAbstractItemView::EditKeyPressed);
  m_tree->setStyleSheet(ItemStyleSheet(s.conShowGrid, s.conSmallIcons ? 18 : 26, false));
  m_tree->doItemsLayout();
  m_commands->Update();
}

void TConDoc::ItemInserted(TItem& item) {
  // Items that an edit, an undo or a redo brings become the selection; loading selects nothing.
  if (!m_document.History().Recording() && !m_document.History().Busy()) return;
  if (m_updateDepth > 0) m_inserted.push_back(&item);
}

void TConDoc::ItemDeleting(TItem& item) {
  m_gone.insert(&item);
  WalkItems(item, [this](TItem& child) { m_gone.insert(&child); });
  std::erase(m_inserted, &item);
}

void TConDoc::ItemChanged(TItem&) {
  if (m_updateDepth == 0) m_tree->viewport()->update();
}

void TConDoc::ClearSelection() {
  m_selectionCleared = true;
  m_keptSelection.clear();
  if (m_updateDepth == 0) m_tree->clearSelection();
}

// ---- Edit commands

bool TConDoc::CanRun(TEditCommand command) const {
  const bool editing = m_tree->Editing();
  const bool open = !editing && !m_document.Blocked();
  switch (command) {
  case TEditCommand::Undo: return !editing && m_document.History().CanUndo();
  case TEditCommand::Redo: return !editing && m_document.History().CanRedo();
  case TEditCommand::Edit:
  case TEditCommand::EditWindow: return open && FocusedItem() != nullptr;
  case TEditCommand::Cut:
  case TEditCommand::Delete: return open && !SelectedItems().empty();
  case TEditCommand::Copy: return !editing && !SelectedItems().empty();
  case TEditCommand::Paste: return open && !ConBuffer().IsEmpty();
  case TEditCommand::SelectAll: return m_model->rowCount() > 0;
  case TEditCommand::CopyAsLine: return false;
  }
  return false;
}

void TConDoc::Run(TEditCommand command) {
  if (!CanRun(command)) return;
  switch (command) {
  case TEditCommand::Undo: m_document.Undo(); break;
  case TEditCommand::Redo: m_document.Redo(); break;
  case TEditCommand::Edit: m_tree->edit(m_tree->currentIndex()); break;
  case TEditCommand::EditWindow: EditItemWindow(); break;
  case TEditCommand::Copy: QApplication::clipboard()->setText(TConDocument::CopyItems(SelectedItems())); break;
  case TEditCommand::Cut: {
    const TItemList items = SelectedItems();
    QApplication::clipboard()->setText(TConDocument::CopyItems(items));
    m_document.DeleteItems(items);
    break;
  }
  case TEditCommand::Paste: m_document.Paste(FocusedItem()); break;
  case TEditCommand::Delete: m_document.DeleteItems(SelectedItems()); break;
  case TEditCommand::SelectAll: m_tree->selectAll(); break;
  case TEditCommand::CopyAsLine: break;
  }
  m_commands->Update();
}

void TConDoc::Translate() {
  m_commands->Translate();
  TranslateForm(this);
}

bool TConDoc::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree && event->type() == QEvent::KeyPress && !m_tree->Editing()) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // A catalogue cannot be edited: there Enter opens what it lists.
      if (key->modifiers() & Qt::ShiftModifier) Run(TEditCommand::EditWindow);
      else if (TItem* item = FocusedItem(); item && m_document.Blocked() && item->Kind() == ikFile) Activate(*item);
      else Run(TEditCommand::Edit);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace gs
