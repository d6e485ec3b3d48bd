// SPDX-License-Identifier: GPL-3.0-or-later
// The program-wide tables a main needs for its whole life: the standard options and functions,
// the engine's stores, and (freed last) the clipboard buffers.
#pragma once

namespace gs {

class TProgramTables {
public:
  TProgramTables();
  ~TProgramTables();
  TProgramTables(const TProgramTables&) = delete;
  TProgramTables& operator=(const TProgramTables&) = delete;
};

} // namespace gs
