// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Folders.h"

#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace gs {
namespace {

TFolders g_folders;
QString g_startedProgram;

QString StartedProgram() {
  return g_startedProgram.isEmpty() ? QCoreApplication::applicationFilePath() : g_startedProgram;
}

QString WithSeparator(const QString& dir) {
  QString d = QDir::cleanPath(QDir(dir).absolutePath());
  if (!d.endsWith(u'/')) d += u'/';
  return d;
}

bool Writable(const QString& dir) {
  const QFileInfo info(dir);
  return info.isDir() && info.isWritable();
}

// The installed data folder, known from the executable's folder: the install keeps the two
// apart by the same relative path wherever the prefix is.
QString InstalledDataDir(const QString& exeDir) {
  if (exeDir.isEmpty()) return {};
  const QString dir = QDir(exeDir).filePath(QStringLiteral(GLOSSMITH_DATA_FROM_BIN));
  return QFileInfo(dir).isDir() ? WithSeparator(dir) : QString();
}

// A read-only resource folder: below the program folder when it is there, else the installed
// one when that is there, else (for the messages and dialogs) below the program folder.
QString ResourceDir(const TFolders& f, const QString& name) {
  const QString own = f.programDir + name;
  if (QFileInfo(own).isDir() || f.dataDir.isEmpty() || !QFileInfo(f.dataDir + name).isDir()) return own;
  return f.dataDir + name;
}

} // namespace

TFolders TFolders::Resolve(const QString& home, const QString& exeDir, const QString& exeName) {
  TFolders f;
  f.dataDir = InstalledDataDir(exeDir);
  QString program = home;
  if (program.isEmpty())
    program = f.dataDir.isEmpty() && Writable(exeDir) ? exeDir : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  f.programDir = WithSeparator(program);
  f.languagesDir = ResourceDir(f, QStringLiteral("Languages/"));
  f.packagesDir = f.programDir + QStringLiteral("Packages/");
  f.installersDir = f.programDir + QStringLiteral("Installers/");
  f.helpDir = ResourceDir(f, QStringLiteral("Help/"));
  const QString samples = ResourceDir(f, QStringLiteral("samples/"));
  if (QFileInfo(samples).isDir()) f.samplesDir = samples;
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  f.documentsDir = docs.isEmpty() ? QString() : WithSeparator(docs);
  f.settingsFile = f.programDir + FileNameWithoutExt(exeName.isEmpty() ? QStringLiteral("glossmith") : exeName) + QStringLiteral(".ini");
  return f;
}

QString HelpPage(const QString& helpDir, const QString& helpFile) {
  if (helpFile.endsWith(QStringLiteral(".chm"), Qt::CaseInsensitive))
    return helpDir + helpFile.chopped(4) + QStringLiteral("/index.html");
  return helpDir + helpFile;
}

QString StartedProgramDir() {
  return QFileInfo(StartedProgram()).absolutePath();
}

QString StartedProgramName() {
  return QFileInfo(StartedProgram()).fileName();
}

void SetStartedProgram(const QString& path) {
  g_startedProgram = path;
}

const TFolders& Folders() { return g_folders; }
void SetFolders(const TFolders& folders) { g_folders = folders; }

QString StoredPath(const QString& path) {
  return MakeRelative(g_folders.programDir, path);
}

QString ExpandStoredPath(const QString& stored) {
  if (stored.isEmpty()) return {};
  // The base is a file name: ExpandRelative takes the text up to its last separator.
  return ExpandRelative(g_folders.programDir, stored);
}

} // namespace gs
