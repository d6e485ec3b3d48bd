// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Paths.h"

#include <QFile>
#include <sys/stat.h>

#include <QDir>

namespace gs {
namespace {

bool IsSeparator(QChar ch) {
  return ch == u'/' || ch == u'\\';
}

qsizetype LastSeparator(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i)
    if (IsSeparator(path[i])) return i;
  return -1;
}

// Only turns "\" into "/", so a stored "..\x" becomes "../x" for QDir.
QString ToNative(QString path) {
  return path.replace(u'\\', u'/');
}

// "C:\x" gives "C:". "\\srv\share\dir" gives "\\srv\share", cut before the second separator after
// the leading pair; with fewer separators it gives the whole path. A native path gives an empty
// part.
QString DrivePart(QStringView path) {
  if (path.size() >= 2 && path[1] == u':' && path[0].isLetter()) return path.first(2).toString();
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // "\\server\share"
    qsizetype i = 2;
    int pieces = 0;
    while (i < path.size()) {
      if (IsSeparator(path[i]) && ++pieces == 2) break;
      ++i;
    }
    return path.first(i).toString();
  }
  return {};
}

} // namespace

bool HasDrivePart(QStringView path) {
  return !DrivePart(path).isEmpty();
}

QString ExpandRelative(const QString& baseFile, const QString& name) {
  // A path with a drive or share part comes from another system and is kept as written.
  if (name.isEmpty() || HasDrivePart(name)) return name;
  const QString native = ToNative(name);
  if (native.startsWith(u'/')) return QDir::cleanPath(native);
  QString folder = ExtractFileDir(baseFile);
  // ExtractFileDir gives an empty text for a bare file name, so it is expanded against the current
  // folder.
  if (folder.isEmpty()) folder = QDir::currentPath();
  return QDir::cleanPath(QDir(ToNative(folder)).absoluteFilePath(native));
}

QString MakeRelative(const QString& baseFolder, const QString& name) {
  if (name.isEmpty() || baseFolder.isEmpty() || !SameDrive(baseFolder, name)) return name;
  // A name with a drive part on the base's drive is still returned unchanged here, so only native
  // paths are made relative.
  if (HasDrivePart(name)) return name;
  QString relative = QDir(ToNative(baseFolder)).relativeFilePath(ToNative(name));
  // QDir answers with "/", and the stored form uses "\": "../sub/a.txt" becomes "..\sub\a.txt".
  return relative.replace(u'/', u'\\');
}

bool SameDrive(const QString& a, const QString& b) {
  // Case does not count, so "c:" and "C:" agree; two native paths both have empty parts and
  // compare equal.
  return DrivePart(a).compare(DrivePart(b), Qt::CaseInsensitive) == 0;
}

QString ExtractFileName(const QString& path) {
  // LastSeparator gives -1 when there is no separator, so the whole path is the name and the
  // folder is empty.
  return path.mid(LastSeparator(path) + 1);
}

QString ExtractFileDir(const QString& path) {
  return path.left(LastSeparator(path) + 1);
}

QString ChangeFileExt(const QString& path, const QString& ext) {
  const qsizetype dot = path.lastIndexOf(u'.');
  // This also covers a dot in a folder name. For "a.b/c", dot is 1 and the separator is 3, so ext
  // is appended to give "a.b/c.txt" instead of cutting inside the folder.
  if (dot <= LastSeparator(path)) return path + ext;
  return path.left(dot) + ext;
}

QString FileNameWithoutExt(const QString& path) {
  return ChangeFileExt(ExtractFileName(path), QString());
}

bool SamePath(const QString& a, const QString& b) {
  if (a == b) return true;
  // Cleaning drops "." steps, doubled separators and a trailing separator; the comparison stays
  // case-sensitive.
  return QDir::cleanPath(ToNative(a)) == QDir::cleanPath(ToNative(b));
}

bool SameFile(const QString& a, const QString& b) {
  struct stat first {}, second {};
  // An empty name never matches.
  if (a.isEmpty() || b.isEmpty()) return false;
  if (stat(QFile::encodeName(a).constData(), &first) != 0 || stat(QFile::encodeName(b).constData(), &second) != 0) return false;
  // The device and inode pair identifies one file; stat follows links.
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace gs
