// SPDX-License-Identifier: GPL-3.0-or-later
// TCommands: the window's command registry. Every command of the command table becomes one
// QAction, made once; menus, toolbars and popups show those actions. What a command does, and
// whether it is enabled or checked, comes from the contexts that bind it (TCommandContext):
// first a focused text field (for the edit commands), then the contexts attached to the
// focused widget and its parents, then the active document's, then the window's own. A context
// that owns the edit commands stops them there. Qt has no idle update: Update() evaluates the
// rules again, and the window calls it whenever something they read may have changed.
#pragma once

#include "ui/base/CommandContext.h"
#include "ui/base/CommandTable.h"

#include <QAction>
#include <QHash>
#include <QList>
#include <QPointer>
#include <initializer_list>
#include <memory>
#include <vector>

class QMenu;

namespace gs {

class TTextFieldContext;

class TCommands {
public:
  // The actions become children of window; those of the window's scope also work as its
  // shortcuts while the menu bar is hidden.
  explicit TCommands(QWidget* window);
  ~TCommands();
  TCommands(const TCommands&) = delete;
  TCommands& operator=(const TCommands&) = delete;

  QAction* operator[](const char* name) const;
  QList<QAction*> Actions() const { return m_order; }

  // The window's own commands: the last context asked.
  TCommandContext& Global() { return m_global; }
  // The active document's frame, asked after the focus; null for none.
  void SetDocument(TCommandContext* context);
  TCommandContext* Document() const { return m_document; }
  // The shortcuts of the commands of a kind's scope work inside widget.
  void AttachScope(QWidget* widget, quint8 scope);

  // The context that would run the command now; null when it is disabled for want of one.
  const TCommandContext* HandlerOf(const char* name) const;
  void Update();
  // Captions and hints from the current language.
  void Translate();

  // Adds the named actions to menu; "-" is a separator.
  void AddItems(QMenu* menu, std::initializer_list<const char*> names) const;
  // A submenu whose items the handling context makes each time it opens (TCommandContext::
  // BindMenu); it stays enabled, so that it can tell when it has nothing to offer.
  QMenu* AddFilledMenu(QMenu* parent, const char* name, quint16 id, const char16_t* caption);

  // The context is going: nothing may ask it again.
  static void Forget(const TCommandContext* context);

private:
  struct TChain;
  TChain Chain() const;
  // The widget the commands act on: the focus, or while the menu bar holds the keyboard (a menu
  // opened by its key) the widget it will give the focus back to.
  QWidget* ActingFocus() const;
  const TCommandContext::TBinding* Resolve(const TChain& chain, const TCommandDef& def,
                                           const TCommandContext** owner = nullptr) const;
  void Trigger(QAction* action);
  void FillMenu(QMenu* menu, const QByteArray& name);

  QWidget* m_window;
  TCommandContext m_global{false};
  std::unique_ptr<TTextFieldContext> m_text;
  TCommandContext* m_document = nullptr;  // not owned
  QPointer<QWidget> m_beforeMenuBar;  // the focus the menu bar took
  QHash<QByteArray, QAction*> m_actions;
  QHash<const QAction*, const TCommandDef*> m_defs;
  QList<QAction*> m_order;
};

} // namespace gs
