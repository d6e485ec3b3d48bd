// SPDX-License-Identifier: GPL-3.0-or-later
// The file dialogs behind one small interface, so that tests answer them (no dialog of the
// desktop opens in a test). The interface takes Qt name filters ("Collection (*.qcu)", "All
// Files (*)"), converted in one place from the filter lists of the string tables.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gs {

class TFileDialogs {
public:
  virtual ~TFileDialogs() = default;
  // Empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                                bool multiple) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& fileName, const QStringList& filters,
                           const QString& defaultSuffix) = 0;
  virtual QString Folder(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The dialogs in use: Qt's own unless a test installed others (not owned).
TFileDialogs& FileDialogs();
void SetFileDialogs(TFileDialogs* dialogs);
// The shipped samples' folder, offered beside the places of Qt's open dialogs (empty: none).
void SetSamplesFolder(const QString& folder);

// Qt's name filters of a filter list ("name (patterns)|patterns|" per entry, patterns apart
// by ";"): one filter per entry, "*.*" as "*".
QStringList NameFilters(const QString& filterList);

// The file a save dialog proposes: name, with extension in place of its own, in folder when
// that folder exists, else in the user's documents folder (made when it is missing). Always
// an absolute path.
QString SaveDialogStart(const QString& folder, const QString& name, const QString& extension);

} // namespace gs
