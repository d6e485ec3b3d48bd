// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/base/Placement.h"

#include "formats/IniFilesEx.h"
#include "ui/base/Panels.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

namespace gs {
namespace {

bool Vertical(Qt::DockWidgetArea area) {
  return area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
}

} // namespace

QRect KeptOnScreens(QRect rect) {
  QRect screens;
  // The union of the screens' available areas is their bounding rectangle, including gaps between
  // screens.
  for (const QScreen* screen : QGuiApplication::screens()) screens |= screen->availableGeometry();
  if (screens.isEmpty()) return rect;
  rect.setSize(rect.size().boundedTo(screens.size()));
  // The test strip is the rectangle's top 40 pixels. Example: with screens spanning x 0–1920, a
  // rect at x 3000 has no strip on them and is centred.
  if (!screens.intersects(rect.adjusted(0, 0, 0, -rect.height() + 40))) rect.moveCenter(screens.center());
  return rect;
}

void RestoreWindowGeometry(QMainWindow& window, const TIniFileEx& ini, const QString& section) {
  // The defaults are 1024×700, grown to at least the window's minimum size.
  QRect rect(0, 0, ini.ReadInteger(section, u"Width", 1024), ini.ReadInteger(section, u"Height", 700));
  rect.setSize(rect.size().expandedTo(window.minimumSize()));
  if (ini.ValueExists(section, u"Left")) {
    rect.moveTo(ini.ReadInteger(section, u"Left", 0), ini.ReadInteger(section, u"Top", 0));
    // The inner rectangle, as it was stored: moving the frame there would shift the window
    // down by its title bar at every start.
    window.setGeometry(KeptOnScreens(rect));
  } else {
    // Without a stored position only the size is applied, and the platform places the window.
    window.resize(KeptOnScreens(rect).size());
  }
  // Maximizing comes after the geometry, so the restored rectangle becomes the normal geometry.
  if (ini.ReadBool(section, u"Maximized", false)) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

void SaveWindowGeometry(const QMainWindow& window, TIniFileEx& ini, const QString& section) {
  // normalGeometry stores the unmaximized rectangle even while the window is maximized.
  const QRect rect = window.normalGeometry();
  ini.WriteInteger(section, u"Left", rect.left());
  ini.WriteInteger(section, u"Top", rect.top());
  ini.WriteInteger(section, u"Width", rect.width());
  ini.WriteInteger(section, u"Height", rect.height());
  ini.WriteBool(section, u"Maximized", window.isMaximized());
}

void RestorePanelSize(QMainWindow& window, TPanel& panel, const TIniFileEx& ini, const char16_t* key) {
  const int size = ini.ReadInteger(QString::fromUtf16(key), u"Size", 250);
  // Out of range (40–4000), nothing is resized and the dock keeps Qt's size.
  if (size < 40 || size > 4000) return;  // a size that would hide the panel is no size
  window.resizeDocks({&panel}, {size}, Vertical(window.dockWidgetArea(&panel)) ? Qt::Vertical : Qt::Horizontal);
}

void SavePanelSize(const QMainWindow& window, const TPanel& panel, TIniFileEx& ini, const char16_t* key) {
  // dockWidgetArea takes a non-const pointer, hence the cast; the area decides whether height or
  // width is stored.
  const bool vertical = Vertical(window.dockWidgetArea(const_cast<TPanel*>(&panel)));
  ini.WriteInteger(QString::fromUtf16(key), u"Size", vertical ? panel.height() : panel.width());
}

} // namespace gs
