// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "shell/Packages.h"

// Only loading is exercised: the input, as a file named Packages.db, goes to LoadFromFile and
// nothing is read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  gs::TPackages packages(nullptr, QStringLiteral("/nonexistent/"));
  packages.LoadFromFile(gs::FuzzFile(data, size, QStringLiteral("Packages.db")));
  return 0;
}
