// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/FileDialogs.h"

#include "platform/Paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace gs {
namespace {

// Supplies the program's file dialogs through the TFileDialogs interface. FileDialogs() hands out
// the object installed with SetFileDialogs, or else a function-local TQtFileDialogs that opens
// Qt's own dialogs. NameFilters turns a '|'-separated filter list into the Qt name filters those
// dialogs take. SaveDialogStart builds the absolute path that SaveFile receives as fileName.
// g_samples, set by SetSamplesFolder, is read on every OpenFiles call, so a change takes effect at
// the next dialog.
QString g_samples;

class TQtFileDialogs : public TFileDialogs {
public:
  QStringList OpenFiles(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters,
                        bool multiple) override {
    QFileDialog dialog(parent, title, folder);
    // An empty samples folder adds no sidebar place; otherwise the folder is appended after the
    // places the dialog already lists.
    if (!g_samples.isEmpty()) dialog.setSidebarUrls(dialog.sidebarUrls() << QUrl::fromLocalFile(g_samples));
    dialog.setNameFilters(filters);
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles();
  }
  QString SaveFile(QWidget* parent, const QString& title, const QString& fileName, const QStringList& filters,
                   const QString& defaultSuffix) override {
    // The dialog starts in the folder of fileName, and selectFile below proposes its name, so a
    // full path such as the one SaveDialogStart returns fills both.
    QFileDialog dialog(parent, title, QFileInfo(fileName).absolutePath());
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Qt takes the suffix without its dot, so '.qcu' and 'qcu' both become 'qcu'.
    dialog.setDefaultSuffix(defaultSuffix.startsWith(u'.') ? defaultSuffix.mid(1) : defaultSuffix);
    dialog.selectFile(fileName);
    // A cancelled dialog and one that returns no selection both give an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().front();
  }
  QString Folder(QWidget* parent, const QString& title, const QString& folder) override {
    return QFileDialog::getExistingDirectory(parent, title, folder);
  }
};

// Not owned: the installer keeps the object alive, and passing nullptr to SetFileDialogs brings
// back Qt's dialogs.
TFileDialogs* g_dialogs = nullptr;

} // namespace

void SetSamplesFolder(const QString& folder) {
  g_samples = folder;
}

TFileDialogs& FileDialogs() {
  static TQtFileDialogs qt;
  return g_dialogs ? *g_dialogs : qt;
}

void SetFileDialogs(TFileDialogs* dialogs) {
  g_dialogs = dialogs;
}

QStringList NameFilters(const QString& filterList) {
  QStringList filters;
  const QStringList parts = filterList.split(u'|');
  // Parts are read in name/patterns pairs, and an unpaired last part is dropped. For example,
  // 'Collection (*.qcu)|*.qcu|All (*.*)|*.*' gives 'Collection (*.qcu)' and 'All (*)'.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString name = parts[i].trimmed();
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString p = pattern.trimmed();
      if (!p.isEmpty()) patterns << (p == u"*.*" ? QStringLiteral("*") : p);
    }
    // An entry whose pattern part is blank yields no filter, so no filter ends up with an empty
    // bracket.
    if (patterns.isEmpty()) continue;
    // The name carries its patterns in brackets for the reader; Qt reads the last bracket.
    const qsizetype bracket = name.lastIndexOf(u'(');
    // The name's own bracket is replaced by one built from the patterns, so the text shown matches
    // what Qt filters on. A name that starts with '(' keeps its whole text.
    if (bracket > 0 && name.endsWith(u')')) name = name.left(bracket).trimmed();
    filters << QStringLiteral("%1 (%2)").arg(name, patterns.join(u' '));
  }
  return filters;
}

QString SaveDialogStart(const QString& folder, const QString& name, const QString& extension) {
  // An empty folder, or one that is not an existing directory, falls back to Documents and then to
  // home, and mkpath creates the folder when it is missing.
  QString dir = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
    dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (dir.isEmpty()) dir = QDir::homePath();
    QDir().mkpath(dir);
  }
  QString file = ExtractFileName(name);
  // The extension is given a leading dot when it lacks one ('txt' becomes '.txt') before
  // ChangeFileExt receives it.
  if (!extension.isEmpty()) file = ChangeFileExt(file, extension.startsWith(u'.') ? extension : u'.' + extension);
  return QDir(dir).absoluteFilePath(file);
}

} // namespace gs
