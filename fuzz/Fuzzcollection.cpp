// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"

// The input read as a collection, its repeated texts removed (earliest kept, compared
// case-folded), and the survivors saved again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gs::FuzzRead(data, size, [](gs::TStreamReader& s) {
    gs::TColFile col;
    col.LoadFromStream(s, QStringLiteral("/f/"));
    col.RemoveDuplicates();
    gs::TStreamWriter w;
    col.SaveToStream(w, QStringLiteral("/f/"));
  });
}
