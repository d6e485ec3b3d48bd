// SPDX-License-Identifier: GPL-3.0-or-later
// Every command of the window, once: its name, language id, English caption and hint,
// shortcut, icon, where its shortcut works and whether it is an edit command routed to the
// focus. docs/language-ids.md lists the ids.
#pragma once

#include <QIcon>
#include <QtGlobal>
#include <cstddef>

namespace gs {

// Where a command's shortcut works: everywhere in the window, or only with the focus inside a
// frame of one of the kinds named (a bit each).
enum TCommandScope : quint8 {
  csWindow = 0,
  csCollection = 1,
  csContainer = 2,
  csDictionary = 4,
  csLibrary = 8,
  csChars = 16,
  csDocuments = csCollection | csContainer | csDictionary,
};

struct TCommandDef {
  const char* name;
  quint16 id;            // in the language file's "Captions" and "Hints"
  const char16_t* caption;
  const char16_t* hint;
  const char* shortcut;  // portable text, empty for none
  const char* icon;      // a freedesktop name or ":/images/..." ("off|on" for a checking one); empty for none
  bool checkable;
  quint8 scope;          // TCommandScope bits; csWindow for the window's own commands
  bool routed;           // an edit command: it acts on whatever has the focus
};

extern const TCommandDef kCommandTable[];
extern const std::size_t kCommandCount;

// The definition of a command; null for an unknown name.
const TCommandDef* FindCommandDef(const char* name);

// The icon of a command: a theme icon, or one of the program's images.
QIcon CommandIcon(const char* name);

} // namespace gs
