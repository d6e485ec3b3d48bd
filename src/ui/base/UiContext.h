// SPDX-License-Identifier: GPL-3.0-or-later
// What the windows share of the program: the open documents, the settings, the recent lists,
// the settings file, the command registry and the document area. Tests make their own.
#pragma once

#include <functional>
#include <vector>

class QString;

namespace gs {

class TCommands;
class TDocumentHost;
class TDocuments;
class TIniFileEx;
class TRecent;
struct TSettings;

struct TUiContext {
  TDocuments* documents = nullptr;
  TSettings* settings = nullptr;
  TRecent* recent = nullptr;     // may be null
  TIniFileEx* ini = nullptr;     // the settings file; may be null
  TCommands* commands = nullptr;  // the window's commands; frames need it
  // A list file chosen elsewhere (a container's item) brings the settings panel's List page.
  std::function<void()> showListPage = {};
  TDocumentHost* area = nullptr;  // the document area; null outside it (a frame tested alone)
  // Shows a node of a dictionary file (opening it), by the child indexes from its root.
  std::function<void(const QString& file, const std::vector<int>& indexes)> locateNode = {};
};

} // namespace gs
