// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextBuffers.h"

#include <algorithm>
#include <cstring>

namespace gs {
namespace {

// The characters of target when its buffer is its own and has room for n of them (Qt keeps
// room for the terminator beyond that), null when it must be reallocated: QString::resize would
// take a library call for every piece of every word.
inline QChar* Room(QString& target, qsizetype n) {
  QString::DataPointer& d = target.data_ptr();
  if (d.needsDetach() || n > d.size + d.freeSpaceAtEnd()) return nullptr;
  return reinterpret_cast<QChar*>(d.data());
}

// The new length of a target that has Room for it, once its characters are in place.
inline void SetLength(QString& target, qsizetype n) {
  QString::DataPointer& d = target.data_ptr();
  d.size = n;
  d.data()[n] = u'\0';
}

// Copies text into target's own buffer when that has room; false when it has none.
inline bool CopyInPlace(QString& target, QStringView text) {
  QChar* out = Room(target, text.size());
  if (!out) return false;
  if (!text.isEmpty()) std::memmove(out, text.data(), size_t(text.size()) * sizeof(QChar));  // may overlap
  SetLength(target, text.size());
  return true;
}

} // namespace

void MakeEmpty(QString& text) {
  if (text.isEmpty()) return;
  if (Room(text, 0)) SetLength(text, 0);
  else text.clear();
}

void CopyInto(QString& target, const QString& text) {
  if (&target == &text || CopyInPlace(target, text)) return;
  if (!target.isEmpty() || !text.isEmpty()) target = text;  // shares text's buffer
}

void CopyInto(QString& target, QStringView text) {
  if (CopyInPlace(target, text)) return;
  if (!target.isEmpty() || !text.isEmpty()) target = text.toString();
}

void AppendTo(QString& target, const QString& text) {
  const qsizetype at = target.size(), n = text.size();
  if (QChar* out = Room(target, at + n)) {
    std::copy_n(text.constData(), n, out + at);  // text may be target: its characters stay below at
    SetLength(target, at + n);
    return;
  }
  target += text;
}

} // namespace gs
