// SPDX-License-Identifier: GPL-3.0-or-later
// The system clipboard as the editors use it. The program's own buffers (lines, items, nodes)
// serve Paste only while the clipboard still holds what the program itself put there: text
// copied in another program since then is pasted as text.
#pragma once

#include <QString>

namespace gs {

// Puts text on the clipboard as the program's own copy.
void SetClipboardText(const QString& text);
// The clipboard's text when it came from elsewhere after the program's last copy; empty while
// the clipboard holds the program's own copy (or nothing).
QString ClipboardTextFromElsewhere();
// The program's own buffers may serve Paste.
bool ClipboardIsOwn();

} // namespace gs
