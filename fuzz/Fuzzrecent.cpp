// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "shell/Recent.h"

// The input loaded as the recent-values file, then the values kept under the name GenCount read
// back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  gs::TRecent recent;
  recent.LoadFromFile(gs::FuzzFile(data, size, QStringLiteral("Recent.db")));
  (void)recent.Values(QStringLiteral("GenCount"));
  return 0;
}
