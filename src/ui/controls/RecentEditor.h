// SPDX-License-Identifier: GPL-3.0-or-later
// Fields that offer a recent list: an editor with the options the list feeds, and the value
// kept in the list once a dialog is confirmed.
#pragma once

#include <QString>

class QWidget;

namespace gs {

class TEditor;
class TShell;

TEditor* RecentEditor(QWidget* parent, TShell& shell, const QString& list, const QString& baseFolder = QString());
// A non-empty value joins the list.
void AddRecent(TShell& shell, const QString& list, const QString& value);

} // namespace gs
