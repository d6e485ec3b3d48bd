// SPDX-License-Identifier: GPL-3.0-or-later
// Where the main window and its panels were: restored at start-up from the settings file and
// stored at shutdown. Geometry is the window's inner rectangle both ways (the desktop adds its
// frame), and a place on a screen that is gone is dropped.
#pragma once

#include <QRect>
#include <QString>

class QMainWindow;

namespace gs {

class TIniFileEx;
class TPanel;

// A window's rectangle as the screens that exist now allow it: no larger than they are, and
// moved to their centre when its title strip would lie on no screen (a screen that is gone).
QRect KeptOnScreens(QRect rect);
void RestoreWindowGeometry(QMainWindow& window, const TIniFileEx& ini, const QString& section);
void SaveWindowGeometry(const QMainWindow& window, TIniFileEx& ini, const QString& section);
// The panel's extent: its width at a side, its height at the top or bottom ("<key>"/"Size").
void RestorePanelSize(QMainWindow& window, TPanel& panel, const TIniFileEx& ini, const char16_t* key);
void SavePanelSize(const QMainWindow& window, const TPanel& panel, TIniFileEx& ini, const char16_t* key);

} // namespace gs
