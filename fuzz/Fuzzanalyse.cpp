// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary file analysed under a small budget, and both reports of it: the analysis ends
// within its budget whatever the dictionary does.
#include "FuzzSupport.h"
#include "engine/Analysis.h"
#include "engine/DicFileList.h"
#include "formats/Exceptions.h"
#include "shell/AnalysisReport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gs::FuzzSetUp();
  const QString file = gs::FuzzFile(data, size, QStringLiteral("fuzz.qdx"));
  gs::DicFileList().Clear();
  gs::TAnalysisOptions o;
  o.samples = 200;
  o.timeout = 50;
  o.maxPaths = 2000;
  o.maxSeconds = 0.1;
  o.budgetSeconds = 0.5;
  o.budgetBytes = 64u << 20;
  try {
    const gs::TAnalysis a = gs::AnalyseDictionary(file, o);
    (void)gs::AnalysisText(a);
    (void)gs::AnalysisJson(a);
  } catch (const gs::EWrongStructure&) {
  } catch (const gs::EWrongFormat&) {
  } catch (const gs::EWrongFileName&) {
  }
  return 0;
}
