// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's process-wide stores (the dictionary list, the text-file list, the link cache):
// created by the program's start-up before anything generates and freed by its shutdown after
// the last generator is gone. Using one outside that span raises std::logic_error.
#pragma once

namespace gs {

void CreateEngineStores();
void FreeEngineStores();

} // namespace gs
