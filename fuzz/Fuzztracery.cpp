// SPDX-License-Identifier: GPL-3.0-or-later
// A grammar file imported: refused with a reason, or written as records the dictionary reader
// takes whole (a refusal of the reader is a finding).
#include "FuzzSupport.h"
#include "model/TraceryImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  try {
    gs::TDicFile dic;
    gs::TTraceryImportOptions options;
    (void)gs::ImportTracery(gs::ReadGrammar(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))), options, dic);
  } catch (const gs::EJsonSyntax&) {
  } catch (const gs::ETextForm&) {
  }
  return 0;
}
