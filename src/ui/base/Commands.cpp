// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/Commands.h"

#include "formats/LangFrm.h"
#include "ui/base/TextFieldContext.h"
#include "ui/controls/LangForm.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <cstring>

namespace gs {
namespace {

// The registries alive (one per main window): a context that goes tells each.
QList<TCommands*>& Registries() {
  // A function-local static, so it is built on first use, whichever window is created first.
  static QList<TCommands*> registries;
  return registries;
}

} // namespace

// The contexts asked for a command, nearest first.
struct TCommands::TChain {
  // Filled by Chain in this order: the text-field context, then the contexts attached to the focus
  // and its ancestors (nearest first), then the document context, then the global one.
  std::vector<const TCommandContext*> contexts;
};

TCommands::TCommands(QWidget* window) : m_window(window) {
  // The callback lets the text-field context refresh every action's state.
  m_text = std::make_unique<TTextFieldContext>([this] { Update(); });
  for (std::size_t i = 0; i < kCommandCount; ++i) {
    const TCommandDef& def = kCommandTable[i];
    auto* action = new QAction(window);
    action->setObjectName(QString::fromLatin1(def.name));
    action->setIcon(CommandIcon(def.icon));
    if (*def.shortcut) action->setShortcut(QKeySequence(QString::fromLatin1(def.shortcut)));
    action->setCheckable(def.checkable);
    // Every action starts disabled; Update enables those that some context binds.
    action->setEnabled(false);
    if (def.scope == csWindow) {
      // On the window too, so that the shortcut works while the menu bar is hidden.
      window->addAction(action);
    } else {
      // Only where a frame of the kind has the focus (AttachScope).
      action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    }
    // The chain is resolved again when the action fires, not taken from the last Update, because
    // the focus may have moved since.
    QObject::connect(action, &QAction::triggered, window, [this, action] { Trigger(action); });
    m_actions.insert(def.name, action);
    m_defs.insert(action, &def);
    // m_order keeps table order for Update, Translate and AttachScope, whereas hash iteration
    // order is unspecified.
    m_order.push_back(action);
  }
  // A menu opened by its key (Alt+E) takes the keyboard into the menu bar, which gives it back
  // when the menu closes and the command runs: the commands are enabled for that widget.
  QObject::connect(qApp, &QApplication::focusChanged, window, [this](QWidget* old, QWidget* now) {
    // The widget is recorded only when the focus enters the menu bar from elsewhere, so moves
    // inside the menu bar do not overwrite it with the bar itself.
    if (qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenuBar*>(old)) m_beforeMenuBar = old;
  });
  Registries().push_back(this);
  Translate();
}

TCommands::~TCommands() {
  Registries().removeAll(this);
}

void TCommands::Forget(const TCommandContext* context) {
  // Clears the stored pointer in every registry so that Chain never reaches a destroyed context.
  for (TCommands* registry : Registries())
    if (registry->m_document == context) registry->m_document = nullptr;
}

QAction* TCommands::operator[](const char* name) const {
  QAction* action = m_actions.value(QByteArray(name));
  Q_ASSERT_X(action, "TCommands", name);
  return action;
}

void TCommands::SetDocument(TCommandContext* context) {
  m_document = context;
  Update();
}

void TCommands::AttachScope(QWidget* widget, quint8 scope) {
  // Example: InsertSibling has scope csContainer | csDictionary = 6, so attaching with
  // csDictionary (4) gives 6 & 4 = 4 and adds it. Window commands have scope 0, which never passes
  // this test.
  for (QAction* action : m_order)
    if (m_defs.value(action)->scope & scope) widget->addAction(action);
}

QWidget* TCommands::ActingFocus() const {
  QWidget* focus = QApplication::focusWidget();
  // While the menu bar holds the keyboard, the widget it took the focus from decides which
  // commands apply.
  return qobject_cast<QMenuBar*>(focus) && m_beforeMenuBar ? m_beforeMenuBar.data() : focus;
}

TCommands::TChain TCommands::Chain() const {
  TChain chain;
  QWidget* focus = ActingFocus();
  if (focus) {
    // A text field under the focus is asked first.
    if (m_text->Target(focus)) chain.contexts.push_back(m_text.get());
    for (QWidget* w = focus; w; w = w->parentWidget())
      if (const TCommandContext* context = TCommandContext::Of(w)) chain.contexts.push_back(context);
  } else {
    m_text->Target(nullptr);
  }
  // When the focus already lies inside the document's frame, its context is already in the chain
  // and is not asked twice.
  if (m_document && std::find(chain.contexts.begin(), chain.contexts.end(), m_document) == chain.contexts.end())
    chain.contexts.push_back(m_document);
  // The window's own context always closes the chain, so window commands resolve from anywhere.
  chain.contexts.push_back(&m_global);
  return chain;
}

const TCommandContext::TBinding* TCommands::Resolve(const TChain& chain, const TCommandDef& def,
                                                    const TCommandContext** owner) const {
  // fromRawData wraps the static table string without copying it; the string outlives the lookup.
  const QByteArray name = QByteArray::fromRawData(def.name, qsizetype(std::strlen(def.name)));
  for (const TCommandContext* context : chain.contexts) {
    if (const TCommandContext::TBinding* binding = context->Find(name)) {
      if (owner) *owner = context;
      return binding;
    }
    // Example: with the focus in a list whose context owns edit commands but does not bind
    // EditPaste, the lookup stops here and the action is disabled, instead of the document behind
    // the list pasting.
    if (def.routed && context->OwnsEditCommands()) return nullptr;
  }
  return nullptr;
}

const TCommandContext* TCommands::HandlerOf(const char* name) const {
  const TCommandDef* def = FindCommandDef(name);
  const TCommandContext* owner = nullptr;
  if (!def || !Resolve(Chain(), *def, &owner)) return nullptr;
  return owner;
}

void TCommands::Trigger(QAction* action) {
  const TCommandContext::TBinding* binding = Resolve(Chain(), *m_defs.value(action));
  if (!binding || !binding->handler || (binding->enabled && !binding->enabled())) {
    // A refused trigger still refreshes the states, so an action that should not have been enabled
    // becomes disabled.
    Update();
    return;
  }
  // The handler may close the frame whose context holds it.
  const TCommandContext::THandler handler = binding->handler;
  handler();
  Update();
}

void TCommands::Update() {
  const TChain chain = Chain();
  for (QAction* action : m_order) {
    const TCommandContext::TBinding* binding = Resolve(chain, *m_defs.value(action));
    const bool bound = binding && binding->handler;
    action->setEnabled(bound && (!binding->enabled || binding->enabled()));
    // A bound checking command shows its rule's result, and an unbound checkable action is
    // unchecked. A bound action without a checking rule keeps whatever state it has.
    if (bound && binding->checked) action->setChecked(binding->checked());
    else if (action->isCheckable() && !bound) action->setChecked(false);
  }
}

void TCommands::Translate() {
  // As every window: a text the language file lacks stays as shown.
  const bool file = LanguageFileInUse();
  for (QAction* action : m_order) {
    const TCommandDef& def = *m_defs.value(action);
    // An empty text means this is the first call, before any caption has been set.
    const bool first = action->text().isEmpty();
    // On later calls with a language file in use, the current text is the fallback, so a caption
    // the file lacks stays as it was shown.
    const QString caption = file && !first ? action->text() : QString::fromUtf16(def.caption);
    const QString oldHint = file && !first ? action->statusTip() : QString::fromUtf16(def.hint);
    action->setText(GetLangString(TLangSection::Captions, def.id, caption));
    const QString hint = GetLangString(TLangSection::Hints, def.id, oldHint);
    action->setStatusTip(hint);
    // Without a hint, the tooltip is the caption without its ampersands, so "&Open..." becomes
    // "Open...".
    action->setToolTip(hint.isEmpty() ? QString(action->text()).remove(u'&') : hint);
  }
}

void TCommands::AddItems(QMenu* menu, std::initializer_list<const char*> names) const {
  for (const char* name : names)
    if (name[0] == '-') menu->addSeparator();
    else menu->addAction((*this)[name]);
}

QMenu* TCommands::AddFilledMenu(QMenu* parent, const char* name, quint16 id, const char16_t* caption) {
  QMenu* menu = parent->addMenu(QString::fromUtf16(caption));
  menu->setObjectName(QString::fromLatin1(name));
  SetLangId(menu, id);
  const QByteArray key(name);
  // The key is captured as an owned QByteArray, because the caller's name string need not outlive
  // the menu.
  QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu, key] { FillMenu(menu, key); });
  return menu;
}

void TCommands::FillMenu(QMenu* menu, const QByteArray& name) {
  // Update runs first so that the items a filler adds show current states.
  Update();
  for (const TCommandContext* context : Chain().contexts)
    if (const TCommandContext::TFiller* filler = context->FindMenu(name)) return (*filler)(menu);
  // When no context fills the menu, it is emptied rather than left showing items from a previous
  // opening.
  menu->clear();
}

} // namespace gs
