/*
 * Accepts only http and https addresses that have a host, and mailto addresses that have a path,
 * before handing them to the desktop. Local files are opened only when the path names an existing
 * regular file.
 */
#include "ui/ShellServices.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace gs {

bool IsWebAddress(const QString& address) {
  const QUrl url(address.trimmed(), QUrl::StrictMode);
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  // A mailto address has no host, so a non-empty path stands in for it.
  if (scheme == u"mailto") return !url.path().isEmpty();
  return (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

bool OpenWebAddress(const QString& address) {
  return IsWebAddress(address) && QDesktopServices::openUrl(QUrl(address.trimmed()));
}

bool OpenLocalFile(const QString& fileName) {
  return QFileInfo(fileName).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

} // namespace gs
