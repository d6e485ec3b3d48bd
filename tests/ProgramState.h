// SPDX-License-Identifier: GPL-3.0-or-later
// Test support: the program-wide folders and message handler that a test sets, put back as
// they were when the test's fixture goes.
#pragma once

#include "formats/LangFrm.h"
#include "shell/Folders.h"

#include <utility>

namespace gs {

class TProgramState {
public:
  TProgramState() : m_folders(Folders()) {}
  ~TProgramState() {
    SetMessageHandler(nullptr);
    SetFolders(m_folders);
  }
  TProgramState(const TProgramState&) = delete;
  TProgramState& operator=(const TProgramState&) = delete;

  // The program folder and the folders below it in home.
  void UseHome(const QString& home) { SetFolders(TFolders::Resolve(home, QString(), QStringLiteral("glossmith"))); }
  // Messages go to handler instead of standard error.
  void AnswerMessages(TMessageHandler handler) { SetMessageHandler(std::move(handler)); }

private:
  TFolders m_folders;
};

} // namespace gs
