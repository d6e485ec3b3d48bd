// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/IconList.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

namespace gs {

// Caches icons by file name in m_items. IconOf reads every image held by a regular file of at most
// kMaxIconBytes, and stores the result with the file's modification time, rereading only when that
// time changes. A missing, oversized or unreadable file, or one whose images all fail to load,
// returns the icon cached before, which is null the first time; every non-empty name asked for
// gets an entry. IconOr falls back to KindIcon's resource image for the file kind. InitUiResources
// registers those resources once, through a static initialised on its first call.
QIcon TIconList::IconOf(const QString& fileName) {
  if (fileName.isEmpty()) return {};
  const QFileInfo info(fileName);
  TItem& item = m_items[fileName];
  if (!info.isFile() || info.size() > kMaxIconBytes) return item.icon;
  const qint64 modified = info.lastModified().toMSecsSinceEpoch();
  if (modified == item.modified) return item.icon;
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return item.icon;
  QImageReader reader(&file);
  QIcon icon;
  // Every picture the file holds (an .ico carries several sizes).
  do {
    const QImage image = reader.read();
    if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
  } while (reader.jumpToNextImage());
  if (icon.isNull()) return item.icon;
  item.icon = icon;
  item.modified = modified;
  return item.icon;
}

QIcon TIconList::IconOr(const QString& fileName, TFileType kind) {
  const QIcon icon = IconOf(fileName);
  return icon.isNull() ? KindIcon(kind) : icon;
}

QIcon KindIcon(TFileType kind) {
  switch (kind) {
  case ftCollection: return QIcon(QStringLiteral(":/images/collection.svg"));
  case ftDictionary: return QIcon(QStringLiteral(":/images/dictionary.svg"));
  case ftContainer: return QIcon(QStringLiteral(":/images/container.svg"));
  case ftInstaller: return QIcon(QStringLiteral(":/images/installer.svg"));
  case ftIcon: return QIcon(QStringLiteral(":/images/image.svg"));
  default: return QIcon(QStringLiteral(":/images/file.svg"));
  }
}

TIconList& IconList() {
  static TIconList list;
  return list;
}

} // namespace gs

static void InitResourcesOnce() {
  Q_INIT_RESOURCE(glossmith);
}

namespace gs {
void InitUiResources() {
  static const bool done = (InitResourcesOnce(), true);
  (void)done;
}
} // namespace gs
