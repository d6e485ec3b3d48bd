// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "shell/Library.h"

// The input loaded as a library database file, then the display title of every item, index 0 to
// Count()-1, built.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  gs::TLibrary library;
  library.LoadFromFile(gs::FuzzFile(data, size, QStringLiteral("Library.db")));
  for (int i = 0; i < library.Count(); ++i) (void)library.Item(i).DisplayTitle();
  return 0;
}
