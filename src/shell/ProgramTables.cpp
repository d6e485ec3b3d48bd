// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ProgramTables.h"

#include "engine/EngineStores.h"
#include "model/EO.h"
#include "model/Functions.h"
#include "shell/Buffers.h"

namespace gs {

TProgramTables::TProgramTables() {
  CreateStdOptions();
  CreateStdFuncs();
  CreateEngineStores();
}

// Teardown clears the buffers first, then frees the stores, functions and options in the reverse
// of the order the constructor created them.
TProgramTables::~TProgramTables() {
  ClearBuffers();
  FreeEngineStores();
  FreeStdFuncs();
  FreeStdOptions();
}

} // namespace gs
