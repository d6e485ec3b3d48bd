// SPDX-License-Identifier: GPL-3.0-or-later
// The program settings that are read at start-up and written back at shutdown, with their
// defaults. Window placement, tree and toolbar layouts belong to the windows.
#pragma once

#include "engine/WalkLimits.h"

#include <QString>

namespace gs {

class TIniFileEx;
struct TFolders;

// The characters offered by the characters window until the user changes them.
extern const char16_t kDefaultChars[];

struct TSettings {
  // "General"
  QString language;  // file name of the language file, without folder
  QString chars = QString::fromUtf16(kDefaultChars);
  bool storeRecent = true;
  bool storeSession = true;
  bool storeDocs = true;
  int codePage = 1252;  // the ANSI code page of 8-bit texts in files

  // "DialogPaths": the first folders of the file dialogs.
  QString openDir, saveDir, packDir, dicSelectDir, listSelectDir, registerDir, installDir,
      importDir, exportDir, insertDir, sessionDir, iconDir;

  // View switches of the windows.
  bool showMainMenu = true, showToolbar = true, showStatusBar = true, smallIcons = false, largeFont = false;
  int setPanelAlign = 0, setPanelPage = 0, genPanelAlign = 0, genPanelPage = 0;
  bool setPanelShowGrid = false, genPanelShowGrid = false;
  bool colShowGrid = false, colShowToolbar = true, colShowGraphics = true;
  bool dicShowGrid = false, dicShowToolbar = true;
  // The dictionary editor's preview: shown or not, and how many sample lines it makes.
  bool dicShowPreview = true;
  int previewCount = 12;
  bool conShowGrid = false, conShowToolbar = true, conSmallIcons = true;
  bool charsShowGrid = true, charsVisible = false;
  bool libShowGrid = false, libSmallIcons = true;
  bool pkgShowGrid = false, pkgSmallIcons = true;

  // "Generator"
  int count = 25;
  bool sort = true;
  // The window's runs: the per-line scheme with a worker a core (as generate --jobs 0); off,
  // the one sequential stream of the program's random source.
  bool allCores = true;
  int timeOut = int(kDefaultTimeout);
  int tryCount = 5;
  int lineLimit = kDefaultLineLimit;  // characters
  QString dicFile;  // expanded

  // Missing or unreadable values keep their defaults; the folder defaults come from folders.
  void Read(const TIniFileEx& ini, const TFolders& folders);
  // Every key above; "Chars" is deleted when empty. With a baseline (the settings as read at
  // start-up), only the values that differ from it: what this process did not change stays as
  // another process may have saved it.
  void Write(TIniFileEx& ini, const TSettings* baseline = nullptr) const;
  bool operator==(const TSettings&) const = default;
};

} // namespace gs
