// The main window's commands: one table gives each its language id, English caption and hint,
// shortcut and icon; TCommands makes the QActions from it, binds handlers and enabling rules
// and re-evaluates the rules on demand (Qt has no idle update).
#pragma once

#include <QAction>
#include <QHash>
#include <functional>

namespace gs {

struct TCommandDef {
  const char* name;
  quint16 id;            // in the language file's "Captions" and "Hints"
  const char16_t* caption;
  const char16_t* hint;
  const char* shortcut;  // portable text, empty for none
  const char* icon;      // a freedesktop name or ":/images/..." ; empty for none
  bool checkable;
};

extern const TCommandDef kMainCommands[];
extern const std::size_t kMainCommandCount;

class TCommands {
public:
  using THandler = std::function<void()>;
  using TRule = std::function<bool()>;

  // Creates the actions of the table as children of owner, shortcuts working window-wide.
  TCommands(QWidget* owner, const TCommandDef* table, std::size_t count);

  QAction* operator[](const char* name) const;
  // A command without a handler is disabled.
  void Bind(const char* name, THandler handler, TRule enabled = {}, TRule checked = {});
  void Unbind(const char* name);
  // Re-evaluates every enabling and checking rule.
  void Update();
  // Captions and hints from the current language.
  void Translate();
  QList<QAction*> Actions() const { return m_order; }

private:
  struct TBinding {
    THandler handler;
    TRule enabled;
    TRule checked;
  };
  QHash<QByteArray, QAction*> m_actions;
  QHash<QAction*, TBinding> m_bindings;
  QHash<QAction*, const TCommandDef*> m_defs;
  QList<QAction*> m_order;
};

// The icon of a command: a theme icon with the project's images as the fallback.
QIcon CommandIcon(const char* name);

} // namespace gs
