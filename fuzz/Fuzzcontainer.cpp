// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "documents/ConFiles.h"

// The input read as a container file under base folder /f/, then written back to a writer whose
// output goes unused.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gs::FuzzRead(data, size, [](gs::TStreamReader& s) {
    gs::TConFile con;
    con.LoadFromStream(s, QStringLiteral("/f/"));
    gs::TStreamWriter w;
    con.SaveToStream(w, QStringLiteral("/f/"));
  });
}
