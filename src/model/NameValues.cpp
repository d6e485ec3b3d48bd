// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameValues.h"

#include "platform/Text.h"

namespace gs {

// A linear scan returns the first match, so when Append has added a name twice, Value, SetValue
// and Remove all act on the earlier entry only.
int TNameValues::IndexOfName(QStringView name) const {
  for (int i = 0; i < Count(); ++i)
    if (SameText(m_entries[i].name, name)) return i;
  return -1;
}

QString TNameValues::Value(QStringView name) const {
  const int i = IndexOfName(name);
  return i < 0 ? QString() : m_entries[i].value;
}

void TNameValues::SetValue(const QString& name, const QString& value) {
  const int i = IndexOfName(name);
  // Absent names go to the end, so the list keeps the order in which names were first set.
  if (i < 0) Append(name, value);
  else m_entries[i].value = value;
}

void TNameValues::Remove(QStringView name) {
  const int i = IndexOfName(name);
  if (i >= 0) m_entries.erase(m_entries.begin() + i);
}

} // namespace gs
