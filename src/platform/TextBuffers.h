// SPDX-License-Identifier: GPL-3.0-or-later
// Texts used as buffers that are filled again for every line (the word, the sample): written
// in their own storage when it is not shared and has room, so that they are allocated once.
// The only place that writes a QString's storage directly.
#pragma once

#include <QString>

namespace gs {

// Copies text into target's own buffer when that has room, else shares text.
void CopyInto(QString& target, const QString& text);
// A copy of the characters, never shared; text may be a view of target itself.
void CopyInto(QString& target, QStringView text);
// text may be target itself.
void AppendTo(QString& target, const QString& text);
// Empties text, keeping its buffer.
void MakeEmpty(QString& text);

} // namespace gs
