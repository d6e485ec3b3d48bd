// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Buffers.h"

namespace gs {

// Each buffer is a function-local static, made on first use and shared by all documents of its
// kind.
TColBuffer& ColBuffer() {
  static TColBuffer buffer;
  return buffer;
}

TConBuffer& ConBuffer() {
  static TConBuffer buffer;
  return buffer;
}

TDicBuffer& DicBuffer() {
  static TDicBuffer buffer;
  return buffer;
}

TValueClipboard& ValueClipboard() {
  static TValueClipboard clipboard;
  return clipboard;
}

// The copy is relinked to fresh links of its own and stripped of the dictionary's options, so it
// no longer refers to the dictionary it came from.
void TValueClipboard::Copy(const TValue& value) {
  Clear();
  m_links = std::make_unique<TLinks>(nullptr);
  m_value = std::make_unique<TValue>();
  m_value->Assign(value);
  m_value->RelinkLinks(*m_links);
  m_value->DropOptions();
}

const TValue& TValueClipboard::Value() {
  // Before any copy, or after Clear, an empty value is made on demand.
  if (!m_value) m_value = std::make_unique<TValue>();
  return *m_value;
}

void TValueClipboard::Clear() {
  m_value.reset();
  m_links.reset();
}

// Resets every buffer and the value clipboard. DicBuffer also gets fresh, empty links.
void ClearBuffers() {
  ColBuffer().Clear();
  ConBuffer().Clear();
  DicBuffer().Clear();
  ValueClipboard().Clear();
}

} // namespace gs
