// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/CommandContext.h"

#include "ui/base/CommandTable.h"
#include "ui/base/Commands.h"

#include <QVariant>

namespace gs {
namespace {

// The property name under which Attach stores this context's address on its widget, and from which
// Of reads it back.
const char kProperty[] = "gsCommandContext";

} // namespace

TCommandContext::~TCommandContext() {
  // The widget may outlive the context, so the property is cleared to keep Of from returning a
  // destroyed context. m_widget is a QPointer, so it is null if the widget went first.
  if (m_widget) m_widget->setProperty(kProperty, QVariant());
  // Registries that still hold this as their document context drop it.
  TCommands::Forget(this);
}

void TCommandContext::Bind(const char* name, THandler handler, TRule enabled, TRule checked) {
  Q_ASSERT_X(FindCommandDef(name), "TCommandContext::Bind", name);
  // Binding a name again replaces the earlier binding.
  m_bindings.insert(QByteArray(name), {std::move(handler), std::move(enabled), std::move(checked)});
}

void TCommandContext::Disable(std::initializer_list<const char*> names) {
  // The handler is a non-empty no-op and the rule is always false. Find therefore succeeds and the
  // lookup stops here, yet Enabled reports false.
  for (const char* name : names) Bind(name, [] {}, [] { return false; });
}

void TCommandContext::Unbind(const char* name) {
  m_bindings.remove(QByteArray(name));
}

const TCommandContext::TBinding* TCommandContext::Find(const QByteArray& name) const {
  const auto it = m_bindings.constFind(name);
  return it == m_bindings.constEnd() ? nullptr : &*it;
}

bool TCommandContext::Enabled(const char* name) const {
  const TBinding* binding = Find(QByteArray(name));
  return binding && binding->handler && (!binding->enabled || binding->enabled());
}

bool TCommandContext::Run(const char* name) {
  if (!Enabled(name)) return false;
  // The handler may rebind, or destroy the context's owner.
  const THandler handler = Find(QByteArray(name))->handler;
  handler();
  return true;
}

void TCommandContext::BindMenu(const char* name, TFiller filler) {
  m_menus.insert(QByteArray(name), std::move(filler));
}

const TCommandContext::TFiller* TCommandContext::FindMenu(const QByteArray& name) const {
  const auto it = m_menus.constFind(name);
  return it == m_menus.constEnd() ? nullptr : &*it;
}

void TCommandContext::Attach(QWidget* widget) {
  // Only one widget carries this context at a time, because the previous widget loses its
  // property.
  if (m_widget) m_widget->setProperty(kProperty, QVariant());
  m_widget = widget;
  if (widget) widget->setProperty(kProperty, QVariant::fromValue(static_cast<void*>(this)));
}

TCommandContext* TCommandContext::Of(const QWidget* widget) {
  const QVariant value = widget->property(kProperty);
  return value.isValid() ? static_cast<TCommandContext*>(value.value<void*>()) : nullptr;
}

} // namespace gs
