// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "engine/Session.h"

// The input loaded as a session file, then saved again to a writer whose output goes unused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  gs::TSession session;
  session.LoadFromFile(gs::FuzzFile(data, size, QStringLiteral("f.qgs")));
  gs::TStreamWriter w;
  session.SaveToStream(w);
  return 0;
}
