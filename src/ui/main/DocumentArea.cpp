// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/DocumentArea.h"

#include "formats/FileFilter.h"
#include "formats/LangFrm.h"
#include "platform/Paths.h"
#include "shell/Docs.h"
#include "shell/Library.h"
#include "shell/Settings.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/base/DocFrame.h"
#include "ui/controls/FileDialogs.h"
#include "ui/controls/IconList.h"
#include "ui/controls/LangForm.h"
#include "ui/kinds/DocKinds.h"
#include "ui/learn/LearnDialog.h"
#include "ui/library/DescDialog.h"
#include "ui/library/LibForm.h"
#include "ui/main/MainMenus.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

namespace gs {
namespace {

// Middle clicks on a tab close its document; the library tab stays.
class TTabCloser : public QObject {
public:
  // The filter is a child of the tab bar, so the bar deletes it; m_tabs is a reference to that
  // same bar.
  TTabCloser(QTabBar& tabs, std::function<void(int)> close) : QObject(&tabs), m_tabs(tabs), m_close(std::move(close)) {}

protected:
  // tabAt gives -1 off any tab, and 0 is the library tab, so index > 0 means only document tabs
  // close. Returning true keeps the bar from also handling the release.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &m_tabs && event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      const int index = m_tabs.tabAt(mouse->position().toPoint());
      if (mouse->button() == Qt::MiddleButton && index > 0) {
        m_close(index);
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

private:
  QTabBar& m_tabs;
  std::function<void(int)> m_close;
};

} // namespace

// The area is stored in m_context before BuildTabs because the library pane and every later frame
// get a copy of this context. The documents are bound before the commands, whose rules read them.
TDocumentArea::TDocumentArea(TShell& shell, const TUiContext& context, TMainMenus& menus, QWidget* area)
    : QObject(area), m_shell(shell), m_context(context), m_documents(*context.documents), m_menus(menus), m_area(area) {
  m_context.area = this;
  BuildTabs();
  BindDocuments();
  BindCommands();
}

// After the window's own DeleteFrames call m_frames is empty, so this call does nothing.
TDocumentArea::~TDocumentArea() {
  DeleteFrames();
}

void TDocumentArea::BuildTabs() {
  auto* layout = new QVBoxLayout(m_area);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_tabs = new QTabBar(m_area);
  m_tabs->setObjectName(QStringLiteral("DocTabs"));
  m_tabs->setExpanding(false);
  m_tabs->setDocumentMode(true);
  m_tabs->setMovable(true);
  m_tabs->setContextMenuPolicy(Qt::CustomContextMenu);
  // Tab 0 is always the library; tab i for i ≥ 1 shows document i - 1. The handlers below rely on
  // this offset.
  m_tabs->addTab(QIcon(QStringLiteral(":/images/library.svg")), QStringLiteral("Library"));
  m_tabs->setTabToolTip(0, QStringLiteral("Library"));
  m_tabs->installEventFilter(new TTabCloser(*m_tabs, [this](int index) {
    if (index - 1 < m_documents.Count()) m_documents.Close(m_documents.Item(index - 1));
  }));
  m_stack = new QStackedWidget(m_area);
  m_library = new TLibForm(m_shell, m_context, m_stack);
  // An entry the user asked to see brings the library forward.
  m_library->OnShowPane = [this] {
    // Nothing is switched while the window closes, and nothing happens when the library is already
    // shown.
    if (!m_closing && m_tabs->currentIndex() != 0) ShowLibrary();
  };
  m_stack->addWidget(m_library);
  layout->addWidget(m_tabs);
  layout->addWidget(m_stack, 1);
  // Tab changes made in code go through QSignalBlocker, so only the user's clicks reach this
  // handler. SetActive then leads to Activated through OnActivate.
  connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
    if (m_closing) return;
    if (index <= 0) ShowLibrary();
    else if (index - 1 < m_documents.Count()) m_documents.SetActive(&m_documents.Item(index - 1));
  });
  connect(m_tabs, &QTabBar::tabMoved, this, [this](int from, int to) {
    // Moving a tab onto or off index 0 is undone. The signals stay blocked so that the move back
    // does not come here again.
    if (from == 0 || to == 0) {
      // The library tab stays first.
      const QSignalBlocker block(m_tabs);
      m_tabs->moveTab(to, from);
      return;
    }
    // The documents, the tab items and the menu follow the tab order. For example, from = 3 and to
    // = 1 moves document 2 to 0 and item 2 to index 0.
    m_documents.Move(from - 1, to - 1);
    QAction* item = m_tabItems[size_t(from - 1)];
    m_tabItems.erase(m_tabItems.begin() + (from - 1));
    m_tabItems.insert(m_tabItems.begin() + (to - 1), item);
    if (m_tabsMenu) {
      // The item at index to now follows the moved item at to - 1, so insertAction puts the item
      // in front of it. When the item moved to the end, null appends it.
      QAction* before = size_t(to) < m_tabItems.size() ? m_tabItems[size_t(to)] : nullptr;
      m_tabsMenu->removeAction(item);
      m_tabsMenu->insertAction(before, item);
    }
  });
  connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this](int index) {
    // A double click on a document tab works like the Assign command. QAction::trigger does
    // nothing while the action is disabled, so the command's enabling rule still applies.
    if (index > 0) (*m_context.commands)["FileAssign"]->trigger();
  });
  connect(m_tabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& at) { ShowTabMenu(at); });
}

void TDocumentArea::SetTabsMenu(QMenu* menu, QAction* noDocuments) {
  m_tabsMenu = menu;
  m_noDocuments = noDocuments;
}

// Making the clicked tab current also activates its document, so the menu's commands act on it.
// Update refreshes their states before the menu shows, because nothing else re-evaluates them.
void TDocumentArea::ShowTabMenu(const QPoint& at) {
  const int index = m_tabs->tabAt(at);
  if (index <= 0) return;
  m_tabs->setCurrentIndex(index);
  QMenu menu(m_area);
  m_context.commands->AddItems(&menu, {"FileAssign", "FileShow", "-", "FileDescription", "-", "FileSave", "FileSaveAs", "-",
                                       "FileClose"});
  m_context.commands->Update();
  menu.exec(m_tabs->mapToGlobal(at));
}

// ---- Commands

void TDocumentArea::BindCommands() {
  // The handlers dereference Active() without a check; their enabling rules, such as active, keep
  // them from running with no document.
  TCommandContext& c = m_context.commands->Global();
  const auto active = [this] { return m_documents.Active() != nullptr; };
  // The document type is copied into each handler, so every kind's New command creates its own
  // type.
  for (const TDocKind& kind : DocKinds()) c.Bind(kind.newCommand, [this, type = kind.type] { m_documents.New(type, true); });
  c.Bind("NewFromExamples", [this] { LearnFromExamples(); });
  c.Bind("FileOpen", [this] { Open(); });
  c.Bind("FileClose", [this] { m_documents.Close(*m_documents.Active()); }, active);
  c.Bind("FileCloseAll", [this] { m_documents.CloseAll(); }, [this] { return m_documents.Count() > 0; });
  // A line being typed in place counts: saving keeps it.
  c.Bind("FileSave", [this] { m_documents.Save(*m_documents.Active()); }, [this] {
    const TDocFrame* frame = ActiveFrame();
    return m_documents.Active() && (m_documents.Active()->Modified() || (frame && frame->Tree().Editing()));
  });
  c.Bind("FileSaveAs", [this] { m_documents.SaveAs(*m_documents.Active()); }, active);
  c.Bind("FileSaveAll", [this] { m_documents.SaveAll(); }, [this] { return m_documents.AnyUnsaved(); });
  c.Bind("FileAssign", [this] { Assign(*m_documents.Active()); }, [this] {
    const TDocument* d = m_documents.Active();
    const QString master = m_shell.Generator().DicFile();
    // Only dictionaries can be assigned. An empty master name means none is assigned, so the
    // command is enabled; a dictionary that already is the master is not offered.
    return d && d->Kind() == ftDictionary && (master.isEmpty() || !SamePath(master, d->FileName()));
  });
  c.Bind("FileShow", [this] { m_shell.Library().ShowFile(m_documents.Active()->FileName()); }, [this] {
    const TDocument* d = m_documents.Active();
    if (!d || d->FileName().isEmpty()) return false;
    const TLibItem* entry = m_shell.Library().FindEntry(d->FileName());
    // This is enabled for a saved document whose file has no library entry, or whose entry is
    // hidden.
    return !entry || !entry->Visible();
  });
  c.Bind("FileDescription", [this] { Describe(*m_documents.Active()); }, active);
  // This has no enabling rule; it is checked while tab 0 is current.
  c.Bind("ToolsLibrary", [this] { ShowLibrary(); }, {}, [this] { return m_tabs->currentIndex() <= 0; });
  c.Bind("TabsNext", [this] { NextTab(); }, [this] { return m_documents.Count() >= 2; });
}

// The grammar filter goes before the last filter. With three filters it is inserted at index 2,
// and max keeps the index at 0 for an empty list.
void TDocumentArea::Open() {
  TSettings& s = m_shell.Settings();
  QStringList filters = NameFilters(BuildFileFilter(DocKindTypes(), true, true));
  // Tracery grammars open as new dictionaries, before "All Files".
  filters.insert(std::max<qsizetype>(0, filters.size() - 1), LangString(TLangSection::Strings, 124) + QStringLiteral(" (*.json)"));
  const QStringList files = FileDialogs().OpenFiles(m_area->window(), QString(), s.openDir, filters, true);
  if (files.isEmpty()) return;
  // The folder of the last chosen file becomes the next starting folder.
  s.openDir = QFileInfo(files.back()).absolutePath();
  OpenFiles(files);
}

// A dictionary learnt from examples is written by the dialog, then opened like any other.
void TDocumentArea::LearnFromExamples() {
  TSettings& s = m_shell.Settings();
  TLearnDialog dialog(m_area->window(), s.saveDir);
  if (dialog.exec() != QDialog::Accepted) return;
  s.saveDir = QFileInfo(dialog.ResultFile()).absolutePath();
  OpenFiles({dialog.ResultFile()});
}

void TDocumentArea::OpenFiles(const QStringList& files) {
  // Paths are made absolute before opening, and one Changed call covers the whole batch.
  for (const QString& file : files) m_documents.Open(QFileInfo(file).absoluteFilePath(), true);
  Changed();
}

// When the user cancels the Save As, nothing is assigned.
void TDocumentArea::Assign(TDocument& document) {
  // An untitled dictionary is saved first; the master dictionary is a file.
  if (document.FileName().isEmpty() && !m_documents.SaveAs(document)) return;
  m_shell.AssignMasterDictionary(document.FileName());
  Changed();
  // The user chose a master: its parameters come into view.
  (*m_context.commands)["SetPanelPageDic"]->trigger();
}

void TDocumentArea::Describe(TDocument& d) {
  // The library is passed only for a document that has a file.
  TDescDialog dialog(m_area->window(), d.FileName().isEmpty() ? d.DisplayName() : d.FileName(), d.FileInfo(),
                     d.FileName().isEmpty() ? nullptr : &m_shell.Library());
  dialog.exec();
}

QString TDocumentArea::AskSaveName(TDocument& d) {
  TSettings& s = m_shell.Settings();
  // The document's own file when it has one, else its name in the folder last saved to.
  const bool own = QFileInfo::exists(d.FileName());
  const QString start = own ? QFileInfo(d.FileName()).absoluteFilePath()
                            : SaveDialogStart(s.saveDir, d.DefaultFileName(), FileTypeExtension(d.Kind()));
  const QStringList filters = NameFilters(BuildFileFilter({d.Kind()}, false, false));
  const QString name = FileDialogs().SaveFile(m_area->window(), QString(), start, filters, FileTypeExtension(d.Kind()));
  if (!name.isEmpty()) s.saveDir = QFileInfo(name).absolutePath();
  return name;
}

// ---- Documents and tabs

void TDocumentArea::BindDocuments() {
  // The factory returns null for a type that has no registered kind.
  m_documents.SetRecent(&m_shell.Recent());
  m_documents.SetFactory([this](TFileType type) {
    const TDocKind* kind = FindDocKind(type);
    return kind ? kind->createDocument(m_shell) : nullptr;
  });
  m_documents.OnGetSaveName = [this](TDocument& d) { return AskSaveName(d); };
  m_documents.OnAdd = [this](TDocument& d) { Added(d); };
  m_documents.OnActivate = [this](TDocument& d) { Activated(d); };
  m_documents.OnDeactivate = [this](TDocument& d) {
    // The menu item is unchecked by the document's index, which may be past the items when the
    // Tabs menu was never set.
    const int index = m_documents.IndexOf(&d);
    if (index >= 0 && size_t(index) < m_tabItems.size()) m_tabItems[size_t(index)]->setChecked(false);
    // Another document's activation has taken over already; without one, no document is shown.
    const TDocFrame* frame = FrameOf(&d);
    // The command context is cleared only while it is still this frame's. When another document's
    // Activated has already installed its own, that one is kept.
    if (!frame || m_context.commands->Document() != &const_cast<TDocFrame*>(frame)->Context()) return;
    m_context.commands->SetDocument(nullptr);
    m_menus.ShowDocumentMenu(ftNone);
    if (!m_closing) Changed();
  };
  m_documents.OnRemove = [this](int index) { Removed(index); };
  m_documents.OnDocumentChange = [this](TDocument& d) { UpdateTab(d); };
  // The library entry of the saved file is refreshed. When that file is the master dictionary, it
  // is assigned again so its parameters are read afresh.
  m_documents.OnDocumentSaved = [this](TDocument& d) {
    if (TLibItem* entry = m_shell.Library().FindEntry(d.FileName())) m_shell.Library().RefreshEntry(*entry);
    // The master dictionary is read again: the panel shows its new parameters.
    const QString master = m_shell.Generator().DicFile();
    if (d.Kind() == ftDictionary && !master.isEmpty() && SamePath(master, d.FileName())) m_shell.AssignMasterDictionary(master);
    UpdateTab(d);
  };
}

// FindDocKind is dereferenced unchecked, so every added document's kind must be registered. The
// tab is added with signals blocked, so adding it does not activate it. Its position, Count(),
// matches the document appended last.
void TDocumentArea::Added(TDocument& d) {
  TDocFrame* frame = FindDocKind(d.Kind())->createFrame(d, m_shell, m_context, m_stack);
  m_frames.emplace_back(&d, frame);
  m_stack->addWidget(frame);
  frame->Translate();
  {
    const QSignalBlocker block(m_tabs);
    m_tabs->addTab(IconList().IconOr(d.FileInfo().Icon(), d.Kind()), LiteralCaption(d.Caption()));
  }
  if (m_tabsMenu) {
    QAction* item = m_tabsMenu->addAction(LiteralCaption(d.Caption()));
    item->setCheckable(true);
    // The menu item captures the document by reference; Removed deletes the item together with the
    // frame.
    connect(item, &QAction::triggered, this, [this, &d] { m_documents.SetActive(&d); });
    m_tabItems.push_back(item);
  }
  if (m_noDocuments) m_noDocuments->setVisible(false);
  connect(frame, &TDocFrame::StateChanged, this, [this] { Q_EMIT StateChanged(); });
  UpdateTab(d);
}

// The tab is selected under a blocker so that currentChanged does not call SetActive again.
// Exactly the item at index is checked.
void TDocumentArea::Activated(TDocument& d) {
  const int index = m_documents.IndexOf(&d);
  TDocFrame* frame = FrameOf(&d);
  m_stack->setCurrentWidget(frame);
  {
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(index + 1);
  }
  for (size_t i = 0; i < m_tabItems.size(); ++i) m_tabItems[i]->setChecked(int(i) == index);
  m_context.commands->SetDocument(&frame->Context());
  m_menus.ShowDocumentMenu(d.Kind());
  // Documents restored while the window is hidden do not take focus here; showEvent gives it
  // later.
  if (m_area->isVisible()) frame->setFocus();
  Changed();
}

// The document is still in the list at index, so Item(index) works here. While the window closes,
// only the frame goes and its columns are not saved.
void TDocumentArea::Removed(int index) {
  TDocument& d = m_documents.Item(index);
  for (auto it = m_frames.begin(); it != m_frames.end(); ++it) {
    if (it->first != &d) continue;
    if (!m_closing) it->second->SaveColumns();
    delete it->second;
    m_frames.erase(it);
    break;
  }
  if (m_closing) return;
  {
    const QSignalBlocker block(m_tabs);
    m_tabs->removeTab(index + 1);
  }
  if (size_t(index) < m_tabItems.size()) {
    delete m_tabItems[size_t(index)];
    m_tabItems.erase(m_tabItems.begin() + index);
  }
  if (m_noDocuments) m_noDocuments->setVisible(m_tabItems.empty());
  // Count() still includes the removed document, so 1 means none will remain; with no active
  // document the library is shown too.
  if (m_documents.Count() == 1 || !m_documents.Active()) ShowLibrary();
  Changed();
}

// The tab's tooltip is the file name, or the display name for an untitled document.
void TDocumentArea::UpdateTab(TDocument& d) {
  const int index = m_documents.IndexOf(&d);
  if (index < 0 || m_closing) return;
  m_tabs->setTabText(index + 1, LiteralCaption(d.Caption()));
  m_tabs->setTabToolTip(index + 1, d.FileName().isEmpty() ? d.DisplayName() : d.FileName());
  if (size_t(index) < m_tabItems.size()) m_tabItems[size_t(index)]->setText(LiteralCaption(d.Caption()));
  Changed();
}

// SetActive(nullptr) comes first, so OnDeactivate clears the commands' document context before tab
// 0 is selected.
void TDocumentArea::ShowLibrary() {
  m_documents.SetActive(nullptr);
  {
    const QSignalBlocker block(m_tabs);
    m_tabs->setCurrentIndex(0);
  }
  for (QAction* item : m_tabItems) item->setChecked(false);
  m_stack->setCurrentWidget(m_library);
  Changed();
}

// The index wraps around: with three documents and the third one active, the first becomes active.
void TDocumentArea::NextTab() {
  if (m_documents.Count() == 0) return;
  const int index = m_documents.IndexOf(m_documents.Active());
  m_documents.SetActive(&m_documents.Item((index + 1) % m_documents.Count()));
}

// This is a linear search; it returns null for a null or unknown document.
TDocFrame* TDocumentArea::FrameOf(const TDocument* document) const {
  for (const auto& [d, frame] : m_frames)
    if (d == document) return frame;
  return nullptr;
}

TDocFrame* TDocumentArea::ActiveFrame() const {
  return FrameOf(m_documents.Active());
}

QString TDocumentArea::Caption() const {
  const TDocument* active = m_documents.Active();
  return active ? active->Caption() : QString();
}

// Each tab is refreshed after its frame is translated. The library tab's text comes from caption
// 2300.
void TDocumentArea::Translate() {
  for (auto& [document, frame] : m_frames) {
    frame->Translate();
    UpdateTab(*document);
  }
  m_library->Translate();
  m_tabs->setTabText(0, LangCaption(2300, u"Library"));
}

void TDocumentArea::SaveColumns() const {
  for (const auto& [document, frame] : m_frames) frame->SaveColumns();
  m_library->SaveLayout();
}

// Only the library and the active document are updated; the hidden frames are not.
void TDocumentArea::UpdateViews() {
  m_library->UpdateView();
  if (m_documents.Active()) m_documents.Active()->UpdateView();
}

// The commands drop the document context first, so none of them points into a deleted frame. A
// second call returns early and leaves the commands alone.
void TDocumentArea::DeleteFrames() {
  if (m_frames.empty()) return;
  if (m_context.commands) m_context.commands->SetDocument(nullptr);
  for (auto& [document, frame] : m_frames) delete frame;
  m_frames.clear();
}

// While the window closes, no state change reaches the window's caption or commands.
void TDocumentArea::Changed() {
  if (!m_closing) Q_EMIT StateChanged();
}

} // namespace gs
