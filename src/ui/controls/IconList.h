// SPDX-License-Identifier: GPL-3.0-or-later
// TIconList: the icons that documents, library entries and dialogs name by file, read once
// and again only when the file changes. Only regular files under 1 MB are read: a name may
// point anywhere (a FIFO or a device would hang the program).
#pragma once

#include "formats/FileFunctions.h"

#include <QHash>
#include <QIcon>

namespace gs {

class TIconList {
public:
  static constexpr qint64 kMaxIconBytes = 1 << 20;

  // The file's icon, or a null icon when it cannot be read.
  QIcon IconOf(const QString& fileName);
  // The file's icon, else the standard image of the kind.
  QIcon IconOr(const QString& fileName, TFileType kind);

private:
  struct TItem {
    qint64 modified = 0;
    QIcon icon;
  };
  QHash<QString, TItem> m_items;
};

// The program's image of a file kind (collection, dictionary, container, installer, other).
QIcon KindIcon(TFileType kind);
// The one icon list of the program.
TIconList& IconList();

} // namespace gs

namespace gs {
// Registers the program's images (a static library's resources must be registered by hand).
void InitUiResources();
} // namespace gs
