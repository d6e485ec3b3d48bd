// The file dialogs behind one small interface, so that tests answer them (no native dialog
// ever opens in a test).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace gs {

class TFileDialogs {
public:
  virtual ~TFileDialogs() = default;
  // Empty when cancelled.
  virtual QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder, const QString& filter,
                                bool multiple) = 0;
  virtual QString SaveFile(QWidget* parent, const QString& title, const QString& fileName, const QString& filter,
                           const QString& defaultSuffix) = 0;
  virtual QString Folder(QWidget* parent, const QString& title, const QString& folder) = 0;
};

// The dialogs in use: Qt's own unless a test installed others (not owned).
TFileDialogs& FileDialogs();
void SetFileDialogs(TFileDialogs* dialogs);

} // namespace gs
