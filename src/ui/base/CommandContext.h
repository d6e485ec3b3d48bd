// SPDX-License-Identifier: GPL-3.0-or-later
// TCommandContext: what one part of the window (a document frame, the library pane, a panel's
// list, the window itself) does for the commands it implements: a handler, an enabling rule
// and a checking rule per command name, and the fillers of the menus whose items it makes.
// A context attached to a widget serves while the focus is inside that widget; the command
// registry asks the contexts along the focus, then the active document's, then the window's.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QMenu;

namespace gs {

class TCommandContext {
public:
  using THandler = std::function<void()>;
  using TRule = std::function<bool()>;
  using TFiller = std::function<void(QMenu*)>;
  struct TBinding {
    THandler handler;
    TRule enabled;  // empty: always
    TRule checked;  // empty: not a checking command
  };

  // ownsEditCommands: the edit commands (undo, cut, paste, ...) this context does not bind are
  // disabled while it has the focus, instead of going to the document behind it.
  explicit TCommandContext(bool ownsEditCommands = true) : m_ownsEdit(ownsEditCommands) {}
  ~TCommandContext();
  TCommandContext(const TCommandContext&) = delete;
  TCommandContext& operator=(const TCommandContext&) = delete;

  void Bind(const char* name, THandler handler, TRule enabled = {}, TRule checked = {});
  // Bound and never enabled: the command stops here, whatever lies behind.
  void Disable(std::initializer_list<const char*> names);
  void Unbind(const char* name);
  const TBinding* Find(const QByteArray& name) const;
  bool OwnsEditCommands() const { return m_ownsEdit; }
  // Whether this context would run the command now, and running it so (false when it does not
  // bind it or it is disabled).
  bool Enabled(const char* name) const;
  bool Run(const char* name);

  // The items of a menu that changes with what it is opened on (groups, other documents).
  void BindMenu(const char* name, TFiller filler);
  const TFiller* FindMenu(const QByteArray& name) const;

  // From now on the context serves while the focus is inside widget.
  void Attach(QWidget* widget);
  QWidget* Widget() const { return m_widget; }
  // The context attached to widget itself; null for none.
  static TCommandContext* Of(const QWidget* widget);

private:
  QHash<QByteArray, TBinding> m_bindings;
  QHash<QByteArray, TFiller> m_menus;
  QPointer<QWidget> m_widget;
  bool m_ownsEdit;
};

} // namespace gs
