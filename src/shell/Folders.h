// SPDX-License-Identifier: GPL-3.0-or-later
// The program's folders. All carry a trailing separator.
#pragma once

#include <QString>

namespace gs {

struct TFolders {
  QString programDir;     // settings, "Dictionaries.ini", the databases and "Session.qgs"
  QString languagesDir;   // language files
  QString packagesDir;    // installed packages
  QString installersDir;  // first folder of the install dialog
  QString helpDir;        // "Help/", holding "<language>/index.html"
  QString dataDir;        // the installed read-only resources ("share/glossmith/"); empty when not installed
  QString documentsDir;   // the user's documents folder
  QString samplesDir;     // the sample dictionaries shipped with the program; empty when there are none
  QString settingsFile;   // the settings file: named after the executable, ".ini"

  // home: the folder given with --home (may be empty); exeDir and exeName: where the program
  // runs from. Without a home folder an installed program (one with its data folder beside
  // its bin folder) uses the per-user data folder; otherwise the executable's folder serves
  // when it is writable, else the per-user data folder. Languages and help are looked up
  // below the program folder first, then in the installed data folder.
  static TFolders Resolve(const QString& home, const QString& exeDir, const QString& exeName);
  QString ProgramFile(const QString& name) const { return programDir + name; }
};

// The folder and the file name of the program the user started, which find the data and the
// settings file (exeDir and exeName of Resolve): this program's, unless the program started
// handed over to it and said where it is.
QString StartedProgramDir();
QString StartedProgramName();
void SetStartedProgram(const QString& path);

// The help page of a help file named by a language file, below helpDir: the format's own
// "<language>.chm" becomes "<language>/index.html"; any other name stands as it is.
QString HelpPage(const QString& helpDir, const QString& helpFile);

// The folders of this run, set at start-up.
const TFolders& Folders();
void SetFolders(const TFolders& folders);

// Stored paths: relative to the program folder when possible, expanded against it on reading.
QString StoredPath(const QString& path);
QString ExpandStoredPath(const QString& stored);

} // namespace gs
