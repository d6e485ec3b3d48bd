// SPDX-License-Identifier: GPL-3.0-or-later
#include "FuzzSupport.h"
#include "engine/ParFiles.h"

// The input read as a parse with every value computed, then merged into a fresh, empty parse.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return gs::FuzzRead(data, size, [](gs::TStreamReader& s) {
    gs::TParse parse;
    parse.LoadFromStream(s);
    parse.ComputeAll();
    gs::TParse merged;
    merged.Merge(parse);
  });
}
