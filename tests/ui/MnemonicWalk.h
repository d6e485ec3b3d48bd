// SPDX-License-Identifier: GPL-3.0-or-later
// Walks every menu and every window of the program and finds the letters that two items of one
// menu or one window underline: Alt and that letter only moves between them, and the second is
// out of reach in one key press. The walk reads the texts as they stand, so it serves any
// language: switch the language, then call MnemonicClashes.
#pragma once

#include "documents/ColFiles.h"
#include "documents/ConFiles.h"
#include "documents/InsFiles.h"
#include "engine/ErrorReport.h"
#include "model/DicFiles.h"
#include "model/DicTextForm.h"
#include "model/EO.h"
#include "shell/ColDocument.h"
#include "shell/Docs.h"
#include "shell/Shell.h"
#include "ui/base/Commands.h"
#include "ui/base/Panels.h"
#include "ui/chars/CharForm.h"
#include "ui/collection/ColDialogs.h"
#include "ui/container/ItemDialog.h"
#include "ui/controls/HintDialog.h"
#include "ui/dictionary/DicFrame.h"
#include "ui/dictionary/EODialog.h"
#include "ui/dictionary/LinkDialog.h"
#include "ui/dictionary/ValueDialog.h"
#include "ui/dictionary/VarDialog.h"
#include "ui/generator/ResultList.h"
#include "ui/generator/ResultModel.h"
#include "ui/generator/GenRun.h"
#include "ui/generator/ExceptionDialog.h"
#include "ui/library/DescDialog.h"
#include "ui/library/InstallDialog.h"
#include "ui/main/MainFrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace gs::mnemonics {

// The underlined letter of a caption, folded ("&&" is a plain ampersand); null when none.
inline QChar Letter(const QString& caption) {
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] != u'&') return caption[i + 1].toCaseFolded();
    ++i;
  }
  return {};
}

class TWalk {
public:
  // "Where: letter X in "A" and "B"", one line per clash, each once.
  std::set<QString> clashes;
  // The menus and windows walked, by name: what the walk reached.
  std::set<QString> walked;
  // Dialogs a command was expected to open and did not.
  QStringList missed;

  // A menu's own items (hidden ones left out, disabled ones kept: they come back), then its
  // submenus. Filling menus fill themselves first, as when they open.
  void Menu(const QString& name, QMenu* menu) {
    if (!menu || !m_inMenus.insert(menu).second) return;
    Q_EMIT menu->aboutToShow();
    std::vector<TItem> items;
    for (QAction* action : menu->actions())
      if (action->isVisible() && !action->isSeparator()) items.push_back({action->text(), {}});
    Check(name, items);
    for (QAction* action : menu->actions())
      if (action->isVisible() && action->menu()) Menu(name + QStringLiteral(" > ") + Plain(action->text()), action->menu());
    m_inMenus.erase(menu);
  }

  // Everything of one window that takes Alt and a letter: its menu bar, buttons, labels that
  // give a field the focus, group boxes and tabs. Pages of a stack (tab pages) are visible one
  // at a time: their items clash only with what stands beside them.
  void Window(const QString& name, QWidget* window) {
    std::vector<TItem> items;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      if (w->window() != window) continue;
      std::vector<TPage> pages;
      if (!Shown(w, window, pages)) continue;
      if (auto* bar = qobject_cast<QMenuBar*>(w)) {
        for (QAction* action : bar->actions())
          if (action->isVisible() && !action->isSeparator()) items.push_back({action->text(), pages});
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        items.push_back({button->text(), pages});
      } else if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->buddy()) items.push_back({label->text(), pages});
      } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        items.push_back({group->title(), pages});
      } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
          if (tabs->isTabVisible(i)) items.push_back({tabs->tabText(i), pages});
      }
    }
    Check(name, items);
  }

  // Opens a modal dialog by open() and walks it (and any dialog it opens) before closing it.
  void Modal(const QString& name, const std::function<void()>& open) {
    std::set<QDialog*> seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || !dialog->isVisible() || !seen.insert(dialog).second) return;
      Dialog(name, *dialog);
      dialog->reject();
    });
    timer.start(5);
    open();
    timer.stop();
    if (seen.empty()) missed << name;
  }

  // A window made by the caller: shown, then walked with its own menus.
  void Dialog(const QString& name, QWidget& dialog) {
    if (!dialog.isVisible()) dialog.show();
    Window(name, &dialog);
    for (QMenu* menu : dialog.findChildren<QMenu*>())
      if (!menu->parentWidget() || menu->parentWidget()->window() == &dialog) Menu(name + QStringLiteral(" context menu"), menu);
  }

  // The menus that open while trigger runs (those built when needed), each walked and closed.
  void Popups(const QString& name, const std::function<void()>& trigger) {
    TPopupCatcher catcher(*this, name);
    qApp->installEventFilter(&catcher);
    trigger();
    qApp->removeEventFilter(&catcher);
    if (!catcher.caught) missed << name;
  }

  // Without &, for names.
  static QString Plain(QString caption) { return caption.remove(u'&'); }

private:
  using TPage = std::pair<const QStackedWidget*, int>;
  struct TItem {
    QString caption;
    std::vector<TPage> pages;
  };

  class TPopupCatcher : public QObject {
  public:
    TPopupCatcher(TWalk& walk, QString name) : m_walk(walk), m_name(std::move(name)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
      auto* menu = qobject_cast<QMenu*>(watched);
      if (menu && event->type() == QEvent::Show) {
        caught = true;
        m_walk.Menu(m_name, menu);
        QTimer::singleShot(0, menu, &QMenu::close);
      }
      return false;
    }
    bool caught = false;

  private:
    TWalk& m_walk;
    QString m_name;
  };

  // Visible in its window as it stands, but for the stack pages not in front, which it notes.
  static bool Shown(QWidget* w, QWidget* window, std::vector<TPage>& pages) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget()) {
      auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
      const int page = stack ? stack->indexOf(p) : -1;
      if (page >= 0) pages.emplace_back(stack, page);
      else if (p->isHidden()) return false;
    }
    return true;
  }
  // Two items stand together unless they lie on different pages of one stack.
  static bool Together(const TItem& a, const TItem& b) {
    for (const TPage& x : a.pages)
      for (const TPage& y : b.pages)
        if (x.first == y.first && x.second != y.second) return false;
    return true;
  }
  void Check(const QString& name, const std::vector<TItem>& items) {
    walked.insert(name);
    for (size_t i = 0; i < items.size(); ++i)
      for (size_t j = i + 1; j < items.size(); ++j) {
        const QChar letter = Letter(items[i].caption);
        if (letter.isNull() || letter != Letter(items[j].caption) || !Together(items[i], items[j])) continue;
        clashes.insert(QStringLiteral("%1: letter %2 in \"%3\" and \"%4\"")
                           .arg(name, QString(letter.toUpper()), items[i].caption, items[j].caption));
      }
  }

  std::set<QMenu*> m_inMenus;
};

// ---- The program walked

// A dictionary with a variable, a link and a function call, so that its dialogs show all
// their parts.
inline const char* const kWalkDictionary = R"({
  "title": "Walk", "variables": [{"name": "Kind", "title": "Kind", "options": {"fixed": true, "default": "elf", "pickList": ["elf", "dwarf"]}}],
  "links": [{"file": "names.qdx", "title": "Names"}],
  "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": {"call": "Line"}}]}]})";
inline const char* const kWalkNames = R"({"title": "Names", "nodes": [{"request": "Line", "children": [{"kind": "answer", "value": "Ael"}]}]})";

inline QString SaveWalkDictionary(const QString& folder, const char* name, const char* json) {
  TDicFile dic;
  BuildDictionary(ParseJson(QString::fromUtf8(json)), folder, dic);
  const QString file = QDir(folder).filePath(QString::fromUtf8(name));
  dic.SaveToFile(file);
  return file;
}

// The main window with each kind of document in front (and the library tab), every menu it
// has and every dialog of the program, in the language loaded now. The window must be shown;
// file dialogs and messages should be answered by the caller's fixture. Documents it opens are
// closed again unsaved.
inline TWalk WalkProgram(TMainForm& window, TShell& shell, const QString& installer) {
  TWalk walk;
  QTemporaryDir folder;
  TCommands& commands = window.Commands();
  const QString dicFile = SaveWalkDictionary(folder.path(), "walk.qdx", kWalkDictionary);
  SaveWalkDictionary(folder.path(), "names.qdx", kWalkNames);

  // The window and its menus with each kind in front.
  const auto walkWindow = [&](const QString& front) {
    window.UpdateActions();
    walk.Window(QStringLiteral("Main window (%1 in front)").arg(front), &window);
    for (QAction* action : window.menuBar()->actions())
      if (action->isVisible() && action->menu()) walk.Menu(TWalk::Plain(action->text()) + QStringLiteral(" menu (%1 in front)").arg(front), action->menu());
    // The context menus kept by the frames and panels (the menu bar's and their submenus
    // are walked above).
    for (QMenu* menu : window.findChildren<QMenu*>()) {
      QWidget* owner = menu->parentWidget();
      if (!owner || qobject_cast<QMenu*>(owner) || qobject_cast<QMenuBar*>(owner) || !owner->isVisible()) continue;
      walk.Menu(QStringLiteral("Context menu of %1 (%2 in front)").arg(QString::fromLatin1(owner->metaObject()->className()).section(QStringLiteral("::"), -1), front), menu);
    }
    for (TPanel* panel : {&window.SetPanel(), &window.GenPanel()})
      walk.Popups(QStringLiteral("Context menu of the %1 (%2 in front)").arg(panel->objectName(), front), [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(panel, &event);
      });
  };
  commands["ToolsLibrary"]->trigger();
  walkWindow(QStringLiteral("the library"));

  // A collection with a line and a group.
  commands["NewCollection"]->trigger();
  auto& collection = static_cast<TColDocument&>(*window.Documents().Active());
  collection.AddTexts({"Ael"});
  window.UpdateActions();
  walkWindow(QStringLiteral("a collection"));
  QTabBar& tabs = window.Tabs();
  walk.Popups(QStringLiteral("Context menu of the toolbar"), [&] {
    Q_EMIT window.ToolBar().customContextMenuRequested(QPoint(5, 5));
  });
  walk.Popups(QStringLiteral("Context menu of a document tab"), [&] {
    Q_EMIT tabs.customContextMenuRequested(tabs.tabRect(tabs.currentIndex()).center());
  });
  walk.Modal(QStringLiteral("Collection properties"), [&] { commands["DocumentProperties"]->trigger(); });
  {
    TColLine line;
    TGroupTable groups;
    TLineDialog dialog(&window, line, groups);
    walk.Dialog(QStringLiteral("Line dialog"), dialog);
    TGroupDialog group(&window, {});
    walk.Dialog(QStringLiteral("Group dialog"), group);
  }

  // A container with an item.
  commands["NewContainer"]->trigger();
  walkWindow(QStringLiteral("a container"));
  walk.Modal(QStringLiteral("Container properties"), [&] { commands["DocumentProperties"]->trigger(); });
  {
    TItem item(ikFile);
    TItemDialog dialog(&window, item, folder.path());
    walk.Dialog(QStringLiteral("Container item dialog"), dialog);
  }

  // A dictionary and the dialogs of its parts.
  window.OpenFiles({dicFile});
  walkWindow(QStringLiteral("a dictionary"));
  walk.Modal(QStringLiteral("Dictionary properties"), [&] { commands["DocumentProperties"]->trigger(); });
  if (auto* frame = qobject_cast<TDicDoc*>(window.FrameOf(window.Documents().Active()))) {
    TDicFile& dic = frame->Document().Dictionary();
    {
      TValueDialog dialog(&window, frame->Document(), *dic.Root().Child(0).Child(0).Value1(), nullptr, false);
      walk.Dialog(QStringLiteral("Value dialog"), dialog);
    }
    {
      TVarDialog dialog(&window, false, dic.Info().Variables(), shell);
      walk.Dialog(QStringLiteral("Variable dialog"), dialog);
    }
    {
      TLink link;
      TLinkDialog dialog(&window, link, dic.Links(), false, folder.path(), shell);
      walk.Dialog(QStringLiteral("Link dialog"), dialog);
    }
    for (TEditorStyle style : {esString, esInteger, esFileName, esDirectory}) {
      TEditorOptions options(style);
      TEODialog dialog(&window, options, shell);
      walk.Dialog(QStringLiteral("Editor options dialog"), dialog);
    }
  } else {
    walk.missed << QStringLiteral("Dictionary frame");
  }

  // The menu of a result line, after a run of the plain dictionary.
  if (shell.AssignMasterDictionary(QDir(folder.path()).filePath(QStringLiteral("names.qdx")))) {
    window.UpdateActions();
    commands["GeneratorRun"]->trigger();
    for (int waited = 0; window.Run().Running() && waited < 10000; waited += 10) QTest::qWait(10);
    TResultList& results = window.Results();
    results.Model().WaitForSorter();
    QCoreApplication::processEvents();
    if (results.model()->rowCount() > 0) {
      results.setCurrentIndex(results.model()->index(0, 0));
      walk.Popups(QStringLiteral("Context menu of a result line"), [&] {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), results.mapToGlobal(QPoint()));
        QApplication::sendEvent(&results, &event);
      });
    } else {
      walk.missed << QStringLiteral("Result lines");
    }
  } else {
    walk.missed << QStringLiteral("Master dictionary");
  }

  // The window's own dialogs and tool window.
  walk.Modal(QStringLiteral("Generator Settings"), [&] { commands["GeneratorSettings"]->trigger(); });
  walk.Modal(QStringLiteral("View Preferences"), [&] { commands["ViewPreferences"]->trigger(); });
  walk.Modal(QStringLiteral("Options"), [&] { commands["ToolsOptions"]->trigger(); });
  walk.Modal(QStringLiteral("Packages"), [&] { commands["ToolsPackages"]->trigger(); });
  walk.Modal(QStringLiteral("Dictionary from Examples"), [&] { commands["NewFromExamples"]->trigger(); });
  {
    TLangStr hint;
    THintDialog dialog(&window, hint, nullptr);
    walk.Dialog(QStringLiteral("Hint dialog"), dialog);
  }
  commands["ToolsChars"]->trigger();
  walk.Dialog(QStringLiteral("Characters window"), window.Chars());
  {
    TDescDialog dialog(&window, dicFile, nullptr);
    walk.Dialog(QStringLiteral("Description dialog"), dialog);
  }
  {
    TErrorReport report;
    report.heading = QStringLiteral("File \"walk.qdx\" raised generation time error.");
    report.message = QStringLiteral("Walk.");
    report.file = dicFile;
    TExceptionDialog dialog(&window, report);
    walk.Dialog(QStringLiteral("Error dialog"), dialog);
  }
  {
    TInsFile ins(installer);
    TInstallDialog dialog(&window, ins, nullptr);
    walk.Dialog(QStringLiteral("Install dialog"), dialog);
    TOverwriteDialog overwrite(&window, dicFile, 100, 0);
    walk.Dialog(QStringLiteral("Overwrite dialog"), overwrite);
  }
  window.Documents().CloseAll();
  return walk;
}

} // namespace gs::mnemonics
